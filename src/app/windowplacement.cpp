#include "app/windowplacement.h"

#include <algorithm>

QRect OVPlaceWindow(const TOVSavedPlacement &Saved, const QSize &Minimum, const QSize &Designed,
                    const QList<QRect> &WorkAreas, const QSize &Frame) {
    const QPoint topLeft(Saved.Left, Saved.Top);
    const auto on = std::find_if(WorkAreas.begin(), WorkAreas.end(),
                                 [&](const QRect &Area) { return Area.contains(topLeft); });
    const QRect area = on != WorkAreas.end() ? *on : WorkAreas.value(0);
    // Within the work area or the designed size, whichever is larger, and never smaller
    // than the window may be.
    const auto fit = [](int Wanted, int Least, int AsDesigned, int Room) {
        const int most = std::max({Room, AsDesigned, Least});
        return std::clamp(Wanted, Least, most);
    };
    const QSize size(fit(Saved.Width, Minimum.width(), Designed.width(), area.width()),
                     fit(Saved.Height, Minimum.height(), Designed.height(), area.height()));
    if (on != WorkAreas.end() || WorkAreas.isEmpty())
        return {topLeft, size};
    const QSize outer = size + Frame;
    return {QPoint(area.left() + (area.width() - outer.width()) / 2,
                   area.top() + (area.height() - outer.height()) / 2),
            size};
}
