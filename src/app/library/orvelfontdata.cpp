#include "app/library/orvelfontdata.h"

#include "app/library/libraryxml.h"
#include "fontlib/installedfonts.h"
#include "fontlib/textfile.h"
#include "platform/pathstatus.h"
#include "platform/textcompare.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace X = OVLibraryXml;

namespace {

// The installed list's order: without regard to case, as the list shows it, and paths
// that differ only in case (two files here) by their exact text.
bool InstalledOrder(const QString &A, const QString &B) {
    const int folded = A.compare(B, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : A < B;
}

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

} // namespace

TOVOrvelFontLibrary::TOVOrvelFontLibrary()
    : FInstalledSource([](QStringList &List) { EnumInstalledFonts(List); })
    , FMedia(std::make_unique<TOVLibraryMedia>()) {}

TOVOrvelFontLibrary::~TOVOrvelFontLibrary() = default;

// --- Persistence --------------------------------------------------------------------------

bool TOVOrvelFontLibrary::Load(const QString &Path) {
    FDocument = QDomDocument();
    InvalidateAll();
    FFileName.clear();
    if (!QFileInfo::exists(Path)) {
        BuildStarter();
        FFileName = Path;
        return false;
    }
    FDocument = OVReadLibraryFile(Path);
    FFileName = Path;
    return true;
}

void TOVOrvelFontLibrary::BuildStarter() {
    FDocument.appendChild(FDocument.createProcessingInstruction(
        QStringLiteral("xml"),
        QStringLiteral("version=\"%1\" encoding=\"UTF-8\"").arg(X::Version)));
    QDomElement root = FDocument.createElement(X::Library);
    FDocument.appendChild(root);
    root.appendChild(FDocument.createElement(X::Groups));
    root.appendChild(FDocument.createElement(X::Sets));
    AddItem(GroupKind, LangStr(LK_SAMPLE_GROUP));
    SetGroupExpanded(LangStr(LK_SAMPLE_GROUP), false);
    AddItem(SetKind, LangStr(LK_SAMPLE_SET));
}

QByteArray TOVOrvelFontLibrary::ToXml() const {
    return OVLibraryFileBytes(FDocument);
}

bool TOVOrvelFontLibrary::Save(const QString &Path) {
    const QString target = Path.isEmpty() ? FFileName : Path;
    FLastError = target.isEmpty() ? QStringLiteral("No library file to save to")
                                  : OVWriteLibraryFile(target, FDocument);
    return FLastError.isEmpty();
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
    TItemIndex &i = FIndexes[Kind.Slot];
    if (!i.Valid) {
        i.Items.clear();
        i.FirstByName.clear();
        const QDomElement list = ListElement(Kind);
        for (QDomElement e = list.firstChildElement(Kind.Item); !e.isNull();
             e = e.nextSiblingElement(Kind.Item)) {
            const QString name = e.attribute(X::Name);
            if (!i.FirstByName.contains(name))
                i.FirstByName.insert(name, int(i.Items.size()));
            i.Items.append(e);
        }
        i.Valid = true;
    }
    return i;
}

void TOVOrvelFontLibrary::Invalidate(const TListKind &Kind) {
    TItemIndex &i = FIndexes[Kind.Slot];
    i = TItemIndex();
}

void TOVOrvelFontLibrary::InvalidateAll() {
    Invalidate(GroupKind);
    Invalidate(SetKind);
}

QStringList TOVOrvelFontLibrary::ItemNames(const TListKind &Kind) const {
    QStringList names;
    for (const QDomElement &e : Index(Kind).Items)
        names.append(e.attribute(X::Name));
    return names;
}

QDomElement TOVOrvelFontLibrary::FindItem(const TListKind &Kind, const QString &Name) const {
    const TItemIndex &i = Index(Kind);
    const auto it = i.FirstByName.constFind(Name);
    return it == i.FirstByName.cend() ? QDomElement() : i.Items[*it];
}

QDomElement TOVOrvelFontLibrary::ItemAt(const TListKind &Kind, int Position) const {
    const TItemIndex &i = Index(Kind);
    return Position >= 0 && Position < i.Items.size() ? i.Items[Position] : QDomElement();
}

int TOVOrvelFontLibrary::AddItem(const TListKind &Kind, const QString &Name) {
    QDomElement list = ListElement(Kind);
    if (list.isNull())
        return -1;
    // Built before the change, the index then only grows by the new item.
    TItemIndex &i = FIndexes[Kind.Slot];
    Index(Kind);
    QDomElement e = FDocument.createElement(Kind.Item);
    e.setAttribute(X::Name, Name);
    list.appendChild(e);
    const int position = int(i.Items.size());
    i.Items.append(e);
    if (!i.FirstByName.contains(Name))
        i.FirstByName.insert(Name, position);
    return position;
}

bool TOVOrvelFontLibrary::DeleteItem(const TListKind &Kind, int Position) {
    const QDomElement e = ItemAt(Kind, Position);
    if (e.isNull())
        return false;
    ListElement(Kind).removeChild(e);
    Invalidate(Kind);
    return true;
}

bool TOVOrvelFontLibrary::RenameItem(const TListKind &Kind, const QString &OldName,
                                     const QString &NewName) {
    QDomElement e = FindItem(Kind, OldName);
    if (e.isNull() || !FindItem(Kind, NewName).isNull())
        return false;
    e.setAttribute(X::Name, NewName);
    Invalidate(Kind);
    return true;
}

QString TOVOrvelFontLibrary::UniqueName(const TListKind &Kind, const QString &Base) const {
    QString name = Base;
    for (int n = 1; !FindItem(Kind, name).isNull(); ++n)
        name = Base + u'(' + QString::number(n) + u')';
    return name;
}

QDomElement TOVOrvelFontLibrary::FindEntry(const QDomElement &Item, const TListKind &Kind,
                                           const QString &Path) const {
    for (QDomElement e = Item.firstChildElement(Kind.Entry); !e.isNull();
         e = e.nextSiblingElement(Kind.Entry))
        if (OVSameFileName(TextOf(e), Path))
            return e;
    return {};
}

QDomElement TOVOrvelFontLibrary::EntryAt(const QDomElement &Item, const TListKind &Kind,
                                         int Position) {
    if (Position < 0)
        return {};
    QDomElement e = Item.firstChildElement(Kind.Entry);
    for (int i = 0; i < Position && !e.isNull(); ++i)
        e = e.nextSiblingElement(Kind.Entry);
    return e;
}

int TOVOrvelFontLibrary::EntryCount(const QDomElement &Item, const TListKind &Kind) {
    int count = 0;
    for (QDomElement e = Item.firstChildElement(Kind.Entry); !e.isNull();
         e = e.nextSiblingElement(Kind.Entry))
        ++count;
    return count;
}

void TOVOrvelFontLibrary::AppendEntry(QDomElement &Item, const TListKind &Kind, const QString &Name,
                                      const QString &Path) {
    QDomElement e = FDocument.createElement(Kind.Entry);
    e.setAttribute(X::Name, Name);
    e.appendChild(FDocument.createTextNode(Path));
    Item.appendChild(e);
}

void TOVOrvelFontLibrary::CleanEntries(
    const QDomElement &Item, const TListKind &Kind,
    const std::function<void(const QString &, TPathState)> &Visit) {
    QDomElement e = Item.firstChildElement(Kind.Entry);
    while (!e.isNull()) {
        QDomElement next = e.nextSiblingElement(Kind.Entry);
        if (!TextOf(e).isEmpty() || Kind.DropEmptyEntries) {
            const TPathState state = CheckPath(e);
            if (state == TPathState::psGone)
                e.parentNode().removeChild(e);
            else
                Visit(TextOf(e), state);
        }
        e = next;
    }
}

TOVOrvelFontLibrary::TPathState TOVOrvelFontLibrary::CheckPath(QDomElement &Element) const {
    const QString path = TextOf(Element);
    if (path.isEmpty())
        return TPathState::psGone;
    switch (OVPathStatus(path)) {
    case TOVPathStatus::psExists:
        return TPathState::psPresent;
    case TOVPathStatus::psUnknown:
        // Behind a folder that may not be entered, say: the path may well be there.
        return TPathState::psAbsent;
    case TOVPathStatus::psMissing:
        break;
    }
    const QString moved = FMedia->Reroot(path);
    if (!moved.isEmpty() && moved != path && OVPathStatus(moved) == TOVPathStatus::psExists) {
        SetTextOf(Element, moved);
        return TPathState::psRerooted;
    }
    return FMedia->IsGone(path) ? TPathState::psGone : TPathState::psAbsent;
}

QString TOVOrvelFontLibrary::PathLastComponent(const QString &Path) {
    QString p = Path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return QFileInfo(p).fileName();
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
    const QChar c = Text[i];
    if (c.isHighSurrogate())
        return i + 1 < Text.size() && Text[i + 1].isLowSurrogate() ? 2 : 0;
    return IsStorableChar(c.unicode()) ? 1 : 0;
}

} // namespace

bool TOVOrvelFontLibrary::IsStorable(const QString &Text) {
    for (qsizetype i = 0; i < Text.size();) {
        const int length = StorableLength(Text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

QString TOVOrvelFontLibrary::StorableText(const QString &Text) {
    QString result;
    result.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size();) {
        const int length = StorableLength(Text, i);
        if (length > 0)
            result += QStringView(Text).mid(i, length);
        i += std::max(length, 1);
    }
    return result;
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
    QDomElement f = EntryAt(FindGroup(GroupName), GroupKind, FolderPosition);
    // Never removed here: callers walk folders by position.
    if (!f.isNull())
        CheckPath(f);
    return f;
}

QString TOVOrvelFontLibrary::FolderPath(const QString &GroupName, int FolderPosition) const {
    return TextOf(EntryAt(FindGroup(GroupName), GroupKind, FolderPosition));
}

int TOVOrvelFontLibrary::AddFolder(const QString &GroupName, const QString &Path) {
    QDomElement g = FindGroup(GroupName);
    if (g.isNull())
        return -1;
    if (!FindEntry(g, GroupKind, Path).isNull())
        return -2;
    const int position = EntryCount(g, GroupKind);
    AppendEntry(g, GroupKind, PathLastComponent(Path), Path);
    return position;
}

bool TOVOrvelFontLibrary::RemoveFolder(const QString &GroupName, int FolderPosition) {
    const QDomElement f = EntryAt(FindGroup(GroupName), GroupKind, FolderPosition);
    if (f.isNull())
        return false;
    f.parentNode().removeChild(f);
    return true;
}

bool TOVOrvelFontLibrary::GroupHasFolder(const QString &GroupName, const QString &Path) const {
    return !FindEntry(FindGroup(GroupName), GroupKind, Path).isNull();
}

std::optional<bool> TOVOrvelFontLibrary::GetGroupExpanded(const QString &Name) const {
    const QDomElement g = FindGroup(Name);
    if (g.isNull() || !g.hasAttribute(X::Expanded))
        return std::nullopt;
    return g.attribute(X::Expanded) == X::True;
}

bool TOVOrvelFontLibrary::SetGroupExpanded(const QString &Name, bool Expanded) {
    QDomElement g = FindGroup(Name);
    if (g.isNull())
        return false;
    g.setAttribute(X::Expanded, Expanded ? X::True : X::False);
    return true;
}

// --- Sets ------------------------------------------------------------------------------------

int TOVOrvelFontLibrary::GetSets(QList<TOVSetEntry> &List) const {
    for (const QDomElement &s : Index(SetKind).Items)
        List.append({s.attribute(X::Name), EntryCount(s, SetKind)});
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
    QDomElement s = FindSet(SetName);
    if (s.isNull() || !FindEntry(s, SetKind, Path).isNull())
        return false;
    AppendEntry(s, SetKind, FontName, Path);
    return true;
}

bool TOVOrvelFontLibrary::RemoveFontFromSet(const QString &SetName, const QString &Path) {
    const QDomElement f = FindEntry(FindSet(SetName), SetKind, Path);
    if (f.isNull())
        return false;
    f.parentNode().removeChild(f);
    return true;
}

int TOVOrvelFontLibrary::GetSetFonts(const QString &SetName, QStringList *List) {
    int count = 0;
    // A font on a medium that is not attached is kept but neither listed nor counted.
    CleanEntries(FindSet(SetName), SetKind, [&](const QString &Path, TPathState State) {
        if (State == TPathState::psAbsent)
            return;
        if (List)
            List->append(Path);
        ++count;
    });
    return count;
}

void TOVOrvelFontLibrary::UpdateSetFonts(int Mode, const QStringList &Files,
                                         const QString &DestFolder, const QStringList &NewPaths) {
    if (Mode != umMoved && Mode != umDeleted)
        return;
    // The first of Files for each path.
    QHash<QString, int> fileIndex;
    for (int i = 0; i < Files.size(); ++i) {
        const QString key = OVFileNameKey(Files[i]);
        if (!fileIndex.contains(key))
            fileIndex.insert(key, i);
    }
    for (const QDomElement &s : Index(SetKind).Items) {
        QDomElement f = s.firstChildElement(X::Font);
        while (!f.isNull()) {
            QDomElement next = f.nextSiblingElement(X::Font);
            const QString old = TextOf(f);
            const auto it = fileIndex.constFind(OVFileNameKey(old));
            if (it != fileIndex.cend()) {
                if (Mode == umDeleted) {
                    f.parentNode().removeChild(f);
                } else {
                    const QString mapped = *it < NewPaths.size() ? NewPaths[*it] : QString();
                    SetTextOf(f, !mapped.isEmpty()
                                     ? mapped
                                     : QDir(DestFolder).filePath(QFileInfo(old).fileName()));
                }
            }
            f = next;
        }
    }
}

// --- Installed fonts -----------------------------------------------------------------------

void TOVOrvelFontLibrary::FillInstalled() {
    QStringList paths;
    if (FInstalledSource)
        FInstalledSource(paths);
    std::sort(paths.begin(), paths.end(), InstalledOrder);
    auto last = std::unique(paths.begin(), paths.end(), OVSameFileName);
    paths.erase(last, paths.end());
    FInstalledFonts = paths;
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
    const QStringList &list = GetInstalled();
    const auto it = std::lower_bound(list.begin(), list.end(), Path, InstalledOrder);
    return it != list.end() && OVSameFileName(*it, Path);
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
    const std::optional<QStringList> lines = ReadLines(FileName);
    if (!lines)
        return false;
    if (lines->isEmpty())
        return true;
    const QString groupName = UniqueName(GroupKind, QStringLiteral("From OldVersion"));
    if (AddGroup(groupName) < 0)
        return true;
    for (const QString &line : *lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (line.isEmpty() || eq < 0)
            continue;
        const QString path = line.mid(eq + 1);
        if (QFileInfo(path).isDir())
            AddFolder(groupName, path);
    }
    return true;
}

bool TOVOrvelFontLibrary::ImportFavoriteList(const QString &FileName) {
    const std::optional<QStringList> lines = ReadLines(FileName);
    if (!lines)
        return false;
    QString setName;
    bool haveSet = false;
    for (const QString &line : *lines) {
        if (line.isEmpty())
            continue;
        if (line[0] == u'0' || line[0] == u'1') {
            setName = UniqueName(SetKind, line.mid(1, 255));
            haveSet = AddSet(setName) >= 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? line : line.left(eq);
        const QString path = eq < 0 ? QString() : line.mid(eq + 1);
        if (haveSet && PathExists(path))
            AddFontToSet(setName, path, key.mid(1, 255));
    }
    return true;
}

bool TOVOrvelFontLibrary::ImportOldSettings(const QString &FileName) {
    if (QFileInfo(FileName).fileName().contains(QStringLiteral("fontfolder"), Qt::CaseSensitive))
        return ImportFolderList(FileName);
    return ImportFavoriteList(FileName);
}

void TOVOrvelFontLibrary::ImportFromFolder(const QString &Folder) {
    const QDir dir(Folder);
    if (QFileInfo::exists(dir.filePath(QStringLiteral("fontfolder.list"))))
        ImportFolderList(dir.filePath(QStringLiteral("fontfolder.list")));
    if (QFileInfo::exists(dir.filePath(QStringLiteral("favorite.list"))))
        ImportFavoriteList(dir.filePath(QStringLiteral("favorite.list")));
}
