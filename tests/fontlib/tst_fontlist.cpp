// The font list: collections, sorting, update batching, lookups, index errors, and
// real fonts from the system.

#include "fontlib/ovfontlist.h"
#include "platform/fonttable.h"
#include "platform/oslocale.h"
#include "platform/textcompare.h"
#include "support/expectthrow.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "support/testfifo.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>
#include <QThreadPool>
#include <QtEndian>

Q_DECLARE_METATYPE(TOVFontSortType)

namespace {

void SetUserLocale(const char *Locale) {
    qputenv("LC_ALL", Locale);
    OVRefreshUserLocale();
    OVRefreshCollator();
}

QStringList Names(TOVFontList &List) {
    QStringList names;
    for (int i = 0; i < List.Count(); ++i)
        names << List[i]->GetName();
    return names;
}

QList<TSfntBuilder> Members(int Count) {
    QList<TSfntBuilder> members;
    for (int i = 0; i < Count; ++i)
        members << TSfntBuilder::Simple(QString("Member %1").arg(i, 2, 10, QChar('0')));
    return members;
}

} // namespace

class TestFontList : public QObject {
    Q_OBJECT

private:
    TTestDir FDir;

private slots:
    void cleanup() { SetUserLocale("en_US.UTF-8"); }

    void collectionMembers_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QStringList first64;
        for (int i = 0; i < 64; ++i)
            first64 << QString("Member %1").arg(i, 2, 10, QChar('0'));
        QTest::newRow("70 members, 64 read") << BuildCollection(Members(70)) << first64;

        const QByteArray three = BuildCollection(Members(3));
        QList<quint32> offsets;
        for (int i = 0; i < 3; ++i)
            offsets << qFromBigEndian<quint32>(three.constData() + 12 + 4 * i);
        offsets[1] = 0;
        QTest::newRow("second offset 0") << BuildCollection(Members(3), std::nullopt, offsets)
                                         << QStringList{"Member 00", "Member 02"};
        // A header claiming 2^32-1 members whose first 64 offsets are two members and zeros.
        QList<quint32> wide(64, 0);
        wide[0] = 12 + 64 * 4;
        QByteArray first = Members(2)[0].Build(wide[0]);
        wide[1] = wide[0] + quint32((first.size() + 3) / 4 * 4);
        QTest::newRow("2^32-1 members claimed") << BuildCollection(Members(2), 0xFFFFFFFFu, wide)
                                                << QStringList{"Member 00", "Member 01"};
        QTest::newRow("no members") << BuildCollection({}) << QStringList{};
    }
    void collectionMembers() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        const QString path =
            FDir.Write(QString("c-%1.ttc").arg(QTest::currentDataTag()).replace(' ', '_'), bytes);
        TOVFontList list;
        list.SetSortType(TOVFontSortType::fstNone);
        TOVFontInfo *last = list.Add(path);
        QCOMPARE(Names(list), names);
        QCOMPARE(last != nullptr, !names.isEmpty());
        for (int i = 0; i < list.Count(); ++i) {
            QCOMPARE(list[i]->Format(), TFontFileFormat::ffTrueTypeCollection);
            QCOMPARE(list[i]->CollectionIndex(), 0);
            QVERIFY(list[i]->Offset() >= 12);
        }
    }

    void collectionNumbers() {
        const QString a = FDir.Write("num/A.TTC", BuildCollection(Members(2)));
        const QString b = FDir.Write("num/b.ttc", BuildCollection(Members(1)));
        const QString plain = FDir.Write("num/p.ttf", TSfntBuilder::Simple("Plain").Build());
        TOVFontList list;
        list.SetSortType(TOVFontSortType::fstNone);
        list.Add(a);
        list.Add(plain);
        list.Add(b);
        QCOMPARE(list.Count(), 4);
        QCOMPARE(list[0]->CollectionIndex(), 0);
        QCOMPARE(list[1]->CollectionIndex(), 0);
        QCOMPARE(list[2]->CollectionIndex(), -1);
        QCOMPARE(list[3]->CollectionIndex(), 1);
    }

    void collectionFailingMidway() {
        // Only two offsets follow a header that claims 2^32-1: the reader takes member data
        // for the third offset and fails there. The members read so far stay, and the next
        // collection still gets a number of its own.
        const QString bad = FDir.Write("mid/bad.ttc", BuildCollection(Members(2), 0xFFFFFFFFu));
        const QString good = FDir.Write("mid/good.ttc", BuildCollection(Members(1)));
        TOVFontList list;
        QVERIFY_THROWS_EXCEPTION(EOVFontError, list.Add(bad));
        QCOMPARE(list.Count(), 2);
        QVERIFY(!list.Updating());
        list.Add(good);
        QCOMPARE(list.Count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(list[i]->CollectionIndex(), list[i]->FileName() == good ? 1 : 0);
    }

    void collectionHeaderErrors_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("short") << QByteArray("ttcf\0\1", 6) << 5 << "Read TTC Header Failed";
        QTest::newRow("not ttcf") << TSfntBuilder::Simple("X").Build() << 6
                                  << "Invalid True Type Font Collection file!";
        QTest::newRow("upper-case tag") << QByteArray("TTCF\0\1\0\0\0\0\0\0", 12) << 6
                                        << "Invalid True Type Font Collection file!";
    }
    void collectionHeaderErrors() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QString path =
            FDir.Write(QString("h-%1.ttc").arg(QTest::currentDataTag()).replace(' ', '_'), bytes);
        TOVFontList list;
        OV_EXPECT_THROW(e, EOVFontError, list.Add(path), message);
        QCOMPARE(e->ErrorCode, code);
        QCOMPARE(list.Count(), 0);
        QVERIFY(!list.Updating());
        QVERIFY(list.AddTTC(FDir.Path("missing.ttc")) == nullptr);
    }

    void filesWithoutNamesAreNotAdded() {
        TOVFontList list;
        QVERIFY(!list.Add(FDir.Write("bitmap.fon", QByteArray("MZ") + QByteArray(100, 'x'))));
        QVERIFY(!list.Add(FDir.Write("other.txt", "text")));
        QVERIFY(!list.Add(FDir.Write("half.pfm", BuildPfm({}))));
        QCOMPARE(list.Count(), 0);
    }

    // A named pipe where a font file should be is a file that cannot be opened, told at
    // once: for a sfnt font and for the outline of a Type 1 pair alike.
    void pipesAreFailedNotWaitedFor_data() {
        QTest::addColumn<QString>("pipe");
        QTest::addColumn<QString>("added");
        QTest::newRow("ttf") << "pipe.ttf"
                             << "pipe.ttf";
        QTest::newRow("Type 1 outline") << "pair.pfb"
                                        << "pair.pfm";
    }
    void pipesAreFailedNotWaitedFor() {
        QFETCH(QString, pipe);
        QFETCH(QString, added);
        TTestDir dir;
        dir.Write("pair.pfm", BuildPfm({}));
        TTestFifo fifo(dir.Path(pipe));
        QVERIFY(fifo.IsValid());
        TOVFontList list;
        std::optional<EOVFontError> error;
        QVERIFY(OVEndsWithin(
            [&] {
                try {
                    list.Add(dir.Path(added));
                } catch (const EOVFontError &e) {
                    error = e;
                }
            },
            {&fifo}));
        QVERIFY(error);
        QCOMPARE(error->ErrorCode, 1);
        QCOMPARE(error->Message, QString("Failed to open a font file"));
        QCOMPARE(error->FileName, dir.Path(added));
        QCOMPARE(list.Count(), 0);
    }

    void sortOrders_data() {
        QTest::addColumn<TOVFontSortType>("sort");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("none") << TOVFontSortType::fstNone << QStringList{"b", "C", "a", "d"};
        QTest::newRow("name ignores case")
            << TOVFontSortType::fstName << QStringList{"a", "b", "C", "d"};
        QTest::newRow("file name")
            << TOVFontSortType::fstFileName << QStringList{"d", "C", "b", "a"};
        QTest::newRow("path") << TOVFontSortType::fstPath << QStringList{"C", "b", "a", "d"};
        QTest::newRow("size, then name")
            << TOVFontSortType::fstSize << QStringList{"d", "b", "C", "a"};
        QTest::newRow("type, then name")
            << TOVFontSortType::fstType << QStringList{"b", "C", "d", "a"};
    }
    void sortOrders() {
        QFETCH(TOVFontSortType, sort);
        QFETCH(QStringList, order);
        // name, relative path, padding (size)
        struct TFixture {
            const char *Name;
            const char *Path;
            int Pad;
        };
        const TFixture fixtures[] = {{"b", "sort/y/3.ttf", 10},
                                     {"C", "sort/x/2.ttf", 10},
                                     {"a", "sort/y/4.otf", 20},
                                     {"d", "sort/z/1.ttf", 0}};
        TOVFontList list;
        list.SetSortType(TOVFontSortType::fstNone);
        list.BeginUpdate();
        for (const TFixture &f : fixtures) {
            QByteArray bytes = TSfntBuilder::Simple(f.Name).Build();
            bytes.append(QByteArray(f.Pad, '\0'));
            list.Add(FDir.Write(f.Path, bytes));
        }
        list.EndUpdate();
        list.SetSortType(sort);
        QCOMPARE(Names(list), order);
    }

    // Lists long enough to be keyed, checked and sorted on several threads, in every order,
    // from a shuffled start and from one sorted by another order: each neighbouring pair is
    // in order by the comparison itself. Copies (which share their keys with their
    // sources, also twice over in one list) sort alike.
    void longListsSortInEveryOrder_data() {
        QTest::addColumn<TOVFontSortType>("sort");
        QTest::newRow("name") << TOVFontSortType::fstName;
        QTest::newRow("file name") << TOVFontSortType::fstFileName;
        QTest::newRow("path") << TOVFontSortType::fstPath;
        QTest::newRow("size") << TOVFontSortType::fstSize;
        QTest::newRow("type") << TOVFontSortType::fstType;
    }
    void longListsSortInEveryOrder() {
        QFETCH(TOVFontSortType, sort);
        static TOVFontList master; // written and read once for every row
        if (master.Count() == 0) {
            master.SetSortType(TOVFontSortType::fstNone);
            master.BeginUpdate();
            const char *const words[] = {"alpha", "Beta", "gamma", "DELTA", "epsilon", "Zeta"};
            for (int i = 0; i < 4500; ++i) {
                const QString name = QStringLiteral("%1 %2 %3")
                                         .arg(QLatin1String(words[(i * 7) % 6]))
                                         .arg(QLatin1String(words[(i / 6) % 6]))
                                         .arg((i * 7919) % 997);
                QByteArray bytes = TSfntBuilder::Simple(name).Build();
                bytes.append(QByteArray((i * 31) % 7, '\0')); // sizes tie often
                master.Add(FDir.Write(QStringLiteral("long/%1/f%2.%3")
                                          .arg(i % 3)
                                          .arg((i * 4099) % 4500)
                                          .arg(i % 4 ? u"ttf" : u"otf"),
                                      bytes));
            }
            master.EndUpdate();
        }
        const auto inOrder = [sort](TOVFontInfo &A, TOVFontInfo &B) {
            const auto text = [sort](TOVFontInfo &R) {
                return sort == TOVFontSortType::fstFileName ? QFileInfo(R.FileName()).fileName()
                       : sort == TOVFontSortType::fstPath   ? R.FileName()
                                                            : R.GetName();
            };
            if (sort == TOVFontSortType::fstSize && A.FileSize() != B.FileSize())
                return A.FileSize() < B.FileSize();
            if (sort == TOVFontSortType::fstType && A.Format() != B.Format())
                return A.Format() < B.Format();
            return OVCompareText(text(A), text(B)) <= 0;
        };
        const auto check = [&](TOVFontList &List) {
            for (int i = 1; i < List.Count(); ++i)
                if (!inOrder(*List[i - 1], *List[i]))
                    return i;
            return 0;
        };
        for (TOVFontSortType start : {TOVFontSortType::fstNone, TOVFontSortType::fstSize}) {
            master.SetSortType(start);
            master.SetSortType(sort);
            QCOMPARE(check(master), 0);
        }
        // Two sorted runs one after the other: the one place out of order lies between
        // two of the ranges the check is cut into.
        TOVFontList copies;
        copies.SetSortType(TOVFontSortType::fstNone);
        copies.AddFonts(master);
        copies.AddFonts(master);
        copies.SetSortType(sort);
        QCOMPARE(check(copies), 0);
        copies.SetSortType(TOVFontSortType::fstSize);
        copies.SetSortType(sort);
        QCOMPARE(check(copies), 0);
        QCOMPARE(copies.Count(), 2 * master.Count());
        master.SetSortType(TOVFontSortType::fstNone);
    }

    // A long list is freed aside: once that is done, the resources its records added are
    // gone from the face table, and nothing else.
    void longListsFreeTheirResourcesAside() {
        const QString kept = FDir.Write("free/kept.ttf", TSfntBuilder::Simple("Kept").Build());
        TOVFontList other;
        other.Add(kept)->LoadFont();
        TOVFontList list;
        list.BeginUpdate();
        QStringList paths;
        for (int i = 0; i < 5000; ++i) {
            paths << FDir.Write(QStringLiteral("free/f%1.ttf").arg(i),
                                TSfntBuilder::Simple(QStringLiteral("F %1").arg(i)).Build());
            TOVFontInfo *record = list.Add(paths.back());
            record->SetAutoUnload(true);
            record->LoadFont();
        }
        list.EndUpdate();
        TOVFontTable &table = TOVFontTable::Instance();
        QVERIFY(table.Find(paths.first()) && table.Find(paths.last()));
        list.Clear();
        QCOMPARE(list.Count(), 0);
        QThreadPool::globalInstance()->waitForDone();
        for (const QString &path : std::as_const(paths))
            QVERIFY2(!table.Find(path), qPrintable(path));
        QVERIFY(table.Find(kept));
    }

    void sizeOrder999Before1000() {
        const QByteArray base = TSfntBuilder::Simple("Size").Build();
        QVERIFY(base.size() < 999);
        TOVFontList list;
        list.SetSortType(TOVFontSortType::fstSize);
        list.Add(FDir.Write("sz/1000.ttf", base + QByteArray(1000 - base.size(), '\0')));
        list.Add(FDir.Write("sz/999.ttf", base + QByteArray(999 - base.size(), '\0')));
        QCOMPARE(list[0]->FileSize(), quint32(999));
        QCOMPARE(list[1]->FileSize(), quint32(1000));
    }

    void changeNotices() {
        TOVFontList list;
        int notices = 0;
        list.OnChange = [&](TOVFontList *Sender) {
            QCOMPARE(Sender, &list);
            ++notices;
        };
        list.SetSortType(TOVFontSortType::fstName);
        QCOMPARE(notices, 0); // same value: no notice

        list.BeginUpdate();
        list.BeginUpdate();
        list.Add(FDir.Write("n/b.ttf", TSfntBuilder::Simple("B").Build()));
        list.Add(FDir.Write("n/a.ttf", TSfntBuilder::Simple("A").Build()));
        list.EndUpdate();
        QCOMPARE(notices, 0); // only the outermost EndUpdate notifies
        list.EndUpdate();
        QCOMPARE(notices, 1);
        QCOMPARE(Names(list), (QStringList{"A", "B"}));

        list.EndUpdate(); // unmatched: stays at 0, sorts and notifies all the same
        QVERIFY(!list.Updating());
        QCOMPARE(notices, 2);
    }

    void lookups() {
        TOVFontList list;
        const QString path = FDir.Write("look/A.TTF", TSfntBuilder::Simple("Looked Up").Build());
        TOVFontInfo *r = list.Add(path);
        QCOMPARE(list.IndexOfFileName(path), 0);
        // Linux file systems tell letter case apart: another case is another file.
        QCOMPARE(list.IndexOfFileName(path.toLower()), -1);
        QCOMPARE(list.IndexOf(r), 0);
    }

    // Names compare as the user's locale reads them, without regard to case.
    void findByName_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("expected");
        // The list, sorted by name: "Café Sans", "Éole", "Looked Up" twice.
        QTest::newRow("exact") << "Looked Up" << 2;
        QTest::newRow("other case: the first of two") << "LOOKED up" << 2;
        QTest::newRow("accented capital") << "éOLE" << 1;
        QTest::newRow("accent is not case") << "Cafe Sans" << -1;
        QTest::newRow("prefix is not the name") << "Looked" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void findByName() {
        QFETCH(QString, asked);
        QFETCH(int, expected);
        TOVFontList list;
        list.BeginUpdate();
        list.Add(FDir.Write("find/up1.ttf", TSfntBuilder::Simple("Looked Up").Build()));
        list.Add(FDir.Write("find/up2.ttf", TSfntBuilder::Simple("Looked Up").Build()));
        list.Add(FDir.Write("find/eole.ttf", TSfntBuilder::Simple("Éole").Build()));
        list.Add(FDir.Write("find/cafe.ttf", TSfntBuilder::Simple("Café Sans").Build()));
        list.EndUpdate();
        QCOMPARE(Names(list), (QStringList{"Café Sans", "Éole", "Looked Up", "Looked Up"}));
        QCOMPARE(list.Find(asked), expected);
        QCOMPARE(list.IndexOf(asked), expected);
    }

    void indexErrors() {
        TOVFontList list;
        list.Add(FDir.Write("idx/a.ttf", TSfntBuilder::Simple("I").Build()));
        OV_EXPECT_THROW(get, EOVListError, list.GetItems(1),
                        "List AIndex out of bounds(1): TOVFontList::GetItems()");
        OV_EXPECT_THROW(set, EOVListError, list.SetItems(-1, std::make_unique<TOVFontInfo>()),
                        "List AIndex out of bounds (-1): TOVFontList::SetItems()");
        OV_EXPECT_THROW(del, EOVRangeError, list.Delete(3), "List AIndex out of bounds(3)");
    }

    void assignMakesDeepCopies() {
        TOVFontList master;
        master.SetSortType(TOVFontSortType::fstPath);
        master.Add(FDir.Write("as/1.ttf", TSfntBuilder::Simple("One").Build()));
        master.Add(FDir.Write("as/2.ttf", TSfntBuilder::Simple("Two").Build()));
        master[0]->SetAutoUnload(true);
        TOVFontList copies;
        copies.Assign(master);
        QCOMPARE(copies.SortType(), TOVFontSortType::fstPath);
        QCOMPARE(Names(copies), Names(master));
        QVERIFY(copies[0] != master[0]);
        QVERIFY(copies[0]->AutoUnload());
        copies.PreventUnloadAll();
        QVERIFY(!copies[0]->AutoUnload());
        copies.AddFonts(master);
        QCOMPARE(copies.Count(), 4);
    }

    void addFontsStopsAtFirstError() {
        TOVFontList list;
        int notices = 0;
        list.OnChange = [&](TOVFontList *) {
            ++notices;
        };
        const QStringList files{FDir.Write("af/ok.ttf", TSfntBuilder::Simple("Ok").Build()),
                                FDir.Write("af/bad.ttf", QByteArray(5, 'x')),
                                FDir.Write("af/later.ttf", TSfntBuilder::Simple("Later").Build())};
        QVERIFY_THROWS_EXCEPTION(EOVFontError, list.AddFonts(files));
        QCOMPARE(Names(list), QStringList{"Ok"});
        QVERIFY(!list.Updating());
        QCOMPARE(notices, 1);
    }

    // Real fonts nobody here wrote.
    void notoCollectionNamesPerLanguage_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("name");
        QTest::newRow("english") << QByteArray("en_US.UTF-8") << "Noto Sans CJK KR";
        QTest::newRow("korean") << QByteArray("ko_KR.UTF-8") << "Noto Sans CJK KR";
    }
    void notoCollectionNamesPerLanguage() {
        QFETCH(QByteArray, locale);
        QFETCH(QString, name);
        const QString ttc = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
        if (!QFileInfo::exists(ttc))
            QSKIP("fonts-noto-cjk is not installed");
        SetUserLocale(locale.constData());
        TOVFontList list;
        list.Add(ttc);
        QVERIFY(list.Count() >= 5);
        const int kr = list.Find(name);
        QVERIFY(kr >= 0);
        bool korean = false;
        for (int i = 0; i < list[kr]->NamesCount(); ++i)
            korean |= list[kr]->GetNames(i).LanguageID == 1042;
        QVERIFY(korean);
        for (int i = 0; i < list.Count(); ++i)
            QCOMPARE(list[i]->CollectionIndex(), 0);
    }

    void nanumShowsHangulForKoreanUsers() {
        const QString ttf = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
        if (!QFileInfo::exists(ttf))
            QSKIP("fonts-nanum is not installed");
        SetUserLocale("ko_KR.UTF-8");
        TOVFontList list;
        TOVFontInfo *r = list.Add(ttf);
        QVERIFY(r);
        QCOMPARE(r->GetName(), QString::fromUtf8("나눔고딕"));
        QCOMPARE(r->GetEngName(), QString("NanumGothic"));
        SetUserLocale("en_US.UTF-8");
        QCOMPARE(r->GetName(), QString("NanumGothic"));
    }

    void everySystemFontReads() {
        QStringList files;
        QDirIterator it("/usr/share/fonts", {"*.ttf", "*.otf", "*.ttc", "*.TTF", "*.OTF", "*.TTC"},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        if (files.isEmpty())
            QSKIP("no fonts under /usr/share/fonts");
        TOVFontList list;
        list.BeginUpdate();
        for (const QString &f : std::as_const(files)) {
            try {
                list.Add(f);
            } catch (const EOVFontError &e) {
                QFAIL(qPrintable(e.FileName + ": " + e.Message));
            }
        }
        list.EndUpdate();
        QVERIFY(list.Count() > 0);
        for (int i = 0; i < list.Count(); ++i)
            QVERIFY2(!list[i]->GetName().isEmpty(), qPrintable(list[i]->FileName()));
    }
};

QTEST_GUILESS_MAIN(TestFontList)
#include "tst_fontlist.moc"
