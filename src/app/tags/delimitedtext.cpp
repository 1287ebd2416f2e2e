#include "app/tags/delimitedtext.h"

QStringList OVSplitDelimited(QStringView Text, QChar Delimiter, QChar Quote) {
    QStringList result;
    const qsizetype n = Text.size();
    qsizetype i = 0;
    while (i < n) {
        QString item;
        if (Text[i] == Quote) {
            ++i;
            while (i < n) {
                if (Text[i] == Quote) {
                    if (i + 1 < n && Text[i + 1] == Quote) {
                        item += Quote;
                        i += 2;
                        continue;
                    }
                    ++i; // the closing quote
                    break;
                }
                item += Text[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && Text[i] != Delimiter)
                ++i;
            item = Text.sliced(start, i - start).toString();
        }
        result.append(item);
        if (i < n && Text[i] == Delimiter) {
            ++i;
            if (i == n)
                result.append(QString());
        }
    }
    return result;
}

QString OVJoinDelimited(const QStringList &Strings, QChar Delimiter, QChar Quote) {
    if (Strings.size() == 1 && Strings.front().isEmpty())
        return QString(2, Quote);
    QString result;
    for (qsizetype i = 0; i < Strings.size(); ++i) {
        if (i > 0)
            result += Delimiter;
        const QString &s = Strings[i];
        if (s.contains(Quote) || s.contains(Delimiter)) {
            result += Quote;
            for (QChar c : s) {
                if (c == Quote)
                    result += Quote;
                result += c;
            }
            result += Quote;
        } else {
            result += s;
        }
    }
    return result;
}
