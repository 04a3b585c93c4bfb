/*
 * Writes a skin picture store, further pictures and a sound store under the directory of mPictures
 * before each test. The base class's SetUp has to run first, since the rest builds on mPictures.
 * TearDown goes the other way round, dropping the sound service before the base class cleans up.
 */
#pragma once

#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsoundservice.h"
#include "testsupport/bundledfonts.h"
#include "testsupport/soundstore.h"
#include "testsupport/temporarysettings.h"

#include <QDir>

#include <map>
#include <string>
#include <utility>
#include <vector>

// The deck builder's widgets on the bundled fonts with a skin of solid
// pieces (buttons, drop-downs, check boxes, the tech slider's pieces) and a
// sound store holding the sounds the game keeps loaded, so that the sound
// service comes up on the null output.
class DeckWidgetsTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        BundledFontsTest::SetUp();
        std::map<std::string, SolidPicture> skinned = {
            {"button_lg", {{80, 24}, QColor(200, 0, 0)}},
            {"button_sm2", {{50, 20}, QColor(200, 0, 0)}},
            {"tech_switch", {{15, 19}, QColor(0, 200, 0)}},
            {"dd_button_left", {{4, 23}, QColor(120, 0, 0)}},
            {"dd_button_middle", {{2, 23}, QColor(0, 120, 0)}},
            {"dd_button_right", {{4, 23}, QColor(0, 0, 120)}},
            {"dd_arrow_down", {{12, 12}, QColor(255, 128, 0)}},
            {"dd_fill", {{2, 2}, QColor(160, 40, 40)}},
            {"checkbox_on", {{12, 12}, QColor(20, 120, 20)}},
            {"checkbox_off", {{12, 12}, QColor(10, 10, 10)}},
            {"black", {{4, 4}, Qt::black}},
            {"buttonbar", {{8, 30}, QColor(20, 70, 70)}},
            {"stretch_panel_fill", {{4, 4}, QColor(20, 20, 70)}},
        };
        // Eight frame pieces share one size and colour; "ul", for one, becomes "dd_ul".
        for (const char* piece : {"ul", "ur", "ll", "lr", "top", "bottom", "left", "right"})
            skinned[std::string("dd_") + piece] = {{3, 3}, QColor(80, 80, 0)};
        // The skin store and the sound store both go into this folder, so it has to exist before
        // either is written.
        QDir(QString::fromStdString(mPictures->path())).mkpath("odbs");
        writePictureStore(mPictures->path() + "/odbs/_Generic", skinned);
        // A failed ASSERT leaves SetUp at once; googletest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_Generic", HVPixmapFactory::kSkinImage));
        // "black" and "tech_switch" have the same size and colour here as in the skin.
        addPictures({{"black", {{4, 4}, Qt::black}},
                     {"tech_switch", {{15, 19}, QColor(0, 200, 0)}},
                     {"tech_slider_base", {{1, 19}, QColor(90, 90, 90)}},
                     {"tech_number_inset", {{16, 19}, QColor(10, 10, 10)}},
                     {"tech_slider_cavity", {{4, 19}, Qt::blue}},
                     {"tech_slider_bar", {{3, 19}, Qt::magenta}}});
        std::vector<std::pair<std::string, std::vector<uint8_t>>> sounds;
        // Each name gets an identical wave, so the sounds differ by name alone.
        for (const char* name : {"card_pickup", "card_drop", "shuffle", "button_click", "beam", "cannon", "missile",
                                 "torpedo", "move"})
            sounds.emplace_back(name, pcmWave(1, 8, 22050, 441));
        ASSERT_TRUE(writeSoundStore(mPictures->path() + "/odbs/sounds", sounds));
    }

    void TearDown() override
    {
        // The service is a singleton and would otherwise outlive this test and carry over into the
        // next.
        HVSoundService::deleteInstance();
        BundledFontsTest::TearDown();
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans both.
    TemporarySettings mSettings;
};
