// The library document against real files in a temporary data folder, and against files
// that must be refused: not well-formed, nested too deep, or no data file at all.

#include "app/library/librarymedia.h"
#include "app/library/libraryxml.h"
#include "app/library/orvelfontdata.h"
#include "fontlib/textfile.h"
#include "library/testchild.h"
#include "platform/drives.h"
#include "support/expectthrow.h"
#include "support/hostilefile.h"
#include "support/testdir.h"
#include "support/testmedia.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStorageInfo>
#include <QTest>

#include <unistd.h>

namespace {

QByteArray ReadAll(const QString &Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives a folder no permissions for as long as it lives, and them back afterwards.
class TLockedFolder {
public:
    explicit TLockedFolder(QString Path)
        : FPath(std::move(Path))
        , FOld(QFile::permissions(FPath)) {
        if (!FPath.isEmpty())
            QFile::setPermissions(FPath, {});
    }
    ~TLockedFolder() {
        if (!FPath.isEmpty())
            QFile::setPermissions(FPath, FOld);
    }
    TLockedFolder(const TLockedFolder &) = delete;
    TLockedFolder &operator=(const TLockedFolder &) = delete;

private:
    QString FPath;
    QFileDevice::Permissions FOld;
};

// A well-formed library whose elements nest Depth deep (the root counted).
QByteArray NestedXml(int Depth) {
    QByteArray xml = "<?xml version=\"1.0\"?>\n<library>";
    xml.reserve(Depth * 8 + 64);
    for (int i = 1; i < Depth; ++i)
        xml += "<a>";
    for (int i = 1; i < Depth; ++i)
        xml += "</a>";
    return xml + "</library>\n";
}

const QByteArray ExampleXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<library>\n"
                              "  <groups>\n"
                              "    <group name=\"My fonts\" expanded=\"true\">\n"
                              "      <folder name=\"Serif\">/fonts/Serif</folder>\n"
                              "      <folder name=\"Fonts\">/work/Fonts</folder>\n"
                              "    </group>\n"
                              "  </groups>\n"
                              "  <sets>\n"
                              "    <set name=\"Logos\">\n"
                              "      <font name=\"Logo Sans\">/work/Fonts/logo.ttf</font>\n"
                              "    </set>\n"
                              "  </sets>\n"
                              "</library>\n";

} // namespace

class TestLibrary : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstStartBuildsStarterWithoutWriting();
    void savedFileRoundTripsByteForByte();
    void savedFileRoundTripsByteForByte_data();
    void malformedFileRaisesAndStaysUntouched();
    void deepDocumentRefused_data();
    void deepDocumentRefused();
    void unreadableFileRefused_data();
    void unreadableFileRefused();
    void failedSaveNamesFile();
    void unstorableTextNeverWritten_data();
    void unstorableTextNeverWritten();
    void missingListsBehaveAsEmpty();
    void groupsAndFolders();
    void setPathRules();
    void vanishedPaths_data();
    void vanishedPaths();
    void getFolderNeverRemoves();
    void updateSetFonts();
    void installedFontsCache();
    void importFolderListTwice();
    void importFavoriteList();
    void importOldSettingsChoosesByName();
    void mediumRootOfRealPaths_data();
    void mediumRootOfRealPaths();
    void expandedStates();
    void programMediumFromProgramDrive();
    void setProgramDrive();

private:
    QString LibraryPath(const TTestDir &Dir) { return Dir.Path(OVLibraryXml::FileName); }
};

void TestLibrary::initTestCase() {
    // The shipped English texts name the starter group and set.
    OFLang = new TOVLangManager(QStringLiteral("english"),
                                QStringLiteral(OV_TEST_DATA_DIR "/../../data"));
}

void TestLibrary::cleanupTestCase() {
    delete OFLang;
    OFLang = nullptr;
}

void TestLibrary::firstStartBuildsStarterWithoutWriting() {
    TTestDir dir;
    TOVOrvelFontLibrary library;
    QVERIFY(!library.Load(LibraryPath(dir)));
    QVERIFY(!QFileInfo::exists(LibraryPath(dir)));
    QCOMPARE(library.GetFileName(), LibraryPath(dir));

    QStringList groups;
    QCOMPARE(library.GetGroupNames(groups), 1);
    QCOMPARE(groups.first(), QStringLiteral("My Fonts"));
    QCOMPARE(library.GetGroupExpanded(groups.first()), std::optional<bool>(false));
    QStringList folders;
    QCOMPARE(library.GetGroupFolders(0, folders), 0);
    QList<TOVSetEntry> sets;
    QCOMPARE(library.GetSets(sets), 1);
    QCOMPARE(sets.first().Name, QStringLiteral("Favorites"));
    QCOMPARE(sets.first().FontCount, 0);

    QVERIFY(library.Save());
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<library>\n"
                                "  <groups>\n    <group name=\"" +
                                groups.first().toUtf8() +
                                "\" expanded=\"false\"/>\n  </groups>\n"
                                "  <sets>\n    <set name=\"" +
                                sets.first().Name.toUtf8() + "\"/>\n  </sets>\n</library>\n";
    QCOMPARE(ReadAll(LibraryPath(dir)), expected);
}

void TestLibrary::savedFileRoundTripsByteForByte_data() {
    QTest::addColumn<QByteArray>("Input");
    QTest::addColumn<QByteArray>("Saved");
    QTest::newRow("own format") << ExampleXml << ExampleXml;
    // Formatting whitespace means nothing; attributes come out in one order.
    QByteArray packed = "<?xml version=\"1.0\"?><library><groups><group expanded=\"true\" "
                        "name=\"My fonts\"><folder name=\"Serif\">/fonts/Serif</folder>"
                        "<folder name=\"Fonts\">/work/Fonts</folder></group></groups><sets>"
                        "<set name=\"Logos\"><font name=\"Logo Sans\">/work/Fonts/logo.ttf"
                        "</font></set></sets></library>";
    QTest::newRow("packed, other attribute order") << packed << ExampleXml;
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<library>\n"
                            "  <groups>\n    <group name=\"A &amp; B &lt;&quot;x&quot;&gt;\">\n"
                            "      <folder name=\"Schrift\">/home/jörg/Schrift &amp; "
                            "日本</folder>\n    </group>\n  </groups>\n  <sets/>\n</library>\n";
    QTest::newRow("escapes and non-ASCII") << text << text;
}

void TestLibrary::savedFileRoundTripsByteForByte() {
    QFETCH(QByteArray, Input);
    QFETCH(QByteArray, Saved);
    TTestDir dir;
    const QString path = dir.Write(OVLibraryXml::FileName, Input);
    TOVOrvelFontLibrary library;
    QVERIFY(library.Load(path));
    QVERIFY(library.Save());
    QCOMPARE(ReadAll(path), Saved);
    TOVOrvelFontLibrary again;
    QVERIFY(again.Load(path));
    QVERIFY(again.Save());
    QCOMPARE(ReadAll(path), Saved);
}

void TestLibrary::malformedFileRaisesAndStaysUntouched() {
    TTestDir dir;
    const QByteArray bad = "<?xml version=\"1.0\"?>\n<library>\n  <groups>\n"
                           "    <group name=\"x\">\n  </groups>\n</library>\n";
    const QString path = dir.Write(OVLibraryXml::FileName, bad);
    TOVOrvelFontLibrary library;
    OV_CATCH(E, EOVLibraryError, library.Load(path));
    QCOMPARE(E->FileName, path);
    QCOMPARE(E->Line, 5);
    QVERIFY(QString::fromStdString(E->what()).contains(path));
    QVERIFY(QString::fromStdString(E->what()).contains(QStringLiteral("line 5")));
    // Whatever the caller does next, the user's file is not replaced.
    QVERIFY(!library.Save());
    QCOMPARE(library.AddGroup(QStringLiteral("y")), -1);
    QVERIFY(!library.Save());
    QCOMPARE(ReadAll(path), bad);
}

void TestLibrary::deepDocumentRefused_data() {
    QTest::addColumn<int>("Depth");
    QTest::addColumn<bool>("Refused");
    QTest::newRow("as deep as allowed") << OVLibraryXml::MaxDepth << false;
    QTest::newRow("one level more") << OVLibraryXml::MaxDepth + 1 << true;
    QTest::newRow("100,000 levels") << 100'000 << true;
    QTest::newRow("1,000,000 levels") << 1'000'000 << true;
}

void TestLibrary::deepDocumentRefused() {
    QFETCH(int, Depth);
    QFETCH(bool, Refused);
    TTestDir dir;
    const QByteArray xml = NestedXml(Depth);
    const QString path = dir.Write(OVLibraryXml::FileName, xml);
    TOVOrvelFontLibrary library;
    try {
        QVERIFY(library.Load(path));
        QVERIFY(!Refused);
        return;
    } catch (const EOVLibraryError &e) {
        QVERIFY(Refused);
        QCOMPARE(e.FileName, path);
        QCOMPARE(e.Line, 2);
        QVERIFY2(e.Message.contains(QLatin1String("nested deeper")), qPrintable(e.Message));
    }
    QVERIFY(!library.Save());
    QCOMPARE(ReadAll(path), xml);
}

void TestLibrary::unreadableFileRefused_data() {
    QTest::addColumn<THostileFile>("Kind");
    QTest::newRow("FIFO") << THostileFile::hfFifo;
    QTest::newRow("link to /dev/zero") << THostileFile::hfDevZeroLink;
    QTest::newRow("33 MB") << THostileFile::hfOversize;
    QTest::newRow("folder") << THostileFile::hfFolder;
}

void TestLibrary::unreadableFileRefused() {
    QFETCH(THostileFile, Kind);
    TTestDir dir;
    const QString path = LibraryPath(dir);
    QVERIFY(OVPlaceHostileFile(Kind, path));
    const QFileInfo before(path);
    TOVOrvelFontLibrary library;
    try {
        library.Load(path);
        QFAIL("Load read a file that is no data file");
    } catch (const EOVLibraryError &e) {
        QCOMPARE(e.FileName, path);
        QVERIFY2(e.Message.contains(OVHostileFileMessage(Kind)), qPrintable(e.Message));
        QVERIFY(QString::fromStdString(e.what()).contains(path));
    }
    // Nothing was put in its place.
    QVERIFY(!library.Save());
    const QFileInfo after(path);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.size(), before.size());
}

void TestLibrary::failedSaveNamesFile() {
    TTestDir dir;
    TOVOrvelFontLibrary library;
    QVERIFY(!library.Load(dir.Path(QStringLiteral("gone/library.xml"))));
    QVERIFY(!library.Save());
    QVERIFY2(library.LastError().contains(dir.Path(QStringLiteral("gone/library.xml"))),
             qPrintable(library.LastError()));
    QVERIFY2(library.LastError().contains(QLatin1String("No such file or directory")),
             qPrintable(library.LastError()));
    QVERIFY(library.Save(LibraryPath(dir)));
    QVERIFY(library.LastError().isEmpty());
}

void TestLibrary::unstorableTextNeverWritten_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<bool>("Storable");
    QTest::addColumn<bool>("Written");
    QTest::newRow("XML-special characters") << QStringLiteral("<a & \"b\"> ']]>") << true << true;
    QTest::newRow("tab and line feed") << QStringLiteral("a\tb\nc") << true << true;
    QTest::newRow("surrogate pair") << QStringLiteral("\U0001F600") << true << true;
    // An attribute keeps it, but a path in element text would come back a line feed.
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << false << true;
    QTest::newRow("control character") << QStringLiteral("a\u0001b") << false << false;
    QTest::newRow("unpaired surrogate") << QString(QChar(0xD800)) << false << false;
    QTest::newRow("not a character") << QString(QChar(0xFFFE)) << false << false;
}

// Text XML cannot carry would leave a file that no later start can read: the old file
// stays instead.
void TestLibrary::unstorableTextNeverWritten() {
    QFETCH(QString, Name);
    QFETCH(bool, Storable);
    QFETCH(bool, Written);
    QCOMPARE(TOVOrvelFontLibrary::IsStorable(Name), Storable);
    QVERIFY(TOVOrvelFontLibrary::IsStorable(TOVOrvelFontLibrary::StorableText(Name)));
    TTestDir dir;
    const QString path = dir.Write(OVLibraryXml::FileName, ExampleXml);
    TOVOrvelFontLibrary library;
    QVERIFY(library.Load(path));
    library.AddSet(Name);
    QCOMPARE(library.Save(), Written);
    if (!Written) {
        QCOMPARE(ReadAll(path), ExampleXml);
        QVERIFY2(library.LastError().contains(path), qPrintable(library.LastError()));
        return;
    }
    TOVOrvelFontLibrary again;
    QVERIFY(again.Load(path));
    QVERIFY(!again.FindSet(Name).isNull());
}

void TestLibrary::missingListsBehaveAsEmpty() {
    TTestDir dir;
    const QString folder = dir.MakeDir(QStringLiteral("f"));
    const QString path = dir.Write(OVLibraryXml::FileName, "<other/>");
    TOVOrvelFontLibrary library;
    QVERIFY(library.Load(path));
    QStringList names;
    QCOMPARE(library.GetGroupNames(names), 0);
    QVERIFY(library.FindGroup(QStringLiteral("x")).isNull());
    QCOMPARE(library.AddGroup(QStringLiteral("x")), -1);
    QCOMPARE(library.AddFolder(QStringLiteral("x"), folder), -1);
    QCOMPARE(library.GetGroupFolders(0, names), 0);
    QList<TOVSetEntry> sets;
    QCOMPARE(library.GetSets(sets), 0);
    QCOMPARE(library.AddSet(QStringLiteral("s")), -1);
    QVERIFY(!library.AddFontToSet(QStringLiteral("s"), folder, QStringLiteral("n")));
    QCOMPARE(library.GetSetFonts(QStringLiteral("s")), 0);
    QVERIFY(!library.DeleteGroup(0));
    QVERIFY(library.Save());
    QCOMPARE(ReadAll(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<other/>\n"));
}

void TestLibrary::groupsAndFolders() {
    TTestDir dir;
    const QString serif = dir.MakeDir(QStringLiteral("Fonts/Serif"));
    const QString sans = dir.MakeDir(QStringLiteral("Fonts/Sans"));
    TOVOrvelFontLibrary library;
    library.Load(LibraryPath(dir));
    QCOMPARE(library.AddGroup(QStringLiteral("Work")), 1);
    QCOMPARE(library.AddFolder(QStringLiteral("Work"), serif), 0);
    QCOMPARE(library.AddFolder(QStringLiteral("Work"), sans + u'/'), 1);
    QCOMPARE(library.AddFolder(QStringLiteral("Work"), serif), -2);
    QCOMPARE(library.AddFolder(QStringLiteral("work"), serif), -1);
    // Paths are exact: a folder whose name differs in case is another folder.
    QVERIFY(library.GroupHasFolder(QStringLiteral("Work"), serif));
    QVERIFY(!library.GroupHasFolder(QStringLiteral("Work"), serif.toUpper()));
    QVERIFY(!library.GroupHasFolder(QStringLiteral("Work"), dir.Path()));

    const QDomElement f = library.GetFolder(QStringLiteral("Work"), 1);
    QCOMPARE(f.attribute(OVLibraryXml::Name), QStringLiteral("Sans"));
    QCOMPARE(f.text(), sans + u'/');
    QVERIFY(library.GetFolder(QStringLiteral("Work"), 2).isNull());
    QVERIFY(library.GetFolder(QStringLiteral("Nope"), 0).isNull());

    QStringList folders;
    QCOMPARE(library.GetGroupFolders(1, folders), 2);
    QCOMPARE(library.GetGroupFolders(5, folders), 2); // outside: list unchanged

    QVERIFY(library.RemoveFolder(QStringLiteral("Work"), 0));
    QVERIFY(!library.RemoveFolder(QStringLiteral("Work"), 1));
    QCOMPARE(library.GetFolder(QStringLiteral("Work"), 0).text(), sans + u'/');

    // Names are exact: a group differing in case is another group.
    QCOMPARE(library.AddGroup(QStringLiteral("work")), 2);
    QVERIFY(!library.RenameGroup(QStringLiteral("work"), QStringLiteral("Work")));
    QVERIFY(library.RenameGroup(QStringLiteral("work"), QStringLiteral("Play")));
    QVERIFY(library.DeleteGroup(1));
    QVERIFY(!library.DeleteGroup(2));
    QStringList names;
    library.GetGroupNames(names);
    QCOMPARE(names, QStringList({LangStr(LK_SAMPLE_GROUP), QStringLiteral("Play")}));
}

void TestLibrary::setPathRules() {
    TTestDir dir;
    const QString font = dir.Write(QStringLiteral("Fonts/a.ttf"), "x");
    TOVOrvelFontLibrary library;
    library.Load(LibraryPath(dir));
    const QString set = QStringLiteral("Logos");
    QCOMPARE(library.AddSet(set), 1);
    QVERIFY(library.AddFontToSet(set, font, QStringLiteral("A")));
    QVERIFY(!library.AddFontToSet(set, font, QStringLiteral("A")));
    QVERIFY(library.AddFontToSet(set, font.toUpper(), QStringLiteral("A upper")));
    QVERIFY(!library.AddFontToSet(QStringLiteral("logos"), font, QStringLiteral("A")));
    QList<TOVSetEntry> sets;
    library.GetSets(sets);
    QCOMPARE(sets.at(1).FontCount, 2);

    // Removal compares exactly: the entry differing in case is another file's.
    QVERIFY(library.RemoveFontFromSet(set, font.toUpper()));
    QCOMPARE(library.FindSet(set).firstChildElement().text(), font);
    QVERIFY(!library.RemoveFontFromSet(set, font.toUpper()));
    QVERIFY(!library.RemoveFontFromSet(set, font.toLower()));
    QVERIFY(library.RemoveFontFromSet(set, font));
    QVERIFY(!library.RemoveFontFromSet(set, font));
    QVERIFY(!library.RenameSet(set, LangStr(LK_SAMPLE_SET)));
    QVERIFY(library.DeleteSet(1));
    QVERIFY(library.FindSet(set).isNull());
}

void TestLibrary::vanishedPaths_data() {
    QTest::addColumn<QString>("Stored");   // relative to the temporary folder
    QTest::addColumn<QString>("Existing"); // file or folder that exists, "" none
    QTest::addColumn<QString>("Present");  // labels of attached media, comma separated
    QTest::addColumn<QString>("Expected"); // text afterwards, "" removed
    QTest::addColumn<bool>("Listed");
    QTest::addColumn<QString>("Locked"); // folder made impossible to enter, "" none

    // The program now runs from the stick labelled NEW.
    QTest::newRow("exists") << "home/Fonts"
                            << "home/Fonts"
                            << "NEW"
                            << "home/Fonts" << true << "";
    QTest::newRow("stick relabelled: re-rooted onto the program's medium")
        << "media/OLD/Fonts"
        << "media/NEW/Fonts"
        << "NEW"
        << "media/NEW/Fonts" << true << "";
    QTest::newRow("gone from the attached program medium") << "media/NEW/Gone"
                                                           << ""
                                                           << "NEW"
                                                           << "" << false << "";
    QTest::newRow("gone from another attached medium") << "media/OTHER/Gone"
                                                       << ""
                                                       << "NEW,OTHER"
                                                       << "" << false << "";
    QTest::newRow("medium not attached: kept") << "media/OTHER/Fonts"
                                               << ""
                                               << "NEW"
                                               << "media/OTHER/Fonts" << false << "";
    QTest::newRow("gone from a fixed disk") << "home/Gone"
                                            << ""
                                            << "NEW"
                                            << "" << false << "";
    // Only a path the system says is missing is gone; one it may not look at is kept
    // (and for a set neither listed nor counted, as on a medium that is not attached).
    QTest::newRow("behind a folder that may not be entered: kept")
        << "home/Locked/Fonts"
        << "home/Locked/Fonts"
        << "NEW"
        << "home/Locked/Fonts" << false << "home/Locked";
}

void TestLibrary::vanishedPaths() {
    QFETCH(QString, Stored);
    QFETCH(QString, Existing);
    QFETCH(QString, Present);
    QFETCH(QString, Expected);
    QFETCH(bool, Listed);
    QFETCH(QString, Locked);
    if (!Locked.isEmpty() && ::geteuid() == 0 && !OVInTestChild()) {
        // Root enters every folder: this row runs as an unprivileged user.
        OVRunInTestChild({}, OVNobodyUid);
        return;
    }

    for (const bool asFolder : {true, false}) {
        TTestDir dir;
        const QString fontName = QStringLiteral("/a.ttf");
        if (!Existing.isEmpty()) {
            if (asFolder)
                dir.MakeDir(Existing);
            else
                dir.Write(Existing + fontName, "x");
        }
        const QString storedPath = dir.Path(Stored) + (asFolder ? QString() : fontName);
        const QString expectedPath =
            Expected.isEmpty() ? QString() : dir.Path(Expected) + (asFolder ? QString() : fontName);
        const QString keptPath = dir.Path(QStringLiteral("home/Kept"));
        dir.MakeDir(QStringLiteral("home/Kept"));
        dir.Write(QStringLiteral("home/Kept/k.ttf"), "x");

        const TLockedFolder lock(Locked.isEmpty() ? QString() : dir.Path(Locked));
        if (!Locked.isEmpty() && QFileInfo::exists(storedPath))
            QSKIP("this user enters folders it has no permission for");

        TOVOrvelFontLibrary library;
        const QStringList labels = Present.split(u',');
        library.SetMedia(std::make_unique<TTestMedia>(dir.Path(), QStringLiteral("NEW"),
                                                      QSet<QString>(labels.begin(), labels.end())));
        library.Load(LibraryPath(dir));
        const QString g = QStringLiteral("G");
        const QString s = QStringLiteral("S");
        library.AddGroup(g);
        library.AddSet(s);
        // The neighbour after the entry must survive a removal of the entry before it.
        if (asFolder) {
            QCOMPARE(library.AddFolder(g, storedPath), 0);
            QCOMPARE(library.AddFolder(g, keptPath), 1);
            QStringList list;
            library.GetGroupFolders(1, list);
            QStringList want;
            if (!expectedPath.isEmpty())
                want << expectedPath; // an absent medium's folder stays listed
            want << keptPath;
            QCOMPARE(list, want);
        } else {
            QVERIFY(library.AddFontToSet(s, storedPath, QStringLiteral("a")));
            QVERIFY(
                library.AddFontToSet(s, keptPath + QStringLiteral("/k.ttf"), QStringLiteral("k")));
            QStringList list;
            const int count = library.GetSetFonts(s, &list);
            QStringList want;
            if (Listed)
                want << expectedPath;
            want << keptPath + QStringLiteral("/k.ttf");
            QCOMPARE(list, want);
            QCOMPARE(count, int(want.size()));
        }
        // What the document holds now reaches the file with the next save.
        QVERIFY(library.Save());
        TOVOrvelFontLibrary reloaded;
        reloaded.SetMedia(std::make_unique<TTestMedia>(dir.Path(), QString(), QSet<QString>()));
        reloaded.Load(LibraryPath(dir));
        const QDomElement parent = asFolder ? reloaded.FindGroup(g) : reloaded.FindSet(s);
        QStringList texts;
        for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            texts << e.text();
        QCOMPARE(texts.size(), expectedPath.isEmpty() ? 1 : 2);
        if (!expectedPath.isEmpty())
            QCOMPARE(texts.first(), expectedPath);
    }
}

void TestLibrary::getFolderNeverRemoves() {
    TTestDir dir;
    dir.MakeDir(QStringLiteral("media/NEW/Fonts"));
    TOVOrvelFontLibrary library;
    library.SetMedia(std::make_unique<TTestMedia>(dir.Path(), QStringLiteral("NEW"),
                                                  QSet<QString>({QStringLiteral("NEW")})));
    library.Load(LibraryPath(dir));
    const QString g = QStringLiteral("G");
    library.AddGroup(g);
    library.AddFolder(g, dir.Path(QStringLiteral("home/Gone")));
    library.AddFolder(g, dir.Path(QStringLiteral("media/OLD/Fonts")));
    QCOMPARE(library.GetFolder(g, 0).text(), dir.Path(QStringLiteral("home/Gone")));
    QCOMPARE(library.GetFolder(g, 1).text(), dir.Path(QStringLiteral("media/NEW/Fonts")));
    QCOMPARE(library.GetFolder(g, 0).text(), dir.Path(QStringLiteral("home/Gone")));
}

void TestLibrary::updateSetFonts() {
    TTestDir dir;
    TOVOrvelFontLibrary library;
    library.Load(LibraryPath(dir));
    const QString a = QStringLiteral("/src/A.ttf"), b = QStringLiteral("/src/b.otf"),
                  c = QStringLiteral("/src/c.ttf");
    for (const QString &set : {QStringLiteral("one"), QStringLiteral("two")}) {
        library.AddSet(set);
        library.AddFontToSet(set, a, QStringLiteral("A"));
        library.AddFontToSet(set, b, QStringLiteral("B"));
        library.AddFontToSet(set, c, QStringLiteral("C"));
    }
    auto texts = [&](const QString &Set) {
        QStringList l;
        for (QDomElement e = library.FindSet(Set).firstChildElement(); !e.isNull();
             e = e.nextSiblingElement())
            l << e.text();
        return l;
    };
    library.UpdateSetFonts(2, {a}, QStringLiteral("/dst"));
    QCOMPARE(texts(QStringLiteral("one")), QStringList({a, b, c}));
    // "/src/a.ttf" is another file than "/src/A.ttf": moving or deleting it leaves A's
    // entries alone.
    library.UpdateSetFonts(TOVOrvelFontLibrary::umMoved, {QStringLiteral("/src/a.ttf")},
                           QStringLiteral("/dst"));
    library.UpdateSetFonts(TOVOrvelFontLibrary::umDeleted, {QStringLiteral("/SRC/A.TTF")}, {});
    QCOMPARE(texts(QStringLiteral("one")), QStringList({a, b, c}));

    // The shell renamed b.otf while moving it: its mapping wins over the folder.
    library.UpdateSetFonts(TOVOrvelFontLibrary::umMoved, {a, b}, QStringLiteral("/dst"),
                           {QString(), QStringLiteral("/dst/b (2).otf")});
    const QStringList moved{QStringLiteral("/dst/A.ttf"), QStringLiteral("/dst/b (2).otf"), c};
    QCOMPARE(texts(QStringLiteral("one")), moved);
    QCOMPARE(texts(QStringLiteral("two")), moved);

    library.UpdateSetFonts(TOVOrvelFontLibrary::umDeleted, {QStringLiteral("/dst/A.ttf"), c}, {});
    QCOMPARE(texts(QStringLiteral("one")), QStringList({QStringLiteral("/dst/b (2).otf")}));
    QCOMPARE(texts(QStringLiteral("two")), QStringList({QStringLiteral("/dst/b (2).otf")}));
}

void TestLibrary::installedFontsCache() {
    TOVOrvelFontLibrary library;
    int calls = 0;
    QStringList source{QStringLiteral("/f/b.ttf"), QStringLiteral("/f/a.TTF"),
                       QStringLiteral("/f/A.ttf"), QStringLiteral("/f/c.otf"),
                       QStringLiteral("/f/b.ttf")};
    library.SetInstalledSource([&](QStringList &List) {
        ++calls;
        List = source;
    });
    QCOMPARE(calls, 0);
    // Sorted without regard to case, each path once; two paths that differ in case are
    // two files.
    QCOMPARE(library.GetInstalled(),
             QStringList({QStringLiteral("/f/A.ttf"), QStringLiteral("/f/a.TTF"),
                          QStringLiteral("/f/b.ttf"), QStringLiteral("/f/c.otf")}));
    QVERIFY(library.IsInstalled(QStringLiteral("/f/c.otf")));
    QVERIFY(library.IsInstalled(QStringLiteral("/f/a.TTF")));
    QVERIFY(!library.IsInstalled(QStringLiteral("/F/C.OTF")));
    QVERIFY(!library.IsInstalled(QStringLiteral("/f/a.ttf")));
    QVERIFY(!library.IsInstalled(QStringLiteral("/f/d.ttf")));
    QCOMPARE(calls, 1);
    source << QStringLiteral("/f/d.ttf");
    QVERIFY(!library.IsInstalled(QStringLiteral("/f/d.ttf")));
    library.RefreshInstalled();
    QCOMPARE(calls, 2);
    QVERIFY(library.IsInstalled(QStringLiteral("/f/d.ttf")));
}

void TestLibrary::importFolderListTwice() {
    TTestDir dir;
    const QString serif = dir.MakeDir(QStringLiteral("Serif"));
    const QString sans = dir.MakeDir(QStringLiteral("Sans"));
    // As the old version wrote it: UTF-16 with a byte-order mark, CR LF.
    const QString text = QStringLiteral("0=%1\r\n1=%2\r\n2=%3\r\nno equals sign\r\n\r\n3=%1\r\n")
                             .arg(serif, dir.Path(QStringLiteral("Missing")), sans);
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const QString list = dir.Write(QStringLiteral("fontfolder.list"), bytes);

    TOVOrvelFontLibrary library;
    library.Load(LibraryPath(dir));
    QVERIFY(library.ImportFolderList(list));
    QVERIFY(library.ImportFolderList(list));
    QStringList names;
    library.GetGroupNames(names);
    QCOMPARE(names, QStringList({LangStr(LK_SAMPLE_GROUP), QStringLiteral("From OldVersion"),
                                 QStringLiteral("From OldVersion(1)")}));
    QStringList folders;
    library.GetGroupFolders(2, folders);
    QCOMPARE(folders, QStringList({serif, sans}));
    QVERIFY(!QFileInfo::exists(LibraryPath(dir))); // imports do not save

    // An empty list adds no group; an unreadable one says so.
    QVERIFY(library.ImportFolderList(dir.Write(QStringLiteral("empty.list"), "")));
    QCOMPARE(library.GroupCount(), 3);
    QVERIFY(!library.ImportFolderList(dir.Path(QStringLiteral("none.list"))));
}

void TestLibrary::importFavoriteList() {
    TTestDir dir;
    const QString arial = dir.Write(QStringLiteral("Fonts/arial.ttf"), "x");
    const QString times = dir.Write(QStringLiteral("Fonts/times.ttf"), "x");
    const QByteArray lines = "xOrphan=" + arial.toUtf8() +
                             "\n"
                             "1Favorites\n"
                             "aArial=" +
                             arial.toUtf8() +
                             "\n"
                             "bMissing=" +
                             dir.Path(QStringLiteral("Fonts/none.ttf")).toUtf8() +
                             "\n"
                             "\n"
                             "0Favorites\n"
                             "cTimes=" +
                             times.toUtf8() + "\n";
    TOVOrvelFontLibrary library;
    QVERIFY(library.Load(dir.Write(OVLibraryXml::FileName, "<library><groups/><sets/></library>")));
    QVERIFY(library.ImportFavoriteList(dir.Write(QStringLiteral("favorite.list"), lines)));
    QList<TOVSetEntry> sets;
    library.GetSets(sets);
    QCOMPARE(sets.size(), 2);
    QCOMPARE(sets[0].Name, QStringLiteral("Favorites"));
    QCOMPARE(sets[0].FontCount, 1);
    QCOMPARE(sets[1].Name, QStringLiteral("Favorites(1)"));
    const QDomElement font = library.FindSet(QStringLiteral("Favorites")).firstChildElement();
    QCOMPARE(font.attribute(OVLibraryXml::Name), QStringLiteral("Arial"));
    QCOMPARE(font.text(), arial);
    QCOMPARE(library.FindSet(QStringLiteral("Favorites(1)")).firstChildElement().text(), times);
}

void TestLibrary::importOldSettingsChoosesByName() {
    TTestDir dir;
    const QString folder = dir.MakeDir(QStringLiteral("Fonts"));
    const QByteArray line = "1Mine=" + folder.toUtf8() + "\n";
    TOVOrvelFontLibrary library;
    library.Load(LibraryPath(dir));
    // The same line means a folder in a folder list and a set in a favourite list.
    QVERIFY(library.ImportOldSettings(dir.Write(QStringLiteral("old-fontfolder.list"), line)));
    QVERIFY(library.ImportOldSettings(dir.Write(QStringLiteral("FontFolder.list"), line)));
    QCOMPARE(library.GroupCount(), 2);
    QCOMPARE(library.SetCount(), 2);
    QCOMPARE(library.FindSet(QStringLiteral("Mine=") + folder).isNull(), false);
}

void TestLibrary::mediumRootOfRealPaths_data() {
    QTest::addColumn<QString>("Path");
    QTest::addColumn<QString>("Root");
    QTest::newRow("udisks") << "/media/ann/STICK/Fonts/a.ttf"
                            << "/media/ann/STICK";
    QTest::newRow("run media") << "/run/media/ann/CARD/x"
                               << "/run/media/ann/CARD";
    QTest::newRow("mnt") << "/mnt/nas/fonts"
                         << "/mnt/nas";
    QTest::newRow("gvfs share") << "/run/user/1000/gvfs/smb-share:server=a,share=b/f"
                                << "/run/user/1000/gvfs/smb-share:server=a,share=b";
    QTest::newRow("fixed disk") << "/home/ann/Fonts"
                                << "";
    QTest::newRow("relative") << "media/ann/STICK"
                              << "";
}

void TestLibrary::mediumRootOfRealPaths() {
    QFETCH(QString, Path);
    QFETCH(QString, Root);
    const TOVLibraryMedia media;
    QCOMPARE(media.MediumRoot(Path), Root);
    // Nothing is mounted under such made-up names, so their paths are never dropped.
    if (!Root.isEmpty())
        QVERIFY(!media.IsGone(Path));
    else
        QVERIFY(media.IsGone(Path));
}

void TestLibrary::expandedStates() {
    TTestDir dir;
    TOVOrvelFontLibrary library;
    library.Load(LibraryPath(dir));
    library.AddGroup(QStringLiteral("New"));
    QCOMPARE(library.GetGroupExpanded(QStringLiteral("New")), std::nullopt);
    QVERIFY(library.SetGroupExpanded(QStringLiteral("New"), true));
    QVERIFY(!library.SetGroupExpanded(QStringLiteral("None"), true));
    QCOMPARE(library.GetGroupExpanded(QStringLiteral("New")), std::optional<bool>(true));
    QVERIFY(library.ToXml().contains("<group name=\"New\" expanded=\"true\"/>"));
}

void TestLibrary::programMediumFromProgramDrive() {
    const TOVLibraryMedia media;
    const QString saved = ProgramDrive;
    const int savedType = ProgramDriveType;
    ProgramDrive = QStringLiteral("/media/ann/NEW");
    ProgramDriveType = dtRemovable;
    QCOMPARE(media.Reroot(QStringLiteral("/media/ann/OLD/Fonts/a.ttf")),
             QStringLiteral("/media/ann/NEW/Fonts/a.ttf"));
    QCOMPARE(media.Reroot(QStringLiteral("/home/ann/Fonts")), QString());
    // A program on a fixed disk has no medium to carry paths onto.
    ProgramDrive = QStringLiteral("/");
    ProgramDriveType = dtFixed;
    QCOMPARE(media.Reroot(QStringLiteral("/media/ann/OLD/Fonts/a.ttf")), QString());
    ProgramDrive = saved;
    ProgramDriveType = savedType;
}

void TestLibrary::setProgramDrive() {
    TTestDir dir;
    SetProgramDrive(dir.Path());
    QCOMPARE(ProgramDrive, QDir::cleanPath(QStorageInfo(dir.Path()).rootPath()));
    QVERIFY(ProgramDriveType >= dtRemovable && ProgramDriveType <= dtRamDisk);
    if (QStorageInfo(dir.Path()).fileSystemType() == "tmpfs")
        QCOMPARE(ProgramDriveType, int(dtRamDisk));

    SetProgramDrive("/");
    QCOMPARE(ProgramDrive, QString("/"));
    QVERIFY(ProgramDriveType != dtNoRootDir && ProgramDriveType != dtUnknown);

    SetProgramDrive(dir.Path("gone"));
    QCOMPARE(ProgramDrive, QString());
    QCOMPARE(ProgramDriveType, int(dtNoRootDir));
}

QTEST_GUILESS_MAIN(TestLibrary)
#include "tst_library.moc"
