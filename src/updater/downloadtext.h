#pragma once
// DownloadText: the whole body of a short text file on the web, or nothing. The update
// checker asks for one small file; anything that does not look like that file (too big,
// not text, an error page, too slow) counts as no answer, so a broken or hostile server
// can make the check end quietly but never hold or flood it: whatever a server sends,
// the checker keeps at most a few dozen KiB of it (updater/httpget.h).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

struct TOVDownloadLimits {
    int TimeoutMs = 10000;       // for the whole exchange, redirects included
    int MaxRedirects = 5;        // more is taken for a loop
    qint64 MaxBytes = 64 * 1024; // a larger body is refused
};

// Fetches Address (http or https only) through the proxy the system's settings name (none
// for the machine itself), without a cache, following redirects that are not less safe
// (never https to http). The body is returned when it is text (OVDownloadedText); on any
// failure, refusal or time-out the result is empty. Blocks the calling thread's events in
// a local loop until done, within the time limit.
QString DownloadText(const QString &Address, const TOVDownloadLimits &Limits = {});

// The text of a body with the given Content-Type header, or nothing when it is not text:
// the type must say text (or be absent, or the generic type servers give a file of unknown
// extension), and the bytes must be UTF-8 (a byte-order mark is dropped) without control
// characters other than tab, line feed and carriage return.
std::optional<QString> OVDownloadedText(const QByteArray &ContentType, QByteArrayView Body);
