// The update file and the comparison of its release with the running one: which texts
// are update files, which stamps are stamps, and which of two stamps is the later, asked
// both ways round.

#include "updater/updatefile.h"

#include <QTest>

class TestUpdateFile : public QObject {
    Q_OBJECT

private slots:
    void stampShape_data();
    void stampShape();
    void newer_data();
    void newer();
    void parse_data();
    void parse();
};

void TestUpdateFile::stampShape_data() {
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<bool>("valid");
    QTest::newRow("twelve digits") << u"201005161430"_qs << true;
    QTest::newRow("eleven") << u"20100516143"_qs << false;
    QTest::newRow("thirteen") << u"2010051614300"_qs << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("a letter") << u"20100516143a"_qs << false;
    QTest::newRow("a blank") << u" 20100516143"_qs << false;
    QTest::newRow("Arabic-Indic digits") << u"٢٠١٠٠٥١٦١٤٣٠"_qs << false;
    QTest::newRow("full-width digits") << u"２０１００５１６１４３０"_qs << false;
}

void TestUpdateFile::stampShape() {
    QFETCH(QString, stamp);
    QFETCH(bool, valid);
    QCOMPARE(OVIsBuildStamp(stamp), valid);
}

void TestUpdateFile::newer_data() {
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("later");
    QTest::newRow("a minute") << u"201005161430"_qs << u"201005161431"_qs;
    QTest::newRow("over the year") << u"201012312359"_qs << u"201101010000"_qs;
    QTest::newRow("a decade") << u"200912312359"_qs << u"201905161430"_qs;
}

// The later stamp is newer, the earlier is not, and a stamp is never newer than itself.
void TestUpdateFile::newer() {
    QFETCH(QString, earlier);
    QFETCH(QString, later);
    QVERIFY(OVIsNewerBuild(later, earlier));
    QVERIFY(!OVIsNewerBuild(earlier, later));
    QVERIFY(!OVIsNewerBuild(later, later));
    // A published text of another shape sorts after digits, yet announces nothing; nor
    // does a running stamp of another shape take every release for news.
    QVERIFY(!OVIsNewerBuild(u"zzzzzzzzzzzz"_qs, earlier));
    QVERIFY(!OVIsNewerBuild(later + u'0', earlier));
    QVERIFY(!OVIsNewerBuild(later, u"2010"_qs));
}

void TestUpdateFile::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QString>("version");
    QTest::newRow("CR LF") << u"OVUPDATEINFO1\r\n201105161430\r\n2.6.0.1200\r\n"_qs << true
                           << u"201105161430"_qs << u"2.6.0.1200"_qs;
    QTest::newRow("LF, more after the marker and the lines")
        << u"OVUPDATEINFO1 beta\n201105161430\n2.6 한국어\nnotes\n"_qs << true << u"201105161430"_qs
        << u"2.6 한국어"_qs;
    QTest::newRow("CR, no last line end")
        << u"OVUPDATEINFO1\r201105161430\r2.6"_qs << true << u"201105161430"_qs << u"2.6"_qs;
    QTest::newRow("stamp between blanks")
        << u"OVUPDATEINFO1\n 201105161430 \n2.6\n"_qs << true << u"201105161430"_qs << u"2.6"_qs;
    QTest::newRow("two lines") << u"OVUPDATEINFO1\r\n201105161430\r\n"_qs << false << QString()
                               << QString();
    QTest::newRow("marker in small letters")
        << u"ovupdateinfo1\n201105161430\n2.6\n"_qs << false << QString() << QString();
    QTest::newRow("marker on the second line")
        << u"\nOVUPDATEINFO1\n201105161430\n2.6\n"_qs << false << QString() << QString();
    QTest::newRow("stamp of thirteen digits")
        << u"OVUPDATEINFO1\n2011051614300\n2.6\n"_qs << false << QString() << QString();
    QTest::newRow("empty") << QString() << false << QString() << QString();
}

void TestUpdateFile::parse() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, stamp);
    QFETCH(QString, version);
    const std::optional<TOVUpdateFile> file = TOVUpdateFile::Parse(text);
    QCOMPARE(file.has_value(), valid);
    if (valid) {
        QCOMPARE(file->BuildStamp, stamp);
        QCOMPARE(file->VersionText, version);
    }
}

QTEST_GUILESS_MAIN(TestUpdateFile)
#include "tst_updatefile.moc"
