#pragma once
// One HTTP/1.1 GET on a socket of the calling thread, read as the bytes arrive and held
// within fixed bounds: the head (status line, headers, trailers) and the body each have a
// most, and nothing is buffered beyond one read of the socket. A server that sends without
// end, headers or body, is refused as soon as it passes a bound; one that is slow is cut
// off at the deadline, at once, since no other thread holds the connection.
//
// Qt's network access manager is not used for this: in Qt 6.4 it reads a response's
// headers in its own thread with no bound, and destroying the manager waits five more
// seconds for that thread, so a server sending endless headers held the checker past its
// time and grew its memory for as long as it ran.
//
//     TOVHttpAnswer A = OVHttpGet(Url, QNetworkProxy::NoProxy, QDeadlineTimer(10000), {}, "x");
//     if (A.Complete && A.Status == 200) Use(A.Body);

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <QUrl>

struct TOVHttpBounds {
    qsizetype MaxHead = 16 * 1024; // status line, headers and trailers together
    qint64 MaxBody = 64 * 1024;    // a larger body is refused
};

// Reads one response from its bytes, fed as they come. Only a success (2xx) is read
// through its body; any other response ends with its head, as nothing of its body is
// needed. The body must arrive as the head frames it: its length, chunks, or all up to
// the close. A response encoded (compressed) is refused: the request asks for none.
class TOVHttpResponseReader {
public:
    enum class TState : quint8 { rsReading, rsDone, rsFailed };

    explicit TOVHttpResponseReader(const TOVHttpBounds &Bounds = {});

    // Takes the next bytes; the state after them. Bytes after the end are ignored.
    TState Feed(QByteArrayView Bytes);
    // The server closed the connection: a body read up to the close is whole, anything
    // else still being read is cut off.
    TState Closed();

    TState State() const { return FState; }
    int Status() const { return FStatus; }
    // The value of the first header Name (any letter case), trimmed; empty without one.
    QByteArray Header(QByteArrayView Name) const;
    const QByteArray &Body() const { return FBody; }

private:
    enum class TPart : quint8 {
        ptStatus,
        ptHeaders,
        ptLength,
        ptUntilClose,
        ptChunkSize,
        ptChunkData,
        ptChunkEnd,
        ptTrailers
    };

    TState Fail();
    TState Finish();
    // A whole line of the head or of the chunk framing, without its line end.
    bool TakeLine(const QByteArray &Line);
    bool TakeStatusLine(const QByteArray &Line);
    bool TakeHeaderLine(const QByteArray &Line);
    bool StartBody();
    bool TakeBody(QByteArrayView Bytes);

    TOVHttpBounds FBounds;
    TState FState = TState::rsReading;
    TPart FPart = TPart::ptStatus;
    int FStatus = 0;
    QList<std::pair<QByteArray, QByteArray>> FHeaders;
    QByteArray FLine;        // the line being read
    qsizetype FHeadSize = 0; // bytes of head and trailers so far
    qint64 FRemaining = 0;   // of the body by its length, or of the chunk being read
    QByteArray FBody;
};

// What one GET brought.
struct TOVHttpAnswer {
    bool Complete = false; // a whole response within the bounds, before the deadline
    int Status = 0;
    QByteArray ContentType;
    QByteArray Location;
    QByteArray Body; // of a success only
};

// GETs Url (http or https) through Proxy (NoProxy: directly; an HTTP proxy takes a plain
// http request whole and tunnels https; SOCKS 5 tunnels both), sending UserAgent, asking
// for the body as it is and closing the connection after it. Waits in a local event loop
// of this thread, which keeps serving its other sockets and timers, until the answer is
// whole, refused, failed or Deadline has passed.
TOVHttpAnswer OVHttpGet(const QUrl &Url, const QNetworkProxy &Proxy, const QDeadlineTimer &Deadline,
                        const TOVHttpBounds &Bounds, QByteArrayView UserAgent);
