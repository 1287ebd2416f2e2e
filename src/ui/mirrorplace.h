#pragma once
// Controls placed by hand on a bar, in the bar's reading order. A control's logical place
// is the one of a left-to-right layout; right to left (the bar's layoutDirection) it is
// shown mirrored about the bar's middle, so that what stands first stands at the right.
// Only X is mirrored, from the control's size as it is when placed.
//
//     OVPlace(btnTrash, QRect(Bar->width() - 48, 9, 40, 40));
//     OVMove(lFontCount, {OVLogicalGeometry(lLoadFailed).right() + 7, 4});
//     OVPlaceAgain(Bar); // after the bar's width or direction changed
//
// The logical place is kept on the control. A control moved with move() or setGeometry()
// since (outside these functions) takes that place as its logical one.

#include <QPoint>
#include <QRect>

class QWidget;

// Places Control, a child of its bar, at Logical: mirrored right to left.
void OVPlace(QWidget *Control, const QRect &Logical);
// The same keeping the control's size.
void OVMove(QWidget *Control, const QPoint &Logical);
// Where Control stands in the bar's left-to-right layout.
QRect OVLogicalGeometry(const QWidget *Control);
// Every child control of Bar at its logical place again, for the bar's width and direction.
void OVPlaceAgain(QWidget *Bar);
