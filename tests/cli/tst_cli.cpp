// The command-line verbs, run as the real program.

#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

struct TRun {
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

TRun Run(const QStringList &Args) {
    QProcess p;
    p.start(QStringLiteral(OV_PROGRAM_DIR "/orvelfont"), Args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private:
    TTestDir FDir;

private slots:
    void infoPrintsOneObjectPerFace() {
        TSfntBuilder f = TSfntBuilder::Simple("Quote \"Me\"");
        f.Encodings = {{0, 3}, {3, 1}};
        const QString ttf = FDir.Write("info/q.ttf", f.Build());
        const QString ttc =
            FDir.Write("info/c.ttc",
                       BuildCollection({TSfntBuilder::Simple("M0"), TSfntBuilder::Simple("M1")}));
        const QString fon = FDir.Write("info/x.fon", "MZ");
        const TRun r = Run({"info", ttf, ttc, fon});
        QCOMPARE(r.Status, 0);
        QJsonParseError error;
        const QJsonArray all = QJsonDocument::fromJson(r.Out, &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(all.size(), 4);

        const QJsonObject first = all[0].toObject();
        const QStringList keys{"file", "format",  "offset", "collectionIndex", "fileSize",
                               "name", "engName", "names",  "encodings",       "type1"};
        QCOMPARE(QStringList(first.keys()).size(), keys.size());
        for (const QString &k : keys)
            QVERIFY2(first.contains(k), qPrintable(k));
        QCOMPARE(first["name"].toString(), QString("Quote \"Me\""));
        QCOMPARE(first["format"].toString(), QString("TrueType"));
        QCOMPARE(first["encodings"].toArray(), (QJsonArray{QJsonArray{0, 3}, QJsonArray{3, 1}}));
        QVERIFY(first["type1"].isNull());
        const QJsonObject group = first["names"].toArray()[0].toObject();
        QCOMPARE(group.size(), 11);
        QCOMPARE(group["languageID"].toInt(), 1033);
        QCOMPARE(group["subfamilyName"].toString(), QString("Regular"));

        QCOMPARE(all[1].toObject()["name"].toString(), QString("M0"));
        QCOMPARE(all[2].toObject()["name"].toString(), QString("M1"));
        QCOMPARE(all[2].toObject()["collectionIndex"].toInt(), 0);
        QCOMPARE(all[2].toObject()["format"].toString(), QString("TrueTypeCollection"));
        QCOMPARE(all[3].toObject(), (QJsonObject{{"file", fon}, {"skipped", true}}));
    }

    void infoReportsErrorsAndType1() {
        const QString bad = FDir.Write("err/bad.ttf", QByteArray(7, 'x'));
        TPfmFields fields;
        fields.FaceName = "Pfm Face";
        fields.Weight = 700;
        const QString pfm = FDir.Write("err/t.pfm", BuildPfm(fields));
        FDir.Write("err/t.pfb", BuildPfb());
        const TRun r = Run({"info", bad, pfm});
        QCOMPARE(r.Status, 1);
        const QJsonArray all = QJsonDocument::fromJson(r.Out).array();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].toObject()["error"].toObject(),
                 (QJsonObject{{"code", 2}, {"message", "Failed to read TTF header!"}}));
        const QJsonObject t1 = all[1].toObject()["type1"].toObject();
        QCOMPARE(all[1].toObject()["name"].toString(), QString("Pfm Face"));
        QCOMPARE(all[1].toObject()["format"].toString(), QString("Type1"));
        QVERIFY(t1["bold"].toBool());
        QCOMPARE(t1["pfbFileName"].toString(), FDir.Path("err/t.pfb"));
    }

    void listSortsAndReportsFailures() {
        FDir.Write("list/b.ttf", TSfntBuilder::Simple("Bravo").Build());
        FDir.Write("list/A.TTF", TSfntBuilder::Simple("alpha").Build());
        FDir.Write("list/empty.ttf", "");
        FDir.Write("list/ignored.pfb", BuildPfb());
        FDir.Write("list/broken.otf", QByteArray(3, 'x'));
        FDir.Write("list/sub/deeper.ttf", TSfntBuilder::Simple("Deeper").Build());
        const TRun r = Run({"list", "--sort", "name", FDir.Path("list")});
        QCOMPARE(r.Status, 1);
        QCOMPARE(QString::fromUtf8(r.Out),
                 QString("alpha\t%1\nBravo\t%2\n")
                     .arg(FDir.Path("list/A.TTF"), FDir.Path("list/b.ttf")));
        QVERIFY(r.Err.contains("broken.otf\terror 2: Failed to read TTF header!"));

        const TRun byFile = Run({"list", "--sort=file", FDir.Path("list/sub"), FDir.Path("list")});
        QVERIFY(byFile.Out.startsWith("alpha\t"));
        QVERIFY(byFile.Out.contains("Deeper\t"));
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown verb") << QStringList{"frobnicate"};
        QTest::newRow("info without files") << QStringList{"info"};
        QTest::newRow("bad sort") << QStringList{"list", "--sort", "colour", "/tmp"};
        QTest::newRow("list without folders") << QStringList{"list"};
    }
    void usageErrors() {
        QFETCH(QStringList, args);
        const TRun r = Run(args);
        QCOMPARE(r.Status, 2);
        QVERIFY(!r.Err.isEmpty());
        QVERIFY(r.Out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
