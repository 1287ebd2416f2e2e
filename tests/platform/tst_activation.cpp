// The activation token a desktop gives a start: read from the environment and checked,
// used once and then gone from the environment, and on X11 (run under Xvfb with the xcb
// platform) the window's startup id, the activation at the id's time and the end of the
// start's notification, as a window manager and a launcher see them on the root window.

#include "platform/activation.h"

#include <QGuiApplication>
#include <QRasterWindow>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template <typename T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t *C, const char *Name) {
    const TReply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, uint16_t(std::strlen(Name)), Name), nullptr),
        &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

class TestActivation : public QObject {
    Q_OBJECT

private slots:
    void startTokenIsChecked_data() {
        QTest::addColumn<QByteArray>("Wayland");
        QTest::addColumn<QByteArray>("StartupId");
        QTest::addColumn<QString>("WaylandTaken");
        QTest::addColumn<QString>("StartupTaken");
        QTest::newRow("both, as desktops give them")
            << QByteArray("abc-123_x") << QByteArray("nautilus-1-host-orvelfont-0_TIME42")
            << "abc-123_x"
            << "nautilus-1-host-orvelfont-0_TIME42";
        // A blank or a quote would have to be escaped in the startup messages, and could
        // end the id early there: such a "token" is none.
        QTest::newRow("a blank, a quote") << QByteArray("a b") << QByteArray("x\"_TIME1") << ""
                                          << "";
        QTest::newRow("too long") << QByteArray(OVMaxActivationToken + 1, 'a')
                                  << QByteArray(OVMaxActivationToken, 'b') << ""
                                  << QString(OVMaxActivationToken, u'b');
    }
    void startTokenIsChecked() {
        QFETCH(QByteArray, Wayland);
        QFETCH(QByteArray, StartupId);
        QFETCH(QString, WaylandTaken);
        QFETCH(QString, StartupTaken);
        qputenv("XDG_ACTIVATION_TOKEN", Wayland);
        qputenv("DESKTOP_STARTUP_ID", StartupId);
        const TOVActivationToken token = OVStartActivationToken();
        QCOMPARE(token.Wayland, WaylandTaken);
        QCOMPARE(token.StartupId, StartupTaken);
        qunsetenv("XDG_ACTIVATION_TOKEN");
        qunsetenv("DESKTOP_STARTUP_ID");
    }

    // Whatever the platform, a token is used once: neither variable is left for a later
    // activation or for a program started from here.
    void activationLeavesNoToken() {
        QRasterWindow window;
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        qputenv("XDG_ACTIVATION_TOKEN", "stale");
        qputenv("DESKTOP_STARTUP_ID", "stale_TIME1");
        OVActivateWindow(window, {QStringLiteral("w-1"), QStringLiteral("s-1_TIME7")});
        QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
        QVERIFY(!qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID"));
    }

    void x11WindowTakesTheStartupId() {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs the xcb platform (run under Xvfb)");
        // A client of its own listens on the root window as a launcher and a window
        // manager do.
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        QVERIFY(c && !xcb_connection_has_error(c));
        const auto disconnect = qScopeGuard([c] { xcb_disconnect(c); });
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);

        QRasterWindow window;
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString id = QStringLiteral("launcher-7-host-orvelfont-1_TIME4242");
        OVActivateWindow(window, {QString(), id});

        const xcb_atom_t activeWindow = Atom(c, "_NET_ACTIVE_WINDOW");
        const xcb_atom_t infoBegin = Atom(c, "_NET_STARTUP_INFO_BEGIN");
        const xcb_atom_t info = Atom(c, "_NET_STARTUP_INFO");
        QByteArray startup;
        bool startupDone = false;
        uint32_t activatedAt = 0, source = 0;
        bool activated = false;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
                    if ((e->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                        const auto *m = reinterpret_cast<xcb_client_message_event_t *>(e);
                        if (m->type == activeWindow && m->window == xcb_window_t(window.winId())) {
                            activated = true;
                            source = m->data.data32[0];
                            activatedAt = m->data.data32[1];
                        } else if ((m->type == infoBegin || m->type == info) && !startupDone) {
                            if (m->type == infoBegin)
                                startup.clear();
                            const QByteArray piece(reinterpret_cast<const char *>(m->data.data8),
                                                   20);
                            const qsizetype end = piece.indexOf('\0');
                            startup += end < 0 ? piece : piece.left(end);
                            startupDone = end >= 0;
                        }
                    }
                    std::free(e);
                }
                return activated && startupDone;
            }(),
            5000);
        QCOMPARE(source, 1u); // asked by an application
        QCOMPARE(activatedAt, 4242u);
        QCOMPARE(startup, "remove: ID=" + id.toLatin1());

        const TReply<xcb_get_property_reply_t> property(
            xcb_get_property_reply(c,
                                   xcb_get_property(c, 0, xcb_window_t(window.winId()),
                                                    Atom(c, "_NET_STARTUP_ID"),
                                                    Atom(c, "UTF8_STRING"), 0, 1024),
                                   nullptr),
            &std::free);
        QVERIFY(property);
        QCOMPARE(QByteArray(static_cast<const char *>(xcb_get_property_value(property.get())),
                            xcb_get_property_value_length(property.get())),
                 id.toLatin1());
    }
};

QTEST_MAIN(TestActivation)
#include "tst_activation.moc"
