// The font file reader: formats, Type 1 pairs, resource names, the sfnt and .pfm reads.

#include "fontlib/ovfontinfo.h"
#include "fontlib/ovfontlist.h"
#include "platform/facerenderer.h"
#include "platform/fonttable.h"
#include "support/expectthrow.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QTest>
#include <QtEndian>

Q_DECLARE_METATYPE(TFontFileFormat)

class TestFontReader : public QObject {
    Q_OBJECT

private:
    TTestDir FDir;

    QString WriteFont(const QString &Name, const QByteArray &Bytes) {
        return FDir.Write(Name, Bytes);
    }

private slots:
    void formatByExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<TFontFileFormat>("format");
        QTest::newRow("ttf") << "/f/a.ttf" << TFontFileFormat::ffTrueType;
        QTest::newRow("upper TTC") << "/f/A.TTC" << TFontFileFormat::ffTrueTypeCollection;
        QTest::newRow("otf") << "/f/a.Otf" << TFontFileFormat::ffOpenType;
        QTest::newRow("fon") << "/f/a.fon" << TFontFileFormat::ffFon;
        QTest::newRow("pfm") << "/f/a.PFM" << TFontFileFormat::ffType1;
        QTest::newRow("pfb") << "/f/a.pfb" << TFontFileFormat::ffType1;
        QTest::newRow("otc is unknown") << "/f/a.otc" << TFontFileFormat::ffUnknown;
        QTest::newRow("no extension") << "/f/ttf" << TFontFileFormat::ffUnknown;
        QTest::newRow("dot in folder only") << "/f.ttf/a" << TFontFileFormat::ffUnknown;
    }
    void formatByExtension() {
        QFETCH(QString, path);
        QFETCH(TFontFileFormat, format);
        QCOMPARE(GetFontFileFormat(path), format);
    }

    void parseType1Name_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("pfm");
        QTest::addColumn<QString>("pfb");
        QTest::newRow("pfb first") << "/F/a.pfb|/G/b.pfm" << true << "/G/b.pfm"
                                   << "/F/a.pfb";
        QTest::newRow("pfm first") << "/G/b.PFM|/F/a.pfb" << true << "/G/b.PFM"
                                   << "/F/a.pfb";
        QTest::newRow("neither first") << "/G/b.ttf|/F/a.pfb" << false << ""
                                       << "";
        QTest::newRow("single path") << "/F/a.pfm" << true << "/F/a.pfm"
                                     << "/F/a.pfb";
        QTest::newRow("from pfb") << "/F/a.pfb" << true << "/F/a.pfm"
                                  << "/F/a.pfb";
    }
    void parseType1Name() {
        QFETCH(QString, name);
        QFETCH(bool, result);
        QFETCH(QString, pfm);
        QFETCH(QString, pfb);
        QString outPfm, outPfb;
        QCOMPARE(ParseType1FontFileName(name, outPfm, outPfb, false), result);
        if (result) {
            QCOMPARE(outPfm, pfm);
            QCOMPARE(outPfb, pfb);
        }
    }

    void parseType1NameChecksDisk() {
        const QString pfb = FDir.Write("t1/a.pfb", BuildPfb());
        const QString pfm = FDir.Path("t1/b.pfm");
        QString outPfm, outPfb;
        QVERIFY(!ParseType1FontFileName(pfb + "|" + pfm, outPfm, outPfb, true));
        QCOMPARE(outPfb, pfb);
        QCOMPARE(outPfm, pfm);
        FDir.Write("t1/b.pfm", BuildPfm({}));
        QVERIFY(ParseType1FontFileName(pfb + "|" + pfm, outPfm, outPfb, true));
    }

    void resourceName_data() {
        QTest::addColumn<QStringList>("siblings");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pfb beside") << QStringList{"a.pfb", "a.pfa"} << "a.pfm"
                                    << "a.pfm|a.pfb";
        QTest::newRow("only pfa") << QStringList{"a.pfa"} << "a.pfm"
                                  << "a.pfm|a.pfa";
        QTest::newRow("neither") << QStringList{} << "a.pfm"
                                 << "a.pfm";
        QTest::newRow("truetype as is") << QStringList{"a.pfb"} << "a.ttf"
                                        << "a.ttf";
    }
    void resourceName() {
        QFETCH(QStringList, siblings);
        QFETCH(QString, file);
        QFETCH(QString, expected);
        TTestDir dir;
        for (const QString &s : siblings)
            dir.Write(s, BuildPfb());
        const QString base = dir.Path() + "/";
        QCOMPARE(OVFontResourceName(base + file), QString(expected).replace("a.", base + "a."));
        QCOMPARE(OVFontResourceName("/x/a.pfm|/y/b.pfb"), QString("/x/a.pfm|/y/b.pfb"));
    }

    void addAndRemoveResourceAreCounted() {
        const QString ttf = WriteFont("res.ttf", TSfntBuilder::Simple("Res").Build());
        const QString pfm = FDir.Write("res/r.pfm", BuildPfm({}));
        FDir.Write("res/r.pfb", BuildPfb());
        auto &table = TOVFontTable::Instance();

        QCOMPARE(OVAddFontResource(ttf), 1);
        QCOMPARE(OVAddFontResource(ttf), 1);
        QVERIFY(OVRemoveFontResource(ttf));
        QVERIFY(table.Find(ttf).has_value());
        QVERIFY(OVRemoveFontResource(ttf));
        QVERIFY(!table.Find(ttf).has_value());
        QVERIFY(!OVRemoveFontResource(ttf));

        QCOMPARE(OVAddFontResource(pfm), 1);
        const auto entry = table.Find(pfm + "|" + FDir.Path("res/r.pfb"));
        QVERIFY(entry.has_value());
        QCOMPARE(entry->OutlineFileName, FDir.Path("res/r.pfb"));
        QVERIFY(OVRemoveFontResource(pfm));

        QCOMPARE(OVAddFontResource(FDir.Path("missing.ttf")), 0);
        QCOMPARE(OVAddFontResource(FDir.Write("junk.ttf", QByteArray(64, 'x'))), 0);
        const QString ttc = WriteFont(
            "res.ttc", BuildCollection({TSfntBuilder::Simple("A"), TSfntBuilder::Simple("B")}));
        QCOMPARE(OVAddFontResource(ttc), 2);
        QVERIFY(OVRemoveFontResource(ttc));
    }

    // A Type 1 pair name has one reading in every layer: the font model, the font table
    // and the renderer take the same file for the metrics and the same for the outline,
    // in either order, and refuse the same names.
    void type1NameReadAlike_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("metrics"); // empty: not a Type 1 pair
        QTest::newRow("metrics first") << "a.pfm"
                                       << "a.pfb"
                                       << "a.pfm";
        QTest::newRow("outline first") << "a.pfb"
                                       << "a.pfm"
                                       << "a.pfm";
        QTest::newRow("upper-case metrics first") << "b.PFM"
                                                  << "a.pfb"
                                                  << "b.PFM";
        QTest::newRow("neither first") << "a.ttf"
                                       << "a.pfb"
                                       << "";
    }
    void type1NameReadAlike() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, metrics);
        const bool pair = !metrics.isEmpty();
        TTestDir dir;
        dir.Write("a.pfm", BuildPfm({}));
        dir.Write("b.PFM", BuildPfm({}));
        dir.Write("a.pfb", BuildPfb());
        dir.Write("a.ttf", TSfntBuilder::Simple("Not Type 1").Build());
        const QString name = dir.Path(first) + "|" + dir.Path(second);

        QString pfm, pfb;
        QCOMPARE(ParseType1FontFileName(name, pfm, pfb, true), pair);
        QCOMPARE(TOVFontTable::Instance().Add(name), pair ? 1 : 0);
        const TOVFaceId face = TOVFaceId::FromResource(name, 0);
        if (pair) {
            QVERIFY(TOVFontTable::Instance().Remove(name));
            QCOMPARE(pfm, dir.Path(metrics));
            QCOMPARE(pfb, dir.Path("a.pfb"));
            QCOMPARE(face.MetricsFileName, pfm);
            QCOMPARE(face.FileName, pfb);
        } else {
            QVERIFY(face.MetricsFileName.isEmpty());
        }
    }

    // A collection that claims more members than are read: the font list, the font
    // table and the renderer stop at the same member.
    void collectionMembersReadAlike() {
        QList<TSfntBuilder> members;
        for (int i = 0; i < 70; ++i) {
            members << TSfntBuilder::Simple(QString("Member %1").arg(i));
            members.back().Outlines = TTestOutlines{};
        }
        const QByteArray bytes = BuildCollection(members);
        const QString path = WriteFont("seventy.ttc", bytes);
        const int cap = TOVCollectionHeader::MaxMembers;
        QCOMPARE(cap, 64);

        TOVFontList list;
        list.SetSortType(TOVFontSortType::fstNone);
        list.AddTTC(path);
        QCOMPARE(list.Count(), cap);
        QCOMPARE(OVAddFontResource(path), cap);
        QVERIFY(OVRemoveFontResource(path));

        TOVFaceRenderer &renderer = TOVFaceRenderer::Instance();
        const auto offset = [&](int Member) {
            return qFromBigEndian<quint32>(bytes.constData() + 12 + 4 * Member);
        };
        QCOMPARE(list[cap - 1]->Offset(), offset(cap - 1));
        QVERIFY(renderer.Metrics({{path, {}, offset(cap - 1)}, 16, {}, true}));
        const TOVFaceId beyond{path, {}, offset(cap)};
        QVERIFY(!renderer.Metrics({beyond, 16, {}, true}));
        QCOMPARE(renderer.FailureReason(beyond),
                 QString("no member of the collection starts at offset %1").arg(offset(cap)));
    }

    // Files that the reader must reject whole, each with its code and exact message.
    void rejectedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString tableCount = "Invalid Header Information!!! the number of table is invalid";
        auto font = [] {
            return TSfntBuilder::Simple("Rejected");
        };

        TSfntBuilder f = font();
        f.TableCount = 4;
        QTest::newRow("4 tables") << f.Build() << "ttf" << 4 << tableCount;
        f.TableCount = 61;
        QTest::newRow("61 tables") << f.Build() << "ttf" << 4 << tableCount;
        QTest::newRow("header cut")
            << font().Build().left(11) << "ttf" << 2 << "Failed to read TTF header!";
        QTest::newRow("empty") << QByteArray() << "otf" << 2 << "Failed to read TTF header!";
        f = font();
        f.NameOffset = 0x7FFFFFFF;
        QTest::newRow("name past end") << f.Build() << "ttf" << 4 << "Invalid table offset: name";
        f = font();
        f.NameOffset = 11;
        QTest::newRow("name below 12") << f.Build() << "ttf" << 4 << "Invalid table offset: name";
        f = font();
        f.OmitName = true;
        QTest::newRow("empty name table")
            << f.Build() << "ttf" << 4 << "Invalid table offset: name";
        f = font();
        f.OmitCmap = true;
        QTest::newRow("no cmap table") << f.Build() << "ttf" << 4 << "Invalid table offset: cmap";
        f = font();
        f.CmapCount = 101;
        QTest::newRow("101 encodings") << f.Build() << "ttf" << 4 << "Invalid Encoding Information";
        f = font();
        f.NameCount = 5001;
        QTest::newRow("5001 names") << f.Build() << "ttf" << 4 << "Invalid names information";
    }
    void rejectedFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, ext);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QString path =
            WriteFont(QString("rejected-%1.%2").arg(QTest::currentDataTag()).arg(ext), bytes);
        OV_EXPECT_THROW(e, EOVFontError, TOVFontInfo info(path, 0), message);
        QCOMPARE(e->ErrorCode, code);
        QCOMPARE(QString::fromStdString(e->what()), message);
        QCOMPARE(e->FileName, path);
    }

    void acceptedLimits_data() {
        QTest::addColumn<int>("tables");
        QTest::addColumn<int>("encodings");
        QTest::newRow("5 tables") << 5 << 1;
        QTest::newRow("60 tables") << 60 << 1;
        QTest::newRow("100 encodings") << 8 << 100;
    }
    void acceptedLimits() {
        QFETCH(int, tables);
        QFETCH(int, encodings);
        TSfntBuilder f = TSfntBuilder::Simple("Limits");
        f.TableCount = tables;
        f.Encodings.clear();
        for (int i = 0; i < encodings; ++i)
            f.Encodings.append({3, quint16(i == 0 ? 1 : 10)});
        TOVFontInfo info(
            WriteFont(QString("limits-%1-%2.ttf").arg(tables).arg(encodings), f.Build()), 0);
        QCOMPARE(info.GetName(), QString("Limits"));
        QCOMPARE(info.GetEncodingsCount(), encodings);
    }

    void openFailureRaisesCode1() {
        OV_EXPECT_THROW(missing, EOVFontError, TOVFontInfo info(FDir.Path("nowhere.ttf"), 0),
                        "Failed to open a font file");
        QCOMPARE(missing->ErrorCode, 1);
        // A record whose file vanished after it was read.
        const QString path = WriteFont("vanishing.ttf", TSfntBuilder::Simple("Gone").Build());
        TOVFontInfo info(path, 0);
        QFile::remove(path);
        OV_EXPECT_THROW(gone, EOVFontError, info.RetrieveTTFInfo(ttName), "Failed to open a file");
        QCOMPARE(gone->ErrorCode, 1);
    }

    void collectionOffsetBelow12RaisesCode3() {
        const QString path =
            WriteFont("bad-member.ttc", BuildCollection({TSfntBuilder::Simple("M")}));
        TOVFontInfo info;
        info.SetOffset(8);
        OV_EXPECT_THROW(e, EOVFontError, info.SetFileName(path),
                        "Invalid offset for a TrueType Collection font file");
        QCOMPARE(e->ErrorCode, 3);
    }

    void nameGroupsFollowRuns() {
        TSfntBuilder f;
        TTestNameRecord mac;
        mac.PlatformID = 1;
        mac.EncodingID = 0;
        mac.LanguageID = 0;
        mac.Bytes = "Mac Name";
        TTestNameRecord unicode = mac;
        unicode.PlatformID = 0;
        f.Names = {WinName(1, "Fam", 1033),
                   WinName(4, "English", 1033),
                   mac,
                   WinName(4, QString::fromUtf8("한글"), 1042),
                   unicode,
                   WinName(4, "Again", 1033),
                   WinName(4, "Overwrite", 1033),
                   WinName(9, "Ignored id", 1033)};
        TOVFontInfo info(WriteFont("runs.ttf", f.Build()), 0);
        QCOMPARE(info.NamesCount(), 3);
        QCOMPARE(info.GetNames(0).LanguageID, quint16(1033));
        QCOMPARE(info.GetNames(0).FamilyName, QString("Fam"));
        QCOMPARE(info.GetNames(0).FullName, QString("English"));
        QCOMPARE(info.GetNames(1).LanguageID, quint16(1042));
        QCOMPARE(info.GetNames(2).LanguageID, quint16(1033));
        QCOMPARE(info.GetNames(2).FullName, QString("Overwrite"));
        QVERIFY(info.GetNames(2).FamilyName.isEmpty());
    }

    void macOnlyFontHasNoGroups() {
        TSfntBuilder f;
        TTestNameRecord mac;
        mac.PlatformID = 1;
        mac.EncodingID = 0;
        mac.LanguageID = 0;
        mac.Bytes = "Mac Only";
        f.Names = {mac};
        TOVFontInfo info(WriteFont("maconly.ttf", f.Build()), 0);
        QCOMPARE(info.NamesCount(), 0);
        QVERIFY(!info.NamesLoaded());
        QCOMPARE(info.GetEncodingsCount(), 1);
    }

    void stringDecoding_data() {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii bytes") << 1 << QByteArray("Arial") << "Arial";
        QTest::newRow("utf-16be") << 1 << Utf16BE("Arial") << "Arial";
        QTest::newRow("symbol utf-16be") << 0 << Utf16BE("Sym") << "Sym";
        QTest::newRow("odd last byte dropped") << 10 << (Utf16BE("Ab") + char(0x41)) << "Ab";
        QTest::newRow("ends at nul")
            << 1 << (Utf16BE("Ab") + Utf16BE(QString(QChar(0))) + Utf16BE("cd")) << "Ab";
        QTest::newRow("high byte is utf-16")
            << 1 << QByteArray("\xAC\x00", 2) << QString(QChar(0xAC00));
        QTest::newRow("shift-jis")
            << 2 << QByteArray("\x00\x41\x82\xA0", 4) << QString::fromUtf8("Aあ");
        QTest::newRow("gbk") << 3 << QByteArray("\xD6\xD0", 2) << QString::fromUtf8("中");
        QTest::newRow("big5") << 4 << QByteArray("\x00\xA4\xA4", 3) << QString::fromUtf8("中");
        QTest::newRow("wansung") << 5 << QByteArray("\x00\x41\xB0\xA1", 4)
                                 << QString::fromUtf8("A가");
        QTest::newRow("johab") << 6 << QByteArray("\x88\x61", 2) << QString::fromUtf8("가");
    }
    void stringDecoding() {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        TSfntBuilder f;
        TTestNameRecord r;
        r.EncodingID = quint16(encoding);
        r.NameID = 4;
        r.Bytes = bytes;
        f.Names = {r};
        f.Encodings = {{3, quint16(encoding)}};
        TOVFontInfo info(WriteFont(QString("dec-%1.ttf").arg(QTest::currentDataTag()), f.Build()),
                         0);
        QCOMPARE(info.NamesCount(), 1);
        QCOMPARE(info.GetNames(0).FullName, text);
    }

    // Strings that cannot be taken leave their slot empty, but the group still opens.
    void unreadableStrings_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("kept");
        QTest::newRow("length 0") << 0 << 0 << false;
        QTest::newRow("length 3071") << 3071 << 0 << true;
        QTest::newRow("length 3072") << 3072 << 0 << false;
        QTest::newRow("string past end") << 8 << 60000 << false;
    }
    void unreadableStrings() {
        QFETCH(int, length);
        QFETCH(int, offset);
        QFETCH(bool, kept);
        TSfntBuilder f;
        TTestNameRecord r;
        r.NameID = 4;
        r.Bytes = QByteArray(length, 'x');
        r.Offset = quint16(offset);
        f.Names = {r};
        TOVFontInfo info(WriteFont(QString("str-%1.ttf").arg(QTest::currentDataTag()), f.Build()),
                         0);
        QCOMPARE(info.NamesCount(), 1);
        QCOMPARE(info.GetNames(0).FullName.size(), kept ? length : 0);
    }

    // Each table is read within the length its directory entry gives: a string or a
    // record reaching past it is dropped, and the others are kept.
    void readsStayInTheirTables_data() {
        QTest::addColumn<qint64>("nameLength"); // -1: as built
        QTest::addColumn<qint64>("cmapLength");
        QTest::addColumn<int>("groups");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("encodings");
        // Header, two records, then the strings "Full Name" and "Family".
        const qint64 nameSize = 6 + 2 * 12 + 2 * 9 + 2 * 6;
        QTest::newRow("whole tables") << -1LL << -1LL << 1 << "Full Name"
                                      << "Family" << 2;
        QTest::newRow("last string across the end") << nameSize - 2 << -1LL << 1 << "Full Name"
                                                    << "" << 2;
        QTest::newRow("second record past the end") << 6LL + 12 << -1LL << 1 << ""
                                                    << "" << 2;
        QTest::newRow("empty name table") << 0LL << -1LL << 0 << ""
                                          << "" << 2;
        QTest::newRow("length past the file")
            << qint64(0xFFFFFF) << qint64(0xFFFFFF) << 1 << "Full Name"
            << "Family" << 2;
        QTest::newRow("second encoding past the end") << -1LL << 4LL + 8 << 1 << "Full Name"
                                                      << "Family" << 1;
    }
    void readsStayInTheirTables() {
        QFETCH(qint64, nameLength);
        QFETCH(qint64, cmapLength);
        TSfntBuilder f;
        f.Names = {WinName(4, QStringLiteral("Full Name")), WinName(1, QStringLiteral("Family"))};
        f.Encodings = {{3, 1}, {0, 3}};
        if (nameLength >= 0)
            f.NameLength = quint32(nameLength);
        if (cmapLength >= 0)
            f.CmapLength = quint32(cmapLength);
        TOVFontInfo info(WriteFont(QString("len-%1.ttf").arg(QTest::currentDataTag()), f.Build()),
                         0);
        QTEST(info.NamesCount(), "groups");
        if (info.NamesCount() > 0) {
            QTEST(info.GetNames(0).FullName, "full");
            QTEST(info.GetNames(0).FamilyName, "family");
        }
        QTEST(info.GetEncodingsCount(), "encodings");
    }

    void type1Metrics_data() {
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("italic");
        QTest::addColumn<bool>("bold");
        QTest::newRow("700 italic") << 700 << 1 << true;
        QTest::newRow("400 upright") << 400 << 0 << false;
        QTest::newRow("800 not bold") << 800 << 0 << false;
    }
    void type1Metrics() {
        QFETCH(int, weight);
        QFETCH(int, italic);
        QFETCH(bool, bold);
        TPfmFields fields;
        fields.Weight = quint16(weight);
        fields.Italic = quint8(italic);
        fields.FaceName = "Nimbus Test";
        const QString tag = QTest::currentDataTag();
        const QString pfm = FDir.Write("t1m/" + tag + ".pfm", BuildPfm(fields));
        const QByteArray pfbBytes = BuildPfb();
        const QString pfb = FDir.Write("t1m/" + tag + ".pfb", pfbBytes);
        TOVFontInfo info(pfb, 0); // either file of the pair names the font
        QCOMPARE(info.FileName(), pfm);
        QCOMPARE(info.Format(), TFontFileFormat::ffType1);
        QCOMPARE(info.GetName(), QString("Nimbus Test"));
        QVERIFY(info.Type1Info());
        QCOMPARE(info.Type1Info()->Bold, bold);
        QCOMPARE(info.Type1Info()->Italic, italic != 0);
        QCOMPARE(info.Type1Info()->Notice, QString("Copyright test"));
        QCOMPARE(info.Type1Info()->PfbFileName, pfb);
        QCOMPARE(info.Type1Info()->PfbFileSize, quint32(pfbBytes.size()));
        QCOMPARE(info.FileSize(), quint32(QFileInfo(pfm).size() + pfbBytes.size()));
        QCOMPARE(info.NamesCount(), 0);
        QCOMPARE(info.GetEncodingsCount(), 0);
    }

    void type1WithoutFaceName_data() {
        QTest::addColumn<bool>("withPfb");
        QTest::addColumn<int>("faceOffset");
        QTest::addColumn<int>("truncate");
        QTest::newRow("pfb missing") << false << -1 << -1;
        QTest::newRow("face past end") << true << 100000 << -1;
        QTest::newRow("cut before dfFace") << true << -1 << 100;
        QTest::newRow("empty face") << true << -1 << 147;
    }
    void type1WithoutFaceName() {
        QFETCH(bool, withPfb);
        QFETCH(int, faceOffset);
        QFETCH(int, truncate);
        TPfmFields fields;
        if (faceOffset >= 0)
            fields.FaceOffset = quint32(faceOffset);
        fields.TruncateTo = truncate;
        const QString tag = QString(QTest::currentDataTag()).replace(' ', '-');
        const QString pfm = FDir.Write("t1n/" + tag + ".pfm", BuildPfm(fields));
        if (withPfb)
            FDir.Write("t1n/" + tag + ".pfb", BuildPfb());
        TOVFontInfo info(pfm, 0);
        QVERIFY(!info.NamesLoaded());
        QVERIFY(info.GetName().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFontReader)
#include "tst_fontreader.moc"
