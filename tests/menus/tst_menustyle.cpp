// The menu look on real pop-up menus, offscreen, read back from their pixels: colours of
// every kind of item, the marks, the key text at the right, separators, measured sizes,
// recent-destination items, and the look reaching submenus added later but nothing else.

#include "ui/ovmenustyle.h"

#include <QActionGroup>
#include <QApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

const QColor Background(240, 240, 240);
const QColor Highlight(100, 100, 100);
const QColor Text(30, 30, 30);
const QColor HighlightedText(255, 255, 255);
const QColor Disabled(200, 200, 200);
const QColor Key(100, 100, 100);
const QColor Separator(200, 200, 200);
const QColor Frame(160, 160, 160);

// Text drawn without smoothing, so that every pixel of a glyph has the pen's own colour.
void UseSharpFont(QMenu &Menu) {
    QFont font = Menu.font();
    font.setStyleStrategy(QFont::NoAntialias);
    Menu.setFont(font);
}

// Pops the menu up, highlights Active and returns what is on screen.
QImage Shot(QMenu &Menu, QAction *Active = nullptr) {
    Menu.popup(QPoint(20, 20));
    if (!QTest::qWaitForWindowExposed(&Menu))
        return {};
    if (Active)
        Menu.setActiveAction(Active);
    return Menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QSet<QRgb> ColoursIn(const QImage &Image, const QRect &Area) {
    QSet<QRgb> found;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            found.insert(Image.pixel(x, y) & 0xffffff);
    return found;
}

QSet<QRgb> Only(std::initializer_list<QColor> Colours) {
    QSet<QRgb> set;
    for (const QColor &c : Colours)
        if (c.isValid())
            set.insert(c.rgb() & 0xffffff);
    return set;
}

QString Names(const QSet<QRgb> &Colours) {
    QStringList names;
    for (QRgb c : Colours)
        names << QColor(c).name();
    names.sort();
    return names.join(u' ');
}

// Rightmost column of Area holding Colour, -1 when none does.
int RightmostOf(const QImage &Image, const QRect &Area, const QColor &Colour) {
    for (int x = Area.right(); x >= Area.left(); --x)
        for (int y = Area.top(); y <= Area.bottom(); ++y)
            if ((Image.pixel(x, y) & 0xffffff) == (Colour.rgb() & 0xffffff))
                return x;
    return -1;
}

int AgHeight(const QMenu &Menu) {
    return Menu.fontMetrics().size(Qt::TextSingleLine, u"Ag"_qs).height();
}

} // namespace

class TestMenuStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void itemKinds_data();
    void itemKinds();
    void tickAndRadioDiffer();
    void separatorLine();
    void menuWidth_data();
    void menuWidth();
    void destinationShownByPath();
    void laterSubmenusOnlyMenus();
};

enum TCheck { ckNone, ckTick, ckRadio };

void TestMenuStyle::initTestCase() {
    if (QFontDatabase::families().isEmpty())
        QSKIP("no fonts on this machine to draw menu texts with");
}

void TestMenuStyle::itemKinds_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<int>("check");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<bool>("submenu");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("mark"); // invalid: no mark
    QTest::addColumn<QColor>("key");  // invalid: no key text

    const QColor none;
    QTest::newRow("plain") << u"&Open"_qs << QString() << int(ckNone) << true << false << false
                           << Background << Text << none << none;
    QTest::newRow("highlighted") << u"&Open"_qs << QString() << int(ckNone) << true << true << false
                                 << Highlight << HighlightedText << none << none;
    QTest::newRow("disabled") << u"&Open"_qs << QString() << int(ckNone) << false << false << false
                              << Background << Disabled << none << none;
    QTest::newRow("disabled highlighted") << u"&Open"_qs << QString() << int(ckNone) << false
                                          << true << false << Highlight << Disabled << none << none;
    QTest::newRow("ticked") << u"&Bold"_qs << QString() << int(ckTick) << true << false << false
                            << Background << Text << Text << none;
    QTest::newRow("ticked highlighted")
        << u"&Bold"_qs << QString() << int(ckTick) << true << true << false << Highlight
        << HighlightedText << HighlightedText << none;
    QTest::newRow("radio") << u"English"_qs << QString() << int(ckRadio) << true << false << false
                           << Background << Text << Text << none;
    // The mark takes the colour of the item before the disabled colour does.
    QTest::newRow("disabled ticked") << u"&Bold"_qs << QString() << int(ckTick) << false << false
                                     << false << Background << Disabled << Text << none;
    QTest::newRow("key after tab, no shortcut")
        << u"&Select\tSpacebar"_qs << QString() << int(ckNone) << true << false << false
        << Background << Text << none << Key;
    // As the language files write it: a backslash and t.
    QTest::newRow("key after \\t, no shortcut")
        << u"&Select\\tSpacebar"_qs << QString() << int(ckNone) << true << false << false
        << Background << Text << none << Key;
    QTest::newRow("own shortcut") << u"&Find..."_qs << u"Ctrl+F"_qs << int(ckNone) << true << false
                                  << false << Background << Text << none << Key;
    QTest::newRow("key highlighted")
        << u"&Find..."_qs << u"Ctrl+F"_qs << int(ckNone) << true << true << false << Highlight
        << HighlightedText << none << HighlightedText;
    QTest::newRow("key of a disabled item")
        << u"&Find..."_qs << u"Ctrl+F"_qs << int(ckNone) << false << false << false << Background
        << Disabled << none << Key;
    QTest::newRow("submenu") << u"Cop&y To"_qs << QString() << int(ckNone) << true << false << true
                             << Background << Text << none << none;
    QTest::newRow("submenu highlighted")
        << u"Cop&y To"_qs << QString() << int(ckNone) << true << true << true << Highlight
        << HighlightedText << none << none;
}

void TestMenuStyle::itemKinds() {
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(int, check);
    QFETCH(bool, enabled);
    QFETCH(bool, highlighted);
    QFETCH(bool, submenu);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QFETCH(QColor, mark);
    QFETCH(QColor, key);

    QMenu menu;
    UseSharpFont(menu);
    OVApplyMenuStyle(&menu);
    // A wide neighbour keeps the item text and the key text far apart.
    QAction *filler = menu.addAction(u"A much wider neighbouring item"_qs);
    QAction *item = submenu ? menu.addMenu(caption)->menuAction() : menu.addAction(caption);
    item->setShortcut(QKeySequence(shortcut));
    item->setEnabled(enabled);
    if (check != ckNone) {
        item->setCheckable(true);
        if (check == ckRadio)
            (new QActionGroup(&menu))->addAction(item);
        item->setChecked(true);
    }
    const QImage image = Shot(menu, highlighted ? item : nullptr);
    QVERIFY(!image.isNull());

    const QRect q = menu.actionGeometry(item);
    const QRect r = q.adjusted(2, 0, -2, 0); // the highlight reaches 2 pixels past the item
    const int right = r.left() + r.width();
    QCOMPARE(q.height(), AgHeight(menu) + 6);
    QCOMPARE(menu.actionGeometry(filler).height(), q.height());
    // Every corner, the overhang included, shows the item's background.
    for (const QPoint &p : {q.topLeft(), q.topRight(), q.bottomLeft(), q.bottomRight()})
        QCOMPARE(QColor(image.pixel(p)), background);
    QCOMPARE(QColor(image.pixel(menu.actionGeometry(filler).topLeft())), Background);

    const QRect markArea(r.left(), q.top(), 16, q.height());
    const QSet<QRgb> inMark = ColoursIn(image, markArea);
    QVERIFY2(inMark == Only({background, mark}), qPrintable(Names(inMark)));

    const int middle = q.center().x();
    const QRect textArea(r.left() + 16, q.top(), middle - r.left() - 16, q.height());
    const QSet<QRgb> inText = ColoursIn(image, textArea);
    QVERIFY2(inText == Only({background, text}), qPrintable(Names(inText)));

    const QRect keyArea(middle, q.top(), right - 8 - middle, q.height());
    const QSet<QRgb> inKey = ColoursIn(image, keyArea);
    QVERIFY2(inKey == Only({background, key}), qPrintable(Names(inKey)));
    if (key.isValid()) {
        // Right-aligned on the item's right edge less 8 (the last glyph's bearing aside).
        const int keyEnd = RightmostOf(image, keyArea, key);
        QVERIFY2(keyEnd >= right - 8 - 3, qPrintable(QString::number(right - 8 - keyEnd)));
    }

    const QRect rightMargin(right - 8, q.top(), 8, q.height());
    const QSet<QRgb> inMargin = ColoursIn(image, rightMargin);
    QVERIFY2(inMargin == Only({background, submenu ? text : QColor()}),
             qPrintable(Names(inMargin)));
}

void TestMenuStyle::tickAndRadioDiffer() {
    QMenu menu;
    OVApplyMenuStyle(&menu);
    QAction *tick = menu.addAction(u"Bold"_qs);
    QAction *radio = menu.addAction(u"English"_qs);
    for (QAction *item : {tick, radio}) {
        item->setCheckable(true);
        item->setChecked(true);
    }
    (new QActionGroup(&menu))->addAction(radio);
    const QImage image = Shot(menu);
    QVERIFY(!image.isNull());
    const auto mark = [&](QAction *Item) {
        const QRect q = menu.actionGeometry(Item);
        return image.copy(q.left() + 2, q.top(), 16, q.height());
    };
    QCOMPARE(mark(tick).size(), mark(radio).size());
    QVERIFY(mark(tick) != mark(radio));
}

void TestMenuStyle::separatorLine() {
    QMenu menu;
    OVApplyMenuStyle(&menu);
    menu.addAction(u"One"_qs);
    QAction *line = menu.addSeparator();
    menu.addAction(u"Two"_qs);
    const QImage image = Shot(menu);
    QVERIFY(!image.isNull());

    const QRect q = menu.actionGeometry(line);
    QCOMPARE(q.height(), TOVMenuStyle::SeparatorHeight);
    const QRect r = q.adjusted(2, 0, -2, 0);
    const int right = r.left() + r.width();
    // One line 4 pixels below the top, from 8 pixels in to 4 pixels before the right edge.
    const QRect lineArea(r.left() + 8, q.top() + 4, right - 4 - (r.left() + 8), 1);
    QCOMPARE(ColoursIn(image, lineArea), Only({Separator}));
    QCOMPARE(QColor(image.pixel(lineArea.left() - 1, lineArea.top())), Background);
    QCOMPARE(QColor(image.pixel(lineArea.right() + 1, lineArea.top())), Background);
    QCOMPARE(ColoursIn(image, q.adjusted(0, 0, 0, -5)), Only({Background}));
    QCOMPARE(ColoursIn(image, q.adjusted(0, 5, 0, 0)), Only({Background}));
}

void TestMenuStyle::menuWidth_data() {
    // Items as "caption" or "caption|shortcut"; the widest item sets the width.
    QTest::addColumn<QStringList>("items");
    QTest::newRow("caption") << QStringList{u"&Open"_qs};
    QTest::newRow("key after tab") << QStringList{u"&Select\tSpacebar"_qs};
    QTest::newRow("own shortcut") << QStringList{u"&Find...|Ctrl+F"_qs};
    QTest::newRow("key after tab and own shortcut") << QStringList{u"&Select\tSpacebar|Ctrl+S"_qs};
    QTest::newRow("widest item has no key")
        << QStringList{u"A long caption with no key at all"_qs, u"X\tCtrl+Alt+Shift+F12"_qs};
    QTest::newRow("widest key on a narrow item")
        << QStringList{u"Find|Ctrl+Alt+Shift+F12"_qs, u"Somewhat longer caption|Ctrl+K"_qs};
}

void TestMenuStyle::menuWidth() {
    QFETCH(QStringList, items);
    QMenu menu;
    OVApplyMenuStyle(&menu);
    int widest = 0;
    for (const QString &item : items) {
        const QString caption = item.section(u'|', 0, 0);
        const QKeySequence shortcut(item.section(u'|', 1));
        menu.addAction(caption)->setShortcut(shortcut);
        // The shortcut written out plus the whole caption, its key text after "\t" too.
        const QFontMetrics fm = menu.fontMetrics();
        widest = std::max(
            widest, fm.horizontalAdvance(shortcut.toString(QKeySequence::NativeText)) +
                        fm.horizontalAdvance(QString(caption).replace(u'\t', u"\\t"_qs)) + 24);
    }
    QVERIFY(!Shot(menu).isNull());
    // Frame line and highlight overhang on each side.
    QCOMPARE(menu.width(), widest + 2 * (1 + 2));
    for (QAction *item : menu.actions())
        QCOMPARE(menu.actionGeometry(item).width(), widest + 4);
    QCOMPARE(menu.height(), items.size() * (AgHeight(menu) + 6) + 2 * (1 + 2));
}

void TestMenuStyle::destinationShownByPath() {
    const QString path = u"/media/usb/Fonts & More"_qs;
    QMenu marked;
    QMenu plain;
    for (QMenu *menu : {&marked, &plain}) {
        UseSharpFont(*menu);
        OVApplyMenuStyle(menu);
    }
    QAction *destination = marked.addAction(QString());
    QVERIFY(!Shot(marked).isNull());
    OVSetMenuDestination(destination, path);
    // A caption given afterwards, as a language file would, changes nothing shown.
    destination->setText(u"Recent destination 1, a caption far longer than the path"_qs);
    QAction *ordinary = plain.addAction(u"/media/usb/Fonts && More"_qs);
    const QImage markedImage = Shot(marked);
    const QImage plainImage = Shot(plain);
    QVERIFY(!markedImage.isNull() && !plainImage.isNull());

    const int pathWidth = marked.fontMetrics().horizontalAdvance(path);
    QCOMPARE(marked.width(), pathWidth + 24 + 2 * (1 + 2));
    // Drawn exactly as an ordinary item captioned with the path, its "&" written twice.
    const QRect shown(0, 0, 1 + 2 + 16 + pathWidth, marked.actionGeometry(destination).height());
    QCOMPARE(
        markedImage.copy(
            shown.translated(marked.actionGeometry(destination).topLeft() - QPoint(1, 0))),
        plainImage.copy(shown.translated(plain.actionGeometry(ordinary).topLeft() - QPoint(1, 0))));

    // Marking an item whose caption already reads the path still measures it by the path.
    OVSetMenuDestination(ordinary, path);
    QTRY_COMPARE(plain.width(), pathWidth + 24 + 2 * (1 + 2));
}

void TestMenuStyle::laterSubmenusOnlyMenus() {
    QWidget owner;
    auto *button = new QPushButton(u"OK"_qs, &owner);
    auto *menu = new QMenu(&owner);
    QMenu loose;
    OVApplyMenuStyle(&owner);
    TOVMenuStyle *style = TOVMenuStyle::Instance();
    QCOMPARE(menu->style(), style);
    QCOMPARE(button->style(), QApplication::style());
    QCOMPARE(owner.style(), QApplication::style());

    QMenu *later = menu->addMenu(u"Later"_qs);
    menu->addMenu(&loose); // made elsewhere, added afterwards
    QMenu *deeper = later->addMenu(u"Deeper"_qs);
    QCOMPARE(later->style(), style);
    QCOMPARE(loose.style(), style);
    QCOMPARE(deeper->style(), style);
    // And it draws as the others do: our frame line around our background.
    deeper->addAction(u"Item"_qs);
    const QImage image = Shot(*deeper);
    QVERIFY(!image.isNull());
    QCOMPARE(QColor(image.pixel(0, 0)), Frame);
    QCOMPARE(QColor(image.pixel(1, 1)), Background);
}

QTEST_MAIN(TestMenuStyle)
#include "tst_menustyle.moc"
