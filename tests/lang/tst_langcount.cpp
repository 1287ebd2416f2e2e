// Messages about a number of things in the shipped languages: the singular text for
// exactly one, the plural for every other number, Korean's one form for both; a language
// file without the singular key uses its one text. Every singular key has its pair.

#include "support/testdir.h"
#include "ui/langcount.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QTest>

#include <memory>

class TestLangCount : public QObject {
    Q_OBJECT

private slots:
    void countedTexts_data() {
        QTest::addColumn<QString>("Language"); // a shipped one, or "own": a file of the test's
        QTest::addColumn<QString>("Key");
        QTest::addColumn<int>("Count");
        QTest::addColumn<QStringList>("Filled"); // "%d" the count, anything else a text
        QTest::addColumn<QString>("Text");
        const QStringList count{"%d"};
        QTest::newRow("one font") << "english" << LK_INSTALL_DONE << 1 << count
                                  << "1 font installed.";
        QTest::newRow("two fonts")
            << "english" << LK_INSTALL_DONE << 2 << count << "2 fonts installed.";
        QTest::newRow("no fonts") << "english" << LK_UNINSTALL_DONE << 0 << count
                                  << "0 fonts uninstalled.";
        QTest::newRow("one file") << "english" << LK_DELETE_DONE << 1 << count << "1 file deleted.";
        QTest::newRow("one of a set")
            << "english" << LK_SETFONT_ADDED << 1 << QStringList{"%d", "Logos"}
            << "1 font added to the set \"Logos\".";
        QTest::newRow("status bar, one")
            << "english" << LK_OVSTR_FONTS << 1 << QStringList() << "font";
        QTest::newRow("status bar, many")
            << "english" << LK_OVSTR_FONTS << 13 << QStringList() << "fonts";
        QTest::newRow("Korean, one")
            << u"한글"_qs << LK_COPY_DONE << 1 << count << u"파일 1개를 복사했습니다."_qs;
        QTest::newRow("Korean, two")
            << u"한글"_qs << LK_COPY_DONE << 2 << count << u"파일 2개를 복사했습니다."_qs;
        QTest::newRow("no singular key") << "own" << LK_MOVE_DONE << 1 << count << "Moved: 1";
    }

    void countedTexts() {
        QFETCH(QString, Language);
        QFETCH(QString, Key);
        QFETCH(int, Count);
        QFETCH(QStringList, Filled);
        QFETCH(QString, Text);
        TTestDir own;
        own.Write("lang/own.lang", "[RES]\nMOVE_DONE=Moved: %d\n[formMain]\nForm.Caption=x\n");
        TOVLangManager lang(Language,
                            Language == u"own" ? own.Path() : QStringLiteral(OV_PROGRAM_DIR));
        QCOMPARE(lang.CurrentLanguage(), Language);
        TOVFormatArgs args;
        for (const QString &item : Filled)
            args << (item == u"%d" ? TOVFormatArg(Count) : TOVFormatArg(item));
        OFLang = &lang;
        const QString text = LangCount(Key.toLatin1().constData(), Count, args);
        OFLang = nullptr;
        QCOMPARE(text, Text);
    }

    // A singular key stands beside its key, taking the same arguments.
    void singularKeysHaveTheirPair() {
        int pairs = 0;
        for (const TOVLangKey &singular : OVLangStringKeys) {
            const QString name = QString::fromLatin1(singular.Key);
            if (!name.endsWith(QLatin1String("_ONE")))
                continue;
            const auto base =
                std::find_if(OVLangStringKeys.begin(), OVLangStringKeys.end(),
                             [&](const TOVLangKey &Key) { return OVSingularKey(Key.Key) == name; });
            QVERIFY2(base != OVLangStringKeys.end(), qPrintable(name));
            QCOMPARE(QByteArray(base->Args), QByteArray(singular.Args));
            ++pairs;
        }
        QVERIFY(pairs >= 9);
    }
};

QTEST_GUILESS_MAIN(TestLangCount)
#include "tst_langcount.moc"
