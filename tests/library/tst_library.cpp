// The library document against real files in a temporary data folder, and against files
// that must be refused: not well-formed, nested too deep, or no data file at all.

#include "app/library/libraryxml.h"
#include "app/library/orvelfontdata.h"
#include "fontlib/common.h"
#include "fontlib/textfile.h"
#include "library/testchild.h"
#include "platform/drives.h"
#include "support/expectthrow.h"
#include "support/hostilefile.h"
#include "support/testdir.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

#include <unistd.h>

namespace {

QByteArray ReadAll(const QString &Path) {
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Removable media stand in as folders "<temp>/media/<label>"; which of them count as
// attached is the test's choice, as plugging sticks in is not.
class TTestMedia : public TOVLibraryMedia {
public:
    TTestMedia(QString Base, QString ProgramLabel, QSet<QString> Present)
        : FBase(std::move(Base))
        , FProgram(std::move(ProgramLabel))
        , FPresent(std::move(Present)) {}
    QString MediumRoot(const QString &Path) const override {
        const QString Prefix = FBase + QStringLiteral("/media/");
        if (!Path.startsWith(Prefix))
            return {};
        const QString Label = Path.mid(Prefix.size()).section(u'/', 0, 0);
        return Prefix + Label;
    }
    bool IsMediumPresent(const QString &Root) const override {
        return Root.isEmpty() || FPresent.contains(Root.section(u'/', -1));
    }
    QString ProgramRoot() const override {
        return FProgram.isEmpty() ? QString() : FBase + QStringLiteral("/media/") + FProgram;
    }

private:
    QString FBase, FProgram;
    QSet<QString> FPresent;
};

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
    QByteArray Xml = "<?xml version=\"1.0\"?>\n<library>";
    Xml.reserve(Depth * 8 + 64);
    for (int i = 1; i < Depth; ++i)
        Xml += "<a>";
    for (int i = 1; i < Depth; ++i)
        Xml += "</a>";
    return Xml + "</library>\n";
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
    TTestDir Dir;
    TOVOrvelFontLibrary Library;
    QVERIFY(!Library.Load(LibraryPath(Dir)));
    QVERIFY(!QFileInfo::exists(LibraryPath(Dir)));
    QCOMPARE(Library.GetFileName(), LibraryPath(Dir));

    QStringList Groups;
    QCOMPARE(Library.GetGroupNames(Groups), 1);
    QCOMPARE(Groups.first(), QStringLiteral("My Fonts"));
    QCOMPARE(Library.GetGroupExpanded(Groups.first()), std::optional<bool>(false));
    QStringList Folders;
    QCOMPARE(Library.GetGroupFolders(0, Folders), 0);
    QList<TOVSetEntry> Sets;
    QCOMPARE(Library.GetSets(Sets), 1);
    QCOMPARE(Sets.first().Name, QStringLiteral("Favorites"));
    QCOMPARE(Sets.first().FontCount, 0);

    QVERIFY(Library.Save());
    const QByteArray Expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<library>\n"
                                "  <groups>\n    <group name=\"" +
                                Groups.first().toUtf8() +
                                "\" expanded=\"false\"/>\n  </groups>\n"
                                "  <sets>\n    <set name=\"" +
                                Sets.first().Name.toUtf8() + "\"/>\n  </sets>\n</library>\n";
    QCOMPARE(ReadAll(LibraryPath(Dir)), Expected);
}

void TestLibrary::savedFileRoundTripsByteForByte_data() {
    QTest::addColumn<QByteArray>("Input");
    QTest::addColumn<QByteArray>("Saved");
    QTest::newRow("own format") << ExampleXml << ExampleXml;
    // Formatting whitespace means nothing; attributes come out in one order.
    QByteArray Packed = "<?xml version=\"1.0\"?><library><groups><group expanded=\"true\" "
                        "name=\"My fonts\"><folder name=\"Serif\">/fonts/Serif</folder>"
                        "<folder name=\"Fonts\">/work/Fonts</folder></group></groups><sets>"
                        "<set name=\"Logos\"><font name=\"Logo Sans\">/work/Fonts/logo.ttf"
                        "</font></set></sets></library>";
    QTest::newRow("packed, other attribute order") << Packed << ExampleXml;
    const QByteArray Text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<library>\n"
                            "  <groups>\n    <group name=\"A &amp; B &lt;&quot;x&quot;&gt;\">\n"
                            "      <folder name=\"Schrift\">/home/jörg/Schrift &amp; "
                            "日本</folder>\n    </group>\n  </groups>\n  <sets/>\n</library>\n";
    QTest::newRow("escapes and non-ASCII") << Text << Text;
}

void TestLibrary::savedFileRoundTripsByteForByte() {
    QFETCH(QByteArray, Input);
    QFETCH(QByteArray, Saved);
    TTestDir Dir;
    const QString Path = Dir.Write(OVLibraryXml::FileName, Input);
    TOVOrvelFontLibrary Library;
    QVERIFY(Library.Load(Path));
    QVERIFY(Library.Save());
    QCOMPARE(ReadAll(Path), Saved);
    TOVOrvelFontLibrary Again;
    QVERIFY(Again.Load(Path));
    QVERIFY(Again.Save());
    QCOMPARE(ReadAll(Path), Saved);
}

void TestLibrary::malformedFileRaisesAndStaysUntouched() {
    TTestDir Dir;
    const QByteArray Bad = "<?xml version=\"1.0\"?>\n<library>\n  <groups>\n"
                           "    <group name=\"x\">\n  </groups>\n</library>\n";
    const QString Path = Dir.Write(OVLibraryXml::FileName, Bad);
    TOVOrvelFontLibrary Library;
    OV_CATCH(E, EOVLibraryError, Library.Load(Path));
    QCOMPARE(E->FileName, Path);
    QCOMPARE(E->Line, 5);
    QVERIFY(QString::fromStdString(E->what()).contains(Path));
    QVERIFY(QString::fromStdString(E->what()).contains(QStringLiteral("line 5")));
    // Whatever the caller does next, the user's file is not replaced.
    QVERIFY(!Library.Save());
    QCOMPARE(Library.AddGroup(QStringLiteral("y")), -1);
    QVERIFY(!Library.Save());
    QCOMPARE(ReadAll(Path), Bad);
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
    TTestDir Dir;
    const QByteArray Xml = NestedXml(Depth);
    const QString Path = Dir.Write(OVLibraryXml::FileName, Xml);
    TOVOrvelFontLibrary Library;
    try {
        QVERIFY(Library.Load(Path));
        QVERIFY(!Refused);
        return;
    } catch (const EOVLibraryError &E) {
        QVERIFY(Refused);
        QCOMPARE(E.FileName, Path);
        QCOMPARE(E.Line, 2);
        QVERIFY2(E.Message.contains(QLatin1String("nested deeper")), qPrintable(E.Message));
    }
    QVERIFY(!Library.Save());
    QCOMPARE(ReadAll(Path), Xml);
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
    TTestDir Dir;
    const QString Path = LibraryPath(Dir);
    QVERIFY(OVPlaceHostileFile(Kind, Path));
    const QFileInfo Before(Path);
    TOVOrvelFontLibrary Library;
    try {
        Library.Load(Path);
        QFAIL("Load read a file that is no data file");
    } catch (const EOVLibraryError &E) {
        QCOMPARE(E.FileName, Path);
        QVERIFY2(E.Message.contains(OVHostileFileMessage(Kind)), qPrintable(E.Message));
        QVERIFY(QString::fromStdString(E.what()).contains(Path));
    }
    // Nothing was put in its place.
    QVERIFY(!Library.Save());
    const QFileInfo After(Path);
    QCOMPARE(After.isSymLink(), Before.isSymLink());
    QCOMPARE(After.isFile(), Before.isFile());
    QCOMPARE(After.size(), Before.size());
}

void TestLibrary::failedSaveNamesFile() {
    TTestDir Dir;
    TOVOrvelFontLibrary Library;
    QVERIFY(!Library.Load(Dir.Path(QStringLiteral("gone/library.xml"))));
    QVERIFY(!Library.Save());
    QVERIFY2(Library.LastError().contains(Dir.Path(QStringLiteral("gone/library.xml"))),
             qPrintable(Library.LastError()));
    QVERIFY2(Library.LastError().contains(QLatin1String("No such file or directory")),
             qPrintable(Library.LastError()));
    QVERIFY(Library.Save(LibraryPath(Dir)));
    QVERIFY(Library.LastError().isEmpty());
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
    TTestDir Dir;
    const QString Path = Dir.Write(OVLibraryXml::FileName, ExampleXml);
    TOVOrvelFontLibrary Library;
    QVERIFY(Library.Load(Path));
    Library.AddSet(Name);
    QCOMPARE(Library.Save(), Written);
    if (!Written) {
        QCOMPARE(ReadAll(Path), ExampleXml);
        QVERIFY2(Library.LastError().contains(Path), qPrintable(Library.LastError()));
        return;
    }
    TOVOrvelFontLibrary Again;
    QVERIFY(Again.Load(Path));
    QVERIFY(!Again.FindSet(Name).isNull());
}

void TestLibrary::missingListsBehaveAsEmpty() {
    TTestDir Dir;
    const QString Folder = Dir.MakeDir(QStringLiteral("f"));
    const QString Path = Dir.Write(OVLibraryXml::FileName, "<other/>");
    TOVOrvelFontLibrary Library;
    QVERIFY(Library.Load(Path));
    QStringList Names;
    QCOMPARE(Library.GetGroupNames(Names), 0);
    QVERIFY(Library.FindGroup(QStringLiteral("x")).isNull());
    QCOMPARE(Library.AddGroup(QStringLiteral("x")), -1);
    QCOMPARE(Library.AddFolder(QStringLiteral("x"), Folder), -1);
    QCOMPARE(Library.GetGroupFolders(0, Names), 0);
    QList<TOVSetEntry> Sets;
    QCOMPARE(Library.GetSets(Sets), 0);
    QCOMPARE(Library.AddSet(QStringLiteral("s")), -1);
    QVERIFY(!Library.AddFontToSet(QStringLiteral("s"), Folder, QStringLiteral("n")));
    QCOMPARE(Library.GetSetFonts(QStringLiteral("s")), 0);
    QVERIFY(!Library.DeleteGroup(0));
    QVERIFY(Library.Save());
    QCOMPARE(ReadAll(Path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<other/>\n"));
}

void TestLibrary::groupsAndFolders() {
    TTestDir Dir;
    const QString Serif = Dir.MakeDir(QStringLiteral("Fonts/Serif"));
    const QString Sans = Dir.MakeDir(QStringLiteral("Fonts/Sans"));
    TOVOrvelFontLibrary Library;
    Library.Load(LibraryPath(Dir));
    QCOMPARE(Library.AddGroup(QStringLiteral("Work")), 1);
    QCOMPARE(Library.AddFolder(QStringLiteral("Work"), Serif), 0);
    QCOMPARE(Library.AddFolder(QStringLiteral("Work"), Sans + u'/'), 1);
    QCOMPARE(Library.AddFolder(QStringLiteral("Work"), Serif.toUpper()), -2);
    QCOMPARE(Library.AddFolder(QStringLiteral("work"), Serif), -1);
    QVERIFY(Library.GroupHasFolder(QStringLiteral("Work"), Serif.toLower()));
    QVERIFY(!Library.GroupHasFolder(QStringLiteral("Work"), Dir.Path()));

    const QDomElement F = Library.GetFolder(QStringLiteral("Work"), 1);
    QCOMPARE(F.attribute(OVLibraryXml::Name), QStringLiteral("Sans"));
    QCOMPARE(F.text(), Sans + u'/');
    QVERIFY(Library.GetFolder(QStringLiteral("Work"), 2).isNull());
    QVERIFY(Library.GetFolder(QStringLiteral("Nope"), 0).isNull());

    QStringList Folders;
    QCOMPARE(Library.GetGroupFolders(1, Folders), 2);
    QCOMPARE(Library.GetGroupFolders(5, Folders), 2); // outside: list unchanged

    QVERIFY(Library.RemoveFolder(QStringLiteral("Work"), 0));
    QVERIFY(!Library.RemoveFolder(QStringLiteral("Work"), 1));
    QCOMPARE(Library.GetFolder(QStringLiteral("Work"), 0).text(), Sans + u'/');

    // Names are exact: a group differing in case is another group.
    QCOMPARE(Library.AddGroup(QStringLiteral("work")), 2);
    QVERIFY(!Library.RenameGroup(QStringLiteral("work"), QStringLiteral("Work")));
    QVERIFY(Library.RenameGroup(QStringLiteral("work"), QStringLiteral("Play")));
    QVERIFY(Library.DeleteGroup(1));
    QVERIFY(!Library.DeleteGroup(2));
    QStringList Names;
    Library.GetGroupNames(Names);
    QCOMPARE(Names, QStringList({LangStr(LK_SAMPLE_GROUP), QStringLiteral("Play")}));
}

void TestLibrary::setPathRules() {
    TTestDir Dir;
    const QString Font = Dir.Write(QStringLiteral("Fonts/a.ttf"), "x");
    TOVOrvelFontLibrary Library;
    Library.Load(LibraryPath(Dir));
    const QString Set = QStringLiteral("Logos");
    QCOMPARE(Library.AddSet(Set), 1);
    QVERIFY(Library.AddFontToSet(Set, Font, QStringLiteral("A")));
    QVERIFY(!Library.AddFontToSet(Set, Font, QStringLiteral("A")));
    QVERIFY(Library.AddFontToSet(Set, Font.toUpper(), QStringLiteral("A upper")));
    QVERIFY(!Library.AddFontToSet(QStringLiteral("logos"), Font, QStringLiteral("A")));
    QList<TOVSetEntry> Sets;
    Library.GetSets(Sets);
    QCOMPARE(Sets.at(1).FontCount, 2);

    // Removal ignores case and takes the first match only.
    QVERIFY(Library.RemoveFontFromSet(Set, Font.toUpper()));
    QCOMPARE(Library.FindSet(Set).firstChildElement().text(), Font.toUpper());
    QVERIFY(Library.RemoveFontFromSet(Set, Font));
    QVERIFY(!Library.RemoveFontFromSet(Set, Font));
    QVERIFY(!Library.RenameSet(Set, LangStr(LK_SAMPLE_SET)));
    QVERIFY(Library.DeleteSet(1));
    QVERIFY(Library.FindSet(Set).isNull());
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

    for (const bool AsFolder : {true, false}) {
        TTestDir Dir;
        const QString FontName = QStringLiteral("/a.ttf");
        if (!Existing.isEmpty()) {
            if (AsFolder)
                Dir.MakeDir(Existing);
            else
                Dir.Write(Existing + FontName, "x");
        }
        const QString StoredPath = Dir.Path(Stored) + (AsFolder ? QString() : FontName);
        const QString ExpectedPath =
            Expected.isEmpty() ? QString() : Dir.Path(Expected) + (AsFolder ? QString() : FontName);
        const QString KeptPath = Dir.Path(QStringLiteral("home/Kept"));
        Dir.MakeDir(QStringLiteral("home/Kept"));
        Dir.Write(QStringLiteral("home/Kept/k.ttf"), "x");

        const TLockedFolder Lock(Locked.isEmpty() ? QString() : Dir.Path(Locked));
        if (!Locked.isEmpty() && QFileInfo::exists(StoredPath))
            QSKIP("this user enters folders it has no permission for");

        TOVOrvelFontLibrary Library;
        const QStringList Labels = Present.split(u',');
        Library.SetMedia(std::make_unique<TTestMedia>(Dir.Path(), QStringLiteral("NEW"),
                                                      QSet<QString>(Labels.begin(), Labels.end())));
        Library.Load(LibraryPath(Dir));
        const QString G = QStringLiteral("G");
        const QString S = QStringLiteral("S");
        Library.AddGroup(G);
        Library.AddSet(S);
        // The neighbour after the entry must survive a removal of the entry before it.
        if (AsFolder) {
            QCOMPARE(Library.AddFolder(G, StoredPath), 0);
            QCOMPARE(Library.AddFolder(G, KeptPath), 1);
            QStringList List;
            Library.GetGroupFolders(1, List);
            QStringList Want;
            if (!ExpectedPath.isEmpty())
                Want << ExpectedPath; // an absent medium's folder stays listed
            Want << KeptPath;
            QCOMPARE(List, Want);
        } else {
            QVERIFY(Library.AddFontToSet(S, StoredPath, QStringLiteral("a")));
            QVERIFY(
                Library.AddFontToSet(S, KeptPath + QStringLiteral("/k.ttf"), QStringLiteral("k")));
            QStringList List;
            const int Count = Library.GetSetFonts(S, &List);
            QStringList Want;
            if (Listed)
                Want << ExpectedPath;
            Want << KeptPath + QStringLiteral("/k.ttf");
            QCOMPARE(List, Want);
            QCOMPARE(Count, int(Want.size()));
        }
        // What the document holds now reaches the file with the next save.
        QVERIFY(Library.Save());
        TOVOrvelFontLibrary Reloaded;
        Reloaded.SetMedia(std::make_unique<TTestMedia>(Dir.Path(), QString(), QSet<QString>()));
        Reloaded.Load(LibraryPath(Dir));
        const QDomElement Parent = AsFolder ? Reloaded.FindGroup(G) : Reloaded.FindSet(S);
        QStringList Texts;
        for (QDomElement E = Parent.firstChildElement(); !E.isNull(); E = E.nextSiblingElement())
            Texts << E.text();
        QCOMPARE(Texts.size(), ExpectedPath.isEmpty() ? 1 : 2);
        if (!ExpectedPath.isEmpty())
            QCOMPARE(Texts.first(), ExpectedPath);
    }
}

void TestLibrary::getFolderNeverRemoves() {
    TTestDir Dir;
    Dir.MakeDir(QStringLiteral("media/NEW/Fonts"));
    TOVOrvelFontLibrary Library;
    Library.SetMedia(std::make_unique<TTestMedia>(Dir.Path(), QStringLiteral("NEW"),
                                                  QSet<QString>({QStringLiteral("NEW")})));
    Library.Load(LibraryPath(Dir));
    const QString G = QStringLiteral("G");
    Library.AddGroup(G);
    Library.AddFolder(G, Dir.Path(QStringLiteral("home/Gone")));
    Library.AddFolder(G, Dir.Path(QStringLiteral("media/OLD/Fonts")));
    QCOMPARE(Library.GetFolder(G, 0).text(), Dir.Path(QStringLiteral("home/Gone")));
    QCOMPARE(Library.GetFolder(G, 1).text(), Dir.Path(QStringLiteral("media/NEW/Fonts")));
    QCOMPARE(Library.GetFolder(G, 0).text(), Dir.Path(QStringLiteral("home/Gone")));
}

void TestLibrary::updateSetFonts() {
    TTestDir Dir;
    TOVOrvelFontLibrary Library;
    Library.Load(LibraryPath(Dir));
    const QString A = QStringLiteral("/src/A.ttf"), B = QStringLiteral("/src/b.otf"),
                  C = QStringLiteral("/src/c.ttf");
    for (const QString &Set : {QStringLiteral("one"), QStringLiteral("two")}) {
        Library.AddSet(Set);
        Library.AddFontToSet(Set, A, QStringLiteral("A"));
        Library.AddFontToSet(Set, B, QStringLiteral("B"));
        Library.AddFontToSet(Set, C, QStringLiteral("C"));
    }
    auto Texts = [&](const QString &Set) {
        QStringList L;
        for (QDomElement E = Library.FindSet(Set).firstChildElement(); !E.isNull();
             E = E.nextSiblingElement())
            L << E.text();
        return L;
    };
    Library.UpdateSetFonts(2, {A}, QStringLiteral("/dst"));
    QCOMPARE(Texts(QStringLiteral("one")), QStringList({A, B, C}));

    // The shell renamed b.otf while moving it: its mapping wins over the folder.
    Library.UpdateSetFonts(TOVOrvelFontLibrary::umMoved, {QStringLiteral("/SRC/a.ttf"), B},
                           QStringLiteral("/dst"), {QString(), QStringLiteral("/dst/b (2).otf")});
    const QStringList Moved{QStringLiteral("/dst/A.ttf"), QStringLiteral("/dst/b (2).otf"), C};
    QCOMPARE(Texts(QStringLiteral("one")), Moved);
    QCOMPARE(Texts(QStringLiteral("two")), Moved);

    Library.UpdateSetFonts(TOVOrvelFontLibrary::umDeleted, {QStringLiteral("/DST/A.TTF"), C}, {});
    QCOMPARE(Texts(QStringLiteral("one")), QStringList({QStringLiteral("/dst/b (2).otf")}));
    QCOMPARE(Texts(QStringLiteral("two")), QStringList({QStringLiteral("/dst/b (2).otf")}));
}

void TestLibrary::installedFontsCache() {
    TOVOrvelFontLibrary Library;
    int Calls = 0;
    QStringList Source{QStringLiteral("/f/b.ttf"), QStringLiteral("/f/A.ttf"),
                       QStringLiteral("/f/a.TTF"), QStringLiteral("/f/c.otf")};
    Library.SetInstalledSource([&](QStringList &List) {
        ++Calls;
        List = Source;
    });
    QCOMPARE(Calls, 0);
    QCOMPARE(Library.GetInstalled().size(), 3);
    QCOMPARE(Library.GetInstalled().first().toLower(), QStringLiteral("/f/a.ttf"));
    QCOMPARE(Library.GetInstalled().last(), QStringLiteral("/f/c.otf"));
    QVERIFY(Library.IsInstalled(QStringLiteral("/F/C.OTF")));
    QVERIFY(!Library.IsInstalled(QStringLiteral("/f/d.ttf")));
    QCOMPARE(Calls, 1);
    Source << QStringLiteral("/f/d.ttf");
    QVERIFY(!Library.IsInstalled(QStringLiteral("/f/d.ttf")));
    Library.RefreshInstalled();
    QCOMPARE(Calls, 2);
    QVERIFY(Library.IsInstalled(QStringLiteral("/f/d.ttf")));
}

void TestLibrary::importFolderListTwice() {
    TTestDir Dir;
    const QString Serif = Dir.MakeDir(QStringLiteral("Serif"));
    const QString Sans = Dir.MakeDir(QStringLiteral("Sans"));
    // As the old version wrote it: UTF-16 with a byte-order mark, CR LF.
    const QString Text = QStringLiteral("0=%1\r\n1=%2\r\n2=%3\r\nno equals sign\r\n\r\n3=%1\r\n")
                             .arg(Serif, Dir.Path(QStringLiteral("Missing")), Sans);
    QByteArray Bytes("\xFF\xFE");
    Bytes.append(reinterpret_cast<const char *>(Text.utf16()), Text.size() * 2);
    const QString List = Dir.Write(QStringLiteral("fontfolder.list"), Bytes);

    TOVOrvelFontLibrary Library;
    Library.Load(LibraryPath(Dir));
    QVERIFY(Library.ImportFolderList(List));
    QVERIFY(Library.ImportFolderList(List));
    QStringList Names;
    Library.GetGroupNames(Names);
    QCOMPARE(Names, QStringList({LangStr(LK_SAMPLE_GROUP), QStringLiteral("From OldVersion"),
                                 QStringLiteral("From OldVersion(1)")}));
    QStringList Folders;
    Library.GetGroupFolders(2, Folders);
    QCOMPARE(Folders, QStringList({Serif, Sans}));
    QVERIFY(!QFileInfo::exists(LibraryPath(Dir))); // imports do not save

    // An empty list adds no group; an unreadable one says so.
    QVERIFY(Library.ImportFolderList(Dir.Write(QStringLiteral("empty.list"), "")));
    QCOMPARE(Library.GroupCount(), 3);
    QVERIFY(!Library.ImportFolderList(Dir.Path(QStringLiteral("none.list"))));
}

void TestLibrary::importFavoriteList() {
    TTestDir Dir;
    const QString Arial = Dir.Write(QStringLiteral("Fonts/arial.ttf"), "x");
    const QString Times = Dir.Write(QStringLiteral("Fonts/times.ttf"), "x");
    const QByteArray Lines = "xOrphan=" + Arial.toUtf8() +
                             "\n"
                             "1Favorites\n"
                             "aArial=" +
                             Arial.toUtf8() +
                             "\n"
                             "bMissing=" +
                             Dir.Path(QStringLiteral("Fonts/none.ttf")).toUtf8() +
                             "\n"
                             "\n"
                             "0Favorites\n"
                             "cTimes=" +
                             Times.toUtf8() + "\n";
    TOVOrvelFontLibrary Library;
    QVERIFY(Library.Load(Dir.Write(OVLibraryXml::FileName, "<library><groups/><sets/></library>")));
    QVERIFY(Library.ImportFavoriteList(Dir.Write(QStringLiteral("favorite.list"), Lines)));
    QList<TOVSetEntry> Sets;
    Library.GetSets(Sets);
    QCOMPARE(Sets.size(), 2);
    QCOMPARE(Sets[0].Name, QStringLiteral("Favorites"));
    QCOMPARE(Sets[0].FontCount, 1);
    QCOMPARE(Sets[1].Name, QStringLiteral("Favorites(1)"));
    const QDomElement Font = Library.FindSet(QStringLiteral("Favorites")).firstChildElement();
    QCOMPARE(Font.attribute(OVLibraryXml::Name), QStringLiteral("Arial"));
    QCOMPARE(Font.text(), Arial);
    QCOMPARE(Library.FindSet(QStringLiteral("Favorites(1)")).firstChildElement().text(), Times);
}

void TestLibrary::importOldSettingsChoosesByName() {
    TTestDir Dir;
    const QString Folder = Dir.MakeDir(QStringLiteral("Fonts"));
    const QByteArray Line = "1Mine=" + Folder.toUtf8() + "\n";
    TOVOrvelFontLibrary Library;
    Library.Load(LibraryPath(Dir));
    // The same line means a folder in a folder list and a set in a favourite list.
    QVERIFY(Library.ImportOldSettings(Dir.Write(QStringLiteral("old-fontfolder.list"), Line)));
    QVERIFY(Library.ImportOldSettings(Dir.Write(QStringLiteral("FontFolder.list"), Line)));
    QCOMPARE(Library.GroupCount(), 2);
    QCOMPARE(Library.SetCount(), 2);
    QCOMPARE(Library.FindSet(QStringLiteral("Mine=") + Folder).isNull(), false);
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
    const TOVLibraryMedia Media;
    QCOMPARE(Media.MediumRoot(Path), Root);
    // Nothing is mounted under such made-up names, so their paths are never dropped.
    if (!Root.isEmpty())
        QVERIFY(!Media.IsGone(Path));
    else
        QVERIFY(Media.IsGone(Path));
}

void TestLibrary::expandedStates() {
    TTestDir Dir;
    TOVOrvelFontLibrary Library;
    Library.Load(LibraryPath(Dir));
    Library.AddGroup(QStringLiteral("New"));
    QCOMPARE(Library.GetGroupExpanded(QStringLiteral("New")), std::nullopt);
    QVERIFY(Library.SetGroupExpanded(QStringLiteral("New"), true));
    QVERIFY(!Library.SetGroupExpanded(QStringLiteral("None"), true));
    QCOMPARE(Library.GetGroupExpanded(QStringLiteral("New")), std::optional<bool>(true));
    QVERIFY(Library.ToXml().contains("<group name=\"New\" expanded=\"true\"/>"));
}

void TestLibrary::programMediumFromProgramDrive() {
    const TOVLibraryMedia Media;
    const QString Saved = ProgramDrive;
    const int SavedType = ProgramDriveType;
    ProgramDrive = QStringLiteral("/media/ann/NEW");
    ProgramDriveType = dtRemovable;
    QCOMPARE(Media.Reroot(QStringLiteral("/media/ann/OLD/Fonts/a.ttf")),
             QStringLiteral("/media/ann/NEW/Fonts/a.ttf"));
    QCOMPARE(Media.Reroot(QStringLiteral("/home/ann/Fonts")), QString());
    // A program on a fixed disk has no medium to carry paths onto.
    ProgramDrive = QStringLiteral("/");
    ProgramDriveType = dtFixed;
    QCOMPARE(Media.Reroot(QStringLiteral("/media/ann/OLD/Fonts/a.ttf")), QString());
    ProgramDrive = Saved;
    ProgramDriveType = SavedType;
}

QTEST_GUILESS_MAIN(TestLibrary)
#include "tst_library.moc"
