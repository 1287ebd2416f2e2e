#include "app/library/orvelfontdata.h"

#include "app/library/libraryxml.h"
#include "fontlib/common.h"
#include "fontlib/textfile.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>

namespace X = OVLibraryXml;

namespace {

// The element's text, as paths are stored.
QString TextOf(const QDomElement &Element) {
    return Element.text();
}

void SetTextOf(QDomElement &Element, const QString &Text) {
    while (!Element.firstChild().isNull())
        Element.removeChild(Element.firstChild());
    Element.appendChild(Element.ownerDocument().createTextNode(Text));
}

bool PathExists(const QString &Path) {
    return !Path.isEmpty() && QFileInfo::exists(Path);
}

// A list file of the previous version, read as its own program read text files.
std::optional<QStringList> ReadLines(const QString &FileName) {
    try {
        return OVLoadTextLines(FileName);
    } catch (const EOVFileError &) {
        return std::nullopt;
    }
}

// Attributes in a fixed order so that a saved file is the same bytes every time.
QList<QDomAttr> OrderedAttributes(const QDomElement &Element) {
    QList<QDomAttr> Result;
    const QDomNamedNodeMap Map = Element.attributes();
    for (int i = 0; i < Map.count(); ++i)
        Result.append(Map.item(i).toAttr());
    auto Rank = [](const QString &Name) {
        if (Name == X::Name)
            return 0;
        if (Name == X::Expanded)
            return 1;
        return 2;
    };
    std::sort(Result.begin(), Result.end(), [&](const QDomAttr &A, const QDomAttr &B) {
        const int RA = Rank(A.name()), RB = Rank(B.name());
        return RA != RB ? RA < RB : A.name() < B.name();
    });
    return Result;
}

void WriteNode(QXmlStreamWriter &W, const QDomNode &Node) {
    switch (Node.nodeType()) {
    case QDomNode::ElementNode: {
        const QDomElement E = Node.toElement();
        if (E.firstChild().isNull())
            W.writeEmptyElement(E.tagName());
        else
            W.writeStartElement(E.tagName());
        for (const QDomAttr &A : OrderedAttributes(E))
            W.writeAttribute(A.name(), A.value());
        if (!E.firstChild().isNull()) {
            for (QDomNode C = E.firstChild(); !C.isNull(); C = C.nextSibling())
                WriteNode(W, C);
            W.writeEndElement();
        }
        break;
    }
    case QDomNode::TextNode:
    case QDomNode::CDATASectionNode:
        W.writeCharacters(Node.nodeValue());
        break;
    case QDomNode::CommentNode:
        W.writeComment(Node.nodeValue());
        break;
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction PI = Node.toProcessingInstruction();
        // The declaration is written by the writer itself.
        if (PI.target() != u"xml")
            W.writeProcessingInstruction(PI.target(), PI.data());
        break;
    }
    default:
        break;
    }
}

} // namespace

EOVLibraryError::EOVLibraryError(const QString &AFileName, const QString &AMessage, int ALine,
                                 int AColumn)
    : std::runtime_error((ALine > 0 ? QStringLiteral("%1, line %2, column %3: %4")
                                          .arg(AFileName)
                                          .arg(ALine)
                                          .arg(AColumn)
                                          .arg(AMessage)
                                    : QStringLiteral("%1: %2").arg(AFileName, AMessage))
                             .toStdString())
    , FileName(AFileName)
    , Message(AMessage)
    , Line(ALine)
    , Column(AColumn) {}

TOVOrvelFontLibrary::TOVOrvelFontLibrary()
    : FInstalledSource([](QStringList &List) { EnumInstalledFonts(List); })
    , FMedia(std::make_unique<TOVLibraryMedia>()) {}

TOVOrvelFontLibrary::~TOVOrvelFontLibrary() = default;

// --- Persistence --------------------------------------------------------------------------

bool TOVOrvelFontLibrary::Load(const QString &Path) {
    FDocument = QDomDocument();
    FFileName.clear();
    if (!QFileInfo::exists(Path)) {
        BuildStarter();
        FFileName = Path;
        return false;
    }
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        throw EOVLibraryError(Path, File.errorString());
    QString Message;
    int Line = 0, Column = 0;
    QDomDocument Document;
    if (!Document.setContent(File.readAll(), &Message, &Line, &Column))
        throw EOVLibraryError(Path, Message, Line, Column);
    FDocument = Document;
    FFileName = Path;
    return true;
}

void TOVOrvelFontLibrary::BuildStarter() {
    FDocument.appendChild(FDocument.createProcessingInstruction(
        QStringLiteral("xml"),
        QStringLiteral("version=\"%1\" encoding=\"UTF-8\"").arg(X::Version)));
    QDomElement Root = FDocument.createElement(X::Library);
    FDocument.appendChild(Root);
    QDomElement Groups = FDocument.createElement(X::Groups);
    Root.appendChild(Groups);
    QDomElement Group = FDocument.createElement(X::Group);
    Group.setAttribute(X::Name, LangStr(LK_SAMPLE_GROUP));
    Group.setAttribute(X::Expanded, X::False);
    Groups.appendChild(Group);
    QDomElement Sets = FDocument.createElement(X::Sets);
    Root.appendChild(Sets);
    QDomElement Set = FDocument.createElement(X::Set);
    Set.setAttribute(X::Name, LangStr(LK_SAMPLE_SET));
    Sets.appendChild(Set);
}

QByteArray TOVOrvelFontLibrary::ToXml() const {
    QByteArray Bytes;
    QXmlStreamWriter W(&Bytes);
    W.setAutoFormatting(true);
    W.setAutoFormattingIndent(2);
    W.writeStartDocument(X::Version);
    for (QDomNode N = FDocument.firstChild(); !N.isNull(); N = N.nextSibling())
        WriteNode(W, N);
    W.writeEndDocument();
    // The writer ends an empty root element with an extra blank line; one line end it is.
    while (Bytes.endsWith("\n\n"))
        Bytes.chop(1);
    return Bytes;
}

bool TOVOrvelFontLibrary::Save(const QString &Path) {
    const QString Target = Path.isEmpty() ? FFileName : Path;
    FLastError.clear();
    if (Target.isEmpty()) {
        FLastError = QStringLiteral("No library file to save to");
        return false;
    }
    QSaveFile File(Target);
    if (!File.open(QIODevice::WriteOnly)) {
        FLastError = QStringLiteral("%1: %2").arg(Target, File.errorString());
        return false;
    }
    File.write(ToXml());
    if (!File.commit()) {
        FLastError = QStringLiteral("%1: %2").arg(Target, File.errorString());
        return false;
    }
    return true;
}

// --- Element helpers -----------------------------------------------------------------------

QDomElement TOVOrvelFontLibrary::ListElement(QLatin1StringView Name) const {
    // The root's own name is not examined: old files may name it differently.
    return FDocument.documentElement().firstChildElement(Name);
}

QDomElement TOVOrvelFontLibrary::ChildAt(const QDomElement &Parent, QLatin1StringView Kind,
                                         int Position) const {
    if (Position < 0)
        return {};
    QDomElement E = Parent.firstChildElement(Kind);
    for (int i = 0; i < Position && !E.isNull(); ++i)
        E = E.nextSiblingElement(Kind);
    return E;
}

TOVOrvelFontLibrary::TPathState TOVOrvelFontLibrary::CheckPath(QDomElement &Element) const {
    const QString Path = TextOf(Element);
    if (Path.isEmpty())
        return TPathState::psGone;
    if (QFileInfo::exists(Path))
        return TPathState::psPresent;
    const QString Moved = FMedia->Reroot(Path);
    if (!Moved.isEmpty() && Moved != Path && QFileInfo::exists(Moved)) {
        SetTextOf(Element, Moved);
        return TPathState::psRerooted;
    }
    return FMedia->IsGone(Path) ? TPathState::psGone : TPathState::psAbsent;
}

QString TOVOrvelFontLibrary::UniqueName(const QString &Base, bool IsGroup) const {
    auto Taken = [&](const QString &Name) {
        return IsGroup ? !FindGroup(Name).isNull() : !FindSet(Name).isNull();
    };
    QString Name = Base;
    for (int n = 1; Taken(Name); ++n)
        Name = Base + u'(' + QString::number(n) + u')';
    return Name;
}

QString TOVOrvelFontLibrary::PathLastComponent(const QString &Path) {
    QString P = Path;
    while (P.size() > 1 && P.endsWith(u'/'))
        P.chop(1);
    return QFileInfo(P).fileName();
}

// --- Groups and folders ----------------------------------------------------------------------

int TOVOrvelFontLibrary::GetGroupNames(QStringList &List) const {
    const QDomElement Groups = ListElement(X::Groups);
    for (QDomElement G = Groups.firstChildElement(X::Group); !G.isNull();
         G = G.nextSiblingElement(X::Group))
        List.append(G.attribute(X::Name));
    return int(List.size());
}

int TOVOrvelFontLibrary::GroupCount() const {
    QStringList Names;
    return GetGroupNames(Names);
}

QDomElement TOVOrvelFontLibrary::FindGroup(const QString &Name) const {
    const QDomElement Groups = ListElement(X::Groups);
    for (QDomElement G = Groups.firstChildElement(X::Group); !G.isNull();
         G = G.nextSiblingElement(X::Group))
        if (G.attribute(X::Name) == Name)
            return G;
    return {};
}

int TOVOrvelFontLibrary::AddGroup(const QString &Name) {
    QDomElement Groups = ListElement(X::Groups);
    if (Groups.isNull())
        return -1;
    const int Position = GroupCount();
    QDomElement G = FDocument.createElement(X::Group);
    G.setAttribute(X::Name, Name);
    Groups.appendChild(G);
    return Position;
}

bool TOVOrvelFontLibrary::DeleteGroup(int Position) {
    QDomElement Groups = ListElement(X::Groups);
    const QDomElement G = ChildAt(Groups, X::Group, Position);
    if (G.isNull())
        return false;
    Groups.removeChild(G);
    return true;
}

bool TOVOrvelFontLibrary::RenameGroup(const QString &OldName, const QString &NewName) {
    QDomElement G = FindGroup(OldName);
    if (G.isNull() || !FindGroup(NewName).isNull())
        return false;
    G.setAttribute(X::Name, NewName);
    return true;
}

int TOVOrvelFontLibrary::GetGroupFolders(int Position, QStringList &List) {
    const QDomElement G = ChildAt(ListElement(X::Groups), X::Group, Position);
    QDomElement F = G.firstChildElement(X::Folder);
    while (!F.isNull()) {
        QDomElement Next = F.nextSiblingElement(X::Folder);
        // An absent medium's folder stays listed: the pane shows it (with no fonts) and
        // its position keeps matching the document.
        if (CheckPath(F) == TPathState::psGone)
            F.parentNode().removeChild(F);
        else
            List.append(TextOf(F));
        F = Next;
    }
    return int(List.size());
}

QDomElement TOVOrvelFontLibrary::GetFolder(const QString &GroupName, int FolderPosition) {
    const QDomElement G = FindGroup(GroupName);
    if (G.isNull())
        return {};
    QDomElement F = ChildAt(G, X::Folder, FolderPosition);
    // Never removed here: callers walk folders by position.
    if (!F.isNull())
        CheckPath(F);
    return F;
}

int TOVOrvelFontLibrary::AddFolder(const QString &GroupName, const QString &Path) {
    QDomElement G = FindGroup(GroupName);
    if (G.isNull())
        return -1;
    int Position = 0;
    for (QDomElement F = G.firstChildElement(X::Folder); !F.isNull();
         F = F.nextSiblingElement(X::Folder), ++Position)
        if (TextOf(F).compare(Path, Qt::CaseInsensitive) == 0)
            return -2;
    QDomElement F = FDocument.createElement(X::Folder);
    F.setAttribute(X::Name, PathLastComponent(Path));
    F.appendChild(FDocument.createTextNode(Path));
    G.appendChild(F);
    return Position;
}

bool TOVOrvelFontLibrary::RemoveFolder(const QString &GroupName, int FolderPosition) {
    QDomElement G = FindGroup(GroupName);
    const QDomElement F = ChildAt(G, X::Folder, FolderPosition);
    if (F.isNull())
        return false;
    G.removeChild(F);
    return true;
}

bool TOVOrvelFontLibrary::GroupHasFolder(const QString &GroupName, const QString &Path) const {
    const QDomElement G = FindGroup(GroupName);
    for (QDomElement F = G.firstChildElement(X::Folder); !F.isNull();
         F = F.nextSiblingElement(X::Folder))
        if (TextOf(F).compare(Path, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::optional<bool> TOVOrvelFontLibrary::GetGroupExpanded(const QString &Name) const {
    const QDomElement G = FindGroup(Name);
    if (G.isNull() || !G.hasAttribute(X::Expanded))
        return std::nullopt;
    return G.attribute(X::Expanded) == X::True;
}

bool TOVOrvelFontLibrary::SetGroupExpanded(const QString &Name, bool Expanded) {
    QDomElement G = FindGroup(Name);
    if (G.isNull())
        return false;
    G.setAttribute(X::Expanded, Expanded ? X::True : X::False);
    return true;
}

// --- Sets ------------------------------------------------------------------------------------

int TOVOrvelFontLibrary::GetSets(QList<TOVSetEntry> &List) const {
    const QDomElement Sets = ListElement(X::Sets);
    for (QDomElement S = Sets.firstChildElement(X::Set); !S.isNull();
         S = S.nextSiblingElement(X::Set)) {
        int Fonts = 0;
        for (QDomElement F = S.firstChildElement(X::Font); !F.isNull();
             F = F.nextSiblingElement(X::Font))
            ++Fonts;
        List.append({S.attribute(X::Name), Fonts});
    }
    return int(List.size());
}

int TOVOrvelFontLibrary::SetCount() const {
    QList<TOVSetEntry> Sets;
    return GetSets(Sets);
}

QDomElement TOVOrvelFontLibrary::FindSet(const QString &Name) const {
    const QDomElement Sets = ListElement(X::Sets);
    for (QDomElement S = Sets.firstChildElement(X::Set); !S.isNull();
         S = S.nextSiblingElement(X::Set))
        if (S.attribute(X::Name) == Name)
            return S;
    return {};
}

int TOVOrvelFontLibrary::AddSet(const QString &Name) {
    QDomElement Sets = ListElement(X::Sets);
    if (Sets.isNull())
        return -1;
    const int Position = SetCount();
    QDomElement S = FDocument.createElement(X::Set);
    S.setAttribute(X::Name, Name);
    Sets.appendChild(S);
    return Position;
}

bool TOVOrvelFontLibrary::DeleteSet(int Position) {
    QDomElement Sets = ListElement(X::Sets);
    const QDomElement S = ChildAt(Sets, X::Set, Position);
    if (S.isNull())
        return false;
    Sets.removeChild(S);
    return true;
}

bool TOVOrvelFontLibrary::RenameSet(const QString &OldName, const QString &NewName) {
    QDomElement S = FindSet(OldName);
    if (S.isNull() || !FindSet(NewName).isNull())
        return false;
    S.setAttribute(X::Name, NewName);
    return true;
}

bool TOVOrvelFontLibrary::AddFontToSet(const QString &SetName, const QString &Path,
                                       const QString &FontName) {
    QDomElement S = FindSet(SetName);
    if (S.isNull())
        return false;
    for (QDomElement F = S.firstChildElement(X::Font); !F.isNull();
         F = F.nextSiblingElement(X::Font))
        if (TextOf(F) == Path)
            return false;
    QDomElement F = FDocument.createElement(X::Font);
    F.setAttribute(X::Name, FontName);
    F.appendChild(FDocument.createTextNode(Path));
    S.appendChild(F);
    return true;
}

bool TOVOrvelFontLibrary::RemoveFontFromSet(const QString &SetName, const QString &Path) {
    QDomElement S = FindSet(SetName);
    for (QDomElement F = S.firstChildElement(X::Font); !F.isNull();
         F = F.nextSiblingElement(X::Font))
        if (TextOf(F).compare(Path, Qt::CaseInsensitive) == 0) {
            S.removeChild(F);
            return true;
        }
    return false;
}

int TOVOrvelFontLibrary::GetSetFonts(const QString &SetName, QStringList *List) {
    const QDomElement S = FindSet(SetName);
    int Count = 0;
    QDomElement F = S.firstChildElement(X::Font);
    while (!F.isNull()) {
        QDomElement Next = F.nextSiblingElement(X::Font);
        if (!TextOf(F).isEmpty()) {
            switch (CheckPath(F)) {
            case TPathState::psPresent:
            case TPathState::psRerooted:
                if (List)
                    List->append(TextOf(F));
                ++Count;
                break;
            case TPathState::psAbsent:
                break;
            case TPathState::psGone:
                F.parentNode().removeChild(F);
                break;
            }
        }
        F = Next;
    }
    return Count;
}

void TOVOrvelFontLibrary::UpdateSetFonts(int Mode, const QStringList &Files,
                                         const QString &DestFolder, const QStringList &NewPaths) {
    if (Mode != umMoved && Mode != umDeleted)
        return;
    auto IndexOf = [&](const QString &Path) -> int {
        for (int i = 0; i < Files.size(); ++i)
            if (Files[i].compare(Path, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const QDomElement Sets = ListElement(X::Sets);
    for (QDomElement S = Sets.firstChildElement(X::Set); !S.isNull();
         S = S.nextSiblingElement(X::Set)) {
        QDomElement F = S.firstChildElement(X::Font);
        while (!F.isNull()) {
            QDomElement Next = F.nextSiblingElement(X::Font);
            const QString Old = TextOf(F);
            const int i = IndexOf(Old);
            if (i >= 0) {
                if (Mode == umDeleted) {
                    S.removeChild(F);
                } else {
                    const QString Mapped = i < NewPaths.size() ? NewPaths[i] : QString();
                    SetTextOf(F, !Mapped.isEmpty()
                                     ? Mapped
                                     : QDir(DestFolder).filePath(QFileInfo(Old).fileName()));
                }
            }
            F = Next;
        }
    }
}

// --- Installed fonts -----------------------------------------------------------------------

void TOVOrvelFontLibrary::FillInstalled() {
    QStringList Paths;
    if (FInstalledSource)
        FInstalledSource(Paths);
    std::sort(Paths.begin(), Paths.end(), [](const QString &A, const QString &B) {
        return A.compare(B, Qt::CaseInsensitive) < 0;
    });
    auto Last = std::unique(Paths.begin(), Paths.end(), [](const QString &A, const QString &B) {
        return A.compare(B, Qt::CaseInsensitive) == 0;
    });
    Paths.erase(Last, Paths.end());
    FInstalledFonts = Paths;
    FInstalledFilled = true;
}

const QStringList &TOVOrvelFontLibrary::GetInstalled() {
    if (!FInstalledFilled)
        FillInstalled();
    return FInstalledFonts;
}

void TOVOrvelFontLibrary::RefreshInstalled() {
    FillInstalled();
}

bool TOVOrvelFontLibrary::IsInstalled(const QString &Path) {
    const QStringList &List = GetInstalled();
    const auto It =
        std::lower_bound(List.begin(), List.end(), Path, [](const QString &A, const QString &B) {
            return A.compare(B, Qt::CaseInsensitive) < 0;
        });
    return It != List.end() && It->compare(Path, Qt::CaseInsensitive) == 0;
}

void TOVOrvelFontLibrary::SetInstalledSource(TInstalledSource Source) {
    FInstalledSource = std::move(Source);
    FInstalledFonts.clear();
    FInstalledFilled = false;
}

void TOVOrvelFontLibrary::SetMedia(std::unique_ptr<TOVLibraryMedia> Media) {
    FMedia = Media ? std::move(Media) : std::make_unique<TOVLibraryMedia>();
}

// --- The previous version's lists -------------------------------------------------------------

bool TOVOrvelFontLibrary::ImportFolderList(const QString &FileName) {
    const std::optional<QStringList> Lines = ReadLines(FileName);
    if (!Lines)
        return false;
    if (Lines->isEmpty())
        return true;
    const QString GroupName = UniqueName(QStringLiteral("From OldVersion"), true);
    if (AddGroup(GroupName) < 0)
        return true;
    for (const QString &Line : *Lines) {
        const qsizetype Eq = Line.indexOf(u'=');
        if (Line.isEmpty() || Eq < 0)
            continue;
        const QString Path = Line.mid(Eq + 1);
        if (QFileInfo(Path).isDir())
            AddFolder(GroupName, Path);
    }
    return true;
}

bool TOVOrvelFontLibrary::ImportFavoriteList(const QString &FileName) {
    const std::optional<QStringList> Lines = ReadLines(FileName);
    if (!Lines)
        return false;
    QString SetName;
    bool HaveSet = false;
    for (const QString &Line : *Lines) {
        if (Line.isEmpty())
            continue;
        if (Line[0] == u'0' || Line[0] == u'1') {
            SetName = UniqueName(Line.mid(1, 255), false);
            HaveSet = AddSet(SetName) >= 0;
            continue;
        }
        const qsizetype Eq = Line.indexOf(u'=');
        const QString Key = Eq < 0 ? Line : Line.left(Eq);
        const QString Path = Eq < 0 ? QString() : Line.mid(Eq + 1);
        if (HaveSet && PathExists(Path))
            AddFontToSet(SetName, Path, Key.mid(1, 255));
    }
    return true;
}

bool TOVOrvelFontLibrary::ImportOldSettings(const QString &FileName) {
    if (QFileInfo(FileName).fileName().contains(QStringLiteral("fontfolder"), Qt::CaseSensitive))
        return ImportFolderList(FileName);
    return ImportFavoriteList(FileName);
}

void TOVOrvelFontLibrary::ImportFromFolder(const QString &Folder) {
    const QDir Dir(Folder);
    if (QFileInfo::exists(Dir.filePath(QStringLiteral("fontfolder.list"))))
        ImportFolderList(Dir.filePath(QStringLiteral("fontfolder.list")));
    if (QFileInfo::exists(Dir.filePath(QStringLiteral("favorite.list"))))
        ImportFavoriteList(Dir.filePath(QStringLiteral("favorite.list")));
}
