// skingen: draws the default skin and the about window's picture, so that every picture
// the program shows comes from code in this repository and can be changed and made again.
//
//     skingen skin FOLDER     skin.xml and every picture it names, each also at twice the
//                             size (name@2x.png); skin-dark.xml, which skin.xml names for a
//                             dark ground, and its pictures (name-dark.png)
//     skingen about FOLDER    about.png and about@2x.png
//     skingen sheet FILE.png  every picture on one sheet, large, with a sketch of the
//                             window's bars put together from them, to look at
//
// The build runs the first two; see README.md ("Skin").

#include "skinart.h"

#include "ui/skinxml.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cstdio>

namespace X = OVSkinXml;

namespace {

bool Save(const QImage &Image, const QString &Path) {
    QImageWriter writer(Path, "png");
    if (writer.write(Image))
        return true;
    std::fprintf(stderr, "skingen: cannot write %s: %s\n", qPrintable(Path),
                 qPrintable(writer.errorString()));
    return false;
}

// The plain picture and the double-size one beside it.
bool SaveBoth(const std::function<QImage(int)> &Render, const QString &Path) {
    const QString Double = Path.left(Path.size() - 4) + X::DoubleSizeSuffix + u".png"_qs;
    return Save(Render(1), Path) && Save(Render(2), Double);
}

// DarkVariant: the file skin.xml names as its dark one; empty for none.
QByteArray SkinXml(const QList<TSkinPiece> &Pieces, QLatin1StringView DarkVariant) {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeComment(QStringLiteral(
        " The default skin of OrvelFont, written by tools/skingen: change the generator and "
        "build again rather than this file. "));
    w.writeStartElement(X::Root);
    if (!DarkVariant.isEmpty())
        w.writeAttribute(X::Dark, DarkVariant);
    w.writeStartElement(X::Elements);
    for (const TSkinPiece &piece : Pieces) {
        w.writeStartElement(X::Element);
        w.writeAttribute(X::Name, piece.Element);
        if (piece.HasPicture()) {
            w.writeEmptyElement(X::Img);
            w.writeAttribute(X::Src, piece.FileName());
            if (piece.Load)
                w.writeAttribute(X::Load, X::True);
            if (piece.Frames > 1) {
                w.writeAttribute(X::Arrange, piece.Horizontal ? X::Horizontal : X::Vertical);
                w.writeAttribute(X::Num, QString::number(piece.Frames));
            }
        }
        if (!piece.Style.isEmpty()) {
            w.writeEmptyElement(X::Style);
            for (const auto &[name, value] : piece.Style)
                w.writeAttribute(name, value);
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

int WriteSkin(const QString &Folder) {
    if (!QDir().mkpath(Folder)) {
        std::fprintf(stderr, "skingen: cannot make %s\n", qPrintable(Folder));
        return 1;
    }
    for (const bool dark : {true, false}) {
        const QList<TSkinPiece> pieces = SkinPieces(dark);
        for (const TSkinPiece &piece : pieces)
            if (piece.HasPicture() &&
                !SaveBoth([&](int Scale) { return RenderStrip(piece, Scale); },
                          QDir(Folder).filePath(piece.FileName())))
                return 1;
        // skin.xml last: the build waits for it, and it names the dark skin.
        QSaveFile file(QDir(Folder).filePath(dark ? X::DarkFileName : X::FileName));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(SkinXml(pieces, dark ? QLatin1StringView() : X::DarkFileName)) < 0 ||
            !file.commit()) {
            std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}

int WriteAbout(const QString &Folder) {
    if (!QDir().mkpath(Folder))
        return 1;
    return SaveBoth(RenderAbout, QDir(Folder).filePath(QStringLiteral("about.png"))) ? 0 : 1;
}

// --- The sheet to look at ----------------------------------------------------------------

const TSkinPiece *Find(const QList<TSkinPiece> &Pieces, QLatin1StringView Name) {
    for (const TSkinPiece &piece : Pieces)
        if (piece.Element == Name)
            return &piece;
    return nullptr;
}

// Frame K of a piece at Scale.
QImage FrameOf(const TSkinPiece &Piece, int K, int Scale) {
    const QImage strip = RenderStrip(Piece, Scale);
    const QSize f = Piece.Frame * Scale;
    return strip.copy(Piece.Horizontal ? QRect(QPoint(K * f.width(), 0), f)
                                       : QRect(QPoint(0, K * f.height()), f));
}

void Tile(QPainter &P, const QRect &R, const QImage &Picture, int Scale) {
    const int w = Picture.width() / Scale;
    for (int xp = R.left(); xp < R.right() + 1; xp += w)
        P.drawImage(QRect(xp, R.top(), w, Picture.height() / Scale), Picture);
}

// The bars of the main window, put together from the pieces at their designed places, on
// the ground the pieces are drawn for.
QImage Sketch(const QList<TSkinPiece> &Pieces, int Scale) {
    const bool dark = !Pieces.isEmpty() && Pieces.first().Dark;
    const auto tone = [dark](QRgb Light, QRgb Dark) {
        return QColor(dark ? Dark : Light);
    };
    const int w = 1000;
    QImage image(QSize(w, 22 + 74 + 26 + 120 + 26) * Scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(Scale);
    image.fill(tone(0xffffff, 0x202328));
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const auto draw = [&](QLatin1StringView Name, QPoint At, int Frame = 0) {
        if (const TSkinPiece *piece = Find(Pieces, Name)) {
            QImage f = FrameOf(*piece, Frame, Scale);
            f.setDevicePixelRatio(Scale);
            p.drawImage(At, f);
        }
    };
    const auto bar = [&](QLatin1StringView Name, int Top) {
        const TSkinPiece *piece = Find(Pieces, Name);
        Tile(p, QRect(0, Top, w, piece->Frame.height()), RenderStrip(*piece, Scale), Scale);
        return Top + piece->Frame.height();
    };
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    int y = bar(X::MainMenu, 0);
    int xm = 0;
    for (const char *caption : {"Font", "Edit", "View", "Tools", "Help", "Donation"}) {
        const QRect button(xm, 0, 54, 22);
        if (xm == 54) {
            p.fillRect(button, Qt::black);
            p.setPen(Qt::white);
        } else {
            p.setPen(tone(0x23272e, 0xe3e6eb));
        }
        p.drawText(button, Qt::AlignCenter, QString::fromLatin1(caption));
        xm += 54;
    }
    const int toolTop = y;
    y = bar(X::Toolbar, y);
    int frame = 0;
    int xt = 8;
    for (QLatin1StringView name : {X::ToolBtnPrint, X::ToolBtnInstall, X::ToolBtnUninstall,
                                   X::ToolBtnCharMap, X::ToolBtnProperties}) {
        draw(name, QPoint(xt, toolTop + 9), frame++ % 4);
        xt += 45;
    }
    draw(X::ToolBtnTrash, QPoint(w - 48, toolTop + 9), 3);
    p.setPen(tone(0xb3b9c3, 0x4f5763));
    p.setBrush(tone(0xffffff, 0x1f2329));
    p.drawRect(QRectF(244.5, toolTop + 8.5, 362, 41));
    p.setPen(tone(0x1f2329, 0xe3e6eb));
    p.drawText(QRect(250, toolTop + 12, 350, 20), QStringLiteral("The quick brown fox"));
    draw(X::SampleTextButton, QPoint(608, toolTop + 8), 1);
    p.setPen(tone(0x4d5562, 0xb9c0ca));
    p.drawText(QPoint(633, toolTop + 17), QStringLiteral("Color"));
    p.drawText(QPoint(733, toolTop + 17), QStringLiteral("Styles"));
    p.fillRect(QRect(645, toolTop + 34, 18, 18), QColor(0xff, 0xff, 0xff));
    p.fillRect(QRect(633, toolTop + 24, 18, 18), QColor(0x20, 0x20, 0x20));
    draw(X::DefaultColors, QPoint(633, toolTop + 56));
    draw(X::SwitchColors, QPoint(652, toolTop + 56));
    int xs = 733;
    int styleFrame = 0;
    for (QLatin1StringView name :
         {X::StyleBold, X::StyleItalic, X::StyleUnderline, X::StyleAntialias}) {
        draw(name, QPoint(xs, toolTop + 25), styleFrame++ == 1 ? 2 : 0);
        xs += 27;
    }
    const int listTop = y;
    y = bar(X::ListBar, y);
    draw(X::ListBarDivider, QPoint(70, listTop + 5));
    draw(X::Search, QPoint(w - 186, listTop + 3));
    draw(X::MoreTags, QPoint(w - 186 - 30, listTop + 3), 1);
    p.setPen(tone(0x3a3f47, 0xc9ced6));
    p.drawText(QRect(10, listTop, 60, 26), Qt::AlignVCenter, QStringLiteral("Selected"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4a, 0x78, 0xc2));
    p.drawRoundedRect(QRectF(78, listTop + 4, 34, 18), 9, 9);
    p.setPen(Qt::white);
    p.drawText(QRect(78, listTop + 4, 34, 18), Qt::AlignCenter, QStringLiteral("All"));
    p.setPen(QColor(0x9a, 0xa0, 0xaa));
    p.drawText(QRect(w - 186 + 22, listTop + 4, 140, 18), Qt::AlignVCenter,
               QStringLiteral("Search"));
    // Three rows of the font list with their icons, the library pane beside them.
    const int rowsTop = y;
    p.fillRect(QRect(0, rowsTop, 200, 120), tone(0xf4f4f4, 0x2d2d2d));
    const QLatin1StringView library[] = {X::LibraryInstalled, X::LibraryGroup, X::LibraryFolder,
                                         X::LibrarySet};
    const char *libraryNames[] = {"Installed", "My Fonts", "Downloads", "Favorites"};
    for (int i = 0; i < 4; ++i) {
        draw(library[i], QPoint(14 + (i == 2 ? 14 : 0), rowsTop + 8 + i * 26));
        p.setPen(tone(0x303030, 0xe0e0e0));
        p.drawText(QRect(36 + (i == 2 ? 14 : 0), rowsTop + 8 + i * 26, 150, 16), Qt::AlignVCenter,
                   QString::fromLatin1(libraryNames[i]));
    }
    draw(X::ScrollBarBg, QPoint(186, rowsTop));
    draw(X::ScrollBarButton, QPoint(187, rowsTop));
    draw(X::ScrollBarThumb, QPoint(187, rowsTop + 30));
    const QLatin1StringView formats[] = {X::IconTrueType, X::IconTrueTypeCollection,
                                         X::IconOpenType, X::IconType1};
    for (int row = 0; row < 3; ++row) {
        const int top = rowsTop + row * 40;
        p.fillRect(QRect(200, top, 24, 40), tone(0xf4f4f4, 0x333333));
        draw(row == 1 ? X::IconCheck : X::IconUncheck, QPoint(205, top + 13));
        if (row != 2)
            draw(X::IconInstalled, QPoint(206, top + 2));
        draw(formats[row], QPoint(228, top + 2));
        p.setPen(QColor(0x33, 0x33, 0x33));
        p.drawText(QPoint(248, top + 14), QStringLiteral("Sample Face %1").arg(row + 1));
        if (row == 1) {
            draw(X::IconTags, QPoint(w - 80, top + 4));
            p.drawText(QPoint(w - 64, top + 14), QStringLiteral("serif"));
        }
        p.setPen(QColor(0xe0, 0xe0, 0xe0));
        p.drawLine(200, top + 39, w, top + 39);
    }
    y = rowsTop + 120;
    bar(X::StatusBar, y);
    draw(X::LibraryAdd, QPoint(4, y + 3), 1);
    p.setPen(tone(0x4a505a, 0xb9c0ca));
    p.drawText(QRect(240, y, 300, 26), Qt::AlignVCenter, QStringLiteral("1,234 fonts"));
    p.end();
    return image;
}

int WriteSheet(const QString &Path) {
    const QList<TSkinPiece> pieces = SkinPieces();
    const QImage darkSketch = Sketch(SkinPieces(true), 1);
    const int scale = 2;
    const int column = 250, rowHeight = 190, columns = 5;
    const int rows = int((pieces.size() + columns - 1) / columns);
    const QImage windowSketch = Sketch(pieces, 1);
    const QImage about = RenderAbout(1);
    const int height = rows * rowHeight + 2 * windowSketch.height() + about.height() + 80;
    QImage sheet(columns * column, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xfa, 0xfa, 0xfa));
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const TSkinPiece &piece = pieces[i];
        const QPoint cell(int(i % columns) * column, int(i / columns) * rowHeight);
        p.setPen(QColor(0x44, 0x44, 0x44));
        p.drawText(cell + QPoint(6, 14), QString(piece.Element));
        if (!piece.HasPicture()) {
            p.setPen(QColor(0x99, 0x99, 0x99));
            p.drawText(cell + QPoint(6, 30), QStringLiteral("(style only)"));
            continue;
        }
        const QImage big = RenderStrip(piece, scale);
        const QImage plain = RenderStrip(piece, 1);
        // A checked ground shows where the picture is transparent.
        const QRect area(cell + QPoint(6, 20), QSize(column - 12, rowHeight - 26));
        for (int y = area.top(); y < area.bottom(); y += 8)
            for (int xc = area.left(); xc < area.right(); xc += 8)
                p.fillRect(QRect(xc, y, 8, 8).intersected(area),
                           ((xc - area.left()) / 8 + (y - area.top()) / 8) % 2
                               ? QColor(0xe4, 0xe4, 0xe4)
                               : QColor(0xf4, 0xf4, 0xf4));
        p.setClipRect(area);
        p.drawImage(area.topLeft() + QPoint(2, 2), big);
        p.drawImage(area.topLeft() + QPoint(2, big.height() + 8), plain);
        p.setClipping(false);
    }
    const int below = rows * rowHeight + 20;
    p.drawImage(QPoint(0, below), windowSketch);
    p.drawImage(QPoint(0, below + windowSketch.height() + 20), darkSketch);
    const int aboutTop = below + 2 * windowSketch.height() + 40;
    p.fillRect(QRect(0, aboutTop, about.width(), about.height()), QColor(0xd8, 0xdc, 0xe2));
    p.drawImage(QPoint(0, aboutTop), about);
    p.setPen(QColor(220, 220, 220));
    QFont version(QStringLiteral("Tahoma"));
    version.setPixelSize(9);
    p.setFont(version);
    p.drawText(QRect(65, aboutTop + 88, 300, 20), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("ver 2.5.2.1120 (2010.05.16)"));
    p.end();
    return Save(sheet, Path) ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr, "usage: skingen skin FOLDER | about FOLDER | sheet FILE.png\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    // Drawing needs no screen, only fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return Usage();
    const QString mode = args[1];
    if (mode == u"skin")
        return WriteSkin(args[2]);
    if (mode == u"about")
        return WriteAbout(args[2]);
    if (mode == u"sheet")
        return WriteSheet(args[2]);
    return Usage();
}
