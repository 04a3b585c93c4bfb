/*
 * Gives widget tests a known skin, so that a painted pixel tells which picture a widget used.
 * SetUp writes the skin pictures to a store and registers it, adds the general pictures and
 * creates the style last, when everything it can draw with is in place. A test derives from
 * WidgetTest, builds its widgets on a window from activeWindow and compares grabs with the colours
 * in the skin namespace. Tool tips, the tip manager and the sound service outlive a single test
 * unless removed, so TearDown clears them.
 */
#pragma once

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvstyle.h"
#include "common/widgets/hvtipmanager.h"
#include "common/widgets/hvtooltip.h"
#include "common/kernel/hvsoundservice.h"
#include "testsupport/bundledfonts.h"
#include "testsupport/temporarysettings.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The colours of the fixture skin: every picture is one solid colour.
namespace skin {
// One colour may serve several pictures, as kFace does for button and plain, so a test can only
// tell apart pictures whose colours differ. As inline constants they can be defined in a header
// that several test files include.
inline const QColor kFace(200, 0, 0), kOver(0, 200, 0), kDown(0, 0, 200), kDisabled(90, 90, 90),
    kIcon(250, 250, 0), kParent(30, 60, 90), kPicture(200, 100, 0), kTipFrame(10, 120, 10), kTipFill(240, 240, 200),
    kDivider(200, 0, 200), kRowFill(160, 40, 40), kHighlight(240, 240, 240), kHighlightEnd(60, 0, 60),
    kCheckOn(20, 120, 20), kCheckOff(10, 10, 10), kButtonLeft(120, 0, 0), kButtonMiddle(0, 120, 0),
    kButtonRight(0, 0, 120), kArrow(255, 128, 0), kRadioOn(0, 255, 128), kRadioOff(128, 0, 255),
    kCorner(70, 20, 70), kBar(20, 70, 70), kFiller(150, 150, 20), kFrame(90, 60, 30), kBoxFill(0, 90, 0),
    kGray(128, 128, 128), kOverlay(50, 50, 150), kSelected(150, 50, 50), kMenuFrame(80, 80, 0),
    kMask(10, 200, 200), kToken(220, 20, 120), kDigit(20, 20, 220), kSeatTaken(0, 250, 0), kSeatOpen(250, 0, 250),
    kBuddy(0, 0, 250), kPassword(250, 250, 250), kTimed(120, 60, 0), kGuild(0, 120, 120), kTable(60, 60, 60),
    kBurden(160, 0, 160), kHighBurden(0, 160, 160);
} // namespace skin

// The text engine on the bundled fonts, the platform's style and the fixture
// skin: the generic skin's pictures and the general pictures. Each test gets
// a tip manager of its own.
class WidgetTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        BundledFontsTest::SetUp();
        // The sizes matter as much as the colours, as tests compare geometry with them: buttonbar
        // is 30 high like the finished bar, and filler_left is 10 by 30 like the filler at the
        // bar's left end.
        std::map<std::string, SolidPicture> skinned = {
            {"button", {{40, 20}, skin::kFace}},
            {"button_over", {{40, 20}, skin::kOver}},
            {"button_down", {{40, 20}, skin::kDown}},
            {"button_disabled", {{40, 20}, skin::kDisabled}},
            {"button_lg", {{80, 24}, skin::kFace}},
            {"plain", {{30, 16}, skin::kFace}},
            {"tt_fill", {{4, 4}, skin::kTipFill}},
            {"dd_fill", {{2, 2}, skin::kRowFill}},
            {"dd_highlight", {{1, 16}, skin::kHighlight}},
            {"dd_highlight_end", {{4, 16}, skin::kHighlightEnd}},
            {"checkbox_on", {{12, 12}, skin::kCheckOn}},
            {"checkbox_off", {{12, 12}, skin::kCheckOff}},
            {"checkbox_inactive", {{12, 12}, skin::kDisabled}},
            {"dd_button_left", {{4, 23}, skin::kButtonLeft}},
            {"dd_button_middle", {{2, 23}, skin::kButtonMiddle}},
            {"dd_button_right", {{4, 23}, skin::kButtonRight}},
            {"dd_arrow_down", {{12, 12}, skin::kArrow}},
            {"scrollbar_corner", {{16, 16}, skin::kCorner}},
            {"scrollbar_middle", {{16, 4}, skin::kBar}},
            {"buttonbar", {{8, 30}, skin::kBar}},
            {"filler_left", {{10, 30}, skin::kFiller}},
            {"filler_middle", {{1, 30}, skin::kFiller}},
            {"filler_right", {{10, 30}, skin::kFiller}},
            {"parchment", {{4, 4}, skin::kBoxFill}},
            {"box_top", {{2, 10}, skin::kFrame}},
            {"drafttable", {{190, 190}, skin::kBoxFill}},
            {"binder_infobox", {{130, 45}, skin::kBoxFill}},
            {"draftorder_clockwise", {{20, 20}, skin::kArrow}},
            {"draftorder_counterclockwise", {{20, 20}, skin::kRadioOn}},
            {"negativebox", {{16, 16}, skin::kButtonLeft}},
            {"warningbox", {{16, 16}, skin::kButtonMiddle}},
            {"positivebox", {{16, 16}, skin::kButtonRight}},
            {"validationtable01", {{90, 16}, skin::kFace}},
            {"validationtable02", {{90, 16}, skin::kFace}},
            {"validationtable04", {{40, 16}, skin::kFace}},
            // The match seats and tiles.
            {"button_sm", {{40, 16}, skin::kFace}},
            {"burdens_1", {{18, 12}, skin::kHighBurden}},
            {"burdens_12", {{100, 12}, skin::kBurden}},
            {"seat_good", {{10, 10}, skin::kSeatTaken}},
            {"seat_open", {{10, 10}, skin::kSeatOpen}},
            {"icon_tableopen", {{40, 40}, skin::kTable}},
            {"icon_tableclosed", {{40, 40}, skin::kDisabled}},
            {"icon_buddy", {{12, 12}, skin::kBuddy}},
            {"icon_guild", {{12, 12}, skin::kGuild}},
            {"icon_password", {{12, 12}, skin::kPassword}},
            {"icon_timed", {{12, 12}, skin::kTimed}},
            {"icon_observers", {{16, 16}, skin::kIcon}},
            {"joinbutton", {{30, 14}, skin::kFace}},
            {"infobutton", {{20, 14}, skin::kOver}},
        };
        // Each frame has the same eight pieces under its own prefix, such as tt_ul and dd_ul.
        // Fills are listed separately because their size or colour differs from the border's.
        for (const char* piece : {"ul", "ur", "ll", "lr", "top", "bottom", "left", "right"}) {
            skinned[std::string("tt_") + piece] = {{3, 3}, skin::kTipFrame};
            skinned[std::string("dd_") + piece] = {{3, 3}, skin::kMenuFrame};
            skinned[std::string("aoverlay_") + piece] = {{3, 3}, skin::kFrame};
            skinned[std::string("iaoverlay_") + piece] = {{3, 3}, skin::kSelected};
            skinned[std::string("box_") + piece] = {{3, 3}, skin::kFrame};
        }
        skinned["aoverlay_fill"] = {{2, 2}, skin::kOverlay};
        skinned["iaoverlay_fill"] = {{2, 2}, skin::kSelected};
        // These are found as general images, apart from the skin. The name checkbox_off is in both
        // sets, so either kind of lookup has a picture for it.
        std::map<std::string, SolidPicture> general = {
            {"icon", {{8, 8}, skin::kIcon}},
            {"picture", {{10, 6}, skin::kPicture}},
            {"tt_divider_left", {{4, 3}, skin::kDivider}},
            {"tt_divider_middle", {{1, 3}, skin::kDivider}},
            {"tt_divider_right", {{4, 3}, skin::kDivider}},
            {"checkbox_off", {{12, 12}, skin::kCheckOff}},
            {"radiobutton_on", {{10, 10}, skin::kRadioOn}},
            {"radiobutton_off", {{10, 10}, skin::kRadioOff}},
            {"clock_21_left", {{5, 15}, skin::kButtonLeft}},
            {"clock_21_middle", {{2, 15}, skin::kButtonMiddle}},
            {"clock_21_right", {{5, 15}, skin::kButtonRight}},
            {"cardmask_zero_qty", {{120, 179}, skin::kMask}},
            {"highlight", {{124, 183}, skin::kHighlight}},
            {"booster_highlight", {{240, 335}, skin::kHighlightEnd}},
            {"token", {{4, 4}, skin::kToken}},
            {"stat_7", {{9, 17}, skin::kDigit}},
            {"0", {{9, 17}, skin::kDigit}},
        };
        // This frame's fill has the size and colour of its border, so it can go through the same
        // loop.
        for (const char* piece : {"ul", "ur", "ll", "lr", "top", "bottom", "left", "right", "fill"})
            general[std::string("grayprefsoverlay_") + piece] = {{3, 3}, skin::kGray};
        // Mask corners that cut 3 by 3 pixels off the menus.
        for (const char* corner : {"ul", "ur", "ll", "lr"})
            general[std::string("mask_dd_") + corner] = {{3, 3}, Qt::white};
        // The directory must exist before the store is written into it.
        QDir(QString::fromStdString(mPictures->path())).mkpath("odbs");
        writePictureStore(mPictures->path() + "/odbs/_Generic", skinned);
        // If this fails, SetUp ends here and gtest skips the test body but still calls TearDown,
        // which then finds mStyle empty; resetting it is harmless.
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_Generic", HVPixmapFactory::kSkinImage));
        addPictures(general);
        mStyle = std::make_unique<HVStyle>();
    }

    void TearDown() override
    {
        // The tip manager keeps its timers, its last tip and its delays for
        // the process: each test gets a new one.
        HVToolTip::hide();
        // Deleting a null pointer does nothing, so no check is needed for a test that ends without
        // a manager.
        delete HVTipManager::existing();
        // The style goes before the base's TearDown, the reverse of the order in which they were
        // set up.
        mStyle.reset();
        HVSoundService::deleteInstance();
        BundledFontsTest::TearDown();
    }

    // A shown, active window of the size.
    static std::unique_ptr<QWidget> activeWindow(int width, int height, const QPoint& at = QPoint(100, 100))
    {
        auto window = std::make_unique<QWidget>();
        window->setGeometry(QRect(at, QSize(width, height)));
        window->show();
        QApplication::setActiveWindow(window.get());
        // This function returns a value, so it cannot use ASSERT, which returns without one. A
        // window that does not become active fails the test but is still handed back.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The pointer is where the last test left it, and a move to where it
        // already is sends no event: start it off in the far corner.
        QTest::mouseMove(window.get(), QPoint(width - 1, height - 1));
        return window;
    }

    // The grab's pixel as an opaque colour.
    static QColor pixel(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)).toRgb(); }
    // Grabs the whole widget at each call. To read several points of one and the same painting,
    // grab once and use the image overload.
    static QColor pixel(QWidget& widget, int x, int y) { return pixel(widget.grab().toImage(), x, y); }

    // A picture whose pixels all differ from each other, which shows what
    // part of it a widget paints.
    static QPixmap gradientPicture(const QSize& size)
    {
        QImage image(size, QImage::Format_RGB32);
        // Red counts columns and green rows, both starting over after 256, and blue marks the
        // block: (300, 10) gives red 44, green 10 and blue 64. All pixels differ up to 512 by 512;
        // in a larger picture (512, 0) and (0, 256) would both have blue 128 and nothing else.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, (64 * (x / 256) + 128 * (y / 256)) % 256));
        return QPixmap::fromImage(image);
    }
    // How many pixels of the area of the drawn image differ from those of
    // the picture at the same place moved by the offset.
    static int pixelsUnlike(const QImage& drawn, const QRect& area, const QImage& picture, const QPoint& offset)
    {
        // A drawn point is compared with the picture at that point plus the offset: with an offset
        // of (5, 0), drawn (2, 3) is held against picture (7, 3). The area must lie inside the
        // drawn image, and the moved area inside the picture. Going through QColor drops alpha, so
        // only red, green and blue count.
        int unlike = 0;
        // QRect's bottom and right are the last row and column inside the area, hence the <=. An
        // empty area gives 0.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                unlike += QColor(drawn.pixel(x, y)).rgb() != QColor(picture.pixel(offset + QPoint(x, y))).rgb();
        return unlike;
    }

    // As a member it is made before SetUp runs and goes after TearDown, so it covers the whole
    // life of the style.
    TemporarySettings mSettings;
    std::unique_ptr<HVStyle> mStyle;
};
