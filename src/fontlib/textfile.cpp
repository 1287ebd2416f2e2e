#include "fontlib/textfile.h"

#include "platform/atomicfile.h"
#include "platform/oslocale.h"
#include "platform/readonlyfile.h"

#include <QFileInfo>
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

namespace {

// Why a file could not be opened for reading, told from what stands at its path.
QString OpenFailure(const QString &FileName) {
    const QFileInfo info(FileName);
    if (!info.exists())
        return u"Cannot open file: No such file or directory"_qs;
    if (!info.isFile())
        return u"Cannot open file: Not a regular file"_qs;
    if (!info.isReadable())
        return u"Cannot open file: Permission denied"_qs;
    return u"Cannot open file"_qs;
}

} // namespace

QByteArray OVLoadFileBytes(const QString &FileName, qint64 MaxSize) {
    TOVReadOnlyFile file;
    if (!file.Open(FileName))
        throw EOVFileError(FileName, OpenFailure(FileName));
    if (file.Size() > MaxSize)
        throw EOVFileError(FileName, u"File is larger than %1 MB"_qs.arg(MaxSize / (1024 * 1024)));
    QByteArray bytes(file.Size(), Qt::Uninitialized);
    const qint64 got = file.ReadAt(0, bytes.data(), bytes.size());
    if (got < 0)
        throw EOVFileError(FileName, u"Cannot read file: Input/output error"_qs);
    // A file cut short while it was read gives what it still held.
    bytes.truncate(got);
    return bytes;
}

void OVSaveFileBytes(const QString &FileName, QByteArrayView Bytes) {
    const TOVWriteResult result = OVWriteFileAtomically(FileName, Bytes);
    if (!result.Ok())
        throw EOVFileError(FileName, u"Cannot write file: "_qs + result.Error);
}

QStringList OVLoadTextLines(const QString &FileName, TOVTextFallback Fallback) {
    return OVSplitLines(OVDecodeText(OVLoadFileBytes(FileName), Fallback));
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
    OVSaveFileBytes(FileName, OVEncodeTextLines(Lines));
}
