// The preview list's behaviour under real mouse, key, wheel and input-method events:
// layout numbers, current row and scrolling, marks, quick search and composition, the
// title colours and the look of marked rows on light and dark backgrounds, the text of a
// row that cannot be drawn, and which rows a change repaints.

#include "fontview/ovfontlistview.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "ui/langmanager.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace {

// The preview list, telling which rows it painted.
class TCountingView : public TOVFontListView {
public:
    QList<int> Painted;

protected:
    void DrawItem(QImage &Canvas, int Index, bool EraseBackground, int Y) override {
        Painted << Index;
        TOVFontListView::DrawItem(Canvas, Index, EraseBackground, Y);
    }
};

// A view holding fixture fonts with the given names, sorted by name, no border.
class TFixture {
public:
    explicit TFixture(const QStringList &Names, int FontSize = 5) {
        View.SetBorderStyle(TFormBorderStyle::bsNone);
        View.SetFontSize(FontSize);
        View.resize(600, 700);
        View.show();
        View.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&View));
        View.Fonts().BeginUpdate();
        for (int i = 0; i < Names.size(); ++i)
            View.Fonts().Add(Dir.Write(QStringLiteral("f%1.ttf").arg(i, 3, 10, QChar(u'0')),
                                       TSfntBuilder::Simple(Names[i]).Build()));
        View.Fonts().EndUpdate();
    }
    // Resizes so that Rows rows fit (a fraction gives a partial last row).
    void FitRows(double Rows) {
        View.resize(600, int(View.ItemHeight() * Rows));
        QCOMPARE(View.height(), int(View.ItemHeight() * Rows));
    }
    QPoint RowPoint(int Row, int X = 300) const {
        return QPoint(X, (Row - View.TopIndex()) * View.ItemHeight() + View.ItemHeight() / 2);
    }
    QList<int> Marked() const {
        QList<int> rows;
        for (int i = 0; i < View.Fonts().Count(); ++i)
            if (View.Fonts()[i]->Selected())
                rows << i;
        return rows;
    }
    // Whether the view accepted the wheel, keeping it from what holds the view.
    bool Wheel(int Delta) {
        const QPointF at(100, 100);
        QWheelEvent e(at, View.mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&View, &e);
        return e.isAccepted();
    }
    void Ime(const QString &Preedit, const QString &Commit = QString()) {
        QInputMethodEvent e(Preedit, {});
        if (!Commit.isEmpty())
            e.setCommitString(Commit);
        QApplication::sendEvent(&View, &e);
    }

    // The rows painted by the repaints Action asks for, each once, in order.
    QList<int> RowsRepaintedBy(const std::function<void()> &Action) {
        View.repaint(); // nothing left pending
        View.Painted.clear();
        Action();
        if (!QTest::qWaitFor([&] { return !View.Painted.isEmpty(); }))
            return {};
        QCoreApplication::processEvents();
        QList<int> rows = View.Painted;
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        return rows;
    }
    // The row's current top left corner in client coordinates.
    int RowTop(int Row) const { return (Row - View.TopIndex()) * View.ItemHeight(); }

    TTestDir Dir;
    TCountingView View;
};

using TViewAction = std::function<void(TFixture &)>;

QStringList Numbered(int Count) {
    QStringList names;
    for (int i = 0; i < Count; ++i)
        names << QStringLiteral("Font %1").arg(i, 3, 10, QChar(u'0'));
    return names;
}

} // namespace

Q_DECLARE_METATYPE(TViewAction)

class TestFontListView : public QObject {
    Q_OBJECT

private slots:
    void fontSizeLimits_data();
    void fontSizeLimits();
    void lineCountSetsSampleHeight();
    void partialRowCountsAsVisible();
    void downAtLastVisibleRow_data();
    void downAtLastVisibleRow();
    void keysAndWheel();
    void oneRowOnScreen();
    void shiftClickMarksRange();
    void clicksInAndBesideCheckColumn();
    void marksFollowTheirFace_data();
    void marksFollowTheirFace();
    void marksTellLetterCaseApart();
    void quickSearchRestarts();
    void koreanComposition();
    void titleColours_data();
    void titleColours();
    void marksShowClearly_data();
    void marksShowClearly();
    void failureTextFromLanguage();
    void rowHeightChangeKeepsCurrentRow_data();
    void rowHeightChangeKeepsCurrentRow();
    void paintsOnlyChangedRows_data();
    void paintsOnlyChangedRows();
    void emptyListIsQuiet();
};

void TestFontListView::fontSizeLimits_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("4 ignored") << 4 << 16;
    QTest::newRow("5 accepted") << 5 << 5;
    QTest::newRow("599 accepted") << 599 << 599;
    QTest::newRow("600 ignored") << 600 << 16;
}

void TestFontListView::fontSizeLimits() {
    QFETCH(int, size);
    QFETCH(int, expected);
    TOVFontListView view;
    view.SetFontSize(size);
    QCOMPARE(view.FontSize(), expected);
}

void TestFontListView::lineCountSetsSampleHeight() {
    TOVFontListView view;
    view.resize(400, 400);
    view.ResetDrawParams();
    const int one = view.SampleHeight();
    QVERIFY(one > 0);
    view.SetText(QStringLiteral("one\ntwo\nthree"));
    QCOMPARE(view.LineCount(), 3);
    QCOMPARE(view.SampleHeight(), 3 * one);
    QCOMPARE(view.ItemHeight(), view.TitleHeight() + 3 * one + 18);
    view.SetText(QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b"));
    QCOMPARE(view.LineCount(), 2);
    QVERIFY(view.TitleHeight() >= 24);
    QCOMPARE(TOVFontListView::DefaultText,
             QStringLiteral("abcdefghijklmnopqrstuvwxyz 1234567890 "));
}

void TestFontListView::partialRowCountsAsVisible() {
    TFixture f(Numbered(40));
    f.FitRows(10.5);
    QCOMPARE(f.View.VisibleRows(), 11);
    f.View.SetTopIndex(1000);
    QCOMPARE(f.View.TopIndex(), 40 - 10);
    QVERIFY(!f.View.ScrollBar()->isHidden());
    QCOMPARE(f.View.ScrollBar()->Position(), 30);
    QCOMPARE(f.View.ItemWidth(), f.View.width() - f.View.ScrollBar()->width());
    f.View.SetTopIndex(-3);
    QCOMPARE(f.View.TopIndex(), 0);
}

void TestFontListView::downAtLastVisibleRow_data() {
    QTest::addColumn<double>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expectedCurrent");
    QTest::addColumn<int>("expectedTop");
    QTest::newRow("60% partial row: last full row scrolls") << 3.6 << 2 << 3 << 1;
    QTest::newRow("60% partial row: earlier row moves") << 3.6 << 1 << 2 << 0;
    QTest::newRow("80% partial row counts as visible") << 3.8 << 2 << 3 << 1;
    QTest::newRow("exact fit: next-to-last scrolls") << 3.0 << 1 << 2 << 1;
}

void TestFontListView::downAtLastVisibleRow() {
    QFETCH(double, rows);
    QFETCH(int, current);
    QFETCH(int, expectedCurrent);
    QFETCH(int, expectedTop);
    TFixture f(Numbered(20));
    f.FitRows(rows);
    f.View.setFocus();
    f.View.SetItemIndex(current);
    QCOMPARE(f.View.TopIndex(), 0);
    int changes = 0;
    f.View.OnSelectChange = [&](TOVFontListView *) {
        ++changes;
    };
    QTest::keyClick(&f.View, Qt::Key_Down);
    QCOMPARE(f.View.ItemIndex(), expectedCurrent);
    QCOMPARE(f.View.TopIndex(), expectedTop);
    QVERIFY(changes >= 1);
}

void TestFontListView::keysAndWheel() {
    TFixture f(Numbered(30));
    f.FitRows(5);
    f.View.setFocus();
    QTest::keyClick(&f.View, Qt::Key_End);
    QCOMPARE(f.View.ItemIndex(), 29);
    QCOMPARE(f.View.TopIndex(), 25);
    QTest::keyClick(&f.View, Qt::Key_Home);
    QCOMPARE(f.View.ItemIndex(), 0);
    QCOMPARE(f.View.TopIndex(), 0);
    QTest::keyClick(&f.View, Qt::Key_PageDown);
    QCOMPARE(f.View.ItemIndex(), 4);
    QTest::keyClick(&f.View, Qt::Key_Space); // marks, then moves down
    QCOMPARE(f.Marked(), QList<int>{4});
    QCOMPARE(f.View.ItemIndex(), 5);
    QCOMPARE(f.View.Selection().size(), 1);
    QTest::keyClick(&f.View, Qt::Key_Up);
    QCOMPARE(f.View.ItemIndex(), 4);
    const int size = f.View.FontSize();
    QTest::keyClick(&f.View, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(f.View.FontSize(), size + 1);
    QTest::keyClick(&f.View, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(f.View.FontSize(), size);
    // Shift held: navigation keys are left alone.
    QTest::keyClick(&f.View, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(f.View.ItemIndex(), 4);

    const int top = f.View.TopIndex();
    // After its row of scrolling the view's inherited handling still runs: the wheel is
    // left unaccepted, so Qt hands it on to what holds the view.
    QVERIFY(!f.Wheel(-120));
    QCOMPARE(f.View.TopIndex(), top + 1);
    f.Wheel(-1); // one row whatever the delta
    QCOMPARE(f.View.TopIndex(), top + 2);
    f.Wheel(360);
    QCOMPARE(f.View.TopIndex(), top + 1);
}

// A window one row high still pages both ways and, scrolled to the end by any means,
// still shows the last row.
void TestFontListView::oneRowOnScreen() {
    TFixture f(Numbered(10));
    f.FitRows(1);
    f.View.setFocus();
    f.View.SetItemIndex(5);
    QTest::keyClick(&f.View, Qt::Key_PageUp);
    QCOMPARE(f.View.ItemIndex(), 4);
    QTest::keyClick(&f.View, Qt::Key_PageDown);
    QCOMPARE(f.View.ItemIndex(), 5);
    QCOMPARE(f.View.TopIndex(), 5);
    f.View.SetTopIndex(1000);
    QCOMPARE(f.View.TopIndex(), 9);
    TOVScrollBar *bar = f.View.ScrollBar();
    const QPoint downButton(bar->width() / 2, bar->height() - TOVScrollBar::ButtonLength / 2);
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {}, downButton);
    QCOMPARE(bar->Position(), bar->HighestPosition());
    QCOMPARE(f.View.TopIndex(), 9);
}

void TestFontListView::shiftClickMarksRange() {
    TFixture f(Numbered(12));
    QVERIFY(f.View.height() / f.View.ItemHeight() > 8);
    QTest::mouseClick(&f.View, Qt::LeftButton, {}, f.RowPoint(3));
    QCOMPARE(f.View.ItemIndex(), 3);
    QVERIFY(f.Marked().isEmpty());
    QTest::mouseClick(&f.View, Qt::LeftButton, Qt::ShiftModifier, f.RowPoint(7));
    QCOMPARE(f.Marked(), (QList<int>{3, 4, 5, 6, 7}));
    QCOMPARE(f.View.ItemIndex(), 7);
    QCOMPARE(f.View.Selection().first().Index, 3);
    // A click below the last row makes the first font current.
    f.View.resize(600, f.View.ItemHeight() * 20);
    QTest::mouseClick(&f.View, Qt::LeftButton, {}, QPoint(300, f.View.ItemHeight() * 15));
    QCOMPARE(f.View.ItemIndex(), 0);
}

void TestFontListView::clicksInAndBesideCheckColumn() {
    TFixture f(Numbered(6));
    QTest::mouseClick(&f.View, Qt::LeftButton, {}, f.RowPoint(2, 12));
    QCOMPARE(f.Marked(), QList<int>{2});
    QCOMPARE(f.View.ItemIndex(), 2);
    QTest::mouseClick(&f.View, Qt::LeftButton, {}, f.RowPoint(4, 40));
    QCOMPARE(f.Marked(), QList<int>{2});
    QCOMPARE(f.View.ItemIndex(), 4);
    QTest::mouseClick(&f.View, Qt::LeftButton, Qt::ControlModifier, f.RowPoint(4, 300));
    QCOMPARE(f.Marked(), (QList<int>{2, 4}));
    QTest::mouseClick(&f.View, Qt::LeftButton, {}, f.RowPoint(2, 12));
    QCOMPARE(f.Marked(), QList<int>{4});
    // The row's first pixel line is not part of its check area.
    QVERIFY(!f.View.IsItemCheckArea(1, 12, f.View.ItemHeight()));
    QVERIFY(f.View.IsItemCheckArea(1, 12, f.View.ItemHeight() + 1));
    QVERIFY(!f.View.IsItemCheckArea(1, 0, f.View.ItemHeight() + 1));
    QVERIFY_THROWS_EXCEPTION(EOVRangeError, f.View.Select(6, true, false));
}

void TestFontListView::marksFollowTheirFace_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("names"); // in the file's order, not the names'
    QTest::newRow("collection members")
        << BuildCollection({TSfntBuilder::Simple(QStringLiteral("Beta Member")),
                            TSfntBuilder::Simple(QStringLiteral("Alpha Member"))})
        << QStringLiteral("pair.ttc")
        << QStringList{QStringLiteral("Beta Member"), QStringLiteral("Alpha Member")};
    QTest::newRow("variable font instances")
        << TSfntBuilder::Variable(QStringLiteral("Flex"), {{400, QStringLiteral("Regular")},
                                                           {300, QStringLiteral("Light")}})
               .Build()
        << QStringLiteral("flex.ttf")
        << QStringList{QStringLiteral("Flex Regular"), QStringLiteral("Flex Light")};
}

// The faces of one file are marked each on its own, and a re-sort brings each mark back on
// its own face, not on the file's first row.
void TestFontListView::marksFollowTheirFace() {
    QFETCH(QByteArray, file);
    QFETCH(QString, fileName);
    QFETCH(QStringList, names);
    TTestDir dir;
    TOVFontListView view;
    view.resize(400, 400);
    view.Fonts().SetSortType(TOVFontSortType::fstNone);
    view.Fonts().Add(dir.Write(fileName, file));
    QCOMPARE(view.Fonts().Count(), 2);
    QCOMPARE(view.Fonts()[0]->GetName(), names[0]);
    view.Select(0, true, true);
    view.Select(1, true, true);
    QCOMPARE(view.Selection().size(), 2); // each face adds its line
    view.Select(1, false, true);          // and takes only its own away
    QCOMPARE(view.Selection().size(), 1);
    QVERIFY(view.Fonts()[0]->Selected());
    view.Fonts().SetSortType(TOVFontSortType::fstName); // the marked face moves down
    QCOMPARE(view.Fonts()[1]->GetName(), names[0]);
    QVERIFY(!view.Fonts()[0]->Selected());
    QVERIFY(view.Fonts()[1]->Selected());
    QCOMPARE(view.Selection().first().Index, 1);
    QCOMPARE(view.RowOf(view.Selection().first()), 1);
    view.SelectAll();
    QCOMPARE(view.Selection().size(), 2);
    view.Fonts().Clear();
    QVERIFY(view.Selection().isEmpty());
    QCOMPARE(view.ItemIndex(), -1);
}

// Face.ttf and face.ttf are two files: marking and the mark restore both say so.
void TestFontListView::marksTellLetterCaseApart() {
    TTestDir dir;
    TOVFontListView view;
    view.resize(400, 400);
    view.Fonts().BeginUpdate();
    view.Fonts().Add(dir.Write(QStringLiteral("Face.ttf"), TSfntBuilder::Simple("Upper").Build()));
    view.Fonts().Add(dir.Write(QStringLiteral("face.ttf"), TSfntBuilder::Simple("Lower").Build()));
    view.Fonts().EndUpdate();
    QCOMPARE(view.Fonts()[0]->GetName(), QStringLiteral("Lower"));
    view.Select(0, true, true);
    view.Select(1, true, true);
    QCOMPARE(view.Selection().size(), 2);
    view.Select(0, false, true);
    QCOMPARE(view.Selection().size(), 1);
    QVERIFY(view.Selection().first().FileName.endsWith(QStringLiteral("/Face.ttf")));
    view.Fonts().SetSortType(TOVFontSortType::fstFileName); // restores the marks
    const int upper = view.Fonts()[0]->GetName() == QStringLiteral("Upper") ? 0 : 1;
    QVERIFY(view.Fonts()[upper]->Selected());
    QVERIFY(!view.Fonts()[1 - upper]->Selected());
    QCOMPARE(view.Selection().first().Index, upper);
}

void TestFontListView::quickSearchRestarts() {
    TFixture f({QStringLiteral("Batang"), QStringLiteral("Arial Black"), QStringLiteral("Arial")});
    f.View.setFocus();
    QCOMPARE(f.View.Fonts()[0]->GetName(), QStringLiteral("Arial"));
    f.View.SetItemIndex(2);
    QStringList seen;
    f.View.OnQuickSearchChange = [&](TOVFontListView *V) {
        seen << V->SearchText();
    };
    QTest::keyClicks(&f.View, QStringLiteral("ar"));
    QCOMPARE(f.View.ItemIndex(), 0);
    QCOMPARE(f.View.SearchText(), QStringLiteral("ar"));
    QTest::keyClicks(&f.View, QStringLiteral("a")); // "ara" matches nothing: start again
    QCOMPARE(f.View.SearchText(), QStringLiteral("a"));
    QCOMPARE(f.View.ItemIndex(), 1);
    QTest::keyClick(&f.View, Qt::Key_Backspace);
    QCOMPARE(f.View.SearchText(), QString());
    QTest::keyClicks(&f.View, QStringLiteral("b!"));
    QCOMPARE(f.View.SearchText(), QString());
    QCOMPARE(f.View.ItemIndex(), 2);
    QVERIFY(seen.contains(QStringLiteral("b")));
    QCOMPARE(seen.last(), QString());
}

void TestFontListView::koreanComposition() {
    TFixture f({QStringLiteral("바탕"), QStringLiteral("나눔명조"), QStringLiteral("나눔고딕")});
    f.View.setFocus();
    QCOMPARE(f.View.Fonts()[2]->GetName(), QStringLiteral("바탕"));
    f.View.SetItemIndex(2);
    struct TStep {
        QString Preedit, Commit, Search;
        int Current;
        bool Composing;
    };
    const QList<TStep> steps{
        {QStringLiteral("ㄴ"), {}, QStringLiteral("ㄴ"), 2, true},
        {QStringLiteral("나"), {}, QStringLiteral("나"), 0, true},
        {QStringLiteral("ㄴ"), QStringLiteral("나"), QStringLiteral("나ㄴ"), 0, true},
        {QStringLiteral("누"), {}, QStringLiteral("나누"), 0, true},
        {QStringLiteral("눔"), {}, QStringLiteral("나눔"), 0, true},
        {QStringLiteral("ㅁ"), QStringLiteral("눔"), QStringLiteral("나눔ㅁ"), 0, true},
        {QStringLiteral("며"), {}, QStringLiteral("나눔며"), 0, true},
        {QStringLiteral("명"), {}, QStringLiteral("나눔명"), 1, true},
        {QString(), {}, QStringLiteral("나눔"), 1, false}, // cancelled: the syllable goes
    };
    for (const TStep &s : steps) {
        f.Ime(s.Preedit, s.Commit);
        QCOMPARE(f.View.SearchText(), s.Search);
        QCOMPARE(f.View.ItemIndex(), s.Current);
        QCOMPARE(f.View.Composing(), s.Composing);
    }
    f.Ime(QString(), QStringLiteral("명"));
    QCOMPARE(f.View.SearchText(), QStringLiteral("나눔명"));
    QVERIFY(!f.View.Composing());
    f.View.ClearSearchText();
    QCOMPARE(f.View.SearchText(), QString());
}

void TestFontListView::titleColours_data() {
    QTest::addColumn<QColor>("back");
    QTest::addColumn<int>("otherTitle");
    QTest::addColumn<bool>("currentLight");
    QTest::newRow("white background") << QColor(Qt::white) << 51 << false;
    QTest::newRow("dark background") << QColor(20, 20, 40) << 204 << true;
}

void TestFontListView::titleColours() {
    QFETCH(QColor, back);
    QFETCH(int, otherTitle);
    QFETCH(bool, currentLight);
    TFixture f({QStringLiteral("WWWW Current"), QStringLiteral("WWWW Other")});
    f.View.SetBackColor(back);
    const QImage page = f.View.RenderClient();
    auto band = [&](int Row) {
        return page.copy(TOVFontListView::CheckAreaWidth + 24, Row * f.View.ItemHeight(), 120,
                         f.View.TitleHeight());
    };
    // A row that is neither current nor marked shows the exact title grey.
    const QImage other = band(1);
    bool exact = false;
    for (int y = 0; y < other.height(); ++y)
        for (int x = 0; x < other.width(); ++x)
            exact =
                exact || QColor(other.pixel(x, y)) == QColor(otherTitle, otherTitle, otherTitle);
    QVERIFY(exact);
    // The current row's title is black or white (under the row's shading).
    const QImage cur = band(0);
    int lightest = 0, darkest = 255;
    for (int y = 0; y < cur.height(); ++y)
        for (int x = 0; x < cur.width(); ++x) {
            lightest = std::max(lightest, qGray(cur.pixel(x, y)));
            darkest = std::min(darkest, qGray(cur.pixel(x, y)));
        }
    if (currentLight)
        QVERIFY2(lightest > 225, qPrintable(QString::number(lightest)));
    else
        QVERIFY2(darkest < 30, qPrintable(QString::number(darkest)));
    // The check column keeps its greys whatever the background.
    QCOMPARE(QColor(page.pixel(3, f.View.ItemHeight() + 5)), QColor(244, 244, 244));
    QCOMPARE(QColor(page.pixel(3, f.View.ItemHeight() - 1)), QColor(204, 204, 204)); // bottom line
}

void TestFontListView::marksShowClearly_data() {
    QTest::addColumn<QColor>("back");
    QTest::newRow("white background") << QColor(Qt::white);
    QTest::newRow("dark background") << QColor(20, 20, 40);
}

// A marked row has a check mark and a tint of its own: no skin needed, any background.
void TestFontListView::marksShowClearly() {
    QFETCH(QColor, back);
    TFixture f(Numbered(3));
    f.View.SetBackColor(back);
    f.View.Select(1, true, true);
    const QImage page = f.View.RenderClient();
    const QColor highlight = f.View.palette().color(QPalette::Highlight);
    const QColor tick = f.View.palette().color(QPalette::HighlightedText);
    const int c = TOVFontListView::CheckAreaWidth;
    const auto at = [&](int X, int Row, int Dy) {
        return QColor(page.pixel(X, f.RowTop(Row) + Dy));
    };
    const auto distance = [](const QColor &A, const QColor &B) {
        return std::abs(A.red() - B.red()) + std::abs(A.green() - B.green()) +
               std::abs(A.blue() - B.blue());
    };
    // The check column of the marked row holds the selection colour and a check mark.
    QCOMPARE(at(2, 1, 3), highlight);
    bool ticked = false;
    for (int dx = -6; dx <= 6; ++dx)
        for (int dy = -5; dy <= 5; ++dy)
            ticked = ticked || at(c / 2 + dx, 1, f.View.ItemHeight() / 2 + dy) == tick;
    QVERIFY(ticked);
    QCOMPARE(at(2, 2, 3), QColor(244, 244, 244)); // unmarked
    // The marked row's body is tinted clearly; an unmarked row keeps the background.
    const QColor tinted = at(f.View.ItemWidth() - 4, 1, 3);
    QVERIFY2(distance(tinted, back) > 60, qPrintable(tinted.name()));
    QCOMPARE(at(f.View.ItemWidth() - 4, 2, 3), back);
    // Unmarking brings the plain row back.
    f.View.Select(1, false, true);
    const QImage plain = f.View.RenderClient();
    QCOMPARE(QColor(plain.pixel(f.View.ItemWidth() - 4, f.RowTop(1) + 3)), back);
    QCOMPARE(QColor(plain.pixel(2, f.RowTop(1) + 3)), QColor(244, 244, 244));
}

// The text of a row whose face cannot be drawn comes from the language file.
void TestFontListView::failureTextFromLanguage() {
    TTestDir dir;
    dir.Write(QStringLiteral("lang/wide.lang"),
              "[RES]\nOVSTR_MSG_CANNOT_DRAW=WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW %s\n[formMain]\n");
    dir.Write(QStringLiteral("lang/narrow.lang"),
              "[RES]\nOVSTR_MSG_CANNOT_DRAW=%.0s!\n[formMain]\n");
    TFixture f({QStringLiteral("Not Drawable")}); // the fixtures have no outlines
    // The right end of the red text in the row's sample band.
    const auto redEnd = [&] {
        const QImage page = f.View.RenderClient();
        int end = -1;
        for (int y = f.View.TitleHeight(); y < f.View.ItemHeight() - 1; ++y)
            for (int x = 0; x < f.View.ItemWidth(); ++x) {
                const QColor c(page.pixel(x, y));
                if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                    end = std::max(end, x);
            }
        return end;
    };
    const int builtIn = redEnd();
    QCOMPARE(f.View.FailedFiles().size(), 1);
    QVERIFY(builtIn > 0);
    for (const char *name : {"wide", "narrow"}) {
        TOVLangManager lang(QString::fromLatin1(name), dir.Path());
        OFLang = &lang;
        f.View.update();
        const int end = redEnd();
        OFLang = nullptr;
        if (qstrcmp(name, "wide") == 0)
            QVERIFY2(end > builtIn + 100, qPrintable(QString::number(end)));
        else
            QVERIFY2(end > 0 && end < TOVFontListView::CheckAreaWidth + 30,
                     qPrintable(QString::number(end)));
    }
}

void TestFontListView::rowHeightChangeKeepsCurrentRow_data() {
    QTest::addColumn<TViewAction>("change");
    QTest::addColumn<bool>("scrolledAway");
    const TViewAction size36 = [](TFixture &F) {
        F.View.SetFontSize(36);
    };
    const TViewAction keypadPlus = [](TFixture &F) {
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(&F.View, Qt::Key_Plus, Qt::KeypadModifier);
    };
    const TViewAction threeLines = [](TFixture &F) {
        F.View.SetText(QStringLiteral("a\nb\nc"));
    };
    QTest::newRow("size 5 to 36") << size36 << false;
    QTest::newRow("keypad plus") << keypadPlus << false;
    QTest::newRow("three lines of text") << threeLines << false;
    QTest::newRow("current row scrolled away stays away") << size36 << true;
}

// The current row at the bottom of the view stays in view when the rows grow taller.
void TestFontListView::rowHeightChangeKeepsCurrentRow() {
    QFETCH(TViewAction, change);
    QFETCH(bool, scrolledAway);
    TFixture f(Numbered(80));
    f.View.setFocus();
    f.View.SetItemIndex(40);
    const int top = f.View.TopIndex();
    QVERIFY(top > 0); // the current row is the last full row
    if (scrolledAway)
        f.View.SetTopIndex(60);
    const int before = f.View.ItemHeight();
    change(f);
    QVERIFY(f.View.ItemHeight() > before + 20);
    QCOMPARE(f.View.ItemIndex(), 40);
    const int rowBottom = f.RowTop(40) + f.View.ItemHeight();
    if (scrolledAway) {
        QCOMPARE(f.View.TopIndex(), 60);
    } else {
        QVERIFY2(f.RowTop(40) >= 0 && rowBottom <= f.View.height(),
                 qPrintable(QStringLiteral("top %1").arg(f.View.TopIndex())));
        QCOMPARE(f.View.ScrollBar()->Position(), f.View.TopIndex());
    }
}

void TestFontListView::paintsOnlyChangedRows_data() {
    QTest::addColumn<TViewAction>("action");
    QTest::addColumn<QList<int>>("rows");
    // The fixture has 12 rows on screen, row 2 current.
    QTest::newRow("current row moves down")
        << TViewAction([](TFixture &F) { F.View.SetItemIndex(3); }) << QList<int>{2, 3};
    QTest::newRow("current row jumps")
        << TViewAction([](TFixture &F) { F.View.SetItemIndex(9); }) << QList<int>{2, 9};
    QTest::newRow("one mark") << TViewAction([](TFixture &F) { F.View.Select(6, true, true); })
                              << QList<int>{6};
    QTest::newRow("space marks and moves")
        << TViewAction([](TFixture &F) { QTest::keyClick(&F.View, Qt::Key_Space); })
        << QList<int>{2, 3};
    QTest::newRow("click in the check column") << TViewAction([](TFixture &F) {
        QTest::mouseClick(&F.View, Qt::LeftButton, {}, F.RowPoint(5, 12));
    }) << QList<int>{2, 5};
    QTest::newRow("focus leaves the list")
        << TViewAction([](TFixture &F) { F.View.clearFocus(); }) << QList<int>{2};
    QTest::newRow("scrolling repaints the page")
        << TViewAction([](TFixture &F) { F.View.SetTopIndex(1); })
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // An axis or a feature switched: the rows in view, of the 30 listed.
    QTest::newRow("axes and features repaint the rows in view") << TViewAction([](TFixture &F) {
        TOVTypography t;
        t.SetAxis(OVTag("wght"), 700);
        t.SetFeature(OVTag("smcp"), 1);
        F.View.SetTypography(t);
    }) << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
}

// A change of the current row or of one mark repaints the rows concerned, not the page.
void TestFontListView::paintsOnlyChangedRows() {
    QFETCH(TViewAction, action);
    QFETCH(QList<int>, rows);
    TFixture f(Numbered(30));
    f.FitRows(12);
    f.View.setFocus();
    f.View.SetItemIndex(2);
    QCOMPARE(f.RowsRepaintedBy([&] { action(f); }), rows);
}

void TestFontListView::emptyListIsQuiet() {
    TOVFontListView view;
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClicks(&view, QStringLiteral("abc"));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(view.ItemIndex(), -1);
    QCOMPARE(view.TopIndex(), -1);
    QCOMPARE(view.ItemAtPos(10, 10), -1);
    QVERIFY(!view.IsItemCheckArea(0, 10, 10));
    QVERIFY_THROWS_EXCEPTION(EOVRangeError, view.Select(0, true, true));
}

QTEST_MAIN(TestFontListView)
#include "tst_fontlistview.moc"
