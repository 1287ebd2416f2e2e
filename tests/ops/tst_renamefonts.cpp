// Renaming font files: the proposed names (font names are whatever a file says, of any
// length and direction), the no-replace rename of the platform, and batches on real files
// in a temporary folder with the font table, the records and the .pfb companions kept in
// step, where a row that fails stops only itself and a Type 1 pair is never split.

#include "fontfixtures.h"
#include "fontlib/ovfontlist.h"
#include "library/testchild.h"
#include "ops/renamefonts.h"
#include "platform/filerename.h"
#include "platform/fonttable.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray Content(const QString &Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList Files(const TTestDir &Dir) {
    return QDir(Dir.Path()).entryList(QDir::Files | QDir::System, QDir::Name);
}

bool InTable(const QString &ResourceName) {
    return TOVFontTable::Instance().Find(ResourceName).has_value();
}

// A record as the main window's list holds one: read, loaded into the font table, and
// removing it again when freed.
std::unique_ptr<TOVFontInfo> Loaded(const QString &Path) {
    auto record = ReadRecord(Path);
    record->SetAutoUnload(true);
    record->LoadFont();
    return record;
}

QList<TOVRenameItem> Rows(const std::vector<std::unique_ptr<TOVFontInfo>> &Records,
                          const QStringList &Names) {
    QList<TOVRenameItem> rows;
    for (size_t i = 0; i < Records.size(); ++i)
        rows.append({Records[i].get(), Names[qsizetype(i)]});
    return rows;
}

} // namespace

class TestRenameFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        OFLang = new TOVLangManager(QStringLiteral("english"), QStringLiteral(OV_PROGRAM_DIR));
    }
    void cleanupTestCase() {
        delete OFLang;
        OFLang = nullptr;
    }

    void safeBase_data();
    void safeBase();
    void fitName_data();
    void fitName();
    void proposals_data();
    void proposals();
    void variableFontNamedByItsFamily();

    void noReplace_data();
    void noReplace();

    void renamesAndFollows();
    void takenNameFailsItsRowOnly_data();
    void takenNameFailsItsRowOnly();
    void otherFailureFailsItsRowOnly();
    void errorTextNamesTenFailures();
    void type1PairChecksBothNames_data();
    void type1PairChecksBothNames();
    void outlineThatCannotFollowTakesItsPairBack();
    void passedOver_data();
    void passedOver();
    void collectionFacesFollowTheirFile();
    void masterListFollows();
};

void TestRenameFonts::safeBase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("ordinary") << "Nanum Gothic Bold"
                              << "Nanum Gothic Bold";
    QTest::newRow("slash") << "AC/DC Sans"
                           << "AC_DC Sans";
    QTest::newRow("leading slashes") << "/../etc"
                                     << "_.._etc";
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b"
                         << "a_b";
    QTest::newRow("control characters") << "a\tb\nc\rd\x7F"
                                        << "a_b_c_d_";
    QTest::newRow("the nine") << "\\/:*?\"<>|"
                              << "_________";
    QTest::newRow("empty") << ""
                           << "_";
    QTest::newRow("dot") << "."
                         << "_";
    QTest::newRow("dot dot") << ".."
                             << "__";
    QTest::newRow("dots inside stay") << "v1.0 ..x"
                                      << "v1.0 ..x";
    QTest::newRow("korean") << u"나눔고딕"_qs << u"나눔고딕"_qs;
    // Shown reversed, "evil\u202Egnp.exe" reads as "evilexe.png".
    QTest::newRow("right-to-left override") << u"evil\u202Egnp.exe"_qs << u"evil_gnp.exe"_qs;
    QTest::newRow("embeddings and overrides, both ends")
        << u"\u202Aa\u202Bb\u202Cc\u202Dd\u202E"_qs << u"_a_b_c_d_"_qs;
    QTest::newRow("isolates, both ends") << u"\u2066a\u2067b\u2068c\u2069"_qs << u"_a_b_c_"_qs;
    QTest::newRow("Arabic and Hebrew stay") << u"خط עברית"_qs << u"خط עברית"_qs;
}

void TestRenameFonts::fitName_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("fitted");
    QTest::newRow("fits") << u"Alpha"_qs << u".ttf"_qs << u"Alpha.ttf"_qs;
    QTest::newRow("exactly 255 bytes")
        << QString(251, u'x') << u".ttf"_qs << QString(251, u'x') + u".ttf"_qs;
    QTest::newRow("300 letters") << QString(300, u'x') << u".TTF"_qs
                                 << QString(251, u'x') + u".TTF"_qs;
    QTest::newRow("three bytes a letter")
        << QString(100, u'한') << u".otf"_qs << QString(83, u'한') + u".otf"_qs;
    QTest::newRow("a letter with its mark")
        << u"e\u0301"_qs.repeated(100) << u".ttf"_qs << u"e\u0301"_qs.repeated(83) + u".ttf"_qs;
    QTest::newRow("outside the basic plane")
        << u"😀"_qs.repeated(80) << u".ttf"_qs << u"😀"_qs.repeated(62) + u".ttf"_qs;
    QTest::newRow("a blank at the cut")
        << QString(250, u'x') + u" yyyy"_qs << u".ttf"_qs << QString(250, u'x') + u".ttf"_qs;
    QTest::newRow("no extension") << QString(300, u'x') << QString() << QString(255, u'x');
}

// What the file system takes: 255 bytes, cut between whole letters, the extension kept.
void TestRenameFonts::fitName() {
    QFETCH(QString, base);
    QFETCH(QString, ext);
    QFETCH(QString, fitted);
    QCOMPARE(OVFitFileName(base, ext), fitted);
    QVERIFY(QFile::encodeName(fitted).size() <= 255);
}

void TestRenameFonts::safeBase() {
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(OVSafeFileNameBase(name), safe);
}

void TestRenameFonts::proposals_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("proposal");
    QTest::newRow("TrueType") << "a.ttf"
                              << "Alpha Sans" << false << false << "Alpha Sans.ttf";
    QTest::newRow("upper-case extension kept") << "a.TTF"
                                               << "Alpha" << false << false << "Alpha.TTF";
    QTest::newRow("OpenType") << "a.otf"
                              << "Alpha Pro" << false << false << "Alpha Pro.otf";
    QTest::newRow("WOFF") << "a.woff"
                          << "Alpha Web" << false << false << "Alpha Web.woff";
    QTest::newRow("WOFF2, upper-case extension kept")
        << "a.WOFF2"
        << "Alpha Web" << false << false << "Alpha Web.WOFF2";
    QTest::newRow("TrueType styles are in the name")
        << "a.ttf"
        << "Alpha Bold" << true << true << "Alpha Bold.ttf";
    QTest::newRow("slash in the name") << "a.ttf"
                                       << "../../x/y" << false << false << ".._.._x_y.ttf";
    QTest::newRow("colon in the name") << "a.ttf"
                                       << "A: B" << false << false << "A_ B.ttf";
    QTest::newRow("Type 1 bold italic") << "b.pfm"
                                        << "Beta" << true << true << "Beta Bold Italic.pfm";
    QTest::newRow("Type 1 bold") << "b.pfm"
                                 << "Beta" << true << false << "Beta Bold.pfm";
    QTest::newRow("Type 1 italic") << "b.pfm"
                                   << "Beta" << false << true << "Beta Italic.pfm";
    QTest::newRow("Type 1 plain") << "b.pfm"
                                  << "Beta" << false << false << "Beta.pfm";
    QTest::newRow("a name of 300 characters")
        << "a.ttf" << QString(300, u'A') << false << false << QString(251, u'A') + ".ttf";
    QTest::newRow("Type 1, long: the cut takes the styles")
        << "b.pfm" << QString(250, u'B') << true << true << QString(250, u'B') + ".pfm";
    QTest::newRow("a name that shows reversed")
        << "a.ttf" << u"Sans\u202Egnp.exe"_qs << false << false << u"Sans_gnp.exe.ttf"_qs;
}

void TestRenameFonts::proposals() {
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, proposal);
    TTestDir dir;
    const bool type1 = file.endsWith(".pfm", Qt::CaseInsensitive);
    const QString path =
        type1 ? WriteType1(dir, file, name.toLatin1(), bold, italic) : WriteSfnt(dir, file, name);
    auto record = ReadRecord(path);
    QCOMPARE(OVProposedFileName(*record), proposal);
}

void TestRenameFonts::noReplace_data() {
    QTest::addColumn<bool>("byLink");
    QTest::addColumn<QString>("target"); // "" none, "file", "link" a dangling symbolic link
    QTest::addColumn<bool>("sourceMissing");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("error");
    for (const bool byLink : {false, true}) {
        const QByteArray way = byLink ? "link, " : "atomic, ";
        QTest::newRow(way + "free name")
            << byLink << "" << false << int(TOVRenameStatus::rsDone) << 0;
        QTest::newRow(way + "taken by a file")
            << byLink << "file" << false << int(TOVRenameStatus::rsExists) << EEXIST;
        QTest::newRow(way + "taken by a dangling link")
            << byLink << "link" << false << int(TOVRenameStatus::rsExists) << EEXIST;
        QTest::newRow(way + "no source")
            << byLink << "" << true << int(TOVRenameStatus::rsFailed) << ENOENT;
    }
}

// A taken name is never replaced, whatever stands there.
void TestRenameFonts::noReplace() {
    QFETCH(bool, byLink);
    QFETCH(QString, target);
    QFETCH(bool, sourceMissing);
    QFETCH(int, status);
    QFETCH(int, error);
    TTestDir dir;
    const QString from = dir.Path("a.ttf");
    const QString to = dir.Path("b.ttf");
    if (!sourceMissing)
        dir.Write("a.ttf", "source");
    if (target == "file")
        dir.Write("b.ttf", "target");
    if (target == "link")
        QVERIFY(QFile::link(dir.Path("nowhere"), to));

    const TOVRenameResult result = byLink ? OVRenameByLink(from, to) : OVRenameNoReplace(from, to);
    QCOMPARE(int(result.Status), status);
    QCOMPARE(result.Error, error);
    if (status == int(TOVRenameStatus::rsDone)) {
        QVERIFY(!QFileInfo::exists(from));
        QCOMPARE(Content(to), QByteArray("source"));
    } else if (!sourceMissing) {
        QCOMPARE(Content(from), QByteArray("source"));
        if (target == "file")
            QCOMPARE(Content(to), QByteArray("target"));
        else
            QCOMPARE(QFileInfo(to).symLinkTarget(), dir.Path("nowhere"));
    }
}

// Each file takes its new name (a Type 1 font's .pfb too), each record its new path, and
// the font table holds the fonts under the new names only.
void TestRenameFonts::renamesAndFollows() {
    TTestDir dir;
    std::vector<std::unique_ptr<TOVFontInfo>> records;
    records.push_back(Loaded(WriteSfnt(dir, "a.ttf", "Alpha")));
    records.push_back(Loaded(WriteType1(dir, "b.pfm", "Beta", true, false)));
    const QString oldType1 = records[1]->ResourceName();
    const QByteArray pfbBytes = Content(dir.Path("b.pfb"));
    QVERIFY(InTable(dir.Path("a.ttf")) && InTable(oldType1));

    QStringList seen;
    const TOVRenameOutcome outcome =
        OVRenameFontFiles(Rows(records, {"Alpha.ttf", "Beta Bold.pfm"}),
                          [&](TOVFontInfo &Record, const QString &OldPath) {
                              seen << OldPath + " -> " + Record.FileName();
                          });

    QCOMPARE(outcome.Renamed, 2);
    QVERIFY(outcome.Failures.isEmpty());
    QCOMPARE(Files(dir), QStringList({"Alpha.ttf", "Beta Bold.pfb", "Beta Bold.pfm"}));
    QCOMPARE(Content(dir.Path("Beta Bold.pfb")), pfbBytes);
    QCOMPARE(seen, QStringList({dir.Path("a.ttf") + " -> " + dir.Path("Alpha.ttf"),
                                dir.Path("b.pfm") + " -> " + dir.Path("Beta Bold.pfm")}));
    QCOMPARE(records[1]->Type1Info()->PfbFileName, dir.Path("Beta Bold.pfb"));
    QVERIFY(!InTable(dir.Path("a.ttf")) && !InTable(oldType1));
    QVERIFY(InTable(dir.Path("Alpha.ttf")));
    QVERIFY(InTable(dir.Path("Beta Bold.pfm") + "|" + dir.Path("Beta Bold.pfb")));
    QVERIFY(records[0]->Loaded() && records[1]->Loaded());
}

void TestRenameFonts::takenNameFailsItsRowOnly_data() {
    QTest::addColumn<bool>("occupied"); // Taken.ttf lies in the folder already
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("failed"); // old file name of the row that failed
    QTest::addColumn<QStringList>("files");
    QTest::newRow("a file of the new name")
        << true << QStringList{"Taken.ttf", "Other.ttf", "Third.ttf"} << "a.ttf"
        << QStringList{"Other.ttf", "Taken.ttf", "Third.ttf", "a.ttf"};
    QTest::newRow("two rows with one name")
        << false << QStringList{"Taken.ttf", "Taken.ttf", "Third.ttf"} << "b.ttf"
        << QStringList{"Taken.ttf", "Third.ttf", "b.ttf"};
}

// A taken name fails its row with "already exists": the taken file is untouched, the
// failing font is loaded again under its old name, and the other rows are renamed.
void TestRenameFonts::takenNameFailsItsRowOnly() {
    QFETCH(bool, occupied);
    QFETCH(QStringList, names);
    QFETCH(QString, failed);
    QFETCH(QStringList, files);
    TTestDir dir;
    if (occupied)
        dir.Write("Taken.ttf", "someone's file");
    std::vector<std::unique_ptr<TOVFontInfo>> records;
    for (const char *file : {"a.ttf", "b.ttf", "c.ttf"})
        records.push_back(Loaded(WriteSfnt(dir, file, file)));
    const QByteArray takenBefore = Content(dir.Path("Taken.ttf"));

    const TOVRenameOutcome outcome = OVRenameFontFiles(Rows(records, names));

    QCOMPARE(outcome.Renamed, 2);
    QCOMPARE(outcome.Failures.size(), 1);
    QCOMPARE(int(outcome.Failures[0].Status), int(TOVRenameStatus::rsExists));
    QCOMPARE(outcome.Failures[0].FileName, dir.Path(failed));
    QCOMPARE(Files(dir), files);
    if (occupied)
        QCOMPARE(Content(dir.Path("Taken.ttf")), takenBefore);
    const auto stopped = std::find_if(records.begin(), records.end(), [&](const auto &R) {
        return R->FileName() == dir.Path(failed);
    });
    QVERIFY(stopped != records.end());
    QVERIFY((*stopped)->Loaded());
    QVERIFY(InTable(dir.Path(failed)));
    QCOMPARE(records[2]->FileName(), dir.Path("Third.ttf"));
    QCOMPARE(OVRenameErrorText(outcome), LangFormat(LK_OVSTR_MSG_ALREADY_EXISTS, {failed}));
}

// Any other failure fails its row too, with its error code; the font is loaded again and
// the next row is renamed.
void TestRenameFonts::otherFailureFailsItsRowOnly() {
    TTestDir dir;
    std::vector<std::unique_ptr<TOVFontInfo>> records;
    records.push_back(Loaded(WriteSfnt(dir, "a.ttf", "Alpha")));
    records.push_back(Loaded(WriteSfnt(dir, "b.ttf", "Beta")));
    const QString tooLong = QString(300, u'x') + ".ttf"; // typed, not proposed
    const TOVRenameOutcome outcome = OVRenameFontFiles(Rows(records, {tooLong, "Beta.ttf"}));
    QCOMPARE(outcome.Renamed, 1);
    QCOMPARE(outcome.Failures.size(), 1);
    QCOMPARE(int(outcome.Failures[0].Status), int(TOVRenameStatus::rsFailed));
    QCOMPARE(outcome.Failures[0].Error, ENAMETOOLONG);
    QVERIFY(records[0]->Loaded());
    QVERIFY(InTable(dir.Path("a.ttf")));
    QCOMPARE(Files(dir), QStringList({"Beta.ttf", "a.ttf"}));
    QCOMPARE(OVRenameErrorText(outcome),
             LangFormat(LK_OVSTR_MSG_RENAME_FAILED, {QString("a.ttf"), ENAMETOOLONG}));
}

// The one error box stays readable however many rows failed.
void TestRenameFonts::errorTextNamesTenFailures() {
    TOVRenameOutcome outcome;
    for (int i = 0; i < 12; ++i)
        outcome.Failures.append({QString("/f/%1.ttf").arg(i), TOVRenameStatus::rsExists, EEXIST});
    const QStringList lines = OVRenameErrorText(outcome).split(u'\n');
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines[9], LangFormat(LK_OVSTR_MSG_ALREADY_EXISTS, {QString("9.ttf")}));
    QCOMPARE(lines[10], LangFormat(LK_RENAME_MORE_FAILED, {2}));
    QVERIFY(OVRenameErrorText({}).isEmpty());
}

void TestRenameFonts::type1PairChecksBothNames_data() {
    QTest::addColumn<QString>("taken");
    QTest::newRow("another's .pfb of the new name") << "Beta.pfb";
    QTest::newRow("another's .pfm of the new name") << "Beta.pfm";
}

// Both new names must be free before either file moves: the pair stays as it was, never
// paired with another's file, and the row fails with "already exists".
void TestRenameFonts::type1PairChecksBothNames() {
    QFETCH(QString, taken);
    TTestDir dir;
    std::vector<std::unique_ptr<TOVFontInfo>> records;
    records.push_back(Loaded(WriteType1(dir, "b.pfm", "Beta", false, false)));
    dir.Write(taken, "someone else's");
    const TOVRenameOutcome outcome = OVRenameFontFiles(Rows(records, {"Beta.pfm"}));
    QCOMPARE(outcome.Renamed, 0);
    QCOMPARE(outcome.Failures.size(), 1);
    QCOMPARE(int(outcome.Failures[0].Status), int(TOVRenameStatus::rsExists));
    QStringList files{taken, "b.pfb", "b.pfm"};
    files.sort();
    QCOMPARE(Files(dir), files);
    QCOMPARE(Content(dir.Path(taken)), QByteArray("someone else's"));
    QCOMPARE(records[0]->FileName(), dir.Path("b.pfm"));
    QCOMPARE(records[0]->Type1Info()->PfbFileName, dir.Path("b.pfb"));
    QVERIFY(records[0]->Loaded());
    QVERIFY(InTable(dir.Path("b.pfm") + "|" + dir.Path("b.pfb")));
}

// An outline that cannot follow (here in a folder the user may not write) takes its
// .pfm back to the old name: the row fails with the outline's error and nothing moved.
void TestRenameFonts::outlineThatCannotFollowTakesItsPairBack() {
    if (geteuid() == 0) {
        if (!OVInTestChild()) {
            OVRunInTestChild({}, OVNobodyUid); // root may write anywhere
            return;
        }
        QSKIP("a folder root cannot write is needed");
    }
    TTestDir dir;
    WriteType1(dir, "fonts/b.pfm", "Beta", false, false);
    const QString outlines = dir.MakeDir("outlines");
    QVERIFY(QFile::rename(dir.Path("fonts/b.pfb"), dir.Path("outlines/b.pfb")));
    QVERIFY(::chmod(QFile::encodeName(outlines).constData(), 0555) == 0);
    std::vector<std::unique_ptr<TOVFontInfo>> records;
    records.push_back(Loaded(dir.Path("fonts/b.pfm") + "|" + dir.Path("outlines/b.pfb")));
    QVERIFY(records[0]->Loaded());

    const TOVRenameOutcome outcome = OVRenameFontFiles(Rows(records, {"Beta.pfm"}));

    QCOMPARE(outcome.Renamed, 0);
    QCOMPARE(outcome.Failures.size(), 1);
    QCOMPARE(outcome.Failures[0].FileName, dir.Path("fonts/b.pfm"));
    QCOMPARE(outcome.Failures[0].Error, EACCES);
    QCOMPARE(QDir(dir.Path("fonts")).entryList(QDir::Files), QStringList{"b.pfm"});
    QCOMPARE(QDir(outlines).entryList(QDir::Files), QStringList{"b.pfb"});
    QCOMPARE(records[0]->FileName(), dir.Path("fonts/b.pfm"));
    QCOMPARE(records[0]->Type1Info()->PfbFileName, dir.Path("outlines/b.pfb"));
    QVERIFY(InTable(dir.Path("fonts/b.pfm") + "|" + dir.Path("outlines/b.pfb")));
    ::chmod(QFile::encodeName(outlines).constData(), 0755);
}

void TestRenameFonts::passedOver_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("newName");
    QTest::newRow("installed font") << true << "Other.ttf";
    QTest::newRow("the name it has") << false << "a.ttf";
}

// Not counted, nothing renamed, the font stays loaded; the rows after go on.
void TestRenameFonts::passedOver() {
    QFETCH(bool, installed);
    QFETCH(QString, newName);
    TTestDir dir;
    std::vector<std::unique_ptr<TOVFontInfo>> records;
    records.push_back(Loaded(WriteSfnt(dir, "a.ttf", "Alpha")));
    records.push_back(Loaded(WriteSfnt(dir, "b.ttf", "Beta")));
    records[0]->SetInstalled(installed);
    int called = 0;
    const TOVRenameOutcome outcome = OVRenameFontFiles(
        Rows(records, {newName, "Beta.ttf"}), [&](TOVFontInfo &, const QString &) { ++called; });
    QCOMPARE(outcome.Renamed, 1);
    QCOMPARE(called, 1);
    QCOMPARE(Files(dir), QStringList({"Beta.ttf", "a.ttf"}));
    QVERIFY(InTable(dir.Path("a.ttf")));
    records[0]->SetInstalled(false);
}

// The faces of one collection share a file: the first row renames it, the others follow.
void TestRenameFonts::collectionFacesFollowTheirFile() {
    TTestDir dir;
    const QString ttc = dir.Write(
        "c.ttc", BuildCollection({TSfntBuilder::Simple("Col A"), TSfntBuilder::Simple("Col B")}));
    TOVFontList list;
    list.SetSortType(TOVFontSortType::fstNone);
    list.Add(ttc);
    QCOMPARE(list.Count(), 2);
    list[0]->SetAutoUnload(true);
    list[0]->LoadFont();
    QStringList seen;
    const TOVRenameOutcome outcome =
        OVRenameFontFiles({{list[0], "Col A.ttc"}, {list[1], "Col B.ttc"}},
                          [&](TOVFontInfo &Record, const QString &) { seen << Record.FileName(); });
    QVERIFY(outcome.Failures.isEmpty());
    QCOMPARE(outcome.Renamed, 1);
    QCOMPARE(Files(dir), QStringList({"Col A.ttc"}));
    QCOMPARE(list[1]->FileName(), dir.Path("Col A.ttc"));
    QCOMPARE(seen, QStringList({dir.Path("Col A.ttc"), dir.Path("Col A.ttc")}));
    QVERIFY(InTable(dir.Path("Col A.ttc")));
}

// A variable font's file holds every instance: it is named after its family, and the
// other instances follow it as a collection's faces do.
void TestRenameFonts::variableFontNamedByItsFamily() {
    TTestDir dir;
    TSfntBuilder flex = TSfntBuilder::Variable("Flex", {{100, "Thin"}, {700, "Bold"}});
    flex.Names << WinName(16, "Flex Pro");
    const QString path = dir.Write("v.ttf", flex.Build());
    TOVFontList list;
    list.SetSortType(TOVFontSortType::fstNone);
    list.Add(path);
    QCOMPARE(list.Count(), 3);
    QCOMPARE(list[2]->GetName(), QString("Flex Pro Bold"));
    QCOMPARE(OVProposedFileName(*list[2]), QString("Flex Pro.ttf"));
    const TOVRenameOutcome outcome = OVRenameFontFiles(
        {{list[2], OVProposedFileName(*list[2])}, {list[1], OVProposedFileName(*list[1])}}, {});
    QVERIFY(outcome.Failures.isEmpty());
    QCOMPARE(outcome.Renamed, 1);
    QCOMPARE(Files(dir), QStringList({"Flex Pro.ttf"}));
    QCOMPARE(list[1]->FileName(), dir.Path("Flex Pro.ttf"));
}

// The main window's own records (its master list) follow a renamed preview copy: every
// face of the file, and a Type 1 font's new outline file.
void TestRenameFonts::masterListFollows() {
    TTestDir dir;
    const QString ttc = dir.Write(
        "c.ttc", BuildCollection({TSfntBuilder::Simple("Col A"), TSfntBuilder::Simple("Col B")}));
    const QString pfm = WriteType1(dir, "b.pfm", "Beta", false, false);
    const QString other = WriteSfnt(dir, "x.ttf", "X");
    TOVFontList master, copies; // the preview list's records are copies of the master's
    for (TOVFontList *list : {&master, &copies}) {
        list->SetSortType(TOVFontSortType::fstNone);
        for (const QString &path : {ttc, pfm, other})
            list->Add(path);
    }
    QCOMPARE(master.Count(), 4);
    master[0]->SetAutoUnload(true);
    master[0]->LoadFont();
    master[2]->SetAutoUnload(true);
    master[2]->LoadFont();

    const TOVRenameOutcome outcome =
        OVRenameFontFiles({{copies[0], "Col.ttc"}, {copies[2], "Beta.pfm"}},
                          [&](TOVFontInfo &Record, const QString &OldPath) {
                              OVFollowRename(master, Record, OldPath);
                          });
    QCOMPARE(outcome.Renamed, 2);
    QStringList paths;
    for (int i = 0; i < master.Count(); ++i)
        paths << QFileInfo(master[i]->FileName()).fileName();
    QCOMPARE(paths, QStringList({"Col.ttc", "Col.ttc", "Beta.pfm", "x.ttf"}));
    QCOMPARE(master[2]->Type1Info()->PfbFileName, dir.Path("Beta.pfb"));
}

QTEST_GUILESS_MAIN(TestRenameFonts)
#include "tst_renamefonts.moc"
