#pragma once
// The byte streams of the font record cache: numbers little-endian, texts as a length in
// UTF-16 units and then the units. The reader checks every read against what is left
// before it reads (with subtraction, so a lying length cannot wrap around), and once a
// read failed every later one fails too: a parser reads a whole entry and looks at Ok()
// once at its end.

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <cstring>
#include <unordered_set>

// Texts met while records are made from the cache, so that equal ones are one string:
// a family named as its full name, "Regular", a foundry's notice and version on every
// face of a folder. One pool serves one thread.
class TOVTextPool {
public:
    // The pooled text equal to the UTF-16 units at Data (any alignment).
    QString Take(const char *Data, qsizetype Units);

private:
    struct THash {
        using is_transparent = void;
        size_t operator()(QStringView Text) const { return qHash(Text); }
    };
    struct TEqual {
        using is_transparent = void;
        bool operator()(QStringView A, QStringView B) const { return A == B; }
    };
    std::unordered_set<QString, THash, TEqual> FTexts;
};

class TOVCacheWriter {
public:
    void U8(quint8 Value) { FBytes.append(char(Value)); }
    void U16(quint16 Value) { Put(Value); }
    void U32(quint32 Value) { Put(Value); }
    void U64(quint64 Value) { Put(Value); }
    void I64(qint64 Value) { Put(quint64(Value)); }
    void Bool(bool Value) { U8(Value ? 1 : 0); }
    void Text(const QString &Value);
    void Bytes(QByteArrayView Value);
    // A length field to be filled in later: its position.
    qsizetype Reserve32();
    void Fill32(qsizetype At, quint32 Value);
    qsizetype Size() const { return FBytes.size(); }
    QByteArray &Data() { return FBytes; }

private:
    template <typename T> void Put(T Value) {
        char bytes[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = char(Value >> (8 * i));
        FBytes.append(bytes, qsizetype(sizeof(T)));
    }
    QByteArray FBytes;
};

class TOVCacheReader {
public:
    explicit TOVCacheReader(QByteArrayView Bytes)
        : FBytes(Bytes) {}

    bool Ok() const { return FOk; }
    qsizetype Pos() const { return FPos; }
    qsizetype Left() const { return FOk ? FBytes.size() - FPos : 0; }
    bool AtEnd() const { return Left() == 0; }
    // Marks the stream bad: a value read was not one the format allows.
    void Fail() { FOk = false; }

    quint8 U8() { return Get<quint8>(); }
    quint16 U16() { return Get<quint16>(); }
    quint32 U32() { return Get<quint32>(); }
    quint64 U64() { return Get<quint64>(); }
    qint64 I64() { return qint64(Get<quint64>()); }
    // 0 or 1; anything else fails the stream.
    bool Bool();
    // A text, from Pool when given.
    QString Text(TOVTextPool *Pool = nullptr);
    // A text's units as they lie in the stream (UTF-16, little-endian, any alignment).
    QByteArrayView TextBytes();
    QByteArrayView Bytes();
    // The next N bytes as a stream of their own; this one moves past them.
    TOVCacheReader Sub(quint32 N);
    // A count of elements each taking at least MinBytes: fails the stream when what is
    // left cannot hold that many, so a lying count allocates nothing.
    quint32 Count(qsizetype MinBytes);

private:
    template <typename T> T Get() {
        if (Left() < qsizetype(sizeof(T))) {
            FOk = false;
            return 0;
        }
        T value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= T(T(quint8(FBytes[FPos + qsizetype(i)])) << (8 * i));
        FPos += qsizetype(sizeof(T));
        return value;
    }
    QByteArrayView FBytes;
    qsizetype FPos = 0;
    bool FOk = true;
};
