#include "tools/appfont.h"

#include "fontlib/facedata.h"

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

} // namespace

TOVAppFont::TOVAppFont(const TOVToolFont &Font) {
    const QString family = UniqueFamily();
    const auto data = OVFaceDataWithFamily(Font.Face.FileName, Font.Face.Offset, family, FError);
    if (!data)
        return;
    const int id = QFontDatabase::addApplicationFontFromData(*data);
    if (id < 0) {
        FError = QStringLiteral("the font database does not take the face");
        return;
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.contains(family)) {
        // The engine read another name than the one written: drawing by it could pick
        // any font of that name.
        QFontDatabase::removeApplicationFont(id);
        FError = QStringLiteral("the face came out as \"%1\"").arg(families.join(u", "));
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
