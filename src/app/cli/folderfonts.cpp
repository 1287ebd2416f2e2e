#include "app/cli/folderfonts.h"

#include "fontlib/fontfile.h"
#include "fontlib/installedfonts.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// Appends the font files of Folder, and with Tree those of the folders below it, to
// Files; false when Folder itself cannot be listed.
bool CollectFolder(const QString &Folder, bool Tree, QSet<QString> &Visited, QStringList &Files,
                   const QString &Verb, TOVFolderResult &Result, QTextStream &Err) {
    const QFileInfo info(Folder);
    // Listing a folder needs the right to read it, and looking at its entries the right
    // to enter it; Qt's listing would pass over either without a word.
    if (!info.isReadable() || !info.isExecutable()) {
        Err << "orvelfont " << Verb << ": cannot read folder: " << Folder << '\n';
        Result.Failed = true;
        return false;
    }
    const QFileInfoList entries =
        QDir(Folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &fi : entries) {
        if (fi.isDir()) {
            // Links are followed; a link back up the tree is met once.
            const QString real = fi.canonicalFilePath();
            if (Tree && !real.isEmpty() && !Visited.contains(real)) {
                Visited.insert(real);
                CollectFolder(QDir::cleanPath(fi.absoluteFilePath()), true, Visited, Files, Verb,
                              Result, Err);
            }
        } else if (IsFontFileExt(fi.fileName()) && fi.size() > 0) {
            Files << QDir::cleanPath(fi.absoluteFilePath());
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
                                  QStringList &Files, QTextStream &Err) {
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
        if (CollectFolder(QDir::cleanPath(info.absoluteFilePath()), Tree, visited, found, Verb,
                          result, Err))
            result.AnyFolderRead = true;
        std::sort(found.begin(), found.end());
        Files += found;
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
    TOVFontFileRead read = TOVFontList::ReadFontFile(FileName);
    const bool unopened = read.Unopened;
    List.AddRead(std::move(read));
    if (unopened)
        throw EOVFontError(1, FileName, QStringLiteral("Failed to open a font file"));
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
