#include "benchcorpus.h"

#include "support/sfntwriter.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <random>

namespace {

bool IsSfntFileName(const QString &Name) {
    return Name.endsWith(u".ttf", Qt::CaseInsensitive) ||
           Name.endsWith(u".otf", Qt::CaseInsensitive) ||
           Name.endsWith(u".ttc", Qt::CaseInsensitive);
}

// Members of a collection (1 for a single font), from the collection header.
int FacesIn(const QString &Path) {
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("ttcf"))
        return 1;
    return int(qFromBigEndian<quint32>(head.constData() + 8));
}

// Fixture names are built from syllables, so that names share prefixes and the sort has
// real work, with a spelling per script for the localized records.
struct TSyllable {
    const char16_t *Latin;
    const char16_t *Kana;
    const char16_t *Hangul;
    const char16_t *Han;
    const char16_t *Cyrillic;
};

const TSyllable Syllables[] = {
    {u"Ka", u"カ", u"카", u"卡", u"Ка"},   {u"Ri", u"リ", u"리", u"里", u"Ри"},
    {u"Mo", u"モ", u"모", u"莫", u"Мо"},   {u"Sa", u"サ", u"사", u"萨", u"Са"},
    {u"Ne", u"ネ", u"네", u"内", u"Не"},   {u"To", u"ト", u"토", u"托", u"То"},
    {u"Vi", u"ヴィ", u"비", u"维", u"Ви"}, {u"Lu", u"ル", u"루", u"卢", u"Лу"},
    {u"Po", u"ポ", u"포", u"波", u"По"},   {u"Da", u"ダ", u"다", u"达", u"Да"},
    {u"Fe", u"フェ", u"페", u"费", u"Фе"}, {u"Go", u"ゴ", u"고", u"戈", u"Го"},
    {u"Mi", u"ミ", u"미", u"米", u"Ми"},   {u"Ra", u"ラ", u"라", u"拉", u"Ра"},
    {u"Su", u"ス", u"수", u"苏", u"Су"},   {u"No", u"ノ", u"노", u"诺", u"Но"},
    {u"Te", u"テ", u"테", u"特", u"Те"},   {u"Ha", u"ハ", u"하", u"哈", u"Ха"},
    {u"Zu", u"ズ", u"주", u"祖", u"Зу"},   {u"Be", u"ベ", u"베", u"贝", u"Бе"},
};
constexpr int SyllableCount = int(std::size(Syllables));

const char16_t *const Styles[] = {u"Regular", u"Bold",      u"Italic",       u"Bold Italic",
                                  u"Light",   u"Medium",    u"SemiBold",     u"Black",
                                  u"Thin",    u"Condensed", u"Light Italic", u"ExtraBold"};
constexpr int StyleCount = int(std::size(Styles));

struct TLanguage {
    quint16 LangID;
    const char16_t *TSyllable::*Spelling;
    const char16_t *Regular; // "Regular" in the language
};

const TLanguage OtherLanguages[] = {
    {1041, &TSyllable::Kana, u"標準"},    {1042, &TSyllable::Hangul, u"보통"},
    {2052, &TSyllable::Han, u"常规"},     {1031, &TSyllable::Latin, u"Standard"},
    {1036, &TSyllable::Latin, u"Normal"}, {1049, &TSyllable::Cyrillic, u"Обычный"},
    {1034, &TSyllable::Latin, u"Normal"}, {1040, &TSyllable::Latin, u"Normale"},
};

const TTestEncoding EncodingChoices[] = {{0, 3}, {0, 4}, {0, 5}, {1, 0}, {3, 1}, {3, 10}};

TSfntBuilder FixtureFont(std::mt19937 &Rng, int Serial) {
    auto pick = [&](int N) {
        return int(Rng() % unsigned(N));
    };

    int parts[3];
    const int syllables = 2 + pick(3);
    for (int i = 0; i < 3; ++i)
        parts[i] = pick(SyllableCount);
    auto spell = [&](const char16_t *TSyllable::*Field, int From, int Count) {
        QString s;
        for (int i = From; i < From + Count; ++i)
            s += QString::fromUtf16(Syllables[parts[i % 3]].*Field);
        return s;
    };
    // "Karimo Sane": a word of syllables, sometimes a second word; the serial keeps
    // families apart the way real collections have near-duplicates.
    QString family = spell(&TSyllable::Latin, 0, syllables);
    if (pick(2))
        family += u' ' + spell(&TSyllable::Latin, 1, 2);
    family += u' ' + QString::number(Serial % 97);
    const QString style = QString::fromUtf16(Styles[pick(StyleCount)]);
    const QString full = style == u"Regular" ? family : family + u' ' + style;
    const QString postScript = QString(family).remove(u' ') + u'-' + QString(style).remove(u' ');
    const QString version =
        QStringLiteral("Version %1.%2").arg(1 + pick(3)).arg(pick(1000), 3, 10, QChar(u'0'));

    TSfntBuilder f;
    if (Serial % 10 == 9)
        f.Version = 0x4F54544F; // "OTTO"
    f.TableCount = 12 + pick(9);

    // Records in the order fonts store them: platform, encoding, language, name ID.
    auto mac = [](quint16 NameID, const QString &Text) {
        TTestNameRecord r;
        r.PlatformID = 1;
        r.EncodingID = 0;
        r.LanguageID = 0;
        r.NameID = NameID;
        r.Bytes = Text.toLatin1();
        return r;
    };
    f.Names = {mac(1, family), mac(2, style), mac(4, full)};

    QList<TLanguage> languages;
    QList<int> order = {0, 1, 2, 3, 4, 5, 6, 7};
    std::shuffle(order.begin(), order.end(), Rng);
    languages << OtherLanguages[order[0]];
    if (pick(2))
        languages << OtherLanguages[order[1]];
    languages << TLanguage{1033, &TSyllable::Latin, u"Regular"};
    std::sort(languages.begin(), languages.end(),
              [](const TLanguage &A, const TLanguage &B) { return A.LangID < B.LangID; });

    for (const TLanguage &lang : std::as_const(languages)) {
        const quint16 id = lang.LangID;
        if (id == 1033) {
            f.Names << WinName(0, QStringLiteral("Copyright (c) 20%1 Fixture Type Foundry. All "
                                                 "rights reserved.")
                                      .arg(10 + pick(15)))
                    << WinName(1, family) << WinName(2, style)
                    << WinName(3, QStringLiteral("FTF: %1: %2").arg(full, version))
                    << WinName(4, full) << WinName(5, version) << WinName(6, postScript);
            if (pick(2))
                f.Names << WinName(
                    7, family + QStringLiteral(" is a trademark of Fixture Type Foundry."));
            f.Names << WinName(8, QStringLiteral("Fixture Type Foundry"))
                    << WinName(9, QStringLiteral("A. Designer, B. Designer"))
                    << WinName(11, QStringLiteral("https://fonts.example.org/"))
                    << WinName(13, QStringLiteral("This Font Software is licensed under the "
                                                  "Example Font License, Version 1.1. This "
                                                  "license is available with a FAQ at: "
                                                  "https://fonts.example.org/license"))
                    << WinName(14, QStringLiteral("https://fonts.example.org/license"));
        } else {
            const QString localFamily = spell(lang.Spelling, 0, syllables);
            const QString localStyle =
                style == u"Regular" ? QString::fromUtf16(lang.Regular) : style;
            f.Names << WinName(1, localFamily, id) << WinName(2, localStyle, id)
                    << WinName(4, localFamily + u' ' + localStyle, id);
        }
    }

    const int encodings = 4 + pick(3);
    QList<int> chosen = {4}; // (3, 1): every Windows font has it
    QList<int> rest = {0, 1, 2, 3, 5};
    std::shuffle(rest.begin(), rest.end(), Rng);
    chosen += rest.mid(0, encodings - 1);
    std::sort(chosen.begin(), chosen.end());
    f.Encodings.clear();
    for (int i : std::as_const(chosen))
        f.Encodings << EncodingChoices[i];
    return f;
}

} // namespace

void TBenchCorpus::SetFiles(const QStringList &Names) {
    Files = Names;
    NativeFiles.clear();
    FileFaces.clear();
    Faces = 0;
    for (const QString &name : Names) {
        NativeFiles.push_back(QFile::encodeName(name));
        FileFaces.push_back(FacesIn(name));
        Faces += FileFaces.back();
    }
}

TBenchCorpus TBenchCorpus::FromTree(const QString &Label, const QString &Root) {
    TBenchCorpus corpus;
    corpus.Label = Label;
    QStringList names;
    QSet<QString> seen;
    QDirIterator it(Root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!IsSfntFileName(path))
            continue;
        const QString real = QFileInfo(path).canonicalFilePath();
        if (real.isEmpty() || seen.contains(real))
            continue;
        seen.insert(real);
        names << path;
    }
    names.sort();
    corpus.SetFiles(names);
    return corpus;
}

TBenchCorpus TBenchCorpus::Fixtures(const QString &Label, int Count) {
    TBenchCorpus corpus;
    corpus.Label = Label;
    corpus.FDir = std::make_shared<QTemporaryDir>();
    if (!corpus.FDir->isValid())
        return corpus;
    std::mt19937 rng(20240601);
    QStringList names;
    for (int i = 0; i < Count; ++i) {
        const TSfntBuilder font = FixtureFont(rng, i);
        const QString path =
            corpus.FDir->filePath(QStringLiteral("fixture-%1.%2")
                                      .arg(i, 5, 10, QChar(u'0'))
                                      .arg(font.Version == 0x4F54544F ? u"otf" : u"ttf"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(font.Build()) < 0)
            return {};
        names << path;
    }
    corpus.SetFiles(names);
    return corpus;
}

void TBenchCorpus::WarmPageCache() const {
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (const QString &name : Files) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            continue;
        while (f.read(buffer.data(), buffer.size()) > 0) {
        }
    }
}
