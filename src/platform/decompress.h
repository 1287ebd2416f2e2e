#pragma once
// Decompression of the streams web fonts keep their tables in: zlib (RFC 1950) for each
// table of a WOFF file, one brotli stream (RFC 7932) for all tables of a WOFF2 file.
//
// The caller pulls the output piece by piece and names how much it wants, so nothing is
// ever decoded beyond what it asked for: a stream that would expand to gigabytes costs no
// more than the bytes taken from it. The decoders' own memory is bounded too (zlib's
// 32 KiB window; brotli's window of at most 16 MiB, its large-window extension off).

#include <QByteArrayView>

#include <memory>

class TOVDecompressStream {
public:
    enum class TKind { Zlib, Brotli };
    enum class TState {
        Running,   // more output may follow
        Finished,  // the stream ended properly
        Truncated, // the input ended inside the stream
        Invalid,   // the data is not a valid stream of its kind
    };

    // Input must outlive the stream.
    TOVDecompressStream(TKind Kind, QByteArrayView Input);
    ~TOVDecompressStream();
    TOVDecompressStream(const TOVDecompressStream &) = delete;
    TOVDecompressStream &operator=(const TOVDecompressStream &) = delete;

    // Up to Max bytes of output into Dest (nullptr: decoded and thrown away); fewer only
    // when the stream ended or failed, which State() then tells.
    qint64 Read(char *Dest, qint64 Max);
    TState State() const;
    // Output bytes produced so far.
    qint64 Produced() const;
    // Input bytes the decoder has taken so far.
    qint64 Consumed() const;

private:
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};
