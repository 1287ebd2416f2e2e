#include "fuzz_fontfile.h"

#include "fontlib/ovfontlist.h"
#include "support/sfntwriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

int OVFuzzFontFile(const uint8_t *Data, size_t Size) {
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
    for (const char *name : {"fuzz.ttf", "fuzz.ttc", "fuzz.pfm"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
        f.close();
        if (path.endsWith(u".pfm")) {
            QFile pfb(dir.filePath(QStringLiteral("fuzz.pfb")));
            if (pfb.open(QIODevice::WriteOnly | QIODevice::Truncate))
                pfb.write(BuildPfb());
        }
        TOVFontList list;
        try {
            list.Add(path);
        } catch (const EOVFontError &) {
        }
        for (int i = 0; i < list.Count(); ++i) {
            TOVFontInfo *r = list[i];
            (void)r->GetName();
            (void)r->GetEngName();
            for (int k = 0; k < r->GetEncodingsCount(); ++k)
                (void)r->GetEncodings(k);
        }
    }
    return 0;
}

#ifdef OV_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
    return OVFuzzFontFile(Data, Size);
}
#endif
