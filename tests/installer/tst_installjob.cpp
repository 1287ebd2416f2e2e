// The job block between orvelfont and glyphdrop: its exact layout, the strict reading
// that keeps glyphdrop from acting on a block it does not understand, and the room
// left for the results.

#include "fontlib/installjob.h"

#include <QTest>

class TestInstallJob : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void fromText_data();
    void fromText();
    void fromBlock();
    void resultsFit();
    void blockName_data();
    void blockName();
};

// The block is exactly as large as the text and its NUL: one line of 23 characters
// ("C:\a.ttf", TAB, "A (TrueType)", CR LF) makes 48 bytes.
void TestInstallJob::layout() {
    TOVInstallJob job;
    job.Lines.append({QStringLiteral("C:\\a.ttf"), QStringLiteral("A (TrueType)")});
    QCOMPARE(job.Text(), QStringLiteral("C:\\a.ttf\tA (TrueType)\r\n"));
    const QByteArray block = job.Block();
    QCOMPARE(block.size(), 48);
    QCOMPARE(block.right(2), QByteArray(2, '\0'));
    QCOMPARE(QStringView(reinterpret_cast<const char16_t *>(block.constData()), 23), job.Text());

    const auto back = TOVInstallJob::FromBlock(block.constData(), block.size());
    QVERIFY(back);
    QCOMPARE(back->Lines, job.Lines);
}

void TestInstallJob::fromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines"); // -1: refused

    QTest::newRow("empty job") << "" << 0;
    QTest::newRow("two lines") << "/a.ttf\tA (TrueType)\r\n/b.pfm\tB Bold\r\n" << 2;
    QTest::newRow("empty value") << "/a.ttf\t\r\n" << 1;
    QTest::newRow("blanks kept") << " /a.ttf \t A \r\n" << 1;
    QTest::newRow("non-Latin path") << QString::fromUtf8("/글꼴/나눔.ttf\t나눔\r\n") << 1;
    QTest::newRow("last line without CR LF") << "/a.ttf\tA\r\n/b.ttf\tB" << -1;
    QTest::newRow("LF alone") << "/a.ttf\tA\n" << -1;
    QTest::newRow("CR inside") << "/a.ttf\tA\rB\r\n" << -1;
    QTest::newRow("no TAB") << "/a.ttf A\r\n" << -1;
    QTest::newRow("two TABs") << "/a.ttf\tA\tB\r\n" << -1;
    QTest::newRow("empty path") << "\tA\r\n" << -1;
    QTest::newRow("empty line") << "/a.ttf\tA\r\n\r\n" << -1;
    QTest::newRow("lone surrogate") << QStringLiteral("/a.ttf\tA") + QChar(0xDC00) + "\r\n" << -1;
}

void TestInstallJob::fromText() {
    QFETCH(QString, text);
    QFETCH(int, lines);

    const auto job = TOVInstallJob::FromText(text);
    QCOMPARE(job.has_value(), lines >= 0);
    if (!job)
        return;
    QCOMPARE(job->Lines.size(), lines);
    QCOMPARE(job->Text(), text); // read strictly, written back exactly
}

// The text ends at the first NUL unit; a block without one is not a job.
void TestInstallJob::fromBlock() {
    const QString text = QStringLiteral("/a.ttf\tA\r\n");
    QByteArray block(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QVERIFY(!TOVInstallJob::FromBlock(block.constData(), block.size()));

    block += QByteArray(2, '\0') + QByteArray("garbage after the end", 21);
    const auto job = TOVInstallJob::FromBlock(block.constData(), block.size());
    QVERIFY(job);
    QCOMPARE(job->Lines.size(), 1);
    QCOMPARE(job->Lines[0].Value, QStringLiteral("A"));

    QVERIFY(!TOVInstallJob::FromBlock(block.constData(), 1));
}

// Results are one character; a value that was empty grows by one, so a block of the
// job's own size cannot hold its results.
void TestInstallJob::resultsFit() {
    TOVInstallJob job;
    job.Lines.append({QStringLiteral("/a.ttf"), QStringLiteral("A")});
    job.Lines.append({QStringLiteral("/b.ttf"), QStringLiteral("Bee")});
    QByteArray block = job.Block();
    QVERIFY(job.ResultsFit(block.size()));
    job.Lines[0].Value = OVResultDone;
    job.Lines[1].Value = OVResultFileStepFailed;
    QVERIFY(job.WriteBlock(block.data(), block.size()));
    QCOMPARE(TOVInstallJob::FromBlock(block.constData(), block.size())->Text(),
             QStringLiteral("/a.ttf\t1\r\n/b.ttf\t2\r\n"));

    TOVInstallJob empty;
    empty.Lines.append({QStringLiteral("/a.ttf"), QString()});
    const QByteArray exact = empty.Block();
    QVERIFY(!empty.ResultsFit(exact.size()));
    QVERIFY(empty.ResultsFit(exact.size() + 2));
    empty.Lines[0].Value = OVResultFailed;
    QByteArray small = exact;
    QVERIFY(!empty.WriteBlock(small.data(), small.size()));
    QCOMPARE(small, exact); // nothing written
}

void TestInstallJob::blockName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");

    QTest::newRow("made here") << TOVInstallJob::BlockName(123456789) << true;
    QTest::newRow("negative tick") << "/OrvelFontMappedFile_-5" << true;
    QTest::newRow("without slash") << "OrvelFontMappedFile_5" << false;
    QTest::newRow("no number") << "/OrvelFontMappedFile_" << false;
    QTest::newRow("other name") << "/OtherBlock_5" << false;
    QTest::newRow("path") << "/OrvelFontMappedFile_5/../x" << false;
}

void TestInstallJob::blockName() {
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(TOVInstallJob::IsBlockName(name), valid);
}

QTEST_GUILESS_MAIN(TestInstallJob)
#include "tst_installjob.moc"
