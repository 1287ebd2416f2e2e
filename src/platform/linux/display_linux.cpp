#include "platform/display.h"

#include <QtGlobal>

namespace {

QString ChosenPlatform(const QStringList &Args) {
    for (qsizetype i = 1; i + 1 < Args.size(); ++i)
        if (Args[i] == QLatin1String("-platform") || Args[i] == QLatin1String("--platform"))
            return Args[i + 1];
    return QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM"));
}

} // namespace

bool OVDisplayAvailable(const QStringList &Args, QString &Reason) {
    // "wayland;xcb" lists fallbacks and "xcb:opt" carries options: the first name decides.
    const QString platform = ChosenPlatform(Args).section(u';', 0, 0).section(u':', 0, 0);
    const bool hasX = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool hasWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.isEmpty()) {
        if (hasX || hasWayland)
            return true;
        Reason = QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return false;
    }
    if (platform == QLatin1String("xcb")) {
        if (hasX)
            return true;
        Reason = QStringLiteral("no X display (DISPLAY is not set)");
        return false;
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        if (hasWayland)
            return true;
        Reason = QStringLiteral("no Wayland display (WAYLAND_DISPLAY is not set)");
        return false;
    }
    return true; // offscreen, vnc, minimal ...: they need no desktop
}
