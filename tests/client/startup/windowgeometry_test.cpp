/*
 * Checks how a stored window geometry is turned into a place and size for a given screen. The
 * first tests work on plain values: the full-screen rule, then position and size computed from a
 * geometry and a screen size. The later ones write entries to temporary settings, read them back
 * through WindowGeometry::read, and look at both the result and what is left in the settings.
 */
#include "client/startup/windowgeometry.h"
#include "testsupport/temporarysettings.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One small dimension is enough: 1280x768 is full screen for its height and 1024x1024 for its
// width, while 1025x769 exceeds both limits by one and is not.
TEST(WindowGeometryTest, SmallScreensShowTheWindowFullScreen)
{
    const std::pair<QSize, bool> cases[] = {
        {{1024, 768}, true}, {{1280, 768}, true}, {{1024, 1024}, true}, {{1280, 1024}, false}, {{1025, 769}, false}};
    for (const auto& [screen, fullScreen] : cases)
        EXPECT_EQ(WindowGeometry::isFullScreen(screen), fullScreen) << screen.width() << "x" << screen.height();
}

WindowGeometry stored(int x, int y, int width, int height)
{
    WindowGeometry geometry;
    geometry.x = x;
    geometry.y = y;
    geometry.width = width;
    geometry.height = height;
    return geometry;
}

TEST(WindowGeometryTest, PlacesTheWindowOnTheScreen)
{
    struct Case {
        const char* what;
        WindowGeometry geometry;
        QSize screen;
        QPoint position;
        // No value means that the window keeps its own size.
        std::optional<QSize> size;
    };
    const int none = WindowGeometry::kNoPosition;
    // Centring reckons with 1024 by 768: (1600 - 1024) / 2 = 288 and (1200 - 768) / 2 = 216. On
    // the 1000x700 screen that would be negative, so the result is 0, 0 even though the stored
    // size is 800x600. A window past an edge is moved back, as 1280 - 500 = 780 shows. With x near
    // INT_MAX, adding the width would overflow an int, yet the expected place is still 1280 - 800
    // = 480.
    const Case cases[] = {
        {"nothing stored: centred, own size", stored(none, none, 0, 0), {1600, 1200}, {288, 216}, std::nullopt},
        {"start values: centred, 1024 by 768", WindowGeometry(), {1600, 1200}, {288, 216}, QSize(1024, 768)},
        {"wider than the screen", stored(100, 10, 1400, 700), {1280, 1024}, {0, 10}, QSize(1280, 700)},
        {"left of the screen", stored(-50, -20, 800, 600), {1280, 1024}, {0, 0}, QSize(800, 600)},
        {"past the right edge", stored(900, 300, 500, 400), {1280, 1024}, {780, 300}, QSize(500, 400)},
        {"reaching the edge exactly", stored(780, 624, 500, 400), {1280, 1024}, {780, 624}, QSize(500, 400)},
        {"no position on a small screen", stored(none, none, 800, 600), {1000, 700}, {0, 0}, QSize(800, 600)},
        {"a position near the largest integer", stored(INT_MAX - 10, INT_MAX, 800, 600), {1280, 1024}, {480, 424},
         QSize(800, 600)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.geometry.position(c.screen), c.position) << c.what;
        EXPECT_EQ(c.geometry.size(c.screen), c.size) << c.what;
    }
}

TEST(WindowGeometryTest, ReadsWhatTheMainWindowStored)
{
    TemporarySettings temporary;
    HVSettings& settings = temporary.settings();
    settings.writeEntry("Vexhall/geometry/x", 40);
    settings.writeEntry("Vexhall/geometry/y", 30);
    settings.writeEntry("Vexhall/geometry/width", 900);
    settings.writeEntry("Vexhall/geometry/height", 700);
    settings.writeEntry("Vexhall/geometry/maximized", true);

    const WindowGeometry geometry = WindowGeometry::read(settings, false);
    EXPECT_EQ(geometry.position({1600, 1200}), QPoint(40, 30));
    EXPECT_EQ(geometry.size({1600, 1200}), QSize(900, 700));
    EXPECT_TRUE(geometry.maximized);
}

// With the second argument true, read also removes the stored width, height and maximized entries.
// The x entry stays in the settings, but the position returned is the centred one and not 500.
TEST(WindowGeometryTest, ShiftDiscardsTheStoredSize)
{
    TemporarySettings temporary;
    HVSettings& settings = temporary.settings();
    for (const char* key : {"x", "width", "height", "maximized"})
        settings.writeEntry(QString("Vexhall/geometry/%1").arg(key), 500);

    const WindowGeometry geometry = WindowGeometry::read(settings, true);
    EXPECT_EQ(geometry.position({1600, 1200}), QPoint(288, 216));
    EXPECT_EQ(geometry.size({1600, 1200}), QSize(1024, 768));
    EXPECT_FALSE(geometry.maximized);
    EXPECT_FALSE(settings.contains("Vexhall/geometry/width"));
    EXPECT_FALSE(settings.contains("Vexhall/geometry/height"));
    EXPECT_FALSE(settings.contains("Vexhall/geometry/maximized"));
    EXPECT_TRUE(settings.contains("Vexhall/geometry/x"));
}

} // namespace
