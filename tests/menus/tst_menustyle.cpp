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
    QFont Font = Menu.font();
    Font.setStyleStrategy(QFont::NoAntialias);
    Menu.setFont(Font);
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
    QSet<QRgb> Found;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            Found.insert(Image.pixel(x, y) & 0xffffff);
    return Found;
}

QSet<QRgb> Only(std::initializer_list<QColor> Colours) {
    QSet<QRgb> Set;
    for (const QColor &C : Colours)
        if (C.isValid())
            Set.insert(C.rgb() & 0xffffff);
    return Set;
}

QString Names(const QSet<QRgb> &Colours) {
    QStringList Names;
    for (QRgb C : Colours)
        Names << QColor(C).name();
    Names.sort();
    return Names.join(u' ');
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

    const QColor None;
    QTest::newRow("plain") << u"&Open"_qs << QString() << int(ckNone) << true << false << false
                           << Background << Text << None << None;
    QTest::newRow("highlighted") << u"&Open"_qs << QString() << int(ckNone) << true << true << false
                                 << Highlight << HighlightedText << None << None;
    QTest::newRow("disabled") << u"&Open"_qs << QString() << int(ckNone) << false << false << false
                              << Background << Disabled << None << None;
    QTest::newRow("disabled highlighted") << u"&Open"_qs << QString() << int(ckNone) << false
                                          << true << false << Highlight << Disabled << None << None;
    QTest::newRow("ticked") << u"&Bold"_qs << QString() << int(ckTick) << true << false << false
                            << Background << Text << Text << None;
    QTest::newRow("ticked highlighted")
        << u"&Bold"_qs << QString() << int(ckTick) << true << true << false << Highlight
        << HighlightedText << HighlightedText << None;
    QTest::newRow("radio") << u"English"_qs << QString() << int(ckRadio) << true << false << false
                           << Background << Text << Text << None;
    // The mark takes the colour of the item before the disabled colour does.
    QTest::newRow("disabled ticked") << u"&Bold"_qs << QString() << int(ckTick) << false << false
                                     << false << Background << Disabled << Text << None;
    QTest::newRow("key after tab, no shortcut")
        << u"&Select\tSpacebar"_qs << QString() << int(ckNone) << true << false << false
        << Background << Text << None << Key;
    QTest::newRow("own shortcut") << u"&Find..."_qs << u"Ctrl+F"_qs << int(ckNone) << true << false
                                  << false << Background << Text << None << Key;
    QTest::newRow("key highlighted")
        << u"&Find..."_qs << u"Ctrl+F"_qs << int(ckNone) << true << true << false << Highlight
        << HighlightedText << None << HighlightedText;
    QTest::newRow("key of a disabled item")
        << u"&Find..."_qs << u"Ctrl+F"_qs << int(ckNone) << false << false << false << Background
        << Disabled << None << Key;
    QTest::newRow("submenu") << u"Cop&y To"_qs << QString() << int(ckNone) << true << false << true
                             << Background << Text << None << None;
    QTest::newRow("submenu highlighted")
        << u"Cop&y To"_qs << QString() << int(ckNone) << true << true << true << Highlight
        << HighlightedText << None << None;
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

    QMenu Menu;
    UseSharpFont(Menu);
    OVApplyMenuStyle(&Menu);
    // A wide neighbour keeps the item text and the key text far apart.
    QAction *Filler = Menu.addAction(u"A much wider neighbouring item"_qs);
    QAction *Item = submenu ? Menu.addMenu(caption)->menuAction() : Menu.addAction(caption);
    Item->setShortcut(QKeySequence(shortcut));
    Item->setEnabled(enabled);
    if (check != ckNone) {
        Item->setCheckable(true);
        if (check == ckRadio)
            (new QActionGroup(&Menu))->addAction(Item);
        Item->setChecked(true);
    }
    const QImage Image = Shot(Menu, highlighted ? Item : nullptr);
    QVERIFY(!Image.isNull());

    const QRect Q = Menu.actionGeometry(Item);
    const QRect R = Q.adjusted(2, 0, -2, 0); // the highlight reaches 2 pixels past the item
    const int Right = R.left() + R.width();
    QCOMPARE(Q.height(), AgHeight(Menu) + 6);
    QCOMPARE(Menu.actionGeometry(Filler).height(), Q.height());
    // Every corner, the overhang included, shows the item's background.
    for (const QPoint &P : {Q.topLeft(), Q.topRight(), Q.bottomLeft(), Q.bottomRight()})
        QCOMPARE(QColor(Image.pixel(P)), background);
    QCOMPARE(QColor(Image.pixel(Menu.actionGeometry(Filler).topLeft())), Background);

    const QRect MarkArea(R.left(), Q.top(), 16, Q.height());
    const QSet<QRgb> InMark = ColoursIn(Image, MarkArea);
    QVERIFY2(InMark == Only({background, mark}), qPrintable(Names(InMark)));

    const int Middle = Q.center().x();
    const QRect TextArea(R.left() + 16, Q.top(), Middle - R.left() - 16, Q.height());
    const QSet<QRgb> InText = ColoursIn(Image, TextArea);
    QVERIFY2(InText == Only({background, text}), qPrintable(Names(InText)));

    const QRect KeyArea(Middle, Q.top(), Right - 8 - Middle, Q.height());
    const QSet<QRgb> InKey = ColoursIn(Image, KeyArea);
    QVERIFY2(InKey == Only({background, key}), qPrintable(Names(InKey)));
    if (key.isValid()) {
        // Right-aligned on the item's right edge less 8 (the last glyph's bearing aside).
        const int KeyEnd = RightmostOf(Image, KeyArea, key);
        QVERIFY2(KeyEnd >= Right - 8 - 3, qPrintable(QString::number(Right - 8 - KeyEnd)));
    }

    const QRect RightMargin(Right - 8, Q.top(), 8, Q.height());
    const QSet<QRgb> InMargin = ColoursIn(Image, RightMargin);
    QVERIFY2(InMargin == Only({background, submenu ? text : QColor()}),
             qPrintable(Names(InMargin)));
}

void TestMenuStyle::tickAndRadioDiffer() {
    QMenu Menu;
    OVApplyMenuStyle(&Menu);
    QAction *Tick = Menu.addAction(u"Bold"_qs);
    QAction *Radio = Menu.addAction(u"English"_qs);
    for (QAction *Item : {Tick, Radio}) {
        Item->setCheckable(true);
        Item->setChecked(true);
    }
    (new QActionGroup(&Menu))->addAction(Radio);
    const QImage Image = Shot(Menu);
    QVERIFY(!Image.isNull());
    const auto Mark = [&](QAction *Item) {
        const QRect Q = Menu.actionGeometry(Item);
        return Image.copy(Q.left() + 2, Q.top(), 16, Q.height());
    };
    QCOMPARE(Mark(Tick).size(), Mark(Radio).size());
    QVERIFY(Mark(Tick) != Mark(Radio));
}

void TestMenuStyle::separatorLine() {
    QMenu Menu;
    OVApplyMenuStyle(&Menu);
    Menu.addAction(u"One"_qs);
    QAction *Line = Menu.addSeparator();
    Menu.addAction(u"Two"_qs);
    const QImage Image = Shot(Menu);
    QVERIFY(!Image.isNull());

    const QRect Q = Menu.actionGeometry(Line);
    QCOMPARE(Q.height(), TOVMenuStyle::SeparatorHeight);
    const QRect R = Q.adjusted(2, 0, -2, 0);
    const int Right = R.left() + R.width();
    // One line 4 pixels below the top, from 8 pixels in to 4 pixels before the right edge.
    const QRect LineArea(R.left() + 8, Q.top() + 4, Right - 4 - (R.left() + 8), 1);
    QCOMPARE(ColoursIn(Image, LineArea), Only({Separator}));
    QCOMPARE(QColor(Image.pixel(LineArea.left() - 1, LineArea.top())), Background);
    QCOMPARE(QColor(Image.pixel(LineArea.right() + 1, LineArea.top())), Background);
    QCOMPARE(ColoursIn(Image, Q.adjusted(0, 0, 0, -5)), Only({Background}));
    QCOMPARE(ColoursIn(Image, Q.adjusted(0, 5, 0, 0)), Only({Background}));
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
    QMenu Menu;
    OVApplyMenuStyle(&Menu);
    int Widest = 0;
    for (const QString &Item : items) {
        const QString Caption = Item.section(u'|', 0, 0);
        const QKeySequence Shortcut(Item.section(u'|', 1));
        Menu.addAction(Caption)->setShortcut(Shortcut);
        // The shortcut written out plus the whole caption, its key text after "\t" too.
        const QFontMetrics Fm = Menu.fontMetrics();
        Widest = std::max(
            Widest, Fm.horizontalAdvance(Shortcut.toString(QKeySequence::NativeText)) +
                        Fm.horizontalAdvance(QString(Caption).replace(u'\t', u"\\t"_qs)) + 24);
    }
    QVERIFY(!Shot(Menu).isNull());
    // Frame line and highlight overhang on each side.
    QCOMPARE(Menu.width(), Widest + 2 * (1 + 2));
    for (QAction *Item : Menu.actions())
        QCOMPARE(Menu.actionGeometry(Item).width(), Widest + 4);
    QCOMPARE(Menu.height(), items.size() * (AgHeight(Menu) + 6) + 2 * (1 + 2));
}

void TestMenuStyle::destinationShownByPath() {
    const QString Path = u"/media/usb/Fonts & More"_qs;
    QMenu Marked;
    QMenu Plain;
    for (QMenu *Menu : {&Marked, &Plain}) {
        UseSharpFont(*Menu);
        OVApplyMenuStyle(Menu);
    }
    QAction *Destination = Marked.addAction(QString());
    QVERIFY(!Shot(Marked).isNull());
    OVSetMenuDestination(Destination, Path);
    // A caption given afterwards, as a language file would, changes nothing shown.
    Destination->setText(u"Recent destination 1, a caption far longer than the path"_qs);
    QAction *Ordinary = Plain.addAction(u"/media/usb/Fonts && More"_qs);
    const QImage MarkedImage = Shot(Marked);
    const QImage PlainImage = Shot(Plain);
    QVERIFY(!MarkedImage.isNull() && !PlainImage.isNull());

    const int PathWidth = Marked.fontMetrics().horizontalAdvance(Path);
    QCOMPARE(Marked.width(), PathWidth + 24 + 2 * (1 + 2));
    // Drawn exactly as an ordinary item captioned with the path, its "&" written twice.
    const QRect Shown(0, 0, 1 + 2 + 16 + PathWidth, Marked.actionGeometry(Destination).height());
    QCOMPARE(
        MarkedImage.copy(
            Shown.translated(Marked.actionGeometry(Destination).topLeft() - QPoint(1, 0))),
        PlainImage.copy(Shown.translated(Plain.actionGeometry(Ordinary).topLeft() - QPoint(1, 0))));

    // Marking an item whose caption already reads the path still measures it by the path.
    OVSetMenuDestination(Ordinary, Path);
    QTRY_COMPARE(Plain.width(), PathWidth + 24 + 2 * (1 + 2));
}

void TestMenuStyle::laterSubmenusOnlyMenus() {
    QWidget Owner;
    auto *Button = new QPushButton(u"OK"_qs, &Owner);
    auto *Menu = new QMenu(&Owner);
    QMenu Loose;
    OVApplyMenuStyle(&Owner);
    TOVMenuStyle *Style = TOVMenuStyle::Instance();
    QCOMPARE(Menu->style(), Style);
    QCOMPARE(Button->style(), QApplication::style());
    QCOMPARE(Owner.style(), QApplication::style());

    QMenu *Later = Menu->addMenu(u"Later"_qs);
    Menu->addMenu(&Loose); // made elsewhere, added afterwards
    QMenu *Deeper = Later->addMenu(u"Deeper"_qs);
    QCOMPARE(Later->style(), Style);
    QCOMPARE(Loose.style(), Style);
    QCOMPARE(Deeper->style(), Style);
    // And it draws as the others do: our frame line around our background.
    Deeper->addAction(u"Item"_qs);
    const QImage Image = Shot(*Deeper);
    QVERIFY(!Image.isNull());
    QCOMPARE(QColor(Image.pixel(0, 0)), Frame);
    QCOMPARE(QColor(Image.pixel(1, 1)), Background);
}

QTEST_MAIN(TestMenuStyle)
#include "tst_menustyle.moc"
