#include "fuzz_fontcache.h"

#include "fontlib/ovcachestream.h"
#include "fontlib/ovfoldercache.h"
#include "fontlib/ovfontrecordcodec.h"
#include "platform/checksum.h"

#include <cstring>

QByteArray OVSealFuzzCache(const QByteArray &Entries) {
    const TOVCacheContext context = TOVCacheContext::Current();
    TOVCacheWriter body;
    body.Bytes(context.Producer);
    body.Text(QString::fromLatin1(OVFuzzCacheFolder));
    body.U32(context.CodePage);
    body.Data().append(Entries);
    TOVCacheWriter file;
    file.Data().append(TOVFolderCache::Magic, 8);
    file.U32(TOVFontRecordCodec::Version);
    file.U32(OVChecksum(body.Data()));
    file.U64(quint64(TOVFolderCache::HeaderSize + body.Size()));
    return file.Data() + body.Data();
}

namespace {

void Use(const TOVFolderCache &Cache) {
    TOVFontList list;
    for (int i = 0; i < int(Cache.Entries().size()); ++i) {
        const TOVCacheEntry &entry = Cache.Entries()[size_t(i)];
        (void)Cache.Find(entry.Name());
        auto read = Cache.MakeRead(i, QString::fromLatin1(OVFuzzCacheFolder) + u'/' + entry.Name());
        if (!read)
            continue;
        try {
            list.AddRead(std::move(*read));
        } catch (const EOVFontError &) {
        }
    }
    for (int i = 0; i < list.Count(); ++i) {
        TOVFontInfo *r = list[i];
        (void)r->GetName();
        (void)r->GetEngName();
        try {
            for (int k = 0; k < r->NamesCount(); ++k)
                (void)r->GetNames(k);
            // A record without encodings asks its file, which is not there.
            for (int k = 0; k < r->GetEncodingsCount(); ++k)
                (void)r->GetEncodings(k);
        } catch (const EOVFontError &) {
        }
        auto copy = std::make_unique<TOVFontInfo>();
        try {
            copy->Assign(*r);
        } catch (const EOVFontError &) {
        }
    }
}

} // namespace

int OVFuzzFontCache(const uint8_t *Data, size_t Size) {
    const QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
    const QString folder = QString::fromLatin1(OVFuzzCacheFolder);
    const TOVCacheContext context = TOVCacheContext::Current();
    if (auto cache = TOVFolderCache::Parse(bytes, folder, context))
        Use(*cache);
    if (auto cache = TOVFolderCache::Parse(OVSealFuzzCache(bytes), folder, context))
        Use(*cache);
    return 0;
}

#ifdef OV_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
    return OVFuzzFontCache(Data, Size);
}
#endif
