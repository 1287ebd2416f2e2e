#include "platform/decompress.h"

#include <brotli/decode.h>
#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

// Each call to a decoder is given at most this much input or output: the counts zlib
// takes are 32-bit.
constexpr qint64 MaxStep = qint64(1) << 30;

// Output thrown away is decoded into this scratch.
constexpr qint64 ScratchSize = 16384;

} // namespace

struct TOVDecompressStream::TPrivate {
    TKind Kind;
    QByteArrayView Input;
    TState State = TState::Running;
    qint64 Produced = 0;
    qint64 Consumed = 0;
    z_stream Zlib{};
    bool ZlibOpen = false;
    BrotliDecoderState *Brotli = nullptr;
    char Scratch[ScratchSize];

    // One step of at most N bytes into Dest; the bytes produced.
    qint64 Step(char *Dest, qint64 N);
};

TOVDecompressStream::TOVDecompressStream(TKind Kind, QByteArrayView Input)
    : d(std::make_unique<TPrivate>()) {
    d->Kind = Kind;
    d->Input = Input;
    if (Kind == TKind::Zlib) {
        d->ZlibOpen = inflateInit(&d->Zlib) == Z_OK;
        if (!d->ZlibOpen)
            d->State = TState::Invalid;
    } else {
        d->Brotli = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
        if (!d->Brotli)
            d->State = TState::Invalid;
    }
}

TOVDecompressStream::~TOVDecompressStream() {
    if (d->ZlibOpen)
        inflateEnd(&d->Zlib);
    if (d->Brotli)
        BrotliDecoderDestroyInstance(d->Brotli);
}

qint64 TOVDecompressStream::TPrivate::Step(char *Dest, qint64 N) {
    const qint64 left = Input.size() - Consumed;
    const auto *in = reinterpret_cast<const uint8_t *>(Input.data()) + Consumed;
    if (Kind == TKind::Zlib) {
        Zlib.next_in = const_cast<Bytef *>(in);
        Zlib.avail_in = uInt(std::min(left, MaxStep));
        Zlib.next_out = reinterpret_cast<Bytef *>(Dest);
        Zlib.avail_out = uInt(N);
        const uInt inBefore = Zlib.avail_in;
        const int rc = inflate(&Zlib, Z_NO_FLUSH);
        const qint64 made = N - Zlib.avail_out;
        Consumed += inBefore - Zlib.avail_in;
        if (rc == Z_STREAM_END)
            State = TState::Finished;
        else if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR ||
                 rc == Z_STREAM_ERROR)
            State = TState::Invalid;
        else if (made == 0 && Consumed == Input.size()) // Z_BUF_ERROR or no progress
            State = TState::Truncated;
        return made;
    }
    size_t availIn = size_t(left);
    size_t availOut = size_t(N);
    auto *out = reinterpret_cast<uint8_t *>(Dest);
    const BrotliDecoderResult rc =
        BrotliDecoderDecompressStream(Brotli, &availIn, &in, &availOut, &out, nullptr);
    Consumed = Input.size() - qint64(availIn);
    const qint64 made = N - qint64(availOut);
    switch (rc) {
    case BROTLI_DECODER_RESULT_SUCCESS:
        State = TState::Finished;
        break;
    case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        State = TState::Truncated; // all of the input was given
        break;
    case BROTLI_DECODER_RESULT_ERROR:
        State = TState::Invalid;
        break;
    case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        break;
    }
    return made;
}

qint64 TOVDecompressStream::Read(char *Dest, qint64 Max) {
    qint64 done = 0;
    while (done < Max && d->State == TState::Running) {
        char *to = Dest ? Dest + done : d->Scratch;
        const qint64 want = std::min(Max - done, Dest ? MaxStep : ScratchSize);
        const qint64 consumed = d->Consumed;
        const qint64 made = d->Step(to, want);
        done += made;
        // A decoder that neither takes input nor gives output would be asked forever.
        if (made == 0 && consumed == d->Consumed && d->State == TState::Running)
            d->State = TState::Invalid;
    }
    d->Produced += done;
    return done;
}

TOVDecompressStream::TState TOVDecompressStream::State() const {
    return d->State;
}

qint64 TOVDecompressStream::Produced() const {
    return d->Produced;
}

qint64 TOVDecompressStream::Consumed() const {
    return d->Consumed;
}
