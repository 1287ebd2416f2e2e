#include "ui/textlines.h"

#include <QRegularExpression>

QStringList OVTextLines(const QString &Text) {
    static const QRegularExpression breaks(u"\r\n|\r|\n"_qs);
    QStringList lines = Text.split(breaks);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}
