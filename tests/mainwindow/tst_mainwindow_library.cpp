// The library commands and the tag bar on the real main window, offscreen: a program
// folder made for the test (with the language files), sandboxed home and XDG folders,
// folders of real font files, the real pane and its menus, the real dialogs answered as
// a user answers them, and the library and tags files read back from the disk.

#include "app/fill/ovlibraryfill.h"
#include "app/formmain.h"
#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/tags/ovtagbutton.h"
#include "app/tags/ovtags.h"
#include "fontview/ovfontlistview.h"
#include "ops/formgettext.h"
#include "support/modalanswer.h"
#include "support/sandbox.h"
#include "support/testdir.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/message.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// What the name window showed, and the text typed into it (none: Cancel).
struct TTyped {
    QString Caption, Message, Offered;
};

std::unique_ptr<TWindowAnswer<TfGetText>> TypeText(std::optional<QString> Text,
                                                   TTyped *Seen = nullptr) {
    return std::make_unique<TWindowAnswer<TfGetText>>([Text, Seen](TfGetText &Window) {
        if (Seen)
            *Seen = {Window.windowTitle(), Window.lMessage->text(), Window.eText->text()};
        if (!Text) {
            Window.btnCancel->click();
            return;
        }
        Window.eText->setText(*Text);
        Window.btnOK->click();
    });
}

std::unique_ptr<TWindowAnswer<QMessageBox>> AnswerBox(QMessageBox::StandardButton Button,
                                                      QString *Text = nullptr) {
    return std::make_unique<TWindowAnswer<QMessageBox>>([Button, Text](QMessageBox &Box) {
        if (Text)
            *Text = Box.text();
        Box.button(Button)->click();
    });
}

std::unique_ptr<TWindowAnswer<QFileDialog>> ChooseFolder(const QString &Folder) {
    return std::make_unique<TWindowAnswer<QFileDialog>>([Folder](QFileDialog &Dialog) {
        // Typed, as the dialog reads its folder list while it is up.
        Dialog.setDirectory(Folder);
        if (auto *Name = Dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            Name->setText(Folder);
        QMetaObject::invokeMethod(&Dialog, "accept");
    });
}

// The object names of a menu's visible items.
QStringList VisibleItems(const QMenu &Menu) {
    QStringList Names;
    for (const QAction *Item : Menu.actions())
        if (Item->isVisible() && !Item->isSeparator())
            Names << Item->objectName();
    return Names;
}

// The texts of the program's language files for the tables, made before any window.
class TLanguage {
public:
    explicit TLanguage(const QString &ProgramFolder)
        : FManager(QStringLiteral("english"), ProgramFolder)
        , FOld(std::exchange(OFLang, &FManager)) {}
    ~TLanguage() { OFLang = FOld; }
    TLanguage(const TLanguage &) = delete;
    TLanguage &operator=(const TLanguage &) = delete;

private:
    TOVLangManager FManager;
    TOVLangManager *FOld;
};

QString Notice() {
    return fMessage ? fMessage->Text() : QString();
}

// The next notice starts from nothing.
void ForgetNotice() {
    delete fMessage;
}

} // namespace

class TestMainWindowLibrary : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> FSandbox;
    QString FProgram;
    QString FFonts;
    QString FDataFolder;

    QString Fonts(const QString &Relative) const { return FFonts + u'/' + Relative; }
    QString DataFile(const char *Name) const { return FDataFolder + u'/' + QLatin1String(Name); }

    std::unique_ptr<TfMain> NewWindow() {
        auto Main = std::make_unique<TfMain>(FProgram);
        FDataFolder = Main->DataFolder;
        Main->show();
        if (!QTest::qWaitForWindowExposed(Main.get()))
            qWarning("the main window was never exposed");
        return Main;
    }

    // The library as saved.
    std::unique_ptr<TOVOrvelFontLibrary> Saved() {
        auto Library = std::make_unique<TOVOrvelFontLibrary>();
        Library->Load(DataFile("library.xml")); // raises for a file that is not well-formed
        return Library;
    }

    TOVTreePanelItems &Section(TfMain &Main, int Index) {
        return Main.pLibrary->GetSections(Index)->Items();
    }

    TOVTreePanelItem *Item(TfMain &Main, int Section, const QString &Caption) {
        TOVTreePanelItems &Items = this->Section(Main, Section);
        const int i = Items.IndexOfCaption(Caption);
        return i < 0 ? nullptr : Items[i];
    }

    // A group Name holding Folders, straight into the library and the pane.
    TOVTreePanelItem *MakeGroup(TfMain &Main, const QString &Name, const QStringList &Folders) {
        Main.Library->AddGroup(Name);
        for (const QString &Folder : Folders)
            Main.Library->AddFolder(Name, Folder);
        OVRebuildLibraryPane(*Main.pLibrary, *Main.Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItem *Group = Item(Main, 0, Name);
        Group->SetExpanded(true);
        return Group;
    }

    TOVTreePanelItem *MakeSet(TfMain &Main, const QString &Name, const QStringList &Files) {
        Main.Library->AddSet(Name);
        for (const QString &File : Files)
            Main.Library->AddFontToSet(Name, File, QString());
        OVRebuildLibraryPane(*Main.pLibrary, *Main.Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        return Item(Main, 1, Name);
    }

    [[nodiscard]] bool Shows(TfMain &Main, TOVTreePanelItem *Target) {
        QSignalSpy Shown(&Main, &TfMain::LibraryItemShown);
        Main.pLibrary->SetFocusedItem(Target);
        // The item shown at the window's first show may come first: the pane's own notice
        // is waited for too.
        return QTest::qWaitFor(
            [&] {
                return !Shown.isEmpty() && !Main.Fill().Busy() &&
                       !Main.pLibrary->ChangeTimer().isActive();
            },
            20000);
    }

    QStringList MasterFiles(TfMain &Main) {
        QStringList Files;
        for (int i = 0; i < Main.Fill().MasterFonts().Count(); ++i)
            Files << Main.Fill().MasterFonts()[i]->FileName();
        Files.removeDuplicates();
        Files.sort();
        return Files;
    }

    QStringList RowFiles(TfMain &Main) {
        QStringList Files;
        for (int i = 0; i < Main.FontListView->Fonts().Count(); ++i)
            Files << Main.FontListView->Fonts()[i]->FileName();
        Files.sort();
        return Files;
    }

    void Mark(TfMain &Main, const QStringList &Files) {
        const TOVFontList &Rows = Main.FontListView->Fonts();
        for (const QString &File : Files)
            Main.FontListView->Select(Rows.IndexOfFileName(File), true, true);
    }

    // Right-clicks Target (none: empty space below the items) and chooses the item named
    // Choice from the pane's menu (none: closes it). The menu's visible items.
    QStringList PaneMenu(TfMain &Main, TOVTreePanelItem *Target, const QString &Choice = {}) {
        QPoint At(40, Main.pLibrary->height() - 5);
        if (Target)
            At = Main.pLibrary->GetItemRect(Target).center();
        QStringList Offered;
        const TWindowAnswer<QMenu> Menu([&](QMenu &Popup) {
            Offered = VisibleItems(Popup);
            const QList<QAction *> Items = Popup.actions();
            const auto Chosen = std::find_if(Items.begin(), Items.end(), [&](QAction *Item) {
                return !Choice.isEmpty() && Item->objectName() == Choice && Item->isVisible();
            });
            if (Chosen == Items.end()) {
                Popup.close();
                return;
            }
            Popup.setActiveAction(*Chosen);
            QTest::keyClick(&Popup, Qt::Key_Return);
        });
        QContextMenuEvent Event(QContextMenuEvent::Mouse, At, Main.pLibrary->mapToGlobal(At));
        QCoreApplication::sendEvent(Main.pLibrary, &Event);
        return Offered;
    }

    // The actions of the pane's menu are the window's; chosen there, they act on the item
    // right-clicked.
    void Choose(TfMain &Main, TOVTreePanelItem *Target, QAction *Action) {
        const QStringList Offered = PaneMenu(Main, Target, Action->objectName());
        QVERIFY2(Offered.contains(Action->objectName()),
                 qPrintable(Action->objectName() + u" not in: "_qs + Offered.join(u' ')));
    }

    QStringList ButtonTags(TfMain &Main) {
        QStringList Tags;
        for (const TfMain::TTagEntry &Entry : Main.TagButtons)
            if (Entry.Button)
                Tags << Entry.Tag;
        return Tags;
    }

    QStringList MenuTags(TfMain &Main) {
        emit Main.pmMoreTags->aboutToShow();
        QStringList Tags;
        for (const QAction *Item : Main.pmMoreTags->actions())
            Tags << Item->data().toString();
        return Tags;
    }

    TOVTagButton *TagButton(TfMain &Main, const QString &Tag) {
        for (const TfMain::TTagEntry &Entry : Main.TagButtons)
            if (Entry.Tag == Tag)
                return Entry.Button;
        return nullptr;
    }

    // Drags Urls over Target (a pane item) and drops them when Drop; whether the pane
    // took the drag there, and with which action.
    std::pair<bool, Qt::DropAction> Drag(TfMain &Main, TOVTreePanelItem *Target,
                                         const QList<QUrl> &Urls, bool Drop) {
        QMimeData Data;
        Data.setUrls(Urls);
        const QPoint At = Main.pLibrary->GetItemRect(Target).center();
        const Qt::DropActions Possible = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        // Shift held: the file manager proposes a move, and taking one would have it
        // delete the folders.
        QDragEnterEvent Enter(At, Possible, &Data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(Main.pLibrary, &Enter);
        QDragMoveEvent Move(At, Possible, &Data, Qt::LeftButton, Qt::ShiftModifier);
        if (Move.proposedAction() != Qt::MoveAction)
            qWarning("no move proposed: the drop action is not put to the test");
        QCoreApplication::sendEvent(Main.pLibrary, &Move);
        const std::pair Taken{Move.isAccepted(), Move.dropAction()};
        if (Drop) {
            QDropEvent Dropped(At, Possible, &Data, Qt::LeftButton, Qt::ShiftModifier);
            QCoreApplication::sendEvent(Main.pLibrary, &Dropped);
        } else {
            QDragLeaveEvent Leave;
            QCoreApplication::sendEvent(Main.pLibrary, &Leave);
        }
        return Taken;
    }

private slots:
    void initTestCase() {
        // Qt's own dialogs, never a desktop portal, so that the test can answer them.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        FSandbox = std::make_unique<TSandbox>();
        FSandbox->Apply(); // home, XDG folders and a font configuration of its own
        FProgram = FSandbox->MakeDir(QStringLiteral("program"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/lang"), FProgram + QStringLiteral("/lang"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/skin"), FProgram + QStringLiteral("/skin"));

        // Real fonts, linked: a/ two, b/ two, c/ one, and one lying alone in d/.
        const QString Dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
        const QList<std::pair<const char *, const char *>> Links = {
            {"a/sans.ttf", "DejaVuSans.ttf"},     {"a/sansbold.ttf", "DejaVuSans-Bold.ttf"},
            {"b/serif.ttf", "DejaVuSerif.ttf"},   {"b/serifbold.ttf", "DejaVuSerif-Bold.ttf"},
            {"c/mono.ttf", "DejaVuSansMono.ttf"}, {"d/monobold.ttf", "DejaVuSansMono-Bold.ttf"},
        };
        FFonts = FSandbox->MakeDir(QStringLiteral("fonts"));
        for (const auto &[Link, Target] : Links) {
            if (!QFile::exists(Dejavu + QLatin1String(Target)))
                QSKIP("fonts-dejavu-core is needed");
            QDir().mkpath(QFileInfo(Fonts(QLatin1String(Link))).path());
            QVERIFY(QFile::link(Dejavu + QLatin1String(Target), Fonts(QLatin1String(Link))));
        }
        // A collection, for the cases that need one.
        const QString Cjk =
            QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
        if (QFile::exists(Cjk)) {
            QDir().mkpath(Fonts(QStringLiteral("e")));
            QFile::link(Cjk, Fonts(QStringLiteral("e/cjk.ttc")));
        }
    }

    void cleanup() {
        // Each case starts from a first run.
        QDir(FProgram + QStringLiteral("/userdata")).removeRecursively();
    }

    // --- Menus -------------------------------------------------------------------------------

    void paneMenuOffersByItem_data() {
        const TLanguage Lang(FProgram);
        QTest::addColumn<int>("Section");
        QTest::addColumn<QString>("Caption"); // empty: below the items
        QTest::addColumn<QStringList>("Offered");
        QTest::newRow("empty space")
            << 0 << QString() << QStringList{"acLibraryAddGroup", "acLibraryAddSet"};
        QTest::newRow("installed") << 0 << LangStr(LK_INSTALLED) << QStringList();
        QTest::newRow("group") << 0 << QStringLiteral("G")
                               << QStringList{"acLibraryAddFolder", "acLibraryRename",
                                              "acLibraryDeleteGroup"};
        QTest::newRow("folder") << 0 << QStringLiteral("a") << QStringList{"acLibraryRemoveFolder"};
        QTest::newRow("set") << 1 << LangStr(LK_SAMPLE_SET)
                             << QStringList{"acLibraryRename", "acLibraryDeleteSet"};
    }

    void paneMenuOffersByItem() {
        QFETCH(int, Section);
        QFETCH(QString, Caption);
        QFETCH(QStringList, Offered);
        auto Main = NewWindow();
        MakeGroup(*Main, QStringLiteral("G"), {Fonts(QStringLiteral("a"))});
        TOVTreePanelItem *Target = Caption.isEmpty() ? nullptr : Item(*Main, Section, Caption);
        QVERIFY(Caption.isEmpty() || Target);
        // A menu with nothing to offer may not come up at all.
        QSignalSpy Opened(Main->pmLibrary, &QMenu::aboutToShow);
        QStringList Shown;
        connect(Main->pmLibrary, &QMenu::aboutToShow, this,
                [&] { Shown = VisibleItems(*Main->pmLibrary); });
        PaneMenu(*Main, Target);
        QCOMPARE(Opened.count(), 1);
        QCOMPARE(Shown, Offered);
        QCOMPARE(Main->pLibrary->PopupItem(), Target);
    }

    void plusMenuFollowsFocus_data() {
        const TLanguage Lang(FProgram);
        QTest::addColumn<int>("Section");
        QTest::addColumn<QString>("Caption");
        QTest::addColumn<bool>("AddFolder");
        QTest::newRow("installed") << 0 << LangStr(LK_INSTALLED) << false;
        QTest::newRow("group") << 0 << QStringLiteral("G") << true;
        QTest::newRow("folder") << 0 << QStringLiteral("a") << true;
        QTest::newRow("set") << 1 << LangStr(LK_SAMPLE_SET) << false;
    }

    void plusMenuFollowsFocus() {
        QFETCH(int, Section);
        QFETCH(QString, Caption);
        QFETCH(bool, AddFolder);
        auto Main = NewWindow();
        // Inside the screen, so that the menu need not move to fit; focus alone matters.
        Main->setGeometry(0, 0, Main->minimumWidth(), 450);
        Main->pLibrary->OnChange = nullptr;
        MakeGroup(*Main, QStringLiteral("G"), {Fonts(QStringLiteral("a"))});
        Main->pLibrary->SetFocusedItem(Item(*Main, Section, Caption));
        // A pane menu seen before hides items the "+" menu offers.
        PaneMenu(*Main, Item(*Main, 1, LangStr(LK_SAMPLE_SET)));
        QVERIFY(Main->btnLibraryAdd->isEnabled());
        // The button drops its menu down (and waits for it) as it is pressed.
        QStringList Offered;
        QRect Where;
        const TWindowAnswer<QMenu> Look([&](QMenu &Menu) {
            Offered = VisibleItems(Menu);
            Where = Menu.geometry();
            Menu.close();
        });
        QTest::mousePress(Main->btnLibraryAdd, Qt::LeftButton);
        QTest::mouseRelease(Main->btnLibraryAdd, Qt::LeftButton);
        QVERIFY(Look.Answered());
        QCOMPARE(Offered,
                 (QStringList{"acLibraryAddGroup", "acLibraryAddSet", "acLibraryAddFolder"}));
        QCOMPARE(Main->acLibraryAddFolder->isEnabled(), AddFolder);
        // Upward, from the button's left edge to the top edge of the bar that holds it.
        const QPoint BarTop = Main->pBottom->mapToGlobal(QPoint(Main->btnLibraryAdd->x(), 0));
        QCOMPARE(Where.bottomLeft() + QPoint(0, 1), BarTop);
    }

    // --- Groups and sets ------------------------------------------------------------------------

    void addGroupOrSet_data() {
        const TLanguage Lang(FProgram);
        QTest::addColumn<bool>("IsSet");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Added"); // empty: nothing added
        QTest::addColumn<QString>("Notice");
        const QString Hostile = QStringLiteral("<Serif & \"Sans\"> 'x' ]]>");
        const QString Unusable = LangFormat(LK_OVSTR_NAME_NOT_USABLE, {255});
        for (const bool IsSet : {false, true}) {
            const QString Existing = LangStr(IsSet ? LK_SAMPLE_SET : LK_SAMPLE_GROUP);
            const char *Kind = IsSet ? "set: " : "group: ";
            auto Row = [&](const char *Name) -> QTestData & {
                return QTest::newRow((Kind + QByteArray(Name)).constData());
            };
            Row("new") << IsSet << QStringLiteral("Scripts") << QStringLiteral("Scripts")
                       << QString();
            Row("XML-special characters") << IsSet << Hostile << Hostile << QString();
            Row("blanks around") << IsSet << QStringLiteral("  Logos \t") << QStringLiteral("Logos")
                                 << QString();
            Row("name exists") << IsSet << Existing << QString() << LangStr(LK_NAME_EXISTS);
            Row("other letter case")
                << IsSet << Existing.toUpper() << Existing.toUpper() << QString();
            Row("blanks only") << IsSet << QStringLiteral("   ") << QString() << QString();
            Row("very long") << IsSet << QString(3000, u'n') << QString() << Unusable;
            Row("control character")
                << IsSet << QStringLiteral("a\u0001b") << QString() << Unusable;
            Row("unpaired surrogate") << IsSet << QString(QChar(0xD800)) << QString() << Unusable;
        }
    }

    void addGroupOrSet() {
        QFETCH(bool, IsSet);
        QFETCH(QString, Typed);
        QFETCH(QString, Added);
        QFETCH(QString, Notice);
        auto Main = NewWindow();
        TOVTreePanelItems &Items = Section(*Main, IsSet ? 1 : 0);
        const int Before = Items.Count();
        TTyped Seen;
        const auto Answer = TypeText(Typed, &Seen);
        (IsSet ? Main->acLibraryAddSet : Main->acLibraryAddGroup)->trigger();
        QVERIFY(Answer->Answered());
        QCOMPARE(Seen.Caption, LangStr(IsSet ? LK_NEW_SET : LK_NEW_GROUP));
        QCOMPARE(Seen.Offered, LangStr(IsSet ? LK_SET_NAME : LK_GROUP_NAME));
        QCOMPARE(::Notice(), Notice);
        if (Added.isEmpty()) {
            QCOMPARE(Items.Count(), Before);
            QVERIFY(!QFile::exists(DataFile("library.xml")));
            return;
        }
        QCOMPARE(Items.Count(), Before + 1);
        QCOMPARE(Items[Before]->Caption(), Added);
        QCOMPARE(Items[Before]->ImageIndex(), IsSet ? liSet : liGroup);
        // Saved at once, and read back as it was typed.
        const auto Library = Saved();
        QStringList Names;
        if (IsSet) {
            QList<TOVSetEntry> Sets;
            Library->GetSets(Sets);
            for (const TOVSetEntry &Set : Sets)
                Names << Set.Name;
        } else {
            Library->GetGroupNames(Names);
        }
        QCOMPARE(Names.size(), IsSet ? Before + 1 : Before); // "Installed" is no group
        QCOMPARE(Names.last(), Added);
    }

    void cancelAddsNothing() {
        auto Main = NewWindow();
        const auto Answer = TypeText(std::nullopt);
        Main->acLibraryAddGroup->trigger();
        QVERIFY(Answer->Answered());
        QCOMPARE(Section(*Main, 0).Count(), 2);
        QVERIFY(!QFile::exists(DataFile("library.xml")));
    }

    void rename_data() {
        QTest::addColumn<int>("Section");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Caption"); // the item's afterwards
        QTest::newRow("group") << 0 << QStringLiteral("Display") << QStringLiteral("Display");
        QTest::newRow("group onto another") << 0 << QStringLiteral("Other") << QStringLiteral("G");
        QTest::newRow("set") << 1 << QStringLiteral("Logos") << QStringLiteral("Logos");
        QTest::newRow("set onto another") << 1 << QStringLiteral("Other") << QStringLiteral("G");
    }

    void rename() {
        QFETCH(int, Section);
        QFETCH(QString, Typed);
        QFETCH(QString, Caption);
        auto Main = NewWindow();
        for (const char *Name : {"G", "Other"}) {
            if (Section == 0)
                MakeGroup(*Main, QLatin1String(Name), {});
            else
                MakeSet(*Main, QLatin1String(Name), {});
        }
        TOVTreePanelItem *Target = Item(*Main, Section, QStringLiteral("G"));
        TTyped Seen;
        const auto Answer = TypeText(Typed, &Seen);
        Choose(*Main, Target, Main->acLibraryRename);
        QVERIFY(Answer->Answered());
        QCOMPARE(Seen.Offered, QStringLiteral("G"));
        QCOMPARE(Target->Caption(), Caption);
        // Nothing is said when the name is taken.
        QCOMPARE(Notice(), QString());
        if (Caption == QLatin1String("G"))
            return;
        const auto Library = Saved();
        QVERIFY(!(Section == 0 ? Library->FindGroup(Caption) : Library->FindSet(Caption)).isNull());
        QVERIFY((Section == 0 ? Library->FindGroup("G") : Library->FindSet("G")).isNull());
    }

    void deleteAsksFirst_data() {
        const TLanguage Lang(FProgram);
        QTest::addColumn<int>("Section");
        QTest::addColumn<QString>("Caption");
        QTest::addColumn<QString>("Question");
        QTest::addColumn<bool>("Yes");
        QTest::newRow("group") << 0 << QStringLiteral("G") << LangStr(LK_QUE_REMOVE_GROUP) << true;
        QTest::newRow("group, no")
            << 0 << QStringLiteral("G") << LangStr(LK_QUE_REMOVE_GROUP) << false;
        QTest::newRow("folder") << 0 << QStringLiteral("a") << LangStr(LK_QUE_REMOVE_FOLDER)
                                << true;
        QTest::newRow("set") << 1 << QStringLiteral("S") << LangStr(LK_QUE_REMOVE_SET) << true;
    }

    // The shown item deleted: the list empties after the pane's delay.
    void deleteAsksFirst() {
        QFETCH(int, Section);
        QFETCH(QString, Caption);
        QFETCH(QString, Question);
        QFETCH(bool, Yes);
        auto Main = NewWindow();
        MakeGroup(*Main, QStringLiteral("G"), {Fonts(QStringLiteral("a"))});
        MakeSet(*Main, QStringLiteral("S"), {Fonts(QStringLiteral("b/serif.ttf"))});
        TOVTreePanelItem *Target = Item(*Main, Section, Caption);
        QVERIFY(Shows(*Main, Target));
        QVERIFY(Main->FontListView->Fonts().Count() > 0);
        const int Before = this->Section(*Main, Section).Count();
        QString Asked;
        const auto Answer = AnswerBox(Yes ? QMessageBox::Yes : QMessageBox::No, &Asked);
        QAction *Delete = Section == 1                    ? Main->acLibraryDeleteSet
                          : Caption == QLatin1String("G") ? Main->acLibraryDeleteGroup
                                                          : Main->acLibraryRemoveFolder;
        Choose(*Main, Target, Delete);
        QVERIFY(Answer->Answered());
        QCOMPARE(Asked, Question);
        if (!Yes) {
            QCOMPARE(this->Section(*Main, Section).Count(), Before);
            QCOMPARE(Main->pLibrary->FocusedItem(), Target);
            QVERIFY(!QFile::exists(DataFile("library.xml")));
            return;
        }
        // A group goes with its folder.
        QCOMPARE(this->Section(*Main, Section).Count(), Before - (Caption == "G" ? 2 : 1));
        QCOMPARE(Main->pLibrary->FocusedItem(), nullptr);
        QTRY_COMPARE(Main->FontListView->Fonts().Count(), 0);
        const auto Library = Saved();
        QVERIFY(Library->FindSet("S").isNull() == (Caption == "S"));
        QVERIFY(Library->FindGroup("G").isNull() == (Caption == "G"));
        QCOMPARE(Library->GetFolder("G", 0).isNull(), Caption != "S");
    }

    void removingShownGroupsFolderKeepsTheOthers() {
        auto Main = NewWindow();
        const QString A = Fonts(QStringLiteral("a")), B = Fonts(QStringLiteral("b"));
        TOVTreePanelItem *Group = MakeGroup(*Main, QStringLiteral("G"), {A, B});
        QVERIFY(Shows(*Main, Group));
        QCOMPARE(RowFiles(*Main).size(), 4);
        QSignalSpy Shown(Main.get(), &TfMain::LibraryItemShown);
        const auto Answer = AnswerBox(QMessageBox::Yes);
        Choose(*Main, Item(*Main, 0, QStringLiteral("a")), Main->acLibraryRemoveFolder);
        QVERIFY(Answer->Answered());
        const QStringList Left = {B + QStringLiteral("/serif.ttf"),
                                  B + QStringLiteral("/serifbold.ttf")};
        QCOMPARE(MasterFiles(*Main), Left);
        QCOMPARE(RowFiles(*Main), Left);
        QCOMPARE(Main->pLibrary->FocusedItem(), Group);
        QCOMPARE(Group->ChildCount(), 1);
        QTest::qWait(Main->pLibrary->ChangeDelay() + 100);
        QCOMPARE(Shown.count(), 0); // not read again
        QCOMPARE(Saved()->GetFolder("G", 0).text(), B);
        QVERIFY(Saved()->GetFolder("G", 1).isNull());
    }

    // --- Folders ------------------------------------------------------------------------------

    void addFolderToShownGroup() {
        auto Main = NewWindow();
        TOVTreePanelItem *Group =
            MakeGroup(*Main, QStringLiteral("G"), {Fonts(QStringLiteral("a"))});
        QVERIFY(Shows(*Main, Group));
        Main->FontListView->Select(1, true, true); // marks are kept
        const QString Marked = Main->FontListView->Fonts()[1]->FileName();
        {
            const auto Chooser = ChooseFolder(Fonts(QStringLiteral("b")));
            // The "+" menu acts on the focused item.
            const TWindowAnswer<QMenu> Close([](QMenu &Menu) { Menu.close(); });
            Main->btnLibraryAdd->Click();
            QVERIFY(Close.Answered());
            Main->acLibraryAddFolder->trigger();
            QVERIFY(Chooser->Answered());
        }
        QTRY_COMPARE(MasterFiles(*Main).size(), 4);
        QCOMPARE(RowFiles(*Main).size(), 4);
        QCOMPARE(Main->FontListView->Selection().size(), 1);
        QCOMPARE(Main->FontListView->Selection().front().FileName, Marked);
        TOVTreePanelItem *Folder = Section(*Main, 0)[Group->Index() + 2];
        QCOMPARE(Folder->Caption(), QStringLiteral("b"));
        QCOMPARE(Folder->Info(), QStringLiteral("2"));
        QCOMPARE(Folder->ImageIndex(), liFolder);
        QCOMPARE(Saved()->GetFolder("G", 1).text(), Fonts(QStringLiteral("b")));
        // Again: the group holds it.
        const auto Chooser = ChooseFolder(Fonts(QStringLiteral("b")));
        Main->acLibraryAddFolder->trigger();
        QVERIFY(Chooser->Answered());
        QCOMPARE(Notice(), LangStr(LK_FOLDER_EXISTS));
        QCOMPARE(Group->ChildCount(), 2);
    }

    // From the pane's menu, the folder goes to the group right-clicked, whatever is shown.
    void paneMenuAddsFolderToItsGroup() {
        auto Main = NewWindow();
        MakeGroup(*Main, QStringLiteral("G"), {});
        TOVTreePanelItem *Other = MakeGroup(*Main, QStringLiteral("H"), {});
        QVERIFY(Shows(*Main, Item(*Main, 0, QStringLiteral("G"))));
        const auto Chooser = ChooseFolder(Fonts(QStringLiteral("c")));
        Choose(*Main, Other, Main->acLibraryAddFolder);
        QVERIFY(Chooser->Answered());
        QCOMPARE(Item(*Main, 0, QStringLiteral("G"))->ChildCount(), 0);
        QCOMPARE(Other->ChildCount(), 1);
        QCOMPARE(Saved()->GetFolder("H", 0).text(), Fonts(QStringLiteral("c")));
        QCOMPARE(Main->FontListView->Fonts().Count(), 0); // G shown, still empty
    }

    void dropFoldersOntoAGroup_data() {
        const TLanguage Lang(FProgram);
        QTest::addColumn<QStringList>("Dropped"); // relative to the fonts, or URLs
        QTest::addColumn<QStringList>("Folders"); // the group's afterwards
        QTest::addColumn<QString>("Notice");
        QTest::newRow("two folders and a file")
            << QStringList{"b", "d/monobold.ttf", "c"} << QStringList{"a", "b", "c"}
            << LangFormat(LK_FOLDERS_ADDED, {2});
        QTest::newRow("a folder it holds counts")
            << QStringList{"a", "b"} << QStringList{"a", "b"} << LangFormat(LK_FOLDERS_ADDED, {2});
        QTest::newRow("only a file")
            << QStringList{"d/monobold.ttf"} << QStringList{"a"} << LangStr(LK_NOFOLDER_TO_DROP);
        QTest::newRow("a folder that vanished")
            << QStringList{"gone"} << QStringList{"a"} << LangStr(LK_NOFOLDER_TO_DROP);
        QTest::newRow("not local beside a folder")
            << QStringList{"https://example.org/fonts/", "c"} << QStringList{"a", "c"}
            << LangFormat(LK_FOLDERS_ADDED, {1});
    }

    void dropFoldersOntoAGroup() {
        QFETCH(QStringList, Dropped);
        QFETCH(QStringList, Folders);
        QFETCH(QString, Notice);
        auto Main = NewWindow();
        TOVTreePanelItem *Group =
            MakeGroup(*Main, QStringLiteral("G"), {Fonts(QStringLiteral("a"))});
        QVERIFY(Main->pLibrary->acceptDrops());
        QList<QUrl> Urls;
        for (const QString &Entry : Dropped)
            Urls << (Entry.contains(u':') ? QUrl(Entry) : QUrl::fromLocalFile(Fonts(Entry)));
        const auto [Taken, Action] = Drag(*Main, Group, Urls, true);
        QVERIFY(Taken);
        QCOMPARE(Action, Qt::CopyAction); // never a move
        QCOMPARE(Main->pLibrary->DragOverItem(), nullptr);
        QTRY_COMPARE(::Notice(), Notice);
        QStringList Expected, Held;
        for (const QString &Folder : Folders)
            Expected << Fonts(Folder);
        for (int i = 0; !Saved()->GetFolder("G", i).isNull(); ++i)
            Held << Saved()->GetFolder("G", i).text();
        if (Folders.size() == 1) // nothing changed, nothing saved
            QVERIFY(!QFile::exists(DataFile("library.xml")));
        else
            QCOMPARE(Held, Expected);
        QCOMPARE(Group->ChildCount(), Folders.size());
    }

    void dragRefusedOffAGroup_data() {
        const TLanguage Lang(FProgram);
        QTest::addColumn<int>("Section");
        QTest::addColumn<QString>("Caption");
        QTest::addColumn<QString>("Url");
        const QString Folder = QStringLiteral("b");
        QTest::newRow("installed") << 0 << LangStr(LK_INSTALLED) << Folder;
        QTest::newRow("folder") << 0 << QStringLiteral("a") << Folder;
        QTest::newRow("set") << 1 << LangStr(LK_SAMPLE_SET) << Folder;
        QTest::newRow("group, nothing local")
            << 0 << QStringLiteral("G") << QStringLiteral("https://example.org/fonts/");
    }

    void dragRefusedOffAGroup() {
        QFETCH(int, Section);
        QFETCH(QString, Caption);
        QFETCH(QString, Url);
        auto Main = NewWindow();
        MakeGroup(*Main, QStringLiteral("G"), {Fonts(QStringLiteral("a"))});
        TOVTreePanelItem *Group = Item(*Main, 0, QStringLiteral("G"));
        TOVTreePanelItem *Target = Item(*Main, Section, Caption);
        QMimeData Data;
        Data.setUrls({Url.contains(u':') ? QUrl(Url) : QUrl::fromLocalFile(Fonts(Url))});
        const auto Send = [&](QEvent::Type Type, TOVTreePanelItem *Over) {
            const QPoint At = Main->pLibrary->GetItemRect(Over).center();
            std::unique_ptr<QDropEvent> Event;
            if (Type == QEvent::DragEnter)
                Event = std::make_unique<QDragEnterEvent>(At, Qt::CopyAction, &Data, Qt::LeftButton,
                                                          Qt::NoModifier);
            else if (Type == QEvent::DragMove)
                Event = std::make_unique<QDragMoveEvent>(At, Qt::CopyAction, &Data, Qt::LeftButton,
                                                         Qt::NoModifier);
            else
                Event = std::make_unique<QDropEvent>(At, Qt::CopyAction, &Data, Qt::LeftButton,
                                                     Qt::NoModifier);
            QCoreApplication::sendEvent(Main->pLibrary, Event.get());
            return Event->isAccepted();
        };
        // Over the group it lights up, unless nothing local is dragged; where the drag
        // moves on it goes dark.
        const bool Local = !Url.contains(u':');
        Send(QEvent::DragEnter, Group);
        QCOMPARE(Send(QEvent::DragMove, Group), Local);
        QCOMPARE(Main->pLibrary->DragOverItem(), Local ? Group : nullptr);
        if (Target != Group) {
            QVERIFY(!Send(QEvent::DragMove, Target));
            QCOMPARE(Main->pLibrary->DragOverItem(), nullptr);
        }
        QVERIFY(!Send(QEvent::Drop, Target));
        QTest::qWait(50);
        QCOMPARE(Notice(), QString());
        QVERIFY(!QFile::exists(DataFile("library.xml")));
    }

    void folderPathHint() {
        auto Main = NewWindow();
        MakeGroup(*Main, QStringLiteral("G"),
                  {Fonts(QStringLiteral("a")), Fonts(QStringLiteral("b"))});
        TOVTreePanelItem *Folder = Item(*Main, 0, QStringLiteral("b"));
        const QPoint At = Main->pLibrary->GetItemRect(Folder).center();
        QMouseEvent Move(QEvent::MouseMove, At, Main->pLibrary->mapToGlobal(At), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Main->pLibrary, &Move);
        QTRY_COMPARE(QToolTip::text(), Fonts(QStringLiteral("b")));
        // Off the folders, the hint goes.
        const QPoint Group =
            Main->pLibrary->GetItemRect(Item(*Main, 0, QStringLiteral("G"))).center();
        QMouseEvent Off(QEvent::MouseMove, Group, Main->pLibrary->mapToGlobal(Group), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Main->pLibrary, &Off);
        QTRY_COMPARE(QToolTip::text(), QString());
    }

    // --- Sets ---------------------------------------------------------------------------------

    void addToSetCountsOnlyNewFonts() {
        auto Main = NewWindow();
        const QString A = Fonts(QStringLiteral("a"));
        MakeGroup(*Main, QStringLiteral("G"), {A, Fonts("b")});
        TOVTreePanelItem *Set =
            MakeSet(*Main, QStringLiteral("Logos & Marks"), {A + QStringLiteral("/sans.ttf")});
        TOVTreePanelItem *Shown = Item(*Main, 0, QStringLiteral("G"));
        QCOMPARE(Set->Info(), QStringLiteral("1"));
        QVERIFY(Shows(*Main, Shown));
        const QStringList Marked = {A + QStringLiteral("/sans.ttf"),
                                    A + QStringLiteral("/sansbold.ttf"), Fonts("b/serif.ttf")};
        Mark(*Main, Marked);
        emit Main->pmiAddToSet->aboutToShow();
        QList<QAction *> Items = Main->pmiAddToSet->actions();
        QCOMPARE(Items.size(), 4); // two sets, the separator, "Add Set..."
        QCOMPARE(Items[1]->text(), QStringLiteral("Logos && Marks"));
        Items[1]->trigger();
        QCOMPARE(Notice(), LangFormat(LK_SETFONT_ADDED, {2, QStringLiteral("Logos & Marks")}));
        QVERIFY(Main->FontListView->Selection().isEmpty());
        QCOMPARE(Set->Info(), QStringLiteral("3"));
        QStringList Held;
        Saved()->GetSetFonts(QStringLiteral("Logos & Marks"), &Held);
        QCOMPARE(Held, (QStringList{Marked[0], Marked[1], Marked[2]}));
        // All of them in it already: nothing to say.
        ForgetNotice();
        Mark(*Main, Marked);
        Items[1]->trigger();
        QCOMPARE(Notice(), QString());
        // The set shown is not offered.
        QVERIFY(Shows(*Main, Set));
        emit Main->pmiAddToSet->aboutToShow();
        Items = Main->pmiAddToSet->actions();
        QCOMPARE(Items.size(), 3);
        QCOMPARE(Items[0]->text(), LangStr(LK_SAMPLE_SET));
    }

    void addSetTakesTheSelection() {
        auto Main = NewWindow();
        QVERIFY(Shows(*Main, MakeGroup(*Main, QStringLiteral("G"), {Fonts("a")})));
        Mark(*Main, {Fonts("a/sansbold.ttf")});
        const auto Answer = TypeText(QStringLiteral("Headlines"));
        Main->pmiAddSet->trigger();
        QVERIFY(Answer->Answered());
        TOVTreePanelItem *Set = Item(*Main, 1, QStringLiteral("Headlines"));
        QVERIFY(Set);
        QCOMPARE(Set->Info(), QStringLiteral("1"));
        QStringList Held;
        Saved()->GetSetFonts(QStringLiteral("Headlines"), &Held);
        QCOMPARE(Held, QStringList{Fonts("a/sansbold.ttf")});
    }

    void removeFromShownSet() {
        auto Main = NewWindow();
        const QStringList Files = {Fonts("a/sans.ttf"), Fonts("b/serif.ttf"), Fonts("c/mono.ttf")};
        TOVTreePanelItem *Set = MakeSet(*Main, QStringLiteral("S"), Files);
        emit Main->pmFontList->aboutToShow();
        QVERIFY(!Main->pmiRemoveFromSet->isEnabled()); // nothing shown
        QVERIFY(Shows(*Main, Set));
        emit Main->pmFontList->aboutToShow();
        QVERIFY(Main->pmiRemoveFromSet->isEnabled());
        Mark(*Main, {Files[0], Files[2]});
        const auto Answer = AnswerBox(QMessageBox::Yes);
        Main->pmiRemoveFromSet->trigger();
        QVERIFY(Answer->Answered());
        QCOMPARE(Notice(), LangFormat(LK_SETFONT_REMOVED, {2}));
        QCOMPARE(RowFiles(*Main), QStringList{Files[1]});
        QCOMPARE(MasterFiles(*Main), QStringList{Files[1]});
        QCOMPARE(Set->Info(), QStringLiteral("1"));
        QStringList Held;
        Saved()->GetSetFonts(QStringLiteral("S"), &Held);
        QCOMPARE(Held, QStringList{Files[1]});
    }

    // A save that fails says so; the pane and the document keep the change for the next.
    void failedSaveIsTold() {
        auto Main = NewWindow();
        QDir().mkpath(DataFile("library.xml") + QStringLiteral("/in the way"));
        const auto Name = TypeText(QStringLiteral("Kept"));
        QString Told;
        const auto Warning = AnswerBox(QMessageBox::Ok, &Told);
        Main->acLibraryAddGroup->trigger();
        QVERIFY(Warning->Answered());
        QVERIFY2(Told.contains(DataFile("library.xml")), qPrintable(Told));
        QCOMPARE(Told.section(u'\n', 0, 0),
                 LangStr(LK_OVSTR_LIBRARY_NOT_SAVED).section(u'\n', 0, 0));
        QVERIFY(Item(*Main, 0, QStringLiteral("Kept")));
        QVERIFY(!Main->Library->FindGroup(QStringLiteral("Kept")).isNull());
        QDir(DataFile("library.xml")).removeRecursively();
    }

    // --- The tag bar ----------------------------------------------------------------------------

    void tagBarOverflowsAndComesBack() {
        // Twelve tags over the six fonts.
        QStringList Lines;
        const QStringList Files = {"a/sans.ttf",      "a/sansbold.ttf", "b/serif.ttf",
                                   "b/serifbold.ttf", "c/mono.ttf",     "d/monobold.ttf"};
        for (int i = 0; i < Files.size(); ++i)
            Lines << Fonts(Files[i]) +
                         QStringLiteral("\ttag%1,tag%2").arg(2 * i + 10).arg(2 * i + 11);
        FSandbox->Write(QStringLiteral("program/userdata/tags.list"), Lines.join(u'\n').toUtf8());
        auto Main = NewWindow();
        QVERIFY(Shows(*Main, MakeGroup(*Main, QStringLiteral("G"),
                                       {Fonts("a"), Fonts("b"), Fonts("c"), Fonts("d")})));
        QCOMPARE(Main->TagButtons.size(), size_t(12));
        Main->resize(Main->minimumWidth(), Main->height());
        QTRY_VERIFY(!MenuTags(*Main).isEmpty());
        const QStringList Narrow = ButtonTags(*Main);
        QVERIFY(!Narrow.isEmpty());
        QVERIFY(Main->btnMoreTags->isVisible());
        // The buttons are the first tags, the menu the rest, in order, none twice.
        QStringList All;
        for (const TfMain::TTagEntry &Entry : Main->TagButtons)
            All << Entry.Tag;
        QCOMPARE(Narrow + MenuTags(*Main), All);
        for (const TfMain::TTagEntry &Entry : Main->TagButtons)
            if (Entry.Button)
                QVERIFY(Entry.Button->geometry().right() < Main->btnMoreTags->x());
        // Pressed from the menu, a tag filters; widened, its button comes up pressed.
        QAction *Last = Main->pmMoreTags->actions().last();
        QCOMPARE(Last->data().toString(), QStringLiteral("tag21"));
        Last->trigger();
        QCOMPARE(Main->TagFilter, QStringList{"tag21"});
        QVERIFY(!Main->tbAll->Checked());
        QCOMPARE(RowFiles(*Main), QStringList{Fonts("d/monobold.ttf")});
        Main->resize(1600, Main->height());
        QTRY_COMPARE(ButtonTags(*Main), All);
        QVERIFY(MenuTags(*Main).isEmpty());
        QVERIFY(!Main->btnMoreTags->isVisible());
        QVERIFY(TagButton(*Main, "tag21")->Checked());
        // And narrow again.
        Main->resize(Main->minimumWidth(), Main->height());
        QTRY_COMPARE(ButtonTags(*Main), Narrow);
    }

    void tagsAndAll() {
        auto Main = NewWindow();
        QVERIFY(Shows(*Main, MakeGroup(*Main, QStringLiteral("G"), {Fonts("a"), Fonts("b")})));
        QStringList Files = RowFiles(*Main);
        for (int i = 0; i < Main->Fill().MasterFonts().Count(); ++i) {
            TOVFontInfo *Record = Main->Fill().MasterFonts()[i];
            Record->SetTags(Record->FileName().contains(u"serif") ? QStringLiteral("Serif,Text")
                                                                  : QStringLiteral("serif,sans"));
        }
        Main->RebuildTagBar();
        // Each tag once, in the form met first, sorted without regard to case.
        QStringList Tags;
        for (const TfMain::TTagEntry &Entry : Main->TagButtons)
            Tags << Entry.Tag;
        QCOMPARE(Tags.size(), 3);
        QCOMPARE(Tags[0], QStringLiteral("sans"));
        QCOMPARE(Tags[1], QStringLiteral("serif")); // met first in DejaVu Sans
        QCOMPARE(Tags[2], QStringLiteral("Text"));
        QVERIFY(Main->tbAll->Checked());
        QTest::mouseClick(TagButton(*Main, "Text"), Qt::LeftButton);
        QCOMPARE(RowFiles(*Main), (QStringList{Fonts("b/serif.ttf"), Fonts("b/serifbold.ttf")}));
        QVERIFY(!Main->tbAll->Checked());
        // "All" clears the filter; pressed, it stays pressed.
        QTest::mouseClick(Main->tbAll, Qt::LeftButton);
        QCOMPARE(RowFiles(*Main), Files);
        QVERIFY(Main->TagFilter.isEmpty());
        QVERIFY(!TagButton(*Main, "Text")->Checked());
        QVERIFY(Main->tbAll->Checked());
        QTest::mouseClick(Main->tbAll, Qt::LeftButton);
        QVERIFY(Main->tbAll->Checked());
        // A tag pressed stays when another item is shown; "All" says so.
        QTest::mouseClick(TagButton(*Main, "sans"), Qt::LeftButton);
        QVERIFY(Shows(*Main, Item(*Main, 0, QStringLiteral("b"))));
        QCOMPARE(Main->TagFilter, QStringList{"sans"});
        QVERIFY(!Main->tbAll->Checked());
        QCOMPARE(Main->FontListView->Fonts().Count(), 0); // b's fonts have no tags now
    }

    void selectedShowsTheMarked() {
        auto Main = NewWindow();
        QVERIFY(Shows(*Main, MakeGroup(*Main, QStringLiteral("G"), {Fonts("a"), Fonts("b")})));
        const QStringList All = RowFiles(*Main);
        QTest::mouseClick(Main->tbSelected, Qt::LeftButton);
        QCOMPARE(Notice(), LangStr(LK_NO_SELECTED));
        QVERIFY(!Main->tbSelected->Checked());
        QCOMPARE(RowFiles(*Main), All);
        const QStringList Marked = {Fonts("b/serif.ttf"), Fonts("a/sans.ttf")};
        Mark(*Main, Marked);
        QTest::mouseClick(Main->tbSelected, Qt::LeftButton);
        QVERIFY(Main->tbSelected->Checked());
        QCOMPARE(RowFiles(*Main), (QStringList{Marked[1], Marked[0]}));
        QCOMPARE(Main->FontListView->Selection().size(), 2);
        QTest::mouseClick(Main->tbSelected, Qt::LeftButton);
        QVERIFY(!Main->tbSelected->Checked());
        QCOMPARE(RowFiles(*Main), All);
        QCOMPARE(Main->FontListView->Selection().size(), 2);
    }

    void editTagsOfSeveralFonts() {
        auto Main = NewWindow();
        QVERIFY(Shows(*Main, MakeGroup(*Main, QStringLiteral("G"), {Fonts("a"), Fonts("b")})));
        const QString First = Fonts("a/sans.ttf"), Second = Fonts("b/serif.ttf"),
                      Other = Fonts("b/serifbold.ttf");
        const QList<std::pair<QString, QString>> Tagged = {
            {First, "a,b"}, {Second, "B,c"}, {Other, "keep"}};
        for (const auto &[File, Tags] : Tagged) {
            Main->TagsDatabase->AddEntry(File, Tags);
            for (TOVFontList *List : {&Main->Fill().MasterFonts(), &Main->FontListView->Fonts()})
                (*List)[List->IndexOfFileName(File)]->SetTags(Tags);
        }
        Mark(*Main, {First, Second});
        TTyped Seen;
        {
            const auto Answer = TypeText(QStringLiteral(" serif ,  display "), &Seen);
            Main->acEditTags->trigger();
            QVERIFY(Answer->Answered());
        }
        QCOMPARE(Seen.Caption, LangStr(LK_TITLE_EDITTAGS));
        QCOMPARE(Seen.Message, LangFormat(LK_MSG_EDITTAGS2, {2}));
        QCOMPARE(Seen.Offered, QStringLiteral("a,b,c")); // the form of b met first
        for (const QString &File : {First, Second}) {
            QCOMPARE(Main->TagsDatabase->GetTags(File), QStringLiteral("serif,display"));
            const TOVFontList &Master = Main->Fill().MasterFonts();
            QCOMPARE(Master[Master.IndexOfFileName(File)]->Tags(), QStringLiteral("serif,display"));
        }
        QVERIFY(Main->FontListView->Selection().isEmpty());
        QCOMPARE(Main->TagButtons.size(), size_t(3)); // display, keep, serif
        // Saved: the file holds those lines and the untouched one.
        TOVTags Read;
        Read.Load(DataFile("tags.list"));
        QCOMPARE(Read.Entries().Count(), 3);
        QCOMPARE(Read.GetTags(Second), QStringLiteral("serif,display"));
        QCOMPARE(Read.GetTags(Other), QStringLiteral("keep"));
        // One font: its own tags offered; an empty text takes them away.
        Main->FontListView->SetItemIndex(Main->FontListView->Fonts().IndexOfFileName(First));
        const auto Answer = TypeText(QString(), &Seen);
        Main->acEditTags->trigger();
        QVERIFY(Answer->Answered());
        QCOMPARE(Seen.Offered, QStringLiteral("serif,display"));
        QCOMPARE(
            Seen.Message,
            LangFormat(LK_MSG_EDITTAGS1,
                       {Main->FontListView->Fonts()[Main->FontListView->ItemIndex()]->GetName()}));
        Read.Load(DataFile("tags.list"));
        QCOMPARE(Read.Entries().Count(), 2);
        QCOMPARE(Read.IndexOfFont(First), -1);
    }

    // Tags belong to the file: each face of a collection shows them, and editing another
    // face later changes the file's one line.
    void editTagsOfACollection() {
        if (!QFile::exists(Fonts(QStringLiteral("e/cjk.ttc"))))
            QSKIP("fonts-noto-cjk is needed");
        auto Main = NewWindow();
        QVERIFY(Shows(*Main, MakeGroup(*Main, QStringLiteral("G"), {Fonts("e")})));
        const TOVFontList &Rows = Main->FontListView->Fonts();
        QVERIFY(Rows.Count() > 1);
        for (const QString &Typed : {QStringLiteral("cjk"), QStringLiteral("cjk,gothic")}) {
            Main->FontListView->SetItemIndex(Typed == QLatin1String("cjk") ? 0 : Rows.Count() - 1);
            const auto Answer = TypeText(Typed);
            Main->acEditTags->trigger();
            QVERIFY(Answer->Answered());
            for (TOVFontList *List : {&Main->Fill().MasterFonts(), &Main->FontListView->Fonts()})
                for (int i = 0; i < List->Count(); ++i)
                    QCOMPARE((*List)[i]->Tags(), Typed);
        }
        TOVTags Read;
        Read.Load(DataFile("tags.list"));
        QCOMPARE(Read.Entries().Lines(),
                 QStringList{Fonts(QStringLiteral("e/cjk.ttc")) + QStringLiteral("\tcjk,gothic")});
    }
};

QTEST_MAIN(TestMainWindowLibrary)
#include "tst_mainwindow_library.moc"
