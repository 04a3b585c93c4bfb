#include "client/widgets/vxtechslider.h"
#include "common/widgets/hvpushbutton.h"
#include "testsupport/bundledfonts.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Pieces sized so that a 200-pixel slider lays its track out at x 60 with a
// step of 11: the low marker of value v sits at 62 + 11 v.
constexpr int kSliderWidth = 200;
constexpr int kTrackStart = 60;
constexpr int kStep = 11;
const QColor kRangeColour(250, 220, 0);
const QColor kBaseColour(90, 90, 90);
const QColor kInsetColour(10, 10, 10);

int markerX(int value)
{
    return kTrackStart + 2 + kStep * value;
}

class TechSliderTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        BundledFontsTest::SetUp();
        addPictures({{"tech_icon_order", {{19, 19}, Qt::red}},
                     {"tech_switch", {{15, 19}, Qt::green}},
                     {"tech_slider_base", {{1, 19}, kBaseColour}},
                     {"tech_number_inset", {{16, 19}, kInsetColour}},
                     {"tech_slider_cavity", {{4, 19}, Qt::blue}},
                     {"tech_slider_order", {{1, 10}, kRangeColour}},
                     {"tech_slider_bar", {{3, 19}, Qt::magenta}}});
    }

    // A slider laid out and rendered once, with the range given.
    std::unique_ptr<VXTechSlider> laidOutSlider(int minimum, int maximum, int width = kSliderWidth)
    {
        auto slider = std::make_unique<VXTechSlider>(nullptr, "orderSlider");
        slider->setTech("order", 20618);
        slider->resize(width, 19);
        slider->setMaximum(maximum);
        slider->setMinimum(minimum);
        slider->grab();
        return slider;
    }

    static void press(VXTechSlider& slider, int x)
    {
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(x, 9));
    }
    static void release(VXTechSlider& slider, int x)
    {
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(x, 9));
    }
    static void drag(VXTechSlider& slider, int from, int to)
    {
        press(slider, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to, 9), slider.mapToGlobal(QPointF(to, 9)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(&slider, &move);
        release(slider, to);
    }

    static int whitePixels(const QImage& image, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qRed(image.pixel(x, y)) > 200 && qBlue(image.pixel(x, y)) > 200 ? 1 : 0;
        return count;
    }
};

} // namespace

// A new slider covers the whole range and is on; the picture fills the range
// between the two markers and writes both ends into their insets.
TEST_F(TechSliderTest, PaintsTheRangeFillAndBothNumbers)
{
    auto slider = laidOutSlider(0, 9);
    EXPECT_EQ(slider->getMinimum(), 0);
    EXPECT_EQ(slider->getMaximum(), 9);
    EXPECT_TRUE(slider->isOn());
    EXPECT_EQ(slider->getTech(), 20618);

    slider->setMinimum(3);
    slider->setMaximum(5);
    const QImage image = slider->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(markerX(3), 5)), QColor(Qt::magenta));
    EXPECT_EQ(QColor(image.pixel(markerX(5), 5)), QColor(Qt::magenta));
    EXPECT_EQ(QColor(image.pixel(markerX(4), 5)), kRangeColour);
    EXPECT_NE(QColor(image.pixel(markerX(4), 15)), kRangeColour) << "the fill keeps the piece's height";
    EXPECT_NE(QColor(image.pixel(markerX(2), 5)), kRangeColour);
    EXPECT_NE(QColor(image.pixel(markerX(6), 5)), kRangeColour);

    const QRect lowNumber(43, 0, 16, 19);
    const QRect highNumber(175, 0, 16, 19);
    EXPECT_GT(whitePixels(image, lowNumber), 5);
    EXPECT_GT(whitePixels(image, highNumber), 5);
    slider->setMinimum(4);
    const QImage changed = slider->grab().toImage();
    EXPECT_NE(changed.copy(lowNumber), image.copy(lowNumber)) << "the low number follows the minimum";
    EXPECT_EQ(changed.copy(highNumber), image.copy(highNumber));
}

// Clicks beside the range widen it, clicks inside narrow it from the nearer
// half; each release reports the change.
TEST_F(TechSliderTest, ClicksMoveTheNearerEndByOne)
{
    struct Case {
        const char* what;
        int minimum, maximum, x;
        int expectedMinimum, expectedMaximum;
    };
    const Case cases[] = {
        {"left of the range", 3, 6, markerX(3) - 20, 2, 6},
        {"right of the range", 3, 6, markerX(6) + 10, 3, 7},
        {"left half", 3, 6, markerX(3) + 8, 4, 6},
        {"right half", 3, 6, markerX(6) - 8, 3, 5},
        {"the exact middle", 3, 6, markerX(3) + 16, 3, 6},
        {"right of the track's end at 9", 3, 9, markerX(9) + 10, 3, 9},
        {"on the far end at 0 clamps", 0, 5, kTrackStart, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto slider = laidOutSlider(c.minimum, c.maximum);
        QSignalSpy changes(slider.get(), &VXTechSlider::valueChanged);
        press(*slider, c.x);
        release(*slider, c.x);
        EXPECT_EQ(slider->getMinimum(), c.expectedMinimum);
        EXPECT_EQ(slider->getMaximum(), c.expectedMaximum);
        EXPECT_EQ(changes.size(), 1);
    }
}

// Dragging a marker follows the mouse cavity by cavity and stops at the other
// end; equal ends drag the high one. Only the release reports.
TEST_F(TechSliderTest, DraggingAMarkerClampsAtTheOtherEnd)
{
    struct Case {
        const char* what;
        int minimum, maximum, from, to;
        int expectedMinimum, expectedMaximum;
    };
    const Case cases[] = {
        {"low end inwards", 2, 7, markerX(2), markerX(5), 5, 7},
        {"low end past the high end", 2, 7, markerX(2), markerX(9) + 3, 7, 7},
        {"high end below 0", 2, 7, markerX(7), 0, 2, 2},
        {"high end past 9", 2, 7, markerX(7), kSliderWidth - 1, 2, 9},
        {"equal ends drag the high one", 4, 4, markerX(4), markerX(8), 4, 8},
        {"equal ends cannot go below", 4, 4, markerX(4), markerX(1), 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto slider = laidOutSlider(c.minimum, c.maximum);
        QSignalSpy changes(slider.get(), &VXTechSlider::valueChanged);
        drag(*slider, c.from, c.to);
        EXPECT_EQ(slider->getMinimum(), c.expectedMinimum);
        EXPECT_EQ(slider->getMaximum(), c.expectedMaximum);
        EXPECT_EQ(changes.size(), 1);
    }
}

// Presses off the track, on a slider never laid out, or on one too narrow for
// a whole-pixel step change nothing and report nothing.
TEST_F(TechSliderTest, PressesWithoutATrackDoNothing)
{
    auto unrendered = std::make_unique<VXTechSlider>(nullptr, "orderSlider");
    unrendered->setTech("order", 20618);
    unrendered->resize(kSliderWidth, 19);
    struct Case {
        const char* what;
        VXTechSlider* slider;
        int from, to;
    };
    auto offTrack = laidOutSlider(3, 6);
    auto narrow = laidOutSlider(3, 6, 70);
    const Case cases[] = {
        {"on the icon", offTrack.get(), 5, markerX(5)},
        {"never laid out, a drag", unrendered.get(), 2, 150},
        {"never laid out, a click", unrendered.get(), 10, 10},
        {"step under a pixel", narrow.get(), 60, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int minimum = c.slider->getMinimum();
        const int maximum = c.slider->getMaximum();
        QSignalSpy changes(c.slider, &VXTechSlider::valueChanged);
        drag(*c.slider, c.from, c.to);
        press(*c.slider, c.from);
        release(*c.slider, c.from);
        EXPECT_EQ(c.slider->getMinimum(), minimum);
        EXPECT_EQ(c.slider->getMaximum(), maximum);
        EXPECT_EQ(changes.size(), 0);
    }
}

// The switch turns the slider off and on, reporting each time and keeping
// the range; setEnabled switches without disabling the widget, and reset
// brings back the whole range, switched on.
TEST_F(TechSliderTest, SwitchTurnsFilteringOffAndOn)
{
    auto slider = laidOutSlider(2, 5);
    auto* button = slider->findChild<HVPushButton*>();
    ASSERT_NE(button, nullptr);
    QSignalSpy changes(slider.get(), &VXTechSlider::valueChanged);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(slider->isOn());
    EXPECT_FALSE(button->isChecked());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(slider->isOn());
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(slider->getMinimum(), 2);
    EXPECT_EQ(slider->getMaximum(), 5);

    slider->setEnabled(false);
    EXPECT_FALSE(slider->isOn());
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(slider->isEnabled());
    press(*slider, markerX(5) + 10);
    release(*slider, markerX(5) + 10);
    EXPECT_EQ(slider->getMaximum(), 6) << "an off slider stays clickable";

    slider->reset();
    EXPECT_TRUE(slider->isOn());
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(slider->getMinimum(), 0);
    EXPECT_EQ(slider->getMaximum(), 9);
}
