#pragma once

#include <QPoint>
#include <QSize>

#include <optional>

class HVSettings;

// Where the main window opens and how large: the window geometry that the
// main window stored, fitted to the primary screen.
class WindowGeometry
{
public:
    // A stored position of -9999 means none.
    static constexpr int kNoPosition = -9999;
    static constexpr int kStartWidth = 1024;
    static constexpr int kStartHeight = 768;

    // The stored geometry. With Shift held the stored size and maximized
    // flag are removed and the start values are used instead.
    static WindowGeometry read(HVSettings& settings, bool shiftHeld);
    // Small screens (at most 1024 wide or 768 high) show the window full
    // screen.
    static bool isFullScreen(const QSize& screen);

    // The top-left corner on a screen of that size.
    QPoint position(const QSize& screen) const;
    // The size to give the window, cut to the screen; none when no positive
    // size is stored.
    std::optional<QSize> size(const QSize& screen) const;

    int x = kNoPosition;
    int y = kNoPosition;
    int width = kStartWidth;
    int height = kStartHeight;
    bool maximized = false;

private:
    // One axis of the position: the stored place when the window fits there,
    // pushed back onto the screen when it does not; centred without one.
    static int axisPosition(int extent, int stored, int screenExtent, int startExtent);
};
