#include "ui/ovpngimagelist.h"

#include <QPainter>

#include <stdexcept>
#include <string>

int TOVPngImageList::Add(const QImage &Picture) {
    // Premultiplied pixels blend fastest and keep the alpha channel of the file.
    FImages.append(Picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return Count() - 1;
}

int TOVPngImageList::AddFromFile(const QString &Path) {
    QImage picture;
    if (!picture.load(Path))
        return -1;
    return Add(picture);
}

const QImage &TOVPngImageList::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("List AIndex out of bounds(" + std::to_string(Index) + ")");
    return FImages[Index];
}

void TOVPngImageList::Draw(QPainter &Painter, int Index, const QPoint &Point) const {
    if (Index < 0 || Index >= Count())
        return;
    Painter.drawImage(Point, FImages[Index]);
}
