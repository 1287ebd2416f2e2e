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
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Color);
    return image;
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
        QStringList rows = Painted;
        rows.sort();
        rows.removeDuplicates();
        return rows;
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
    QStringList result;
    for (int i = 0; i < Items.Count(); ++i)
        result << QString(Items[i]->Level(), u'-') + Items[i]->Caption();
    return result;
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
    void mirroredRightToLeft_data();
    void mirroredRightToLeft();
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
        TOVTreePanelItems &lib = Pane.GetSections(0)->Items();
        lib.Add(QStringLiteral("Installed"));
        for (int g = 0; g < Groups; ++g) {
            const int group = lib.Add(QStringLiteral("G%1").arg(g));
            lib.AddChild(group, QStringLiteral("F%1a").arg(g));
            lib.AddChild(group, QStringLiteral("F%1b").arg(g));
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
        const QRect r = Pane.GetItemRect(Item);
        return {r.left() + 10, r.top() + r.height() / 2};
    }
    QPoint GlyphPoint(const TOVTreePanel &Pane, const TOVTreePanelItem *Item) {
        const QRect r = Pane.GetItemRect(Item);
        return {Pane.Padding().left() + Item->Level() * Pane.Indent() + 8,
                r.top() + r.height() / 2};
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
    TOVTreePanelItems items;
    int notices = 0;
    items.OnChange = [&] {
        ++notices;
    };
    items.BeginUpdate();
    const int a = items.Add(QStringLiteral("A"));
    const int b = items.Add(QStringLiteral("B"));
    items.Add(QStringLiteral("C"));
    items.AddChild(a, QStringLiteral("a1"));
    QCOMPARE(items.IndexOfCaption(QStringLiteral("B")), b + 1);
    items.AddChild(b + 1, QStringLiteral("b1"));
    QCOMPARE(notices, 0);
    items.EndUpdate();
    QCOMPARE(notices, 1);

    // Under the second of three groups: after its last folder, before the third group.
    const int b2 = items.AddChild(items.IndexOfCaption(QStringLiteral("B")), QStringLiteral("b2"));
    QCOMPARE(Captions(items), QStringList({"A", "-a1", "B", "-b1", "-b2", "C"}));
    QCOMPARE(b2, 4);
    for (int i = 0; i < items.Count(); ++i)
        QCOMPARE(items[i]->Index(), i);
    // Under the last group: appended.
    QCOMPARE(items.AddChild(5, QStringLiteral("c1")), 6);

    TOVTreePanelItem *groupB = items[2];
    QCOMPARE(groupB->ChildCount(), 2);
    QVERIFY(groupB->HasChildren());
    QVERIFY(!items[3]->HasChildren());
    QCOMPARE(items[4]->ParentIndex(), 2);
    QCOMPARE(items[0]->ParentIndex(), -1);
    QCOMPARE(items[0]->NextSiblingIndex(), 2);
    QCOMPARE(items[5]->NextSiblingIndex(), -1);
    QCOMPARE(items.PositionAmongSiblings(items[5]), 2);
    QCOMPARE(items.PositionAmongSiblings(items[4]), 1);
    QCOMPARE(items.PositionAmongSiblings(items[6]), 0);
    QVERIFY(groupB->IsAncestorOf(items[4]));
    QVERIFY(!groupB->IsAncestorOf(items[5]));
    QVERIFY(!groupB->IsAncestorOf(groupB));

    // Folded parents hide their children.
    QVERIFY(!items[3]->IsVisible());
    QCOMPARE(items[2]->NextVisibleIndex(), 5);
    QCOMPARE(items[5]->PrevVisibleIndex(), 2);
    QCOMPARE(items.LastVisibleIndex(), 5);
    groupB->SetExpanded(true);
    QVERIFY(items[3]->IsVisible());
    QCOMPARE(items[2]->NextVisibleIndex(), 3);
    QCOMPARE(items.IndexOfCaption(QStringLiteral("b")), -1);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, items.Items(7));
}

void TestTreePanel::deleteRemovesSubtree() {
    TOVTreePanel pane;
    Fill(pane, 3);
    TOVTreePanelItems &lib = pane.GetSections(0)->Items();
    int changes = 0;
    pane.SetChangeDelay(20);
    pane.OnChange = [&](TOVTreePanel *) {
        ++changes;
    };
    TOVTreePanelItem *group = lib[lib.IndexOfCaption(QStringLiteral("G1"))];
    group->SetExpanded(true);
    pane.SetFocusedItem(lib[lib.IndexOfCaption(QStringLiteral("F1b"))]);
    QTRY_COMPARE(changes, 1);

    lib.Delete(group->Index());
    QCOMPARE(Captions(lib), QStringList({"Installed", "G0", "-F0a", "-F0b", "G2", "-F2a", "-F2b"}));
    QCOMPARE(lib[4]->Index(), 4);
    // The focused folder went with its group: the pane reports an empty focus.
    QCOMPARE(pane.FocusedItem(), nullptr);
    QTRY_COMPARE(changes, 2);

    pane.ClearSections();
    QCOMPARE(pane.Sections().Count(), 0);
}

// Changes inside an update send no notice, yet positions asked for then are current, and
// no row points at a deleted item.
void TestTreePanel::geometryFollowsChangesInsideUpdate() {
    TOVTreePanel pane;
    Fill(pane, 3);
    pane.resize(220, 400);
    TOVTreePanelItems &lib = pane.GetSections(0)->Items();
    const auto item = [&](const char *Caption) {
        return lib[lib.IndexOfCaption(QString::fromLatin1(Caption))];
    };
    const int g1Top = pane.GetItemRect(item("G1")).top();
    lib.BeginUpdate();
    item("G0")->SetExpanded(true);
    QVERIFY(!pane.GetItemRect(item("F0b")).isNull());
    QCOMPARE(pane.GetItemRect(item("G1")).top(), g1Top + 2 * pane.RowHeight());
    lib.Delete(item("G0")->Index());
    QCOMPARE(pane.GetItemAt(5, g1Top - pane.RowHeight() + pane.RowHeight() / 2), item("G1"));
    lib.EndUpdate();
    QCOMPARE(pane.GetItemRect(item("G2")).top(), g1Top);
}

void TestTreePanel::focusDelayReportsOnce() {
    TOVTreePanel pane;
    Fill(pane, 12);
    Show(pane);
    QCOMPARE(pane.ChangeDelay(), 400);
    int changes = 0;
    TOVTreePanelItem *reported = nullptr;
    pane.OnChange = [&](TOVTreePanel *Sender) {
        ++changes;
        reported = Sender->FocusedItem();
    };
    TOVTreePanelItems &lib = pane.GetSections(0)->Items();
    pane.SetFocusedItem(lib[0]);
    pane.setFocus();
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&pane, Qt::Key_Down);
    QCOMPARE(changes, 0);
    QCOMPARE(pane.FocusedItem()->Caption(), QStringLiteral("G9"));
    // One timer, restarted by every key, runs the delay after the last one.
    QVERIFY(pane.ChangeTimer().isActive());
    QVERIFY(pane.ChangeTimer().isSingleShot());
    QCOMPARE(pane.ChangeTimer().interval(), 400);
    pane.ChangeTimerTimer(); // the delay is over
    QCOMPARE(changes, 1);
    QCOMPARE(reported, pane.FocusedItem());
    QVERIFY(!pane.ChangeTimer().isActive()); // nothing more to come
}

void TestTreePanel::refocusingSameItemDoesNothing() {
    TCountingPane pane;
    Fill(pane, 2);
    Show(pane);
    pane.SetChangeDelay(30);
    int changes = 0;
    pane.OnChange = [&](TOVTreePanel *) {
        ++changes;
    };
    TOVTreePanelItem *item = pane.GetSections(0)->Items()[1];
    pane.SetFocusedItem(item);
    QTRY_COMPARE(changes, 1);
    QCOMPARE(pane.RowsRepaintedBy([&] { pane.SetFocusedItem(item); }), QStringList());
    QVERIFY(!pane.ChangeTimer().isActive());
    QCOMPARE(changes, 1);
}

void TestTreePanel::expandAreaClicks() {
    TOVTreePanel pane;
    pane.Images().Add(Square(Qt::red));
    pane.Images().Add(Square(Qt::blue));
    Fill(pane, 3);
    Show(pane);
    TOVTreePanelItems &lib = pane.GetSections(0)->Items();
    TOVTreePanelItem *group = lib[lib.IndexOfCaption(QStringLiteral("G1"))];
    TOVTreePanelItem *installed = lib[0];
    pane.SetFocusedItem(installed);

    // Pressing on the glyph unfolds at once; neither press nor release focuses.
    const QPoint glyph = GlyphPoint(pane, group);
    QVERIFY(pane.IsExpandArea(group, glyph.x(), glyph.y()));
    QTest::mousePress(&pane, Qt::LeftButton, {}, glyph);
    QVERIFY(group->Expanded());
    QCOMPARE(pane.PressedItem(), group);
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, glyph);
    QCOMPARE(pane.FocusedItem(), installed);
    QCOMPARE(pane.PressedItem(), nullptr);
    QTest::mouseClick(&pane, Qt::LeftButton, {}, GlyphPoint(pane, group));
    QVERIFY(!group->Expanded());

    // The caption part focuses without folding.
    QTest::mouseClick(&pane, Qt::LeftButton, {}, CaptionPoint(pane, group));
    QCOMPARE(pane.FocusedItem(), group);
    QVERIFY(!group->Expanded());
    QVERIFY(pane.hasFocus());

    // An item without children is focused from its glyph area too.
    QTest::mouseClick(&pane, Qt::LeftButton, {}, GlyphPoint(pane, installed));
    QCOMPARE(pane.FocusedItem(), installed);

    // Press on one item, release on another: nothing.
    QTest::mousePress(&pane, Qt::LeftButton, {}, CaptionPoint(pane, group));
    QTest::mouseRelease(&pane, Qt::LeftButton, {},
                        CaptionPoint(pane, lib[lib.IndexOfCaption(QStringLiteral("G2"))]));
    QCOMPARE(pane.FocusedItem(), installed);

    // Title rows and gaps hold no item.
    QCOMPARE(pane.GetItemAt(50, pane.RowHeight() / 2), nullptr);
    QVERIFY(pane.GetItemRect(lib[lib.IndexOfCaption(QStringLiteral("F1a"))]).isNull());
}

void TestTreePanel::keysFoldAndCrossSections() {
    TOVTreePanel pane;
    Fill(pane, 2);
    Show(pane);
    pane.setFocus();
    TOVTreePanelItems &lib = pane.GetSections(0)->Items();
    TOVTreePanelItems &sets = pane.GetSections(1)->Items();
    TOVTreePanelItem *last = lib[lib.IndexOfCaption(QStringLiteral("G1"))];
    pane.SetFocusedItem(last);

    QTest::keyClick(&pane, Qt::Key_Right);
    QVERIFY(last->Expanded());
    QTest::keyClick(&pane, Qt::Key_Down);
    QCOMPARE(pane.FocusedItem()->Caption(), QStringLiteral("F1a"));
    QTest::keyClick(&pane, Qt::Key_Down);
    QTest::keyClick(&pane, Qt::Key_Down); // past the end of the section
    QCOMPARE(pane.FocusedItem(), sets[0]);
    QTest::keyClick(&pane, Qt::Key_Up); // back to the last visible item above
    QCOMPARE(pane.FocusedItem()->Caption(), QStringLiteral("F1b"));
    QTest::keyClick(&pane, Qt::Key_Left); // a folder has nothing to fold
    QVERIFY(last->Expanded());
    QTest::keyClick(&pane, Qt::Key_Up);
    QTest::keyClick(&pane, Qt::Key_Up);
    QCOMPARE(pane.FocusedItem(), last);
    QTest::keyClick(&pane, Qt::Key_Left);
    QVERIFY(!last->Expanded());
    QTest::keyClick(&pane, Qt::Key_Down, Qt::ShiftModifier); // modified keys are not ours
    QCOMPARE(pane.FocusedItem(), last);
    QTest::keyClick(&pane, Qt::Key_Down);
    QCOMPARE(pane.FocusedItem(), sets[0]);
    pane.SetFocusedItem(lib[0]);
    QTest::keyClick(&pane, Qt::Key_Up); // top of the first section: stays
    QCOMPARE(pane.FocusedItem(), lib[0]);
}

void TestTreePanel::rowHeightFollowsFont() {
    TOVTreePanel pane;
    QCOMPARE(pane.RowHeight(), 20);
    QFont font = pane.font();
    int found = -1;
    for (int px = 10; px < 60 && found < 0; ++px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).size(0, QStringLiteral("Ag")).height() == 30)
            found = px;
    }
    if (found < 0)
        QSKIP("no pixel size of the default font makes \"Ag\" 30 pixels high");
    font.setPixelSize(found);
    pane.setFont(font);
    QCOMPARE(pane.RowHeight(), 34);
    QCOMPARE(pane.ScrollBar()->SmallChange(), 34);
    font.setPixelSize(6);
    pane.setFont(font);
    QCOMPARE(pane.RowHeight(), 20);
}

void TestTreePanel::scrollingKeepsFocusVisible() {
    TOVTreePanel pane;
    Fill(pane, 30);
    Show(pane, {220, 200});
    TOVScrollBar *bar = pane.ScrollBar();
    QVERIFY(!bar->isHidden());
    QCOMPARE(bar->x(), pane.width() - bar->width());
    TOVTreePanelItems &lib = pane.GetSections(0)->Items();
    TOVTreePanelItem *far = lib[lib.IndexOfCaption(QStringLiteral("G20"))];
    pane.SetFocusedItem(far);
    QRect r = pane.GetItemRect(far);
    QVERIFY(r.top() >= 0 && r.top() + r.height() <= pane.height());
    QCOMPARE(pane.ScrollOffset(), bar->Position());
    QCOMPARE(pane.GetItemAt(5, r.top() + r.height() / 2), far);
    QVERIFY(r.right() < bar->x());

    // The wheel moves one row per notch; up is towards the top.
    const int before = pane.ScrollOffset();
    QWheelEvent wheel(QPointF(50, 50), pane.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&pane, &wheel);
    QCOMPARE(pane.ScrollOffset(), before - pane.RowHeight());

    pane.SetFocusedItem(lib[0]);
    QCOMPARE(pane.GetItemRect(lib[0]).top(), 0);

    // Once everything fits again the bar goes and nothing stays scrolled away.
    bar->SetPosition(100);
    pane.resize(220, 2000);
    QVERIFY(bar->isHidden());
    QCOMPARE(pane.ScrollOffset(), 0);
}

void TestTreePanel::rightClickMarksPopupItem() {
    TOVTreePanel pane;
    Fill(pane, 2);
    Show(pane);
    QMenu menu;
    menu.addAction(QStringLiteral("Rename"));
    pane.SetPopupMenu(&menu);
    TOVTreePanelItems &sets = pane.GetSections(1)->Items();
    TOVTreePanelItem *focused = pane.GetSections(0)->Items()[0];
    pane.SetFocusedItem(focused);

    TOVTreePanelItem *hotWhileOpen = nullptr;
    CloseMenuWhenUp(menu, pane, hotWhileOpen);
    const QPoint point = CaptionPoint(pane, sets[1]);
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, pane.mapToGlobal(point));
    QApplication::sendEvent(&pane, &event);
    QCOMPARE(hotWhileOpen, sets[1]);
    QCOMPARE(pane.HotItem(), nullptr);
    QCOMPARE(pane.PopupItem(), sets[1]);
    QCOMPARE(pane.FocusedItem(), focused);

    // The item the menu acts on may be deleted by its command; nothing keeps pointing at it.
    sets.Delete(1);
    QCOMPARE(pane.PopupItem(), nullptr);
}

void TestTreePanel::paintsFocusAndGlyph() {
    TOVTreePanel pane;
    pane.SetColor(QColor(0xF4, 0xF4, 0xF4));
    pane.Images().Add(Square(QColor(0, 0, 0, 0)));
    pane.Images().Add(Square(QColor(0, 0, 0, 0)));
    Fill(pane, 2);
    Show(pane);
    pane.activateWindow();
    pane.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    TOVTreePanelItems &lib = pane.GetSections(0)->Items();
    TOVTreePanelItem *group = lib[1];
    pane.SetFocusedItem(group);
    const QRect r = pane.GetItemRect(group);
    const QPoint inside(pane.width() - 2, r.top() + r.height() / 2);

    QImage shot = pane.grab().toImage();
    const int focused = Gray(shot, inside);
    QVERIFY2(focused >= 0x66 && focused <= 0x99, qPrintable(QString::number(focused, 16)));
    QCOMPARE(Gray(shot, QPoint(inside.x(), r.top())), 0x80);

    // The expand glyph of the unfocused group below, in 0x999999 on the pane colour.
    if (pane.ExpandGlyph() == TOVExpandGlyph::egTriangle) {
        const QRect g = pane.GetItemRect(lib[lib.IndexOfCaption(QStringLiteral("G1"))]);
        bool drawn = false;
        for (int x = pane.Padding().left(); x < pane.Padding().left() + 16; ++x)
            for (int y = g.top(); y < g.top() + g.height(); ++y)
                drawn = drawn || shot.pixelColor(x, y) == QColor(0x99, 0x99, 0x99);
        QVERIFY(drawn);
    }

    // Without the focus the row pales.
    pane.clearFocus();
    QTRY_VERIFY(!pane.hasFocus());
    shot = pane.grab().toImage();
    QVERIFY(Gray(shot, inside) > focused + 30);
    QCOMPARE(Gray(shot, QPoint(inside.x(), r.top())), 0xAF); // 0x808080 paled by 45 of 240
}

// Right to left the pane is mirrored: the picture and the fold glyph at the right, the count
// at the left, the caption between them and never into the count, the scroll bar at the
// left; Left unfolds. The same checks left to right hold the designed places.
void TestTreePanel::mirroredRightToLeft_data() {
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void TestTreePanel::mirroredRightToLeft() {
    QFETCH(bool, rightToLeft);
    TOVTreePanel pane;
    pane.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    pane.SetColor(Qt::white);
    pane.Images().Add(Square(Qt::red));
    pane.Images().Add(Square(Qt::red));
    Fill(pane, 30); // more than fit: the scroll bar shows
    TOVTreePanelItems &lib = pane.GetSections(0)->Items();
    TOVTreePanelItem *group = lib[1];
    group->SetExpanded(false);
    group->SetImageIndex(0);
    group->SetCaption(QStringLiteral("A caption far too long for the pane to show it whole"));
    group->SetInfo(QStringLiteral("88888"));
    Show(pane, {200, 300});
    QVERIFY(!pane.ScrollBar()->isHidden());
    const int w = pane.width();
    // The logical X of a pixel column: from the row's start.
    const auto logical = [&](int X) {
        return rightToLeft ? w - 1 - X : X;
    };
    QCOMPARE(logical(pane.ScrollBar()->x() + (rightToLeft ? 0 : pane.ScrollBar()->width() - 1)),
             w - 1);

    // The row with its caption, and without: what differs is the caption's ink.
    const QImage shot = pane.grab().toImage();
    const QString caption = group->Caption();
    group->SetCaption(QString());
    const QImage countOnly = pane.grab().toImage();
    group->SetCaption(caption);
    const QRect row = pane.GetItemRect(group);
    const int client = w - pane.ScrollBar()->width();
    const int x0 = pane.Padding().left() + group->Level() * pane.Indent();
    const int captionStart = x0 + TOVTreePanel::GlyphWidth + 16;
    int picture = w, captionEnd = -1, countStart = w;
    for (int x = 0; x < w; ++x) {
        if (logical(x) >= client)
            continue; // the scroll bar
        for (int y = row.top(); y < row.bottom(); ++y) {
            const QRgb c = shot.pixel(x, y);
            if (QColor(c) == QColor(Qt::red))
                picture = std::min(picture, logical(x));
            else if (c != countOnly.pixel(x, y))
                captionEnd = std::max(captionEnd, logical(x));
            else if (QColor(c) != QColor(Qt::white) && logical(x) > captionStart)
                countStart = std::min(countStart, logical(x));
        }
    }
    QCOMPARE(picture, x0 + TOVTreePanel::GlyphWidth);
    QVERIFY2(captionEnd > picture + 16, qPrintable(QString::number(captionEnd)));
    QVERIFY2(countStart < w - pane.ScrollBar()->width(), qPrintable(QString::number(countStart)));
    QVERIFY2(captionEnd < countStart, qPrintable(u"%1 %2"_qs.arg(captionEnd).arg(countStart)));
    // A short caption starts at the row's start, beside the picture's place.
    const QRect next = pane.GetItemRect(lib[lib.IndexOfCaption(QStringLiteral("G1"))]);
    int shortStart = w;
    for (int x = 0; x < w; ++x)
        for (int y = next.top(); y < next.bottom(); ++y)
            if (logical(x) > 0 && logical(x) < client - 1 && qGray(shot.pixel(x, y)) < 128)
                shortStart = std::min(shortStart, logical(x));
    QVERIFY2(shortStart >= captionStart && shortStart < captionStart + 8,
             qPrintable(QString::number(shortStart)));
    // The fold glyph's place answers the click, and the arrow that points into the text
    // unfolds.
    QVERIFY(pane.IsExpandArea(group, rightToLeft ? w - 1 - (x0 + 8) : x0 + 8,
                              row.top() + row.height() / 2));
    QVERIFY(!pane.IsExpandArea(group, rightToLeft ? x0 + 8 : w - 1 - (x0 + 8),
                               row.top() + row.height() / 2));
    pane.SetFocusedItem(group);
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_Left);
    QCOMPARE(group->Expanded(), rightToLeft);
}

void TestTreePanel::paintsOnlyChangedRows_data() {
    QTest::addColumn<TPaneAction>("Action");
    QTest::addColumn<QStringList>("Rows");
    const auto item = [](TOVTreePanel &Pane, const char *Caption) {
        TOVTreePanelItems &lib = Pane.GetSections(0)->Items();
        return lib[lib.IndexOfCaption(QString::fromLatin1(Caption))];
    };
    // The pane shows Installed and G0 to G7 folded, G1 focused.
    QTest::newRow("focus moves") << TPaneAction([=](TOVTreePanel &P) {
        P.SetFocusedItem(item(P, "G3"));
    }) << QStringList{"G1", "G3"};
    QTest::newRow("drop target") << TPaneAction([=](TOVTreePanel &P) {
        P.SetDragOverItem(item(P, "G5"));
    }) << QStringList{"G5"};
    QTest::newRow("focus leaves the pane")
        << TPaneAction([](TOVTreePanel &P) { P.clearFocus(); }) << QStringList{"G1"};
    QTest::newRow("unfolding lays out again")
        << TPaneAction([=](TOVTreePanel &P) { item(P, "G5")->SetExpanded(true); })
        << QStringList{"F5a", "G0", "G1", "G2", "G3", "G4", "G5", "Installed"};
    QTest::newRow("scrolled: rows above the view are not painted")
        << TPaneAction([=](TOVTreePanel &P) { P.ScrollBar()->SetPosition(5 * P.RowHeight()); })
        << QStringList{"G10", "G11", "G3", "G4", "G5", "G6", "G7", "G8", "G9"};
}

void TestTreePanel::paintsOnlyChangedRows() {
    QFETCH(TPaneAction, Action);
    QFETCH(QStringList, Rows);
    TCountingPane pane;
    Fill(pane, 30);
    Show(pane, {220, 9 * pane.RowHeight()}); // the title and eight items
    pane.activateWindow();
    pane.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    pane.SetFocusedItem(
        pane.GetSections(0)
            ->Items()[pane.GetSections(0)->Items().IndexOfCaption(QStringLiteral("G1"))]);
    QCOMPARE(pane.RowsRepaintedBy([&] { Action(pane); }), Rows);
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
    TTestDir dir;
    const QString serif = dir.MakeDir(QStringLiteral("Fonts/Serif"));
    const QString sans = dir.MakeDir(QStringLiteral("Fonts/Sans"));
    const QString font = dir.Write(QStringLiteral("Fonts/Serif/a.ttf"), "x");
    const QString path = dir.Path(QStringLiteral("library.xml"));
    const QString gone = dir.Path(QStringLiteral("Fonts/Gone"));
    dir.Write(QStringLiteral("library.xml"),
              QStringLiteral("<?xml version=\"1.0\"?><library><groups>"
                             "<group name=\"Work\" expanded=\"true\"><folder>%1</folder>"
                             "<folder>%2</folder><folder>%3</folder></group>"
                             "<group name=\"Play\"/></groups><sets>"
                             "<set name=\"Logos\"><font>%4</font><font>%4x</font></set>"
                             "</sets></library>")
                  .arg(serif, gone, sans, font)
                  .toUtf8());
    TOVOrvelFontLibrary library;
    library.SetInstalledSource([](QStringList &List) {
        List = {QStringLiteral("/i/a.ttf"), QStringLiteral("/i/b.ttf")};
    });
    QVERIFY(library.Load(path));

    TOVTreePanel pane;
    OVBuildLibraryPane(pane, library, [](const QString &Folder) {
        return int(QDir(Folder).entryList(QDir::Files).size());
    });
    OVLoadExpandStates(pane, library);
    QCOMPARE(pane.Sections().Count(), 2);
    const TOVTreePanelItems &lib = pane.GetSections(0)->Items();
    QCOMPARE(Captions(lib),
             QStringList({LangStr(LK_INSTALLED), "Work", "-Serif", "-Sans", "Play"}));
    QCOMPARE(lib[0]->Info(), QStringLiteral("2"));
    QCOMPARE(lib[0]->ImageIndex(), int(liInstalled));
    QCOMPARE(lib[1]->Info(), QString());
    QCOMPARE(lib[1]->ImageIndex(), int(liGroup));
    QCOMPARE(lib[2]->Info(), QStringLiteral("1"));
    QCOMPARE(lib[2]->ImageIndex(), int(liFolder));
    QVERIFY(lib[1]->Expanded());
    QVERIFY(!lib[4]->Expanded());
    const TOVTreePanelItems &sets = pane.GetSections(1)->Items();
    QCOMPARE(sets.Count(), 1);
    QCOMPARE(sets[0]->Info(), QStringLiteral("2")); // elements, not checked files
    QCOMPARE(sets[0]->ImageIndex(), int(liSet));
    QCOMPARE(pane.GetSections(0)->Caption(), LangStr(LK_LIBRARY));

    lib[1]->SetExpanded(false);
    lib[4]->SetExpanded(true);
    QVERIFY(OVSaveExpandStates(pane, library));
    TOVOrvelFontLibrary saved;
    QVERIFY(saved.Load(path));
    QCOMPARE(saved.GetGroupExpanded(QStringLiteral("Work")), std::optional<bool>(false));
    QCOMPARE(saved.GetGroupExpanded(QStringLiteral("Play")), std::optional<bool>(true));
    QStringList folders;
    saved.GetGroupFolders(0, folders);
    QCOMPARE(folders, QStringList({serif, sans})); // the vanished folder was cleaned

    // A rebuild keeps what the user folded and unfolded.
    lib[1]->SetExpanded(true);
    OVRebuildLibraryPane(pane, library, {});
    QCOMPARE(pane.Sections().Count(), 2);
    QVERIFY(pane.GetSections(0)->Items()[1]->Expanded());
    QVERIFY(pane.GetSections(0)->Items()[4]->Expanded());
}

QTEST_MAIN(TestTreePanel)
#include "tst_treepanel.moc"
