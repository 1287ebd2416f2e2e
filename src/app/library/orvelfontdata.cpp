#include "app/library/orvelfontdata.h"

#include "app/library/libraryxml.h"
#include "fontlib/common.h"
#include "fontlib/textfile.h"
#include "platform/pathstatus.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>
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

// Recursive, which is safe because Load refuses documents deeper than X::MaxDepth and no
// change through the library nests deeper than its shape.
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

namespace {

// The first element nested deeper than a library can be, found by a streaming read that
// stops there: a deep document never reaches the tree parser (whose time grows with the
// depth) or the recursive writer. Reading errors are left to the tree parser to report.
std::optional<std::pair<qint64, qint64>> TooDeep(const QByteArray &Bytes) {
    QXmlStreamReader Reader(Bytes);
    int Depth = 0;
    while (!Reader.atEnd()) {
        switch (Reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++Depth > X::MaxDepth)
                return std::pair{Reader.lineNumber(), Reader.columnNumber()};
            break;
        case QXmlStreamReader::EndElement:
            --Depth;
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace

bool TOVOrvelFontLibrary::Load(const QString &Path) {
    FDocument = QDomDocument();
    InvalidateAll();
    FFileName.clear();
    if (!QFileInfo::exists(Path)) {
        BuildStarter();
        FFileName = Path;
        return false;
    }
    QByteArray Bytes;
    try {
        Bytes = OVLoadFileBytes(Path);
    } catch (const EOVFileError &E) {
        throw EOVLibraryError(Path, E.Message);
    }
    if (const auto Where = TooDeep(Bytes))
        throw EOVLibraryError(
            Path, QStringLiteral("elements nested deeper than %1 levels").arg(X::MaxDepth),
            int(Where->first), int(Where->second));
    QString Message;
    int Line = 0, Column = 0;
    QDomDocument Document;
    if (!Document.setContent(Bytes, &Message, &Line, &Column))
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
    Root.appendChild(FDocument.createElement(X::Groups));
    Root.appendChild(FDocument.createElement(X::Sets));
    AddItem(GroupKind, LangStr(LK_SAMPLE_GROUP));
    SetGroupExpanded(LangStr(LK_SAMPLE_GROUP), false);
    AddItem(SetKind, LangStr(LK_SAMPLE_SET));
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
    // The writer stops at a character XML cannot carry and leaves a document that no
    // reader takes: better nothing than that.
    if (W.hasError())
        return {};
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
    const QByteArray Bytes = ToXml();
    if (Bytes.isEmpty()) {
        FLastError = QStringLiteral("Cannot write file: the library holds text that XML "
                                    "cannot store: %1")
                         .arg(Target);
        return false;
    }
    try {
        OVSaveFileBytes(Target, Bytes);
    } catch (const EOVFileError &E) {
        FLastError = QString::fromStdString(E.what());
        return false;
    }
    return true;
}

// --- Groups and sets alike -----------------------------------------------------------------

struct TOVOrvelFontLibrary::TListKind {
    QLatin1StringView List;  // "groups"
    QLatin1StringView Item;  // "group"
    QLatin1StringView Entry; // "folder"
    int Slot;                // of FIndexes
    // A folder without a path is dropped; a set skips a font without one and keeps it.
    bool DropEmptyEntries;
};

const TOVOrvelFontLibrary::TListKind TOVOrvelFontLibrary::GroupKind{X::Groups, X::Group, X::Folder,
                                                                    0, true};
const TOVOrvelFontLibrary::TListKind TOVOrvelFontLibrary::SetKind{X::Sets, X::Set, X::Font, 1,
                                                                  false};

QDomElement TOVOrvelFontLibrary::ListElement(const TListKind &Kind) const {
    // The root's own name is not examined: old files may name it differently.
    return FDocument.documentElement().firstChildElement(Kind.List);
}

const TOVOrvelFontLibrary::TItemIndex &TOVOrvelFontLibrary::Index(const TListKind &Kind) const {
    TItemIndex &I = FIndexes[Kind.Slot];
    if (!I.Valid) {
        I.Items.clear();
        I.FirstByName.clear();
        const QDomElement List = ListElement(Kind);
        for (QDomElement E = List.firstChildElement(Kind.Item); !E.isNull();
             E = E.nextSiblingElement(Kind.Item)) {
            const QString Name = E.attribute(X::Name);
            if (!I.FirstByName.contains(Name))
                I.FirstByName.insert(Name, int(I.Items.size()));
            I.Items.append(E);
        }
        I.Valid = true;
    }
    return I;
}

void TOVOrvelFontLibrary::Invalidate(const TListKind &Kind) {
    TItemIndex &I = FIndexes[Kind.Slot];
    I = TItemIndex();
}

void TOVOrvelFontLibrary::InvalidateAll() {
    Invalidate(GroupKind);
    Invalidate(SetKind);
}

QStringList TOVOrvelFontLibrary::ItemNames(const TListKind &Kind) const {
    QStringList Names;
    for (const QDomElement &E : Index(Kind).Items)
        Names.append(E.attribute(X::Name));
    return Names;
}

QDomElement TOVOrvelFontLibrary::FindItem(const TListKind &Kind, const QString &Name) const {
    const TItemIndex &I = Index(Kind);
    const auto It = I.FirstByName.constFind(Name);
    return It == I.FirstByName.cend() ? QDomElement() : I.Items[*It];
}

QDomElement TOVOrvelFontLibrary::ItemAt(const TListKind &Kind, int Position) const {
    const TItemIndex &I = Index(Kind);
    return Position >= 0 && Position < I.Items.size() ? I.Items[Position] : QDomElement();
}

int TOVOrvelFontLibrary::AddItem(const TListKind &Kind, const QString &Name) {
    QDomElement List = ListElement(Kind);
    if (List.isNull())
        return -1;
    // Built before the change, the index then only grows by the new item.
    TItemIndex &I = FIndexes[Kind.Slot];
    Index(Kind);
    QDomElement E = FDocument.createElement(Kind.Item);
    E.setAttribute(X::Name, Name);
    List.appendChild(E);
    const int Position = int(I.Items.size());
    I.Items.append(E);
    if (!I.FirstByName.contains(Name))
        I.FirstByName.insert(Name, Position);
    return Position;
}

bool TOVOrvelFontLibrary::DeleteItem(const TListKind &Kind, int Position) {
    const QDomElement E = ItemAt(Kind, Position);
    if (E.isNull())
        return false;
    ListElement(Kind).removeChild(E);
    Invalidate(Kind);
    return true;
}

bool TOVOrvelFontLibrary::RenameItem(const TListKind &Kind, const QString &OldName,
                                     const QString &NewName) {
    QDomElement E = FindItem(Kind, OldName);
    if (E.isNull() || !FindItem(Kind, NewName).isNull())
        return false;
    E.setAttribute(X::Name, NewName);
    Invalidate(Kind);
    return true;
}

QString TOVOrvelFontLibrary::UniqueName(const TListKind &Kind, const QString &Base) const {
    QString Name = Base;
    for (int n = 1; !FindItem(Kind, Name).isNull(); ++n)
        Name = Base + u'(' + QString::number(n) + u')';
    return Name;
}

QDomElement TOVOrvelFontLibrary::FindEntry(const QDomElement &Item, const TListKind &Kind,
                                           const QString &Path, Qt::CaseSensitivity Case) const {
    for (QDomElement E = Item.firstChildElement(Kind.Entry); !E.isNull();
         E = E.nextSiblingElement(Kind.Entry))
        if (TextOf(E).compare(Path, Case) == 0)
            return E;
    return {};
}

QDomElement TOVOrvelFontLibrary::EntryAt(const QDomElement &Item, const TListKind &Kind,
                                         int Position) {
    if (Position < 0)
        return {};
    QDomElement E = Item.firstChildElement(Kind.Entry);
    for (int i = 0; i < Position && !E.isNull(); ++i)
        E = E.nextSiblingElement(Kind.Entry);
    return E;
}

int TOVOrvelFontLibrary::EntryCount(const QDomElement &Item, const TListKind &Kind) {
    int Count = 0;
    for (QDomElement E = Item.firstChildElement(Kind.Entry); !E.isNull();
         E = E.nextSiblingElement(Kind.Entry))
        ++Count;
    return Count;
}

void TOVOrvelFontLibrary::AppendEntry(QDomElement &Item, const TListKind &Kind, const QString &Name,
                                      const QString &Path) {
    QDomElement E = FDocument.createElement(Kind.Entry);
    E.setAttribute(X::Name, Name);
    E.appendChild(FDocument.createTextNode(Path));
    Item.appendChild(E);
}

void TOVOrvelFontLibrary::CleanEntries(
    const QDomElement &Item, const TListKind &Kind,
    const std::function<void(const QString &, TPathState)> &Visit) {
    QDomElement E = Item.firstChildElement(Kind.Entry);
    while (!E.isNull()) {
        QDomElement Next = E.nextSiblingElement(Kind.Entry);
        if (!TextOf(E).isEmpty() || Kind.DropEmptyEntries) {
            const TPathState State = CheckPath(E);
            if (State == TPathState::psGone)
                E.parentNode().removeChild(E);
            else
                Visit(TextOf(E), State);
        }
        E = Next;
    }
}

TOVOrvelFontLibrary::TPathState TOVOrvelFontLibrary::CheckPath(QDomElement &Element) const {
    const QString Path = TextOf(Element);
    if (Path.isEmpty())
        return TPathState::psGone;
    switch (OVPathStatus(Path)) {
    case TOVPathStatus::psExists:
        return TPathState::psPresent;
    case TOVPathStatus::psUnknown:
        // Behind a folder that may not be entered, say: the path may well be there.
        return TPathState::psAbsent;
    case TOVPathStatus::psMissing:
        break;
    }
    const QString Moved = FMedia->Reroot(Path);
    if (!Moved.isEmpty() && Moved != Path && OVPathStatus(Moved) == TOVPathStatus::psExists) {
        SetTextOf(Element, Moved);
        return TPathState::psRerooted;
    }
    return FMedia->IsGone(Path) ? TPathState::psGone : TPathState::psAbsent;
}

QString TOVOrvelFontLibrary::PathLastComponent(const QString &Path) {
    QString P = Path;
    while (P.size() > 1 && P.endsWith(u'/'))
        P.chop(1);
    return QFileInfo(P).fileName();
}

namespace {

bool IsStorableChar(char16_t C) {
    // XML 1.0's Char within one code unit, less the carriage return (read back as a line
    // feed); pairs of surrogates are the rest of it.
    return C == 0x9 || C == 0xA || (C >= 0x20 && C <= 0xD7FF) || (C >= 0xE000 && C <= 0xFFFD);
}

// The length of the storable character at Text[i]: 1, 2 for a pair of surrogates, 0 for
// none.
int StorableLength(const QString &Text, qsizetype i) {
    const QChar C = Text[i];
    if (C.isHighSurrogate())
        return i + 1 < Text.size() && Text[i + 1].isLowSurrogate() ? 2 : 0;
    return IsStorableChar(C.unicode()) ? 1 : 0;
}

} // namespace

bool TOVOrvelFontLibrary::IsStorable(const QString &Text) {
    for (qsizetype i = 0; i < Text.size();) {
        const int Length = StorableLength(Text, i);
        if (Length == 0)
            return false;
        i += Length;
    }
    return true;
}

QString TOVOrvelFontLibrary::StorableText(const QString &Text) {
    QString Result;
    Result.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size();) {
        const int Length = StorableLength(Text, i);
        if (Length > 0)
            Result += QStringView(Text).mid(i, Length);
        i += std::max(Length, 1);
    }
    return Result;
}

// --- Groups and folders ----------------------------------------------------------------------

int TOVOrvelFontLibrary::GetGroupNames(QStringList &List) const {
    List.append(ItemNames(GroupKind));
    return int(List.size());
}

int TOVOrvelFontLibrary::GroupCount() const {
    return int(Index(GroupKind).Items.size());
}

QDomElement TOVOrvelFontLibrary::FindGroup(const QString &Name) const {
    return FindItem(GroupKind, Name);
}

int TOVOrvelFontLibrary::AddGroup(const QString &Name) {
    return AddItem(GroupKind, Name);
}

bool TOVOrvelFontLibrary::DeleteGroup(int Position) {
    return DeleteItem(GroupKind, Position);
}

bool TOVOrvelFontLibrary::RenameGroup(const QString &OldName, const QString &NewName) {
    return RenameItem(GroupKind, OldName, NewName);
}

int TOVOrvelFontLibrary::GetGroupFolders(int Position, QStringList &List) {
    // An absent medium's folder stays listed: the pane shows it (with no fonts) and its
    // position keeps matching the document.
    CleanEntries(ItemAt(GroupKind, Position), GroupKind,
                 [&](const QString &Path, TPathState) { List.append(Path); });
    return int(List.size());
}

QDomElement TOVOrvelFontLibrary::GetFolder(const QString &GroupName, int FolderPosition) {
    QDomElement F = EntryAt(FindGroup(GroupName), GroupKind, FolderPosition);
    // Never removed here: callers walk folders by position.
    if (!F.isNull())
        CheckPath(F);
    return F;
}

QString TOVOrvelFontLibrary::FolderPath(const QString &GroupName, int FolderPosition) const {
    return TextOf(EntryAt(FindGroup(GroupName), GroupKind, FolderPosition));
}

int TOVOrvelFontLibrary::AddFolder(const QString &GroupName, const QString &Path) {
    QDomElement G = FindGroup(GroupName);
    if (G.isNull())
        return -1;
    if (!FindEntry(G, GroupKind, Path, Qt::CaseInsensitive).isNull())
        return -2;
    const int Position = EntryCount(G, GroupKind);
    AppendEntry(G, GroupKind, PathLastComponent(Path), Path);
    return Position;
}

bool TOVOrvelFontLibrary::RemoveFolder(const QString &GroupName, int FolderPosition) {
    const QDomElement F = EntryAt(FindGroup(GroupName), GroupKind, FolderPosition);
    if (F.isNull())
        return false;
    F.parentNode().removeChild(F);
    return true;
}

bool TOVOrvelFontLibrary::GroupHasFolder(const QString &GroupName, const QString &Path) const {
    return !FindEntry(FindGroup(GroupName), GroupKind, Path, Qt::CaseInsensitive).isNull();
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
    for (const QDomElement &S : Index(SetKind).Items)
        List.append({S.attribute(X::Name), EntryCount(S, SetKind)});
    return int(List.size());
}

int TOVOrvelFontLibrary::SetCount() const {
    return int(Index(SetKind).Items.size());
}

QDomElement TOVOrvelFontLibrary::FindSet(const QString &Name) const {
    return FindItem(SetKind, Name);
}

int TOVOrvelFontLibrary::AddSet(const QString &Name) {
    return AddItem(SetKind, Name);
}

bool TOVOrvelFontLibrary::DeleteSet(int Position) {
    return DeleteItem(SetKind, Position);
}

bool TOVOrvelFontLibrary::RenameSet(const QString &OldName, const QString &NewName) {
    return RenameItem(SetKind, OldName, NewName);
}

bool TOVOrvelFontLibrary::AddFontToSet(const QString &SetName, const QString &Path,
                                       const QString &FontName) {
    QDomElement S = FindSet(SetName);
    if (S.isNull() || !FindEntry(S, SetKind, Path, Qt::CaseSensitive).isNull())
        return false;
    AppendEntry(S, SetKind, FontName, Path);
    return true;
}

bool TOVOrvelFontLibrary::RemoveFontFromSet(const QString &SetName, const QString &Path) {
    const QDomElement F = FindEntry(FindSet(SetName), SetKind, Path, Qt::CaseInsensitive);
    if (F.isNull())
        return false;
    F.parentNode().removeChild(F);
    return true;
}

int TOVOrvelFontLibrary::GetSetFonts(const QString &SetName, QStringList *List) {
    int Count = 0;
    // A font on a medium that is not attached is kept but neither listed nor counted.
    CleanEntries(FindSet(SetName), SetKind, [&](const QString &Path, TPathState State) {
        if (State == TPathState::psAbsent)
            return;
        if (List)
            List->append(Path);
        ++Count;
    });
    return Count;
}

void TOVOrvelFontLibrary::UpdateSetFonts(int Mode, const QStringList &Files,
                                         const QString &DestFolder, const QStringList &NewPaths) {
    if (Mode != umMoved && Mode != umDeleted)
        return;
    // Paths compare without regard to case: the first of Files for each folded path.
    QHash<QString, int> FileIndex;
    for (int i = 0; i < Files.size(); ++i)
        if (!FileIndex.contains(Files[i].toCaseFolded()))
            FileIndex.insert(Files[i].toCaseFolded(), i);
    for (const QDomElement &S : Index(SetKind).Items) {
        QDomElement F = S.firstChildElement(X::Font);
        while (!F.isNull()) {
            QDomElement Next = F.nextSiblingElement(X::Font);
            const QString Old = TextOf(F);
            const auto It = FileIndex.constFind(Old.toCaseFolded());
            if (It != FileIndex.cend()) {
                if (Mode == umDeleted) {
                    F.parentNode().removeChild(F);
                } else {
                    const QString Mapped = *It < NewPaths.size() ? NewPaths[*It] : QString();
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
    const QString GroupName = UniqueName(GroupKind, QStringLiteral("From OldVersion"));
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
            SetName = UniqueName(SetKind, Line.mid(1, 255));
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
