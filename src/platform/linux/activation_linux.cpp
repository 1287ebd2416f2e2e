#include "platform/activation.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr char WaylandVariable[] = "XDG_ACTIVATION_TOKEN";
constexpr char StartupVariable[] = "DESKTOP_STARTUP_ID";

template <typename T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

QString TokenFrom(const char *Variable) {
    const QString value = qEnvironmentVariable(Variable);
    return OVIsActivationToken(value) ? value : QString();
}

xcb_atom_t Atom(xcb_connection_t *Connection, const char *Name) {
    const TReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            Connection, xcb_intern_atom(Connection, 0, uint16_t(std::strlen(Name)), Name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The X server time a startup id names ("..._TIME12345"); 0 (the current time) when it
// names none.
xcb_timestamp_t StartupTime(const QString &Id) {
    const qsizetype at = Id.lastIndexOf(QLatin1String("_TIME"));
    if (at < 0)
        return XCB_CURRENT_TIME;
    bool ok = false;
    const uint time = Id.mid(at + 5).toUInt(&ok);
    return ok ? time : XCB_CURRENT_TIME;
}

// A startup-notification message to the root window, in pieces of 20 bytes, as
// launchers listen for them (PropertyChangeMask on the root).
void SendStartupMessage(xcb_connection_t *Connection, xcb_window_t Root, xcb_window_t From,
                        const QByteArray &Message) {
    const xcb_atom_t begin = Atom(Connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(Connection, "_NET_STARTUP_INFO");
    const QByteArray text = Message + '\0';
    for (qsizetype sent = 0; sent < text.size(); sent += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = From;
        event.type = sent == 0 ? begin : more;
        std::memcpy(event.data.data8, text.constData() + sent,
                    size_t(std::min<qsizetype>(20, text.size() - sent)));
        xcb_send_event(Connection, 0, Root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char *>(&event));
    }
}

// The X11 way: the window carries the id, asks the window manager for the focus at the
// time the id names (which the desktop took when the user asked for the start), and the
// start is announced complete.
bool ActivateOnX11(QWindow &Window, const QString &StartupId) {
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const auto window = xcb_window_t(Window.winId());
    const TReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr),
        &std::free);
    if (!geometry)
        return false;
    const QByteArray id = StartupId.toLatin1();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        Atom(connection, "_NET_STARTUP_ID"), Atom(connection, "UTF8_STRING"), 8,
                        uint32_t(id.size()), id.constData());

    xcb_client_message_event_t activate{};
    activate.response_type = XCB_CLIENT_MESSAGE;
    activate.format = 32;
    activate.window = window;
    activate.type = Atom(connection, "_NET_ACTIVE_WINDOW");
    activate.data.data32[0] = 1; // asked by an application
    activate.data.data32[1] = StartupTime(StartupId);
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&activate));
    SendStartupMessage(connection, geometry->root, window, "remove: ID=" + id);
    xcb_flush(connection);
    return true;
}

} // namespace

bool OVIsActivationToken(const QString &Text) {
    if (Text.isEmpty() || Text.size() > OVMaxActivationToken)
        return false;
    return std::all_of(Text.begin(), Text.end(), [](QChar C) {
        return C.unicode() > 0x20 && C.unicode() < 0x7F && C != u'"' && C != u'\\';
    });
}

TOVActivationToken OVStartActivationToken() {
    return {TokenFrom(WaylandVariable), TokenFrom(StartupVariable)};
}

void OVActivateWindow(QWindow &Window, const TOVActivationToken &Token) {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") && !Token.StartupId.isEmpty() &&
        ActivateOnX11(Window, Token.StartupId)) {
        qunsetenv(StartupVariable);
        qunsetenv(WaylandVariable);
        return;
    }
    // Qt's Wayland shell takes the token from the environment as it activates.
    if (platform.startsWith(QLatin1String("wayland")) && !Token.Wayland.isEmpty())
        qputenv(WaylandVariable, Token.Wayland.toLatin1());
    Window.requestActivate();
    qunsetenv(WaylandVariable);
    qunsetenv(StartupVariable);
}
