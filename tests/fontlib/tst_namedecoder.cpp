// The naming-string decoder on its own: which bytes are 7-bit text, which UTF-16 and
// which a code page, where the text ends, and how long it may be.

#include "fontlib/namedecoder.h"
#include "support/sfntwriter.h"

#include <QTest>

class TestNameDecoder : public QObject {
    Q_OBJECT

private slots:
    void decode_data() {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("7-bit, odd count") << 1 << QByteArray("Arial") << "Arial";
        // The two UTF-16 units of a common Chinese face's name, all four bytes below 0x80.
        QTest::newRow("7-bit, even count is UTF-16")
            << 1 << QByteArray("\x69\x77\x4F\x53") << QString::fromUtf8("楷体");
        QTest::newRow("symbol, even count is UTF-16")
            << 0 << QByteArray("Ab") << QString(QChar(0x4162));
        QTest::newRow("utf-16") << 1 << Utf16BE("Arial") << "Arial";
        QTest::newRow("odd count, high byte: UTF-16, last byte dropped")
            << 1 << QByteArray("\xAC\x01\x41", 3) << QString::fromUtf8("각");
        QTest::newRow("odd count, zero byte: UTF-16, last byte dropped")
            << 10 << QByteArray("\x00\x41\x42", 3) << "A";
        QTest::newRow("utf-16 ends at U+0000")
            << 1 << (Utf16BE("Ab") + QByteArray(2, '\0') + Utf16BE("cd")) << "Ab";
        QTest::newRow("empty") << 1 << QByteArray() << "";
        QTest::newRow("wansung, zero halves dropped")
            << 5 << QByteArray("\x00\x41\xB0\xA1", 4) << QString::fromUtf8("A가");
        QTest::newRow("wansung, even 7-bit count stays a code page")
            << 5 << QByteArray("\x00\x41\x00\x42", 4) << "AB";
        QTest::newRow("shift-jis") << 2 << QByteArray("\x82\xA0", 2) << QString::fromUtf8("あ");
        QTest::newRow("encoding 7 is no code page")
            << 7 << QByteArray("\xB0\xA1", 2) << QString(QChar(0xB0A1));
    }
    void decode() {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        QTEST(OVDecodeNameString(quint16(encoding), bytes), "text");
    }

    // Whatever the caller hands over, the text is cut at OVMaxNameChars units.
    void longTextIsCut_data() {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("7-bit") << 1 << QByteArray(2 * OVMaxNameChars + 1, 'x');
        QTest::newRow("utf-16") << 1 << Utf16BE(QString(OVMaxNameChars + 5, u'x'));
        QTest::newRow("code page") << 5 << QByteArray(OVMaxNameChars + 5, 'x');
    }
    void longTextIsCut() {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        const QString text = OVDecodeNameString(quint16(encoding), bytes);
        QCOMPARE(text.size(), OVMaxNameChars);
        QVERIFY(text.startsWith(u"xxx"));
    }
};

QTEST_GUILESS_MAIN(TestNameDecoder)
#include "tst_namedecoder.moc"
