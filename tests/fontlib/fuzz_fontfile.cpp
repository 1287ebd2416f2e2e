#include "fuzz_fontfile.h"

#include "fontlib/ovfontlist.h"
#include "fontlib/variations.h"
#include "platform/facerenderer.h"
#include "support/sfntwriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

int OVFuzzFontFile(const uint8_t *Data, size_t Size) {
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
    for (const char *name : {"fuzz.ttf", "fuzz.ttc", "fuzz.pfm", "fuzz.woff", "fuzz.woff2"}) {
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
        // The same bytes through the font table and the renderer, as a listed font is
        // drawn: its collection header, its outlines, its metrics.
        TOVFaceRenderer &renderer = TOVFaceRenderer::Instance();
        renderer.Forget(path);
        QImage row(200, 40, QImage::Format_RGB32);
        for (int i = 0; i < list.Count(); ++i) {
            TOVFontInfo *r = list[i];
            (void)r->GetName();
            (void)r->GetEngName();
            for (int k = 0; k < r->GetEncodingsCount(); ++k)
                (void)r->GetEncodings(k);
            // A variable font's axes and instances, named as the info verb names them.
            (void)r->DesignCoordinates();
            if (const auto v = r->Variations(); v && i == 0) {
                for (const TOVVariationAxis &a : v->Axes)
                    (void)r->NameText(a.NameID);
                for (int k = 1; k <= v->Instances.size(); ++k)
                    (void)r->NamedInstance(k)->GetName();
            }
            if (r->LoadFont() > 0) {
                const TOVFaceFont font{TOVFaceId::FromResource(r->ResourceName(), r->Offset()), 24,
                                       TFontStyle::fsBold, true};
                renderer.DrawText(row, row.rect(), QPoint(0, 0), QStringLiteral("Ag!"), font, 0);
                r->UnloadFont();
            }
        }
    }
    return 0;
}

#ifdef OV_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
    return OVFuzzFontFile(Data, Size);
}
#endif
