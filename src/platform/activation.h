#pragma once
// The leave a desktop gives a program it starts to bring a window to the front, although
// another program has the keyboard: an xdg-activation token on Wayland
// (XDG_ACTIVATION_TOKEN), a startup-notification id on X11 (DESKTOP_STARTUP_ID). A second
// start of the program hands its own to the window already running, which comes forward
// with it; without one a desktop that prevents focus stealing only flashes the window in
// its task bar.

#include <QString>

class QWindow;

struct TOVActivationToken {
    QString Wayland;   // XDG_ACTIVATION_TOKEN
    QString StartupId; // DESKTOP_STARTUP_ID
    bool IsEmpty() const { return Wayland.isEmpty() && StartupId.isEmpty(); }
    bool operator==(const TOVActivationToken &) const = default;
};

// The longest token taken: the desktops' are a few dozen characters.
inline constexpr int OVMaxActivationToken = 512;

// Whether Text can be a token: 1 to OVMaxActivationToken printable ASCII characters
// other than blanks, quotes and backslashes (which the startup-notification messages
// would have to escape). A token that cannot is passed over.
bool OVIsActivationToken(const QString &Text);

// The tokens this process was started with, as the environment holds them (read before
// the windowing system starts: it takes DESKTOP_STARTUP_ID away). One that cannot be a
// token is left out.
TOVActivationToken OVStartActivationToken();

// Brings Window (shown) to the front. With Token, on Wayland the activation goes with its
// xdg-activation token; on X11 the window takes the startup id (_NET_STARTUP_ID), is
// activated at the time the id names, and the desktop hears that the start it announced
// is complete (its busy cursor ends). Neither environment variable is left set
// afterwards, so that no later activation, nor a program started from here, takes a
// token that was meant once.
void OVActivateWindow(QWindow &Window, const TOVActivationToken &Token);
