#pragma once
// TOVCharGrid: the character map's grid, fifteen characters to a row, each drawn in the
// font's own face. Only the rows in view are drawn, so a face of 60,000 characters
// opens and scrolls as fast as one of sixty.

#include "tools/toolfont.h"

#include <QAbstractScrollArea>

#include <optional>
#include <vector>

// Draws Code centred in Box (its line box, horizontally and vertically) in Font, clipped
// to Clip (Box itself when empty). False when the face cannot be drawn.
bool OVDrawCharCentred(QImage &Canvas, const QRect &Box, char32_t Code, const TOVFaceFont &Font,
                       QRgb Color, const QRect &Clip = {});

class TOVCharGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr QRgb SelectedColor = 0xFFE0E0E0; // grey 224
    static constexpr QRgb GridLineColor = 0xFFD4D0C8;

    explicit TOVCharGrid(QWidget *Parent = nullptr);

    void SetFace(const TOVToolFont &Font);
    // The cells row by row (CharMapColumns to a row) and the number of rows shown.
    void SetCells(std::vector<char32_t> Cells, int Rows);
    int Rows() const { return FRows; }
    int CellCount() const { return int(FCells.size()); }
    // The character of a cell, nothing for an empty one.
    std::optional<char32_t> CharAt(int Col, int Row) const;

    int Col() const { return FCol; }
    int Row() const { return FRow; }
    // Moves the current cell (kept inside the grid) into view and says so.
    void SetCurrent(int Col, int Row);
    std::optional<char32_t> CurrentChar() const { return CharAt(FCol, FRow); }

    bool ShowKeyboard() const { return FShowKeyboard; }
    void SetShowKeyboard(bool Value);

    int ColWidth() const { return FColWidth; }
    int RowHeight() const { return FRowHeight; }
    // The grid font's pixel size: three quarters of a row.
    int FontPixelSize() const { return FRowHeight - FRowHeight / 4; }
    TOVFaceFont CellFont() const;
    int TopRow() const;

    // All rows as one picture: white, each character black and centred in its cell.
    // A null picture when it would be larger than a picture is made (OVPictureFits).
    QImage RenderPicture() const;
    QSize PictureSize() const;

    // Cells painted since the start (a test sees that only the rows in view are drawn).
    quint64 CellsPainted() const { return FCellsPainted; }

signals:
    void CurrentChanged(int Col, int Row);
    void Activated();

protected:
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void scrollContentsBy(int Dx, int Dy) override;

private:
    QRect CellRect(int Col, int Row) const; // in the viewport
    void UpdateMetrics();
    void UpdateScrollBar();
    void UpdateCell(int Col, int Row);
    int VisibleRows() const;
    void PaintCell(QImage &Canvas, const QPoint &Offset, int Col, int Row);

    TOVToolFont FFont;
    std::vector<char32_t> FCells;
    int FRows = 0;
    int FCol = 0;
    int FRow = 0;
    bool FShowKeyboard = true;
    int FColWidth = 32;
    int FRowHeight = 32;
    quint64 FCellsPainted = 0;
};

// TOVCharView: one character large, centred on white, in the face (the large character).
class TOVCharView : public QWidget {
    Q_OBJECT
public:
    explicit TOVCharView(QWidget *Parent = nullptr);
    void SetFace(const TOVToolFont &Font);
    void SetChar(std::optional<char32_t> Code);
    std::optional<char32_t> Char() const { return FChar; }

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    TOVToolFont FFont;
    std::optional<char32_t> FChar;
};
