#pragma once
// A frame in the palette's highlight colour drawn over a control while it has the keyboard
// focus, for controls whose own look shows none (tool buttons under a style sheet,
// clickable labels):
//
//     OVShowFocus(sFontColor);
//
// The frame is drawn after the control has painted itself, one pixel inside its edges.

class QKeyEvent;
class QWidget;

void OVShowFocus(QWidget *Control);

// The keys that click a control that has the focus: Space, Return or Enter, pressed alone
// (not a key held down and repeating).
bool OVIsActivationKey(const QKeyEvent &Event);
