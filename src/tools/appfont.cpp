#include "tools/appfont.h"

#include "fontlib/facedata.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFontDatabase>

namespace {

QString UniqueFamily() {
    static QAtomicInt counter;
    return QStringLiteral("OrvelFont Face %1 %2")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString FaceDataReason(TOVFaceDataError Error) {
    const char *key = LK_FACE_NOT_A_FONT;
    switch (Error) {
    case TOVFaceDataError::fdCannotOpen:
        key = LK_FACE_CANNOT_OPEN;
        break;
    case TOVFaceDataError::fdTooLarge:
        key = LK_FACE_TOO_LARGE;
        break;
    case TOVFaceDataError::fdTooShort:
        key = LK_FACE_TOO_SHORT;
        break;
    case TOVFaceDataError::fdCannotRead:
        key = LK_FACE_CANNOT_READ;
        break;
    case TOVFaceDataError::fdCutOff:
        key = LK_FACE_CUT_OFF;
        break;
    case TOVFaceDataError::fdNoTables:
        key = LK_FACE_NO_TABLES;
        break;
    case TOVFaceDataError::fdTablesTooLarge:
        key = LK_FACE_TABLES_TOO_LARGE;
        break;
    case TOVFaceDataError::fdOutsideFile:
        key = LK_FACE_OUTSIDE_FILE;
        break;
    case TOVFaceDataError::fdNoFamily:
        key = LK_FACE_NO_FAMILY;
        break;
    case TOVFaceDataError::fdNone:
    case TOVFaceDataError::fdNotAFont:
        break;
    }
    return LangStr(QString::fromLatin1(key));
}

} // namespace

TOVAppFont::TOVAppFont(const TOVToolFont &Font) {
    const QString family = UniqueFamily();
    TOVFaceDataError failure = TOVFaceDataError::fdNone;
    const auto data = OVFaceDataWithFamily(Font.Face.FileName, Font.Face.Offset, family, failure);
    if (!data) {
        FError = FaceDataReason(failure);
        return;
    }
    const int id = QFontDatabase::addApplicationFontFromData(*data);
    if (id < 0) {
        FError = LangStr(QString::fromLatin1(LK_FACE_NOT_TAKEN));
        return;
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.contains(family)) {
        // The engine read another name than the one written: drawing by it could pick
        // any font of that name.
        QFontDatabase::removeApplicationFont(id);
        FError = LangFormat(QString::fromLatin1(LK_FACE_OTHER_NAME), {families.join(u", ")});
        return;
    }
    FId = id;
    FFamily = family;
}

TOVAppFont::~TOVAppFont() {
    if (FId >= 0)
        QFontDatabase::removeApplicationFont(FId);
}

QFont TOVAppFont::Font(int PixelSize) const {
    QFont font;
    if (FId >= 0) {
        font = QFont(FFamily);
        // Never another font for a character the face lacks: the box shows this face.
        font.setStyleStrategy(QFont::NoFontMerging);
    }
    font.setPixelSize(std::max(1, PixelSize));
    return font;
}
