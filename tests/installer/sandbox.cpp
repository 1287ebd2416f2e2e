#include "sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

TSandbox::TSandbox() {
    Home = FDir.MakeDir(QStringLiteral("home"));
    Data = FDir.MakeDir(QStringLiteral("data"));
    Fonts = FDir.MakeDir(QStringLiteral("data/fonts"));
    FDir.MakeDir(QStringLiteral("cache"));
    FDir.MakeDir(QStringLiteral("config"));
    QFile::setPermissions(FDir.MakeDir(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    FontCache = FDir.MakeDir(QStringLiteral("cache/fontconfig"));
    Sources = FDir.MakeDir(QStringLiteral("src"));
    const QString conf =
        QStringLiteral("<?xml version=\"1.0\"?>\n"
                       "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                       "<fontconfig>\n"
                       "  <dir>%1</dir>\n"
                       "  <cachedir>%2</cachedir>\n"
                       "</fontconfig>\n")
            .arg(Fonts.toHtmlEscaped(), FontCache.toHtmlEscaped());
    FontsConf = FDir.Write(QStringLiteral("fonts.conf"), conf.toUtf8());
}

QProcessEnvironment TSandbox::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), Home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), Data);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), FDir.Path(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), FDir.Path(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), FDir.Path(QStringLiteral("runtime")));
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
