// The preview list's behaviour under real mouse, key, wheel and input-method events:
// layout numbers, current row and scrolling, marks, quick search and composition, and
// the title colours on light and dark backgrounds.

#include "fontview/ovfontlistview.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace {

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
    void Wheel(int Delta) {
        const QPointF at(100, 100);
        QWheelEvent e(at, View.mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&View, &e);
    }
    void Ime(const QString &Preedit, const QString &Commit = QString()) {
        QInputMethodEvent e(Preedit, {});
        if (!Commit.isEmpty())
            e.setCommitString(Commit);
        QApplication::sendEvent(&View, &e);
    }

    TTestDir Dir;
    TOVFontListView View;
};

QStringList Numbered(int Count) {
    QStringList names;
    for (int i = 0; i < Count; ++i)
        names << QStringLiteral("Font %1").arg(i, 3, 10, QChar(u'0'));
    return names;
}

} // namespace

class TstFontListView : public QObject {
    Q_OBJECT

private slots:
    void fontSizeLimits_data();
    void fontSizeLimits();
    void lineCountSetsSampleHeight();
    void partialRowCountsAsVisible();
    void downAtLastVisibleRow_data();
    void downAtLastVisibleRow();
    void keysAndWheel();
    void shiftClickMarksRange();
    void clicksInAndBesideCheckColumn();
    void collectionMarksFollowFileName();
    void marksTellLetterCaseApart();
    void quickSearchRestarts();
    void koreanComposition();
    void titleColours_data();
    void titleColours();
    void emptyListIsQuiet();
};

void TstFontListView::fontSizeLimits_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("4 ignored") << 4 << 16;
    QTest::newRow("5 accepted") << 5 << 5;
    QTest::newRow("599 accepted") << 599 << 599;
    QTest::newRow("600 ignored") << 600 << 16;
}

void TstFontListView::fontSizeLimits() {
    QFETCH(int, size);
    QFETCH(int, expected);
    TOVFontListView view;
    view.SetFontSize(size);
    QCOMPARE(view.FontSize(), expected);
}

void TstFontListView::lineCountSetsSampleHeight() {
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

void TstFontListView::partialRowCountsAsVisible() {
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

void TstFontListView::downAtLastVisibleRow_data() {
    QTest::addColumn<double>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expectedCurrent");
    QTest::addColumn<int>("expectedTop");
    QTest::newRow("60% partial row: last full row scrolls") << 3.6 << 2 << 3 << 1;
    QTest::newRow("60% partial row: earlier row moves") << 3.6 << 1 << 2 << 0;
    QTest::newRow("80% partial row counts as visible") << 3.8 << 2 << 3 << 1;
    QTest::newRow("exact fit: next-to-last scrolls") << 3.0 << 1 << 2 << 1;
}

void TstFontListView::downAtLastVisibleRow() {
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

void TstFontListView::keysAndWheel() {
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
    f.Wheel(-120);
    QCOMPARE(f.View.TopIndex(), top + 1);
    f.Wheel(-1); // one row whatever the delta
    QCOMPARE(f.View.TopIndex(), top + 2);
    f.Wheel(360);
    QCOMPARE(f.View.TopIndex(), top + 1);
}

void TstFontListView::shiftClickMarksRange() {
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

void TstFontListView::clicksInAndBesideCheckColumn() {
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

void TstFontListView::collectionMarksFollowFileName() {
    TTestDir dir;
    const QString ttc =
        dir.Write(QStringLiteral("pair.ttc"),
                  BuildCollection({TSfntBuilder::Simple(QStringLiteral("Beta Member")),
                                   TSfntBuilder::Simple(QStringLiteral("Alpha Member"))}));
    TOVFontListView view;
    view.resize(400, 400);
    view.Fonts().SetSortType(TOVFontSortType::fstNone);
    view.Fonts().Add(ttc);
    QCOMPARE(view.Fonts().Count(), 2);
    QCOMPARE(view.Fonts()[0]->GetName(), QStringLiteral("Beta Member"));
    view.Select(0, true, true);
    view.Select(1, true, true);
    QCOMPARE(view.Selection().size(), 1);
    view.Fonts().SetSortType(TOVFontSortType::fstName);
    QCOMPARE(view.Fonts()[0]->GetName(), QStringLiteral("Alpha Member"));
    QVERIFY(view.Fonts()[0]->Selected());
    QVERIFY(!view.Fonts()[1]->Selected());
    QCOMPARE(view.Selection().first().Index, 0);
    view.SelectAll();
    QCOMPARE(view.Selection().size(), 2); // each member adds its line
    view.Fonts().Clear();
    QVERIFY(view.Selection().isEmpty());
    QCOMPARE(view.ItemIndex(), -1);
}

// Face.ttf and face.ttf are two files: marking and the mark restore both say so.
void TstFontListView::marksTellLetterCaseApart() {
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

void TstFontListView::quickSearchRestarts() {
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

void TstFontListView::koreanComposition() {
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

void TstFontListView::titleColours_data() {
    QTest::addColumn<QColor>("back");
    QTest::addColumn<int>("otherTitle");
    QTest::addColumn<bool>("currentLight");
    QTest::newRow("white background") << QColor(Qt::white) << 51 << false;
    QTest::newRow("dark background") << QColor(20, 20, 40) << 204 << true;
}

void TstFontListView::titleColours() {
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

void TstFontListView::emptyListIsQuiet() {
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

QTEST_MAIN(TstFontListView)
#include "tst_fontlistview.moc"
