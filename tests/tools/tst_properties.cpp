// The properties dialog on fixture fonts: one entry per language group, named by ICU in
// the user's language and preselected for it, a switch refilling every name field, a
// font of one group without the list, Type 1 styles, a collection member's own names,
// a font that can no longer be read, and what becomes of a font's colour glyphs (of a
// WOFF2 collection's member too).

#include "fontlib/ovfontlist.h"
#include "platform/languagename.h"
#include "platform/oslocale.h"
#include "support/colrwriter.h"
#include "support/modalanswer.h"
#include "support/sfntedit.h"
#include "support/sfntwriter.h"
#include "support/webfontwriter.h"
#include "tools/elidedlabel.h"
#include "tools/formproperties.h"
#include "tools/variationspage.h"
#include "toolstest.h"
#include "ui/langkeys.h"
#include "ui/ovlabel.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtEndian>

namespace {

TSfntBuilder TwoLanguages() {
    TSfntBuilder f;
    f.Names = {
        WinName(0, QStringLiteral("(c) Latin notice")),
        WinName(1, QStringLiteral("Orvel Test")),
        WinName(2, QStringLiteral("Regular")),
        WinName(4, QStringLiteral("Orvel Test Regular")),
        WinName(5, QStringLiteral("Version 1.0")),
        WinName(6, QStringLiteral("OrvelTest-Regular")),
        WinName(7, QStringLiteral("Orvel is a mark")),
        WinName(0, QStringLiteral("(c) 한글 고지"), 1042),
        WinName(1, QStringLiteral("오르벨 시험"), 1042),
        WinName(2, QStringLiteral("보통"), 1042),
        WinName(4, QStringLiteral("오르벨 시험 보통"), 1042),
        WinName(5, QStringLiteral("버전 1.0"), 1042),
        WinName(6, QStringLiteral("OrvelTest-Regular"), 1042),
        WinName(7, QStringLiteral("오르벨 상표"), 1042),
    };
    return f;
}

// The user's locale for one test, restored afterwards.
class TLocale {
public:
    explicit TLocale(const QByteArray &Name)
        : FOld(qgetenv("LC_ALL")) {
        qputenv("LC_ALL", Name);
        OVRefreshUserLocale();
    }
    ~TLocale() {
        qputenv("LC_ALL", FOld);
        OVRefreshUserLocale();
    }

private:
    QByteArray FOld;
};

} // namespace

class TestProperties : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FEnglish = std::make_unique<tools_test::TEnglish>(); }
    void cleanupTestCase() { FEnglish.reset(); }

    void groupsByLanguage_data();
    void groupsByLanguage();
    void singleGroupHasNoList();
    void type1Styles_data();
    void type1Styles();
    void collectionMemberShowsItsOwnNames();
    void variableAndWebFonts();
    void unreadableFontIsReported();
    void colourGlyphFormats_data();
    void colourGlyphFormats();
    void webCollectionMemberColours();
    void incompleteType1InTheUsersLanguage();

private:
    std::unique_ptr<tools_test::TEnglish> FEnglish;
};

void TestProperties::groupsByLanguage_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("preselected");
    QTest::newRow("English user") << QByteArray("en_US.UTF-8")
                                  << QStringList{QStringLiteral("English (United States)"),
                                                 QStringLiteral("Korean (South Korea)")}
                                  << 0;
    QTest::newRow("Korean user") << QByteArray("ko_KR.UTF-8")
                                 << QStringList{QStringLiteral("영어(미국)"),
                                                QStringLiteral("한국어(대한민국)")}
                                 << 1;
}

void TestProperties::groupsByLanguage() {
    QFETCH(QByteArray, locale);
    QFETCH(QStringList, entries);
    QFETCH(int, preselected);
    const TLocale user(locale);
    TTestDir dir;
    const QString path = dir.Write(QStringLiteral("two.ttf"), TwoLanguages().Build());
    TfProperties dialog;
    QVERIFY(dialog.Fill(path, 0));
    QVERIFY(dialog.cbLangs->isVisibleTo(&dialog));
    QStringList shown;
    for (int i = 0; i < dialog.cbLangs->count(); ++i)
        shown << dialog.cbLangs->itemText(i);
    QCOMPARE(shown, entries);
    QCOMPARE(dialog.cbLangs->currentIndex(), preselected);
    const bool korean = preselected == 1;
    QCOMPARE(dialog.lFullName->Caption(),
             korean ? QStringLiteral("오르벨 시험 보통") : QStringLiteral("Orvel Test Regular"));

    // The other entry refills every name field from its group.
    const int other = 1 - preselected;
    dialog.cbLangs->setCurrentIndex(other);
    emit dialog.cbLangs->activated(other);
    QCOMPARE(dialog.lFullName->Caption(),
             korean ? QStringLiteral("Orvel Test Regular") : QStringLiteral("오르벨 시험 보통"));
    QCOMPARE(dialog.lFamilyName->text(),
             korean ? QStringLiteral("Family: Orvel Test") : QStringLiteral("Family: 오르벨 시험"));
    QCOMPARE(dialog.lSubfamilyName->text(),
             korean ? QStringLiteral("Style: Regular") : QStringLiteral("Style: 보통"));
    QCOMPARE(dialog.lVersion->text(),
             korean ? QStringLiteral("Version: Version 1.0") : QStringLiteral("Version: 버전 1.0"));
    QCOMPARE(dialog.mCopyright->toPlainText(),
             korean ? QStringLiteral("(c) Latin notice") : QStringLiteral("(c) 한글 고지"));
    QCOMPARE(dialog.mTrademark->toPlainText(),
             korean ? QStringLiteral("Orvel is a mark") : QStringLiteral("오르벨 상표"));
    QCOMPARE(dialog.lPSName->text(), QStringLiteral("PostScript name: OrvelTest-Regular"));
}

void TestProperties::singleGroupHasNoList() {
    TTestDir dir;
    const QString path = dir.Write(QStringLiteral("one.ttf"),
                                   TSfntBuilder::Simple(QStringLiteral("Only One")).Build());
    TfProperties dialog;
    QVERIFY(dialog.Fill(path, 0));
    QVERIFY(!dialog.cbLangs->isVisibleTo(&dialog));
    QCOMPARE(dialog.lFullName->Caption(), QStringLiteral("Only One"));
    QCOMPARE(dialog.lType->text(), QStringLiteral("True Type"));
    QCOMPARE(dialog.lFileName->text(), QStringLiteral("File name: one.ttf"));
    QCOMPARE(dialog.lFileLocation->FullText(), QStringLiteral("Location: ") + dir.Path());
    QVERIFY2(dialog.lFileSize->text().startsWith(u"Size: ") &&
                 dialog.lFileSize->text().endsWith(u" bytes"),
             qPrintable(dialog.lFileSize->text()));
    QVERIFY(!dialog.iTypeIcon->pixmap().isNull());
}

void TestProperties::type1Styles_data() {
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("italic");
    QTest::addColumn<QString>("style");
    QTest::newRow("weight 700 and italic") << 700 << 1 << QStringLiteral("Style: Bold, Italic");
    QTest::newRow("italic only") << 400 << 1 << QStringLiteral("Style: Italic");
    QTest::newRow("bold only") << 700 << 0 << QStringLiteral("Style: Bold");
    QTest::newRow("neither") << 400 << 0 << QStringLiteral("Style: ");
}

void TestProperties::type1Styles() {
    QFETCH(int, weight);
    QFETCH(int, italic);
    QFETCH(QString, style);
    TTestDir dir;
    TPfmFields fields;
    fields.FaceName = "Orvel Type One";
    fields.Notice = "Type 1 notice";
    fields.Weight = quint16(weight);
    fields.Italic = quint8(italic);
    const QString pfm = dir.Write(QStringLiteral("t1.pfm"), BuildPfm(fields));
    const QString pfb = dir.Write(QStringLiteral("t1.pfb"), BuildPfb("OrvelTypeOne"));
    TfProperties dialog;
    QVERIFY(dialog.Fill(pfm + u'|' + pfb, 0));
    QCOMPARE(dialog.lSubfamilyName->text(), style);
    QVERIFY(!dialog.cbLangs->isVisibleTo(&dialog));
    QCOMPARE(dialog.lFullName->Caption(), QStringLiteral("Orvel Type One"));
    QCOMPARE(dialog.lFamilyName->text(), QStringLiteral("Family: Orvel Type One"));
    QCOMPARE(dialog.lVersion->text(), QStringLiteral("Version: "));
    QCOMPARE(dialog.mCopyright->toPlainText(), QStringLiteral("Type 1 notice"));
    QCOMPARE(dialog.lFileName->text(), QStringLiteral("File name: t1.pfm|t1.pfb"));
    QCOMPARE(dialog.lType->text(), QStringLiteral("Adobe Type1"));
}

void TestProperties::collectionMemberShowsItsOwnNames() {
    TTestDir dir;
    const QByteArray ttc = BuildCollection({TSfntBuilder::Simple(QStringLiteral("First Member")),
                                            TSfntBuilder::Simple(QStringLiteral("Second Member"))});
    const QString path = dir.Write(QStringLiteral("pair.ttc"), ttc);
    const quint32 second = qFromBigEndian<quint32>(ttc.constData() + 16);
    TfProperties dialog;
    QVERIFY(dialog.Fill(path, second));
    QCOMPARE(dialog.lFullName->Caption(), QStringLiteral("Second Member"));
    QCOMPARE(dialog.lType->text(), QStringLiteral("True Type Collection"));
}

// A variable font's instance: its own names, the axes and the instances on a page of
// their own with this one selected; a web font names its wrapping and the font inside;
// a plain font shown next has no such page.
void TestProperties::variableAndWebFonts() {
    TTestDir dir;
    TSfntBuilder flex = TSfntBuilder::Variable(
        QStringLiteral("Flex"), {{100, QStringLiteral("Thin")}, {700, QStringLiteral("Bold")}});
    flex.Version = 0x4F54544F; // CFF outlines
    const QString path = dir.Write(QStringLiteral("flex.woff2"), BuildWoff2(flex.Build()));
    TfProperties dialog;
    QVERIFY(dialog.Fill(path, 0, 2));
    QCOMPARE(dialog.lFullName->Caption(), QStringLiteral("Flex Bold"));
    QCOMPARE(dialog.lType->text(), QStringLiteral("WOFF2 (Open Type)"));
    QVERIFY(dialog.pcProperties->indexOf(dialog.tsVariations) >= 0);
    QCOMPARE(dialog.pcProperties->tabText(dialog.pcProperties->indexOf(dialog.tsVariations)),
             QStringLiteral("Variations"));
    const auto rows = [](QTreeWidget *Table) {
        QStringList rows;
        for (int i = 0; i < Table->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < Table->columnCount(); ++c)
                cells << Table->topLevelItem(i)->text(c);
            rows << cells.join(u'|');
        }
        return rows;
    };
    QCOMPARE(rows(dialog.tsVariations->tvAxes), QStringList{"wght|Weight|100|400|900"});
    QCOMPARE(rows(dialog.tsVariations->tvInstances), (QStringList{"Thin|100", "Bold|700"}));
    QCOMPARE(dialog.tsVariations->tvInstances->currentItem()->text(0), QStringLiteral("Bold"));
    QCOMPARE(dialog.tsVariations->tvAxes->headerItem()->text(4), QStringLiteral("Maximum"));

    QVERIFY(dialog.Fill(dir.Write(QStringLiteral("plain.ttf"),
                                  TSfntBuilder::Simple(QStringLiteral("Plain")).Build()),
                        0));
    QCOMPARE(dialog.pcProperties->indexOf(dialog.tsVariations), -1);
    QCOMPARE(dialog.lType->text(), QStringLiteral("True Type"));
}

void TestProperties::unreadableFontIsReported() {
    TTestDir dir;
    const QString path =
        dir.Write(QStringLiteral("gone.ttf"), TSfntBuilder::Simple(QStringLiteral("Gone")).Build());
    TOVFontInfo record(path, 0);
    QVERIFY(QFile::remove(path));
    {
        TfProperties dialog;
        QVERIFY_THROWS_EXCEPTION(EOVFontError, dialog.Fill(path, 0));
    }
    QString text;
    WhenModal<QMessageBox>([&text](QMessageBox *Box) {
        text = Box->text();
        Box->button(QMessageBox::Ok)->click();
    });
    OVShowProperties(nullptr, record);
    QVERIFY2(text.startsWith(u"The font cannot be opened:") && text.contains(path),
             qPrintable(text));
}

void TestProperties::colourGlyphFormats_data() {
    QTest::addColumn<QByteArray>("font");
    QTest::addColumn<QString>("text"); // empty: no line shown
    TTestColrTable colr;
    colr.Paints = {{TestGlyphOf(u'A'), ColrGlyph(TestGlyphOf(u'B'), ColrSolid(0))}};
    QTest::newRow("no colour glyphs")
        << TSfntBuilder::Simple(QStringLiteral("Plain")).Build() << QString();
    QTest::newRow("COLR drawn") << ColrTestFont(colr, {Qt::red})
                                << QStringLiteral("Colour glyphs: COLR 1");
    QTest::newRow("SVG by the outlines") << ColorTestFont({{"SVG ", QByteArray(32, '\0')}})
                                         << QStringLiteral("Shown as monochrome outlines: SVG");
    const QString emoji = QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    if (QFile::exists(emoji))
        QTest::newRow("emoji, and SVG without outlines")
            << ReplaceSfntTables(tools_test::ReadAll(emoji), {{"SVG ", QByteArray(32, '\0')}})
            << QStringLiteral("Colour glyphs: CBDT\nColour glyphs that cannot be drawn (the "
                              "font has no outlines): SVG");
}

void TestProperties::colourGlyphFormats() {
    QFETCH(QByteArray, font);
    QFETCH(QString, text);
    TTestDir dir;
    const QString path = dir.Write(QStringLiteral("colour.ttf"), font);
    TfProperties dialog;
    QVERIFY(dialog.Fill(path, 0));
    QCOMPARE(dialog.lColorGlyphs->isVisibleTo(&dialog), !text.isEmpty());
    QCOMPARE(dialog.lColorGlyphs->text(), text);
}

// The colour glyphs of the member the dialog shows, though a WOFF2 collection's member
// offsets lie in its decoded image: the first member has none, the second COLR.
void TestProperties::webCollectionMemberColours() {
    TTestDir dir;
    TSfntBuilder plain = TSfntBuilder::Simple(QStringLiteral("Plain Member"));
    plain.Outlines = TTestOutlines{};
    TTestColrTable colr;
    colr.Paints = {{TestGlyphOf(u'A'), ColrGlyph(TestGlyphOf(u'B'), ColrSolid(0))}};
    TOVFontList list;
    list.SetSortType(TOVFontSortType::fstNone);
    list.Add(dir.Write(QStringLiteral("pair.woff2"),
                       BuildWoff2Collection({plain.Build(), ColrTestFont(colr, {Qt::red})})));
    QCOMPARE(list.Count(), 2);
    const QStringList texts{QString(), QStringLiteral("Colour glyphs: COLR 1")};
    for (int i = 0; i < 2; ++i) {
        TfProperties dialog;
        QVERIFY(dialog.Fill(list[i]->FileName(), list[i]->Offset()));
        QCOMPARE(dialog.lFullName->Caption(), list[i]->GetName());
        QCOMPARE(dialog.lColorGlyphs->text(), texts[i]);
    }
}

// A Type 1 font whose outline file went: the reason is the user's language's (Korean).
void TestProperties::incompleteType1InTheUsersLanguage() {
    TTestDir dir;
    TPfmFields fields;
    fields.FaceName = "Orvel Type One";
    const QString pfm = dir.Write(QStringLiteral("t1.pfm"), BuildPfm(fields));
    const QString pfb = dir.Write(QStringLiteral("t1.pfb"), BuildPfb("OrvelTypeOne"));
    TOVFontInfo record(pfm, 0);
    QVERIFY(record.Type1Info());
    QVERIFY(QFile::remove(pfb));
    const tools_test::TKorean korean;
    QString text;
    WhenModal<QMessageBox>([&text](QMessageBox *Box) {
        text = Box->text();
        Box->button(QMessageBox::Ok)->click();
    });
    OVShowProperties(nullptr, record);
    QCOMPARE(text, LangFormat(
                       QString::fromLatin1(LK_FONT_CANNOT_OPEN),
                       {pfm + u'|' + pfb, LangStr(QString::fromLatin1(LK_FONT_FILES_INCOMPLETE))}));
    QVERIFY(!text.contains(QStringLiteral("complete")));
}

QTEST_MAIN(TestProperties)
#include "tst_properties.moc"
