#pragma once
// The update file the maker publishes, and the comparison of its release with the
// running one. The file is text; lines end in CR LF, LF or CR:
//
//   OVUPDATEINFO1...    the marker; the rest of the line is ignored
//   201105161430        build stamp of the newest release: year, month, day, hour, minute
//   2.6.0.1200          its version text, shown to the user
//   ...                 further lines are ignored

#include <QString>

#include <optional>

struct TOVUpdateFile {
    QString BuildStamp;
    QString VersionText;

    // The release a downloaded text names; nothing when it is no update file: fewer
    // than three lines, no marker (compared exactly, with case) or a stamp that is not
    // twelve digits.
    static std::optional<TOVUpdateFile> Parse(const QString &Text);
};

// Twelve ASCII digits, as the main program's build stamp is written.
bool OVIsBuildStamp(const QString &Stamp);

// Whether the published stamp names a later release than the running one; false unless
// both are stamps (OVIsBuildStamp): twelve digits sort as text in the order of time, while
// a stamp of another shape could sort after every release (a letter sorts after any
// digit) and announce an update forever.
bool OVIsNewerBuild(const QString &Published, const QString &Running);
