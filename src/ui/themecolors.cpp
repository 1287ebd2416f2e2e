#include "ui/themecolors.h"

bool OVIsDarkPalette(const QPalette &Palette) {
    return Palette.color(QPalette::Window).lightness() < 128;
}

QColor OVMix(const QColor &A, const QColor &B, int PercentOfA) {
    const auto channel = [PercentOfA](int a, int b) {
        return (PercentOfA * a + (100 - PercentOfA) * b) / 100;
    };
    return QColor(channel(A.red(), B.red()), channel(A.green(), B.green()),
                  channel(A.blue(), B.blue()), A.alpha());
}

QColor OVToneColor(const QPalette &Palette, const QColor &Designed, QPalette::ColorRole Role,
                   int PercentOfText) {
    if (!OVIsDarkPalette(Palette))
        return Designed;
    return OVMix(Palette.color(QPalette::WindowText), Palette.color(Role), PercentOfText);
}
