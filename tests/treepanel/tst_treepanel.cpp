// The library pane as a real widget under the offscreen platform, driven by QTest's
// mouse and key events, and built from a real library document; which rows a change
// repaints; the change delay driven through its timer's slot.

#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "support/testdir.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/ovscrollbar.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using TPaneAction = std::function<void(TOVTreePanel &)>;
Q_DECLARE_METATYPE(TPaneAction)

namespace {

QImage Square(QColor Color, int Size = 16) {
    QImage Image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Color);
    return Image;
}

// The pane, telling which item rows it painted.
class TCountingPane : public TOVTreePanel {
public:
    QStringList Painted;

    // The captions of the rows the repaints Action asks for paint, each once, sorted. A
    // repaint of the pane's top left pixel (a section title) is asked for last: paints
    // come together, so this tells also when Action asked for none.
    QStringList RowsRepaintedBy(const std::function<void()> &Action) {
        repaint(); // nothing left pending
        Painted.clear();
        FPaints = 0;
        Action();
        update(0, 0, 1, 1);
        if (!QTest::qWaitFor([&] { return FPaints > 0; }))
            return {QStringLiteral("no paint")};
        QStringList Rows = Painted;
        Rows.sort();
        Rows.removeDuplicates();
        return Rows;
    }

protected:
    void paintEvent(QPaintEvent *Event) override {
        ++FPaints;
        TOVTreePanel::paintEvent(Event);
    }
    void PaintItem(QPainter &P, const TOVTreePanelItem &Item, int Top) override {
        Painted << Item.Caption();
        TOVTreePanel::PaintItem(P, Item, Top);
    }

private:
    int FPaints = 0;
};

// Closes the menu once it is up, noting the pane's hot item while it is open.
void CloseMenuWhenUp(QMenu &Menu, const TOVTreePanel &Pane, TOVTreePanelItem *&HotWhileOpen) {
    QTimer::singleShot(0, &Menu, [&] {
        if (QApplication::activePopupWidget() != &Menu) {
            CloseMenuWhenUp(Menu, Pane, HotWhileOpen);
            return;
        }
        HotWhileOpen = Pane.HotItem();
        Menu.close();
    });
}

QStringList Captions(const TOVTreePanelItems &Items) {
    QStringList Result;
    for (int i = 0; i < Items.Count(); ++i)
        Result << QString(Items[i]->Level(), u'-') + Items[i]->Caption();
    return Result;
}

int Gray(const QImage &Image, QPoint Point) {
    return qGray(Image.pixel(Point));
}

} // namespace

class TestTreePanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void addChildPlacementAndQueries();
    void deleteRemovesSubtree();
    void geometryFollowsChangesInsideUpdate();
    void focusDelayReportsOnce();
    void refocusingSameItemDoesNothing();
    void expandAreaClicks();
    void keysFoldAndCrossSections();
    void rowHeightFollowsFont();
    void scrollingKeepsFocusVisible();
    void rightClickMarksPopupItem();
    void paintsFocusAndGlyph();
    void paintsOnlyChangedRows_data();
    void paintsOnlyChangedRows();
    void expandGlyphChoice_data();
    void expandGlyphChoice();
    void buildFromLibraryAndSaveStates();

private:
    // Sections "LIBRARY" (Installed + groups G0..Gn-1, two folders each) and "SETS".
    void Fill(TOVTreePanel &Pane, int Groups, int Sets = 2) {
        Pane.AddSection(QStringLiteral("LIBRARY"));
        Pane.AddSection(QStringLiteral("SETS"));
        TOVTreePanelItems &Lib = Pane.GetSections(0)->Items();
        Lib.Add(QStringLiteral("Installed"));
        for (int g = 0; g < Groups; ++g) {
            const int G = Lib.Add(QStringLiteral("G%1").arg(g));
            Lib.AddChild(G, QStringLiteral("F%1a").arg(g));
            Lib.AddChild(G, QStringLiteral("F%1b").arg(g));
        }
        for (int s = 0; s < Sets; ++s)
            Pane.GetSections(1)->Items().Add(QStringLiteral("S%1").arg(s));
    }
    void Show(TOVTreePanel &Pane, QSize Size = {220, 400}) {
        Pane.resize(Size);
        Pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Pane));
    }
    QPoint CaptionPoint(const TOVTreePanel &Pane, const TOVTreePanelItem *Item) {
        const QRect R = Pane.GetItemRect(Item);
        return {R.left() + 10, R.top() + R.height() / 2};
    }
    QPoint GlyphPoint(const TOVTreePanel &Pane, const TOVTreePanelItem *Item) {
        const QRect R = Pane.GetItemRect(Item);
        return {Pane.Padding().left() + Item->Level() * Pane.Indent() + 8,
                R.top() + R.height() / 2};
    }
};

void TestTreePanel::initTestCase() {
    // The shipped English texts, so the pane shows what a user sees.
    OFLang = new TOVLangManager(QStringLiteral("english"),
                                QStringLiteral(OV_TEST_DATA_DIR "/../../data"));
    QCOMPARE(LangStr(LK_INSTALLED), QStringLiteral("Installed"));
}

void TestTreePanel::cleanupTestCase() {
    delete OFLang;
    OFLang = nullptr;
}

void TestTreePanel::addChildPlacementAndQueries() {
    TOVTreePanelItems Items;
    int Notices = 0;
    Items.OnChange = [&] {
        ++Notices;
    };
    Items.BeginUpdate();
    const int A = Items.Add(QStringLiteral("A"));
    const int B = Items.Add(QStringLiteral("B"));
    Items.Add(QStringLiteral("C"));
    Items.AddChild(A, QStringLiteral("a1"));
    QCOMPARE(Items.IndexOfCaption(QStringLiteral("B")), B + 1);
    Items.AddChild(B + 1, QStringLiteral("b1"));
    QCOMPARE(Notices, 0);
    Items.EndUpdate();
    QCOMPARE(Notices, 1);

    // Under the second of three groups: after its last folder, before the third group.
    const int B2 = Items.AddChild(Items.IndexOfCaption(QStringLiteral("B")), QStringLiteral("b2"));
    QCOMPARE(Captions(Items), QStringList({"A", "-a1", "B", "-b1", "-b2", "C"}));
    QCOMPARE(B2, 4);
    for (int i = 0; i < Items.Count(); ++i)
        QCOMPARE(Items[i]->Index(), i);
    // Under the last group: appended.
    QCOMPARE(Items.AddChild(5, QStringLiteral("c1")), 6);

    TOVTreePanelItem *GroupB = Items[2];
    QCOMPARE(GroupB->ChildCount(), 2);
    QVERIFY(GroupB->HasChildren());
    QVERIFY(!Items[3]->HasChildren());
    QCOMPARE(Items[4]->ParentIndex(), 2);
    QCOMPARE(Items[0]->ParentIndex(), -1);
    QCOMPARE(Items[0]->NextSiblingIndex(), 2);
    QCOMPARE(Items[5]->NextSiblingIndex(), -1);
    QCOMPARE(Items.PositionAmongSiblings(Items[5]), 2);
    QCOMPARE(Items.PositionAmongSiblings(Items[4]), 1);
    QCOMPARE(Items.PositionAmongSiblings(Items[6]), 0);
    QVERIFY(GroupB->IsAncestorOf(Items[4]));
    QVERIFY(!GroupB->IsAncestorOf(Items[5]));
    QVERIFY(!GroupB->IsAncestorOf(GroupB));

    // Folded parents hide their children.
    QVERIFY(!Items[3]->IsVisible());
    QCOMPARE(Items[2]->NextVisibleIndex(), 5);
    QCOMPARE(Items[5]->PrevVisibleIndex(), 2);
    QCOMPARE(Items.LastVisibleIndex(), 5);
    GroupB->SetExpanded(true);
    QVERIFY(Items[3]->IsVisible());
    QCOMPARE(Items[2]->NextVisibleIndex(), 3);
    QCOMPARE(Items.IndexOfCaption(QStringLiteral("b")), -1);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, Items.Items(7));
}

void TestTreePanel::deleteRemovesSubtree() {
    TOVTreePanel Pane;
    Fill(Pane, 3);
    TOVTreePanelItems &Lib = Pane.GetSections(0)->Items();
    int Changes = 0;
    Pane.SetChangeDelay(20);
    Pane.OnChange = [&](TOVTreePanel *) {
        ++Changes;
    };
    TOVTreePanelItem *Group = Lib[Lib.IndexOfCaption(QStringLiteral("G1"))];
    Group->SetExpanded(true);
    Pane.SetFocusedItem(Lib[Lib.IndexOfCaption(QStringLiteral("F1b"))]);
    QTRY_COMPARE(Changes, 1);

    Lib.Delete(Group->Index());
    QCOMPARE(Captions(Lib), QStringList({"Installed", "G0", "-F0a", "-F0b", "G2", "-F2a", "-F2b"}));
    QCOMPARE(Lib[4]->Index(), 4);
    // The focused folder went with its group: the pane reports an empty focus.
    QCOMPARE(Pane.FocusedItem(), nullptr);
    QTRY_COMPARE(Changes, 2);

    Pane.ClearSections();
    QCOMPARE(Pane.Sections().Count(), 0);
}

// Changes inside an update send no notice, yet positions asked for then are current, and
// no row points at a deleted item.
void TestTreePanel::geometryFollowsChangesInsideUpdate() {
    TOVTreePanel Pane;
    Fill(Pane, 3);
    Pane.resize(220, 400);
    TOVTreePanelItems &Lib = Pane.GetSections(0)->Items();
    const auto Item = [&](const char *Caption) {
        return Lib[Lib.IndexOfCaption(QString::fromLatin1(Caption))];
    };
    const int G1Top = Pane.GetItemRect(Item("G1")).top();
    Lib.BeginUpdate();
    Item("G0")->SetExpanded(true);
    QVERIFY(!Pane.GetItemRect(Item("F0b")).isNull());
    QCOMPARE(Pane.GetItemRect(Item("G1")).top(), G1Top + 2 * Pane.RowHeight());
    Lib.Delete(Item("G0")->Index());
    QCOMPARE(Pane.GetItemAt(5, G1Top - Pane.RowHeight() + Pane.RowHeight() / 2), Item("G1"));
    Lib.EndUpdate();
    QCOMPARE(Pane.GetItemRect(Item("G2")).top(), G1Top);
}

void TestTreePanel::focusDelayReportsOnce() {
    TOVTreePanel Pane;
    Fill(Pane, 12);
    Show(Pane);
    QCOMPARE(Pane.ChangeDelay(), 400);
    int Changes = 0;
    TOVTreePanelItem *Reported = nullptr;
    Pane.OnChange = [&](TOVTreePanel *Sender) {
        ++Changes;
        Reported = Sender->FocusedItem();
    };
    TOVTreePanelItems &Lib = Pane.GetSections(0)->Items();
    Pane.SetFocusedItem(Lib[0]);
    Pane.setFocus();
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&Pane, Qt::Key_Down);
    QCOMPARE(Changes, 0);
    QCOMPARE(Pane.FocusedItem()->Caption(), QStringLiteral("G9"));
    // One timer, restarted by every key, runs the delay after the last one.
    QVERIFY(Pane.ChangeTimer().isActive());
    QVERIFY(Pane.ChangeTimer().isSingleShot());
    QCOMPARE(Pane.ChangeTimer().interval(), 400);
    Pane.ChangeTimerTimer(); // the delay is over
    QCOMPARE(Changes, 1);
    QCOMPARE(Reported, Pane.FocusedItem());
    QVERIFY(!Pane.ChangeTimer().isActive()); // nothing more to come
}

void TestTreePanel::refocusingSameItemDoesNothing() {
    TCountingPane Pane;
    Fill(Pane, 2);
    Show(Pane);
    Pane.SetChangeDelay(30);
    int Changes = 0;
    Pane.OnChange = [&](TOVTreePanel *) {
        ++Changes;
    };
    TOVTreePanelItem *Item = Pane.GetSections(0)->Items()[1];
    Pane.SetFocusedItem(Item);
    QTRY_COMPARE(Changes, 1);
    QCOMPARE(Pane.RowsRepaintedBy([&] { Pane.SetFocusedItem(Item); }), QStringList());
    QVERIFY(!Pane.ChangeTimer().isActive());
    QCOMPARE(Changes, 1);
}

void TestTreePanel::expandAreaClicks() {
    TOVTreePanel Pane;
    Pane.Images().Add(Square(Qt::red));
    Pane.Images().Add(Square(Qt::blue));
    Fill(Pane, 3);
    Show(Pane);
    TOVTreePanelItems &Lib = Pane.GetSections(0)->Items();
    TOVTreePanelItem *Group = Lib[Lib.IndexOfCaption(QStringLiteral("G1"))];
    TOVTreePanelItem *Installed = Lib[0];
    Pane.SetFocusedItem(Installed);

    // Pressing on the glyph unfolds at once; neither press nor release focuses.
    const QPoint Glyph = GlyphPoint(Pane, Group);
    QVERIFY(Pane.IsExpandArea(Group, Glyph.x(), Glyph.y()));
    QTest::mousePress(&Pane, Qt::LeftButton, {}, Glyph);
    QVERIFY(Group->Expanded());
    QCOMPARE(Pane.PressedItem(), Group);
    QTest::mouseRelease(&Pane, Qt::LeftButton, {}, Glyph);
    QCOMPARE(Pane.FocusedItem(), Installed);
    QCOMPARE(Pane.PressedItem(), nullptr);
    QTest::mouseClick(&Pane, Qt::LeftButton, {}, GlyphPoint(Pane, Group));
    QVERIFY(!Group->Expanded());

    // The caption part focuses without folding.
    QTest::mouseClick(&Pane, Qt::LeftButton, {}, CaptionPoint(Pane, Group));
    QCOMPARE(Pane.FocusedItem(), Group);
    QVERIFY(!Group->Expanded());
    QVERIFY(Pane.hasFocus());

    // An item without children is focused from its glyph area too.
    QTest::mouseClick(&Pane, Qt::LeftButton, {}, GlyphPoint(Pane, Installed));
    QCOMPARE(Pane.FocusedItem(), Installed);

    // Press on one item, release on another: nothing.
    QTest::mousePress(&Pane, Qt::LeftButton, {}, CaptionPoint(Pane, Group));
    QTest::mouseRelease(&Pane, Qt::LeftButton, {},
                        CaptionPoint(Pane, Lib[Lib.IndexOfCaption(QStringLiteral("G2"))]));
    QCOMPARE(Pane.FocusedItem(), Installed);

    // Title rows and gaps hold no item.
    QCOMPARE(Pane.GetItemAt(50, Pane.RowHeight() / 2), nullptr);
    QVERIFY(Pane.GetItemRect(Lib[Lib.IndexOfCaption(QStringLiteral("F1a"))]).isNull());
}

void TestTreePanel::keysFoldAndCrossSections() {
    TOVTreePanel Pane;
    Fill(Pane, 2);
    Show(Pane);
    Pane.setFocus();
    TOVTreePanelItems &Lib = Pane.GetSections(0)->Items();
    TOVTreePanelItems &Sets = Pane.GetSections(1)->Items();
    TOVTreePanelItem *Last = Lib[Lib.IndexOfCaption(QStringLiteral("G1"))];
    Pane.SetFocusedItem(Last);

    QTest::keyClick(&Pane, Qt::Key_Right);
    QVERIFY(Last->Expanded());
    QTest::keyClick(&Pane, Qt::Key_Down);
    QCOMPARE(Pane.FocusedItem()->Caption(), QStringLiteral("F1a"));
    QTest::keyClick(&Pane, Qt::Key_Down);
    QTest::keyClick(&Pane, Qt::Key_Down); // past the end of the section
    QCOMPARE(Pane.FocusedItem(), Sets[0]);
    QTest::keyClick(&Pane, Qt::Key_Up); // back to the last visible item above
    QCOMPARE(Pane.FocusedItem()->Caption(), QStringLiteral("F1b"));
    QTest::keyClick(&Pane, Qt::Key_Left); // a folder has nothing to fold
    QVERIFY(Last->Expanded());
    QTest::keyClick(&Pane, Qt::Key_Up);
    QTest::keyClick(&Pane, Qt::Key_Up);
    QCOMPARE(Pane.FocusedItem(), Last);
    QTest::keyClick(&Pane, Qt::Key_Left);
    QVERIFY(!Last->Expanded());
    QTest::keyClick(&Pane, Qt::Key_Down, Qt::ShiftModifier); // modified keys are not ours
    QCOMPARE(Pane.FocusedItem(), Last);
    QTest::keyClick(&Pane, Qt::Key_Down);
    QCOMPARE(Pane.FocusedItem(), Sets[0]);
    Pane.SetFocusedItem(Lib[0]);
    QTest::keyClick(&Pane, Qt::Key_Up); // top of the first section: stays
    QCOMPARE(Pane.FocusedItem(), Lib[0]);
}

void TestTreePanel::rowHeightFollowsFont() {
    TOVTreePanel Pane;
    QCOMPARE(Pane.RowHeight(), 20);
    QFont Font = Pane.font();
    int Found = -1;
    for (int Px = 10; Px < 60 && Found < 0; ++Px) {
        Font.setPixelSize(Px);
        if (QFontMetrics(Font).size(0, QStringLiteral("Ag")).height() == 30)
            Found = Px;
    }
    if (Found < 0)
        QSKIP("no pixel size of the default font makes \"Ag\" 30 pixels high");
    Font.setPixelSize(Found);
    Pane.setFont(Font);
    QCOMPARE(Pane.RowHeight(), 34);
    QCOMPARE(Pane.ScrollBar()->SmallChange(), 34);
    Font.setPixelSize(6);
    Pane.setFont(Font);
    QCOMPARE(Pane.RowHeight(), 20);
}

void TestTreePanel::scrollingKeepsFocusVisible() {
    TOVTreePanel Pane;
    Fill(Pane, 30);
    Show(Pane, {220, 200});
    TOVScrollBar *Bar = Pane.ScrollBar();
    QVERIFY(!Bar->isHidden());
    QCOMPARE(Bar->x(), Pane.width() - Bar->width());
    TOVTreePanelItems &Lib = Pane.GetSections(0)->Items();
    TOVTreePanelItem *Far = Lib[Lib.IndexOfCaption(QStringLiteral("G20"))];
    Pane.SetFocusedItem(Far);
    QRect R = Pane.GetItemRect(Far);
    QVERIFY(R.top() >= 0 && R.top() + R.height() <= Pane.height());
    QCOMPARE(Pane.ScrollOffset(), Bar->Position());
    QCOMPARE(Pane.GetItemAt(5, R.top() + R.height() / 2), Far);
    QVERIFY(R.right() < Bar->x());

    // The wheel moves one row per notch; up is towards the top.
    const int Before = Pane.ScrollOffset();
    QWheelEvent Wheel(QPointF(50, 50), Pane.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Pane, &Wheel);
    QCOMPARE(Pane.ScrollOffset(), Before - Pane.RowHeight());

    Pane.SetFocusedItem(Lib[0]);
    QCOMPARE(Pane.GetItemRect(Lib[0]).top(), 0);

    // Once everything fits again the bar goes and nothing stays scrolled away.
    Bar->SetPosition(100);
    Pane.resize(220, 2000);
    QVERIFY(Bar->isHidden());
    QCOMPARE(Pane.ScrollOffset(), 0);
}

void TestTreePanel::rightClickMarksPopupItem() {
    TOVTreePanel Pane;
    Fill(Pane, 2);
    Show(Pane);
    QMenu Menu;
    Menu.addAction(QStringLiteral("Rename"));
    Pane.SetPopupMenu(&Menu);
    TOVTreePanelItems &Sets = Pane.GetSections(1)->Items();
    TOVTreePanelItem *Focused = Pane.GetSections(0)->Items()[0];
    Pane.SetFocusedItem(Focused);

    TOVTreePanelItem *HotWhileOpen = nullptr;
    CloseMenuWhenUp(Menu, Pane, HotWhileOpen);
    const QPoint Point = CaptionPoint(Pane, Sets[1]);
    QContextMenuEvent Event(QContextMenuEvent::Mouse, Point, Pane.mapToGlobal(Point));
    QApplication::sendEvent(&Pane, &Event);
    QCOMPARE(HotWhileOpen, Sets[1]);
    QCOMPARE(Pane.HotItem(), nullptr);
    QCOMPARE(Pane.PopupItem(), Sets[1]);
    QCOMPARE(Pane.FocusedItem(), Focused);

    // The item the menu acts on may be deleted by its command; nothing keeps pointing at it.
    Sets.Delete(1);
    QCOMPARE(Pane.PopupItem(), nullptr);
}

void TestTreePanel::paintsFocusAndGlyph() {
    TOVTreePanel Pane;
    Pane.SetColor(QColor(0xF4, 0xF4, 0xF4));
    Pane.Images().Add(Square(QColor(0, 0, 0, 0)));
    Pane.Images().Add(Square(QColor(0, 0, 0, 0)));
    Fill(Pane, 2);
    Show(Pane);
    Pane.activateWindow();
    Pane.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&Pane));
    TOVTreePanelItems &Lib = Pane.GetSections(0)->Items();
    TOVTreePanelItem *Group = Lib[1];
    Pane.SetFocusedItem(Group);
    const QRect R = Pane.GetItemRect(Group);
    const QPoint Inside(Pane.width() - 2, R.top() + R.height() / 2);

    QImage Shot = Pane.grab().toImage();
    const int Focused = Gray(Shot, Inside);
    QVERIFY2(Focused >= 0x66 && Focused <= 0x99, qPrintable(QString::number(Focused, 16)));
    QCOMPARE(Gray(Shot, QPoint(Inside.x(), R.top())), 0x80);

    // The expand glyph of the unfocused group below, in 0x999999 on the pane colour.
    if (Pane.ExpandGlyph() == TOVExpandGlyph::egTriangle) {
        const QRect G = Pane.GetItemRect(Lib[Lib.IndexOfCaption(QStringLiteral("G1"))]);
        bool Drawn = false;
        for (int x = Pane.Padding().left(); x < Pane.Padding().left() + 16; ++x)
            for (int y = G.top(); y < G.top() + G.height(); ++y)
                Drawn = Drawn || Shot.pixelColor(x, y) == QColor(0x99, 0x99, 0x99);
        QVERIFY(Drawn);
    }

    // Without the focus the row pales.
    Pane.clearFocus();
    QTRY_VERIFY(!Pane.hasFocus());
    Shot = Pane.grab().toImage();
    QVERIFY(Gray(Shot, Inside) > Focused + 30);
    QCOMPARE(Gray(Shot, QPoint(Inside.x(), R.top())), 0xAF); // 0x808080 paled by 45 of 240
}

void TestTreePanel::paintsOnlyChangedRows_data() {
    QTest::addColumn<TPaneAction>("Action");
    QTest::addColumn<QStringList>("Rows");
    const auto Item = [](TOVTreePanel &Pane, const char *Caption) {
        TOVTreePanelItems &Lib = Pane.GetSections(0)->Items();
        return Lib[Lib.IndexOfCaption(QString::fromLatin1(Caption))];
    };
    // The pane shows Installed and G0 to G7 folded, G1 focused.
    QTest::newRow("focus moves") << TPaneAction([=](TOVTreePanel &P) {
        P.SetFocusedItem(Item(P, "G3"));
    }) << QStringList{"G1", "G3"};
    QTest::newRow("drop target") << TPaneAction([=](TOVTreePanel &P) {
        P.SetDragOverItem(Item(P, "G5"));
    }) << QStringList{"G5"};
    QTest::newRow("focus leaves the pane")
        << TPaneAction([](TOVTreePanel &P) { P.clearFocus(); }) << QStringList{"G1"};
    QTest::newRow("unfolding lays out again")
        << TPaneAction([=](TOVTreePanel &P) { Item(P, "G5")->SetExpanded(true); })
        << QStringList{"F5a", "G0", "G1", "G2", "G3", "G4", "G5", "Installed"};
    QTest::newRow("scrolled: rows above the view are not painted")
        << TPaneAction([=](TOVTreePanel &P) { P.ScrollBar()->SetPosition(5 * P.RowHeight()); })
        << QStringList{"G10", "G11", "G3", "G4", "G5", "G6", "G7", "G8", "G9"};
}

void TestTreePanel::paintsOnlyChangedRows() {
    QFETCH(TPaneAction, Action);
    QFETCH(QStringList, Rows);
    TCountingPane Pane;
    Fill(Pane, 30);
    Show(Pane, {220, 9 * Pane.RowHeight()}); // the title and eight items
    Pane.activateWindow();
    Pane.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&Pane));
    Pane.SetFocusedItem(
        Pane.GetSections(0)
            ->Items()[Pane.GetSections(0)->Items().IndexOfCaption(QStringLiteral("G1"))]);
    QCOMPARE(Pane.RowsRepaintedBy([&] { Action(Pane); }), Rows);
}

void TestTreePanel::expandGlyphChoice_data() {
    QTest::addColumn<QStringList>("Families");
    QTest::addColumn<int>("Glyph");
    QTest::newRow("both") << QStringList{"Webdings", "Wingdings 3"}
                          << int(TOVExpandGlyph::egWingdings3);
    QTest::newRow("webdings only")
        << QStringList{"DejaVu Sans", "webdings"} << int(TOVExpandGlyph::egWebdings);
    QTest::newRow("neither") << QStringList{"Wingdings", "Wingdings 2"}
                             << int(TOVExpandGlyph::egTriangle);
}

void TestTreePanel::expandGlyphChoice() {
    QFETCH(QStringList, Families);
    QFETCH(int, Glyph);
    QCOMPARE(int(TOVTreePanel::ChooseExpandGlyph(Families)), Glyph);
}

void TestTreePanel::buildFromLibraryAndSaveStates() {
    TTestDir Dir;
    const QString Serif = Dir.MakeDir(QStringLiteral("Fonts/Serif"));
    const QString Sans = Dir.MakeDir(QStringLiteral("Fonts/Sans"));
    const QString Font = Dir.Write(QStringLiteral("Fonts/Serif/a.ttf"), "x");
    const QString Path = Dir.Path(QStringLiteral("library.xml"));
    const QString Gone = Dir.Path(QStringLiteral("Fonts/Gone"));
    Dir.Write(QStringLiteral("library.xml"),
              QStringLiteral("<?xml version=\"1.0\"?><library><groups>"
                             "<group name=\"Work\" expanded=\"true\"><folder>%1</folder>"
                             "<folder>%2</folder><folder>%3</folder></group>"
                             "<group name=\"Play\"/></groups><sets>"
                             "<set name=\"Logos\"><font>%4</font><font>%4x</font></set>"
                             "</sets></library>")
                  .arg(Serif, Gone, Sans, Font)
                  .toUtf8());
    TOVOrvelFontLibrary Library;
    Library.SetInstalledSource([](QStringList &List) {
        List = {QStringLiteral("/i/a.ttf"), QStringLiteral("/i/b.ttf")};
    });
    QVERIFY(Library.Load(Path));

    TOVTreePanel Pane;
    OVBuildLibraryPane(Pane, Library, [](const QString &Folder) {
        return int(QDir(Folder).entryList(QDir::Files).size());
    });
    OVLoadExpandStates(Pane, Library);
    QCOMPARE(Pane.Sections().Count(), 2);
    const TOVTreePanelItems &Lib = Pane.GetSections(0)->Items();
    QCOMPARE(Captions(Lib),
             QStringList({LangStr(LK_INSTALLED), "Work", "-Serif", "-Sans", "Play"}));
    QCOMPARE(Lib[0]->Info(), QStringLiteral("2"));
    QCOMPARE(Lib[0]->ImageIndex(), int(liInstalled));
    QCOMPARE(Lib[1]->Info(), QString());
    QCOMPARE(Lib[1]->ImageIndex(), int(liGroup));
    QCOMPARE(Lib[2]->Info(), QStringLiteral("1"));
    QCOMPARE(Lib[2]->ImageIndex(), int(liFolder));
    QVERIFY(Lib[1]->Expanded());
    QVERIFY(!Lib[4]->Expanded());
    const TOVTreePanelItems &Sets = Pane.GetSections(1)->Items();
    QCOMPARE(Sets.Count(), 1);
    QCOMPARE(Sets[0]->Info(), QStringLiteral("2")); // elements, not checked files
    QCOMPARE(Sets[0]->ImageIndex(), int(liSet));
    QCOMPARE(Pane.GetSections(0)->Caption(), LangStr(LK_LIBRARY));

    Lib[1]->SetExpanded(false);
    Lib[4]->SetExpanded(true);
    QVERIFY(OVSaveExpandStates(Pane, Library));
    TOVOrvelFontLibrary Saved;
    QVERIFY(Saved.Load(Path));
    QCOMPARE(Saved.GetGroupExpanded(QStringLiteral("Work")), std::optional<bool>(false));
    QCOMPARE(Saved.GetGroupExpanded(QStringLiteral("Play")), std::optional<bool>(true));
    QStringList Folders;
    Saved.GetGroupFolders(0, Folders);
    QCOMPARE(Folders, QStringList({Serif, Sans})); // the vanished folder was cleaned

    // A rebuild keeps what the user folded and unfolded.
    Lib[1]->SetExpanded(true);
    OVRebuildLibraryPane(Pane, Library, {});
    QCOMPARE(Pane.Sections().Count(), 2);
    QVERIFY(Pane.GetSections(0)->Items()[1]->Expanded());
    QVERIFY(Pane.GetSections(0)->Items()[4]->Expanded());
}

QTEST_MAIN(TestTreePanel)
#include "tst_treepanel.moc"
