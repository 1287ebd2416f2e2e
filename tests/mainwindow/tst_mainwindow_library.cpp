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
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "support/testmedia.h"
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
        if (auto *name = Dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(Folder);
        QMetaObject::invokeMethod(&Dialog, "accept");
    });
}

// The object names of a menu's visible items.
QStringList VisibleItems(const QMenu &Menu) {
    QStringList names;
    for (const QAction *item : Menu.actions())
        if (item->isVisible() && !item->isSeparator())
            names << item->objectName();
    return names;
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
        auto main = std::make_unique<TfMain>(FProgram);
        FDataFolder = main->DataFolder;
        main->show();
        if (!QTest::qWaitForWindowExposed(main.get()))
            qWarning("the main window was never exposed");
        return main;
    }

    // The library as saved.
    std::unique_ptr<TOVOrvelFontLibrary> Saved() {
        auto library = std::make_unique<TOVOrvelFontLibrary>();
        library->Load(DataFile("library.xml")); // raises for a file that is not well-formed
        return library;
    }

    TOVTreePanelItems &Section(TfMain &Main, int Index) {
        return Main.pLibrary->GetSections(Index)->Items();
    }

    TOVTreePanelItem *Item(TfMain &Main, int Section, const QString &Caption) {
        TOVTreePanelItems &items = this->Section(Main, Section);
        const int i = items.IndexOfCaption(Caption);
        return i < 0 ? nullptr : items[i];
    }

    // A group Name holding Folders, straight into the library and the pane.
    TOVTreePanelItem *MakeGroup(TfMain &Main, const QString &Name, const QStringList &Folders) {
        Main.Library->AddGroup(Name);
        for (const QString &folder : Folders)
            Main.Library->AddFolder(Name, folder);
        OVRebuildLibraryPane(*Main.pLibrary, *Main.Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItem *group = Item(Main, 0, Name);
        group->SetExpanded(true);
        return group;
    }

    TOVTreePanelItem *MakeSet(TfMain &Main, const QString &Name, const QStringList &Files) {
        Main.Library->AddSet(Name);
        for (const QString &file : Files)
            Main.Library->AddFontToSet(Name, file, QString());
        OVRebuildLibraryPane(*Main.pLibrary, *Main.Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        return Item(Main, 1, Name);
    }

    [[nodiscard]] bool Shows(TfMain &Main, TOVTreePanelItem *Target) {
        QSignalSpy shown(&Main, &TfMain::LibraryItemShown);
        Main.pLibrary->SetFocusedItem(Target);
        // The item shown at the window's first show may come first: the pane's own notice
        // is waited for too.
        return QTest::qWaitFor(
            [&] {
                return !shown.isEmpty() && !Main.Fill().Busy() &&
                       !Main.pLibrary->ChangeTimer().isActive();
            },
            20000);
    }

    QStringList MasterFiles(TfMain &Main) {
        QStringList files;
        for (int i = 0; i < Main.Fill().MasterFonts().Count(); ++i)
            files << Main.Fill().MasterFonts()[i]->FileName();
        files.removeDuplicates();
        files.sort();
        return files;
    }

    QStringList RowFiles(TfMain &Main) {
        QStringList files;
        for (int i = 0; i < Main.FontListView->Fonts().Count(); ++i)
            files << Main.FontListView->Fonts()[i]->FileName();
        files.sort();
        return files;
    }

    void Mark(TfMain &Main, const QStringList &Files) {
        const TOVFontList &rows = Main.FontListView->Fonts();
        for (const QString &file : Files)
            Main.FontListView->Select(rows.IndexOfFileName(file), true, true);
    }

    // Right-clicks Target (none: empty space below the items) and chooses the item named
    // Choice from the pane's menu (none: closes it). The menu's visible items.
    QStringList PaneMenu(TfMain &Main, TOVTreePanelItem *Target, const QString &Choice = {}) {
        QPoint at(40, Main.pLibrary->height() - 5);
        if (Target)
            at = Main.pLibrary->GetItemRect(Target).center();
        QStringList offered;
        const TWindowAnswer<QMenu> menu([&](QMenu &Popup) {
            offered = VisibleItems(Popup);
            const QList<QAction *> items = Popup.actions();
            const auto chosen = std::find_if(items.begin(), items.end(), [&](QAction *Item) {
                return !Choice.isEmpty() && Item->objectName() == Choice && Item->isVisible();
            });
            if (chosen == items.end()) {
                Popup.close();
                return;
            }
            Popup.setActiveAction(*chosen);
            QTest::keyClick(&Popup, Qt::Key_Return);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Main.pLibrary->mapToGlobal(at));
        QCoreApplication::sendEvent(Main.pLibrary, &event);
        return offered;
    }

    // The actions of the pane's menu are the window's; chosen there, they act on the item
    // right-clicked.
    void Choose(TfMain &Main, TOVTreePanelItem *Target, QAction *Action) {
        const QStringList offered = PaneMenu(Main, Target, Action->objectName());
        QVERIFY2(offered.contains(Action->objectName()),
                 qPrintable(Action->objectName() + u" not in: "_qs + offered.join(u' ')));
    }

    QStringList ButtonTags(TfMain &Main) {
        QStringList tags;
        for (const TfMain::TTagEntry &entry : Main.TagButtons)
            if (entry.Button)
                tags << entry.Tag;
        return tags;
    }

    QStringList MenuTags(TfMain &Main) {
        emit Main.pmMoreTags->aboutToShow();
        QStringList tags;
        for (const QAction *item : Main.pmMoreTags->actions())
            tags << item->data().toString();
        return tags;
    }

    TOVTagButton *TagButton(TfMain &Main, const QString &Tag) {
        for (const TfMain::TTagEntry &entry : Main.TagButtons)
            if (entry.Tag == Tag)
                return entry.Button;
        return nullptr;
    }

    // Drags Urls over Target (a pane item) and drops them when Drop; whether the pane
    // took the drag there, and with which action.
    std::pair<bool, Qt::DropAction> Drag(TfMain &Main, TOVTreePanelItem *Target,
                                         const QList<QUrl> &Urls, bool Drop) {
        QMimeData data;
        data.setUrls(Urls);
        const QPoint at = Main.pLibrary->GetItemRect(Target).center();
        const Qt::DropActions possible = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        // Shift held: the file manager proposes a move, and taking one would have it
        // delete the folders.
        QDragEnterEvent enter(at, possible, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(Main.pLibrary, &enter);
        QDragMoveEvent move(at, possible, &data, Qt::LeftButton, Qt::ShiftModifier);
        if (move.proposedAction() != Qt::MoveAction)
            qWarning("no move proposed: the drop action is not put to the test");
        QCoreApplication::sendEvent(Main.pLibrary, &move);
        const std::pair taken{move.isAccepted(), move.dropAction()};
        if (Drop) {
            QDropEvent dropped(at, possible, &data, Qt::LeftButton, Qt::ShiftModifier);
            QCoreApplication::sendEvent(Main.pLibrary, &dropped);
        } else {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(Main.pLibrary, &leave);
        }
        return taken;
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
        const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
        const QList<std::pair<const char *, const char *>> links = {
            {"a/sans.ttf", "DejaVuSans.ttf"},     {"a/sansbold.ttf", "DejaVuSans-Bold.ttf"},
            {"b/serif.ttf", "DejaVuSerif.ttf"},   {"b/serifbold.ttf", "DejaVuSerif-Bold.ttf"},
            {"c/mono.ttf", "DejaVuSansMono.ttf"}, {"d/monobold.ttf", "DejaVuSansMono-Bold.ttf"},
        };
        FFonts = FSandbox->MakeDir(QStringLiteral("fonts"));
        for (const auto &[link, target] : links) {
            if (!QFile::exists(dejavu + QLatin1String(target)))
                QSKIP("fonts-dejavu-core is needed");
            QDir().mkpath(QFileInfo(Fonts(QLatin1String(link))).path());
            QVERIFY(QFile::link(dejavu + QLatin1String(target), Fonts(QLatin1String(link))));
        }
        // A collection, for the cases that need one.
        const QString cjk =
            QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
        if (QFile::exists(cjk)) {
            QDir().mkpath(Fonts(QStringLiteral("e")));
            QFile::link(cjk, Fonts(QStringLiteral("e/cjk.ttc")));
        }
    }

    void cleanup() {
        // Each case starts from a first run.
        QDir(FProgram + QStringLiteral("/userdata")).removeRecursively();
    }

    // --- Menus -------------------------------------------------------------------------------

    void paneMenuOffersByItem_data() {
        const TLanguage lang(FProgram);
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
        auto main = NewWindow();
        MakeGroup(*main, QStringLiteral("G"), {Fonts(QStringLiteral("a"))});
        TOVTreePanelItem *target = Caption.isEmpty() ? nullptr : Item(*main, Section, Caption);
        QVERIFY(Caption.isEmpty() || target);
        // A menu with nothing to offer may not come up at all.
        QSignalSpy opened(main->pmLibrary, &QMenu::aboutToShow);
        QStringList shown;
        connect(main->pmLibrary, &QMenu::aboutToShow, this,
                [&] { shown = VisibleItems(*main->pmLibrary); });
        PaneMenu(*main, target);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(shown, Offered);
        QCOMPARE(main->pLibrary->PopupItem(), target);
    }

    void plusMenuFollowsFocus_data() {
        const TLanguage lang(FProgram);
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
        auto main = NewWindow();
        // Inside the screen, so that the menu need not move to fit; focus alone matters.
        main->setGeometry(0, 0, main->minimumWidth(), 450);
        main->pLibrary->OnChange = nullptr;
        MakeGroup(*main, QStringLiteral("G"), {Fonts(QStringLiteral("a"))});
        main->pLibrary->SetFocusedItem(Item(*main, Section, Caption));
        // A pane menu seen before hides items the "+" menu offers.
        PaneMenu(*main, Item(*main, 1, LangStr(LK_SAMPLE_SET)));
        QVERIFY(main->btnLibraryAdd->isEnabled());
        // The button drops its menu down (and waits for it) as it is pressed.
        QStringList offered;
        QRect where;
        const TWindowAnswer<QMenu> look([&](QMenu &Menu) {
            offered = VisibleItems(Menu);
            where = Menu.geometry();
            Menu.close();
        });
        QTest::mousePress(main->btnLibraryAdd, Qt::LeftButton);
        QTest::mouseRelease(main->btnLibraryAdd, Qt::LeftButton);
        QVERIFY(look.Answered());
        QCOMPARE(offered,
                 (QStringList{"acLibraryAddGroup", "acLibraryAddSet", "acLibraryAddFolder"}));
        QCOMPARE(main->acLibraryAddFolder->isEnabled(), AddFolder);
        // Upward, from the button's left edge to the top edge of the bar that holds it.
        const QPoint barTop = main->pBottom->mapToGlobal(QPoint(main->btnLibraryAdd->x(), 0));
        QCOMPARE(where.bottomLeft() + QPoint(0, 1), barTop);
    }

    // --- Groups and sets ------------------------------------------------------------------------

    void addGroupOrSet_data() {
        const TLanguage lang(FProgram);
        QTest::addColumn<bool>("IsSet");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Added"); // empty: nothing added
        QTest::addColumn<QString>("Notice");
        const QString hostile = QStringLiteral("<Serif & \"Sans\"> 'x' ]]>");
        const QString unusable = LangFormat(LK_OVSTR_NAME_NOT_USABLE, {255});
        for (const bool isSet : {false, true}) {
            const QString existing = LangStr(isSet ? LK_SAMPLE_SET : LK_SAMPLE_GROUP);
            const char *kind = isSet ? "set: " : "group: ";
            auto row = [&](const char *Name) -> QTestData & {
                return QTest::newRow((kind + QByteArray(Name)).constData());
            };
            row("new") << isSet << QStringLiteral("Scripts") << QStringLiteral("Scripts")
                       << QString();
            row("XML-special characters") << isSet << hostile << hostile << QString();
            row("blanks around") << isSet << QStringLiteral("  Logos \t") << QStringLiteral("Logos")
                                 << QString();
            row("name exists") << isSet << existing << QString() << LangStr(LK_NAME_EXISTS);
            row("other letter case")
                << isSet << existing.toUpper() << existing.toUpper() << QString();
            row("blanks only") << isSet << QStringLiteral("   ") << QString() << QString();
            row("very long") << isSet << QString(3000, u'n') << QString() << unusable;
            row("control character")
                << isSet << QStringLiteral("a\u0001b") << QString() << unusable;
            row("unpaired surrogate") << isSet << QString(QChar(0xD800)) << QString() << unusable;
        }
    }

    void addGroupOrSet() {
        QFETCH(bool, IsSet);
        QFETCH(QString, Typed);
        QFETCH(QString, Added);
        QFETCH(QString, Notice);
        auto main = NewWindow();
        TOVTreePanelItems &items = Section(*main, IsSet ? 1 : 0);
        const int before = items.Count();
        TTyped seen;
        const auto answer = TypeText(Typed, &seen);
        (IsSet ? main->acLibraryAddSet : main->acLibraryAddGroup)->trigger();
        QVERIFY(answer->Answered());
        QCOMPARE(seen.Caption, LangStr(IsSet ? LK_NEW_SET : LK_NEW_GROUP));
        QCOMPARE(seen.Offered, LangStr(IsSet ? LK_SET_NAME : LK_GROUP_NAME));
        QCOMPARE(::Notice(), Notice);
        if (Added.isEmpty()) {
            QCOMPARE(items.Count(), before);
            QVERIFY(!QFile::exists(DataFile("library.xml")));
            return;
        }
        QCOMPARE(items.Count(), before + 1);
        QCOMPARE(items[before]->Caption(), Added);
        QCOMPARE(items[before]->ImageIndex(), IsSet ? liSet : liGroup);
        // Saved at once, and read back as it was typed.
        const auto library = Saved();
        QStringList names;
        if (IsSet) {
            QList<TOVSetEntry> sets;
            library->GetSets(sets);
            for (const TOVSetEntry &set : sets)
                names << set.Name;
        } else {
            library->GetGroupNames(names);
        }
        QCOMPARE(names.size(), IsSet ? before + 1 : before); // "Installed" is no group
        QCOMPARE(names.last(), Added);
    }

    void cancelAddsNothing() {
        auto main = NewWindow();
        const auto answer = TypeText(std::nullopt);
        main->acLibraryAddGroup->trigger();
        QVERIFY(answer->Answered());
        QCOMPARE(Section(*main, 0).Count(), 2);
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
        auto main = NewWindow();
        for (const char *name : {"G", "Other"}) {
            if (Section == 0)
                MakeGroup(*main, QLatin1String(name), {});
            else
                MakeSet(*main, QLatin1String(name), {});
        }
        TOVTreePanelItem *target = Item(*main, Section, QStringLiteral("G"));
        TTyped seen;
        const auto answer = TypeText(Typed, &seen);
        Choose(*main, target, main->acLibraryRename);
        QVERIFY(answer->Answered());
        QCOMPARE(seen.Offered, QStringLiteral("G"));
        QCOMPARE(target->Caption(), Caption);
        // Nothing is said when the name is taken.
        QCOMPARE(Notice(), QString());
        if (Caption == QLatin1String("G"))
            return;
        const auto library = Saved();
        QVERIFY(!(Section == 0 ? library->FindGroup(Caption) : library->FindSet(Caption)).isNull());
        QVERIFY((Section == 0 ? library->FindGroup("G") : library->FindSet("G")).isNull());
    }

    void deleteAsksFirst_data() {
        const TLanguage lang(FProgram);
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
        auto main = NewWindow();
        MakeGroup(*main, QStringLiteral("G"), {Fonts(QStringLiteral("a"))});
        MakeSet(*main, QStringLiteral("S"), {Fonts(QStringLiteral("b/serif.ttf"))});
        TOVTreePanelItem *target = Item(*main, Section, Caption);
        QVERIFY(Shows(*main, target));
        QVERIFY(main->FontListView->Fonts().Count() > 0);
        const int before = this->Section(*main, Section).Count();
        QString asked;
        const auto answer = AnswerBox(Yes ? QMessageBox::Yes : QMessageBox::No, &asked);
        QAction *deleteAction = Section == 1                    ? main->acLibraryDeleteSet
                                : Caption == QLatin1String("G") ? main->acLibraryDeleteGroup
                                                                : main->acLibraryRemoveFolder;
        Choose(*main, target, deleteAction);
        QVERIFY(answer->Answered());
        QCOMPARE(asked, Question);
        if (!Yes) {
            QCOMPARE(this->Section(*main, Section).Count(), before);
            QCOMPARE(main->pLibrary->FocusedItem(), target);
            QVERIFY(!QFile::exists(DataFile("library.xml")));
            return;
        }
        // A group goes with its folder.
        QCOMPARE(this->Section(*main, Section).Count(), before - (Caption == "G" ? 2 : 1));
        QCOMPARE(main->pLibrary->FocusedItem(), nullptr);
        QTRY_COMPARE(main->FontListView->Fonts().Count(), 0);
        const auto library = Saved();
        QVERIFY(library->FindSet("S").isNull() == (Caption == "S"));
        QVERIFY(library->FindGroup("G").isNull() == (Caption == "G"));
        QCOMPARE(library->GetFolder("G", 0).isNull(), Caption != "S");
    }

    void removingShownGroupsFolderKeepsTheOthers() {
        auto main = NewWindow();
        const QString a = Fonts(QStringLiteral("a")), b = Fonts(QStringLiteral("b"));
        TOVTreePanelItem *group = MakeGroup(*main, QStringLiteral("G"), {a, b});
        QVERIFY(Shows(*main, group));
        QCOMPARE(RowFiles(*main).size(), 4);
        QSignalSpy shown(main.get(), &TfMain::LibraryItemShown);
        const auto answer = AnswerBox(QMessageBox::Yes);
        Choose(*main, Item(*main, 0, QStringLiteral("a")), main->acLibraryRemoveFolder);
        QVERIFY(answer->Answered());
        const QStringList left = {b + QStringLiteral("/serif.ttf"),
                                  b + QStringLiteral("/serifbold.ttf")};
        QCOMPARE(MasterFiles(*main), left);
        QCOMPARE(RowFiles(*main), left);
        QCOMPARE(main->pLibrary->FocusedItem(), group);
        QCOMPARE(group->ChildCount(), 1);
        // The pane's delayed notice, if one waits, comes now instead of after its delay;
        // the group is not read again.
        if (main->pLibrary->ChangeTimer().isActive())
            main->pLibrary->ChangeTimerTimer();
        QCoreApplication::processEvents();
        QVERIFY(!main->Fill().Busy());
        QCOMPARE(shown.count(), 0);
        QCOMPARE(Saved()->GetFolder("G", 0).text(), b);
        QVERIFY(Saved()->GetFolder("G", 1).isNull());
    }

    // --- Folders ------------------------------------------------------------------------------

    void addFolderToShownGroup() {
        auto main = NewWindow();
        TOVTreePanelItem *group =
            MakeGroup(*main, QStringLiteral("G"), {Fonts(QStringLiteral("a"))});
        QVERIFY(Shows(*main, group));
        main->FontListView->Select(1, true, true); // marks are kept
        const QString marked = main->FontListView->Fonts()[1]->FileName();
        {
            const auto chooser = ChooseFolder(Fonts(QStringLiteral("b")));
            // The "+" menu acts on the focused item.
            const TWindowAnswer<QMenu> close([](QMenu &Menu) { Menu.close(); });
            main->btnLibraryAdd->Click();
            QVERIFY(close.Answered());
            main->acLibraryAddFolder->trigger();
            QVERIFY(chooser->Answered());
        }
        QTRY_COMPARE(MasterFiles(*main).size(), 4);
        QCOMPARE(RowFiles(*main).size(), 4);
        QCOMPARE(main->FontListView->Selection().size(), 1);
        QCOMPARE(main->FontListView->Selection().front().FileName, marked);
        TOVTreePanelItem *folder = Section(*main, 0)[group->Index() + 2];
        QCOMPARE(folder->Caption(), QStringLiteral("b"));
        QCOMPARE(folder->Info(), QStringLiteral("2"));
        QCOMPARE(folder->ImageIndex(), liFolder);
        QCOMPARE(Saved()->GetFolder("G", 1).text(), Fonts(QStringLiteral("b")));
        // Again: the group holds it.
        const auto chooser = ChooseFolder(Fonts(QStringLiteral("b")));
        main->acLibraryAddFolder->trigger();
        QVERIFY(chooser->Answered());
        QCOMPARE(Notice(), LangStr(LK_FOLDER_EXISTS));
        QCOMPARE(group->ChildCount(), 2);
    }

    // From the pane's menu, the folder goes to the group right-clicked, whatever is shown.
    void paneMenuAddsFolderToItsGroup() {
        auto main = NewWindow();
        MakeGroup(*main, QStringLiteral("G"), {});
        TOVTreePanelItem *other = MakeGroup(*main, QStringLiteral("H"), {});
        QVERIFY(Shows(*main, Item(*main, 0, QStringLiteral("G"))));
        const auto chooser = ChooseFolder(Fonts(QStringLiteral("c")));
        Choose(*main, other, main->acLibraryAddFolder);
        QVERIFY(chooser->Answered());
        QCOMPARE(Item(*main, 0, QStringLiteral("G"))->ChildCount(), 0);
        QCOMPARE(other->ChildCount(), 1);
        QCOMPARE(Saved()->GetFolder("H", 0).text(), Fonts(QStringLiteral("c")));
        QCOMPARE(main->FontListView->Fonts().Count(), 0); // G shown, still empty
    }

    void dropFoldersOntoAGroup_data() {
        const TLanguage lang(FProgram);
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
        auto main = NewWindow();
        TOVTreePanelItem *group =
            MakeGroup(*main, QStringLiteral("G"), {Fonts(QStringLiteral("a"))});
        QVERIFY(main->pLibrary->acceptDrops());
        QList<QUrl> urls;
        for (const QString &entry : Dropped)
            urls << (entry.contains(u':') ? QUrl(entry) : QUrl::fromLocalFile(Fonts(entry)));
        const auto [taken, action] = Drag(*main, group, urls, true);
        QVERIFY(taken);
        QCOMPARE(action, Qt::CopyAction); // never a move
        QCOMPARE(main->pLibrary->DragOverItem(), nullptr);
        QTRY_COMPARE(::Notice(), Notice);
        QStringList expected, held;
        for (const QString &folder : Folders)
            expected << Fonts(folder);
        for (int i = 0; !Saved()->GetFolder("G", i).isNull(); ++i)
            held << Saved()->GetFolder("G", i).text();
        if (Folders.size() == 1) // nothing changed, nothing saved
            QVERIFY(!QFile::exists(DataFile("library.xml")));
        else
            QCOMPARE(held, expected);
        QCOMPARE(group->ChildCount(), Folders.size());
    }

    // What the desktop's file managers send: the drag enters over any item (here
    // "Installed"), and the group it then moves over lights up and takes the folders.
    void dropFromFileManagers_data() {
        QTest::addColumn<QString>("Format");
        QTest::addColumn<QByteArray>("Bytes"); // %1, %2: the dropped folders' addresses
        QTest::newRow("uri-list, CR LF and a comment")
            << "text/uri-list" << QByteArray("# from a file manager\r\n%1\r\n%2\r\n");
        QTest::newRow("plain text of file addresses") << "text/plain" << QByteArray("%1\n%2\n");
    }

    void dropFromFileManagers() {
        QFETCH(QString, Format);
        QFETCH(QByteArray, Bytes);
        auto main = NewWindow();
        TOVTreePanelItem *group =
            MakeGroup(*main, QStringLiteral("G"), {Fonts(QStringLiteral("a"))});
        TOVTreePanelItem *installed = Item(*main, 0, LangStr(LK_INSTALLED));
        QMimeData data;
        data.setData(Format, QString::fromUtf8(Bytes)
                                 .arg(QUrl::fromLocalFile(Fonts(QStringLiteral("b"))).toString(),
                                      QUrl::fromLocalFile(Fonts(QStringLiteral("c"))).toString())
                                 .toUtf8());
        const auto at = [&](TOVTreePanelItem *Over) {
            return main->pLibrary->GetItemRect(Over).center();
        };
        QDragEnterEvent enter(at(installed), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(main->pLibrary, &enter);
        QVERIFY(enter.isAccepted()); // else no move would follow
        QCOMPARE(main->pLibrary->DragOverItem(), nullptr);
        QDragMoveEvent move(at(group), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(main->pLibrary, &move);
        QVERIFY(move.isAccepted());
        QCOMPARE(move.dropAction(), Qt::CopyAction);
        QCOMPARE(main->pLibrary->DragOverItem(), group);
        QDropEvent drop(at(group), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(main->pLibrary, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(main->pLibrary->DragOverItem(), nullptr);
        QTRY_COMPARE(::Notice(), LangFormat(LK_FOLDERS_ADDED, {2}));
        QCOMPARE(group->ChildCount(), 3);
        QCOMPARE(Saved()->GetFolder("G", 2).text(), Fonts(QStringLiteral("c")));
    }

    void dragRefusedOffAGroup_data() {
        const TLanguage lang(FProgram);
        QTest::addColumn<int>("Section");
        QTest::addColumn<QString>("Caption");
        QTest::addColumn<QString>("Url");
        const QString folder = QStringLiteral("b");
        QTest::newRow("installed") << 0 << LangStr(LK_INSTALLED) << folder;
        QTest::newRow("folder") << 0 << QStringLiteral("a") << folder;
        QTest::newRow("set") << 1 << LangStr(LK_SAMPLE_SET) << folder;
        QTest::newRow("group, nothing local")
            << 0 << QStringLiteral("G") << QStringLiteral("https://example.org/fonts/");
    }

    void dragRefusedOffAGroup() {
        QFETCH(int, Section);
        QFETCH(QString, Caption);
        QFETCH(QString, Url);
        auto main = NewWindow();
        MakeGroup(*main, QStringLiteral("G"), {Fonts(QStringLiteral("a"))});
        TOVTreePanelItem *group = Item(*main, 0, QStringLiteral("G"));
        TOVTreePanelItem *target = Item(*main, Section, Caption);
        QMimeData data;
        data.setUrls({Url.contains(u':') ? QUrl(Url) : QUrl::fromLocalFile(Fonts(Url))});
        const auto send = [&](QEvent::Type Type, TOVTreePanelItem *Over) {
            const QPoint at = main->pLibrary->GetItemRect(Over).center();
            std::unique_ptr<QDropEvent> event;
            if (Type == QEvent::DragEnter)
                event = std::make_unique<QDragEnterEvent>(at, Qt::CopyAction, &data, Qt::LeftButton,
                                                          Qt::NoModifier);
            else if (Type == QEvent::DragMove)
                event = std::make_unique<QDragMoveEvent>(at, Qt::CopyAction, &data, Qt::LeftButton,
                                                         Qt::NoModifier);
            else
                event = std::make_unique<QDropEvent>(at, Qt::CopyAction, &data, Qt::LeftButton,
                                                     Qt::NoModifier);
            QCoreApplication::sendEvent(main->pLibrary, event.get());
            return event->isAccepted();
        };
        // Over the group it lights up, unless nothing local is dragged; where the drag
        // moves on it goes dark.
        const bool local = !Url.contains(u':');
        send(QEvent::DragEnter, group);
        QCOMPARE(send(QEvent::DragMove, group), local);
        QCOMPARE(main->pLibrary->DragOverItem(), local ? group : nullptr);
        if (target != group) {
            QVERIFY(!send(QEvent::DragMove, target));
            QCOMPARE(main->pLibrary->DragOverItem(), nullptr);
        }
        QVERIFY(!send(QEvent::Drop, target));
        // What an accepted drop leaves to do is posted for after it: a refused one posts
        // nothing that would tell of it.
        QCoreApplication::processEvents();
        QCOMPARE(Notice(), QString());
        QVERIFY(!QFile::exists(DataFile("library.xml")));
    }

    void folderPathHint() {
        auto main = NewWindow();
        MakeGroup(*main, QStringLiteral("G"),
                  {Fonts(QStringLiteral("a")), Fonts(QStringLiteral("b"))});
        TOVTreePanelItem *folder = Item(*main, 0, QStringLiteral("b"));
        const QPoint at = main->pLibrary->GetItemRect(folder).center();
        QMouseEvent move(QEvent::MouseMove, at, main->pLibrary->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main->pLibrary, &move);
        QTRY_COMPARE(QToolTip::text(), Fonts(QStringLiteral("b")));
        // Off the folders, the hint goes.
        const QPoint group =
            main->pLibrary->GetItemRect(Item(*main, 0, QStringLiteral("G"))).center();
        QMouseEvent off(QEvent::MouseMove, group, main->pLibrary->mapToGlobal(group), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main->pLibrary, &off);
        QTRY_COMPARE(QToolTip::text(), QString());
    }

    // A menu opening takes the hint away, the one shown and the one about to come, so
    // that none covers its items.
    void menuHidesFolderHint() {
        auto main = NewWindow();
        MakeGroup(*main, QStringLiteral("G"), {Fonts(QStringLiteral("a"))});
        TOVTreePanelItem *folder = Item(*main, 0, QStringLiteral("a"));
        const QPoint at = main->pLibrary->GetItemRect(folder).center();
        const auto hover = [&] {
            QMouseEvent move(QEvent::MouseMove, at, main->pLibrary->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(main->pLibrary, &move);
        };
        const auto openMenu = [&] {
            main->pmLibrary->popup(main->pLibrary->mapToGlobal(at));
            QTRY_VERIFY(main->pmLibrary->isVisible());
        };
        hover();
        QTRY_VERIFY(QToolTip::isVisible());
        openMenu();
        QTRY_VERIFY(!QToolTip::isVisible());
        main->pmLibrary->hide();

        // Asked for just before the menu opens: it never comes.
        const auto *timer = main->findChild<QTimer *>(QStringLiteral("FolderHintTimer"));
        QVERIFY(timer);
        QMouseEvent away(QEvent::MouseMove, QPoint(1, 1), main->pLibrary->mapToGlobal(QPoint(1, 1)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main->pLibrary, &away);
        hover();
        QVERIFY(timer->isActive());
        openMenu();
        QVERIFY(!timer->isActive());
        main->pmLibrary->hide();
    }

    // --- Sets ---------------------------------------------------------------------------------

    void addToSetCountsOnlyNewFonts() {
        auto main = NewWindow();
        const QString a = Fonts(QStringLiteral("a"));
        MakeGroup(*main, QStringLiteral("G"), {a, Fonts("b")});
        TOVTreePanelItem *set =
            MakeSet(*main, QStringLiteral("Logos & Marks"), {a + QStringLiteral("/sans.ttf")});
        TOVTreePanelItem *shown = Item(*main, 0, QStringLiteral("G"));
        QCOMPARE(set->Info(), QStringLiteral("1"));
        QVERIFY(Shows(*main, shown));
        const QStringList marked = {a + QStringLiteral("/sans.ttf"),
                                    a + QStringLiteral("/sansbold.ttf"), Fonts("b/serif.ttf")};
        Mark(*main, marked);
        emit main->pmiAddToSet->aboutToShow();
        QList<QAction *> items = main->pmiAddToSet->actions();
        QCOMPARE(items.size(), 4); // two sets, the separator, "Add Set..."
        QCOMPARE(items[1]->text(), QStringLiteral("Logos && Marks"));
        items[1]->trigger();
        QCOMPARE(Notice(), LangFormat(LK_SETFONT_ADDED, {2, QStringLiteral("Logos & Marks")}));
        QVERIFY(main->FontListView->Selection().isEmpty());
        QCOMPARE(set->Info(), QStringLiteral("3"));
        QStringList held;
        Saved()->GetSetFonts(QStringLiteral("Logos & Marks"), &held);
        QCOMPARE(held, (QStringList{marked[0], marked[1], marked[2]}));
        // All of them in it already: nothing to say.
        ForgetNotice();
        Mark(*main, marked);
        items[1]->trigger();
        QCOMPARE(Notice(), QString());
        // The set shown is not offered.
        QVERIFY(Shows(*main, set));
        emit main->pmiAddToSet->aboutToShow();
        items = main->pmiAddToSet->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), LangStr(LK_SAMPLE_SET));
    }

    void addSetTakesTheSelection() {
        auto main = NewWindow();
        QVERIFY(Shows(*main, MakeGroup(*main, QStringLiteral("G"), {Fonts("a")})));
        Mark(*main, {Fonts("a/sansbold.ttf")});
        const auto answer = TypeText(QStringLiteral("Headlines"));
        main->pmiAddSet->trigger();
        QVERIFY(answer->Answered());
        TOVTreePanelItem *set = Item(*main, 1, QStringLiteral("Headlines"));
        QVERIFY(set);
        QCOMPARE(set->Info(), QStringLiteral("1"));
        QStringList held;
        Saved()->GetSetFonts(QStringLiteral("Headlines"), &held);
        QCOMPARE(held, QStringList{Fonts("a/sansbold.ttf")});
    }

    void removeFromShownSet() {
        auto main = NewWindow();
        const QStringList files = {Fonts("a/sans.ttf"), Fonts("b/serif.ttf"), Fonts("c/mono.ttf")};
        TOVTreePanelItem *set = MakeSet(*main, QStringLiteral("S"), files);
        emit main->pmFontList->aboutToShow();
        QVERIFY(!main->pmiRemoveFromSet->isEnabled()); // nothing shown
        QVERIFY(Shows(*main, set));
        emit main->pmFontList->aboutToShow();
        QVERIFY(main->pmiRemoveFromSet->isEnabled());
        Mark(*main, {files[0], files[2]});
        const auto answer = AnswerBox(QMessageBox::Yes);
        main->pmiRemoveFromSet->trigger();
        QVERIFY(answer->Answered());
        QCOMPARE(Notice(), LangFormat(LK_SETFONT_REMOVED, {2}));
        QCOMPARE(RowFiles(*main), QStringList{files[1]});
        QCOMPARE(MasterFiles(*main), QStringList{files[1]});
        QCOMPARE(set->Info(), QStringLiteral("1"));
        QStringList held;
        Saved()->GetSetFonts(QStringLiteral("S"), &held);
        QCOMPARE(held, QStringList{files[1]});
    }

    // A save that fails says so; the pane and the document keep the change for the next.
    void failedSaveIsTold() {
        auto main = NewWindow();
        QDir().mkpath(DataFile("library.xml") + QStringLiteral("/in the way"));
        const auto name = TypeText(QStringLiteral("Kept"));
        QString told;
        const auto warning = AnswerBox(QMessageBox::Ok, &told);
        main->acLibraryAddGroup->trigger();
        QVERIFY(warning->Answered());
        QVERIFY2(told.contains(DataFile("library.xml")), qPrintable(told));
        QCOMPARE(told.section(u'\n', 0, 0),
                 LangStr(LK_OVSTR_LIBRARY_NOT_SAVED).section(u'\n', 0, 0));
        QVERIFY(Item(*main, 0, QStringLiteral("Kept")));
        QVERIFY(!main->Library->FindGroup(QStringLiteral("Kept")).isNull());
        QDir(DataFile("library.xml")).removeRecursively();
    }

    // The program on a memory stick that is mounted elsewhere on this machine: the tags of
    // the fonts on the stick follow it there, as the library's paths do.
    void tagsFollowTheProgramStick() {
        const QString sticks = FSandbox->MakeDir(QStringLiteral("sticks"));
        const QString old = sticks + QStringLiteral("/media/OLD/Fonts/sans.ttf");
        const QString moved = sticks + QStringLiteral("/media/NEW/Fonts/sans.ttf");
        QVERIFY(QDir().mkpath(QFileInfo(moved).path()));
        QVERIFY(QFile::link(Fonts("a/sans.ttf"), moved));
        FSandbox->Write(QStringLiteral("program/userdata/tags.list"),
                        (old + QStringLiteral("\tserif\r\n")).toUtf8());
        auto main = std::make_unique<TfMain>(
            FProgram, std::make_unique<TTestMedia>(sticks, QStringLiteral("NEW"),
                                                   QSet<QString>{QStringLiteral("NEW")}));
        FDataFolder = main->DataFolder;
        main->show();
        QCOMPARE(main->TagsDatabase->GetTags(moved), QStringLiteral("serif"));
        QCOMPARE(main->TagsDatabase->IndexOfFont(old), -1);
        QVERIFY(Shows(*main, MakeGroup(*main, QStringLiteral("S"), {QFileInfo(moved).path()})));
        QCOMPARE(main->FontListView->Fonts().Count(), 1);
        QCOMPARE(main->FontListView->Fonts()[0]->Tags(), QStringLiteral("serif"));
    }

    // --- The tag bar ----------------------------------------------------------------------------

    void tagBarOverflowsAndComesBack() {
        // Twelve tags over the six fonts.
        QStringList lines;
        const QStringList files = {"a/sans.ttf",      "a/sansbold.ttf", "b/serif.ttf",
                                   "b/serifbold.ttf", "c/mono.ttf",     "d/monobold.ttf"};
        for (int i = 0; i < files.size(); ++i)
            lines << Fonts(files[i]) +
                         QStringLiteral("\ttag%1,tag%2").arg(2 * i + 10).arg(2 * i + 11);
        FSandbox->Write(QStringLiteral("program/userdata/tags.list"), lines.join(u'\n').toUtf8());
        auto main = NewWindow();
        QVERIFY(Shows(*main, MakeGroup(*main, QStringLiteral("G"),
                                       {Fonts("a"), Fonts("b"), Fonts("c"), Fonts("d")})));
        QCOMPARE(main->TagButtons.size(), size_t(12));
        main->resize(main->minimumWidth(), main->height());
        QTRY_VERIFY(!MenuTags(*main).isEmpty());
        const QStringList narrow = ButtonTags(*main);
        QVERIFY(!narrow.isEmpty());
        QVERIFY(main->btnMoreTags->isVisible());
        // The buttons are the first tags, the menu the rest, in order, none twice.
        QStringList all;
        for (const TfMain::TTagEntry &entry : main->TagButtons)
            all << entry.Tag;
        QCOMPARE(narrow + MenuTags(*main), all);
        for (const TfMain::TTagEntry &entry : main->TagButtons)
            if (entry.Button)
                QVERIFY(entry.Button->geometry().right() < main->btnMoreTags->x());
        // Pressed from the menu, a tag filters; widened, its button comes up pressed.
        QAction *last = main->pmMoreTags->actions().last();
        QCOMPARE(last->data().toString(), QStringLiteral("tag21"));
        last->trigger();
        QCOMPARE(main->TagFilter, QStringList{"tag21"});
        QVERIFY(!main->tbAll->Checked());
        QCOMPARE(RowFiles(*main), QStringList{Fonts("d/monobold.ttf")});
        main->resize(1600, main->height());
        QTRY_COMPARE(ButtonTags(*main), all);
        QVERIFY(MenuTags(*main).isEmpty());
        QVERIFY(!main->btnMoreTags->isVisible());
        QVERIFY(TagButton(*main, "tag21")->Checked());
        // And narrow again.
        main->resize(main->minimumWidth(), main->height());
        QTRY_COMPARE(ButtonTags(*main), narrow);
    }

    void tagsAndAll() {
        auto main = NewWindow();
        QVERIFY(Shows(*main, MakeGroup(*main, QStringLiteral("G"), {Fonts("a"), Fonts("b")})));
        QStringList files = RowFiles(*main);
        for (int i = 0; i < main->Fill().MasterFonts().Count(); ++i) {
            TOVFontInfo *record = main->Fill().MasterFonts()[i];
            record->SetTags(record->FileName().contains(u"serif") ? QStringLiteral("Serif,Text")
                                                                  : QStringLiteral("serif,sans"));
        }
        main->RebuildTagBar();
        // Each tag once, in the form met first, sorted without regard to case.
        QStringList tags;
        for (const TfMain::TTagEntry &entry : main->TagButtons)
            tags << entry.Tag;
        QCOMPARE(tags.size(), 3);
        QCOMPARE(tags[0], QStringLiteral("sans"));
        QCOMPARE(tags[1], QStringLiteral("serif")); // met first in DejaVu Sans
        QCOMPARE(tags[2], QStringLiteral("Text"));
        QVERIFY(main->tbAll->Checked());
        QTest::mouseClick(TagButton(*main, "Text"), Qt::LeftButton);
        QCOMPARE(RowFiles(*main), (QStringList{Fonts("b/serif.ttf"), Fonts("b/serifbold.ttf")}));
        QVERIFY(!main->tbAll->Checked());
        // "All" clears the filter; pressed, it stays pressed.
        QTest::mouseClick(main->tbAll, Qt::LeftButton);
        QCOMPARE(RowFiles(*main), files);
        QVERIFY(main->TagFilter.isEmpty());
        QVERIFY(!TagButton(*main, "Text")->Checked());
        QVERIFY(main->tbAll->Checked());
        QTest::mouseClick(main->tbAll, Qt::LeftButton);
        QVERIFY(main->tbAll->Checked());
        // A tag pressed stays when another item is shown; "All" says so.
        QTest::mouseClick(TagButton(*main, "sans"), Qt::LeftButton);
        QVERIFY(Shows(*main, Item(*main, 0, QStringLiteral("b"))));
        QCOMPARE(main->TagFilter, QStringList{"sans"});
        QVERIFY(!main->tbAll->Checked());
        QCOMPARE(main->FontListView->Fonts().Count(), 0); // b's fonts have no tags now
    }

    void selectedShowsTheMarked() {
        auto main = NewWindow();
        QVERIFY(Shows(*main, MakeGroup(*main, QStringLiteral("G"), {Fonts("a"), Fonts("b")})));
        const QStringList all = RowFiles(*main);
        QTest::mouseClick(main->tbSelected, Qt::LeftButton);
        QCOMPARE(Notice(), LangStr(LK_NO_SELECTED));
        QVERIFY(!main->tbSelected->Checked());
        QCOMPARE(RowFiles(*main), all);
        const QStringList marked = {Fonts("b/serif.ttf"), Fonts("a/sans.ttf")};
        Mark(*main, marked);
        QTest::mouseClick(main->tbSelected, Qt::LeftButton);
        QVERIFY(main->tbSelected->Checked());
        QCOMPARE(RowFiles(*main), (QStringList{marked[1], marked[0]}));
        QCOMPARE(main->FontListView->Selection().size(), 2);
        QTest::mouseClick(main->tbSelected, Qt::LeftButton);
        QVERIFY(!main->tbSelected->Checked());
        QCOMPARE(RowFiles(*main), all);
        QCOMPARE(main->FontListView->Selection().size(), 2);
    }

    // A variable font's instances are rows of one file: the current row and the marks come
    // back on their own instances, not on the file's first row, after a new search, the
    // "Selected" filter and its release.
    void marksAndCurrentKeepTheirFaces() {
        TSfntBuilder flex =
            TSfntBuilder::Variable(QStringLiteral("Flex"), {{100, QStringLiteral("Thin")},
                                                            {400, QStringLiteral("Regular")},
                                                            {900, QStringLiteral("Black")}});
        flex.Outlines = TTestOutlines{};
        flex.TableCount = 9; // the six of the outlines, cmap, name and fvar
        const QString folder =
            QFileInfo(FSandbox->Write(QStringLiteral("flex/flex.ttf"), flex.Build())).path();
        auto main = NewWindow();
        QVERIFY(Shows(*main, MakeGroup(*main, QStringLiteral("V"), {folder})));
        TOVFontListView &view = *main->FontListView;
        const auto row = [&](const char *Style) {
            return view.Fonts().IndexOf(u"Flex "_qs + QLatin1String(Style));
        };
        const auto state = [&] {
            QStringList marked;
            for (int i = 0; i < view.Fonts().Count(); ++i)
                if (view.Fonts()[i]->Selected())
                    marked << view.Fonts()[i]->GetName();
            return QStringList{view.Fonts()[view.ItemIndex()]->GetName(), marked.join(u',')};
        };
        QCOMPARE(row("Black"), 0); // the file's first row
        view.SetItemIndex(row("Regular"));
        main->eSearch->setText(QStringLiteral("flex"));
        QCOMPARE(state(), (QStringList{"Flex Regular", ""}));
        view.Select(row("Regular"), true, true);
        view.Select(row("Thin"), true, true);
        // Two faces for the tools; one file for the commands on files.
        QCOMPARE(main->GatherSelectedFonts(), 2);
        QCOMPARE(main->SelectedFileEntries().size(), 1);
        view.SetItemIndex(row("Thin"));
        QTest::mouseClick(main->tbSelected, Qt::LeftButton);
        QCOMPARE(view.Fonts().Count(), 2);
        QCOMPARE(state(), (QStringList{"Flex Thin", "Flex Regular,Flex Thin"}));
        QTest::mouseClick(main->tbSelected, Qt::LeftButton);
        QCOMPARE(view.Fonts().Count(), 3);
        QCOMPARE(state(), (QStringList{"Flex Thin", "Flex Regular,Flex Thin"}));
        QCOMPARE(view.Selection().size(), 2);
    }

    void editTagsOfSeveralFonts() {
        auto main = NewWindow();
        QVERIFY(Shows(*main, MakeGroup(*main, QStringLiteral("G"), {Fonts("a"), Fonts("b")})));
        const QString first = Fonts("a/sans.ttf"), second = Fonts("b/serif.ttf"),
                      other = Fonts("b/serifbold.ttf");
        const QList<std::pair<QString, QString>> tagged = {
            {first, "a,b"}, {second, "B,c"}, {other, "keep"}};
        for (const auto &[file, tags] : tagged) {
            main->TagsDatabase->AddEntry(file, tags);
            for (TOVFontList *list : {&main->Fill().MasterFonts(), &main->FontListView->Fonts()})
                (*list)[list->IndexOfFileName(file)]->SetTags(tags);
        }
        Mark(*main, {first, second});
        TTyped seen;
        {
            const auto answer = TypeText(QStringLiteral(" serif ,  display "), &seen);
            main->acEditTags->trigger();
            QVERIFY(answer->Answered());
        }
        QCOMPARE(seen.Caption, LangStr(LK_TITLE_EDITTAGS));
        QCOMPARE(seen.Message, LangFormat(LK_MSG_EDITTAGS2, {2}));
        QCOMPARE(seen.Offered, QStringLiteral("a,b,c")); // the form of b met first
        for (const QString &file : {first, second}) {
            QCOMPARE(main->TagsDatabase->GetTags(file), QStringLiteral("serif,display"));
            const TOVFontList &master = main->Fill().MasterFonts();
            QCOMPARE(master[master.IndexOfFileName(file)]->Tags(), QStringLiteral("serif,display"));
        }
        QVERIFY(main->FontListView->Selection().isEmpty());
        QCOMPARE(main->TagButtons.size(), size_t(3)); // display, keep, serif
        // Saved: the file holds those lines and the untouched one.
        TOVTags read;
        read.Load(DataFile("tags.list"));
        QCOMPARE(read.Entries().Count(), 3);
        QCOMPARE(read.GetTags(second), QStringLiteral("serif,display"));
        QCOMPARE(read.GetTags(other), QStringLiteral("keep"));
        // One font: its own tags offered; an empty text takes them away.
        main->FontListView->SetItemIndex(main->FontListView->Fonts().IndexOfFileName(first));
        const auto answer = TypeText(QString(), &seen);
        main->acEditTags->trigger();
        QVERIFY(answer->Answered());
        QCOMPARE(seen.Offered, QStringLiteral("serif,display"));
        QCOMPARE(
            seen.Message,
            LangFormat(LK_MSG_EDITTAGS1,
                       {main->FontListView->Fonts()[main->FontListView->ItemIndex()]->GetName()}));
        read.Load(DataFile("tags.list"));
        QCOMPARE(read.Entries().Count(), 2);
        QCOMPARE(read.IndexOfFont(first), -1);
    }

    // Tags belong to the file: each face of a collection shows them, and editing another
    // face later changes the file's one line.
    void editTagsOfACollection() {
        if (!QFile::exists(Fonts(QStringLiteral("e/cjk.ttc"))))
            QSKIP("fonts-noto-cjk is needed");
        auto main = NewWindow();
        QVERIFY(Shows(*main, MakeGroup(*main, QStringLiteral("G"), {Fonts("e")})));
        const TOVFontList &rows = main->FontListView->Fonts();
        QVERIFY(rows.Count() > 1);
        for (const QString &typed : {QStringLiteral("cjk"), QStringLiteral("cjk,gothic")}) {
            main->FontListView->SetItemIndex(typed == QLatin1String("cjk") ? 0 : rows.Count() - 1);
            const auto answer = TypeText(typed);
            main->acEditTags->trigger();
            QVERIFY(answer->Answered());
            for (TOVFontList *list : {&main->Fill().MasterFonts(), &main->FontListView->Fonts()})
                for (int i = 0; i < list->Count(); ++i)
                    QCOMPARE((*list)[i]->Tags(), typed);
        }
        TOVTags read;
        read.Load(DataFile("tags.list"));
        QCOMPARE(read.Entries().Lines(),
                 QStringList{Fonts(QStringLiteral("e/cjk.ttc")) + QStringLiteral("\tcjk,gothic")});
    }
};

QTEST_MAIN(TestMainWindowLibrary)
#include "tst_mainwindow_library.moc"
