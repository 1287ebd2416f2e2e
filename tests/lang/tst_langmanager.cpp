// The language manager on small fixture files: lookup, escapes, encodings, choosing a
// language, translating a window of real Qt widgets, the language menu.

#include "fontlib/textfile.h"
#include "platform/oslocale.h"
#include "support/expectthrow.h"
#include "support/hostilefile.h"
#include "support/modalanswer.h"
#include "support/testdir.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/languagemenu.h"
#include "ui/qttranslations.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

QByteArray Utf8File(const QStringList &Lines) {
    return "\xEF\xBB\xBF" + Lines.join(u"\r\n"_qs).toUtf8() + "\r\n";
}

// A language folder holding the given files (name -> bytes).
void WriteLanguages(const TTestDir &Dir, const QMap<QString, QByteArray> &Files) {
    for (auto it = Files.begin(); it != Files.end(); ++it)
        Dir.Write(u"lang/"_qs + it.key(), it.value());
}

const QStringList BasicFile = {
    "; comment line",
    "[RES]",
    "copy_done=%d files copied",
    "COPY_DONE=second wins never",
    "LEAD= blank after equals",
    "TRAIL =blank before equals",
    "PATH=C:\\new\\Folder\\name",
    "UPPER=a\\Nb\\Tc",
    "DOUBLE=x\\\\ny",
    "OTHER=keep \\x and \\",
    "EQUALS=a=b=c",
    "",
    "NOEQUALS",
    "[formMain]",
    "Form.Caption=Main Title",
    "[formOther]",
    "Form.Caption=Other",
};

// A custom control that takes its caption through a property, as the program's own
// label and picture button do.
class TCaptionControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    using QWidget::QWidget;
    QString caption() const { return FCaption; }
    void setCaption(const QString &Value) { FCaption = Value; }

private:
    QString FCaption;
};

} // namespace

class TestLangManager : public QObject {
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void fileWithoutWindowSectionLoadsNothing();
    void encodings_data();
    void encodings();
    void scanListsLanguageFiles();
    void choosingALanguage();
    void unreadableFileRaises_data();
    void unreadableFileRaises();
    void translateForm();
    void translateItems();
    void langStrAndFormat();
    void langFormatDirectives_data();
    void langFormatDirectives();
    void languageMenu();
    void qtTextsFollowTheLanguage_data();
    void qtTextsFollowTheLanguage();
    void directionFollowsTheLanguage_data();
    void directionFollowsTheLanguage();
};

void TestLangManager::lookup_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("case ignored, first wins") << "COPY_DONE"
                                              << "%d files copied";
    QTest::newRow("blank after = is text") << "LEAD"
                                           << " blank after equals";
    QTest::newRow("blank before = is key") << "TRAIL "
                                           << "blank before equals";
    QTest::newRow("key without its blank") << "TRAIL"
                                           << "!!NOSTR!!";
    QTest::newRow("\\n inside a path") << "PATH"
                                       << "C:\new\\Folder\name";
    QTest::newRow("escapes in capitals") << "upper"
                                         << "a\nb\tc";
    QTest::newRow("doubled backslash") << "DOUBLE"
                                       << "x\\\ny";
    QTest::newRow("other backslashes kept") << "OTHER"
                                            << "keep \\x and \\";
    QTest::newRow("text holds =") << "EQUALS"
                                  << "a=b=c";
    QTest::newRow("line without =") << "NOEQUALS"
                                    << "!!NOSTR!!";
    QTest::newRow("missing key") << "NOT_THERE"
                                 << "!!NOSTR!!";
    QTest::newRow("comment is not a key") << "; comment line"
                                          << "!!NOSTR!!";
}

void TestLangManager::lookup() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    TTestDir dir;
    WriteLanguages(dir, {{"english.lang", Utf8File(BasicFile)}});
    TOVLangManager lang("english", dir.Path());
    QCOMPARE(lang.GetString(key), text);
    // Comments and empty lines are dropped; the form part starts at the first other header.
    QVERIFY(!lang.StringTable.contains(""));
    QCOMPARE(lang.StringTable.first(), "[RES]");
    QCOMPARE(lang.FormTable.first(), "[formMain]");
    QCOMPARE(lang.FormTable.size(), 4);
}

void TestLangManager::fileWithoutWindowSectionLoadsNothing() {
    TTestDir dir;
    WriteLanguages(dir, {{"english.lang", Utf8File({"[RES]", "COPY_DONE=copied", "[res]"})}});
    TOVLangManager lang("english", dir.Path());
    QCOMPARE(lang.GetString("COPY_DONE"), "!!NOSTR!!");
    QVERIFY(lang.StringTable.isEmpty());
    QVERIFY(lang.FormTable.isEmpty());
    QWidget form;
    form.setWindowTitle("Built in");
    lang.TranslateForm("formMain", &form);
    QCOMPARE(form.windowTitle(), "Built in");
}

void TestLangManager::encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("text");
    const QString lines = u"[RES]\r\nK=%1\r\n[formMain]\r\n"_qs;
    const QString korean = u"한글 글꼴"_qs;
    QTest::newRow("UTF-8 mark") << ("\xEF\xBB\xBF" + lines.arg(korean).toUtf8()) << QByteArray()
                                << korean;
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (QChar c : lines.arg(korean)) {
        le += char(c.unicode() & 0xFF), le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8), be += char(c.unicode() & 0xFF);
    }
    QTest::newRow("UTF-16 little endian") << le << QByteArray() << korean;
    QTest::newRow("UTF-16 big endian") << be << QByteArray() << korean;
    QTest::newRow("no mark, Western code page") << QByteArray("[RES]\nK=caf\xE9\n[formMain]\n")
                                                << QByteArray("en_US.UTF-8") << u"caf\u00E9"_qs;
    // "한글" in code page 949.
    QTest::newRow("no mark, Korean code page")
        << QByteArray("[RES]\rK=\xC7\xD1\xB1\xDB\r[formMain]\r") << QByteArray("ko_KR.UTF-8")
        << u"한글"_qs;
}

void TestLangManager::encodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, locale);
    QFETCH(QString, text);
    const QByteArray old = qgetenv("LC_ALL");
    if (!locale.isEmpty()) {
        qputenv("LC_ALL", locale);
        OVRefreshUserLocale();
    }
    TTestDir dir;
    WriteLanguages(dir, {{"x.lang", bytes}});
    TOVLangManager lang("x", dir.Path());
    const QString found = lang.GetString("K");
    if (old.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", old);
    OVRefreshUserLocale();
    QCOMPARE(found, text);
}

void TestLangManager::scanListsLanguageFiles() {
    TTestDir dir;
    WriteLanguages(dir, {{"english.lang", Utf8File(BasicFile)},
                         {"한글.lang", Utf8File(BasicFile)},
                         {"Deutsch.lang", Utf8File(BasicFile)},
                         {"notes.txt", "x"},
                         {"english.lang.bak", "x"}});
    dir.MakeDir("lang/folder.lang");
    TOVLangManager lang({}, dir.Path());
    QCOMPARE(lang.Languages, (QStringList{"Deutsch", "english", "한글"}));
    QVERIFY(lang.StringTable.isEmpty()); // nothing asked for, nothing loaded
    QCOMPARE(lang.CurrentLanguage(), QString());

    TTestDir empty;
    TOVLangManager none("english", empty.Path());
    QVERIFY(none.Languages.isEmpty());
    QCOMPARE(none.GetString("COPY_DONE"), "!!NOSTR!!");
}

void TestLangManager::choosingALanguage() {
    TTestDir dir;
    WriteLanguages(dir, {{"english.lang", Utf8File({"[RES]", "WHO=english", "[f]"})},
                         {"aaa.lang", Utf8File({"[RES]", "WHO=aaa", "[f]"})},
                         {"Korean.lang", Utf8File({"[RES]", "WHO=korean", "[f]"})}});
    TOVLangManager lang("KOREAN", dir.Path());
    QCOMPARE(lang.GetString("WHO"), "korean"); // name matched in any case
    QCOMPARE(lang.CurrentLanguage(), "Korean");
    lang.LoadLanguage("klingon");
    QCOMPARE(lang.GetString("WHO"), "english"); // unknown: english
    QCOMPARE(lang.CurrentLanguage(), "english");

    TTestDir other;
    WriteLanguages(other, {{"zzz.lang", Utf8File({"[RES]", "WHO=zzz", "[f]"})},
                           {"bbb.lang", Utf8File({"[RES]", "WHO=bbb", "[f]"})}});
    TOVLangManager noEnglish("english", other.Path());
    QCOMPARE(noEnglish.GetString("WHO"), "bbb"); // else the first found

    // With no language files the tables keep what they held.
    TOVLangManager kept("english", dir.Path());
    kept.Languages.clear();
    kept.LoadLanguage("aaa");
    QCOMPARE(kept.GetString("WHO"), "english");
}

void TestLangManager::unreadableFileRaises_data() {
    QTest::addColumn<std::optional<THostileFile>>("replacement"); // none: the file is removed
    QTest::addColumn<QString>("message");
    QTest::newRow("removed after the scan")
        << std::optional<THostileFile>() << "No such file or directory";
    for (const auto &[name, kind] : {std::pair{"FIFO", THostileFile::hfFifo},
                                     std::pair{"link to /dev/zero", THostileFile::hfDevZeroLink},
                                     std::pair{"33 MB", THostileFile::hfOversize}})
        QTest::newRow(name) << std::optional(kind) << OVHostileFileMessage(kind);
}

void TestLangManager::unreadableFileRaises() {
    QFETCH(std::optional<THostileFile>, replacement);
    QFETCH(QString, message);
    TTestDir dir;
    WriteLanguages(dir, {{"english.lang", Utf8File({"[RES]", "WHO=english", "[f]"})},
                         {"gone.lang", Utf8File({"[RES]", "WHO=gone", "[f]"})}});
    TOVLangManager lang("english", dir.Path());
    const QString path = dir.Path("lang/gone.lang");
    if (replacement)
        QVERIFY(OVPlaceHostileFile(*replacement, path));
    else
        QVERIFY(QFile::remove(path));
    OV_CATCH(E, EOVFileError, lang.LoadLanguage("gone"));
    QCOMPARE(E->FileName, path);
    QVERIFY2(E->Message.contains(message), qPrintable(E->Message));
    QVERIFY(lang.StringTable.isEmpty());
    QVERIFY(lang.FormTable.isEmpty());
}

void TestLangManager::translateForm() {
    TTestDir dir;
    WriteLanguages(dir, {{"english.lang", Utf8File({"[RES]",
                                                    "[formOther]",
                                                    "Button.btnOk=not this form",
                                                    "[FORMMAIN]",
                                                    "Form.Caption=Translated",
                                                    "Button.BTNOK=&Okay",
                                                    "button.btnCancel=lower-case kind",
                                                    "ToolButton.tbFont=   &Font\t ",
                                                    "Label.lName=Name:",
                                                    "CheckBox.chkAll=&All",
                                                    "RadioButton.rbOne=One",
                                                    "GroupBox.gbBox=Box",
                                                    "Action.acOpen=&Open File...",
                                                    "Menu.miFile=&File",
                                                    "Hint.btnOk=Close the window",
                                                    "PngHint.acOpen=Open a file",
                                                    "TextHint.eSearch=Search",
                                                    "TabSheet.tsGeneral=General",
                                                    "OVLabel.lCustom=<b>Custom</b>",
                                                    "Caption.eText=typed",
                                                    "Button.noSuchControl=ignored",
                                                    "Button=no dot",
                                                    "Label.lNoValue",
                                                    "[formNext]",
                                                    "Label.lName=from the next section"})}});
    TOVLangManager lang("english", dir.Path());

    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto add = [&](QWidget *w, const char *name) {
        w->setObjectName(name);
        layout->addWidget(w);
        return w;
    };
    auto *ok = static_cast<QPushButton *>(add(new QPushButton("OK"), "btnOk"));
    auto *cancel = static_cast<QPushButton *>(add(new QPushButton("Cancel"), "btnCancel"));
    auto *font = static_cast<QToolButton *>(add(new QToolButton, "tbFont"));
    auto *name = static_cast<QLabel *>(add(new QLabel("Nm"), "lName"));
    auto *all = static_cast<QCheckBox *>(add(new QCheckBox, "chkAll"));
    auto *box = static_cast<QGroupBox *>(add(new QGroupBox, "gbBox"));
    auto *one = new QRadioButton(box);
    one->setObjectName("rbOne");
    auto *search = static_cast<QLineEdit *>(add(new QLineEdit, "eSearch"));
    auto *text = static_cast<QLineEdit *>(add(new QLineEdit, "eText"));
    auto *tabs = static_cast<QTabWidget *>(add(new QTabWidget, "pcPages"));
    auto *general = new QWidget;
    general->setObjectName("tsGeneral");
    tabs->addTab(general, "Gen");
    auto *custom = static_cast<TCaptionControl *>(add(new TCaptionControl, "lCustom"));
    auto *noValue = static_cast<QLabel *>(add(new QLabel("keep"), "lNoValue"));
    auto *open = new QAction("Open", &form);
    open->setObjectName("acOpen");
    auto *openButton = static_cast<QToolButton *>(add(new QToolButton, "btnOpen"));
    openButton->setDefaultAction(open);
    auto *file = new QMenu("File", &form);
    file->setObjectName("miFile");

    lang.TranslateForm("formMain", &form);
    QCOMPARE(form.windowTitle(), "Translated");
    QCOMPARE(ok->text(), "&Okay");      // name matched in any case
    QCOMPARE(cancel->text(), "Cancel"); // kind "button" is not a kind
    QCOMPARE(font->text(), " &Font ");  // trimmed, one blank each side
    QCOMPARE(name->text(), "Name:");    // the next section is not read
    QCOMPARE(all->text(), "&All");
    QCOMPARE(one->text(), "One");
    QCOMPARE(box->title(), "Box");
    QCOMPARE(open->text(), "&Open File...");
    QCOMPARE(openButton->text(), "Open File"); // bound controls follow the action
    QCOMPARE(file->title(), "&File");
    QCOMPARE(ok->toolTip(), "Close the window");
    QCOMPARE(open->toolTip(), "Open a file");
    QCOMPARE(search->placeholderText(), "Search");
    QCOMPARE(tabs->tabText(0), "General");
    QCOMPARE(custom->caption(), "<b>Custom</b>");
    QCOMPARE(text->text(), "typed");
    QCOMPARE(noValue->text(), ""); // a line without "=" gives an empty value

    // Unknown form names change nothing.
    ok->setText("OK");
    lang.TranslateForm("formMissing", &form);
    QCOMPARE(ok->text(), "OK");
}

void TestLangManager::translateItems() {
    TTestDir dir;
    WriteLanguages(
        dir, {{"english.lang",
               Utf8File({"[RES]", "[formItems]", "ListViewCols.lvPreview=Old Name;New Name",
                         "ComboBox.cbRange=All;;Even;Extra", "ListBox.lbList=first;",
                         "RadioGroupItems.rgMode=Copy;Leave;Move", "RadioGroupItems.bgButtons=A;B",
                         "ButtonBar.tabBar=Tab 1;Tab 2", "ComboBox.cbEmpty="})}});
    TOVLangManager lang("english", dir.Path());

    QWidget form;
    auto *tree = new QTreeWidget(&form);
    tree->setObjectName("lvPreview");
    tree->setHeaderLabels({"a", "b", "c"});
    auto *combo = new QComboBox(&form);
    combo->setObjectName("cbRange");
    combo->addItems({"1", "2", "3"});
    auto *list = new QListWidget(&form);
    list->setObjectName("lbList");
    list->addItems({"x", "y", "z"});
    auto *group = new QGroupBox(&form);
    group->setObjectName("rgMode");
    auto *r1 = new QRadioButton("r1", group);
    auto *r2 = new QRadioButton("r2", group);
    auto *buttons = new QButtonGroup(&form);
    buttons->setObjectName("bgButtons");
    auto *b1 = new QPushButton("b1", &form), *b2 = new QPushButton("b2", &form);
    buttons->addButton(b1);
    buttons->addButton(b2);
    auto *tabs = new QTabWidget(&form);
    tabs->setObjectName("tabBar");
    tabs->addTab(new QWidget, "t1");
    tabs->addTab(new QWidget, "t2");
    tabs->addTab(new QWidget, "t3");
    auto *empty = new QComboBox(&form);
    empty->setObjectName("cbEmpty");
    empty->addItems({"e1", "e2"});

    lang.TranslateForm("formItems", &form);
    QCOMPARE(tree->headerItem()->text(0), "Old Name");
    QCOMPARE(tree->headerItem()->text(1), "New Name");
    QCOMPARE(tree->headerItem()->text(2), "c"); // two pieces leave the third column
    QCOMPARE(combo->count(), 3);                // the number of items never changes
    QCOMPARE(combo->itemText(0), "All");
    QCOMPARE(combo->itemText(1), ""); // two ";" give an empty piece
    QCOMPARE(combo->itemText(2), "Even");
    QCOMPARE(list->item(0)->text(), "first");
    QCOMPARE(list->item(1)->text(), ""); // a closing ";" gives an empty last piece
    QCOMPARE(list->item(2)->text(), "z");
    QCOMPARE(r1->text(), "Copy");
    QCOMPARE(r2->text(), "Leave");
    QCOMPARE(b1->text(), "A");
    QCOMPARE(b2->text(), "B");
    QCOMPARE(tabs->tabText(1), "Tab 2");
    QCOMPARE(tabs->tabText(2), "t3");
    QCOMPARE(empty->itemText(0), ""); // an empty value is one empty piece
    QCOMPARE(empty->itemText(1), "e2");
}

void TestLangManager::langStrAndFormat() {
    QCOMPARE(LangStr("COPY_DONE"), "!!NOSTR!!"); // no manager yet
    TTestDir dir;
    WriteLanguages(dir, {{"english.lang", Utf8File(BasicFile)}});
    TOVLangManager lang("english", dir.Path());
    OFLang = &lang;
    const QString copied = LangFormat(LK_COPY_DONE, {3});
    OFLang = nullptr;
    QCOMPARE(copied, "3 files copied");
}

// A translation may write any printf directive for the arguments the program passes; here
// a number, a text and a number, as "%d font(s) added to the set \"%s\"" is filled.
void TestLangManager::langFormatDirectives_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "%d fonts in \"%s\" (100%%)"
                           << "42 fonts in \"Logos\" (100%)";
    QTest::newRow("width and flags") << "[%5d|%-7s|%03d]"
                                     << "[   42|Logos  |065]";
    QTest::newRow("signs") << "%+d %s % d"
                           << "+42 Logos  65";
    QTest::newRow("precision") << "%d %.3s"
                               << "42 Log";
    QTest::newRow("hexadecimal") << "%x %s %#X"
                                 << "2a Logos 0X41";
    QTest::newRow("octal") << "%o %s %#o"
                           << "52 Logos 0101";
    QTest::newRow("character") << "%i %10s%c"
                               << "42      LogosA";
    QTest::newRow("length modifier") << "%ld %s %lu"
                                     << "42 Logos 65";
    QTest::newRow("escapes still apply") << "%d\\n%s"
                                         << "42\nLogos";
    // What does not fit is shown as written, never half filled.
    QTest::newRow("text for a number") << "%s fonts"
                                       << "%s fonts";
    QTest::newRow("one directive too many") << "%d %s %d %d"
                                            << "%d %s %d %d";
    QTest::newRow("unknown conversion") << "%d %y"
                                        << "%d %y";
    QTest::newRow("pointer refused") << "%p"
                                     << "%p";
    QTest::newRow("ends in a percent sign") << "%d%"
                                            << "%d%";
}

void TestLangManager::langFormatDirectives() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TTestDir dir;
    WriteLanguages(dir, {{"english.lang", Utf8File({"[RES]", "SETFONT_ADDED=" + text, "[formMain]",
                                                    "Form.Caption=x"})}});
    TOVLangManager lang("english", dir.Path());
    OFLang = &lang;
    const QString filled = LangFormat(LK_SETFONT_ADDED, {42, "Logos", 65});
    OFLang = nullptr;
    QCOMPARE(filled, expected);
}

void TestLangManager::languageMenu() {
    TTestDir dir;
    WriteLanguages(dir, {{"english.lang", Utf8File({"[RES]", "OVSTR_APPLY_LANG=Applied",
                                                    "[formMain]", "Form.Caption=English"})},
                         {"R&D.lang", Utf8File({"[RES]", "OVSTR_APPLY_LANG=Angewendet",
                                                "[formMain]", "Form.Caption=Deutsch"})}});
    TOVLangManager lang("english", dir.Path());
    OFLang = &lang;

    QWidget main;
    main.setWindowTitle("OrvelFont");
    QMenu menu;
    QString chosen;
    QActionGroup *group = OVBuildLanguageMenu(&menu, lang, "ENGLISH", [&](const QString &Name) {
        chosen = Name;
        OVApplyLanguage(&main, Name);
    });
    const QList<QAction *> items = menu.actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->data().toString(), "english");
    QCOMPARE(items[1]->text(), "R&&D"); // shown with its "&"
    QVERIFY(items[0]->isChecked());     // compared without regard to case
    QVERIFY(group->isExclusive());

    QString boxTitle, boxText;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        boxTitle = box->windowTitle();
        boxText = box->text();
        box->accept();
    });
    items[1]->trigger();
    OFLang = nullptr;
    QCOMPARE(chosen, "R&D");
    QVERIFY(items[1]->isChecked());
    QVERIFY(!items[0]->isChecked());
    QCOMPARE(main.windowTitle(), "Deutsch"); // translated again with "formMain"
    QCOMPARE(boxTitle, "Deutsch");
    QCOMPARE(boxText, "Angewendet");

    // A setting naming no file checks nothing.
    QMenu other;
    OVBuildLanguageMenu(&other, lang, "klingon", {});
    for (QAction *a : other.actions())
        QVERIFY(!a->isChecked());
}

namespace {

bool HasHangul(const QString &Text) {
    return std::any_of(Text.begin(), Text.end(),
                       [](QChar C) { return C.unicode() >= 0xAC00 && C.unicode() <= 0xD7A3; });
}

// What Qt itself writes: a standard button, and texts of its own file dialog.
QStringList QtTexts() {
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    return {buttons.button(QDialogButtonBox::Ok)->text(),
            buttons.button(QDialogButtonBox::Cancel)->text(), files.labelText(QFileDialog::LookIn),
            files.labelText(QFileDialog::Reject)};
}

} // namespace

// Qt's own texts take the language file's locale, from Korean to the language chosen next;
// one whose locale is unknown or missing leaves Qt's English rather than the last one's.
void TestLangManager::qtTextsFollowTheLanguage_data() {
    QTest::addColumn<QString>("locale"); // the file's LOCALE line; empty: none
    QTest::addColumn<bool>("korean");
    QTest::newRow("locale name") << "LOCALE=ko" << true;
    QTest::newRow("with territory, blanks") << "LOCALE= ko_KR " << true;
    QTest::newRow("Windows identifier") << "LOCALE=1042" << true;
    QTest::newRow("English") << "LOCALE=en" << false;
    QTest::newRow("none") << QString() << false;
    QTest::newRow("unknown name") << "LOCALE=klingon" << false;
    QTest::newRow("unknown identifier") << "LOCALE=99999" << false;
}

void TestLangManager::qtTextsFollowTheLanguage() {
    QFETCH(QString, locale);
    QFETCH(bool, korean);
    QVERIFY2(
        QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_ko.qm"_qs),
        "qt6-translations-l10n is missing: scripts/setup-deps.sh installs it");
    const QStringList english = QtTexts();

    TTestDir dir;
    QStringList chosen = {"[RES]", "OVSTR_APPLY_LANG=Applied", "[formMain]", "Form.Caption=x"};
    if (!locale.isEmpty())
        chosen.insert(1, locale);
    WriteLanguages(dir, {{"korean.lang", Utf8File({"[RES]", "LOCALE=ko", "OVSTR_APPLY_LANG=x",
                                                   "[formMain]", "Form.Caption=x"})},
                         {"chosen.lang", Utf8File(chosen)}});
    TOVLangManager lang("korean", dir.Path());
    OFLang = &lang;
    QVERIFY(OVLoadQtTranslations(lang.Locale()));
    QVERIFY(HasHangul(QtTexts().join(u' ')));

    // The switch: the message that tells of it already speaks the new language.
    QWidget main;
    QString okOfTheMessage;
    const TWindowAnswer<QMessageBox> told([&](QMessageBox &Box) {
        okOfTheMessage = Box.button(QMessageBox::Ok)->text();
        Box.accept();
    });
    OVApplyLanguage(&main, "chosen");
    OFLang = nullptr;
    const QStringList after = QtTexts();
    OVLoadQtTranslations(QLocale::c());
    QVERIFY(told.Answered());
    QCOMPARE(HasHangul(okOfTheMessage), korean);
    if (korean) {
        for (const QString &text : after)
            QVERIFY2(HasHangul(text), qPrintable(text));
    } else {
        QCOMPARE(after, english);
        QCOMPARE(okOfTheMessage, english.first());
    }
}

// The windows' direction follows the language chosen, from a right-to-left one to the next:
// the file's DIRECTION, else Qt's catalogue for its locale.
void TestLangManager::directionFollowsTheLanguage_data() {
    QTest::addColumn<QStringList>("lines"); // of the chosen file's [RES]
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("rtl") << QStringList{"DIRECTION=rtl"} << true;
    QTest::newRow("in capitals, blanks") << QStringList{"DIRECTION= RTL "} << true;
    QTest::newRow("ltr") << QStringList{"DIRECTION=ltr"} << false;
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("anything else") << QStringList{"DIRECTION=up"} << false;
    // Qt's Arabic catalogue says right to left by itself.
    QTest::newRow("Qt's catalogue") << QStringList{"LOCALE=ar"} << true;
    QTest::newRow("English catalogue") << QStringList{"LOCALE=en"} << false;
}

void TestLangManager::directionFollowsTheLanguage() {
    QFETCH(QStringList, lines);
    QFETCH(bool, rightToLeft);
    QVERIFY(
        QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_ar.qm"_qs));
    TTestDir dir;
    QStringList chosen = {"[RES]", "OVSTR_APPLY_LANG=Applied", "[formMain]", "Form.Caption=x"};
    for (const QString &line : lines)
        chosen.insert(1, line);
    WriteLanguages(
        dir, {{"hebrew.lang", Utf8File({"[RES]", "LOCALE=he", "DIRECTION=rtl", "OVSTR_APPLY_LANG=x",
                                        "[formMain]", "Form.Caption=x"})},
              {"chosen.lang", Utf8File(chosen)}});
    TOVLangManager lang("hebrew", dir.Path());
    OFLang = &lang;
    QWidget main;
    OVFollowLanguage(lang);
    QCOMPARE(main.layoutDirection(), Qt::RightToLeft);
    const TWindowAnswer<QMessageBox> told([](QMessageBox &Box) { Box.accept(); });
    OVApplyLanguage(&main, "chosen");
    OFLang = nullptr;
    const Qt::LayoutDirection after = main.layoutDirection();
    OVLoadQtTranslations(QLocale::c());
    QGuiApplication::setLayoutDirection(Qt::LayoutDirectionAuto);
    QVERIFY(told.Answered());
    QCOMPARE(after, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

QTEST_MAIN(TestLangManager)
#include "tst_langmanager.moc"
