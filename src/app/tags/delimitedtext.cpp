#include "app/tags/delimitedtext.h"

QStringList OVSplitDelimited(QStringView Text, QChar Delimiter, QChar Quote) {
    QStringList Result;
    const qsizetype N = Text.size();
    qsizetype I = 0;
    while (I < N) {
        QString Item;
        if (Text[I] == Quote) {
            ++I;
            while (I < N) {
                if (Text[I] == Quote) {
                    if (I + 1 < N && Text[I + 1] == Quote) {
                        Item += Quote;
                        I += 2;
                        continue;
                    }
                    ++I; // the closing quote
                    break;
                }
                Item += Text[I++];
            }
        } else {
            const qsizetype Start = I;
            while (I < N && Text[I] != Delimiter)
                ++I;
            Item = Text.sliced(Start, I - Start).toString();
        }
        Result.append(Item);
        if (I < N && Text[I] == Delimiter) {
            ++I;
            if (I == N)
                Result.append(QString());
        }
    }
    return Result;
}

QString OVJoinDelimited(const QStringList &Strings, QChar Delimiter, QChar Quote) {
    if (Strings.size() == 1 && Strings.front().isEmpty())
        return QString(2, Quote);
    QString Result;
    for (qsizetype I = 0; I < Strings.size(); ++I) {
        if (I > 0)
            Result += Delimiter;
        const QString &S = Strings[I];
        if (S.contains(Quote) || S.contains(Delimiter)) {
            Result += Quote;
            for (QChar C : S) {
                if (C == Quote)
                    Result += Quote;
                Result += C;
            }
            Result += Quote;
        } else {
            Result += S;
        }
    }
    return Result;
}
