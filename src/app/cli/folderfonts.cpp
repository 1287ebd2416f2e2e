#include "app/cli/folderfonts.h"

#include "fontlib/fontfile.h"
#include "fontlib/installedfonts.h"
#include "fontlib/parallel.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

// Appends the font files of Folder, and with Tree those of the folders below it, to
// Files (their statuses to Statuses); false when Folder itself cannot be listed.
bool CollectFolder(const QString &Folder, bool Tree, QSet<QString> &Visited, QStringList &Files,
                   std::vector<TOVFileStatus> &Statuses, const QString &Verb,
                   TOVFolderResult &Result, QTextStream &Err) {
    const QFileInfo info(Folder);
    // Listing a folder needs the right to read it, and looking at its entries the right
    // to enter it; Qt's listing would pass over either without a word.
    if (!info.isReadable() || !info.isExecutable()) {
        Err << "orvelfont " << Verb << ": cannot read folder: " << Folder << '\n';
        Result.Failed = true;
        return false;
    }
    // The names in one pass; each entry that may be a font (or, in a tree, lead to a
    // folder) looked at once, links followed, on several threads: a hundred thousand
    // files are a listing's whole time otherwise.
    QStringList folders;
    QStringList names = OVFolderEntryNames(Folder, Tree ? &folders : nullptr);
    if (!Tree)
        names.removeIf([](const QString &Name) { return !IsFontFileExt(Name); });
    names += folders;
    std::vector<TOVFileStatus> status(size_t(names.size()));
    OVParallelFileChunks(status.size(), [&](size_t From, size_t To) {
        for (size_t i = From; i < To; ++i)
            status[i] = OVFileStatus(Folder + u'/' + names[qsizetype(i)]);
    });
    for (size_t i = 0; i < status.size(); ++i) {
        const QString path = Folder + u'/' + names[qsizetype(i)];
        if (status[i].Folder) {
            // Links are followed; a link back up the tree is met once.
            const QString real = QFileInfo(path).canonicalFilePath();
            if (Tree && !real.isEmpty() && !Visited.contains(real)) {
                Visited.insert(real);
                CollectFolder(QDir::cleanPath(path), true, Visited, Files, Statuses, Verb, Result,
                              Err);
            }
        } else if (status[i].Regular && status[i].Size > 0 && IsFontFileExt(names[qsizetype(i)])) {
            Files << QDir::cleanPath(path);
            Statuses.push_back(status[i]);
        }
    }
    return true;
}

} // namespace

QString OVUnescapeCommandText(const QString &Text) {
    QString s;
    s.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'\\' && i + 1 < Text.size()) {
            if (Text[i + 1] == u'n') {
                s += u'\n';
                ++i;
                continue;
            }
            if (Text[i + 1] == u'\\') {
                s += u'\\';
                ++i;
                continue;
            }
        }
        s += Text[i];
    }
    return s;
}

TOVFolderResult OVFolderFontFiles(const QStringList &Folders, bool Tree, const QString &Verb,
                                  QStringList &Files, QTextStream &Err,
                                  std::vector<TOVFileStatus> *Statuses) {
    TOVFolderResult result;
    for (const QString &folder : Folders) {
        const QFileInfo info(folder);
        if (!info.isDir()) {
            Err << "orvelfont " << Verb << ": no such folder: " << folder << '\n';
            result.Failed = true;
            continue;
        }
        QSet<QString> visited{info.canonicalFilePath()};
        QStringList found;
        std::vector<TOVFileStatus> status;
        if (CollectFolder(QDir::cleanPath(info.absoluteFilePath()), Tree, visited, found, status,
                          Verb, result, Err))
            result.AnyFolderRead = true;
        // In path order, each with its status.
        std::vector<qsizetype> order(size_t(found.size()));
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::sort(order.begin(), order.end(),
                  [&](qsizetype A, qsizetype B) { return found[A] < found[B]; });
        for (const qsizetype i : order) {
            Files << found[i];
            if (Statuses)
                Statuses->push_back(status[size_t(i)]);
        }
    }
    return result;
}

bool OVParseCoversOption(const QString &Value, const QString &Verb, TOVLanguageSet &Languages,
                         QStringList &Tags, QTextStream &Err) {
    const TOVLanguageCoverage &coverage = TOVLanguageCoverage::Instance();
    Languages = {};
    Tags.clear();
    for (const QString &item : Value.split(u',')) {
        const QString tag = item.trimmed();
        const int index = coverage.IndexOf(tag);
        if (index < 0) {
            Err << "orvelfont " << Verb << ": unknown language \"" << tag
                << "\" for --covers (fontconfig's tags, such as ko, hu, zh-tw)\n";
            return false;
        }
        Languages.Set(index);
        Tags << coverage.Tag(index);
    }
    return true;
}

void OVAddFontFile(TOVFontList &List, const QString &FileName) {
    OVAddFontRead(List, TOVFontList::ReadFontFile(FileName));
}

void OVAddFontRead(TOVFontList &List, TOVFontFileRead Read) {
    const bool unopened = Read.Unopened;
    const QString fileName = Read.FileName;
    List.AddRead(std::move(Read));
    if (unopened)
        throw EOVFontError(1, fileName, QStringLiteral("Failed to open a font file"));
}

TOVFolderResult OVAddFolderFonts(const QStringList &Folders, TOVFontList &Master,
                                 const QString &Verb, QTextStream &Err) {
    QStringList files;
    TOVFolderResult result = OVFolderFontFiles(Folders, true, Verb, files, Err);
    QStringList installedList;
    EnumInstalledFonts(installedList);
    const QSet<QString> installed(installedList.begin(), installedList.end());

    Master.BeginUpdate();
    for (const QString &path : std::as_const(files)) {
        const int before = Master.Count();
        try {
            OVAddFontFile(Master, path);
        } catch (const EOVFontError &e) {
            Err << e.FileName << "\terror " << e.ErrorCode << ": " << e.Message << '\n';
            result.Failed = true;
        }
        for (int i = before; i < Master.Count(); ++i) {
            TOVFontInfo *r = Master[i];
            if (installed.contains(r->FileName())) {
                r->SetInstalled(true);
                r->SetLoaded(true);
            } else {
                r->SetAutoUnload(true);
                r->LoadFont();
            }
        }
    }
    Master.EndUpdate();
    return result;
}
