#include "platform/translucency.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// The X screen the program's windows are on: the one DISPLAY names (Qt's own choice).
int DisplayScreen() {
    int display = 0;
    int screen = 0;
    char *host = nullptr;
    if (!xcb_parse_display(std::getenv("DISPLAY"), &host, &display, &screen))
        screen = 0;
    std::free(host);
    return screen;
}

} // namespace

bool OVScreenShowsTranslucency() {
    if (QGuiApplication::platformName() != u"xcb")
        return true;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DisplayScreen());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()),
            nullptr),
        &std::free);
    if (!atom)
        return true;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
}
