// skingen: draws the default skin and the about window's picture, so that every picture
// the program shows comes from code in this repository and can be changed and made again.
//
//     skingen skin FOLDER     skin.xml and every picture it names, each also at twice the
//                             size (name@2x.png)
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
    QImageWriter Writer(Path, "png");
    if (Writer.write(Image))
        return true;
    std::fprintf(stderr, "skingen: cannot write %s: %s\n", qPrintable(Path),
                 qPrintable(Writer.errorString()));
    return false;
}

// The plain picture and the double-size one beside it.
bool SaveBoth(const std::function<QImage(int)> &Render, const QString &Path) {
    const QString Double = Path.left(Path.size() - 4) + X::DoubleSizeSuffix + u".png"_qs;
    return Save(Render(1), Path) && Save(Render(2), Double);
}

QByteArray SkinXml(const QList<TSkinPiece> &Pieces) {
    QByteArray Bytes;
    QXmlStreamWriter W(&Bytes);
    W.setAutoFormatting(true);
    W.setAutoFormattingIndent(2);
    W.writeStartDocument();
    W.writeComment(QStringLiteral(
        " The default skin of OrvelFont, written by tools/skingen: change the generator and "
        "build again rather than this file. "));
    W.writeStartElement(X::Root);
    W.writeStartElement(X::Elements);
    for (const TSkinPiece &Piece : Pieces) {
        W.writeStartElement(X::Element);
        W.writeAttribute(X::Name, Piece.Element);
        if (Piece.HasPicture()) {
            W.writeEmptyElement(X::Img);
            W.writeAttribute(X::Src, Piece.FileName());
            if (Piece.Load)
                W.writeAttribute(X::Load, X::True);
            if (Piece.Frames > 1) {
                W.writeAttribute(X::Arrange, Piece.Horizontal ? X::Horizontal : X::Vertical);
                W.writeAttribute(X::Num, QString::number(Piece.Frames));
            }
        }
        if (!Piece.Style.isEmpty()) {
            W.writeEmptyElement(X::Style);
            for (const auto &[Name, Value] : Piece.Style)
                W.writeAttribute(Name, Value);
        }
        W.writeEndElement();
    }
    W.writeEndElement();
    W.writeEndElement();
    W.writeEndDocument();
    return Bytes;
}

int WriteSkin(const QString &Folder) {
    if (!QDir().mkpath(Folder)) {
        std::fprintf(stderr, "skingen: cannot make %s\n", qPrintable(Folder));
        return 1;
    }
    const QList<TSkinPiece> Pieces = SkinPieces();
    for (const TSkinPiece &Piece : Pieces)
        if (Piece.HasPicture() && !SaveBoth([&](int Scale) { return RenderStrip(Piece, Scale); },
                                            QDir(Folder).filePath(Piece.FileName())))
            return 1;
    QSaveFile File(QDir(Folder).filePath(X::FileName));
    if (!File.open(QIODevice::WriteOnly) || File.write(SkinXml(Pieces)) < 0 || !File.commit()) {
        std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(File.fileName()));
        return 1;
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
    for (const TSkinPiece &Piece : Pieces)
        if (Piece.Element == Name)
            return &Piece;
    return nullptr;
}

// Frame K of a piece at Scale.
QImage FrameOf(const TSkinPiece &Piece, int K, int Scale) {
    const QImage Strip = RenderStrip(Piece, Scale);
    const QSize F = Piece.Frame * Scale;
    return Strip.copy(Piece.Horizontal ? QRect(QPoint(K * F.width(), 0), F)
                                       : QRect(QPoint(0, K * F.height()), F));
}

void Tile(QPainter &P, const QRect &R, const QImage &Picture, int Scale) {
    const int W = Picture.width() / Scale;
    for (int Xp = R.left(); Xp < R.right() + 1; Xp += W)
        P.drawImage(QRect(Xp, R.top(), W, Picture.height() / Scale), Picture);
}

// The bars of the main window, put together from the pieces at their designed places.
QImage Sketch(const QList<TSkinPiece> &Pieces, int Scale) {
    const int W = 1000;
    QImage Image(QSize(W, 22 + 74 + 26 + 120 + 26) * Scale, QImage::Format_ARGB32_Premultiplied);
    Image.setDevicePixelRatio(Scale);
    Image.fill(Qt::white);
    QPainter P(&Image);
    P.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const auto Draw = [&](QLatin1StringView Name, QPoint At, int Frame = 0) {
        if (const TSkinPiece *Piece = Find(Pieces, Name)) {
            QImage F = FrameOf(*Piece, Frame, Scale);
            F.setDevicePixelRatio(Scale);
            P.drawImage(At, F);
        }
    };
    const auto Bar = [&](QLatin1StringView Name, int Top) {
        const TSkinPiece *Piece = Find(Pieces, Name);
        Tile(P, QRect(0, Top, W, Piece->Frame.height()), RenderStrip(*Piece, Scale), Scale);
        return Top + Piece->Frame.height();
    };
    QFont Font(QStringLiteral("DejaVu Sans"));
    Font.setPixelSize(11);
    P.setFont(Font);
    int Y = Bar(X::MainMenu, 0);
    int Xm = 0;
    for (const char *Caption : {"Font", "Edit", "View", "Tools", "Help", "Donation"}) {
        const QRect Button(Xm, 0, 54, 22);
        if (Xm == 54) {
            P.fillRect(Button, Qt::black);
            P.setPen(Qt::white);
        } else {
            P.setPen(QColor(0x23, 0x27, 0x2e));
        }
        P.drawText(Button, Qt::AlignCenter, QString::fromLatin1(Caption));
        Xm += 54;
    }
    const int ToolTop = Y;
    Y = Bar(X::Toolbar, Y);
    int Frame = 0;
    int Xt = 8;
    for (QLatin1StringView Name : {X::ToolBtnPrint, X::ToolBtnInstall, X::ToolBtnUninstall,
                                   X::ToolBtnCharMap, X::ToolBtnProperties}) {
        Draw(Name, QPoint(Xt, ToolTop + 9), Frame++ % 4);
        Xt += 45;
    }
    Draw(X::ToolBtnTrash, QPoint(W - 48, ToolTop + 9), 3);
    P.setPen(QColor(0xb3, 0xb9, 0xc3));
    P.setBrush(Qt::white);
    P.drawRect(QRectF(244.5, ToolTop + 8.5, 362, 41));
    P.setPen(QColor(0x1f, 0x23, 0x29));
    P.drawText(QRect(250, ToolTop + 12, 350, 20), QStringLiteral("The quick brown fox"));
    Draw(X::SampleTextButton, QPoint(608, ToolTop + 8), 1);
    P.setPen(QColor(0x4d, 0x55, 0x62));
    P.drawText(QPoint(633, ToolTop + 17), QStringLiteral("Color"));
    P.drawText(QPoint(733, ToolTop + 17), QStringLiteral("Styles"));
    P.fillRect(QRect(645, ToolTop + 34, 18, 18), QColor(0xff, 0xff, 0xff));
    P.fillRect(QRect(633, ToolTop + 24, 18, 18), QColor(0x20, 0x20, 0x20));
    Draw(X::DefaultColors, QPoint(633, ToolTop + 56));
    Draw(X::SwitchColors, QPoint(652, ToolTop + 56));
    int Xs = 733;
    int StyleFrame = 0;
    for (QLatin1StringView Name :
         {X::StyleBold, X::StyleItalic, X::StyleUnderline, X::StyleAntialias}) {
        Draw(Name, QPoint(Xs, ToolTop + 25), StyleFrame++ == 1 ? 2 : 0);
        Xs += 27;
    }
    const int ListTop = Y;
    Y = Bar(X::ListBar, Y);
    Draw(X::ListBarDivider, QPoint(70, ListTop + 5));
    Draw(X::Search, QPoint(W - 186, ListTop + 3));
    Draw(X::MoreTags, QPoint(W - 186 - 30, ListTop + 3), 1);
    P.setPen(QColor(0x3a, 0x3f, 0x47));
    P.drawText(QRect(10, ListTop, 60, 26), Qt::AlignVCenter, QStringLiteral("Selected"));
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(0x4a, 0x78, 0xc2));
    P.drawRoundedRect(QRectF(78, ListTop + 4, 34, 18), 9, 9);
    P.setPen(Qt::white);
    P.drawText(QRect(78, ListTop + 4, 34, 18), Qt::AlignCenter, QStringLiteral("All"));
    P.setPen(QColor(0x9a, 0xa0, 0xaa));
    P.drawText(QRect(W - 186 + 22, ListTop + 4, 140, 18), Qt::AlignVCenter,
               QStringLiteral("Search"));
    // Three rows of the font list with their icons, the library pane beside them.
    const int RowsTop = Y;
    P.fillRect(QRect(0, RowsTop, 200, 120), QColor(0xf4, 0xf4, 0xf4));
    const QLatin1StringView Library[] = {X::LibraryInstalled, X::LibraryGroup, X::LibraryFolder,
                                         X::LibrarySet};
    const char *LibraryNames[] = {"Installed", "My Fonts", "Downloads", "Favorites"};
    for (int I = 0; I < 4; ++I) {
        Draw(Library[I], QPoint(14 + (I == 2 ? 14 : 0), RowsTop + 8 + I * 26));
        P.setPen(QColor(0x30, 0x30, 0x30));
        P.drawText(QRect(36 + (I == 2 ? 14 : 0), RowsTop + 8 + I * 26, 150, 16), Qt::AlignVCenter,
                   QString::fromLatin1(LibraryNames[I]));
    }
    Draw(X::ScrollBarBg, QPoint(186, RowsTop));
    Draw(X::ScrollBarButton, QPoint(187, RowsTop));
    Draw(X::ScrollBarThumb, QPoint(187, RowsTop + 30));
    const QLatin1StringView Formats[] = {X::IconTrueType, X::IconTrueTypeCollection,
                                         X::IconOpenType, X::IconType1};
    for (int Row = 0; Row < 3; ++Row) {
        const int Top = RowsTop + Row * 40;
        P.fillRect(QRect(200, Top, 24, 40), QColor(244, 244, 244));
        Draw(Row == 1 ? X::IconCheck : X::IconUncheck, QPoint(205, Top + 13));
        if (Row != 2)
            Draw(X::IconInstalled, QPoint(206, Top + 2));
        Draw(Formats[Row], QPoint(228, Top + 2));
        P.setPen(QColor(0x33, 0x33, 0x33));
        P.drawText(QPoint(248, Top + 14), QStringLiteral("Sample Face %1").arg(Row + 1));
        if (Row == 1) {
            Draw(X::IconTags, QPoint(W - 80, Top + 4));
            P.drawText(QPoint(W - 64, Top + 14), QStringLiteral("serif"));
        }
        P.setPen(QColor(0xe0, 0xe0, 0xe0));
        P.drawLine(200, Top + 39, W, Top + 39);
    }
    Y = RowsTop + 120;
    Bar(X::StatusBar, Y);
    Draw(X::LibraryAdd, QPoint(4, Y + 3), 1);
    P.setPen(QColor(0x4a, 0x50, 0x5a));
    P.drawText(QRect(240, Y, 300, 26), Qt::AlignVCenter, QStringLiteral("1,234 fonts"));
    P.end();
    return Image;
}

int WriteSheet(const QString &Path) {
    const QList<TSkinPiece> Pieces = SkinPieces();
    const int Scale = 2;
    const int Column = 250, RowHeight = 190, Columns = 5;
    const int Rows = int((Pieces.size() + Columns - 1) / Columns);
    const QImage WindowSketch = Sketch(Pieces, 1);
    const QImage About = RenderAbout(1);
    const int Height = Rows * RowHeight + WindowSketch.height() + About.height() + 60;
    QImage Sheet(Columns * Column, Height, QImage::Format_ARGB32_Premultiplied);
    Sheet.fill(QColor(0xfa, 0xfa, 0xfa));
    QPainter P(&Sheet);
    QFont Font(QStringLiteral("DejaVu Sans"));
    Font.setPixelSize(11);
    P.setFont(Font);
    for (qsizetype I = 0; I < Pieces.size(); ++I) {
        const TSkinPiece &Piece = Pieces[I];
        const QPoint Cell(int(I % Columns) * Column, int(I / Columns) * RowHeight);
        P.setPen(QColor(0x44, 0x44, 0x44));
        P.drawText(Cell + QPoint(6, 14), QString(Piece.Element));
        if (!Piece.HasPicture()) {
            P.setPen(QColor(0x99, 0x99, 0x99));
            P.drawText(Cell + QPoint(6, 30), QStringLiteral("(style only)"));
            continue;
        }
        const QImage Big = RenderStrip(Piece, Scale);
        const QImage Plain = RenderStrip(Piece, 1);
        // A checked ground shows where the picture is transparent.
        const QRect Area(Cell + QPoint(6, 20), QSize(Column - 12, RowHeight - 26));
        for (int Y = Area.top(); Y < Area.bottom(); Y += 8)
            for (int Xc = Area.left(); Xc < Area.right(); Xc += 8)
                P.fillRect(QRect(Xc, Y, 8, 8).intersected(Area),
                           ((Xc - Area.left()) / 8 + (Y - Area.top()) / 8) % 2
                               ? QColor(0xe4, 0xe4, 0xe4)
                               : QColor(0xf4, 0xf4, 0xf4));
        P.setClipRect(Area);
        P.drawImage(Area.topLeft() + QPoint(2, 2), Big);
        P.drawImage(Area.topLeft() + QPoint(2, Big.height() + 8), Plain);
        P.setClipping(false);
    }
    const int Below = Rows * RowHeight + 20;
    P.drawImage(QPoint(0, Below), WindowSketch);
    P.fillRect(QRect(0, Below + WindowSketch.height() + 20, About.width(), About.height()),
               QColor(0xd8, 0xdc, 0xe2));
    P.drawImage(QPoint(0, Below + WindowSketch.height() + 20), About);
    P.setPen(QColor(220, 220, 220));
    QFont Version(QStringLiteral("Tahoma"));
    Version.setPixelSize(9);
    P.setFont(Version);
    P.drawText(QRect(65, Below + WindowSketch.height() + 20 + 88, 300, 20),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("ver 2.5.2.1120 (2010.05.16)"));
    P.end();
    return Save(Sheet, Path) ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr, "usage: skingen skin FOLDER | about FOLDER | sheet FILE.png\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    // Drawing needs no screen, only fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    const QStringList Args = App.arguments();
    if (Args.size() != 3)
        return Usage();
    const QString Mode = Args[1];
    if (Mode == u"skin")
        return WriteSkin(Args[2]);
    if (Mode == u"about")
        return WriteAbout(Args[2]);
    if (Mode == u"sheet")
        return WriteSheet(Args[2]);
    return Usage();
}
