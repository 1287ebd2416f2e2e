#pragma once
// A fonts folder of the test's own, the only one fontconfig reads while the fixture is
// active: FONTCONFIG_FILE points to a configuration naming just that folder and a cache
// folder beside it, so that nothing the machine has installed gets in the way.

#include "fontlib/common.h"
#include "support/testdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Real font files of Debian's font packages: the first candidate that exists.
inline QString FindSystemFont(const QStringList &Candidates) {
    for (const QString &path : Candidates) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

inline QString DejaVuSans() {
    return FindSystemFont({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
}
inline QString DejaVuSerif() {
    return FindSystemFont({"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"});
}
inline QString DejaVuSansMono() {
    return FindSystemFont({"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"});
}
inline QString UrwOpenType() {
    return FindSystemFont({"/usr/share/fonts/opentype/urw-base35/C059-Roman.otf",
                           "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"});
}
inline QString Type1Outline() {
    return FindSystemFont({"/usr/share/fonts/X11/Type1/C059-Roman.pfb",
                           "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb",
                           "/usr/share/fonts/type1/gsfonts/n019003l.pfb"});
}

class TTestFontsFolder {
public:
    explicit TTestFontsFolder(const TTestDir &Dir)
        : FFonts(Dir.MakeDir("fonts"))
        , FConfig(Dir.Path("fonts.conf")) {
        const QString cache = Dir.MakeDir("fc-cache");
        QFile conf(FConfig);
        if (conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            conf.write("<?xml version=\"1.0\"?>\n"
                       "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                       "<fontconfig>\n  <dir>" +
                       FFonts.toHtmlEscaped().toUtf8() + "</dir>\n  <cachedir>" +
                       cache.toHtmlEscaped().toUtf8() + "</cachedir>\n</fontconfig>\n");
        }
    }
    ~TTestFontsFolder() { Deactivate(); }

    QString Folder() const { return FFonts; }
    QString Path(const QString &Name) const { return FFonts + u'/' + Name; }

    void Activate() {
        FOldConfig = qgetenv("FONTCONFIG_FILE");
        FHadOldConfig = qEnvironmentVariableIsSet("FONTCONFIG_FILE");
        qputenv("FONTCONFIG_FILE", QFile::encodeName(FConfig));
        FActive = true;
        RefreshInstalledFonts();
    }
    void Deactivate() {
        if (!FActive)
            return;
        if (FHadOldConfig)
            qputenv("FONTCONFIG_FILE", FOldConfig);
        else
            qunsetenv("FONTCONFIG_FILE");
        FActive = false;
        RefreshInstalledFonts();
    }

    QString Copy(const QString &Source, const QString &Name) const {
        const QString target = Path(Name);
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        return QFile::copy(Source, target) ? target : QString();
    }

private:
    QString FFonts;
    QString FConfig;
    QByteArray FOldConfig;
    bool FHadOldConfig = false;
    bool FActive = false;
};
