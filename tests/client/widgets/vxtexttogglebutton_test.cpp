/*
 * Clicks a toggle button through one full round of its views and checks the signal, the mode and
 * the painted overlay after each click. Each overlay is a plain colour, so one pixel tells which
 * view is shown.
 */
#include "client/widgets/vxtexttogglebutton.h"
#include "testsupport/bundledfonts.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class TextToggleButtonTest : public BundledFontsTest
{
};

} // namespace

// Each click moves to the next view and says so; the mode's overlay is
// drawn over the button.
TEST_F(TextToggleButtonTest, ClicksCycleThroughTheThreeViews)
{
    addPictures({{"texttoggle_both", {{8, 8}, Qt::red}},
                 {"texttoggle_chat", {{8, 8}, Qt::green}},
                 {"texttoggle_log", {{8, 8}, Qt::blue}}});
    VXTextToggleButton button(nullptr, "ttButton");
    button.resize(24, 16);
    QSignalSpy changes(&button, &VXTextToggleButton::valueChanged);
    // Indexed by mode: clicks 1, 2 and 3 give modes 1, 2 and 0, back to red.
    const QColor overlays[] = {Qt::red, Qt::green, Qt::blue};
    EXPECT_EQ(QColor(button.grab().toImage().pixel(3, 3)), overlays[0]);
    for (int click = 1; click <= 3; ++click) {
        SCOPED_TRACE(click);
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(12, 8));
        EXPECT_EQ(changes.size(), click);
        EXPECT_EQ(button.getMode(), click % 3);
        EXPECT_EQ(QColor(button.grab().toImage().pixel(3, 3)), overlays[click % 3]);
    }
}
