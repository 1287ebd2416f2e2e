#pragma once
// A throw-away user for tests that start the programs or read the font configuration:
// HOME and the XDG folders, a fonts folder, and a fontconfig configuration of its own
// that reads only the folders it names and caches inside the sandbox, so that nothing
// the machine has installed gets in the way and nothing of the machine's changes.
//
//   home/            HOME
//   data/            XDG_DATA_HOME; data/fonts is the user's fonts folder
//   config/          XDG_CONFIG_HOME; config/fontconfig/conf.d is included
//   cache/           XDG_CACHE_HOME; cache/fontconfig holds the font caches
//   runtime/         XDG_RUNTIME_DIR (0700)
//   src/             where a test's font files come from
//   fonts.conf       FONTCONFIG_FILE
//
// Also the finders for real fonts of Debian's packages, for tests that read them.

#include "support/testdir.h"

#include <QProcessEnvironment>
#include <QStringList>

class TSandbox {
public:
    TSandbox();
    ~TSandbox();
    TSandbox(const TSandbox &) = delete;
    TSandbox &operator=(const TSandbox &) = delete;

    QString Home;
    QString Data;   // XDG_DATA_HOME
    QString Config; // XDG_CONFIG_HOME
    QString Cache;  // XDG_CACHE_HOME
    QString Runtime;
    QString Fonts; // the user's fonts folder: Data/fonts
    QString FontCache;
    QString ConfD; // Config/fontconfig/conf.d, as fontconfig's "xdg" prefix names it
    QString FontsConf;
    QString Sources; // where test fonts come from

    QString Root() const { return FDir.Path(); }
    QString Path(const QString &Relative) const { return FDir.Path(Relative); }
    QString MakeDir(const QString &Relative) const { return FDir.MakeDir(Relative); }
    QString Copy(const QString &Source, const QString &Relative) const {
        return FDir.Copy(Source, Relative);
    }
    QString Write(const QString &Relative, const QByteArray &Bytes) const {
        return FDir.Write(Relative, Bytes);
    }
    // Name (it may hold folders) in the fonts folder; CopyFont copies Source there.
    QString FontPath(const QString &Name) const { return Fonts + u'/' + Name; }
    QString CopyFont(const QString &Source, const QString &Name) const;

    // Writes the configuration: the font folders it reads and the configuration folders
    // it includes (missing ones ignored), caching in FontCache. The sandbox starts with
    // its fonts folder and ConfD.
    void WriteFontsConf(const QStringList &FontFolders, const QStringList &ConfigFolders) const;

    // The environment of a program started in the sandbox (offscreen Qt platform).
    QProcessEnvironment Environment() const;
    // Makes this process the sandbox's user (before anything reads the variables).
    void Apply() const;
    // Points only this process's font configuration at the sandbox and reloads it;
    // Deactivate (or the destructor) puts back what was there.
    void Activate();
    void Deactivate();

    // Files fontconfig lists under the sandbox configuration (fc-list).
    QStringList FcList() const;
    // True when fontconfig's cache of the fonts folder was written after the folder's
    // last change.
    bool CacheIsFresh() const;

private:
    TTestDir FDir;
    QByteArray FOldConfig;
    bool FHadOldConfig = false;
    bool FActive = false;
};

// Real font files of Debian's font packages: the first candidate that exists, or empty.
QString FindSystemFont(const QStringList &Candidates);
QString DejaVuSans();     // fonts-dejavu-core
QString DejaVuSerif();    // fonts-dejavu-core
QString DejaVuSansMono(); // fonts-dejavu-core
QString UrwOpenType();    // fonts-urw-base35
QString Type1Outline();   // a .pfb of gsfonts or fonts-urw-base35
