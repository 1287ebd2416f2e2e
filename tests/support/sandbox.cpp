#include "support/sandbox.h"

#include "platform/installedfonts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

TSandbox::TSandbox() {
    Home = FDir.MakeDir(QStringLiteral("home"));
    Data = FDir.MakeDir(QStringLiteral("data"));
    Config = FDir.MakeDir(QStringLiteral("config"));
    Cache = FDir.MakeDir(QStringLiteral("cache"));
    Runtime = FDir.MakeDir(QStringLiteral("runtime"));
    QFile::setPermissions(Runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Fonts = FDir.MakeDir(QStringLiteral("data/fonts"));
    FontCache = FDir.MakeDir(QStringLiteral("cache/fontconfig"));
    ConfD = FDir.Path(QStringLiteral("config/fontconfig/conf.d"));
    Sources = FDir.MakeDir(QStringLiteral("src"));
    FontsConf = FDir.Path(QStringLiteral("fonts.conf"));
    WriteFontsConf({Fonts}, {ConfD});
}

TSandbox::~TSandbox() {
    Deactivate();
}

QString TSandbox::CopyFont(const QString &Source, const QString &Name) const {
    return FDir.Copy(Source, QDir(FDir.Path()).relativeFilePath(FontPath(Name)));
}

void TSandbox::WriteFontsConf(const QStringList &FontFolders,
                              const QStringList &ConfigFolders) const {
    QString conf = QStringLiteral("<?xml version=\"1.0\"?>\n"
                                  "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                  "<fontconfig>\n");
    for (const QString &folder : FontFolders)
        conf += QStringLiteral("  <dir>%1</dir>\n").arg(folder.toHtmlEscaped());
    conf += QStringLiteral("  <cachedir>%1</cachedir>\n").arg(FontCache.toHtmlEscaped());
    for (const QString &folder : ConfigFolders)
        conf += QStringLiteral("  <include ignore_missing=\"yes\">%1</include>\n")
                    .arg(folder.toHtmlEscaped());
    conf += QStringLiteral("</fontconfig>\n");
    QFile file(FontsConf);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(conf.toUtf8());
}

QProcessEnvironment TSandbox::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), Home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), Data);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), Cache);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime);
    env.insert(QStringLiteral("FONTCONFIG_FILE"), FontsConf);
    env.remove(QStringLiteral("FONTCONFIG_PATH"));
    env.remove(QStringLiteral("FONTCONFIG_SYSROOT"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

void TSandbox::Apply() const {
    const QProcessEnvironment env = Environment();
    for (const QString &key : env.keys())
        qputenv(key.toLocal8Bit().constData(), env.value(key).toLocal8Bit());
    qunsetenv("FONTCONFIG_PATH");
    qunsetenv("FONTCONFIG_SYSROOT");
}

void TSandbox::Activate() {
    if (!FActive) {
        FOldConfig = qgetenv("FONTCONFIG_FILE");
        FHadOldConfig = qEnvironmentVariableIsSet("FONTCONFIG_FILE");
    }
    qputenv("FONTCONFIG_FILE", QFile::encodeName(FontsConf));
    FActive = true;
    OVRefreshSystemFonts();
}

void TSandbox::Deactivate() {
    if (!FActive)
        return;
    if (FHadOldConfig)
        qputenv("FONTCONFIG_FILE", FOldConfig);
    else
        qunsetenv("FONTCONFIG_FILE");
    FActive = false;
    OVRefreshSystemFonts();
}

QStringList TSandbox::FcList() const {
    QProcess fc;
    fc.setProcessEnvironment(Environment());
    fc.start(QStringLiteral("fc-list"), {QStringLiteral("--format"), QStringLiteral("%{file}\\n")});
    if (!fc.waitForFinished(60000))
        return {};
    return QString::fromLocal8Bit(fc.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

bool TSandbox::CacheIsFresh() const {
    const QDateTime changed = QFileInfo(Fonts).lastModified();
    const QFileInfoList caches =
        QDir(FontCache).entryInfoList({QStringLiteral("*.cache-*")}, QDir::Files, QDir::Time);
    return !caches.isEmpty() && caches.first().lastModified() >= changed;
}

QString FindSystemFont(const QStringList &Candidates) {
    for (const QString &path : Candidates) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString DejaVuSans() {
    return FindSystemFont({QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")});
}

QString DejaVuSerif() {
    return FindSystemFont({QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf")});
}

QString DejaVuSansMono() {
    return FindSystemFont({QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")});
}

QString UrwOpenType() {
    return FindSystemFont({QStringLiteral("/usr/share/fonts/opentype/urw-base35/C059-Roman.otf"),
                           QStringLiteral("/usr/share/fonts/opentype/urw-base35/"
                                          "NimbusSans-Regular.otf")});
}

QString Type1Outline() {
    return FindSystemFont({QStringLiteral("/usr/share/fonts/X11/Type1/C059-Roman.pfb"),
                           QStringLiteral("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb"),
                           QStringLiteral("/usr/share/fonts/type1/gsfonts/n019003l.pfb")});
}
