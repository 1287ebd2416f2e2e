#pragma once
// TOVPngImageList: an owning list of pictures with their alpha, as the skin loads them
// from PNG files (the library pane's item icons, for one).

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

class QPainter;

class TOVPngImageList {
public:
    // Returns the new picture's index.
    int Add(const QImage &Picture);
    // -1 when the file cannot be read as a picture; nothing is added then.
    int AddFromFile(const QString &Path);
    void Clear() { FImages.clear(); }
    int Count() const { return int(FImages.size()); }
    // Throws std::out_of_range for a bad index.
    const QImage &Items(int Index) const;
    // Draws picture Index with its top-left corner at Point; nothing for a bad index.
    void Draw(QPainter &Painter, int Index, const QPoint &Point) const;

private:
    QList<QImage> FImages;
};
