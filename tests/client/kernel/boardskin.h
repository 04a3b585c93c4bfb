/*
 * Describes a picture store made of plain rectangles, each a name with a size and one colour, so
 * that a test can tell from a single pixel which picture was drawn there. boardSkin builds the
 * whole map afresh on each call, and the board fixture writes it to a store before registering
 * that store. The colours are shared with the tests, which compare rendered pixels against them,
 * and several sizes match positions the tests expect.
 */
#pragma once

#include "testsupport/picturestorefile.h"

#include <QColor>

#include <map>
#include <string>
#include <utility>

// The colours of the test skin.
namespace skin {
const QColor kStar[] = {QColor(20, 40, 200), QColor(200, 40, 20), QColor(40, 200, 20), QColor(120, 20, 120)};
const QColor kTitle(90, 90, 90);
const QColor kGreenLine(0, 255, 0);
// Slightly off full white, so that a line can be told from a digit, which is 255 in all three
// channels.
const QColor kWhiteLine(250, 250, 250);
const QColor kRedLine(255, 0, 0);
const QColor kFrame(30, 30, 160);
const QColor kStretch(10, 60, 110);
const QColor kIcon(200, 200, 0);
const QColor kDigit(255, 255, 255);
const QColor kBlank(90, 20, 90);
const QColor kBattleBackground(10, 80, 30);
const QColor kRoundMarker(140, 60, 0);
// Indexed by position below: torpedo, missile, beam, cannon, misc. Reordering them changes which
// colour a battle step shows.
const QColor kHighlight[] = {QColor(0, 120, 120), QColor(120, 120, 0), QColor(120, 0, 120), QColor(60, 60, 200),
                             QColor(100, 100, 100)};
} // namespace skin

// The solid pictures under every name the board loads.
inline std::map<std::string, SolidPicture> boardSkin(int starCount)
{
    std::map<std::string, SolidPicture> pictures;
    // Colours repeat after four stars: planet_5 looks like planet_1, so colour alone does not tell
    // those two apart.
    for (int i = 0; i < starCount; ++i)
        pictures["planet_" + std::to_string(i)] = {{40, 40}, skin::kStar[i % 4]};
    for (const char* piece : {"system_title_left", "system_title_middle", "system_title_right"})
        pictures[piece] = {{4, 14}, skin::kTitle};
    // Purple and teal borrow the shade of white, so a pixel test can tell only green, red and
    // white from one another.
    for (const auto& [colour, shade] : {std::pair{"green", skin::kGreenLine}, std::pair{"red", skin::kRedLine},
                                        std::pair{"white", skin::kWhiteLine}, std::pair{"purple", skin::kWhiteLine},
                                        std::pair{"teal", skin::kWhiteLine}}) {
        pictures[std::string("line_") + colour] = {{16, 12}, shade};
        pictures[std::string("line_arrow_") + colour] = {{16, 24}, shade};
        pictures[std::string("map_selected_") + colour + "_0000"] = {{60, 60}, shade};
    }
    for (const char* piece : {"blueframe_war_peace_left", "blueframe_ul", "blueframe_tech", "blueframe_ll",
                              "blueframe_lr", "blueframe_avatar_right"})
        pictures[piece] = {{60, 50}, skin::kFrame};
    for (const char* edge : {"blueframe_left", "blueframe_bottom", "blueframe_right", "blueframe_top"})
        pictures[edge] = {{5, 5}, skin::kFrame};
    // Its colour differs from that of the left and right pieces, which makes the stretched part
    // visible between them.
    pictures["blueframe_war_peace_stretch"] = {{8, 20}, skin::kStretch};
    pictures["blueframe_war_peace_right"] = {{10, 20}, skin::kFrame};
    pictures["blueframe_zoom"] = {{30, 90}, skin::kFrame};
    for (const char* icon : {"icon_war", "icon_peace", "tech_order", "tech_mind", "tech_life", "tech_cyber",
                             "tech_entropy"})
        pictures[icon] = {{20, 20}, skin::kIcon};
    for (const char* button : {"button_zoom_in", "button_zoom_out", "button_zoom_reset"}) {
        // The empty suffix yields the button's bare name. All three states look alike, so a pixel
        // does not reveal which one is shown.
        for (const char* state : {"", "_over", "_down"})
            pictures[std::string(button) + state] = {{20, 20}, skin::kIcon};
    }
    // The game screen's and its dialogs' buttons.
    for (const char* button : {"button_sm", "button_lg", "button_huge", "texttoggle"}) {
        for (const char* state : {"", "_over", "_down"})
            pictures[std::string(button) + state] = {{60, 24}, skin::kIcon};
    }
    for (int digit = 0; digit <= 9; ++digit) {
        pictures[std::to_string(digit)] = {{9, 17}, skin::kDigit};
        pictures[std::to_string(digit) + "_yellow"] = {{9, 17}, Qt::yellow};
    }
    pictures["blank"] = {{30, 30}, skin::kBlank};
    // The battle and voting views.
    pictures["planet_0_battle"] = {{300, 200}, skin::kBattleBackground};
    // Both battle backgrounds are 300 by 200. The battle tests rely on it: a centred one starts
    // 150 left of and 100 above the view's middle.
    pictures["industrial_world_battle"] = {{300, 200}, skin::kBattleBackground};
    // The tests expect the bar 350 left of the middle and 60 above the bottom, which are half this
    // width and the full height.
    pictures["blueframe_battle"] = {{700, 60}, skin::kFrame};
    // Its height of 18 equals the distance the tests expect it above the bar's position, so it
    // ends where the bar begins.
    pictures["battle_round"] = {{60, 18}, skin::kRoundMarker};
    // Steps lie 73 apart, so a highlight 65 wide leaves 8 pixels free before the next step.
    pictures["battle_highlight_torpedo"] = {{65, 20}, skin::kHighlight[0]};
    pictures["battle_highlight_missile"] = {{65, 20}, skin::kHighlight[1]};
    pictures["battle_highlight_beam"] = {{65, 20}, skin::kHighlight[2]};
    pictures["battle_highlight_cannon"] = {{65, 20}, skin::kHighlight[3]};
    pictures["battle_highlight_misc"] = {{65, 20}, skin::kHighlight[4]};
    pictures["torp0001"] = {{10, 10}, skin::kIcon};
    pictures["mask_50"] = {{4, 4}, skin::kBlank};
    // Black like the background renderView fills in, so these nine pieces cannot be told from
    // unpainted canvas there.
    for (const char* piece : {"ul", "ur", "ll", "lr", "top", "left", "bottom", "right", "fill"})
        pictures[std::string("bluewindow_mask_") + piece] = {{4, 4}, Qt::black};
    pictures["voting_titlebar"] = {{200, 40}, skin::kFrame};
    pictures["blueframe_avatar_left_rounded"] = {{20, 64}, skin::kFrame};
    pictures["blueframe_avatar_middle"] = {{10, 64}, skin::kStretch};
    // The three cursors share a colour and differ only in size: 16, 18 and 20 pixels square.
    pictures["cursor_fleet"] = {{16, 16}, skin::kIcon};
    pictures["cursor_persona"] = {{18, 18}, skin::kIcon};
    pictures["cursor_single"] = {{20, 20}, skin::kIcon};
    return pictures;
}
