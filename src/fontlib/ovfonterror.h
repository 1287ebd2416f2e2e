#pragma once
// Exceptions of the font model.

#include <QString>

#include <stdexcept>

// Raised by the font file reader for a file that cannot be read or is not plausible.
// ErrorCode: 1 cannot open, 2 no sfnt header, 3 bad collection member offset,
// 4 implausible tables, 5 no collection header, 6 not a collection, 7 bad file date.
class EOVFontError : public std::runtime_error {
public:
    EOVFontError(int Code, const QString &FileName, const QString &Message);

    QString FileName;
    QString Message;
    int ErrorCode = 0;
};

// An index outside a list's range (the class library's range error).
class EOVRangeError : public std::out_of_range {
public:
    explicit EOVRangeError(const QString &Message);
    QString Message;
};

// A general list failure (the class library's base exception).
class EOVListError : public std::runtime_error {
public:
    explicit EOVListError(const QString &Message);
    QString Message;
};
