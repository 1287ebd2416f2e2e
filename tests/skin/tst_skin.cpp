// Reading skin.xml: every field and its default, names in any letter case, the first of two
// elements of one name, pictures read at load and their double-size files, and what a bad
// skin does: one clear fault per bad element (the element left out, the rest kept) and,
// for a file that cannot be read or parsed, one fault naming file and line and no
// elements at all.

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
};

void TestSkin::defaults() {
    TSkinFixture F;
    TOVSkin Skin;
    QVERIFY(Skin.LoadSkin(F.Xml(u"<element name='plain'/>"_qs)).isEmpty());
    QCOMPARE(Skin.SkinFolder(), F.Folder());
    const TOVSkinElement *E = Skin.FindElement(u"plain");
    QVERIFY(E);
    QVERIFY(E->ImageFile.isEmpty());
    QCOMPARE(E->FrameCount, 1);
    QCOMPARE(E->Arrange, u"vertical"_qs);
    QVERIFY(E->Image.isNull());
    QVERIFY(!E->RepeatX && !E->RepeatY && !E->FontBold);
    QVERIFY(!E->BackgroundColor.isValid() && !E->Color.isValid() && !E->BorderColor.isValid());
    for (int V : {E->Left, E->Top, E->Bottom, E->Right, E->FontSize, E->Width, E->Height})
        QCOMPARE(V, TOVSkinElement::NotSet);
    QVERIFY(E->FontName.isEmpty());
    QVERIFY(!E->HasPicture());
    QVERIFY(E->Picture().isNull());
}

void TestSkin::everyField() {
    TSkinFixture F;
    F.Strip(u"strip.png"_qs, 3, QSize(10, 8), true);
    TOVSkin Skin;
    const TOVSkinProblems Problems = Skin.LoadSkin(
        F.Xml(u"<anything name='full'>"
              "<img src='strip.png' load='TRUE' arrange='horizontal' num='3'/>"
              "<style repeat-x='1' repeat-y='false' background-color='#0A0B0C' color='ff8000'"
              " border-color='#123abc' left='1' top='2' bottom='3' right=' 4 ' font-name='Serif'"
              " font-size='0' font-bold='true' width='-8192' height='8192'/>"
              "</anything>"_qs));
    QVERIFY2(Problems.isEmpty(), qPrintable(OVSkinProblemsText(Problems)));
    const TOVSkinElement *E = Skin.FindElement(u"full");
    QVERIFY(E);
    QCOMPARE(E->ImageFile, F.Path(u"strip.png"_qs));
    QCOMPARE(E->FrameCount, 3);
    QVERIFY(E->Horizontal());
    QCOMPARE(E->Image.size(), QSize(30, 8));
    QVERIFY(E->RepeatX);
    QVERIFY(!E->RepeatY);
    QCOMPARE(E->BackgroundColor, QColor(0x0A, 0x0B, 0x0C));
    QCOMPARE(E->Color, QColor(0xFF, 0x80, 0x00));
    QCOMPARE(E->BorderColor, QColor(0x12, 0x3A, 0xBC));
    QCOMPARE(E->Left, 1);
    QCOMPARE(E->Top, 2);
    QCOMPARE(E->Bottom, 3);
    QCOMPARE(E->Right, 4);
    QCOMPARE(E->FontName, u"Serif"_qs);
    QCOMPARE(E->FontSize, 0);
    QVERIFY(E->FontBold);
    QCOMPARE(E->Width, -8192);
    QCOMPARE(E->Height, 8192);
}

void TestSkin::namesInAnyCaseFirstWins() {
    TSkinFixture F;
    TOVSkin Skin;
    QVERIFY(Skin.LoadSkin(F.Xml(u"<element name='TOOLBAR'><style height='30'/></element>"
                                "<element name='toolbar'><style height='40'/></element>"
                                "<element name='other'/>"_qs))
                .isEmpty());
    QCOMPARE(Skin.Elements().size(), 3); // both kept, in file order
    for (QStringView Asked : {u"toolbar", u"ToolBar", u"TOOLBAR"}) {
        const TOVSkinElement *E = Skin.FindElement(Asked);
        QVERIFY(E);
        QCOMPARE(E->Height, 30);
    }
    QVERIFY(!Skin.FindElement(u"toolba"));
    // A second file appends; the first one's elements still come first.
    TSkinFixture G;
    QVERIFY(Skin.LoadSkin(G.Xml(u"<element name='toolbar'><style height='50'/></element>"_qs))
                .isEmpty());
    QCOMPARE(Skin.FindElement(u"toolbar")->Height, 30);
    Skin.ClearElements();
    QVERIFY(!Skin.FindElement(u"toolbar"));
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
    TSkinFixture F;
    TOVSkin Skin;
    QVERIFY(Skin
                .LoadSkin(F.Xml(
                    u"<element name='b'><img src='b.png' arrange='%1'/></element>"_qs.arg(arrange)))
                .isEmpty());
    QCOMPARE(Skin.FindElement(u"b")->Arrange, arrange);
    QCOMPARE(Skin.FindElement(u"b")->Horizontal(), horizontal);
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
    TSkinFixture F;
    F.Picture(u"pic.png"_qs, QSize(4, 4));
    F.Dir().Write(u"pic.png"_qs, "outside");
    F.Dir().Write(u"skin2/pic.png"_qs, "outside");
    src.replace(u'@', F.Folder());
    TOVSkin Skin;
    const TOVSkinProblems Problems =
        Skin.LoadSkin(F.Xml(u"<element name='e'><img src='%1'/></element>"_qs.arg(src)));
    QCOMPARE(Skin.FindElement(u"e") != nullptr, kept);
    if (kept) {
        QVERIFY(Problems.isEmpty());
        QCOMPARE(Skin.FindElement(u"e")->Picture().size(), QSize(4, 4));
    } else {
        QCOMPARE(Problems.size(), 1);
        QCOMPARE(Problems[0].Key, LK_SKIN_OUTSIDE);
        QVERIFY2(Problems[0].Text().contains(u"outside the skin folder"_qs),
                 qPrintable(Problems[0].Text()));
    }
}

void TestSkin::linkLeadingOutIsRefused() {
    TSkinFixture F;
    F.Dir().Write(u"secret.png"_qs, "x");
    F.Picture(u"real.png"_qs, QSize(2, 2));
    QVERIFY(QFile::link(F.Dir().Path(u"secret.png"_qs), F.Path(u"out.png"_qs)));
    QVERIFY(QFile::link(u"/dev/zero"_qs, F.Path(u"zero.png"_qs)));
    QVERIFY(QFile::link(F.Path(u"real.png"_qs), F.Path(u"in.png"_qs)));
    TOVSkin Skin;
    const TOVSkinProblems Problems =
        Skin.LoadSkin(F.Xml(u"<element name='out'><img src='out.png'/></element>"
                            "<element name='zero'><img src='zero.png' load='true'/></element>"
                            "<element name='in'><img src='in.png'/></element>"_qs));
    QCOMPARE(Problems.size(), 2);
    QCOMPARE(Problems[0].Key, LK_SKIN_OUTSIDE);
    QCOMPARE(Problems[1].Key, LK_SKIN_OUTSIDE);
    QVERIFY(!Skin.FindElement(u"out"));
    QVERIFY(!Skin.FindElement(u"zero"));
    QVERIFY(Skin.FindElement(u"in")); // a link that stays inside is fine
}

void TestSkin::badElement_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("says");
    const auto Row = [](const char *Name, const QString &Element, const char *Key,
                        const QString &Says) {
        QTest::newRow(Name) << Element << QByteArray(Key) << Says;
    };
    Row("colour of five digits", u"<style color='#12345'/>"_qs, LK_SKIN_BAD_COLOR,
        u"Invalid Color string \"#12345\""_qs);
    Row("colour of seven digits", u"<style border-color='1234567'/>"_qs, LK_SKIN_BAD_COLOR,
        u"\"border-color\" of \"bad\""_qs);
    Row("colour not hexadecimal", u"<style background-color='#12345G'/>"_qs, LK_SKIN_BAD_COLOR,
        u"#12345G"_qs);
    Row("colour with a sign", u"<style color='+12345'/>"_qs, LK_SKIN_BAD_COLOR, u"+12345"_qs);
    Row("no frames", u"<img src='s.png' num='0'/>"_qs, LK_SKIN_BAD_NUMBER,
        u"\"0\" is not a whole number from 1 to 256"_qs);
    Row("65535 frames", u"<img src='s.png' num='65535'/>"_qs, LK_SKIN_BAD_NUMBER, u"65535"_qs);
    Row("frames not a number", u"<img src='s.png' num='two'/>"_qs, LK_SKIN_BAD_NUMBER, u"two"_qs);
    Row("position with a unit", u"<style left='12px'/>"_qs, LK_SKIN_BAD_NUMBER, u"12px"_qs);
    Row("size beyond any screen", u"<style width='99999999999'/>"_qs, LK_SKIN_BAD_NUMBER,
        u"99999999999"_qs);
    Row("boolean of a word", u"<style repeat-x='maybe'/>"_qs, LK_SKIN_BAD_BOOLEAN,
        u"\"maybe\" is neither true nor false"_qs);
    Row("picture without src", u"<img load='true'/>"_qs, LK_SKIN_NO_SRC,
        u"the \"img\" of \"bad\" has no \"src\""_qs);
    Row("picture of 30000 x 30000", u"<img src='huge.png'/>"_qs, LK_SKIN_PICTURE_TOO_LARGE,
        u"is 30000 x 30000 pixels"_qs);
    Row("picture of 5000 x 1", u"<img src='wide.png'/>"_qs, LK_SKIN_PICTURE_TOO_LARGE,
        u"5000 x 1"_qs);
    Row("strip narrower than its frames", u"<img src='s.png' num='4' arrange='horizontal'/>"_qs,
        LK_SKIN_STRIP_TOO_SHORT, u"3 pixels long, too short for 4 frames"_qs);
    Row("strip lower than its frames", u"<img src='s.png' num='11'/>"_qs, LK_SKIN_STRIP_TOO_SHORT,
        u"10 pixels long, too short for 11 frames"_qs);
    Row("picture that is no picture", u"<img src='junk.png'/>"_qs, LK_SKIN_BAD_PICTURE,
        u"junk.png"_qs);
    Row("picture to load that is missing", u"<img src='gone.png' load='true'/>"_qs,
        LK_SKIN_NO_PICTURE, u"\"gone.png\" of \"bad\" does not exist"_qs);
    Row("add button picture missing", u"<img src='gone.png'/>"_qs, LK_SKIN_NO_PICTURE,
        u"does not exist"_qs);
}

void TestSkin::badElement() {
    QFETCH(QString, element);
    QFETCH(QByteArray, key);
    QFETCH(QString, says);
    TSkinFixture F;
    F.Picture(u"s.png"_qs, QSize(3, 10));
    F.Bytes(u"huge.png"_qs, PngHeaderOnly(30000, 30000));
    F.Bytes(u"wide.png"_qs, PngHeaderOnly(5000, 1));
    F.Bytes(u"junk.png"_qs, "not a picture at all");
    // The add button's picture must be there, like those read at load.
    const QString Name = QString::fromLatin1(QTest::currentDataTag()).startsWith(u"add button")
                             ? u"LIBRARY_ADD"_qs
                             : u"bad"_qs;
    TOVSkin Skin;
    const TOVSkinProblems Problems = Skin.LoadSkin(F.Xml(
        u"<element name='before'/>\n<element name='%1'>\n%2</element>\n<element name='after'/>"_qs
            .arg(Name, element)));
    QCOMPARE(Problems.size(), 1);
    QCOMPARE(QByteArray(Problems[0].Key), key);
    QCOMPARE(Problems[0].Line, 5);
    const QString Text = OVSkinProblemsText(Problems);
    QVERIFY2(Text.contains(says), qPrintable(Text));
    QVERIFY2(Text.contains(u"skin.xml, line 5: "_qs), qPrintable(Text));
    QVERIFY2(Text.contains(u"keep the built-in look"_qs), qPrintable(Text));
    // The bad element is left out; the others are read.
    QVERIFY(!Skin.FindElement(Name));
    QVERIFY(Skin.FindElement(u"before"));
    QVERIFY(Skin.FindElement(u"after"));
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
    TSkinFixture F;
    F.Dir().MakeDir(u"skin"_qs);
    const QString File = F.Path(u"skin.xml"_qs);
    if (kind >= 0)
        QVERIFY(OVPlaceHostileFile(THostileFile(kind), File));
    TOVSkin Skin;
    const TOVSkinProblems Problems = Skin.LoadSkin(File);
    QCOMPARE(Problems.size(), 1);
    QCOMPARE(Problems[0].Line, 0);
    const QString Text = OVSkinProblemsText(Problems);
    QVERIFY2(Text.startsWith(u"The skin could not be loaded"_qs), qPrintable(Text));
    QVERIFY2(Text.contains(File + u": the file cannot be read"_qs), qPrintable(Text));
    QVERIFY2(Text.contains(says), qPrintable(Text));
    QVERIFY(Skin.Elements().isEmpty());
}

void TestSkin::malformedSkinNamesFileAndLine() {
    TSkinFixture F;
    const QString File = F.Bytes(u"skin.xml"_qs, "<skin>\n<elements>\n<element name='a'/>\n"
                                                 "<element name='b'>\n</elements>\n</skin>\n");
    TOVSkin Skin;
    const TOVSkinProblems Problems = Skin.LoadSkin(File);
    QCOMPARE(Problems.size(), 1);
    QCOMPARE(Problems[0].Key, LK_SKIN_NOT_XML);
    QCOMPARE(Problems[0].Line, 5);
    const QString Text = OVSkinProblemsText(Problems);
    QVERIFY2(
        Text.startsWith(u"The skin could not be loaded, so OrvelFont uses its built-in look."_qs),
        qPrintable(Text));
    QVERIFY2(Text.contains(File + u", line 5: not well-formed XML"_qs), qPrintable(Text));
    // Nothing of a broken file is taken, not even the sound element before the fault.
    QVERIFY(Skin.Elements().isEmpty());

    // A document without "elements" is read, and says so.
    TSkinFixture G;
    const TOVSkinProblems None =
        Skin.LoadSkin(G.Bytes(u"skin.xml"_qs, "<skin><element name='a'/></skin>"));
    QCOMPARE(None.size(), 1);
    QCOMPARE(None[0].Key, LK_SKIN_NO_ELEMENTS);
    QVERIFY(OVSkinProblemsText(None).startsWith(u"The skin could not be loaded"_qs));
}

void TestSkin::manyFaultsInOneMessage() {
    TSkinFixture F;
    QString Elements;
    for (int I = 0; I < 13; ++I)
        Elements += u"<element name='e%1'><style color='bad'/></element>\n"_qs.arg(I);
    TOVSkin Skin;
    const TOVSkinProblems Problems = Skin.LoadSkin(F.Xml(Elements));
    QCOMPARE(Problems.size(), 13);
    const QString Text = OVSkinProblemsText(Problems);
    QCOMPARE(Text.count(u"Invalid Color string"_qs), 10);
    QVERIFY2(Text.endsWith(u"... and 3 more"_qs), qPrintable(Text));
    QVERIFY(OVSkinProblemsText({}).isEmpty());
}

void TestSkin::loadedPicturesAndDoubleSize() {
    TSkinFixture F;
    F.Picture(u"bar.png"_qs, QSize(30, 20), Qt::red);
    F.Picture(u"bar@2x.png"_qs, QSize(60, 40), Qt::blue);
    F.Picture(u"single.png"_qs, QSize(30, 20), Qt::green);
    const QString Xml =
        F.Xml(u"<element name='bar'><img src='bar.png' load='true'/></element>"
              "<element name='single'><img src='single.png' load='1'/></element>"_qs);
    TOVSkin Plain;
    QVERIFY(Plain.LoadSkin(Xml, 1.0).isEmpty());
    QCOMPARE(Plain.FindElement(u"bar")->Image.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(Plain.FindElement(u"bar")->Image.devicePixelRatio(), 1.0);

    TOVSkin Dense;
    QVERIFY(Dense.LoadSkin(Xml, 2.0).isEmpty());
    const QImage Double = Dense.FindElement(u"bar")->Image;
    QCOMPARE(Double.pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(Double.devicePixelRatio(), 2.0);
    QCOMPARE(Double.deviceIndependentSize(), QSizeF(30, 20));
    // Without a double-size file the plain one serves.
    QCOMPARE(Dense.FindElement(u"single")->Image.pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(Dense.FindElement(u"single")->Image.devicePixelRatio(), 1.0);
    // A control that draws only plain pictures asks for ratio 1 and gets the plain file.
    QCOMPARE(Dense.FindElement(u"bar")->Picture(1.0).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(Dense.FindElement(u"single")->Picture(1.0).pixelColor(0, 0), QColor(Qt::green));
}

void TestSkin::picturesReadOnDemand() {
    TSkinFixture F;
    F.Picture(u"icon.png"_qs, QSize(16, 16), Qt::red);
    TOVSkin Skin;
    QVERIFY(Skin.LoadSkin(F.Xml(u"<element name='icon'><img src='icon.png'/></element>"
                                "<element name='later'><img src='later.png'/></element>"_qs))
                .isEmpty());
    const TOVSkinElement *Icon = Skin.FindElement(u"icon");
    QVERIFY(Icon->Image.isNull()); // not marked load
    QVERIFY(Icon->HasPicture());
    // Read each time it is asked for: a new picture in its place is the one taken.
    F.Picture(u"icon.png"_qs, QSize(16, 16), Qt::blue);
    QCOMPARE(Icon->Picture().pixelColor(0, 0), QColor(Qt::blue));
    F.Picture(u"icon@2x.png"_qs, QSize(32, 32), Qt::green);
    QCOMPARE(Icon->Picture(2.0).pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(Icon->Picture(1.5).devicePixelRatio(), 2.0);
    // A missing picture not read at load is no fault: the window skips it.
    const TOVSkinElement *Later = Skin.FindElement(u"later");
    QVERIFY(Later && !Later->HasPicture());
    QVERIFY(Later->Picture().isNull());
    // Nor does a picture that turned huge since the skin was read get decoded.
    F.Bytes(u"icon.png"_qs, PngHeaderOnly(30000, 30000));
    QVERIFY(Icon->Picture(1.0).isNull());
}

QTEST_GUILESS_MAIN(TestSkin)
#include "tst_skin.moc"
