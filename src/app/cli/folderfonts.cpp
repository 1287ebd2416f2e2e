#include "app/cli/folderfonts.h"

#include "fontlib/fontfile.h"
#include "fontlib/installedfonts.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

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

bool OVAddFolderFonts(const QStringList &Folders, TOVFontList &Master, const QString &Verb,
                      QTextStream &Err) {
    bool failed = false;
    QStringList installedList;
    EnumInstalledFonts(installedList);
    const QSet<QString> installed(installedList.begin(), installedList.end());

    Master.BeginUpdate();
    for (const QString &folder : Folders) {
        const QDir dir(folder);
        if (!dir.exists()) {
            Err << "orvelfont " << Verb << ": no such folder: " << folder << '\n';
            failed = true;
            continue;
        }
        // A fonts tree: the folder and every folder below it.
        QFileInfoList entries;
        QDirIterator walk(dir.absolutePath(), QDir::Files | QDir::Hidden | QDir::Readable,
                          QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (walk.hasNext()) {
            walk.next();
            entries << walk.fileInfo();
        }
        std::sort(entries.begin(), entries.end(), [](const QFileInfo &A, const QFileInfo &B) {
            return A.absoluteFilePath() < B.absoluteFilePath();
        });
        for (const QFileInfo &fi : std::as_const(entries)) {
            if (!IsFontFileExt(fi.fileName()) || fi.size() == 0)
                continue;
            const QString path = QDir::cleanPath(fi.absoluteFilePath());
            const int before = Master.Count();
            try {
                Master.Add(path);
            } catch (const EOVFontError &e) {
                Err << e.FileName << "\terror " << e.ErrorCode << ": " << e.Message << '\n';
                failed = true;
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
    }
    Master.EndUpdate();
    return !failed;
}
