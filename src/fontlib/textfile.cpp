#include "fontlib/textfile.h"

#include "platform/oslocale.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

EOVFileError::EOVFileError(const QString &FileName, const QString &Message)
    : std::runtime_error((Message + u": "_qs + FileName).toStdString())
    , FileName(FileName)
    , Message(Message) {}

QString OVDecodeText(QByteArrayView Bytes, TOVTextFallback Fallback) {
    const auto starts = [&](std::initializer_list<unsigned char> Mark) {
        if (Bytes.size() < qsizetype(Mark.size()))
            return false;
        qsizetype i = 0;
        for (unsigned char c : Mark)
            if (static_cast<unsigned char>(Bytes[i++]) != c)
                return false;
        return true;
    };
    const auto decode = [](QStringConverter::Encoding Encoding, QByteArrayView Data) {
        QStringDecoder decoder(Encoding, QStringConverter::Flag::Stateless);
        return QString(decoder(Data));
    };
    if (starts({0xEF, 0xBB, 0xBF}))
        return decode(QStringConverter::Utf8, Bytes.sliced(3));
    if (starts({0xFF, 0xFE}))
        return decode(QStringConverter::Utf16LE, Bytes.sliced(2));
    if (starts({0xFE, 0xFF}))
        return decode(QStringConverter::Utf16BE, Bytes.sliced(2));
    if (Fallback == TOVTextFallback::tfUtf8)
        return decode(QStringConverter::Utf8, Bytes);
    return OVDecodeCodePage(OVAnsiCodePage(), Bytes);
}

QStringList OVSplitLines(const QString &Text) {
    QStringList lines;
    const qsizetype n = Text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && Text[i] != u'\r' && Text[i] != u'\n')
            ++i;
        lines.append(Text.mid(start, i - start));
        if (i < n && Text[i] == u'\r')
            ++i;
        if (i < n && Text[i] == u'\n')
            ++i;
    }
    return lines;
}

QStringList OVLoadTextLines(const QString &FileName, TOVTextFallback Fallback) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EOVFileError(FileName, u"Cannot open file: "_qs + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EOVFileError(FileName, u"Cannot read file: "_qs + file.errorString());
    return OVSplitLines(OVDecodeText(bytes, Fallback));
}

QByteArray OVEncodeTextLines(const QStringList &Lines) {
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString &line : Lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

void OVSaveTextLines(const QString &FileName, const QStringList &Lines) {
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EOVFileError(FileName, u"Cannot create file: "_qs + file.errorString());
    const QByteArray bytes = OVEncodeTextLines(Lines);
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        throw EOVFileError(FileName, u"Cannot write file: "_qs + why);
    }
    if (!file.commit())
        throw EOVFileError(FileName, u"Cannot write file: "_qs + file.errorString());
}
