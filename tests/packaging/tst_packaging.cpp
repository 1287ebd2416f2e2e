// An install as a user or the package makes it: `cmake --install` of this build into a
// temporary prefix, checked with the desktop's own validators; the icons at their sizes;
// the polkit action naming the installed glyphdrop; programs in <prefix>/bin finding their
// data in <prefix>/share/orvelfont; and the Debian package made by the same install rules.

#include "ovdesktopid.h"
#include "platform/elevation.h"
#include "support/testdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QList<int> IconSizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// The font files the program opens, by the types file managers know them by.
const QStringList FontTypes = {u"font/ttf"_qs,
                               u"font/otf"_qs,
                               u"font/collection"_qs,
                               u"font/woff"_qs,
                               u"font/woff2"_qs,
                               u"application/x-font-ttf"_qs,
                               u"application/x-font-otf"_qs,
                               u"application/x-font-type1"_qs};

struct TRun {
    int Status = -1;
    QString Output; // standard output and error
};

TRun Run(const QString &Program, const QStringList &Arguments,
         const QProcessEnvironment &Environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(Environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(Program, Arguments);
    if (!process.waitForStarted(-1))
        return {-1, Program + u": cannot be started"_qs};
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// A tool the setup script installs.
QString Tool(const QString &Name) {
    const QString path = QStandardPaths::findExecutable(Name);
    if (path.isEmpty())
        qWarning("%s is missing: scripts/setup-deps.sh installs it", qPrintable(Name));
    return path;
}

QString Id() {
    return QLatin1String(OVDesktopId);
}

QString IconPath(int Size) {
    return u"share/icons/hicolor/%1x%1/apps/"_qs.arg(Size) + Id() + u".png"_qs;
}

// The probe's "key value" lines.
QMap<QString, QString> ProbeLines(const QString &Output) {
    QMap<QString, QString> lines;
    for (const QString &line : Output.split(u'\n', Qt::SkipEmptyParts))
        lines.insert(line.section(u' ', 0, 0), line.section(u' ', 1));
    return lines;
}

} // namespace

class TestPackaging : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(FPrefix.isValid());
        const TRun install =
            Run(QStringLiteral(OV_CMAKE),
                {u"--install"_qs, QStringLiteral(OV_BUILD_DIR), u"--prefix"_qs, FPrefix.path()});
        QVERIFY2(install.Status == 0, qPrintable(install.Output));
    }

    void installedFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("program");
        for (const char *name : {"orvelfont", "glyphdrop", "freshpoll"})
            QTest::newRow(name) << u"bin/"_qs + QLatin1String(name) << true;
        QTest::newRow("language file") << u"share/orvelfont/lang/english.lang"_qs << false;
        QTest::newRow("Korean language file") << u"share/orvelfont/lang/한글.lang"_qs << false;
        QTest::newRow("desktop entry")
            << u"share/applications/"_qs + Id() + u".desktop"_qs << false;
        QTest::newRow("AppStream data")
            << u"share/metainfo/"_qs + Id() + u".metainfo.xml"_qs << false;
        QTest::newRow("scalable icon")
            << u"share/icons/hicolor/scalable/apps/"_qs + Id() + u".svg"_qs << false;
        QTest::newRow("polkit action")
            << u"share/polkit-1/actions/"_qs + OVPolicyFileName() << false;
        QTest::newRow("copyright") << u"share/doc/orvelfont/copyright"_qs << false;
        QTest::newRow("changelog") << u"share/doc/orvelfont/changelog.gz"_qs << false;
        QTest::newRow("manual page") << u"share/man/man1/glyphdrop.1.gz"_qs << false;
    }
    void installedFiles() {
        QFETCH(QString, path);
        QFETCH(bool, program);
        const QFileInfo file(FPrefix.filePath(path));
        QVERIFY2(file.isFile(), qPrintable(path));
        QCOMPARE(file.isExecutable(), program);
        // Read by the desktop and by polkitd, which runs as a user of its own.
        QVERIFY(file.permissions() & QFile::ReadOther);
    }

    void validators_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("path");
        QTest::newRow("desktop entry") << u"desktop-file-validate"_qs << QStringList()
                                       << u"share/applications/"_qs + Id() + u".desktop"_qs;
        QTest::newRow("AppStream data")
            << u"appstreamcli"_qs << QStringList{u"validate"_qs, u"--no-net"_qs}
            << u"share/metainfo/"_qs + Id() + u".metainfo.xml"_qs;
    }
    void validators() {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        QFETCH(QString, path);
        const QString program = Tool(tool);
        QVERIFY(!program.isEmpty());
        const TRun check = Run(program, arguments << FPrefix.filePath(path));
        QVERIFY2(check.Status == 0, qPrintable(check.Output));
        // desktop-file-validate passes a file with warnings, but prints them.
        QVERIFY2(!check.Output.contains(u"warning"_qs, Qt::CaseInsensitive) &&
                     !check.Output.contains(u"error"_qs, Qt::CaseInsensitive),
                 qPrintable(check.Output));
    }

    // File managers offer the program for the font types it declares: each is a type or
    // an alias the desktop's MIME database knows, the cache update-desktop-database makes
    // of the entry names the program for each, and the entry passes the files on (%F).
    void desktopEntryOpensFonts() {
        const QString applications = FPrefix.filePath(u"share/applications"_qs);
        QFile entry(applications + u'/' + Id() + u".desktop"_qs);
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QMap<QString, QString> keys;
        for (const QByteArray &line : entry.readAll().split('\n'))
            if (line.contains('='))
                keys.insert(QString::fromUtf8(line.left(line.indexOf('='))),
                            QString::fromUtf8(line.mid(line.indexOf('=') + 1)));
        QCOMPARE(keys.value(u"Exec"_qs), u"orvelfont %F"_qs);
        const QStringList types = keys.value(u"MimeType"_qs).split(u';', Qt::SkipEmptyParts);
        QCOMPARE(types, FontTypes);

        QStringList known;
        for (const char *list : {"mime/types", "mime/aliases"}) {
            QFile file(
                QStandardPaths::locate(QStandardPaths::GenericDataLocation, QLatin1String(list)));
            QVERIFY2(file.open(QIODevice::ReadOnly), "shared-mime-info is missing");
            for (const QByteArray &line : file.readAll().split('\n'))
                known << QString::fromUtf8(line.split(' ').first());
        }
        const QString update = Tool(u"update-desktop-database"_qs);
        QVERIFY(!update.isEmpty());
        const TRun cache = Run(update, {applications});
        QVERIFY2(cache.Status == 0, qPrintable(cache.Output));
        QFile mimeCache(applications + u"/mimeinfo.cache"_qs);
        QVERIFY(mimeCache.open(QIODevice::ReadOnly));
        const QString handlers = QString::fromUtf8(mimeCache.readAll());
        for (const QString &type : types) {
            QVERIFY2(known.contains(type), qPrintable(type));
            QVERIFY2(handlers.contains(u'\n' + type + u'=' + Id() + u".desktop;"_qs),
                     qPrintable(type));
        }
    }

    // One licence everywhere: the GPL 3 text, the package's copyright file and the
    // AppStream data, whose own metadata licence is one that stores accept.
    void licence() {
        QFile copying(QStringLiteral(OV_SOURCE_DIR "/COPYING"));
        QVERIFY(copying.open(QIODevice::ReadOnly));
        const QByteArray text = copying.readAll().simplified();
        QVERIFY(text.startsWith("GNU GENERAL PUBLIC LICENSE Version 3, 29 June 2007"));
        QVERIFY(text.endsWith("<https://www.gnu.org/licenses/why-not-lgpl.html>."));

        QFile copyright(FPrefix.filePath(u"share/doc/orvelfont/copyright"_qs));
        QVERIFY(copyright.open(QIODevice::ReadOnly));
        QStringList licences;
        for (const QByteArray &line : copyright.readAll().split('\n'))
            if (line.startsWith("License:"))
                licences << QString::fromUtf8(line.mid(8).trimmed());
        QCOMPARE(licences, (QStringList{u"GPL-3+"_qs, u"GPL-3+"_qs}));

        QFile metainfo(FPrefix.filePath(u"share/metainfo/"_qs + Id() + u".metainfo.xml"_qs));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&metainfo);
        QMap<QString, QString> fields;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                xml.name().endsWith(u"_license"))
                fields.insert(xml.name().toString(), xml.readElementText());
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(fields.value(u"project_license"_qs), u"GPL-3.0-or-later"_qs);
        QVERIFY(QStringList({u"FSFAP"_qs, u"CC0-1.0"_qs})
                    .contains(fields.value(u"metadata_license"_qs)));
    }

    void iconSizes() {
        for (const int size : IconSizes) {
            QImageReader png(FPrefix.filePath(IconPath(size)));
            QCOMPARE(png.format(), QByteArray("png"));
            QCOMPARE(png.size(), QSize(size, size));
        }
    }

    // pkexec finds the action by the very path it runs; the action only ever asks for an
    // administrator, and says in both languages what it is for.
    void polkitAction() {
        const QString actions = FPrefix.filePath(u"share/polkit-1/actions"_qs);
        QCOMPARE(OVInstalledGlyphdrop(actions), FPrefix.filePath(u"bin/glyphdrop"_qs));

        QFile policy(QDir(actions).filePath(OVPolicyFileName()));
        QVERIFY(policy.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&policy);
        QStringList defaults;
        QMap<QString, QString> messages;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QString name = xml.name().toString();
            if (name == u"allow_any" || name == u"allow_inactive" || name == u"allow_active")
                defaults << name + u'=' + xml.readElementText();
            else if (name == u"message") {
                const QString language = xml.attributes().value(u"xml:lang"_qs).toString();
                messages.insert(language, xml.readElementText());
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(defaults, (QStringList{u"allow_any=auth_admin"_qs, u"allow_inactive=auth_admin"_qs,
                                        u"allow_active=auth_admin_keep"_qs}));
        QCOMPARE(messages.keys(), (QStringList{QString(), u"ko"_qs}));
        QVERIFY(messages.value(QString()).contains(u"fonts for all users"_qs));
        QVERIFY(messages.value(u"ko"_qs).contains(u"모든 사용자"_qs));
    }

    // The action goes where the install puts every file, or to the folder named at
    // configuration; where polkitd will not read it the install says so. Staged under
    // DESTDIR, as packagers install; the prefixes and polkitd's folder lie in a temporary
    // root standing for "/", so that even an install ignoring DESTDIR stays in it.
    void polkitActionFolder_data() {
        QTest::addColumn<QString>("prefix");     // below the root
        QTest::addColumn<QString>("actionsDir"); // OV_POLKIT_ACTIONS_DIR; "%R" the root
        QTest::addColumn<QString>("landsIn");    // below the root
        QTest::addColumn<bool>("told");
        QTest::newRow("/usr") << u"/usr"_qs << QString() << u"/usr/share/polkit-1/actions"_qs
                              << false;
        QTest::newRow("/usr/local")
            << u"/usr/local"_qs << QString() << u"/usr/local/share/polkit-1/actions"_qs << true;
        QTest::newRow("/usr/local into polkitd's folder")
            << u"/usr/local"_qs << u"%R/usr/share/polkit-1/actions/"_qs
            << u"/usr/share/polkit-1/actions"_qs << false;
        QTest::newRow("relative to the prefix")
            << u"/opt/of"_qs << u"policy"_qs << u"/opt/of/policy"_qs << true;
    }
    void polkitActionFolder() {
        QFETCH(QString, prefix);
        QFETCH(QString, actionsDir);
        QFETCH(QString, landsIn);
        QFETCH(bool, told);
        QTemporaryDir root, stage;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DESTDIR"_qs, stage.path());
        const TRun install =
            Run(QStringLiteral(OV_CMAKE),
                {u"-DOV_POLICY_TEMPLATE=" OV_BUILD_DIR "/data/polkit/orvelfont.policy.in"_qs,
                 u"-DOV_POLICY_NAME="_qs + OVPolicyFileName(), u"-DOV_INSTALL_BINDIR=bin"_qs,
                 u"-DOV_INSTALL_DATADIR=share"_qs,
                 u"-DOV_POLKIT_ACTIONS_DIR="_qs + actionsDir.replace(u"%R"_qs, root.path()),
                 u"-DOV_POLKITD_ACTIONS_DIR="_qs + root.path() + u"/usr/share/polkit-1/actions"_qs,
                 u"-DCMAKE_INSTALL_PREFIX="_qs + root.path() + prefix, u"-P"_qs,
                 u"" OV_SOURCE_DIR "/cmake/OVInstallPolicy.cmake"_qs},
                environment);
        QVERIFY2(install.Status == 0, qPrintable(install.Output));
        QFile policy(stage.path() + root.path() + landsIn + u'/' + OVPolicyFileName());
        QVERIFY2(policy.open(QIODevice::ReadOnly), qPrintable(install.Output));
        QVERIFY(policy.readAll().contains(
            (u'>' + root.path() + prefix + u"/bin/glyphdrop</annotate>"_qs).toUtf8()));
        QCOMPARE(install.Output.contains(u"polkitd reads actions only from"_qs), told);
        QVERIFY(QDir(root.path()).isEmpty());
    }

    // The probe runs the programs' own lookups from where a program would lie. An installed
    // copy keeps its users' data per user, even when root runs it and could write <prefix>/bin.
    void programsFindTheirData_data() {
        QTest::addColumn<bool>(
            "portable"); // a copy of the build's program folder, else the install
        // Folders below the prefix or the copy; an empty user data folder is the per-user one.
        QTest::addColumn<QString>("programs");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("icons");
        QTest::addColumn<QString>("userData");
        QTest::newRow("installed") << false << u"bin"_qs << u"share/orvelfont"_qs
                                   << u"share/icons/hicolor"_qs << QString();
        QTest::newRow("portable copy")
            << true << QString() << QString() << u"icons/hicolor"_qs << u"userdata"_qs;
    }
    void programsFindTheirData() {
        QFETCH(bool, portable);
        QFETCH(QString, programs);
        QFETCH(QString, data);
        QFETCH(QString, icons);
        QFETCH(QString, userData);
        TTestDir copy, user;
        if (portable) {
            const QString built = QStringLiteral(OV_BUILD_DIR) + u"/bin/"_qs;
            QVERIFY(!copy.Copy(built + u"lang/english.lang"_qs, u"lang/english.lang"_qs).isEmpty());
            for (const int size : IconSizes) {
                const QString icon = IconPath(size).section(u'/', 1); // below share/
                QVERIFY(!copy.Copy(built + icon, icon).isEmpty());
            }
        }
        const QDir root(portable ? copy.Path() : FPrefix.path());
        const auto at = [&root](const QString &Relative) {
            return QDir::cleanPath(root.filePath(Relative));
        };
        const QString probe = at(programs) + u"/ov_dataprobe"_qs;
        QVERIFY(QFile::copy(QStringLiteral(OV_DATAPROBE), probe));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        environment.insert(u"XDG_DATA_HOME"_qs, user.Path());
        const TRun run = Run(probe, {}, environment);
        QFile::remove(probe);
        QCOMPARE(run.Status, 0);

        const QMap<QString, QString> found = ProbeLines(run.Output);
        QCOMPARE(found.value(u"data"_qs), at(data));
        QCOMPARE(found.value(u"icons"_qs), at(icons));
        QStringList sizes;
        for (const int size : IconSizes)
            sizes << u"%1x%1"_qs.arg(size);
        QCOMPARE(found.value(u"sizes"_qs).split(u' '), sizes);
        QCOMPARE(found.value(u"desktop"_qs), Id());
        QCOMPARE(found.value(u"userdata"_qs),
                 userData.isEmpty() ? user.Path(u"OrvelFont"_qs) : at(userData));
        QCOMPARE(QFileInfo::exists(at(programs) + u"/userdata"_qs), !userData.isEmpty());
    }

    // The package installs under /usr, names its libraries' packages and what the programs
    // start, and lintian finds no error in it.
    void debianPackage() {
        for (const char *tool : {"dpkg-deb", "dpkg-shlibdeps", "lintian"})
            QVERIFY(!Tool(QLatin1String(tool)).isEmpty());
        QTemporaryDir out;
        // The archive writer stores "한글.lang" only under a UTF-8 locale; C.UTF-8 is
        // always there, whatever LANG names.
        QProcessEnvironment utf8 = QProcessEnvironment::systemEnvironment();
        utf8.insert(u"LC_ALL"_qs, u"C.UTF-8"_qs);
        const TRun pack =
            Run(QStringLiteral(OV_CPACK),
                {u"--config"_qs, QStringLiteral(OV_BUILD_DIR) + u"/CPackConfig.cmake"_qs, u"-G"_qs,
                 u"DEB"_qs, u"-B"_qs, out.path()},
                utf8);
        QVERIFY2(pack.Status == 0, qPrintable(pack.Output));
        const QStringList debs = QDir(out.path()).entryList({u"orvelfont_*.deb"_qs}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        const QString deb = out.filePath(debs.first());

        const TRun depends = Run(u"dpkg-deb"_qs, {u"--field"_qs, deb, u"Depends"_qs});
        QCOMPARE(depends.Status, 0);
        for (const char *package : {"libqt6widgets6", "libfontconfig1", "libfreetype6",
                                    "libharfbuzz0b", "pkexec", "fontconfig", "qt6-qpa-plugins"})
            QVERIFY2(depends.Output.contains(QLatin1String(package)), qPrintable(depends.Output));

        const TRun recommends = Run(u"dpkg-deb"_qs, {u"--field"_qs, deb, u"Recommends"_qs});
        QCOMPARE(recommends.Status, 0);
        for (const char *package : {"qt6-wayland", "qt6-translations-l10n"})
            QVERIFY2(recommends.Output.contains(QLatin1String(package)),
                     qPrintable(recommends.Output));

        const TRun contents = Run(u"dpkg-deb"_qs, {u"--contents"_qs, deb});
        QCOMPARE(contents.Status, 0);
        for (const QString &path :
             {u"./usr/bin/glyphdrop"_qs, u"./usr/share/orvelfont/lang/english.lang"_qs,
              u"./usr/share/applications/"_qs + Id() + u".desktop"_qs,
              u"./usr/share/polkit-1/actions/"_qs + OVPolicyFileName(),
              IconPath(512).prepend(u"./usr/"_qs)})
            QVERIFY2(contents.Output.contains(u' ' + path + u'\n'), qPrintable(path));

        const TRun policy = Run(u"dpkg-deb"_qs, {u"--fsys-tarfile"_qs, deb});
        QCOMPARE(policy.Status, 0);
        QVERIFY2(policy.Output.contains(
                     u"\"org.freedesktop.policykit.exec.path\">/usr/bin/glyphdrop</annotate>"_qs),
                 "the action names the packaged glyphdrop");

        const TRun lint = Run(Tool(u"lintian"_qs), {u"--fail-on"_qs, u"error"_qs, deb});
        QVERIFY2(lint.Status == 0, qPrintable(lint.Output));
    }

private:
    QTemporaryDir FPrefix;
};

QTEST_GUILESS_MAIN(TestPackaging)
#include "tst_packaging.moc"
