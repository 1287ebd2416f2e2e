// Reading skin.xml: every field and its default, names in any letter case, the first of two
// elements of one name, pictures read at load and their double-size files, and what a bad
// skin does: one clear fault per bad element (the element left out, the rest kept) and,
// for a file that cannot be read or parsed, one fault naming file and line and no
// elements at all; each picture decoded once for all elements naming it, and a skin whose
// pictures would take too much memory refused before any is decoded.

#include "skinfixture.h"

#include "support/hostilefile.h"
#include "ui/langkeys.h"
#include "ui/ovskin.h"

#include <QTest>

class TestSkin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseEnglishTexts(); }
    void defaults();
    void everyField();
    void namesInAnyCaseFirstWins();
    void arrangeComparedExactly_data();
    void arrangeComparedExactly();
    void pictureFolderRules_data();
    void pictureFolderRules();
    void linkLeadingOutIsRefused();
    void badElement_data();
    void badElement();
    void unreadableSkin_data();
    void unreadableSkin();
    void malformedSkinNamesFileAndLine();
    void manyFaultsInOneMessage();
    void loadedPicturesAndDoubleSize();
    void picturesReadOnDemand();
    void picturesDecodedOnceAndShared();
    void decodedTotalBounded_data();
    void decodedTotalBounded();
    void doubleSizeStaysInside();
    void darkVariant_data();
    void darkVariant();
};

void TestSkin::defaults() {
    TSkinFixture f;
    TOVSkin skin;
    QVERIFY(skin.LoadSkin(f.Xml(u"<element name='plain'/>"_qs)).isEmpty());
    QCOMPARE(skin.SkinFolder(), f.Folder());
    const TOVSkinElement *e = skin.FindElement(u"plain");
    QVERIFY(e);
    QVERIFY(e->ImageFile.isEmpty());
    QCOMPARE(e->FrameCount, 1);
    QCOMPARE(e->Arrange, u"vertical"_qs);
    QVERIFY(e->Image.isNull());
    QVERIFY(!e->RepeatX && !e->RepeatY && !e->FontBold);
    QVERIFY(!e->BackgroundColor.isValid() && !e->Color.isValid() && !e->BorderColor.isValid());
    for (int v : {e->Left, e->Top, e->Bottom, e->Right, e->FontSize, e->Width, e->Height})
        QCOMPARE(v, TOVSkinElement::NotSet);
    QVERIFY(e->FontName.isEmpty());
    QVERIFY(!e->HasPicture());
    QVERIFY(e->Picture().isNull());
}

void TestSkin::everyField() {
    TSkinFixture f;
    f.Strip(u"strip.png"_qs, 3, QSize(10, 8), true);
    TOVSkin skin;
    const TOVSkinProblems problems = skin.LoadSkin(
        f.Xml(u"<anything name='full'>"
              "<img src='strip.png' load='TRUE' arrange='horizontal' num='3'/>"
              "<style repeat-x='1' repeat-y='false' background-color='#0A0B0C' color='ff8000'"
              " border-color='#123abc' left='1' top='2' bottom='3' right=' 4 ' font-name='Serif'"
              " font-size='0' font-bold='true' width='-8192' height='8192'/>"
              "</anything>"_qs));
    QVERIFY2(problems.isEmpty(), qPrintable(OVSkinProblemsText(problems)));
    const TOVSkinElement *e = skin.FindElement(u"full");
    QVERIFY(e);
    QCOMPARE(e->ImageFile, f.Path(u"strip.png"_qs));
    QCOMPARE(e->FrameCount, 3);
    QVERIFY(e->Horizontal());
    QCOMPARE(e->Image.size(), QSize(30, 8));
    QVERIFY(e->RepeatX);
    QVERIFY(!e->RepeatY);
    QCOMPARE(e->BackgroundColor, QColor(0x0A, 0x0B, 0x0C));
    QCOMPARE(e->Color, QColor(0xFF, 0x80, 0x00));
    QCOMPARE(e->BorderColor, QColor(0x12, 0x3A, 0xBC));
    QCOMPARE(e->Left, 1);
    QCOMPARE(e->Top, 2);
    QCOMPARE(e->Bottom, 3);
    QCOMPARE(e->Right, 4);
    QCOMPARE(e->FontName, u"Serif"_qs);
    QCOMPARE(e->FontSize, 0);
    QVERIFY(e->FontBold);
    QCOMPARE(e->Width, -8192);
    QCOMPARE(e->Height, 8192);
}

void TestSkin::namesInAnyCaseFirstWins() {
    TSkinFixture f;
    TOVSkin skin;
    QVERIFY(skin.LoadSkin(f.Xml(u"<element name='TOOLBAR'><style height='30'/></element>"
                                "<element name='toolbar'><style height='40'/></element>"
                                "<element name='other'/>"_qs))
                .isEmpty());
    QCOMPARE(skin.Elements().size(), 3); // both kept, in file order
    for (QStringView asked : {u"toolbar", u"ToolBar", u"TOOLBAR"}) {
        const TOVSkinElement *e = skin.FindElement(asked);
        QVERIFY(e);
        QCOMPARE(e->Height, 30);
    }
    QVERIFY(!skin.FindElement(u"toolba"));
    // A second file appends; the first one's elements still come first.
    TSkinFixture g;
    QVERIFY(skin.LoadSkin(g.Xml(u"<element name='toolbar'><style height='50'/></element>"_qs))
                .isEmpty());
    QCOMPARE(skin.FindElement(u"toolbar")->Height, 30);
    skin.ClearElements();
    QVERIFY(!skin.FindElement(u"toolbar"));
}

void TestSkin::arrangeComparedExactly_data() {
    QTest::addColumn<QString>("arrange");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("horizontal") << u"horizontal"_qs << true;
    QTest::newRow("capital") << u"Horizontal"_qs << false;
    QTest::newRow("all capitals") << u"HORIZONTAL"_qs << false;
    QTest::newRow("vertical") << u"vertical"_qs << false;
    QTest::newRow("anything") << u"sideways"_qs << false;
}

void TestSkin::arrangeComparedExactly() {
    QFETCH(QString, arrange);
    QFETCH(bool, horizontal);
    TSkinFixture f;
    TOVSkin skin;
    QVERIFY(skin
                .LoadSkin(f.Xml(
                    u"<element name='b'><img src='b.png' arrange='%1'/></element>"_qs.arg(arrange)))
                .isEmpty());
    QCOMPARE(skin.FindElement(u"b")->Arrange, arrange);
    QCOMPARE(skin.FindElement(u"b")->Horizontal(), horizontal);
}

void TestSkin::pictureFolderRules_data() {
    QTest::addColumn<QString>("src");
    QTest::addColumn<bool>("kept");
    QTest::newRow("relative") << u"pic.png"_qs << true;
    QTest::newRow("in a subfolder") << u"sub/../pic.png"_qs << true;
    QTest::newRow("absolute, inside") << u"@/pic.png"_qs << true;
    QTest::newRow("up and out") << u"../pic.png"_qs << false;
    QTest::newRow("absolute, outside") << u"/etc/passwd"_qs << false;
    QTest::newRow("the folder itself") << u"."_qs << false;
    QTest::newRow("beside it, same prefix") << u"../skin2/pic.png"_qs << false;
    // Not there now, but it could be by the time the window reads it.
    QTest::newRow("outside, missing") << u"../later.png"_qs << false;
}

void TestSkin::pictureFolderRules() {
    QFETCH(QString, src);
    QFETCH(bool, kept);
    TSkinFixture f;
    f.Picture(u"pic.png"_qs, QSize(4, 4));
    f.Dir().Write(u"pic.png"_qs, "outside");
    f.Dir().Write(u"skin2/pic.png"_qs, "outside");
    src.replace(u'@', f.Folder());
    TOVSkin skin;
    const TOVSkinProblems problems =
        skin.LoadSkin(f.Xml(u"<element name='e'><img src='%1'/></element>"_qs.arg(src)));
    QCOMPARE(skin.FindElement(u"e") != nullptr, kept);
    if (kept) {
        QVERIFY(problems.isEmpty());
        QCOMPARE(skin.FindElement(u"e")->Picture().size(), QSize(4, 4));
    } else {
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems[0].Key, LK_SKIN_OUTSIDE);
        QVERIFY2(problems[0].Text().contains(u"outside the skin folder"_qs),
                 qPrintable(problems[0].Text()));
    }
}

void TestSkin::linkLeadingOutIsRefused() {
    TSkinFixture f;
    f.Dir().Write(u"secret.png"_qs, "x");
    f.Picture(u"real.png"_qs, QSize(2, 2));
    QVERIFY(QFile::link(f.Dir().Path(u"secret.png"_qs), f.Path(u"out.png"_qs)));
    QVERIFY(QFile::link(u"/dev/zero"_qs, f.Path(u"zero.png"_qs)));
    QVERIFY(QFile::link(f.Path(u"real.png"_qs), f.Path(u"in.png"_qs)));
    TOVSkin skin;
    const TOVSkinProblems problems =
        skin.LoadSkin(f.Xml(u"<element name='out'><img src='out.png'/></element>"
                            "<element name='zero'><img src='zero.png' load='true'/></element>"
                            "<element name='in'><img src='in.png'/></element>"_qs));
    QCOMPARE(problems.size(), 2);
    QCOMPARE(problems[0].Key, LK_SKIN_OUTSIDE);
    QCOMPARE(problems[1].Key, LK_SKIN_OUTSIDE);
    QVERIFY(!skin.FindElement(u"out"));
    QVERIFY(!skin.FindElement(u"zero"));
    QVERIFY(skin.FindElement(u"in")); // a link that stays inside is fine
}

void TestSkin::badElement_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("says");
    const auto row = [](const char *Name, const QString &Element, const char *Key,
                        const QString &Says) {
        QTest::newRow(Name) << Element << QByteArray(Key) << Says;
    };
    row("colour of five digits", u"<style color='#12345'/>"_qs, LK_SKIN_BAD_COLOR,
        u"Invalid Color string \"#12345\""_qs);
    row("colour of seven digits", u"<style border-color='1234567'/>"_qs, LK_SKIN_BAD_COLOR,
        u"\"border-color\" of \"bad\""_qs);
    row("colour not hexadecimal", u"<style background-color='#12345G'/>"_qs, LK_SKIN_BAD_COLOR,
        u"#12345G"_qs);
    row("colour with a sign", u"<style color='+12345'/>"_qs, LK_SKIN_BAD_COLOR, u"+12345"_qs);
    row("no frames", u"<img src='s.png' num='0'/>"_qs, LK_SKIN_BAD_NUMBER,
        u"\"0\" is not a whole number from 1 to 256"_qs);
    row("65535 frames", u"<img src='s.png' num='65535'/>"_qs, LK_SKIN_BAD_NUMBER, u"65535"_qs);
    row("frames not a number", u"<img src='s.png' num='two'/>"_qs, LK_SKIN_BAD_NUMBER, u"two"_qs);
    row("position with a unit", u"<style left='12px'/>"_qs, LK_SKIN_BAD_NUMBER, u"12px"_qs);
    row("size beyond any screen", u"<style width='99999999999'/>"_qs, LK_SKIN_BAD_NUMBER,
        u"99999999999"_qs);
    row("boolean of a word", u"<style repeat-x='maybe'/>"_qs, LK_SKIN_BAD_BOOLEAN,
        u"\"maybe\" is neither true nor false"_qs);
    row("picture without src", u"<img load='true'/>"_qs, LK_SKIN_NO_SRC,
        u"the \"img\" of \"bad\" has no \"src\""_qs);
    row("picture of 30000 x 30000", u"<img src='huge.png'/>"_qs, LK_SKIN_PICTURE_TOO_LARGE,
        u"is 30000 x 30000 pixels"_qs);
    row("picture of 5000 x 1", u"<img src='wide.png'/>"_qs, LK_SKIN_PICTURE_TOO_LARGE,
        u"5000 x 1"_qs);
    row("strip narrower than its frames", u"<img src='s.png' num='4' arrange='horizontal'/>"_qs,
        LK_SKIN_STRIP_TOO_SHORT, u"3 pixels long, too short for 4 frames"_qs);
    row("strip lower than its frames", u"<img src='s.png' num='11'/>"_qs, LK_SKIN_STRIP_TOO_SHORT,
        u"10 pixels long, too short for 11 frames"_qs);
    row("picture that is no picture", u"<img src='junk.png'/>"_qs, LK_SKIN_BAD_PICTURE,
        u"junk.png"_qs);
    row("picture to load that is missing", u"<img src='gone.png' load='true'/>"_qs,
        LK_SKIN_NO_PICTURE, u"\"gone.png\" of \"bad\" does not exist"_qs);
    row("add button picture missing", u"<img src='gone.png'/>"_qs, LK_SKIN_NO_PICTURE,
        u"does not exist"_qs);
}

void TestSkin::badElement() {
    QFETCH(QString, element);
    QFETCH(QByteArray, key);
    QFETCH(QString, says);
    TSkinFixture f;
    f.Picture(u"s.png"_qs, QSize(3, 10));
    f.Bytes(u"huge.png"_qs, PngHeaderOnly(30000, 30000));
    f.Bytes(u"wide.png"_qs, PngHeaderOnly(5000, 1));
    f.Bytes(u"junk.png"_qs, "not a picture at all");
    // The add button's picture must be there, like those read at load.
    const QString name = QString::fromLatin1(QTest::currentDataTag()).startsWith(u"add button")
                             ? u"LIBRARY_ADD"_qs
                             : u"bad"_qs;
    TOVSkin skin;
    const TOVSkinProblems problems = skin.LoadSkin(f.Xml(
        u"<element name='before'/>\n<element name='%1'>\n%2</element>\n<element name='after'/>"_qs
            .arg(name, element)));
    QCOMPARE(problems.size(), 1);
    QCOMPARE(QByteArray(problems[0].Key), key);
    QCOMPARE(problems[0].Line, 5);
    const QString text = OVSkinProblemsText(problems);
    QVERIFY2(text.contains(says), qPrintable(text));
    QVERIFY2(text.contains(u"skin.xml, line 5: "_qs), qPrintable(text));
    QVERIFY2(text.contains(u"keep the built-in look"_qs), qPrintable(text));
    // The bad element is left out; the others are read.
    QVERIFY(!skin.FindElement(name));
    QVERIFY(skin.FindElement(u"before"));
    QVERIFY(skin.FindElement(u"after"));
}

void TestSkin::unreadableSkin_data() {
    QTest::addColumn<int>("kind"); // a THostileFile, or -1 for no file at all
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << -1 << u"No such file or directory"_qs;
    QTest::newRow("fifo") << int(THostileFile::hfFifo) << u"Not a regular file"_qs;
    QTest::newRow("link to /dev/zero")
        << int(THostileFile::hfDevZeroLink) << u"Not a regular file"_qs;
    QTest::newRow("oversize") << int(THostileFile::hfOversize) << u"larger than 1 MB"_qs;
    QTest::newRow("folder") << int(THostileFile::hfFolder) << u"Not a regular file"_qs;
}

void TestSkin::unreadableSkin() {
    QFETCH(int, kind);
    QFETCH(QString, says);
    TSkinFixture f;
    f.Dir().MakeDir(u"skin"_qs);
    const QString file = f.Path(u"skin.xml"_qs);
    if (kind >= 0)
        QVERIFY(OVPlaceHostileFile(THostileFile(kind), file));
    TOVSkin skin;
    const TOVSkinProblems problems = skin.LoadSkin(file);
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems[0].Line, 0);
    const QString text = OVSkinProblemsText(problems);
    QVERIFY2(text.startsWith(u"The skin could not be loaded"_qs), qPrintable(text));
    QVERIFY2(text.contains(file + u": the file cannot be read"_qs), qPrintable(text));
    QVERIFY2(text.contains(says), qPrintable(text));
    QVERIFY(skin.Elements().isEmpty());
}

void TestSkin::malformedSkinNamesFileAndLine() {
    TSkinFixture f;
    const QString file = f.Bytes(u"skin.xml"_qs, "<skin>\n<elements>\n<element name='a'/>\n"
                                                 "<element name='b'>\n</elements>\n</skin>\n");
    TOVSkin skin;
    const TOVSkinProblems problems = skin.LoadSkin(file);
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems[0].Key, LK_SKIN_NOT_XML);
    QCOMPARE(problems[0].Line, 5);
    const QString text = OVSkinProblemsText(problems);
    QVERIFY2(
        text.startsWith(u"The skin could not be loaded, so OrvelFont uses its built-in look."_qs),
        qPrintable(text));
    QVERIFY2(text.contains(file + u", line 5: not well-formed XML"_qs), qPrintable(text));
    // Nothing of a broken file is taken, not even the sound element before the fault.
    QVERIFY(skin.Elements().isEmpty());

    // A document without "elements" is read, and says so.
    TSkinFixture g;
    const TOVSkinProblems none =
        skin.LoadSkin(g.Bytes(u"skin.xml"_qs, "<skin><element name='a'/></skin>"));
    QCOMPARE(none.size(), 1);
    QCOMPARE(none[0].Key, LK_SKIN_NO_ELEMENTS);
    QVERIFY(OVSkinProblemsText(none).startsWith(u"The skin could not be loaded"_qs));
}

void TestSkin::manyFaultsInOneMessage() {
    TSkinFixture f;
    QString elements;
    for (int i = 0; i < 13; ++i)
        elements += u"<element name='e%1'><style color='bad'/></element>\n"_qs.arg(i);
    TOVSkin skin;
    const TOVSkinProblems problems = skin.LoadSkin(f.Xml(elements));
    QCOMPARE(problems.size(), 13);
    const QString text = OVSkinProblemsText(problems);
    QCOMPARE(text.count(u"Invalid Color string"_qs), 10);
    QVERIFY2(text.endsWith(u"... and 3 more"_qs), qPrintable(text));
    QVERIFY(OVSkinProblemsText({}).isEmpty());
}

void TestSkin::loadedPicturesAndDoubleSize() {
    TSkinFixture f;
    f.Picture(u"bar.png"_qs, QSize(30, 20), Qt::red);
    f.Picture(u"bar@2x.png"_qs, QSize(60, 40), Qt::blue);
    f.Picture(u"single.png"_qs, QSize(30, 20), Qt::green);
    const QString xml =
        f.Xml(u"<element name='bar'><img src='bar.png' load='true'/></element>"
              "<element name='single'><img src='single.png' load='1'/></element>"_qs);
    TOVSkin plain;
    QVERIFY(plain.LoadSkin(xml, 1.0).isEmpty());
    QCOMPARE(plain.FindElement(u"bar")->Image.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(plain.FindElement(u"bar")->Image.devicePixelRatio(), 1.0);

    TOVSkin dense;
    QVERIFY(dense.LoadSkin(xml, 2.0).isEmpty());
    const QImage doubled = dense.FindElement(u"bar")->Image;
    QCOMPARE(doubled.pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(doubled.devicePixelRatio(), 2.0);
    QCOMPARE(doubled.deviceIndependentSize(), QSizeF(30, 20));
    // Without a double-size file the plain one serves.
    QCOMPARE(dense.FindElement(u"single")->Image.pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(dense.FindElement(u"single")->Image.devicePixelRatio(), 1.0);
    // A control that draws only plain pictures asks for ratio 1 and gets the plain file.
    QCOMPARE(dense.FindElement(u"bar")->Picture(1.0).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(dense.FindElement(u"single")->Picture(1.0).pixelColor(0, 0), QColor(Qt::green));
}

void TestSkin::picturesReadOnDemand() {
    TSkinFixture f;
    f.Picture(u"icon.png"_qs, QSize(16, 16), Qt::red);
    TOVSkin skin;
    QVERIFY(skin.LoadSkin(f.Xml(u"<element name='icon'><img src='icon.png'/></element>"
                                "<element name='later'><img src='later.png'/></element>"_qs))
                .isEmpty());
    const TOVSkinElement *icon = skin.FindElement(u"icon");
    QVERIFY(icon->Image.isNull()); // not marked load
    QVERIFY(icon->HasPicture());
    // Read each time it is asked for: a new picture in its place is the one taken.
    f.Picture(u"icon.png"_qs, QSize(16, 16), Qt::blue);
    QCOMPARE(icon->Picture().pixelColor(0, 0), QColor(Qt::blue));
    f.Picture(u"icon@2x.png"_qs, QSize(32, 32), Qt::green);
    QCOMPARE(icon->Picture(2.0).pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(icon->Picture(1.5).devicePixelRatio(), 2.0);
    // A missing picture not read at load is no fault: the window skips it.
    const TOVSkinElement *later = skin.FindElement(u"later");
    QVERIFY(later && !later->HasPicture());
    QVERIFY(later->Picture().isNull());
    // Nor does a picture that turned huge since the skin was read get decoded.
    f.Bytes(u"icon.png"_qs, PngHeaderOnly(30000, 30000));
    QVERIFY(icon->Picture(1.0).isNull());
}

// Two hundred elements loading one picture, others naming it through another path or a
// link: one decoded picture for all of them.
void TestSkin::picturesDecodedOnceAndShared() {
    TSkinFixture f;
    f.Picture(u"big.png"_qs, QSize(512, 512));
    f.Dir().MakeDir(u"skin/sub"_qs);
    QVERIFY(QFile::link(f.Path(u"big.png"_qs), f.Path(u"alias.png"_qs)));
    QString elements;
    for (int i = 0; i < 200; ++i)
        elements += u"<element name='e%1'><img src='big.png' load='true'/></element>\n"_qs.arg(i);
    elements += u"<element name='plain'><img src='sub/../big.png'/></element>"
                "<element name='alias'><img src='alias.png'/></element>"_qs;
    TOVSkin skin;
    QVERIFY(skin.LoadSkin(f.Xml(elements)).isEmpty());
    QCOMPARE(skin.Elements().size(), 202);
    const qint64 shared = skin.FindElement(u"e0")->Image.cacheKey();
    for (const TOVSkinElement &e : skin.Elements())
        if (!e.Image.isNull())
            QCOMPARE(e.Image.cacheKey(), shared);
    QCOMPARE(skin.FindElement(u"plain")->Picture().cacheKey(), shared);
    QCOMPARE(skin.FindElement(u"alias")->Picture().cacheKey(), shared);
}

void TestSkin::decodedTotalBounded_data() {
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("elementsEach");
    QTest::addColumn<bool>("load");
    QTest::addColumn<bool>("doubleSize"); // each 2048 x 2048 with a 4096 x 4096 "@2x"
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("refusedMB"); // 0: kept
    // A picture of 4096 x 4096 takes 64 MB decoded; 256 MB are allowed.
    QTest::newRow("four of the largest") << 4 << 1 << false << false << 1.0 << 0;
    QTest::newRow("five of the largest") << 5 << 1 << false << false << 1.0 << 320;
    QTest::newRow("five, read at load") << 5 << 1 << true << false << 1.0 << 320;
    QTest::newRow("one for a hundred elements") << 1 << 100 << false << false << 1.0 << 0;
    QTest::newRow("double size on a dense screen") << 4 << 1 << false << true << 2.0 << 320;
    QTest::newRow("double size, plain screen") << 4 << 1 << false << true << 1.0 << 0;
}

// Told by the pictures' headers: the fixtures claim their size and hold no pixels, so a
// picture decoded before the skin is refused shows as a fault of its own.
void TestSkin::decodedTotalBounded() {
    QFETCH(int, pictures);
    QFETCH(int, elementsEach);
    QFETCH(bool, load);
    QFETCH(bool, doubleSize);
    QFETCH(qreal, ratio);
    QFETCH(int, refusedMB);
    TSkinFixture f;
    QString elements;
    for (int p = 0; p < pictures; ++p) {
        const QString name = u"p%1.png"_qs.arg(p);
        f.Bytes(name, doubleSize ? PngHeaderOnly(2048, 2048) : PngHeaderOnly(4096, 4096));
        if (doubleSize)
            f.Bytes(OVDoubleSizeFile(name), PngHeaderOnly(4096, 4096));
        for (int e = 0; e < elementsEach; ++e)
            elements += u"<element name='e%1-%2'><img src='%3' load='%4'/></element>\n"_qs.arg(p)
                            .arg(e)
                            .arg(name, load ? u"true"_qs : u"false"_qs);
    }
    const QString file = f.Xml(elements);
    TOVSkin skin;
    const TOVSkinProblems problems = skin.LoadSkin(file, ratio);
    if (refusedMB == 0) {
        QVERIFY2(problems.isEmpty(), qPrintable(OVSkinProblemsText(problems)));
        QCOMPARE(skin.Elements().size(), pictures * elementsEach);
        return;
    }
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems[0].Key, LK_SKIN_TOO_MUCH_MEMORY);
    const QString text = OVSkinProblemsText(problems);
    QVERIFY2(text.startsWith(u"The skin could not be loaded"_qs), qPrintable(text));
    QVERIFY2(text.contains(u"%1: its pictures would take %2 MB of memory; a skin may take at most "
                           "256 MB"_qs.arg(file)
                               .arg(refusedMB)),
             qPrintable(text));
    QVERIFY(skin.Elements().isEmpty());
}

// A double-size picture must lie in the skin folder as the plain one does: a link out is
// refused at load, whatever the screen, and one that leads out later is not read.
void TestSkin::doubleSizeStaysInside() {
    TSkinFixture f;
    QImage outside(8, 8, QImage::Format_ARGB32);
    outside.fill(Qt::blue);
    QVERIFY(outside.save(f.Dir().Path(u"outside.png"_qs), "PNG"));
    f.Picture(u"in.png"_qs, QSize(4, 4), Qt::red);
    QVERIFY(QFile::link(f.Dir().Path(u"outside.png"_qs), f.Path(u"in@2x.png"_qs)));
    f.Picture(u"later.png"_qs, QSize(4, 4), Qt::red);
    f.Picture(u"later@2x.png"_qs, QSize(8, 8), Qt::green);
    const QString xml = f.Xml(u"<element name='in'><img src='in.png'/></element>\n"
                              "<element name='later'><img src='later.png'/></element>"_qs);
    for (const qreal ratio : {1.0, 2.0}) {
        TOVSkin skin;
        const TOVSkinProblems problems = skin.LoadSkin(xml, ratio);
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems[0].Key, LK_SKIN_OUTSIDE);
        QVERIFY2(problems[0].Text().contains(u"\"in@2x.png\" of \"in\" lies outside"_qs),
                 qPrintable(problems[0].Text()));
        QVERIFY(!skin.FindElement(u"in"));
        QVERIFY(skin.FindElement(u"later"));
    }
    TOVSkin skin;
    skin.LoadSkin(xml, 2.0);
    QVERIFY(QFile::remove(f.Path(u"later@2x.png"_qs)));
    QVERIFY(QFile::link(f.Dir().Path(u"outside.png"_qs), f.Path(u"later@2x.png"_qs)));
    const QImage picture = skin.FindElement(u"later")->Picture(2.0);
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(picture.devicePixelRatio(), 1.0);
}

// A skin names the one drawn for a dark ground; the dark palette takes it (one level only,
// from the skin's own folder), a light one the skin itself, and a dark skin that cannot be
// read leaves the skin as it is with its fault told.
void TestSkin::darkVariant_data() {
    QTest::addColumn<QString>("dark"); // the document element's "dark"; empty for none
    QTest::addColumn<bool>("darkGround");
    QTest::addColumn<int>("height");    // of "toolbar" in the skin taken
    QTest::addColumn<QString>("fault"); // key of the one fault; empty for none
    const QString none;
    QTest::newRow("dark ground") << u"dark.xml"_qs << true << 20 << none;
    QTest::newRow("light ground") << u"dark.xml"_qs << false << 10 << none;
    QTest::newRow("none named") << none << true << 10 << none;
    QTest::newRow("absolute, inside") << u"@/dark.xml"_qs << true << 20 << none;
    QTest::newRow("missing") << u"gone.xml"_qs << true << 10 << QString(LK_SKIN_CANNOT_READ);
    QTest::newRow("outside") << u"../dark.xml"_qs << true << 10 << QString(LK_SKIN_DARK_OUTSIDE);
    QTest::newRow("outside, light ground")
        << u"../dark.xml"_qs << false << 10 << QString(LK_SKIN_DARK_OUTSIDE);
}

void TestSkin::darkVariant() {
    QFETCH(QString, dark);
    QFETCH(bool, darkGround);
    QFETCH(int, height);
    QFETCH(QString, fault);
    TSkinFixture f;
    dark.replace(u'@', f.Folder());
    const auto skin = [](const QString &Attribute, int Height) {
        return u"<skin%1><elements><element name='toolbar'><style height='%2'/></element>"
               "</elements></skin>"_qs.arg(Attribute)
                   .arg(Height)
                   .toUtf8();
    };
    f.Bytes(u"dark.xml"_qs, skin(u" dark='third.xml'"_qs, 20));
    f.Bytes(u"third.xml"_qs, skin({}, 30));      // a dark skin's own "dark" is not followed
    f.Dir().Write(u"dark.xml"_qs, skin({}, 40)); // beside the folder
    const QString file =
        f.Bytes(u"skin.xml"_qs, skin(dark.isEmpty() ? QString() : u" dark='%1'"_qs.arg(dark), 10));
    TOVSkin taken;
    const TOVSkinProblems problems = OVLoadSkinFor(taken, file, darkGround);
    QCOMPARE(taken.FindElement(u"toolbar")->Height, height);
    QCOMPARE(taken.Elements().size(), 1);
    if (fault.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(OVSkinProblemsText(problems)));
    } else {
        QCOMPARE(problems.size(), 1);
        QCOMPARE(QString(problems[0].Key), fault);
    }
}

QTEST_GUILESS_MAIN(TestSkin)
#include "tst_skin.moc"
