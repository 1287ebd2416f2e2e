#pragma once
// The JSON the command-line verbs print.

#include <QString>
#include <QTextStream>

#include <vector>

// A small JSON writer that keeps keys in the order they are written, so the output
// reads like the record it describes.
class TJsonWriter {
public:
    explicit TJsonWriter(QTextStream &Out)
        : FOut(Out) {}

    void BeginObject() { Open(u'{'); }
    void EndObject() { Close(u'}'); }
    void BeginArray() { Open(u'['); }
    void EndArray() { Close(u']'); }
    void Key(const char *Name) {
        Separate();
        FOut << '"' << Name << "\": ";
        FAfterKey = true;
    }
    void Value(const QString &Text) {
        Separate();
        FOut << Quote(Text);
    }
    void Value(qint64 Number) {
        Separate();
        FOut << Number;
    }
    // Up to ten significant digits: a 16.16 fixed-point coordinate exactly.
    void Value(double Number) {
        Separate();
        FOut << QString::number(Number, 'g', 10);
    }
    void Value(bool Flag) {
        Separate();
        FOut << (Flag ? "true" : "false");
    }
    void Null() {
        Separate();
        FOut << "null";
    }
    template <typename T> void Field(const char *Name, const T &V) {
        Key(Name);
        Value(V);
    }

    static QString Quote(const QString &Text) {
        QString s;
        s.reserve(Text.size() + 2);
        s += u'"';
        for (QChar c : Text) {
            switch (c.unicode()) {
            case '"':
                s += QLatin1String("\\\"");
                break;
            case '\\':
                s += QLatin1String("\\\\");
                break;
            case '\n':
                s += QLatin1String("\\n");
                break;
            case '\r':
                s += QLatin1String("\\r");
                break;
            case '\t':
                s += QLatin1String("\\t");
                break;
            default:
                if (c.unicode() < 0x20)
                    s += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
                else
                    s += c;
            }
        }
        s += u'"';
        return s;
    }

private:
    void Open(QChar Bracket) {
        Separate();
        FOut << Bracket;
        FFirst.push_back(true);
    }
    void Close(QChar Bracket) {
        FFirst.pop_back();
        FOut << Bracket;
    }
    void Separate() {
        if (FAfterKey) {
            FAfterKey = false;
            return;
        }
        if (FFirst.empty())
            return;
        if (!FFirst.back())
            FOut << ", ";
        FFirst.back() = false;
    }

    QTextStream &FOut;
    std::vector<bool> FFirst;
    bool FAfterKey = false;
};
