// The user's language identifier from the locale variables, code-page decoding and the
// locale-aware comparison.

#include "platform/oslocale.h"
#include "platform/textcompare.h"

#include <QTest>

class TestOsLocale : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", "en_US.UTF-8");
        OVRefreshUserLocale();
        OVRefreshCollator();
    }

    void langIdFromEnvironment_data() {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcMessages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<int>("langId");
        QTest::addColumn<int>("codePage");
        QTest::newRow("en_US") << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8") << 1033
                               << 1252;
        QTest::newRow("ko_KR") << QByteArray() << QByteArray() << QByteArray("ko_KR.UTF-8") << 1042
                               << 949;
        QTest::newRow("ja_JP") << QByteArray() << QByteArray() << QByteArray("ja_JP.UTF-8") << 1041
                               << 932;
        QTest::newRow("zh_CN") << QByteArray() << QByteArray() << QByteArray("zh_CN.UTF-8") << 2052
                               << 936;
        QTest::newRow("zh_TW") << QByteArray() << QByteArray() << QByteArray("zh_TW.UTF-8") << 1028
                               << 950;
        QTest::newRow("ru_RU") << QByteArray() << QByteArray() << QByteArray("ru_RU.UTF-8") << 1049
                               << 1251;
        QTest::newRow("de_DE@euro")
            << QByteArray() << QByteArray() << QByteArray("de_DE@euro") << 1031 << 1252;
        QTest::newRow("language only")
            << QByteArray() << QByteArray() << QByteArray("ko") << 1042 << 949;
        QTest::newRow("C") << QByteArray() << QByteArray() << QByteArray("C") << 1033 << 1252;
        QTest::newRow("LC_ALL wins") << QByteArray("ko_KR.UTF-8") << QByteArray("ja_JP.UTF-8")
                                     << QByteArray("en_US.UTF-8") << 1042 << 949;
        QTest::newRow("LC_MESSAGES before LANG") << QByteArray() << QByteArray("ja_JP.UTF-8")
                                                 << QByteArray("en_US.UTF-8") << 1041 << 932;
    }
    void langIdFromEnvironment() {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, lang);
        QFETCH(int, langId);
        QFETCH(int, codePage);
        lcAll.isEmpty() ? qunsetenv("LC_ALL") : qputenv("LC_ALL", lcAll);
        lcMessages.isEmpty() ? qunsetenv("LC_MESSAGES") : qputenv("LC_MESSAGES", lcMessages);
        qputenv("LANG", lang);
        OVRefreshUserLocale();
        QCOMPARE(int(OVUserLangID()), langId);
        QCOMPARE(OVAnsiCodePage(), codePage);
    }

    void decodeCodePages_data() {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("932") << 932 << QByteArray("\x82\xA0") << QString::fromUtf8("あ");
        QTest::newRow("936") << 936 << QByteArray("\xD6\xD0") << QString::fromUtf8("中");
        QTest::newRow("949") << 949 << QByteArray("A\xB0\xA1") << QString::fromUtf8("A가");
        QTest::newRow("950") << 950 << QByteArray("\xA4\xA4") << QString::fromUtf8("中");
        QTest::newRow("1361") << 1361 << QByteArray("\x88\x61") << QString::fromUtf8("가");
        QTest::newRow("1251") << 1251 << QByteArray("\xC0") << QString::fromUtf8("А");
        QTest::newRow("1252") << 1252 << QByteArray("\xA9 \x80") << QString::fromUtf8("© €");
        QTest::newRow("invalid sequence") << 949
                                          << QByteArray("\xFF"
                                                        "A")
                                          << QString(QChar(0xFFFD)) + "A";
        QTest::newRow("cut-off lead byte")
            << 932 << QByteArray("a\x82") << QString("a") + QChar(0xFFFD);
    }
    void decodeCodePages() {
        QFETCH(int, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(OVDecodeCodePage(codePage, bytes), text);
    }

    void compareIgnoresCaseInUserLocale() {
        QCOMPARE(OVCompareText("apple", "APPLE"), 0);
        QVERIFY(OVCompareText("apple", "Banana") < 0);
        QVERIFY(OVCompareText("Zebra", "apple") > 0);
        QVERIFY(OVSortKey("alpha").compare(OVSortKey("Beta")) < 0);
        QVERIFY(OVSameFileName("/a/B.ttf", "/a/B.ttf"));
        QVERIFY(!OVSameFileName("/a/B.ttf", "/a/b.ttf"));
    }
};

QTEST_GUILESS_MAIN(TestOsLocale)
#include "tst_oslocale.moc"
