/*
 * Turns the stored window geometry into a place and size that fit the primary screen. read() fills
 * the fields, and position() and size() then fit them to a given screen without changing them.
 */
#include "client/startup/windowgeometry.h"

#include "common/kernel/hvsettings.h"
#include "common/ui/hvmainwindow.h"

#include <algorithm>
#include <cstdint>

WindowGeometry WindowGeometry::read(HVSettings& settings, bool shiftHeld)
{
    WindowGeometry geometry;
    if (shiftHeld) {
        settings.removeEntry(HVMainWindow::geometryKey("height"));
        settings.removeEntry(HVMainWindow::geometryKey("width"));
        settings.removeEntry(HVMainWindow::geometryKey("maximized"));
        return geometry;
    }
    // The fallback is 0, not the start size: with nothing stored, size() gives none and
    // axisPosition() takes the centred place.
    geometry.height = settings.readNumEntry(HVMainWindow::geometryKey("height"), 0);
    geometry.width = settings.readNumEntry(HVMainWindow::geometryKey("width"), 0);
    geometry.x = settings.readNumEntry(HVMainWindow::geometryKey("x"), kNoPosition);
    geometry.y = settings.readNumEntry(HVMainWindow::geometryKey("y"), kNoPosition);
    geometry.maximized = settings.readBoolEntry(HVMainWindow::geometryKey("maximized"), false);
    return geometry;
}

bool WindowGeometry::isFullScreen(const QSize& screen)
{
    return screen.width() <= kStartWidth || screen.height() <= kStartHeight;
}

QPoint WindowGeometry::position(const QSize& screen) const
{
    return QPoint(axisPosition(width, x, screen.width(), kStartWidth),
                  axisPosition(height, y, screen.height(), kStartHeight));
}

std::optional<QSize> WindowGeometry::size(const QSize& screen) const
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return QSize(std::min(width, screen.width()), std::min(height, screen.height()));
}

int WindowGeometry::axisPosition(int extent, int stored, int screenExtent, int startExtent)
{
    // On a screen 1920 wide with a window of 1024, a stored 1200 would end at 2224 and becomes
    // 896, a stored -20 becomes 0, and no stored place gives (1920 - 1024) / 2 = 448. The sum is
    // taken in 64 bits so that a huge stored value cannot overflow.
    if (extent > 0 && stored > kNoPosition && screenExtent >= extent)
        return int64_t{stored} + extent < screenExtent ? std::max(stored, 0) : screenExtent - extent;
    if (screenExtent < extent)
        return 0;
    return screenExtent >= startExtent ? (screenExtent - startExtent) / 2 : 0;
}
