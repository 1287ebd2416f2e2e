#pragma once
// Whether the screen shows a window's own transparency. On X11 that takes a compositing
// manager (the owner of the _NET_WM_CM_Sn selection); plain X sessions and many remote
// desktops have none, and a translucent window's clear pixels then show black.

// True under a compositing manager, on Wayland (which composes every window) and on
// platforms that draw to no screen (offscreen); false on X11 without a compositor.
// Asked again each time: a compositor may start or stop while the program runs.
bool OVScreenShowsTranslucency();
