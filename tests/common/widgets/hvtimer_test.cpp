#include "common/widgets/hvtimer.h"
#include "common/widgets/hvtimerbar.h"
#include "common/widgets/hvwidgetutils.h"
#include "widgetfixture.h"

#include <memory>
#include <vector>

namespace {

// Records what the timer bar asks the style to draw.
class BarStyle : public HVStyle
{
public:
    void timerBarHook(QPainter& painter, const QRect& rect, const QWidget* bar, bool plainPixmaps) override
    {
        mTroughs.push_back(rect);
    }
    void spareHook(QPainter& painter, const QRect& rect, const QWidget* bar, bool plainPixmaps, double fraction) override
    {
        mFractions.push_back(fraction);
    }
    std::vector<QRect> mTroughs;
    std::vector<double> mFractions;
};

using TimerTest = WidgetTest;

TEST_F(TimerTest, SecondsBecomeClockTexts)
{
    HVTimer timer(nullptr, "timer");
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"},  {5, "00:05"},      {59, "00:59"},       {65, "01:05"},
        {600, "10:00"}, {3599, "59:59"}, {3725, "1:02:05"}, {36000, "10:00:00"},
        {-1, "00:00"}, {-125, "00:00"},
    };
    for (const auto& [seconds, text] : cases) {
        timer.setCurTime(seconds);
        EXPECT_EQ(timer.text(), QString(text)) << seconds;
    }
}

TEST_F(TimerTest, TheClockIsDrawnOnItsThreePieces)
{
    HVTimer timer(nullptr, "timer");
    timer.resize(40, 15);
    timer.setCurTime(65);
    const QImage look = timer.grab().toImage();
    EXPECT_EQ(pixel(look, 0, 7), skin::kButtonLeft);
    EXPECT_EQ(pixel(look, 4, 14), skin::kButtonLeft);
    EXPECT_EQ(pixel(look, 5, 1), skin::kButtonMiddle);
    EXPECT_EQ(pixel(look, 34, 1), skin::kButtonMiddle);
    EXPECT_EQ(pixel(look, 39, 7), skin::kButtonRight);
    // The text is black ink somewhere on the middle.
    bool ink = false;
    for (int x = 6; x < 36 && !ink; ++x)
        for (int y = 0; y < 15 && !ink; ++y)
            ink = pixel(look, x, y).lightness() < 40;
    EXPECT_TRUE(ink);
}

TEST_F(TimerTest, TheBarAsksTheStyleForTheFractionLeft)
{
    mStyle.reset();
    auto style = std::make_unique<BarStyle>();
    HVTimerBar bar(nullptr, "bar");
    bar.applyStyleHeight();
    EXPECT_EQ(bar.height(), 21);
    bar.resize(100, 21);
    struct Case
    {
        int max;
        int current;
        std::vector<double> fractions;
    };
    const Case cases[] = {{120, 30, {0.25}}, {0, 30, {}}, {120, 0, {}}, {-5, 10, {}}, {60, 60, {1.0}}};
    for (const Case& each : cases) {
        style->mTroughs.clear();
        style->mFractions.clear();
        bar.setMaxTime(each.max);
        bar.setCurTime(each.current);
        const QImage look = bar.grab().toImage();
        EXPECT_EQ(style->mFractions, each.fractions) << each.max << " " << each.current;
        ASSERT_FALSE(style->mTroughs.empty());
        // Trough right of the clock box: 5 + 30 + 5 + 2.
        EXPECT_EQ(style->mTroughs.back(), QRect(42, 0, 58, 21));
        // The box sits vertically centred: 15 high in 21.
        EXPECT_EQ(pixel(look, 0, 3), skin::kButtonLeft);
        EXPECT_EQ(pixel(look, 36, 17), skin::kButtonRight);
    }
    style.reset();
}

// A clock in a bar of 35 pixels shares the bar's picture: around its
// pieces it paints the part of the picture it stands on, so that the bar
// runs on behind it unbroken.
TEST_F(TimerTest, AClockContinuesThePictureOfTheBarItStandsIn)
{
    QWidget bar;
    bar.resize(300, 35);
    const QPixmap picture = gradientPicture(bar.size());
    HVWidgetUtils::setBackgroundPixmap(&bar, picture);
    const QImage image = picture.toImage();
    auto* clock = new HVTimer(&bar, "timer");
    auto* timerBar = new HVTimerBar(&bar, "timerBar");
    struct Case
    {
        HVTimer* widget;
        QRect geometry;
        // Where only the background shows, with no time set: below the
        // clock's 15 rows, and the bar's trough, which the base style leaves
        // empty.
        QRect background;
    };
    const Case cases[] = {
        {clock, QRect(7, 3, 50, 25), QRect(0, 15, 50, 10)},
        {timerBar, QRect(70, 7, 200, 21), QRect(40, 0, 160, 21)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.widget->objectName().toStdString());
        HVWidgetUtils::setBackgroundPixmap(each.widget, picture);
        each.widget->setGeometry(each.geometry);
        const QImage look = each.widget->grab().toImage();
        EXPECT_EQ(pixelsUnlike(look, each.background, image, each.geometry.topLeft()), 0);
        EXPECT_EQ(pixel(look, 1, 10), skin::kButtonLeft) << "the clock drawn over it";
    }
}

} // namespace
