#pragma once
// The job that the main program hands to the installer (glyphdrop) in a shared memory
// block, and the results the installer writes back over it.
//
// The block holds one UTF-16 text in the machine's byte order, without byte-order mark,
// ended by a NUL unit: one line per font, each "path" TAB "value" CR LF. The path is the
// font file's full path (for a Type 1 font the .pfm). On the way in the value is the
// name to register the font under (install) or its display name (uninstall); on the way
// back it is a result code, or the value as it came for a line not processed.
//
// A path or value cannot hold TAB, CR, LF or NUL; a value should not be empty, so that
// the results fit into a block no larger than the job.

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

struct TOVInstallJobLine {
    QString FileName;
    QString Value;
    bool operator==(const TOVInstallJobLine &) const = default;
};

// Result codes.
inline constexpr QLatin1String OVResultDone("1");           // installed / uninstalled
inline constexpr QLatin1String OVResultFailed("0");         // nothing changed
inline constexpr QLatin1String OVResultFileStepFailed("2"); // uninstalled, file step failed

class TOVInstallJob {
public:
    QList<TOVInstallJobLine> Lines;

    // "/OrvelFontMappedFile_<Tick>", the shared memory name of one job.
    static QString BlockName(qint64 Tick);
    static bool IsBlockName(const QString &Name);

    // The lines, each ended by CR LF.
    QString Text() const;
    // The block's content: Text() in UTF-16 and a NUL unit; its size is the block size.
    QByteArray Block() const;

    // Reads a job strictly: every line "path TAB value" (a non-empty path, exactly one
    // TAB) ended by CR LF, no CR or LF elsewhere, valid UTF-16. Nothing on any fault.
    static std::optional<TOVInstallJob> FromText(QStringView Text);
    // Reads the text up to the first NUL unit of a block of Size bytes; a block without
    // NUL is not a job.
    static std::optional<TOVInstallJob> FromBlock(const char *Data, qsizetype Size);

    // True when the results, whatever they turn out to be, fit into Size bytes: the
    // installer checks this before it changes anything.
    bool ResultsFit(qsizetype Size) const;
    // Writes Text() and its NUL over the start of the block; false, writing nothing,
    // when they do not fit.
    bool WriteBlock(char *Data, qsizetype Size) const;
};
