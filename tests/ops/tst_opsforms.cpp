// The windows of install, uninstall and rename, and the text input window, driven on the
// offscreen platform: modes and what they enable, the folder check, the file-name check,
// placement, and the translated captions.

#include "fontfixtures.h"
#include "ops/formgettext.h"
#include "ops/forminstall.h"
#include "ops/formrename.h"
#include "ops/formuninstall.h"
#include "support/modalanswer.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

const QString ProgramDir = QStringLiteral(OV_PROGRAM_DIR);

void UseLanguage(const QString &Name) {
    delete OFLang;
    OFLang = new TOVLangManager(Name, ProgramDir);
}

// Answers the next message box with OK, keeping its caption and text.
void AnswerBox(QString &Caption, QString &Text) {
    WhenModal<QMessageBox>([&Caption, &Text](QMessageBox *Box) {
        Caption = Box->windowTitle();
        Text = Box->text();
        Box->button(QMessageBox::Ok)->click();
    });
}

} // namespace

class TestOpsForms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseLanguage(QStringLiteral("english")); }
    void cleanupTestCase() {
        delete OFLang;
        OFLang = nullptr;
    }

    void invalidFileNameChars_data();
    void invalidFileNameChars();
    void inputTextRefusesThenTakes();
    void inputTextWithoutValidation();
    void inputTextCancel_data();
    void inputTextCancel();
    void inputTextPlacement();

    void installModes_data();
    void installModes();
    void installFolderCheck_data();
    void installFolderCheck();
    void uninstallModes_data();
    void uninstallModes();

    void renameRows();
    void renameEdit_data();
    void renameEdit();
    void renameEditNeedsARow();
    void renameDoubleClickEdits();

    void translated();
};

void TestOpsForms::invalidFileNameChars_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("invalid");
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        QTest::newRow(qPrintable(QStringLiteral("a%1b").arg(c)))
            << QStringLiteral("a%1b").arg(c) << true;
    QTest::newRow("dots and blanks") << "My Font 1.0 . Bold" << false;
    QTest::newRow("korean") << u"나눔고딕"_qs << false;
    QTest::newRow("other punctuation") << "a-b_c#(1)&'+,;=@[]{}~" << false;
    QTest::newRow("empty") << "" << false;
}

void TestOpsForms::invalidFileNameChars() {
    QFETCH(QString, text);
    QFETCH(bool, invalid);
    QCOMPARE(OVHasInvalidFileNameChar(text), invalid);
}

// A refused name leaves the window open with the typed text; the next OK takes it.
void TestOpsForms::inputTextRefusesThenTakes() {
    QString boxCaption = "unset", boxText;
    bool stayedOpen = false;
    WhenModal<TfGetText>([&](TfGetText *Dialog) {
        Dialog->eText->setText("New:Name");
        AnswerBox(boxCaption, boxText);
        QTest::mouseClick(Dialog->btnOK, Qt::LeftButton);
        stayedOpen = Dialog->isVisible() && Dialog->eText->text() == "New:Name";
        Dialog->eText->setText("New Name");
        QTest::mouseClick(Dialog->btnOK, Qt::LeftButton);
    });
    QString text = "Old";
    QVERIFY(InputText(nullptr, "Edit", "Name:", text, true));
    QCOMPARE(text, QString("New Name"));
    QVERIFY(stayedOpen);
    QCOMPARE(boxCaption, QString());
    QCOMPARE(boxText, LangStr(LK_OVSTR_MSG_INVALID_FILENAME));
}

void TestOpsForms::inputTextWithoutValidation() {
    WhenModal<TfGetText>([](TfGetText *Dialog) {
        Dialog->eText->setText("tag: a/b");
        QTest::keyClick(Dialog->eText, Qt::Key_Return); // the default button
    });
    QString text;
    QVERIFY(InputText(nullptr, "Tags", "Tags:", text, false));
    QCOMPARE(text, QString("tag: a/b"));
}

void TestOpsForms::inputTextCancel_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
}

void TestOpsForms::inputTextCancel() {
    QFETCH(QString, how);
    WhenModal<TfGetText>([how](TfGetText *Dialog) {
        Dialog->eText->setText("typed");
        if (how == "button")
            QTest::mouseClick(Dialog->btnCancel, Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(Dialog->eText, Qt::Key_Escape);
        else
            Dialog->close();
    });
    QString text = "kept";
    QVERIFY(!InputText(nullptr, "Edit", "Name:", text, true));
    QCOMPARE(text, QString("kept"));
}

void TestOpsForms::inputTextPlacement() {
    QWidget owner;
    owner.setGeometry(101, 57, 801, 603);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QPoint expected, actual;
    QString caption, message, selected;
    WhenModal<TfGetText>([&](TfGetText *Dialog) {
        const QRect frame = owner.frameGeometry();
        expected = {frame.left() + frame.width() / 2 - Dialog->width() / 2,
                    frame.top() + frame.height() / 2 - Dialog->height() / 2};
        actual = Dialog->pos();
        caption = Dialog->windowTitle();
        message = Dialog->lMessage->text();
        selected = Dialog->eText->selectedText();
        Dialog->reject();
    });
    QString text = "Font Name";
    InputText(&owner, "Edit Name", "New name for \"a.ttf\":", text, true);
    QCOMPARE(actual, expected);
    QCOMPARE(caption, QString("Edit Name"));
    QCOMPARE(message, QString("New name for \"a.ttf\":"));
    QCOMPARE(selected, QString("Font Name"));
}

void TestOpsForms::installModes_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("mode");
    QTest::newRow("copy to the fonts folder") << 0 << 0;
    QTest::newRow("leave") << 1 << 1;
    QTest::newRow("copy to a folder") << 2 << 2;
    QTest::newRow("a setting out of range") << 7 << 0;
}

// The preset mode's button is checked on show; only mode 2 enables the folder controls;
// clicking a button sets the mode.
void TestOpsForms::installModes() {
    QFETCH(int, preset);
    QFETCH(int, mode);
    TfInstall dialog;
    dialog.SetMode(preset);
    dialog.show();
    QRadioButton *buttons[] = {dialog.rbSystem, dialog.rbLeave, dialog.rbUser};
    QCOMPARE(dialog.Mode(), mode);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(buttons[i]->isChecked(), i == mode);
    QCOMPARE(dialog.eDestFolder->isEnabled(), mode == 2);
    QCOMPARE(dialog.btnBrowse->isEnabled(), mode == 2);
    QVERIFY(dialog.btnInstall->isDefault());

    for (int next : {2, 1, 0, 2}) {
        QTest::mouseClick(buttons[next], Qt::LeftButton);
        QCOMPARE(dialog.Mode(), next);
        QCOMPARE(dialog.eDestFolder->isEnabled(), next == 2);
        QCOMPARE(dialog.btnBrowse->isEnabled(), next == 2);
    }
}

void TestOpsForms::installFolderCheck_data() {
    QTest::addColumn<QString>("folder"); // "@" stands for an existing folder
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("existing folder") << "@" << 2 << true;
    QTest::newRow("missing folder") << "@/missing" << 2 << false;
    QTest::newRow("empty") << "" << 2 << false;
    QTest::newRow("relative") << "fonts" << 2 << false;
    QTest::newRow("a file") << "@/file.ttf" << 2 << false;
    QTest::newRow("other mode ignores the folder") << "@/missing" << 1 << true;
}

void TestOpsForms::installFolderCheck() {
    QFETCH(QString, folder);
    QFETCH(int, mode);
    QFETCH(bool, accepted);
    TTestDir dir;
    dir.Write("file.ttf", "x");
    TfInstall dialog;
    dialog.SetMode(mode);
    dialog.show();
    dialog.eDestFolder->setText(folder.replace(u'@', dir.Path()));

    QString caption, text;
    if (!accepted)
        AnswerBox(caption, text);
    QTest::mouseClick(dialog.btnInstall, Qt::LeftButton);
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialog.isVisible(), !accepted);
    if (!accepted) {
        QCOMPARE(caption, dialog.windowTitle());
        QCOMPARE(text, LangStr(LK_OVSTR_MSG_INVALIDPATH));
    }
}

void TestOpsForms::uninstallModes_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("mode");
    QTest::newRow("delete") << 0 << 0;
    QTest::newRow("leave") << 1 << 1;
    QTest::newRow("back up") << 2 << 2;
    QTest::newRow("a setting out of range") << -1 << 0;
}

void TestOpsForms::uninstallModes() {
    QFETCH(int, preset);
    QFETCH(int, mode);
    TfUninstall dialog;
    const QString backup = "/home/someone/.local/share/OrvelFont/a rather long folder name/backup";
    dialog.lBackupPath->SetPath(backup);
    dialog.SetMode(preset);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QRadioButton *buttons[] = {dialog.rbDelete, dialog.rbLeave, dialog.rbBackup};
    QCOMPARE(dialog.Mode(), mode);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(buttons[i]->isChecked(), i == mode);
    QTest::mouseClick(buttons[(mode + 1) % 3], Qt::LeftButton);
    QCOMPARE(dialog.Mode(), (mode + 1) % 3);

    // The path fits its label: shortened in the middle, its end kept, the whole in the tip.
    const QString shown = dialog.lBackupPath->text();
    QVERIFY(dialog.lBackupPath->fontMetrics().horizontalAdvance(shown) <=
            dialog.lBackupPath->contentsRect().width());
    QVERIFY2(shown == backup || shown.contains(QChar(0x2026)), qPrintable(shown));
    QCOMPARE(dialog.lBackupPath->toolTip(), backup);
    QVERIFY(dialog.btnOk->isDefault());
}

void TestOpsForms::renameRows() {
    TTestDir dir;
    auto a = ReadRecord(WriteSfnt(dir, "a.TTF", "Alpha Sans"));
    auto b = ReadRecord(WriteType1(dir, "b.pfm", "Beta", true, true));
    TfRename dialog;
    dialog.Fill({a.get(), b.get()});
    QCOMPARE(dialog.lvPreview->topLevelItemCount(), 2);
    QCOMPARE(dialog.lvPreview->topLevelItem(0)->text(0), a->FileName());
    QCOMPARE(dialog.lvPreview->topLevelItem(0)->text(1), QString("Alpha Sans.TTF"));
    QCOMPARE(dialog.lvPreview->topLevelItem(1)->text(1), QString("Beta Bold Italic.pfm"));
    QCOMPARE(dialog.lvPreview->columnWidth(0), 220);
    QCOMPARE(dialog.lvPreview->columnWidth(1), 220);
    const QList<TOVRenameItem> items = dialog.Items();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[1].Record, b.get());
    QCOMPARE(items[1].NewName, QString("Beta Bold Italic.pfm"));
}

void TestOpsForms::renameEdit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");
    QTest::newRow("the extension stays as written") << "Typed" << true << "Typed.TTF";
    QTest::newRow("a typed extension is part of the name") << "x.otf" << true << "x.otf.TTF";
    QTest::newRow("empty keeps the old proposal") << "" << true << "Alpha Sans.TTF";
    QTest::newRow("cancel") << "Typed" << false << "Alpha Sans.TTF";
}

void TestOpsForms::renameEdit() {
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, result);
    TTestDir dir;
    auto a = ReadRecord(WriteSfnt(dir, "a.TTF", "Alpha Sans"));
    TfRename dialog;
    dialog.Fill({a.get()});
    dialog.show();
    QString offered, caption, message;
    WhenModal<TfGetText>([&](TfGetText *Edit) {
        offered = Edit->eText->text();
        caption = Edit->windowTitle();
        message = Edit->lMessage->text();
        Edit->eText->setText(typed);
        QTest::mouseClick(ok ? Edit->btnOK : Edit->btnCancel, Qt::LeftButton);
    });
    QTest::mouseClick(dialog.btnEdit, Qt::LeftButton);
    QCOMPARE(offered, QString("Alpha Sans"));
    QCOMPARE(caption, LangStr(LK_OVSTR_TITLE_EDIT_NAME));
    QCOMPARE(message, LangFormat(LK_OVSTR_MSG_EDIT_NAME, {QString("Alpha Sans.TTF")}));
    QCOMPARE(dialog.lvPreview->topLevelItem(0)->text(1), result);
}

// With no row selected the edit button does nothing (no window to answer comes up).
void TestOpsForms::renameEditNeedsARow() {
    TTestDir dir;
    auto a = ReadRecord(WriteSfnt(dir, "a.ttf", "Alpha"));
    TfRename dialog;
    dialog.Fill({a.get()});
    dialog.show();
    dialog.lvPreview->clearSelection();
    QTest::mouseClick(dialog.btnEdit, Qt::LeftButton);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(dialog.lvPreview->topLevelItem(0)->text(1), QString("Alpha.ttf"));
}

void TestOpsForms::renameDoubleClickEdits() {
    TTestDir dir;
    auto a = ReadRecord(WriteSfnt(dir, "a.ttf", "Alpha"));
    auto b = ReadRecord(WriteSfnt(dir, "b.ttf", "Beta"));
    TfRename dialog;
    dialog.Fill({a.get(), b.get()});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    WhenModal<TfGetText>([](TfGetText *Edit) {
        Edit->eText->setText("Second");
        QTest::mouseClick(Edit->btnOK, Qt::LeftButton);
    });
    const QRect row = dialog.lvPreview->visualItemRect(dialog.lvPreview->topLevelItem(1));
    QTest::mouseClick(dialog.lvPreview->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(dialog.lvPreview->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(dialog.lvPreview->topLevelItem(1)->text(1), QString("Second.ttf"));
    QCOMPARE(dialog.lvPreview->topLevelItem(0)->text(1), QString("Alpha.ttf"));
}

// The windows take their sections of the language file.
void TestOpsForms::translated() {
    UseLanguage(u"한글"_qs);
    TfInstall install;
    TfUninstall uninstall;
    TfRename rename;
    TfGetText getText;
    const QString installCaption = install.windowTitle();
    const QString radio = install.rbUser->text();
    const QString uninstallOk = uninstall.btnOk->text();
    const QString column = rename.lvPreview->headerItem()->text(1);
    const QString ok = getText.btnOK->text();
    UseLanguage(QStringLiteral("english"));

    QCOMPARE(installCaption, u"글꼴 설치"_qs);
    QCOMPARE(radio, u"글꼴 파일을 다음 폴더에 복사(&F):"_qs);
    QCOMPARE(uninstallOk, u"제거(&U)"_qs);
    QCOMPARE(column, u"새 이름"_qs);
    QCOMPARE(ok, u"확인"_qs);
}

QTEST_MAIN(TestOpsForms)
#include "tst_opsforms.moc"
