// The settings file and the sample history: exact bytes, defaults against fallbacks, the
// two style encodings, list sections read by position, the history's round trip, and
// files that cannot be read or written.

#include "app/settings/setting.h"
#include "fontlib/textfile.h"
#include "platform/oslocale.h"
#include "support/expectthrow.h"
#include "support/hostilefile.h"
#include "support/testdir.h"

#include "ovupdatecheck.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray ReadBytes(const QString &Path) {
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The settings file a first run writes, line by line; tests change single lines of it.
QStringList FirstRunLines() {
    return {
        "[Window]",
        "Top=100",
        "Left=100",
        "Width=900",
        "Height=700",
        "Maximized=0",
        "ShowLeftPane=1",
        "LeftPaneWidth=200",
        "ShowInfoBar=1",
        "HideWhenMinimized=0",
        "ShowFileName=0",
        "ShowFullPath=0",
        "ShowEngName=0",
        "[Display]",
        "secfont=\"Tahoma\",11,0",
        "Skin=default",
        "Language=english",
        "[Program]",
        "LastShowing=installed",
        "LastShowingName=",
        "Sort=0",
        "CheckUpdate=" + QString::number(OVCheckUpdateDefault),
        "LastTextIndex=0",
        "[Operation]",
        "Backup=1",
        "BackupPath=backup",
        "InstallMode=0",
        "InstallFolder=",
        "UninstallMode=0",
        "[FontStyle]",
        "FontSize=16",
        "FontStyle=0",
        "AntiAlias=0",
        "DropShadow=0",
        "FontColor=0",
        "BackColor=16777215",
        "[Print]",
        "pNameColor=0",
        "pFontColor=0",
        "pTitleColor=0",
        "pLeft=12",
        "pRight=12",
        "pTop=25",
        "pBottom=15",
        "[FavDests]",
        "[FindDuplicate]",
    };
}

QByteArray Crlf(const QStringList &Lines) {
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString &l : Lines)
        bytes += l.toUtf8() + "\r\n";
    return bytes;
}

QStringList Without(QStringList Lines, const QString &KeyPrefix) {
    Lines.removeIf([&](const QString &l) { return l.startsWith(KeyPrefix); });
    return Lines;
}

QStringList Replaced(QStringList Lines, const QString &KeyPrefix, const QString &Line) {
    for (QString &l : Lines)
        if (l.startsWith(KeyPrefix))
            l = Line;
    return Lines;
}

QVariant Field(const TOrvelFontSetting &S, const QString &Name) {
    const QHash<QString, QVariant> fields = {
        {"Top", S.Top},
        {"Width", S.Width},
        {"Height", S.Height},
        {"ShowLeftPane", S.ShowLeftPane},
        {"CheckUpdate", S.CheckUpdate},
        {"BackColor", S.BackColor},
        {"pLeft", S.pLeft},
        {"pTop", S.pTop},
        {"pBottom", S.pBottom},
        {"Skin", S.Skin},
        {"Language", S.Language},
        {"LastShowing", S.LastShowing},
        {"LastShowingName", S.LastShowingName},
        {"BackupPath", S.BackupPath},
        {"InstallFolder", S.InstallFolder},
        {"FontStyle", S.FontStyle.toInt()},
    };
    return fields.value(Name);
}

// While it lives, writing past Bytes into any file fails with "File too large", as a
// disk that fills up in the middle of a write does.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes) {
        FHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit limit = FOld;
        limit.rlim_cur = Bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FHandler);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit FOld{};
    void (*FHandler)(int) = nullptr;
};

// Loads a settings file made of Lines (UTF-8 with mark) from a fresh folder.
void LoadLines(TOrvelFontSetting &S, const TTestDir &Dir, const QStringList &Lines) {
    S.Load(Dir.Write("orvelfont.ini", Crlf(Lines)));
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void firstRunWritesBothFiles();
    void changedValuesAreWrittenExactly();
    void roundTripKeepsEveryField();
    void fallbackAgainstDefault_data();
    void fallbackAgainstDefault();
    void fontStyleMask_data();
    void fontStyleMask();
    void secFont_data();
    void secFont();
    void listSections_data();
    void listSections();
    void typographySection_data();
    void typographySection();
    void sampleHistory_data();
    void sampleHistory();
    void samplesWrittenAsLines();
    void missingHistoryGivesBuiltInSamples();
    void koreanUserGetsKoreanLanguage();
    void longLineWrittenWhole();
    void lineEndsAndNoMarkAccepted();
    void portableSettingsTakenOver();
    void firstRunIntoMissingFolderRaises();
    void writeFailureIsRaised_data();
    void writeFailureIsRaised();
    void unreadableFileRefused_data();
    void unreadableFileRefused();
};

void TestSettings::firstRunWritesBothFiles() {
    TTestDir dir;
    TOrvelFontSetting s;
    s.Load(dir.Path("orvelfont.ini"));
    QCOMPARE(s.FileName, dir.Path("orvelfont.ini"));
    QCOMPARE(ReadBytes(dir.Path("orvelfont.ini")), Crlf(FirstRunLines()));
    QCOMPARE(s.Samples.size(), 2);
    QCOMPARE(s.Samples[0],
             "This is a sample text in English!\nThe quick brown fox jumps over the lazy dog");
    QCOMPARE(s.Samples[1], "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\n"
                           "1234567890 !@#$%^&*()-=_+<>?:;\"'");
    QCOMPARE(
        ReadBytes(dir.Path("samples.history")),
        Crlf({"This is a sample text in English!", "The quick brown fox jumps over the lazy dog",
              "--------", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
              "1234567890 !@#$%^&*()-=_+<>?:;\"'", "--------"}));
    QVERIFY(s.FontStyle == TFontStyles());
}

void TestSettings::changedValuesAreWrittenExactly() {
    TTestDir dir;
    TOrvelFontSetting s;
    s.Load(dir.Path("orvelfont.ini"));
    s.Top = -20;
    s.Maximized = 1;
    s.SecFont = {"Malgun Gothic", 9, TFontStyle::fsBold | TFontStyle::fsStrikeOut};
    s.Language = "한글";
    s.LastShowing = "folder";
    s.LastShowingName = "Work:/home/me/fonts";
    s.FontStyle = TFontStyle::fsBold | TFontStyle::fsUnderline;
    s.BackColor = 0xFF0000;
    s.FavDests = QStringList{"/mnt/a", " /lead blank"};
    s.FindDuplicateFolders = QStringList{"/usr/share/fonts"};
    s.Save();

    QStringList expected = FirstRunLines();
    expected = Replaced(expected, "Top=", "Top=-20");
    expected = Replaced(expected, "Maximized=", "Maximized=1");
    expected = Replaced(expected, "secfont=", "secfont=\"Malgun Gothic\",9,9");
    expected = Replaced(expected, "Language=", "Language=한글");
    expected = Replaced(expected, "LastShowing=", "LastShowing=folder");
    expected = Replaced(expected, "LastShowingName=", "LastShowingName=Work:/home/me/fonts");
    expected = Replaced(expected, "FontStyle=", "FontStyle=10");
    expected = Replaced(expected, "BackColor=", "BackColor=16711680");
    expected.insert(expected.indexOf("[FindDuplicate]"), "/mnt/a");
    expected.insert(expected.indexOf("[FindDuplicate]"), " /lead blank");
    expected.append("/usr/share/fonts");
    QCOMPARE(ReadBytes(dir.Path("orvelfont.ini")), Crlf(expected));
}

void TestSettings::roundTripKeepsEveryField() {
    TTestDir dir;
    TOrvelFontSetting a;
    a.Load(dir.Path("orvelfont.ini"));
    a.Top = 1, a.Left = -2, a.Width = 3, a.Height = 4, a.Maximized = 1, a.ShowLeftPane = 0;
    a.LeftPaneWidth = 5, a.ShowInfoBar = 0, a.HideWhenMinimized = 1, a.ShowFileName = 1;
    a.ShowFullPath = 1, a.ShowEngName = 1, a.Skin = "dark", a.Language = "english";
    a.LastShowing = "set", a.LastShowingName = "Logos", a.Sort = 3, a.CheckUpdate = 0;
    a.LastTextIndex = 2, a.Backup = 0, a.BackupPath = "/srv/old fonts", a.InstallMode = 2;
    a.InstallFolder = "/opt/f", a.UninstallMode = 1, a.FontSize = 72, a.AntiAlias = 1;
    a.FontStyle = TFontStyle::fsItalic, a.DropShadow = 1, a.FontColor = 0x123456;
    a.BackColor = 0x654321, a.pNameColor = 7, a.pFontColor = 8, a.pTitleColor = 9;
    a.pLeft = 10, a.pRight = 11, a.pTop = 12, a.pBottom = 13;
    a.SecFont = {"Noto Sans CJK KR", 14, TFontStyle::fsUnderline};
    a.FavDests = QStringList{"/a", "/b"};
    a.FindDuplicateFolders = QStringList{"/c"};
    a.LastFolders = {{"AddFolder", "/d/with = sign"}, {"SaveAs", "/e"}};
    a.Samples = QStringList{"one", "two\nlines"};
    a.Typography.SetAxis(OVTag("wght"), 650);
    a.Typography.SetFeature(OVTag("salt"), 2);
    a.Save();

    TOrvelFontSetting b;
    b.Load(a.FileName);
    QCOMPARE(b.SettingsLines(), a.SettingsLines());
    QCOMPARE(b.LastFolders, a.LastFolders);
    QCOMPARE(b.Samples, a.Samples);
    QCOMPARE(b.Typography, a.Typography);
    QCOMPARE(b.SecFont.Name, a.SecFont.Name);
    QCOMPARE(b.SecFont.Size, 14);
    QVERIFY(b.SecFont.Style == TFontStyles(TFontStyle::fsUnderline));
}

void TestSettings::fallbackAgainstDefault_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");
    const QStringList full = FirstRunLines();
    QTest::newRow("Width missing") << Without(full, "Width=") << "Width" << QVariant(900);
    QTest::newRow("Width a word") << Replaced(full, "Width=", "Width=wide") << "Width"
                                  << QVariant(900);
    QTest::newRow("Width empty") << Replaced(full, "Width=", "Width=") << "Width" << QVariant(900);
    QTest::newRow("Width with plus sign")
        << Replaced(full, "Width=", "Width=+640") << "Width" << QVariant(900);
    QTest::newRow("Width with blank")
        << Replaced(full, "Width=", "Width= 640") << "Width" << QVariant(900);
    QTest::newRow("Width beyond 32 bits")
        << Replaced(full, "Width=", "Width=4294967296") << "Width" << QVariant(900);
    QTest::newRow("Top negative") << Replaced(full, "Top=", "Top=-300") << "Top" << QVariant(-300);
    QTest::newRow("key in capitals") << Replaced(full, "Top=", "TOP=42") << "Top" << QVariant(42);
    QTest::newRow("first line wins")
        << QStringList(full).mid(0, 1) + QStringList{"Top=1", "Top=2"} << "Top" << QVariant(1);
    QTest::newRow("key outside its section")
        << QStringList{"[Print]", "Height=480"} << "Height" << QVariant(480);
    QTest::newRow("BackColor missing is blue")
        << Without(full, "BackColor=") << "BackColor" << QVariant(0xFF0000);
    QTest::newRow("pTop missing") << Without(full, "pTop=") << "pTop" << QVariant(15);
    QTest::newRow("pLeft missing") << Without(full, "pLeft=") << "pLeft" << QVariant(15);
    QTest::newRow("pBottom missing") << Without(full, "pBottom=") << "pBottom" << QVariant(15);
    QTest::newRow("ShowLeftPane missing")
        << Without(full, "ShowLeftPane=") << "ShowLeftPane" << QVariant(1);
    QTest::newRow("CheckUpdate missing")
        << Without(full, "CheckUpdate=") << "CheckUpdate" << QVariant(OVCheckUpdateDefault);
    QTest::newRow("Skin empty") << Replaced(full, "Skin=", "Skin=") << "Skin"
                                << QVariant("default");
    QTest::newRow("LastShowing missing")
        << Without(full, "LastShowing=") << "LastShowing" << QVariant("installed");
    QTest::newRow("BackupPath empty")
        << Replaced(full, "BackupPath=", "BackupPath=") << "BackupPath" << QVariant("Uninstalled");
    QTest::newRow("BackupPath missing")
        << Without(full, "BackupPath=") << "BackupPath" << QVariant("Uninstalled");
    QTest::newRow("value holding =") << Replaced(full, "InstallFolder=", "InstallFolder=/a=b")
                                     << "InstallFolder" << QVariant("/a=b");
    QTest::newRow("value blanks kept")
        << Replaced(full, "LastShowingName=", "LastShowingName= My fonts ") << "LastShowingName"
        << QVariant(" My fonts ");
    QTest::newRow("Language empty, English user")
        << Replaced(full, "Language=", "Language=") << "Language" << QVariant("english");
}

void TestSettings::fallbackAgainstDefault() {
    QFETCH(QStringList, lines);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    TTestDir dir;
    TOrvelFontSetting s;
    LoadLines(s, dir, lines);
    QCOMPARE(Field(s, field), expected);
}

void TestSettings::fontStyleMask_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("style");
    QTest::newRow("14 all three") << "14"
                                  << int(TFontStyle::fsBold | TFontStyle::fsItalic |
                                         TFontStyle::fsUnderline);
    QTest::newRow("1 none") << "1" << 0;
    QTest::newRow("2 bold") << "2" << int(TFontStyle::fsBold);
    QTest::newRow("4 italic") << "4" << int(TFontStyle::fsItalic);
    QTest::newRow("8 underline") << "8" << int(TFontStyle::fsUnderline);
    QTest::newRow("16 ignored") << "18" << int(TFontStyle::fsBold);
    QTest::newRow("not a number") << "bold" << 0;
}

void TestSettings::fontStyleMask() {
    QFETCH(QString, value);
    QFETCH(int, style);
    TTestDir dir;
    TOrvelFontSetting s;
    LoadLines(s, dir, Replaced(FirstRunLines(), "FontStyle=", "FontStyle=" + value));
    QCOMPARE(s.FontStyle.toInt(), style);
    // Written back in the mask's own numbering, bold 2, italic 4, underline 8.
    const int mask = (style & 1 ? 2 : 0) + (style & 2 ? 4 : 0) + (style & 4 ? 8 : 0);
    QVERIFY(s.SettingsLines().contains("FontStyle=" + QString::number(mask)));
}

void TestSettings::secFont_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("style");
    QTest::newRow("as written") << "\"Verdana\",12,3"
                                << "Verdana" << 12 << 3;
    QTest::newRow("quoted name with blanks") << "\"Times New Roman\",10,8"
                                             << "Times New Roman" << 10 << 8;
    QTest::newRow("two items unchanged") << "\"Arial\",12"
                                         << "Tahoma" << 11 << 0;
    QTest::newRow("letters for numbers") << "Arial,big,bold"
                                         << "Arial" << 8 << 0;
    QTest::newRow("unquoted blanks split") << "Times New Roman,10,1"
                                           << "Tahoma" << 11 << 0;
    QTest::newRow("blanks around items") << "  \"Gulim\" , 9 ,  2"
                                         << "Gulim" << 9 << 2;
    QTest::newRow("doubled quote") << "\"A \"\"B\"\"\",9,1"
                                   << "A \"B\"" << 9 << 1;
    QTest::newRow("empty leaves it") << ""
                                     << "Tahoma" << 11 << 0;
    QTest::newRow("trailing comma is a fourth item") << "\"Arial\",9,1,"
                                                     << "Tahoma" << 11 << 0;
    QTest::newRow("style bits beyond the set") << "\"Arial\",9,17"
                                               << "Arial" << 9 << 1;
}

void TestSettings::secFont() {
    QFETCH(QString, value);
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(int, style);
    TTestDir dir;
    TOrvelFontSetting s;
    LoadLines(s, dir, Replaced(FirstRunLines(), "secfont=", "secfont=" + value));
    QCOMPARE(s.SecFont.Name, name);
    QCOMPARE(s.SecFont.Size, size);
    QCOMPARE(s.SecFont.Style.toInt(), style);
}

// The axis values and feature switches live in a section of their own after the others,
// written only once something is set; what cannot be read is dropped.
void TestSettings::typographySection_data() {
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<QString>("axes");
    QTest::addColumn<QString>("features");
    QTest::newRow("none: a file of the older program")
        << QStringList{"[FindDuplicate]", "/x"} << QString() << QString();
    QTest::newRow("both") << QStringList{"[Typography]", "Axes=wght=650,wdth=80",
                                         "Features=smcp,-liga,salt=2"}
                          << "wght=650,wdth=80"
                          << "smcp,-liga,salt=2";
    QTest::newRow("bad items dropped")
        << QStringList{"[Typography]", "Axes=wght=heavy,opsz=12", "Features=smcp=x,onum"}
        << "opsz=12"
        << "onum";
    QTest::newRow("keys outside the section are not its own")
        << QStringList{"[FindDuplicate]", "Axes=wght=650", "[Typography]", "Features=kern"}
        << QString() << "kern";
}

void TestSettings::typographySection() {
    QFETCH(QStringList, tail);
    QFETCH(QString, axes);
    QFETCH(QString, features);
    TTestDir dir;
    TOrvelFontSetting s;
    LoadLines(s, dir, FirstRunLines().mid(0, FirstRunLines().indexOf("[FindDuplicate]")) + tail);
    QCOMPARE(s.Typography.AxesText(), axes);
    QCOMPARE(s.Typography.FeaturesText(), features);
    s.Save();
    const QStringList written = QString::fromUtf8(ReadBytes(s.FileName)).split(u"\r\n"_qs);
    const qsizetype section = written.indexOf(u"[Typography]"_qs);
    if (axes.isEmpty() && features.isEmpty()) {
        QCOMPARE(section, -1);
    } else {
        QVERIFY(section > written.indexOf(u"[FindDuplicate]"_qs));
        QCOMPARE(written.mid(section + 1, 2),
                 (QStringList{u"Axes="_qs + axes, u"Features="_qs + features}));
    }
}

void TestSettings::listSections_data() {
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<QStringList>("favDests");
    QTest::addColumn<QStringList>("findDuplicate");
    QTest::newRow("header right before the next")
        << QStringList{"[FavDests]", "[FindDuplicate]"} << QStringList() << QStringList();
    QTest::newRow("entries in order, blanks kept, empty lines skipped")
        << QStringList{"[FavDests]", "/b", "", "  /a ", "[FindDuplicate]", "/x", "", "/y"}
        << QStringList{"/b", "  /a "} << QStringList{"/x", "/y"};
    QTest::newRow("header in other case")
        << QStringList{"[favdests]", "/b", "[FINDDUPLICATE]", "/x"} << QStringList{"/b"}
        << QStringList{"/x"};
    QTest::newRow("missing headers") << QStringList{"/stray"} << QStringList() << QStringList();
    QTest::newRow("any header ends a list")
        << QStringList{"[FavDests]", "/b", "[Other]", "/c", "[FindDuplicate]", "/x"}
        << QStringList{"/b"} << QStringList{"/x"};
}

void TestSettings::listSections() {
    QFETCH(QStringList, tail);
    QFETCH(QStringList, favDests);
    QFETCH(QStringList, findDuplicate);
    QStringList lines = FirstRunLines();
    lines.erase(lines.begin() + lines.indexOf("[FavDests]"), lines.end());
    TTestDir dir;
    TOrvelFontSetting s;
    s.FavDests = QStringList{"/kept from before?"};
    LoadLines(s, dir, lines + tail);
    QCOMPARE(s.FavDests, favDests);
    QCOMPARE(s.FindDuplicateFolders, findDuplicate);
}

void TestSettings::sampleHistory_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("samples");
    QTest::newRow("two entries") << Crlf({"a", "b", "--------", "c", "--------"})
                                 << QStringList{"a\nb", "c"};
    QTest::newRow("last block without separator")
        << Crlf({"a", "--------", "tail"}) << QStringList{"a", "tail"};
    QTest::newRow("empty blocks dropped")
        << Crlf({"--------", "--------", "x", "--------"}) << QStringList{"x"};
    QTest::newRow("separator must be exact")
        << Crlf({"a", "-------- ", "b", "--------"}) << QStringList{"a\n-------- \nb"};
    QTest::newRow("no byte-order mark: ANSI code page")
        << QByteArray("caf\xE9\r\n--------\r\n") << QStringList{"caf\u00E9"};
    // The sample box takes 255 characters as typed; a hand-edited history may hold far
    // more, and an entry of up to 511 is held whole.
    QTest::newRow("line longer than an entry: cut")
        << Crlf({QString(3'000'000, u'x'), "--------", "short"})
        << QStringList{QString(511, u'x'), "short"};
    QTest::newRow("lines longer together: cut")
        << Crlf({QString(300, u'a'), QString(300, u'b'), "--------"})
        << QStringList{QString(300, u'a') + u'\n' + QString(210, u'b')};
    QTest::newRow("longer than the box, shorter than an entry: whole")
        << Crlf({QString(256, u'w'), QString(254, u'w')})
        << QStringList{QString(256, u'w') + u'\n' + QString(254, u'w')};
    QTest::newRow("exactly 511 kept")
        << Crlf({QString(511, u'y')}) << QStringList{QString(511, u'y')};
    QTest::newRow("no half of a surrogate pair at the cut")
        << Crlf({QString(510, u'z') + QString::fromUtf8("\xF0\x9F\x98\x80")})
        << QStringList{QString(510, u'z')};
    QTest::newRow("UTF-16 little endian") << QByteArray("\xFF\xFE"
                                                        "A\0\n\0-\0-\0-\0-\0-\0-\0-\0-\0",
                                                        22)
                                          << QStringList{"A"};
}

void TestSettings::sampleHistory() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, samples);
    TTestDir dir;
    dir.Write("samples.history", bytes);
    TOrvelFontSetting s;
    LoadLines(s, dir, FirstRunLines());
    QCOMPARE(s.Samples, samples);
}

void TestSettings::samplesWrittenAsLines() {
    TTestDir dir;
    TOrvelFontSetting s;
    s.Load(dir.Path("orvelfont.ini"));
    s.Samples = QStringList{"first\nsecond", "up\n--------\ndown"};
    s.Save();
    QCOMPARE(ReadBytes(dir.Path("samples.history")),
             Crlf({"first", "second", "--------", "up", "--------", "down", "--------"}));
    TOrvelFontSetting back;
    back.Load(s.FileName);
    // A sample holding a separator line comes back as two entries.
    QCOMPARE(back.Samples, (QStringList{"first\nsecond", "up", "down"}));
}

void TestSettings::missingHistoryGivesBuiltInSamples() {
    TTestDir dir;
    TOrvelFontSetting s;
    LoadLines(s, dir, FirstRunLines());
    QCOMPARE(s.Samples.size(), 2);
    QVERIFY(s.Samples[0].startsWith("This is a sample text in English!\n"));
    QVERIFY(!QFile::exists(dir.Path("samples.history"))); // not saved in this case
}

void TestSettings::koreanUserGetsKoreanLanguage() {
    const QByteArray old = qgetenv("LC_ALL");
    qputenv("LC_ALL", "ko_KR.UTF-8");
    OVRefreshUserLocale();
    TTestDir dir;
    TOrvelFontSetting s;
    LoadLines(s, dir, Replaced(FirstRunLines(), "Language=", "Language="));
    const QString empty = s.Language;
    TOrvelFontSetting fresh;
    const QString byDefault = fresh.Language;
    if (old.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", old);
    OVRefreshUserLocale();
    QCOMPARE(empty, "한글");
    QCOMPARE(byDefault, "한글");
}

void TestSettings::longLineWrittenWhole() {
    TTestDir dir;
    TOrvelFontSetting s;
    s.Load(dir.Path("orvelfont.ini"));
    const QString name = QString(100, u'g') + ":" + "/" + QString(199, u'f');
    s.LastShowing = "folder";
    s.LastShowingName = name;
    s.Save();
    QVERIFY(ReadBytes(s.FileName).contains(("\r\nLastShowingName=" + name + "\r\n").toUtf8()));
    TOrvelFontSetting back;
    back.Load(s.FileName);
    QCOMPARE(back.LastShowingName, name);
    QCOMPARE(back.LastShowingName.size(), 301);
}

void TestSettings::lineEndsAndNoMarkAccepted() {
    // Hand-edited files: no mark, LF or CR line ends, and UTF-8 text still read as UTF-8.
    TTestDir dir;
    TOrvelFontSetting s;
    s.Load(dir.Write("orvelfont.ini", "[Window]\nTop=7\rLeft=8\r\nLastShowingName=글꼴\n"));
    QCOMPARE(s.Top, 7);
    QCOMPARE(s.Left, 8);
    QCOMPARE(s.LastShowingName, "글꼴");
    QCOMPARE(s.Width, 900);
}

void TestSettings::portableSettingsTakenOver() {
    TTestDir data, program;
    program.Write("orvelfont.ini", Crlf(Replaced(FirstRunLines(), "Top=", "Top=55")));
    TOrvelFontSetting s;
    s.LoadFromFolder(data.Path(), program.Path());
    QCOMPARE(s.FileName, data.Path("orvelfont.ini"));
    QCOMPARE(s.Top, 55);
    QVERIFY(QFile::exists(data.Path("orvelfont.ini")));

    // An existing file in the data folder is never replaced by the program folder's.
    program.Write("orvelfont.ini", Crlf(Replaced(FirstRunLines(), "Top=", "Top=66")));
    TOrvelFontSetting again;
    again.LoadFromFolder(data.Path(), program.Path());
    QCOMPARE(again.Top, 55);
}

void TestSettings::firstRunIntoMissingFolderRaises() {
    TTestDir dir;
    TOrvelFontSetting s;
    QVERIFY_THROWS_EXCEPTION(EOVFileError, s.Load(dir.Path("missing/folder/orvelfont.ini")));
}

void TestSettings::writeFailureIsRaised_data() {
    QTest::addColumn<int>("limit");          // bytes any file may grow to while saving
    QTest::addColumn<bool>("bigSettings");   // which new file is the large one
    QTest::addColumn<QString>("failed");     // the file the error names
    QTest::addColumn<bool>("settingsSaved"); // each file has its new content, or its old
    QTest::addColumn<bool>("samplesSaved");
    // The large new file takes over 2,500 bytes, the small one under 1,500.
    QTest::newRow("settings file cut off, history saved")
        << 1500 << true << "orvelfont.ini" << false << true;
    QTest::newRow("history cut off, settings saved")
        << 1500 << false << "samples.history" << true << false;
    QTest::newRow("both cut off: the settings file named")
        << 100 << false << "orvelfont.ini" << false << false;
}

void TestSettings::writeFailureIsRaised() {
    QFETCH(int, limit);
    QFETCH(bool, bigSettings);
    QFETCH(QString, failed);
    QFETCH(bool, settingsSaved);
    QFETCH(bool, samplesSaved);
    TTestDir dir;
    TOrvelFontSetting s;
    s.Load(dir.Path("orvelfont.ini"));
    const QByteArray oldSettings = ReadBytes(dir.Path("orvelfont.ini"));
    const QByteArray oldSamples = ReadBytes(dir.Path("samples.history"));
    s.Top = -20;
    s.Samples.prepend("new");
    for (int i = 0; i < 10 && !bigSettings; ++i)
        s.Samples.append(QString(255, QChar(u'a' + i)));
    if (bigSettings)
        s.LastShowingName = QString(2500, u'g');
    const QByteArray newSettings = Crlf(s.SettingsLines());
    const QByteArray newSamples = Crlf(s.SamplesLines());
    QVERIFY(qMax(newSettings.size(), newSamples.size()) > 2500);
    QVERIFY(qMin(newSettings.size(), newSamples.size()) < 1500);
    {
        TFileSizeLimit full(limit);
        OV_CATCH(E, EOVFileError, s.Save());
        QCOMPARE(E->FileName, dir.Path(failed));
        QVERIFY2(E->Message.contains("File too large"), qPrintable(E->Message));
        QVERIFY(QString::fromStdString(E->what()).contains(dir.Path(failed)));
    }
    // A file that failed keeps its old bytes, the other one is saved all the same, and no
    // half-written file is left beside them.
    QCOMPARE(ReadBytes(dir.Path("orvelfont.ini")), settingsSaved ? newSettings : oldSettings);
    QCOMPARE(ReadBytes(dir.Path("samples.history")), samplesSaved ? newSamples : oldSamples);
    QCOMPARE(QDir(dir.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"orvelfont.ini", "samples.history"}));
}

void TestSettings::unreadableFileRefused_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<THostileFile>("kind");
    for (const QString file : {"orvelfont.ini", "samples.history"}) {
        QTest::addRow("%s FIFO", qPrintable(file)) << file << THostileFile::hfFifo;
        QTest::addRow("%s link to /dev/zero", qPrintable(file))
            << file << THostileFile::hfDevZeroLink;
        QTest::addRow("%s of 33 MB", qPrintable(file)) << file << THostileFile::hfOversize;
        QTest::addRow("%s folder", qPrintable(file)) << file << THostileFile::hfFolder;
    }
}

void TestSettings::unreadableFileRefused() {
    QFETCH(QString, file);
    QFETCH(THostileFile, kind);
    TTestDir dir;
    dir.Write("orvelfont.ini", Crlf(FirstRunLines()));
    QVERIFY(OVPlaceHostileFile(kind, dir.Path(file)));
    TOrvelFontSetting s;
    OV_CATCH(E, EOVFileError, s.Load(dir.Path("orvelfont.ini")));
    QCOMPARE(E->FileName, dir.Path(file));
    QVERIFY2(E->Message.contains(OVHostileFileMessage(kind)), qPrintable(E->Message));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
