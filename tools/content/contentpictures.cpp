#include "tools/content/contentpictures.h"

#include "common/kernel/hvpixmapfactory.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <tuple>

namespace {

constexpr const char* kSkinStore = "_VXDefault";
constexpr const char* kGeneralStore = "demoimages";
constexpr const char* kPieceStore = "card_pieces";
constexpr const char* kCardStore = "cards";
constexpr const char* kSecondCardStore = "cards2";
// A system's picture behind its battles: "<system>_battle", its planet
// centred at the point.
constexpr const char* kBattleSuffix = "_battle";
const QPointF kBattlePlanetCentre(300, 170);
constexpr double kBattlePlanetRadius = 120;

const QSize kCardSize(160, 224);
const QSize kSmallCardSize(40, 56);
// The field under a name written in a seat's colour: dark enough that
// the four seats' colours, the red and the purple too, stand out on it.
const QColor kSeatNameField("#080C14");
// The title strip of a side panel of the board, as wide as the panel, so
// that it runs across it without a notch.
const QSize kInformationBar(235, 24);
// The card frames the card factory draws its big and small cards on.
const QSize kBigFrameSize(240, 385);
const QSize kSmallFrameSize(120, 179);
// The start menu's and the exit screen's backgrounds, which place their
// dialogs and buttons up to the lower right of a screen of this size.
const QSize kScreenBackgroundSize(1024, 768);

// The nine pieces of a frame and the three of a bar, as the paint utilities
// name them after the base name.
constexpr const char* kFramePieces[] = {"bottom", "fill", "left", "ll", "lr", "right", "top", "ul", "ur"};
constexpr const char* kBarPieces[] = {"left", "middle", "right"};
constexpr const char* kTechs[] = {"order", "mind", "life", "cyber", "entropy"};

// The skin's pieces: scroll bars, tabs, drop-down buttons, check boxes,
// timer bars, panels and dialogs.
constexpr const char* kSkinPieces[] = {
    "scrollbar_up", "scrollbar_up_down", "scrollbar_down", "scrollbar_down_down", "dd_arrow_down",
    "dd_highlight_end", "timerbase_right", "handle", "mask_trim", "bluewindow_mask", "aoverlay_hdr", "iaoverlay",
};
// The skin's fillings, tiled behind tool tips, chats, headers and lists and
// in a scroll bar's corner: plain fields.
constexpr const char* kSkinFills[] = {"scrollbar_corner", "dd_highlight", "tt_fill", "header", "stretch_panel_fill",
                                      "trim_with_bg"};
// A scroll bar's slider, top, middle and bottom: one rounded bar along it.
constexpr const char* kSliderPieces[] = {"scrollbar_slider_top", "scrollbar_slider_middle", "scrollbar_slider_bottom"};
// The side tabs of the screens' tab bar: the tab's picture is its size, the
// label written down its length.
constexpr const char* kSideTabs[] = {"sidetab", "sidetab_active"};
constexpr const char* kSkinBars[] = {
    "tab", "active_atab", "dd_button", "dd_overlay", "timerbar", "chat", "system_title",
};
constexpr const char* kButtons[] = {"button",      "button_sm",   "button_sm2",
                                    "button_huge", "button_tiny", "button_race_base"};
// The large button, whose face is as wide as the start menu's six in a row,
// the layout's gaps of 6 pixels between them, fill its row of 666 pixels:
// no field of the row's black is left beside them, and "Practice Mode"
// stands inside the face's rim at the label's own size.
const QSize kLargeButtonSize(106, 28);
// The help and close buttons of a panel's title row, which the row makes
// 14 pixels high: two small faces side by side, a question mark on one and
// a cross on the other, each whole and centred on its face.
const QSize kTitleButtonSize(24, 14);
// How much deeper the overlay of a chosen tile is than the plain one.
constexpr int kChosenOverlayShade = 130;
constexpr const char* kButtonStates[] = {"", "over", "down", "disabled"};
// The skin's frames: the panels' borders, the overlays behind dialogs and
// the preferences' boxes ("aoverlay_hdr"), the containers' tab pages
// ("atab").
constexpr const char* kSkinFrames[] = {"border", "aoverlay", "aoverlay_hdr", "iaoverlay", "lobbyoverlay",
                                       "blueframe", "trim", "atab"};
// The pieces of the drop-down menu's frame "dd" and of the mask that cuts
// the menu's corners along the frame's rim.
const QSize kMenuFramePieceSize(12, 12);
// Backgrounds of the skin, drawn large.
constexpr const char* kSkinBackgrounds[] = {"dialog_bg", "filler_left", "filler_left_rounded", "filler_middle",
                                            "filler_right", "advfillerleft", "advfillermiddle", "advfillerright",
                                            "bbfillerleft", "bbfillermiddle", "bbfillerright"};

// The general pictures: the start menu's and dialogs' backgrounds, buttons,
// icons and cursors.
constexpr const char* kGeneralBackgrounds[] = {"drafttable", "parchment", "black"};
// The backdrop that stays centred, unscaled, behind the games lobby's and
// the council vote page's canvas, which spans the window: a field as large
// as the largest screen, so that no strip of the canvas is left beside it.
constexpr const char* kCentredBackdrop = "bg_gameslobby";
const QSize kCentredBackdropSize(1920, 1200);
// The backgrounds of the galaxy, of space and of the start menu's and the
// campaigns' screens, drawn as fields of stars.
constexpr const char* kStarFields[] = {"nebula_bg", "tile_stars", "tile_stars2", "splashscreen_campaign",
                                       "vx_campaigns"};
constexpr const char* kGeneralPieces[] = {
    "helpbutton", "infobutton", "okbutton", "joinbutton", "deletebutton", "resumebutton",
    "leftbutton", "rightbutton", "middlebutton", "fourthbutton", "toggleviewbutton_up", "toggleviewbutton_down",
    "player_next", "player_previous", "speaker_on", "speaker_off", "matchbase_open",
    "matchbase_closed", "seat_open", "seat_good", "decklist_header", "decklist_footer",
    "decklist_logo", "draftorder_clockwise", "draftorder_counterclockwise", "booster_highlight", "cursor_fleet",
    "cursor_fleetmap", "cursor_persona", "cursor_single", "cursor_target", "cursor_valid", "icon_buddy",
    "icon_guild", "icon_influence", "icon_observers", "icon_password", "icon_peace", "icon_war", "icon_single",
    "icon_tableclosed", "icon_tableopen", "icon_timed", "icon_unique", "playerlist_icon_bronze",
    "playerlist_icon_silver", "playerlist_icon_gold", "playerlist_icon_staff", "playerlist_icon_volunteer",
    "playerlist_icon_deckbuilder", "voting_stakes_destiny", "voting_stakes_peacekeeper",
    "voting_stakes_power",
    "ml_selection", "ml_title", "table_icon_arrow", "table_icon_unique", "text_icon_arrow", "text_icon_unique",
    "binder_top_middle", "binder_bottom_middle", "binder_bind_bottom", "binder_bind_top",
    "binder_bind_middle_ring", "binder_bind_middle_spacer", "left_binder_bind_bottom", "left_binder_bind_top",
    "left_binder_bind_middle_ring", "left_binder_bind_middle_spacer", "map_thumb_blank", "playerinfo_hand",
    "playerinfo_drawdeck", "playerinfo_discard", "playerinfo_ditch", "texttoggle_both", "texttoggle_chat",
    "texttoggle_log", "vx_gameslobby", "vx_tournamentslobby", "vx_deckbuilder", "vx_collection", "vx_tradelobby",
    "vx_noselection", "ml_picture_001", "ml_picture_002", "ml_picture_003", "ml_picture_004", "cannon0001", "voting_tiebreaker1", "voting_tiebreaker2", "voting_tiebreaker3",
    // The build editor's minus and plus.
    "less", "more",
    // A unit that cannot move this turn, and a unit a card or the match
    // aims at.
    "nomove", "target",
};
// The faces of check boxes and radio buttons, which the styles and the
// buttons look up among the general pictures.
constexpr const char* kToggleFaces[] = {"checkbox_on", "checkbox_off", "checkbox_base", "checkbox_inactive",
                                        "radiobutton_on", "radiobutton_off"};
// General pictures whose buttons also show "_over" and "_down" faces.
constexpr const char* kHoveredPieces[] = {"less", "more", "player_next", "player_previous", "toggleviewbutton_up"};
// The binder's info box below each card, as large as its three rows of
// counts, and the minus and plus that stand in its first two rows between
// a row's word and its number. The buttons keep their size while the box's
// places shrink with the binder's scale: 16 pixels apart and 15 rows apart
// at the card's own size, 11 and 10 in the binder of the client's first
// window (a scale of about 0.73).
const QSize kBinderInfoBoxSize(104, 45);
const QSize kBinderStepButtonSize(10, 10);
constexpr const char* kBinderStepButtons[] = {"increase", "decrease"};
// Buttons of the lobby's match tiles and the binder, each with its "_over"
// and "_down" faces: the binder's set buttons for the four sets its tabs
// offer, and its Packs button, whose word is written over it.
constexpr const char* kStateButtons[] = {"button_observe", "button_join", "button_info",
                                         "binder_lastpg",  "binder_nextpg", "binder_set1", "binder_set2",
                                         "binder_set3",    "binder_set4",   "binder_button_big"};
constexpr const char* kHoverStates[] = {"", "over", "down"};
constexpr const char* kHoverOnlyStates[] = {"over", "down"};
// The lobbies' backgrounds beside the general ones.
constexpr const char* kLobbyBackgrounds[] = {"BG_gameslobby2", "BG_tournamentslobby", "BG_tradelobby",
                                             "asteroids_bg"};
// The skin's panel plates and trims.
constexpr const char* kSkinPlates[] = {"timerbase_left", "timerbase_middle"};
// Bands tiled along a panel's top and bottom, and the joints where a
// panel's inner rule meets its frame's sides: each a field with a rule on
// the side that faces the frame or the panel's middle.
constexpr const char* kSkinBands[] = {"stretch_panel_T", "stretch_panel_T_slim", "stretch_panel_B"};
constexpr const char* kSkinJoints[] = {"trim_tjunction_left", "trim_tjunction_right", "tjunction_left",
                                       "tjunction_right"};
// What the galaxy board draws, looked up among the general pictures: the
// systems' title strips, the summary's frame and zoom buttons, the tech
// counters and the build points' digits.
constexpr const char* kBoardPieces[] = {
    "avatar_death",
    "avatar_checkmark", "avatar_edge", "avatar_tiebreaker1", "avatar_tiebreaker2", "avatar_tiebreaker3",
};
// The player panel's power and destiny, each above its number.
constexpr const char* kPlayerCounters[] = {"avatar_power", "avatar_destiny"};
// The phase label hanging from the galaxy's frame: a band tiled under the
// phase's text and its rounded end.
constexpr const char* kPhaseLabelPieces[] = {"blueframe_war_peace_stretch", "blueframe_war_peace_right"};
// The galaxy frame's panels, each at the size its summary places on it: the
// corner that holds the war or peace icon, the tab of the five tech
// counters, the tab of the zoom buttons and the upper right corner; and the
// battle's frame at the foot of its view, which holds the row of the nine
// fire steps (73 pixels apart from 39, each label 57 wide) and below them
// the system's name at 236 and its controller at 411, each 146 wide; and
// the tab that hangs above the frame's well of the step in progress, as
// wide as the well, with "Round %1" written on it in 11 points.
struct BoardPanel {
    const char* name;
    QSize size;
};
const BoardPanel kBoardPanels[] = {
    {"blueframe_war_peace_left", QSize(63, 28)},
    {"blueframe_tech", QSize(256, 38)},
    {"blueframe_zoom", QSize(30, 100)},
    {"blueframe_avatar_right", QSize(16, 16)},
    {"blueframe_battle", QSize(720, 54)},
    {"battle_round", QSize(65, 20)},
    // The vote page's bar of the players' panels, 64 high along its top:
    // its rounded left end and its middle, tiled across it.
    {"blueframe_avatar_left_rounded", QSize(16, 64)},
    {"blueframe_avatar_middle", QSize(16, 64)},
    // The plate of a vote category's title in the page's first column (275
    // wide), the title written from 15 pixels in.
    {"voting_titlebar", QSize(250, 40)},
};
// The summary's frame, piece by piece.
constexpr const char* kBoardFramePieces[] = {"ul", "ur", "ll", "lr", "left", "right", "top", "bottom"};
// The players' portrait cavities on the board and in battle, each with its
// "_over" and "_down" faces.
constexpr const char* kAvatarCavities[] = {"avatar_cavity", "left_avatar_cavity", "middle_avatar_cavity",
                                           "right_avatar_cavity"};
constexpr const char* kBoardBars[] = {"system_title"};
constexpr const char* kZoomButtons[] = {"button_zoom_in", "button_zoom_out", "button_zoom_reset"};
constexpr const char* kZoomButtonStates[] = {"", "over", "down"};
constexpr const char* kGeneralFrames[] = {"grayprefsoverlay", "binder", "left_binder", "bluewindow", "bluewindow_mask"};
constexpr const char* kGeneralBars[] = {"clock", "clock_21"};

// The exit screen's three links, at the sizes their places on its 1024 by
// 768 picture leave them: the publisher's emblem (a fan of cards on a
// shield), the maker's (a gear around a star) and the game site's globe
// with a pointer on it.
const BoardPanel kExitLinks[] = {
    {"logo_palster", QSize(96, 96)},
    {"logo_HVP", QSize(128, 96)},
    {"http", QSize(112, 80)},
};

// The card pieces: frames, masks and the icons drawn on cards and the board.
constexpr const char* kCardPieces[] = {
    "cardmask",
    "cultureelement", "duration_clock", "tech_number_inset",
    "tech_slider_bar", "tech_slider_base", "tech_slider_cavity", "tech_switch", "small_icon_blank",
    "small_icon_unique", "outlinearrow",
};
// The battle's lit well behind the label of the step in progress, inside
// the frame's well of 65 x 20.
constexpr const char* kBattleHighlights[] = {"battle_highlight_torpedo", "battle_highlight_missile",
                                             "battle_highlight_beam", "battle_highlight_cannon",
                                             "battle_highlight_misc"};
// What a card picture is framed with, by race word: "%1" stands for it.
constexpr const char* kRaceFrames[] = {"card_template_%1", "card_template_statbar_%1", "small_card_template_%1",
                                       "small_card_template_statbar_%1", "link_lore_%1", "icon_influence_%1"};
// The race word of a card whose race has none.
constexpr const char* kGenericRaceWord = "zz_generic";
// The card pictures of the power plays and of the Black Market's techs, and
// the badges a unit shows of its states.
constexpr const char* kPowerPlayPictures[] = {"100000174", "100000106", "100000170", "100000156",
                                              "100000144", "100000072", "100000092", "assassin",
                                              "sweeping_changes", "tip_the_balance", "council_intervention"};
constexpr const char* kBadgePictures[] = {"small_powering_up", "small_alert_crew", "small_100000080"};
// The pictures of the end of a match: cultural, political and every other
// victory, for each of the two races.
constexpr const char* kVictoryPictures[] = {"100000075", "100000224", "100000419",
                                            "100000032", "100000490", "100000277"};
constexpr const char* kStatistics[] = {"jump", "attack", "shieldshull", "leadership", "territorial", "political"};
// The seats' colour names in the board's pictures, and the ratings' tiers.
constexpr const char* kPlayerColours[] = {"green", "red", "purple", "teal", "white"};
constexpr const char* kTiers[] = {"bronze", "silver", "gold"};
// The drop-down menu's mask pieces.
constexpr const char* kMaskPieces[] = {"ul", "ur", "ll", "lr", "top", "left", "bottom", "right"};
constexpr const char* kCardKinds[] = {"modification", "persona", "ship", "zap"};

QColor colourOfStore(const std::string& store)
{
    if (store == kSkinStore)
        return QColor("#7D99C9");
    if (store == kGeneralStore)
        return QColor("#2F4F6F");
    return QColor("#9AA9B8");
}

QColor colourOfRace(int32_t race)
{
    if (race == RulesContent::kHumanRace)
        return QColor("#C8A35A");
    if (race == RulesContent::kComputerRace)
        return QColor("#5AA0C8");
    return QColor("#6F7F8F");
}

// A picture of the size, transparent throughout, to draw on.
QImage clearImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A number of the name's own (FNV-1a), the same on every build.
uint32_t nameHash(const std::string& name)
{
    uint32_t hash = 2166136261u;
    for (const char letter : name)
        hash = (hash ^ static_cast<uint8_t>(letter)) * 16777619u;
    return hash;
}

QColor colourOfName(const std::string& name)
{
    return QColor::fromHsv(static_cast<int>(nameHash(name) % 360), 150, 200);
}

// A system's planet in the disc, lit from its upper left in the system's
// colour; the black hole a black disc in its violet ring.
void paintPlanet(QPainter& painter, const QRectF& disc, const std::string& system)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (system == "blackhole") {
        painter.setPen(QPen(QColor("#C9A0FF"), 6));
        painter.setBrush(Qt::black);
        painter.drawEllipse(disc);
        return;
    }
    const QColor colour = colourOfName(system);
    QRadialGradient light(disc.topLeft() + QPointF(disc.width() / 3, disc.height() / 3), disc.width() * 0.7);
    light.setColorAt(0, colour.lighter(170));
    light.setColorAt(0.6, colour);
    light.setColorAt(1, colour.darker(300));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(disc);
}

using Look = ContentPictures::Look;

void add(std::vector<ContentPictures::Entry>& table, const char* store, const QSize& size,
         std::initializer_list<std::string> names, Look look = Look::kPiece)
{
    for (const std::string& name : names)
        table.push_back({store, name, size, look});
}

template <size_t N>
void addAll(std::vector<ContentPictures::Entry>& table, const char* store, const QSize& size,
            const char* const (&names)[N], Look look = Look::kPiece)
{
    for (const char* name : names)
        table.push_back({store, name, size, look});
}

// Pieces named by the pattern base + "_%1" with each suffix; an empty suffix
// names the base alone.
template <size_t N, size_t M>
void addPieces(std::vector<ContentPictures::Entry>& table, const char* store, const QSize& size,
               const char* const (&bases)[N], const char* const (&suffixes)[M], Look look = Look::kPiece)
{
    for (const char* base : bases) {
        for (const char* suffix : suffixes)
            table.push_back({store, *suffix ? std::string(base) + "_" + suffix : std::string(base), size, look});
    }
}

// The frames of the battle's animations, named by a pattern of their number.
struct EffectAnimation {
    const char* pattern;
    int frames;
    int side;
    ContentPictures::Look look;
};
constexpr EffectAnimation kEffectAnimations[] = {
    {"damage%04d", 90, 48, ContentPictures::Look::kDamage},
    {"missile%02d", 90, 24, ContentPictures::Look::kMissile},
    {"torp%04d", 30, 24, ContentPictures::Look::kTorpedo},
    {"explode%04d", 80, 96, ContentPictures::Look::kExplosion},
    {"heal%04d", 90, 48, ContentPictures::Look::kHeal},
};

void addEffectFrames(std::vector<ContentPictures::Entry>& table)
{
    for (const EffectAnimation& animation : kEffectAnimations) {
        for (int frame = 1; frame <= animation.frames; ++frame) {
            const QString name = QString::asprintf(animation.pattern, frame);
            table.push_back({kGeneralStore, name.toStdString(), QSize(animation.side, animation.side), animation.look,
                             frame, animation.frames});
        }
    }
}

std::string lowerCase(std::string name)
{
    for (char& letter : name)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return name;
}

// What a button's face or an icon shows.
enum class Symbol {
    kNone, kPlus, kMinus, kLeft, kRight, kUp, kDown, kCross, kCheck, kQuestion, kInfo, kPlay, kRing, kEye,
    kSpeaker, kMute, kStar, kBolt, kOrder, kMind, kLife, kCyber, kEntropy, kWar, kPeace, kDestiny, kFlag, kNoMove,
    kChat, kLog, kChatAndLog, kOnePip, kTwoPips, kThreePips, kFourPips, kHand, kDeck, kDiscard, kDitch, kLock,
    kShip, kFleet, kPersona, kAim, kAimTaken, kInfluence, kShell, kModification, kZap
};

struct NamedSymbol {
    const char* name;
    Symbol symbol;
};
constexpr NamedSymbol kNamedSymbols[] = {
    {"increase", Symbol::kPlus}, {"more", Symbol::kPlus}, {"button_zoom_in", Symbol::kPlus},
    {"decrease", Symbol::kMinus}, {"less", Symbol::kMinus}, {"button_zoom_out", Symbol::kMinus},
    {"leftbutton", Symbol::kLeft}, {"player_previous", Symbol::kLeft}, {"binder_lastpg", Symbol::kLeft},
    {"draftorder_counterclockwise", Symbol::kLeft}, {"rightbutton", Symbol::kRight},
    {"player_next", Symbol::kRight}, {"binder_nextpg", Symbol::kRight}, {"joinbutton", Symbol::kRight},
    {"button_join", Symbol::kRight}, {"draftorder_clockwise", Symbol::kRight}, {"scrollbar_up", Symbol::kUp},
    {"scrollbar_up_down", Symbol::kUp}, {"toggleviewbutton_up", Symbol::kUp}, {"scrollbar_down", Symbol::kDown},
    {"scrollbar_down_down", Symbol::kDown}, {"dd_arrow_down", Symbol::kDown},
    {"toggleviewbutton_down", Symbol::kDown}, {"closebutton", Symbol::kCross}, {"deletebutton", Symbol::kCross},
    {"avatar_death", Symbol::kCross}, {"okbutton", Symbol::kCheck}, {"checkbox_on", Symbol::kCheck},
    {"avatar_checkmark", Symbol::kCheck}, {"helpbutton", Symbol::kQuestion}, {"infobutton", Symbol::kInfo},
    {"button_info", Symbol::kInfo}, {"resumebutton", Symbol::kPlay}, {"button_zoom_reset", Symbol::kRing},
    {"radiobutton_on", Symbol::kRing}, {"button_observe", Symbol::kEye}, {"icon_observers", Symbol::kEye},
    {"speaker_on", Symbol::kSpeaker}, {"speaker_off", Symbol::kMute}, {"icon_unique", Symbol::kStar},
    {"small_icon_unique", Symbol::kStar}, {"avatar_power", Symbol::kBolt}, {"small_powering_up", Symbol::kBolt},
    {"icon_war", Symbol::kWar}, {"icon_peace", Symbol::kPeace}, {"avatar_destiny", Symbol::kDestiny},
    {"avatar_edge", Symbol::kFlag}, {"avatar_tiebreaker1", Symbol::kOnePip}, {"avatar_tiebreaker2", Symbol::kTwoPips},
    {"avatar_tiebreaker3", Symbol::kThreePips}, {"nomove", Symbol::kNoMove}, {"target", Symbol::kRing},
    // What a vote's category wins: power, destiny, a peacekeeper.
    {"voting_stakes_power", Symbol::kBolt}, {"voting_stakes_destiny", Symbol::kDestiny},
    {"voting_stakes_peacekeeper", Symbol::kPeace},
    // The binder's set buttons, each with as many pips as its set's number.
    {"binder_set1", Symbol::kOnePip}, {"binder_set2", Symbol::kTwoPips}, {"binder_set3", Symbol::kThreePips},
    {"binder_set4", Symbol::kFourPips}, {"texttoggle_chat", Symbol::kChat},
    {"texttoggle_log", Symbol::kLog}, {"texttoggle_both", Symbol::kChatAndLog},
    // The player panel's counts: the hand, the draw deck, the discard pile
    // and the black hole's ring for the cards ditched there.
    {"playerinfo_hand", Symbol::kHand}, {"playerinfo_drawdeck", Symbol::kDeck},
    {"playerinfo_discard", Symbol::kDiscard}, {"playerinfo_ditch", Symbol::kDitch},
    // The vote page's lock over a voter that cannot be moved, and the pips
    // of the tiebreaker's row.
    {"voting_lock", Symbol::kLock}, {"voting_tiebreaker1", Symbol::kOnePip},
    {"voting_tiebreaker2", Symbol::kTwoPips}, {"voting_tiebreaker3", Symbol::kThreePips},
    // The drag cursors: a unit, a hero or citizen, a whole fleet (in its
    // panel and on the map), and a card's aim, off and on a target.
    {"cursor_single", Symbol::kShip}, {"cursor_persona", Symbol::kPersona}, {"cursor_fleet", Symbol::kFleet},
    {"cursor_fleetmap", Symbol::kFleet}, {"cursor_target", Symbol::kAim}, {"cursor_valid", Symbol::kAimTaken},
    // A card's influence in the council, and a cannon's shot in battle.
    {"icon_influence", Symbol::kInfluence}, {"cannon0001", Symbol::kShell},
    // The research dialog's five techs, by the card pictures it shows.
    {"100000170", Symbol::kOrder}, {"100000156", Symbol::kMind}, {"100000144", Symbol::kLife},
    {"100000072", Symbol::kCyber}, {"100000092", Symbol::kEntropy},
};
constexpr Symbol kTechSymbols[] = {Symbol::kOrder, Symbol::kMind, Symbol::kLife, Symbol::kCyber, Symbol::kEntropy};
// The icons named after a race's word, by the part of the name that says
// what they stand for: a small card's influence, and the card's kind at the
// big card's upper right corner.
constexpr NamedSymbol kRaceIconSymbols[] = {
    {"icon_influence_", Symbol::kInfluence}, {"_modification", Symbol::kModification},
    {"_persona", Symbol::kPersona},          {"_ship", Symbol::kShip},
    {"_zap", Symbol::kZap},
};
// The pictures that stand on what is drawn under them, their symbol alone
// without a panel: the player panel's marks and counts, the text toggle's
// faces, the cursors, what the vote page lays over a voter's row and the
// cannon's shot.
constexpr const char* kSymbolsAlone[] = {"avatar_", "playerinfo_", "texttoggle_", "cursor_", "voting_lock",
                                         "voting_tiebreaker", "cannon"};

// The symbol of a picture: its own or that of the button it is a state of;
// a tech's icons end in the tech's word.
Symbol symbolOf(const std::string& name)
{
    std::string base = name.starts_with("small_1") ? name.substr(6) : name;
    for (int pass = 0; pass < 2; ++pass) {
        for (const NamedSymbol& named : kNamedSymbols) {
            if (base == named.name)
                return named.symbol;
        }
        for (const char* state : {"_over", "_down", "_disabled"}) {
            if (base.ends_with(state)) {
                base.resize(base.size() - std::string(state).size());
                break;
            }
        }
    }
    for (size_t tech = 0; tech < std::size(kTechs); ++tech) {
        if (name.ends_with(std::string("_") + kTechs[tech]))
            return kTechSymbols[tech];
    }
    if (name.starts_with("icon_")) {
        for (const NamedSymbol& named : kRaceIconSymbols) {
            if (name.starts_with(named.name) || name.ends_with(named.name))
                return named.symbol;
        }
    }
    return Symbol::kNone;
}

bool standsAlone(const std::string& name)
{
    return std::any_of(std::begin(kSymbolsAlone), std::end(kSymbolsAlone),
                       [&name](const char* prefix) { return name.starts_with(prefix); });
}

QColor colourOfSymbol(Symbol symbol)
{
    switch (symbol) {
    case Symbol::kOrder: return QColor("#E8C547");
    case Symbol::kMind: return QColor("#A274E8");
    case Symbol::kLife: return QColor("#4CC05A");
    case Symbol::kCyber: return QColor("#3CC8E8");
    case Symbol::kEntropy: return QColor("#E0503C");
    case Symbol::kCross: return QColor("#F06A5A");
    case Symbol::kCheck:
    case Symbol::kPeace: return QColor("#7BE07B");
    case Symbol::kWar:
    case Symbol::kNoMove: return QColor("#F06A5A");
    case Symbol::kDestiny: return QColor("#C9A0FF");
    case Symbol::kFlag:
    case Symbol::kOnePip:
    case Symbol::kTwoPips:
    case Symbol::kThreePips:
    case Symbol::kFourPips: return QColor("#F4D03F");
    case Symbol::kStar:
    case Symbol::kBolt:
    case Symbol::kLock: return QColor("#F4D03F");
    case Symbol::kHand:
    case Symbol::kDiscard: return QColor("#F4ECD6");
    case Symbol::kDeck: return QColor("#4A6FB8");
    case Symbol::kDitch: return QColor("#C9A0FF");
    case Symbol::kShip:
    case Symbol::kFleet:
    case Symbol::kPersona: return QColor("#BFE3FF");
    case Symbol::kAimTaken: return QColor("#7BE07B");
    case Symbol::kInfluence: return QColor("#C8A35A");
    case Symbol::kShell: return QColor("#E8A23C");
    case Symbol::kModification: return QColor("#C0C6D0");
    case Symbol::kZap: return QColor("#8FD8FF");
    default: return QColor("#F4F7FF");
    }
}

// A card's kind, at the big card's upper right corner.
bool isCardKind(Symbol symbol)
{
    return symbol == Symbol::kModification || symbol == Symbol::kPersona || symbol == Symbol::kShip
           || symbol == Symbol::kZap;
}

bool isTech(Symbol symbol)
{
    return std::find(std::begin(kTechSymbols), std::end(kTechSymbols), symbol) != std::end(kTechSymbols);
}

QPolygonF polygon(const QRectF& box, std::initializer_list<QPointF> unitPoints)
{
    QPolygonF shape;
    for (const QPointF& point : unitPoints)
        shape << QPointF(box.left() + point.x() * box.width(), box.top() + point.y() * box.height());
    return shape;
}

// A regular star or polygon of the corners around the box's centre.
QPolygonF starShape(const QRectF& box, int corners, double inner, double turn)
{
    QPolygonF shape;
    const QPointF centre = box.center();
    const int points = inner < 1.0 ? corners * 2 : corners;
    for (int i = 0; i < points; ++i) {
        const double radius = (inner < 1.0 && i % 2) ? inner : 1.0;
        const double angle = turn + i * 6.283185307 / points;
        shape << centre + QPointF(std::sin(angle) * box.width() / 2 * radius, -std::cos(angle) * box.height() / 2 * radius);
    }
    return shape;
}

// A plus of bars of the thickness across the middle of the square.
QPolygonF plusShape(const QRectF& square, double bar)
{
    const double side = square.width();
    const double a = 0.15 * side;
    const double b = 0.5 * side - bar / 2;
    const double c = 0.5 * side + bar / 2;
    const double d = 0.85 * side;
    QPolygonF shape;
    for (const QPointF& point : {QPointF(b, a), QPointF(c, a), QPointF(c, b), QPointF(d, b), QPointF(d, c), QPointF(c, c),
                                 QPointF(c, d), QPointF(b, d), QPointF(b, c), QPointF(a, c), QPointF(a, b), QPointF(b, b)})
        shape << square.topLeft() + point;
    return shape;
}

void drawUnit(QPainter& painter, const QRectF& box, const std::string& unit, const QColor& colour);

// A card of the box's shape turned by the degrees about the point, filled
// with the painter's brush, with as many lines of text across its face.
void drawTurnedCard(QPainter& painter, const QRectF& card, double degrees, const QPointF& about, int lines = 0)
{
    painter.save();
    painter.translate(about);
    painter.rotate(degrees);
    painter.translate(-about);
    painter.drawRoundedRect(card, card.width() / 6, card.width() / 6);
    painter.setPen(QPen(QColor(10, 14, 28, 220), std::max(1.0, card.width() / 8)));
    for (int line = 1; line <= lines; ++line) {
        const double y = card.top() + card.height() * (0.1 + 0.8 * line / (lines + 1));
        painter.drawLine(QPointF(card.left() + card.width() * 0.22, y), QPointF(card.right() - card.width() * 0.22, y));
    }
    painter.restore();
}

// A target's sights in the square: a ring crossed by four ticks, drawn dark
// under the colour so that it reads on any field.
void drawSights(QPainter& painter, const QRectF& square, const QColor& colour)
{
    const double side = square.width();
    const QPointF centre = square.center();
    const QRectF ring = square.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2);
    painter.setBrush(Qt::NoBrush);
    for (const auto& [shade, width] : {std::pair{QColor(10, 14, 28, 220), side / 6}, std::pair{colour, side / 12}}) {
        painter.setPen(QPen(shade, width, Qt::SolidLine, Qt::RoundCap));
        painter.drawEllipse(ring);
        for (const QPointF& way : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
            painter.drawLine(centre + way * side * 0.12, centre + way * side * 0.45);
    }
}

// The symbol drawn into the box: filled in its colour with a dark outline.
void drawSymbol(QPainter& painter, const QRectF& box, Symbol symbol)
{
    const QColor colour = colourOfSymbol(symbol);
    const double side = std::min(box.width(), box.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(10, 14, 28, 220), std::max(1.0, side / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const double bar = side * 0.22;
    switch (symbol) {
    case Symbol::kPlus: painter.drawPolygon(plusShape(square, bar)); break;
    case Symbol::kMinus:
        painter.drawRect(QRectF(square.left() + side * 0.15, square.center().y() - bar / 2, side * 0.7, bar));
        break;
    case Symbol::kLeft: painter.drawPolygon(polygon(square, {{0.2, 0.5}, {0.75, 0.15}, {0.75, 0.85}})); break;
    case Symbol::kRight:
    case Symbol::kPlay: painter.drawPolygon(polygon(square, {{0.8, 0.5}, {0.25, 0.15}, {0.25, 0.85}})); break;
    case Symbol::kUp: painter.drawPolygon(polygon(square, {{0.5, 0.2}, {0.85, 0.75}, {0.15, 0.75}})); break;
    case Symbol::kDown: painter.drawPolygon(polygon(square, {{0.5, 0.8}, {0.85, 0.25}, {0.15, 0.25}})); break;
    case Symbol::kCross: {
        // A plus turned by 45 degrees, its arms as long as the diagonal
        // asks, so that the cross spans the square as the plus does and
        // reads as a cross on a face as small as a title row's button.
        QTransform turn;
        turn.translate(square.center().x(), square.center().y());
        turn.rotate(45);
        turn.translate(-square.center().x(), -square.center().y());
        QRectF reach(0, 0, side * std::numbers::sqrt2, side * std::numbers::sqrt2);
        reach.moveCenter(square.center());
        painter.drawPolygon(turn.map(plusShape(reach, bar)));
        break;
    }
    case Symbol::kCheck:
        painter.drawPolygon(polygon(square, {{0.1, 0.55}, {0.25, 0.4}, {0.42, 0.57}, {0.78, 0.15}, {0.92, 0.3},
                                             {0.42, 0.85}}));
        break;
    case Symbol::kQuestion: {
        painter.setBrush(Qt::NoBrush);
        QPen hook = painter.pen();
        hook.setColor(colour);
        hook.setWidthF(bar);
        painter.setPen(hook);
        painter.drawArc(QRectF(square.left() + side * 0.28, square.top() + side * 0.12, side * 0.44, side * 0.4), 180 * 16, -270 * 16);
        painter.drawLine(QPointF(square.center().x(), square.top() + side * 0.52), QPointF(square.center().x(), square.top() + side * 0.64));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(square.center().x(), square.top() + side * 0.82), bar * 0.6, bar * 0.6);
        break;
    }
    case Symbol::kInfo:
        painter.drawEllipse(QPointF(square.center().x(), square.top() + side * 0.2), bar * 0.6, bar * 0.6);
        painter.drawRect(QRectF(square.center().x() - bar / 2, square.top() + side * 0.38, bar, side * 0.5));
        break;
    case Symbol::kRing:
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(square.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2));
        painter.setBrush(colour);
        painter.drawEllipse(square.center(), side * 0.12, side * 0.12);
        break;
    case Symbol::kEye:
    case Symbol::kMind:
        painter.drawEllipse(square.adjusted(side * 0.05, side * 0.25, -side * 0.05, -side * 0.25));
        painter.setBrush(QColor(20, 20, 40));
        painter.drawEllipse(square.center(), side * 0.14, side * 0.14);
        break;
    case Symbol::kSpeaker:
    case Symbol::kMute:
        painter.drawPolygon(polygon(square, {{0.1, 0.35}, {0.3, 0.35}, {0.55, 0.12}, {0.55, 0.88}, {0.3, 0.65},
                                             {0.1, 0.65}}));
        painter.setBrush(Qt::NoBrush);
        if (symbol == Symbol::kSpeaker) {
            painter.drawArc(square.adjusted(side * 0.35, side * 0.25, -side * 0.1, -side * 0.25), -60 * 16, 120 * 16);
        } else {
            painter.drawLine(QPointF(square.left() + side * 0.65, square.top() + side * 0.35),
                             QPointF(square.left() + side * 0.9, square.top() + side * 0.65));
            painter.drawLine(QPointF(square.left() + side * 0.9, square.top() + side * 0.35),
                             QPointF(square.left() + side * 0.65, square.top() + side * 0.65));
        }
        break;
    case Symbol::kStar: painter.drawPolygon(starShape(square.adjusted(1, 1, -1, -1), 5, 0.45, 0)); break;
    case Symbol::kBolt:
    case Symbol::kZap:
        painter.drawPolygon(polygon(square, {{0.6, 0.05}, {0.2, 0.55}, {0.45, 0.55}, {0.35, 0.95}, {0.8, 0.4},
                                             {0.55, 0.4}}));
        break;
    // The hand a fan of three cards, the deck a stack of face-down cards,
    // the discard pile face-up cards lying askew, the black hole a dark disc
    // in its ring.
    case Symbol::kHand: {
        const QPointF foot(square.center().x(), square.bottom() - side * 0.08);
        const QRectF card(square.center().x() - side * 0.19, square.top() + side * 0.12, side * 0.38, side * 0.6);
        for (const double turn : {-24.0, 24.0, 0.0})
            drawTurnedCard(painter, card, turn, foot);
        painter.setBrush(QColor("#5AA0C8"));
        painter.drawRect(QRectF(card.left() + card.width() * 0.25, card.top() + card.height() * 0.2,
                                card.width() * 0.5, card.height() * 0.3));
        break;
    }
    case Symbol::kDeck:
        for (int card = 2; card >= 0; --card) {
            const double shift = side * 0.08 * card;
            const QRectF face(square.left() + side * 0.16 + shift, square.top() + side * 0.24 - shift, side * 0.5,
                              side * 0.66);
            painter.setBrush(colour);
            painter.drawRoundedRect(face, side * 0.08, side * 0.08);
        }
        painter.setBrush(colour.lighter(150));
        painter.drawPolygon(starShape(QRectF(square.left() + side * 0.24, square.top() + side * 0.4, side * 0.34,
                                             side * 0.34), 4, 0.4, 0));
        break;
    case Symbol::kDiscard: {
        const QRectF card(square.center().x() - side * 0.23, square.center().y() - side * 0.34, side * 0.46,
                          side * 0.68);
        drawTurnedCard(painter, card, -32, square.center());
        drawTurnedCard(painter, card, 18, square.center(), 3);
        break;
    }
    case Symbol::kDitch: {
        painter.setBrush(Qt::black);
        painter.drawEllipse(square.adjusted(side * 0.05, side * 0.05, -side * 0.05, -side * 0.05));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colour, side / 7));
        painter.drawEllipse(square.adjusted(side * 0.14, side * 0.14, -side * 0.14, -side * 0.14));
        break;
    }
    // A padlock: its shackle over a body with a keyhole.
    case Symbol::kLock: {
        const QRectF body(square.left() + side * 0.12, square.top() + side * 0.45, side * 0.76, side * 0.5);
        painter.setBrush(Qt::NoBrush);
        for (const auto& [shade, width] : {std::pair{QColor(10, 14, 28, 220), side * 0.26}, std::pair{colour, side * 0.13}}) {
            painter.setPen(QPen(shade, width));
            painter.drawArc(QRectF(square.left() + side * 0.28, square.top() + side * 0.1, side * 0.44, side * 0.6),
                            0, 180 * 16);
        }
        painter.setPen(QPen(QColor(10, 14, 28, 220), std::max(1.0, side / 12)));
        painter.setBrush(colour);
        painter.drawRoundedRect(body, side * 0.08, side * 0.08);
        painter.setBrush(QColor(20, 20, 40));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(body.center().x(), body.center().y()), side * 0.08, side * 0.08);
        break;
    }
    // A ship a bomber's wing, a fleet three of them, a persona a citizen's
    // head and shoulders.
    case Symbol::kShip: drawUnit(painter, square, "Bomber", colour); break;
    case Symbol::kPersona: drawUnit(painter, square, "Citizen", colour); break;
    case Symbol::kFleet:
        for (const QPointF& at : {QPointF(0.25, 0.0), QPointF(0.0, 0.42), QPointF(0.5, 0.42)})
            drawUnit(painter, QRectF(square.topLeft() + at * side, QSizeF(side * 0.55, side * 0.55)), "Bomber", colour);
        break;
    case Symbol::kAim: drawSights(painter, square, colour); break;
    case Symbol::kAimTaken:
        drawSights(painter, square, colour);
        painter.setPen(QPen(QColor(10, 14, 28, 220), 1));
        painter.setBrush(colour);
        painter.drawEllipse(square.center(), side * 0.1, side * 0.1);
        break;
    // Influence a ballot going into its box.
    case Symbol::kInfluence:
        painter.setBrush(QColor("#F4ECD6"));
        painter.drawPolygon(polygon(square, {{0.32, 0.5}, {0.38, 0.08}, {0.74, 0.14}, {0.68, 0.56}}));
        painter.setBrush(colour);
        painter.drawRect(QRectF(square.left() + side * 0.12, square.top() + side * 0.48, side * 0.76, side * 0.42));
        painter.setBrush(QColor(20, 20, 40));
        painter.drawRect(QRectF(square.left() + side * 0.3, square.top() + side * 0.56, side * 0.4, side * 0.06));
        break;
    // A cannon's shell flies along its line, its nose ahead, to the right.
    case Symbol::kShell: {
        QPainterPath shell;
        shell.moveTo(square.left() + side * 0.12, square.center().y() - side * 0.16);
        shell.lineTo(square.left() + side * 0.58, square.center().y() - side * 0.16);
        shell.quadTo(square.right() - side * 0.05, square.center().y() - side * 0.1, square.right() - side * 0.08,
                     square.center().y());
        shell.quadTo(square.right() - side * 0.05, square.center().y() + side * 0.1,
                     square.left() + side * 0.58, square.center().y() + side * 0.16);
        shell.lineTo(square.left() + side * 0.12, square.center().y() + side * 0.16);
        shell.closeSubpath();
        painter.drawPath(shell);
        painter.setBrush(colour.darker(150));
        painter.drawRect(QRectF(square.left() + side * 0.12, square.center().y() - side * 0.16, side * 0.12, side * 0.32));
        break;
    }
    // A modification a cog with its hub.
    case Symbol::kModification:
        painter.drawPolygon(starShape(square.adjusted(side * 0.04, side * 0.04, -side * 0.04, -side * 0.04), 8, 0.72, 0));
        painter.setBrush(QColor(20, 20, 40));
        painter.drawEllipse(square.center(), side * 0.15, side * 0.15);
        break;
    // Order a block in a frame, life a leaf, cyber a hexagonal chip, entropy
    // a burst.
    case Symbol::kOrder:
        painter.drawRect(square.adjusted(side * 0.12, side * 0.12, -side * 0.12, -side * 0.12));
        painter.setBrush(colour.darker(170));
        painter.drawRect(square.adjusted(side * 0.34, side * 0.34, -side * 0.34, -side * 0.34));
        break;
    case Symbol::kLife: {
        QPainterPath leaf;
        leaf.moveTo(square.left() + side * 0.15, square.bottom() - side * 0.15);
        leaf.cubicTo(square.left() + side * 0.1, square.top() + side * 0.2, square.right() - side * 0.3,
                     square.top() + side * 0.05, square.right() - side * 0.1, square.top() + side * 0.1);
        leaf.cubicTo(square.right() - side * 0.05, square.bottom() - side * 0.3, square.left() + side * 0.4,
                     square.bottom() - side * 0.1, square.left() + side * 0.15, square.bottom() - side * 0.15);
        painter.drawPath(leaf);
        break;
    }
    case Symbol::kCyber:
        painter.drawPolygon(starShape(square.adjusted(side * 0.05, side * 0.05, -side * 0.05, -side * 0.05), 6, 1.0, 0.5236));
        painter.setBrush(QColor(20, 20, 40));
        painter.drawRect(QRectF(square.center() - QPointF(side * 0.14, side * 0.14), QSizeF(side * 0.28, side * 0.28)));
        break;
    case Symbol::kEntropy: painter.drawPolygon(starShape(square, 8, 0.4, 0.2)); break;
    // War two crossed blades, peace a ring around a sprig, destiny a
    // four-pointed sparkle, the initiative a pennant, a unit that cannot
    // move a no-entry sign.
    case Symbol::kWar:
        for (const double turn : {45.0, -45.0}) {
            QTransform blade;
            blade.translate(square.center().x(), square.center().y());
            blade.rotate(turn);
            blade.translate(-square.center().x(), -square.center().y());
            painter.drawPolygon(blade.map(polygon(square, {{0.44, 0.9}, {0.44, 0.2}, {0.5, 0.05}, {0.56, 0.2}, {0.56, 0.9}})));
        }
        break;
    case Symbol::kPeace: {
        painter.setBrush(Qt::NoBrush);
        QPen ring = painter.pen();
        ring.setColor(colour);
        ring.setWidthF(std::max(1.5, side / 9));
        painter.setPen(ring);
        painter.drawEllipse(square.adjusted(side * 0.12, side * 0.12, -side * 0.12, -side * 0.12));
        painter.drawLine(QPointF(square.center().x(), square.top() + side * 0.14),
                         QPointF(square.center().x(), square.bottom() - side * 0.14));
        painter.drawLine(square.center() + QPointF(0, side * 0.08), square.center() + QPointF(-side * 0.26, side * 0.26));
        painter.drawLine(square.center() + QPointF(0, side * 0.08), square.center() + QPointF(side * 0.26, side * 0.26));
        break;
    }
    case Symbol::kDestiny: painter.drawPolygon(starShape(square.adjusted(1, 1, -1, -1), 4, 0.32, 0)); break;
    case Symbol::kFlag:
        painter.drawRect(QRectF(square.left() + side * 0.2, square.top() + side * 0.1, side * 0.1, side * 0.8));
        painter.drawPolygon(polygon(square, {{0.3, 0.1}, {0.88, 0.3}, {0.3, 0.52}}));
        break;
    case Symbol::kNoMove:
        painter.drawEllipse(square.adjusted(side * 0.08, side * 0.08, -side * 0.08, -side * 0.08));
        painter.setBrush(QColor("#F4F7FF"));
        painter.drawRect(QRectF(square.left() + side * 0.22, square.center().y() - bar / 2, side * 0.56, bar));
        break;
    // The text toggle's faces: the chat a speech bubble, the log a page of
    // lines, both a bubble over a page.
    case Symbol::kChat:
    case Symbol::kChatAndLog:
    case Symbol::kLog: {
        if (symbol != Symbol::kChat) {
            const QRectF page = symbol == Symbol::kLog ? square.adjusted(side * 0.2, side * 0.1, -side * 0.2, -side * 0.1)
                                                      : square.adjusted(side * 0.4, side * 0.35, -side * 0.05, -side * 0.05);
            painter.setBrush(QColor("#F4ECD6"));
            painter.drawRect(page);
            for (int line = 1; line <= 3; ++line) {
                const double y = page.top() + page.height() * line / 4.0;
                painter.drawLine(QPointF(page.left() + page.width() * 0.2, y), QPointF(page.right() - page.width() * 0.2, y));
            }
        }
        if (symbol != Symbol::kLog) {
            const QRectF bubble = symbol == Symbol::kChat ? square.adjusted(side * 0.08, side * 0.15, -side * 0.08, -side * 0.3)
                                                         : square.adjusted(side * 0.05, side * 0.08, -side * 0.35, -side * 0.45);
            painter.setBrush(QColor("#BFE3FF"));
            QPainterPath speech;
            speech.addRoundedRect(bubble, bubble.height() / 3, bubble.height() / 3);
            speech.addPolygon(QPolygonF({bubble.bottomLeft() + QPointF(bubble.width() * 0.2, -1),
                                         bubble.bottomLeft() + QPointF(bubble.width() * 0.15, bubble.height() * 0.45),
                                         bubble.bottomLeft() + QPointF(bubble.width() * 0.45, -1)}));
            painter.drawPath(speech.simplified());
        }
        break;
    }
    case Symbol::kOnePip:
    case Symbol::kTwoPips:
    case Symbol::kThreePips:
    case Symbol::kFourPips: {
        painter.drawEllipse(square.adjusted(1, 1, -1, -1));
        painter.setBrush(QColor(20, 20, 40));
        painter.setPen(Qt::NoPen);
        const int pips = symbol == Symbol::kOnePip ? 1 : symbol == Symbol::kTwoPips ? 2 : symbol == Symbol::kThreePips ? 3 : 4;
        // Four pips stand closer, and smaller, to fit the disc.
        const double apart = pips == 4 ? 0.2 : 0.26;
        const double radius = pips == 4 ? 0.075 : 0.1;
        for (int pip = 0; pip < pips; ++pip) {
            const double x = square.center().x() + (pip - (pips - 1) / 2.0) * side * apart;
            painter.drawEllipse(QPointF(x, square.center().y()), side * radius, side * radius);
        }
        break;
    }
    case Symbol::kNone: break;
    }
    painter.restore();
}

// A person's portrait in the box: shoulders in a coat of the colour with a
// pale collar, the neck and a face with hair, eyes, brows, nose and mouth.
void drawFace(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const QColor skin("#E2B48E");
    const QColor hair("#3A2A20");
    const auto at = [&box](double x, double y) {
        return QPointF(box.left() + box.width() * x, box.top() + box.height() * y);
    };
    const auto area = [&box](double x, double y, double w, double h) {
        return QRectF(box.left() + box.width() * x, box.top() + box.height() * y, box.width() * w,
                      box.height() * h);
    };
    const double line = std::max(1.0, box.width() / 48);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The coat over both shoulders, cut off by the box's foot.
    painter.setPen(QPen(colour.darker(220), line));
    painter.setBrush(colour);
    painter.drawChord(area(0.04, 0.66, 0.92, 0.7), 0, 180 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(skin.darker(115));
    painter.drawRect(area(0.41, 0.56, 0.18, 0.16));
    painter.setBrush(QColor("#F4ECD6"));
    painter.drawPolygon(QPolygonF({at(0.36, 0.68), at(0.5, 0.8), at(0.64, 0.68), at(0.6, 0.66), at(0.5, 0.73),
                                   at(0.4, 0.66)}));
    // The hair behind the head, the face, the hair's fringe over the brow.
    painter.setBrush(hair);
    painter.drawEllipse(area(0.27, 0.1, 0.46, 0.5));
    painter.setPen(QPen(skin.darker(160), line));
    painter.setBrush(skin);
    painter.drawEllipse(area(0.31, 0.17, 0.38, 0.46));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hair);
    painter.drawChord(area(0.29, 0.1, 0.42, 0.26), 0, 180 * 16);
    // The eyes with their brows, the nose, the mouth.
    painter.setBrush(QColor("#FFFFFF"));
    for (const double x : {0.38, 0.54})
        painter.drawEllipse(area(x, 0.33, 0.08, 0.05));
    painter.setBrush(QColor("#2A4A6A"));
    for (const double x : {0.405, 0.565})
        painter.drawEllipse(area(x, 0.335, 0.035, 0.04));
    painter.setPen(QPen(hair, line * 1.4, Qt::SolidLine, Qt::RoundCap));
    for (const double x : {0.37, 0.53})
        painter.drawLine(at(x, 0.3), at(x + 0.1, 0.295));
    painter.setPen(QPen(skin.darker(150), line, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(at(0.5, 0.38), at(0.48, 0.46));
    painter.drawLine(at(0.48, 0.46), at(0.52, 0.46));
    painter.setPen(QPen(QColor("#A0484A"), line * 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(area(0.43, 0.45, 0.14, 0.07), 200 * 16, 140 * 16);
    painter.restore();
}

// A figure of the unit's kind, in the colour, filling the box: a station's
// ring, a scout's dart, a cruiser's long hull, a bomber's wide wing, a
// citizen's head and shoulders, a hero's with a crown.
void drawUnit(QPainter& painter, const QRectF& box, const std::string& unit, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(250), std::max(1.0, box.width() / 40)));
    painter.setBrush(colour);
    if (unit == "Platform") {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colour, box.width() / 10));
        painter.drawEllipse(box.adjusted(box.width() * 0.15, box.height() * 0.3, -box.width() * 0.15, -box.height() * 0.3));
        painter.setPen(QPen(colour.darker(250), 1));
        painter.setBrush(colour);
        painter.drawRect(QRectF(box.center() - QPointF(box.width() * 0.12, box.height() * 0.12),
                                QSizeF(box.width() * 0.24, box.height() * 0.24)));
    } else if (unit == "Scout") {
        painter.drawPolygon(polygon(box, {{0.5, 0.2}, {0.68, 0.75}, {0.5, 0.65}, {0.32, 0.75}}));
    } else if (unit == "Cruiser") {
        painter.drawPolygon(polygon(box, {{0.5, 0.08}, {0.6, 0.3}, {0.6, 0.55}, {0.82, 0.72}, {0.6, 0.72}, {0.58, 0.9},
                                          {0.42, 0.9}, {0.4, 0.72}, {0.18, 0.72}, {0.4, 0.55}, {0.4, 0.3}}));
    } else if (unit == "Bomber") {
        painter.drawPolygon(polygon(box, {{0.5, 0.2}, {0.92, 0.7}, {0.6, 0.64}, {0.5, 0.8}, {0.4, 0.64}, {0.08, 0.7}}));
    } else {
        painter.drawEllipse(QRectF(box.left() + box.width() * 0.36, box.top() + box.height() * 0.18, box.width() * 0.28,
                                   box.height() * 0.28));
        painter.drawChord(QRectF(box.left() + box.width() * 0.2, box.top() + box.height() * 0.48, box.width() * 0.6,
                                 box.height() * 0.6),
                          0, 180 * 16);
        if (unit == "Hero") {
            painter.setBrush(QColor("#F4D03F"));
            painter.drawPolygon(polygon(box, {{0.36, 0.16}, {0.36, 0.06}, {0.43, 0.11}, {0.5, 0.04}, {0.57, 0.11},
                                              {0.64, 0.06}, {0.64, 0.16}}));
        }
    }
    painter.restore();
}

// A portrait of the word's colour: a race's, a rating tier's, else the
// store's: a person's face and shoulders on a darkened field.
void drawPortrait(QPainter& painter, const QRect& rect, const std::string& word)
{
    const QColor colour = word == "silica"   ? colourOfRace(RulesContent::kHumanRace)
                          : word == "android" ? colourOfRace(RulesContent::kComputerRace)
                          : word == "bronze"  ? QColor("#B0703A")
                          : word == "silver"  ? QColor("#C0C6D0")
                          : word == "gold"    ? QColor("#E8C547")
                                              : colourOfRace(0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor("#E1F0FF"), 1));
    painter.setBrush(colour.darker(300));
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.restore();
    drawFace(painter, QRectF(rect).adjusted(2, 2, -2, 0), colour);
}

// An information bar's field: dark in its race's colour, or its system's.
QColor barColour(const std::string& word)
{
    // The galaxy's heading is written in black, the black hole's in white.
    if (word == "galaxy")
        return QColor("#C9D3E3");
    if (word == "black_hole")
        return QColor("#1E1A2E");
    if (word == "silica")
        return colourOfRace(RulesContent::kHumanRace).darker(300);
    if (word == "android")
        return colourOfRace(RulesContent::kComputerRace).darker(300);
    return colourOfName(word).darker(320);
}

// The corners of a card's frame and of its outline, small enough to leave
// the title's first letter and the illustrator's line on the face.
double cardCornerRadius(const QSize& size)
{
    return size.width() < 200 ? 4 : 5;
}

// A field darkened from the colour, lit in the middle, for card art.
void drawArtField(QPainter& painter, const QRect& rect, const QColor& colour)
{
    QRadialGradient light(QRectF(rect).center(), std::max(rect.width(), rect.height()) * 0.7);
    light.setColorAt(0, colour.darker(160));
    light.setColorAt(1, colour.darker(420));
    painter.fillRect(rect, light);
}

// What a family of deck cards does, drawn bold enough to read on the small
// card, in the square box: in the race's colour, with the light of what it
// works with (a beam's cyan, a fire's orange, a festival's colours).
void drawMotif(QPainter& painter, const QRectF& box, RulesContent::Motif motif, const QColor& colour)
{
    using Motif = RulesContent::Motif;
    const double side = std::min(box.width(), box.height());
    const QPointF origin(box.center().x() - side / 2, box.center().y() - side / 2);
    const auto at = [&](double x, double y) { return origin + QPointF(x * side, y * side); };
    const auto shape = [&](std::initializer_list<QPointF> points) {
        return polygon(QRectF(origin, QSizeF(side, side)), points);
    };
    const QColor outline(10, 14, 28, 230);
    const QColor beam("#7FF4FF");
    const QColor fire("#FF8C2A");
    const double line = side / 28;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour.lighter(130));
    switch (motif) {
    case Motif::kLance:
        // A lance's shaft and head from the lower left, its bolt leaving the
        // tip at the upper right.
        painter.drawPolygon(shape({{0.1, 0.82}, {0.6, 0.32}, {0.68, 0.4}, {0.18, 0.9}}));
        painter.setBrush(QColor("#E8ECF4"));
        painter.drawPolygon(shape({{0.56, 0.28}, {0.82, 0.18}, {0.72, 0.44}}));
        painter.setPen(QPen(beam, side / 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({at(0.8, 0.2), at(0.86, 0.1), at(0.9, 0.16), at(0.97, 0.04)}));
        break;
    case Motif::kShield: {
        // A shield with a lattice of light across it.
        QPainterPath outlineShape;
        outlineShape.moveTo(at(0.5, 0.06));
        outlineShape.lineTo(at(0.88, 0.2));
        outlineShape.cubicTo(at(0.88, 0.6), at(0.7, 0.82), at(0.5, 0.96));
        outlineShape.cubicTo(at(0.3, 0.82), at(0.12, 0.6), at(0.12, 0.2));
        outlineShape.closeSubpath();
        painter.drawPath(outlineShape);
        painter.setClipPath(outlineShape);
        painter.setPen(QPen(beam, side / 30));
        for (double step = -0.6; step <= 1.0; step += 0.18) {
            painter.drawLine(at(step, 0.0), at(step + 1.0, 1.0));
            painter.drawLine(at(step + 1.0, 0.0), at(step, 1.0));
        }
        break;
    }
    case Motif::kPlating:
        // Three plates laid over each other, riveted at their corners.
        for (int plate = 0; plate < 3; ++plate) {
            const QRectF rect(at(0.08 + plate * 0.14, 0.12 + plate * 0.22), QSizeF(side * 0.56, side * 0.34));
            painter.setBrush(plate % 2 ? QColor("#9AA4B2") : colour.lighter(115));
            painter.drawRoundedRect(rect, side / 30, side / 30);
            painter.setBrush(outline);
            const double rivet = side / 36;
            for (const QPointF& corner : {rect.topLeft() + QPointF(rivet * 2.5, rivet * 2.5),
                                          rect.topRight() + QPointF(-rivet * 2.5, rivet * 2.5),
                                          rect.bottomLeft() + QPointF(rivet * 2.5, -rivet * 2.5),
                                          rect.bottomRight() + QPointF(-rivet * 2.5, -rivet * 2.5)})
                painter.drawEllipse(corner, rivet, rivet);
        }
        break;
    case Motif::kCoil:
        // A coil of turns along its core, its glow streaming away behind it.
        painter.setPen(QPen(beam, side / 18, Qt::SolidLine, Qt::RoundCap));
        for (const double y : {0.3, 0.5, 0.7})
            painter.drawLine(at(0.04, y), at(0.26, y));
        painter.setPen(QPen(outline, line));
        painter.setBrush(QColor("#9AA4B2"));
        painter.drawRect(QRectF(at(0.3, 0.45), QSizeF(side * 0.62, side * 0.1)));
        painter.setBrush(Qt::NoBrush);
        for (int turn = 0; turn < 6; ++turn) {
            const QRectF ring(at(0.32 + turn * 0.1, 0.2), QSizeF(side * 0.1, side * 0.6));
            painter.setPen(QPen(outline, side / 11));
            painter.drawEllipse(ring);
            painter.setPen(QPen(colour.lighter(140), side / 20));
            painter.drawEllipse(ring);
        }
        break;
    case Motif::kProphecy: {
        // A seer's orb on its stand, a star shining in it.
        painter.setBrush(colour.darker(200));
        painter.drawPolygon(shape({{0.3, 0.92}, {0.36, 0.76}, {0.64, 0.76}, {0.7, 0.92}}));
        QRadialGradient glow(at(0.44, 0.36), side * 0.4);
        glow.setColorAt(0, QColor("#F6F0FF"));
        glow.setColorAt(0.7, QColor("#9C7FE0"));
        glow.setColorAt(1, QColor("#4A2F8A"));
        painter.setBrush(glow);
        painter.drawEllipse(QRectF(at(0.18, 0.1), QSizeF(side * 0.64, side * 0.64)));
        painter.setBrush(QColor("#FFF6C0"));
        painter.drawPolygon(starShape(QRectF(at(0.36, 0.28), QSizeF(side * 0.28, side * 0.28)), 4, 0.35, 0));
        break;
    }
    case Motif::kFoundry:
        // A works with a saw-tooth roof and two smoking chimneys.
        painter.setBrush(QColor("#E8ECF4").darker(140));
        painter.drawEllipse(QRectF(at(0.6, 0.02), QSizeF(side * 0.2, side * 0.14)));
        painter.drawEllipse(QRectF(at(0.74, 0.08), QSizeF(side * 0.16, side * 0.12)));
        painter.setBrush(colour.darker(160));
        painter.drawRect(QRectF(at(0.62, 0.16), QSizeF(side * 0.1, side * 0.4)));
        painter.drawRect(QRectF(at(0.78, 0.22), QSizeF(side * 0.1, side * 0.34)));
        painter.setBrush(colour.lighter(120));
        painter.drawPolygon(shape({{0.06, 0.9}, {0.06, 0.5}, {0.26, 0.36}, {0.26, 0.5}, {0.46, 0.36}, {0.46, 0.5},
                                   {0.66, 0.36}, {0.66, 0.5}, {0.94, 0.5}, {0.94, 0.9}}));
        painter.setBrush(fire);
        for (int window = 0; window < 4; ++window)
            painter.drawRect(QRectF(at(0.13 + window * 0.2, 0.6), QSizeF(side * 0.1, side * 0.12)));
        break;
    case Motif::kFestival: {
        // Fireworks of three colours over a string of pennants.
        const QColor colours[] = {QColor("#FF5A8C"), QColor("#FFD84A"), QColor("#6AF07A")};
        const QPointF centres[] = {at(0.3, 0.3), at(0.7, 0.24), at(0.52, 0.56)};
        for (int burst = 0; burst < 3; ++burst) {
            painter.setPen(QPen(colours[burst], side / 30, Qt::SolidLine, Qt::RoundCap));
            const double reach = side * (burst == 2 ? 0.16 : 0.2);
            for (int ray = 0; ray < 10; ++ray) {
                const double angle = ray * 0.6283;
                const QPointF direction(std::cos(angle), std::sin(angle));
                painter.drawLine(centres[burst] + direction * reach * 0.35, centres[burst] + direction * reach);
            }
        }
        painter.setPen(QPen(outline, line));
        painter.drawLine(at(0.04, 0.76), at(0.96, 0.76));
        for (int pennant = 0; pennant < 5; ++pennant) {
            painter.setBrush(pennant % 2 ? colours[pennant % 3] : colour.lighter(130));
            const double x = 0.08 + pennant * 0.18;
            painter.drawPolygon(shape({{x, 0.76}, {x + 0.14, 0.76}, {x + 0.07, 0.94}}));
        }
        break;
    }
    case Motif::kBeamRefit:
        // A spanner across an emitter whose beam shoots out to the right.
        painter.setPen(QPen(beam, side / 12, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(at(0.5, 0.3), at(0.96, 0.3));
        painter.setPen(QPen(outline, line));
        painter.setBrush(colour.lighter(120));
        painter.drawRoundedRect(QRectF(at(0.1, 0.18), QSizeF(side * 0.42, side * 0.24)), side / 20, side / 20);
        painter.setBrush(QColor("#C8CED8"));
        painter.drawPolygon(shape({{0.2, 0.94}, {0.62, 0.52}, {0.7, 0.6}, {0.28, 1.0}}));
        painter.drawEllipse(QRectF(at(0.58, 0.4), QSizeF(side * 0.26, side * 0.26)));
        painter.setBrush(colour.darker(200));
        painter.drawPolygon(shape({{0.7, 0.44}, {0.8, 0.42}, {0.74, 0.52}}));
        break;
    case Motif::kPurge:
        // Three ships of one design, the sights of a gun on each.
        painter.setBrush(colour.lighter(120));
        for (const QPointF& ship : {QPointF(0.12, 0.1), QPointF(0.56, 0.1), QPointF(0.34, 0.52)}) {
            const double x = ship.x();
            const double y = ship.y();
            painter.setPen(QPen(outline, line));
            painter.drawPolygon(shape({{x + 0.16, y}, {x + 0.26, y + 0.3}, {x + 0.16, y + 0.24}, {x + 0.06, y + 0.3}}));
            painter.setPen(QPen(QColor("#FF3B30"), side / 36));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(at(x + 0.16, y + 0.17), side * 0.15, side * 0.15);
            painter.drawLine(at(x + 0.16, y - 0.02), at(x + 0.16, y + 0.36));
            painter.drawLine(at(x - 0.03, y + 0.17), at(x + 0.35, y + 0.17));
            painter.setBrush(colour.lighter(120));
        }
        break;
    case Motif::kVolley:
        // Three missiles side by side, their flames behind them.
        for (int missile = 0; missile < 3; ++missile) {
            const double x = 0.04 + missile * 0.18;
            const double y = 0.3 + missile * 0.18;
            painter.setPen(Qt::NoPen);
            painter.setBrush(fire);
            painter.drawPolygon(shape({{x, y + 0.3}, {x + 0.06, y + 0.18}, {x + 0.14, y + 0.26}}));
            painter.setPen(QPen(outline, line));
            painter.setBrush(QColor("#E8ECF4"));
            painter.drawPolygon(shape({{x + 0.08, y + 0.2}, {x + 0.42, y - 0.14}, {x + 0.48, y - 0.2},
                                       {x + 0.46, y - 0.1}, {x + 0.12, y + 0.24}}));
            painter.setBrush(colour.lighter(110));
            painter.drawPolygon(shape({{x + 0.06, y + 0.14}, {x + 0.14, y + 0.12}, {x + 0.12, y + 0.2}}));
        }
        break;
    case Motif::kNone: break;
    }
    painter.restore();
}

} // namespace

const std::vector<std::pair<std::string, int>>& ContentPictures::stores()
{
    static const std::vector<std::pair<std::string, int>> kStores = {
        {kGeneralStore, HVPixmapFactory::kGeneralImage}, {kPieceStore, HVPixmapFactory::kGeneralImage},
        {kSkinStore, HVPixmapFactory::kSkinImage},       {kCardStore, HVPixmapFactory::kCardImage},
        {kSecondCardStore, HVPixmapFactory::kCardImage},
    };
    return kStores;
}

std::vector<ContentPictures::Entry> ContentPictures::table()
{
    std::vector<Entry> table;
    addAll(table, kSkinStore, QSize(16, 16), kSkinPieces);
    addAll(table, kSkinStore, QSize(16, 16), kSkinFills, Look::kField);
    add(table, kSkinStore, QSize(16, 16), {"scrollbar_middle"}, Look::kTrack);
    addAll(table, kSkinStore, QSize(16, 16), kSliderPieces, Look::kColumnPiece);
    addAll(table, kSkinStore, QSize(22, 100), kSideTabs, Look::kPanel);
    addAll(table, kSkinStore, QSize(146, 24), kSkinBands, Look::kBand);
    addAll(table, kSkinStore, QSize(12, 12), kSkinJoints, Look::kBand);
    addPieces(table, kSkinStore, QSize(12, 24), kSkinBars, kBarPieces, Look::kBarPiece);
    addPieces(table, kSkinStore, QSize(12, 12), kSkinFrames, kFramePieces, Look::kFramePiece);
    // A tool tip's frame, around the label's plain "tt_fill".
    addPieces(table, kSkinStore, QSize(12, 12), {"tt"}, kBoardFramePieces, Look::kFramePiece);
    addAll(table, kSkinStore, QSize(256, 192), kSkinBackgrounds, Look::kField);
    // The button bar's background, tiled across the bar.
    add(table, kSkinStore, QSize(64, 35), {"buttonbar"}, Look::kField);
    // A push button's face in each state: normal, hover, pressed, disabled.
    addPieces(table, kSkinStore, QSize(96, 28), kButtons, kButtonStates, Look::kButton);
    addPieces(table, kSkinStore, kLargeButtonSize, {"button_lg"}, kButtonStates, Look::kButton);
    addPieces(table, kSkinStore, kTitleButtonSize, {"helpbutton", "closebutton"}, kButtonStates, Look::kButton);
    add(table, kSkinStore, QSize(96, 28), {"button_race_silica", "button_race_android"}, Look::kButton);
    addAll(table, kSkinStore, QSize(146, 24), kSkinPlates);
    // The title plates as wide as the room the style leaves them in the
    // title row (251, 167 and a panel of at most 145, less the plate's 25),
    // so that a title such as "Message of the Day" fits.
    add(table, kSkinStore, QSize(224, 24), {"title_big_base"});
    add(table, kSkinStore, QSize(140, 24), {"title_small_base"});
    add(table, kSkinStore, QSize(96, 24), {"title_tiny_base"});

    addAll(table, kGeneralStore, QSize(800, 600), kGeneralBackgrounds, Look::kField);
    add(table, kGeneralStore, kCentredBackdropSize, {kCentredBackdrop}, Look::kField);
    add(table, kGeneralStore, kScreenBackgroundSize, {"demo_bg"}, Look::kGradient);
    for (const BoardPanel& link : kExitLinks)
        add(table, kGeneralStore, link.size, {link.name}, Look::kLink);
    addAll(table, kGeneralStore, QSize(800, 600), kStarFields, Look::kStarField);
    add(table, kGeneralStore, kScreenBackgroundSize, {"menubackground"}, Look::kStarField);
    add(table, kGeneralStore, QSize(kBannerSide, kBannerSide), {kCampaignBanner, kScenarioBanner},
        Look::kRisingPlanet);
    addAll(table, kGeneralStore, QSize(800, 600), kLobbyBackgrounds, Look::kGradient);
    addAll(table, kGeneralStore, QSize(24, 24), kGeneralPieces);
    // The lock laid over a locked voter's picture from its upper left
    // corner: a badge over a quarter of it, which leaves the voter seen.
    add(table, kGeneralStore, QSize(13, 13), {"voting_lock"});
    addPieces(table, kGeneralStore, QSize(24, 24), kHoveredPieces, kHoverOnlyStates);
    add(table, kGeneralStore, kBinderInfoBoxSize, {"binder_infobox"});
    addPieces(table, kGeneralStore, kBinderStepButtonSize, kBinderStepButtons, kHoverStates);
    addAll(table, kGeneralStore, QSize(16, 16), kToggleFaces);
    addPieces(table, kGeneralStore, QSize(24, 24), {"texttoggle"}, kHoverStates);
    // A player's panel: his name along the top, the portrait in its recess
    // at the left, power and destiny beside it, the initiative's marker at
    // the upper right.
    addPieces(table, kGeneralStore, QSize(132, 64), kAvatarCavities, kHoverStates, Look::kPanel);
    addPieces(table, kGeneralStore, QSize(64, 24), kStateButtons, kHoverStates);
    // The match tile's seats, for up to eight players.
    for (int seat = 1; seat <= 8; ++seat)
        add(table, kGeneralStore, QSize(16, 16),
            {"seat" + std::to_string(seat) + "_good", "seat" + std::to_string(seat) + "_open"});
    // The players' avatars and information bars, by their race words.
    for (const int32_t race : {RulesContent::kHumanRace, RulesContent::kComputerRace}) {
        const std::string word = lowerCase(RulesContent::raceName(race));
        add(table, kGeneralStore, QSize(48, 48), {"avatar_" + word});
        add(table, kGeneralStore, kInformationBar, {"bar_" + word}, Look::kField);
    }
    // The title strips of the systems' information bars, and of the
    // galaxy's and the black hole's.
    for (const RulesContent::CardFace& face : RulesContent::cardFaces()) {
        if (face.named)
            add(table, kGeneralStore, kInformationBar, {"bar_" + lowerCase(face.imageName)}, Look::kField);
    }
    add(table, kGeneralStore, kInformationBar, {"bar_galaxy", "bar_black_hole"}, Look::kField);
    addPieces(table, kGeneralStore, QSize(12, 12), kGeneralFrames, kFramePieces, Look::kFramePiece);
    addPieces(table, kGeneralStore, QSize(12, 21), kGeneralBars, kBarPieces, Look::kBarPiece);
    addPieces(table, kSkinStore, kMenuFramePieceSize, {"dd"}, kFramePieces, Look::kFramePiece);
    addPieces(table, kGeneralStore, kMenuFramePieceSize, {"mask_dd"}, kMaskPieces, Look::kMask);
    for (const char* tier : kTiers)
        add(table, kGeneralStore, QSize(48, 48), {std::string("avatar_seat_") + tier});
    for (const char* colour : kPlayerColours) {
        // The ring under what the seat has selected, centred on it: a
        // system's picture (128, at the board's scale) or, at half that
        // scale, a fleet's icon.
        add(table, kGeneralStore, QSize(136, 136), {std::string("map_selected_") + colour + "_0000"}, Look::kSelection);
        // A beam's bolt, flown from the firing unit to its target and
        // turned along the line between them.
        add(table, kGeneralStore, QSize(48, 12), {std::string("laser_fire_") + colour}, Look::kBeam);
        // A lane's marks, tiled along it: dots, or arrows where a fleet is
        // bound along it.
        add(table, kGeneralStore, QSize(12, 12),
            {std::string("line_") + colour, std::string("line_arrow_") + colour}, Look::kLane);
    }
    // Under a fleet's unit marks and between icons: nothing; over a unit
    // that cannot be built: half dark.
    add(table, kGeneralStore, QSize(24, 24), {"blank", "mask_50"}, Look::kField);
    // Tiled behind a vote category's total, written in black, and behind
    // its bar of the stakes: a pale field and a dark one.
    add(table, kGeneralStore, QSize(24, 24), {"voting_stakes_fill", "voting_stakes_fill2"}, Look::kField);
    addAll(table, kGeneralStore, QSize(16, 16), kBoardPieces);
    addAll(table, kGeneralStore, QSize(24, 24), kPlayerCounters);
    addAll(table, kGeneralStore, QSize(16, 18), kPhaseLabelPieces, Look::kBarPiece);
    for (const BoardPanel& panel : kBoardPanels)
        add(table, kGeneralStore, panel.size, {panel.name}, Look::kPanel);
    addPieces(table, kGeneralStore, QSize(16, 16), {"blueframe"}, kBoardFramePieces, Look::kFramePiece);
    addPieces(table, kGeneralStore, QSize(12, 24), kBoardBars, kBarPieces, Look::kBarPiece);
    // The rule between a tool tip's sections and under a list tile's title:
    // a thin line, clear of the texts above and below it.
    addPieces(table, kGeneralStore, QSize(12, 3), {"tt_divider"}, kBarPieces, Look::kBarPiece);
    addPieces(table, kGeneralStore, QSize(20, 20), kZoomButtons, kZoomButtonStates);
    for (int digit = 0; digit <= 9; ++digit)
        add(table, kGeneralStore, QSize(8, 12), {std::to_string(digit), std::to_string(digit) + "_yellow"});
    for (const char* tech : kTechs)
        add(table, kGeneralStore, QSize(16, 16), {std::string("tech_") + tech});
    for (int number = 1; number <= 12; ++number)
        add(table, kSkinStore, QSize(109, 20), {"burdens_" + std::to_string(number)});
    for (int number = 1; number <= 9; ++number) {
        add(table, kPieceStore, QSize(20, 20),
            {"icon_duration_" + std::to_string(number), "small_icon_duration_" + std::to_string(number)});
    }
    for (const char* tech : kTechs) {
        // The card texts' markup shows the tech by "text_icon_%1", as a
        // cost's symbol after its number.
        add(table, kGeneralStore, QSize(16, 16),
            {std::string("table_icon_") + tech, std::string("small_icon_") + tech, std::string("ml_tech_") + tech,
             std::string("text_icon_") + tech});
        // The big card's cost, its number written over it.
        add(table, kGeneralStore, QSize(35, 35), {std::string("icon_") + tech});
    }

    addAll(table, kPieceStore, QSize(32, 32), kCardPieces);
    addAll(table, kPieceStore, QSize(65, 18), kBattleHighlights);
    // The tech slider's switch under the pointer and pressed.
    addPieces(table, kPieceStore, QSize(32, 32), {"tech_switch"}, kHoverOnlyStates);
    // The fleet panel's drop target, tiled behind it.
    add(table, kPieceStore, QSize(32, 32), {"dragentitybox"}, Look::kField);
    // The hub's hover box, which holds a title and three lines of
    // description.
    add(table, kPieceStore, QSize(268, 95), {"description_box"});
    // The veil a card sprite draws over a card that is not to be had or is
    // already on its way, at the size of the face: the big cards' for the
    // big size, the small one for every other.
    add(table, kPieceStore, kBigFrameSize, {"cardmask_zero_qty"}, Look::kField);
    add(table, kPieceStore, kSmallFrameSize, {"cardmask_small_zero_qty"}, Look::kField);
    add(table, kPieceStore, kBigFrameSize, {"card_template_cardback"});
    // What a card sprite cuts its face out with and frames it with, at the
    // size of the face: the sprite scales them by its own scale alone.
    add(table, kPieceStore, kBigFrameSize, {"cardmask_big", "highlight"});
    add(table, kPieceStore, kSmallFrameSize, {"cardmask_small", "small_highlight"});
    for (const char* tech : kTechs) {
        add(table, kPieceStore, QSize(20, 20),
            {std::string("tech_icon_") + tech, std::string("tech_slider_") + tech});
    }
    // The small card writes a statistic's number 16 pixels right of its
    // icon, the big card 21.
    for (const char* statistic : kStatistics) {
        add(table, kPieceStore, QSize(20, 20), {std::string("statbar_icon_") + statistic});
        add(table, kPieceStore, QSize(16, 16), {std::string("small_statbar_icon_") + statistic});
    }
    for (const std::string& name : {lowerCase(RulesContent::raceName(RulesContent::kHumanRace)),
                                    lowerCase(RulesContent::raceName(RulesContent::kComputerRace)),
                                    std::string(kGenericRaceWord)}) {
        for (const char* kind : kCardKinds)
            add(table, kPieceStore, QSize(24, 24), {"icon_" + name + "_" + kind});
        // A lasting card's turns, written over its race's clock.
        add(table, kPieceStore, QSize(37, 25), {"icon_duration_" + name});
        add(table, kPieceStore, QSize(16, 16), {"small_icon_duration_" + name});
        for (const char* frame : kRaceFrames) {
            std::string pictureName = frame;
            pictureName.replace(pictureName.find("%1"), 2, name);
            const bool cardFrame = pictureName.find("card_template") != std::string::npos;
            const QSize size = !cardFrame                               ? QSize(20, 20)
                               : pictureName.starts_with("small_") ? kSmallFrameSize
                                                                    : kBigFrameSize;
            add(table, kPieceStore, size, {pictureName});
        }
    }
    for (const char* tech : kTechs)
        add(table, kPieceStore, QSize(20, 20), {std::string("techbase_") + tech});
    for (const int32_t race : {RulesContent::kHumanRace, RulesContent::kComputerRace})
        add(table, kPieceStore, QSize(20, 20), {"techbase_" + lowerCase(RulesContent::raceName(race))});
    // The drag masks of the cards' two sizes, by width and height.
    for (const QSize& size : {kCardSize, kSmallCardSize})
        add(table, kPieceStore, size,
            {"cardmask_" + std::to_string(size.width()) + "_" + std::to_string(size.height())});

    addEffectFrames(table);
    // The systems' pictures on the board and behind their battles.
    for (const RulesContent::CardFace& face : RulesContent::cardFaces()) {
        if (face.named) {
            table.push_back({kGeneralStore, face.imageName, QSize(128, 128), Look::kSystem});
            table.push_back({kGeneralStore, face.imageName + kBattleSuffix, QSize(800, 600), Look::kBattlePlanet});
        }
    }

    addAll(table, kCardStore, kCardSize, kPowerPlayPictures);
    addPieces(table, kCardStore, kSmallCardSize, {"small"}, kPowerPlayPictures);
    addAll(table, kCardStore, kCardSize, kVictoryPictures);
    addAll(table, kCardStore, kSmallCardSize, kBadgePictures);
    // The stores are looked up by the lower-case name. Every card also has
    // the small picture that rich text and the card lists show.
    for (const RulesContent::CardFace& face : RulesContent::cardFaces()) {
        const char* store = face.race == RulesContent::kComputerRace ? kSecondCardStore : kCardStore;
        table.push_back({store, lowerCase(face.imageName), kCardSize});
        table.push_back({store, "small_" + lowerCase(face.imageName), kSmallCardSize});
    }
    // The paint utilities ask the stores for the lower-case name.
    for (Entry& entry : table)
        entry.name = lowerCase(entry.name);
    return table;
}

std::map<std::string, std::map<std::string, QImage>> ContentPictures::draw()
{
    std::map<std::string, std::map<std::string, QImage>> stores;
    for (const auto& [store, kind] : ContentPictures::stores())
        stores[store];
    std::map<std::string, const RulesContent::CardFace*> faces;
    const std::vector<RulesContent::CardFace> cardFaces = RulesContent::cardFaces();
    for (const RulesContent::CardFace& face : cardFaces)
        faces.emplace(lowerCase(face.imageName), &face);
    for (const Entry& entry : table()) {
        const bool small = entry.name.starts_with("small_");
        const auto face = faces.find(small ? entry.name.substr(6) : entry.name);
        const bool card = entry.store == kCardStore || entry.store == kSecondCardStore;
        if (card && face != faces.end())
            stores[entry.store][entry.name] = drawCard(*face->second, entry.size);
        else if (card)
            stores[entry.store][entry.name] = drawArt(entry);
        else if (entry.look == Look::kFramePiece || entry.look == Look::kBarPiece || entry.look == Look::kColumnPiece)
            stores[entry.store][entry.name] = drawFramePiece(entry);
        else if (entry.look == Look::kTrack)
            stores[entry.store][entry.name] = drawTrack(entry);
        else if (entry.look == Look::kBand)
            stores[entry.store][entry.name] = drawBand(entry);
        else if (entry.look == Look::kPanel)
            stores[entry.store][entry.name] = drawPanel(entry);
        else if (entry.look == Look::kLane || entry.look == Look::kSelection || entry.look == Look::kBeam)
            stores[entry.store][entry.name] = drawSeatMark(entry);
        else if (entry.look == Look::kField || entry.look == Look::kGradient)
            stores[entry.store][entry.name] = drawField(entry);
        else if (entry.look == Look::kButton)
            stores[entry.store][entry.name] = drawButton(entry);
        else if (entry.look == Look::kMask)
            stores[entry.store][entry.name] = drawMaskPiece(entry);
        else if (entry.name == "cardmask_big" || entry.name == "cardmask_small")
            stores[entry.store][entry.name] = drawCardMask(entry);
        else if (entry.name.find("card_template_") != std::string::npos)
            stores[entry.store][entry.name] = drawCardFrame(entry);
        else if (entry.look == Look::kSystem)
            stores[entry.store][entry.name] = drawSystem(entry);
        else if (entry.look == Look::kBattlePlanet)
            stores[entry.store][entry.name] = drawBattlePlanet(entry);
        else if (entry.look == Look::kRisingPlanet || entry.look == Look::kStarField)
            stores[entry.store][entry.name] = drawSpace(entry);
        else if (entry.look == Look::kLink)
            stores[entry.store][entry.name] = drawLink(entry);
        else if (entry.look != Look::kPiece)
            stores[entry.store][entry.name] = drawEffectFrame(entry);
        else
            stores[entry.store][entry.name] = drawPiece(entry);
    }
    return stores;
}

// A tech's icon, a card's kind and the pictures that stand alone are their
// symbol alone; another piece is a rounded panel of the store's colour with a
// pale rim, and the symbol its name asks for.
QImage ContentPictures::drawPiece(const Entry& entry)
{
    QImage image = clearImage(entry.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const Symbol symbol = symbolOf(entry.name);
    const QRectF rect = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isTech(symbol) && entry.name.starts_with("icon_")) {
        // A pale coin ringed in the tech's colour, its symbol small at the
        // top, for the number the card writes in its middle.
        painter.setPen(QPen(colourOfSymbol(symbol), entry.size.width() / 8.0));
        painter.setBrush(QColor("#F4ECD6"));
        painter.drawEllipse(rect.adjusted(2.5, 2.5, -2.5, -2.5));
        const double mark = entry.size.width() / 4.0;
        drawSymbol(painter, QRectF(rect.center().x() - mark / 2, rect.top() + 4, mark, mark), symbol);
        return image;
    }
    if (entry.name.starts_with("avatar_") && entry.size.width() == 48) {
        drawPortrait(painter, image.rect(), entry.name.substr(entry.name.rfind('_') + 1));
        return image;
    }
    // A tech's icon stands on what is drawn under it, as the pictures that
    // stand alone do, and a card's kind on the title's strip: their symbol
    // alone.
    const bool kind = entry.name.starts_with("icon_") && isCardKind(symbol);
    if (isTech(symbol) || kind || (standsAlone(entry.name) && symbol != Symbol::kNone)) {
        drawSymbol(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), symbol);
        return image;
    }
    painter.setPen(QColor("#E1F0FF"));
    painter.setBrush(colourOfStore(entry.store));
    const double radius = std::min(entry.size.width(), entry.size.height()) / 6.0;
    painter.drawRoundedRect(rect, radius, radius);
    if (symbol != Symbol::kNone) {
        const double inset = std::min(entry.size.width(), entry.size.height()) * 0.12;
        drawSymbol(painter, rect.adjusted(inset, inset, -inset, -inset), symbol);
    }
    return image;
}

// One piece of a frame or a bar: the piece's share of one rounded panel
// three pieces wide (and, for a frame, three high), so that the corners,
// edges and middles tiled together show one rim around the whole. A bar is
// shaded from top to bottom, which tiles along it without a seam.
QImage ContentPictures::drawFramePiece(const Entry& entry)
{
    const std::string place = entry.name.substr(entry.name.rfind('_') + 1);
    const int width = entry.size.width();
    const int height = entry.size.height();
    const bool bar = entry.look == Look::kBarPiece;
    const bool slider = entry.look == Look::kColumnPiece;
    const int column = slider ? 0
                       : place == "left" || place == "ul" || place == "ll" ? 0
                       : place == "right" || place == "ur" || place == "lr" ? 2
                                                                            : 1;
    const int row = bar ? 0 : place == "top" || place == "ul" || place == "ur" ? 0
                          : place == "bottom" || place == "ll" || place == "lr" ? 2
                                                                                 : 1;
    QImage image = clearImage(entry.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A tool tip's frame is drawn 5 pixels out to the left and the bottom
    // and 4 to the top and the right of its label: its rim lies that far in,
    // on the label's edge.
    const bool tip = entry.name.starts_with("tt_");
    // A menu row's face: the style stretches the middle piece over the left
    // piece from its second column on, so that of the left end only the
    // first column shows and a rounded end would read cut square there. The
    // face is square at both ends, the end's rim in the outer column of
    // each end piece, so that its two ends look alike.
    const bool squareEnds = entry.name.starts_with("dd_overlay_");
    const QMarginsF outside = tip ? QMarginsF(5, 4, 4, 5) : squareEnds ? QMarginsF(-1, 0, -1, 0) : QMarginsF();
    const QRectF whole = QRectF(-column * width + 1, -row * height + 1, (slider ? 1 : 3) * width - 2,
                                (bar ? 1 : 3) * height - 2) - outside;
    // A system's name on the map is written in its holder's colour; the
    // overlay of a chosen list tile (and of a seat that is not active) is a
    // deeper shade than the plain overlay, so that the choice shows.
    QColor colour = entry.name.starts_with("system_title") ? kSeatNameField : colourOfStore(entry.store);
    if (entry.name.starts_with("iaoverlay_"))
        colour = colour.darker(kChosenOverlayShade);
    if (slider) {
        QLinearGradient shade(0, 0, width, 0);
        shade.setColorAt(0, colour.lighter(130));
        shade.setColorAt(1, colour.darker(140));
        painter.setBrush(shade);
    } else if (bar) {
        QLinearGradient shade(0, 0, 0, height);
        shade.setColorAt(0, colour.lighter(130));
        shade.setColorAt(1, colour.darker(140));
        painter.setBrush(shade);
    } else {
        painter.setBrush(colour);
    }
    painter.setPen(QPen(QColor("#E1F0FF"), 2));
    const double radius = squareEnds ? 0 : std::min(width, height) * 0.8 - (tip ? 5 : 0);
    const double across = slider ? std::min(radius, width / 2.0) : radius;
    painter.drawRoundedRect(whole, across, bar ? std::min(radius, height / 2.0) : across);
    return image;
}

// A piece of the drop-down menu's mask: black where the menu's frame piece
// of the same place draws, white where the frame's rounded corners leave
// the piece clear, so that the menu, masked, ends at the frame's rim.
QImage ContentPictures::drawMaskPiece(const Entry& entry)
{
    const std::string place = entry.name.substr(entry.name.rfind('_') + 1);
    const QImage frame = drawFramePiece({kSkinStore, "dd_" + place, entry.size, Look::kFramePiece});
    QImage mask(entry.size, QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            mask.setPixel(x, y, qAlpha(frame.pixel(x, y)) >= 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return mask;
}

// A scroll bar's track: a dark groove between two darker sides, the same
// all along it.
QImage ContentPictures::drawTrack(const Entry& entry)
{
    QImage image(entry.size, QImage::Format_ARGB32);
    const QColor colour = colourOfStore(entry.store);
    image.fill(colour.darker(220));
    QPainter painter(&image);
    painter.setPen(colour.darker(320));
    painter.drawLine(0, 0, 0, image.height() - 1);
    painter.drawLine(image.width() - 1, 0, image.width() - 1, image.height() - 1);
    return image;
}

// A field of the store's colour with a pale rule along one side: a
// panel's top band ruled below, its bottom band above, a joint on the side
// of the frame it joins; tiled along the rule, it shows one line.
QImage ContentPictures::drawBand(const Entry& entry)
{
    QImage image(entry.size, QImage::Format_ARGB32);
    image.fill(colourOfStore(entry.store));
    QPainter painter(&image);
    const int w = image.width();
    const int h = image.height();
    QRect rule(0, h - 2, w, 2);
    if (entry.name.ends_with("_b"))
        rule = QRect(0, 0, w, 2);
    else if (entry.name.ends_with("tjunction_left"))
        rule = QRect(1, 0, 2, h);
    else if (entry.name.ends_with("tjunction_right"))
        rule = QRect(w - 3, 0, 2, h);
    painter.fillRect(rule, QColor("#E1F0FF"));
    return image;
}

// A panel at the size its screen places it, rounded where it stands free
// and running on past its edges where it joins its frame: the player's
// panel with the portrait's recess (lighter under the pointer, darker when
// pressed), a side tab open to the left, the galaxy frame's corner with the
// war or peace icon's recess, its tab of the five tech counters, its tab
// of the zoom buttons and its upper right corner; the battle's frame at the
// foot of its view with a well behind each fire step's label and behind the
// system's name and its controller.
QImage ContentPictures::drawPanel(const Entry& entry)
{
    QImage image = clearImage(entry.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::string& name = entry.name;
    const double w = entry.size.width();
    const double h = entry.size.height();
    QColor colour = colourOfStore(entry.store);
    if (name.ends_with("_over") || name.ends_with("_active"))
        colour = colour.lighter(130);
    else if (name.ends_with("_down"))
        colour = colour.darker(130);
    const bool leftOpen = name.starts_with("sidetab") || name == "blueframe_tech" || name == "blueframe_avatar_right"
                          || name == "blueframe_avatar_middle";
    const bool rightOpen =
        name == "blueframe_zoom" || (name.starts_with("blueframe_avatar_") && name != "blueframe_avatar_right");
    const bool bottomOpen = name == "blueframe_tech" || name == "blueframe_avatar_right" || name == "blueframe_battle"
                            || name == "battle_round";
    const double reach = 24;
    const QRectF shape(leftOpen ? -reach : 1, 1, w - 2 + (leftOpen ? reach : 0) + (rightOpen ? reach : 0),
                       h - 2 + (bottomOpen ? reach : 0));
    painter.setPen(QPen(QColor("#E1F0FF"), 1.5));
    painter.setBrush(colour);
    painter.drawRoundedRect(shape, 8, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour.darker(200));
    if (name.find("avatar_cavity") != std::string::npos) {
        painter.drawRoundedRect(QRectF(12, 16, 46, 46), 4, 4);
        // The player's name is written in the seat's colour along the top.
        painter.setBrush(kSeatNameField);
        painter.drawRoundedRect(QRectF(8, 1, w - 16, 16), 4, 4);
    }
    else if (name == "blueframe_war_peace_left")
        painter.drawEllipse(QRectF(3, 1, 26, 26));
    else if (name == "blueframe_tech") {
        for (int slot = 0; slot < 5; ++slot)
            painter.drawRoundedRect(QRectF(4 + 50 * slot, 8, 50 - 4, 26), 4, 4);
    } else if (name == "blueframe_zoom")
        painter.drawRoundedRect(QRectF(4, 14, 22, 70), 4, 4);
    else if (name == "blueframe_battle") {
        for (int step = 0; step < 9; ++step)
            painter.drawRoundedRect(QRectF(35 + 73 * step, 4, 65, 20), 4, 4);
        for (const double left : {232.0, 407.0})
            painter.drawRoundedRect(QRectF(left, 29, 154, 20), 4, 4);
    }
    return image;
}

// A mark in the seat's colour: a lane's dot, or its arrow along the lane;
// the selection's ring, glowing at its edges, clear inside; a beam's bolt,
// a white core in a glow that thins to both ends.
QImage ContentPictures::drawSeatMark(const Entry& entry)
{
    // The seat's colour word ends the name, but for the selection's frame
    // number after it.
    std::string name = entry.name;
    if (name.ends_with("_0000"))
        name.resize(name.size() - 5);
    const std::string seat = name.substr(name.rfind('_') + 1);
    const QColor colour = seat == "green"    ? QColor(Qt::green)
                          : seat == "red"    ? QColor(Qt::red)
                          : seat == "purple" ? QColor("#696BFF")
                          : seat == "teal"   ? QColor("#18FFFF")
                                             : QColor(Qt::white);
    QImage image = clearImage(entry.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(image.rect());
    if (entry.look == Look::kSelection) {
        painter.setBrush(Qt::NoBrush);
        for (const auto& [inset, width, alpha] : {std::tuple{4.0, 7.0, 70}, std::tuple{5.0, 3.5, 255}}) {
            QColor ring = colour;
            ring.setAlpha(alpha);
            painter.setPen(QPen(ring, width));
            painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
        }
        // Four ticks on the ring, so that it reads as a selection and not
        // as an orbit.
        painter.setPen(QPen(QColor("#F4F7FF"), 2.5, Qt::SolidLine, Qt::RoundCap));
        const QPointF centre = box.center();
        const double outer = box.width() / 2 - 1;
        const double inner = outer - 10;
        for (const QPointF& along : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
            painter.drawLine(centre + along * inner, centre + along * outer);
        return image;
    }
    painter.setPen(Qt::NoPen);
    if (entry.look == Look::kBeam) {
        QColor glow = colour;
        glow.setAlpha(150);
        QLinearGradient along(box.topLeft(), box.topRight());
        along.setColorAt(0, Qt::transparent);
        along.setColorAt(0.25, glow);
        along.setColorAt(0.75, glow);
        along.setColorAt(1, Qt::transparent);
        painter.setBrush(along);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.setBrush(QColor("#FFFFFF"));
        painter.drawRoundedRect(box.adjusted(box.width() * 0.15, box.height() * 0.35, -box.width() * 0.15,
                                             -box.height() * 0.35),
                                box.height() * 0.15, box.height() * 0.15);
        return image;
    }
    painter.setBrush(colour);
    if (entry.name.starts_with("line_arrow_"))
        painter.drawPolygon(polygon(box, {{0.5, 0.15}, {0.85, 0.7}, {0.5, 0.55}, {0.15, 0.7}}));
    else
        painter.drawEllipse(box.center(), 2.0, 2.0);
    return image;
}

// A field of the store's colour: plain where it is tiled, shaded from top
// to bottom where it is shown once.
QImage ContentPictures::drawField(const Entry& entry)
{
    QImage image(entry.size, QImage::Format_ARGB32);
    QColor colour = entry.name == "black" ? QColor(Qt::black) : colourOfStore(entry.store);
    if (entry.name == "blank")
        colour = Qt::transparent;
    else if (entry.name == "mask_50" || entry.name.ends_with("_zero_qty"))
        colour = QColor(0, 0, 0, 128);
    else if (entry.name == "dragentitybox" || entry.name == "voting_stakes_fill2")
        colour = colour.darker(200);
    else if (entry.name == "voting_stakes_fill")
        colour = QColor("#DCE6F2");
    else if (entry.name.starts_with("bar_"))
        colour = barColour(entry.name.substr(4));
    if (entry.look == Look::kField) {
        image.fill(colour);
        return image;
    }
    QPainter painter(&image);
    QLinearGradient shade(0, 0, 0, entry.size.height());
    shade.setColorAt(0, colour.lighter(140));
    shade.setColorAt(1, colour.darker(200));
    painter.fillRect(image.rect(), shade);
    return image;
}

// A push button's face: a rounded bar shaded from top to bottom, lighter
// under the pointer, shaded the other way when pressed, dark grey when
// disabled (under the lighter grey of a disabled text); a race's button in
// the race's colour.
QImage ContentPictures::drawButton(const Entry& entry)
{
    QColor colour("#3F6FB0");
    if (entry.name == "button_race_silica")
        colour = colourOfRace(RulesContent::kHumanRace);
    else if (entry.name == "button_race_android")
        colour = colourOfRace(RulesContent::kComputerRace);
    const bool pressed = entry.name.ends_with("_down");
    if (entry.name.ends_with("_over"))
        colour = colour.lighter(125);
    else if (entry.name.ends_with("_disabled"))
        colour = QColor("#464B54");
    QImage image = clearImage(entry.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, entry.size.height());
    shade.setColorAt(pressed ? 1 : 0, colour.lighter(135));
    shade.setColorAt(pressed ? 0 : 1, colour.darker(150));
    painter.setBrush(shade);
    painter.setPen(QPen(QColor("#E1F0FF"), 1.5));
    const QRectF rect = QRectF(image.rect()).adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(rect, 6, 6);
    // A button that stands for something shows its symbol, centred.
    if (const Symbol symbol = symbolOf(entry.name); symbol != Symbol::kNone) {
        const double side = std::min(rect.width(), rect.height()) - 2;
        drawSymbol(painter, QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side), symbol);
    }
    return image;
}

// The frame the card factory draws a card on: a rounded border of the
// race's colour with the title's strip at the top, a clear window for the
// art, the costs' column at the left, a pale box for the card's text and,
// on a unit's frame, the dark band of its statistics.
QImage ContentPictures::drawCardFrame(const Entry& entry)
{
    const bool small = entry.name.starts_with("small_");
    const bool statbar = entry.name.find("statbar_") != std::string::npos;
    const std::string race = entry.name.substr(entry.name.rfind('_') + 1);
    const QColor colour = race == "silica"    ? colourOfRace(RulesContent::kHumanRace)
                          : race == "android" ? colourOfRace(RulesContent::kComputerRace)
                          : race == "cardback" ? QColor("#34406A")
                                               : colourOfRace(0);
    QImage image = clearImage(entry.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(260), 2));
    painter.setBrush(colour);
    const double corner = cardCornerRadius(entry.size);
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(1, 1, -1, -1), corner, corner);
    if (race == "cardback") {
        drawSymbol(painter, QRectF(image.rect()).adjusted(50, 110, -50, -110), Symbol::kStar);
        return image;
    }
    // The title's strip from the card's left edge, where the title of a
    // card without the unique icon begins.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour.lighter(135));
    painter.drawRoundedRect(small ? QRectF(2, 3, 114, 16) : QRectF(2, 2, 234, 20), 4, 4);
    painter.setBrush(colour.darker(170));
    if (small)
        painter.drawRoundedRect(QRectF(2, 19, 30, 52), 3, 3);
    else
        painter.drawRoundedRect(QRectF(2, 41, 41, 116), 4, 4);
    painter.setBrush(QColor("#F4ECD6"));
    const QRectF text = small ? (statbar ? QRectF(4, 128, 112, 46) : QRectF(4, 108, 112, 66))
                              : (statbar ? QRectF(10, 254, 220, 116) : QRectF(10, 231, 220, 139));
    painter.drawRoundedRect(text, 4, 4);
    if (statbar) {
        painter.setBrush(QColor("#1C2430"));
        painter.drawRoundedRect(small ? QRectF(4, 107, 112, 18) : QRectF(6, 228, 228, 22), 3, 3);
    }
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setBrush(Qt::black);
    painter.drawRect(small ? QRectF(34, 22, 81, 81) : QRectF(49, 44, 176, 176));
    return image;
}

// What a card sprite cuts its face out with: the frame's own outline, so
// that every text the frame holds, up to its edges, stays on the face.
QImage ContentPictures::drawCardMask(const Entry& entry)
{
    QImage image = clearImage(entry.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const double corner = cardCornerRadius(entry.size) + 1;
    painter.drawRoundedRect(QRectF(image.rect()), corner, corner);
    return image;
}

// The art of a picture of the card stores that is no card's: the research
// dialog's techs by their symbols, the end of a match by a star in the
// race's colour, the others by their symbol or an emblem of their own
// colour.
QImage ContentPictures::drawArt(const Entry& entry)
{
    QImage image(entry.size, QImage::Format_ARGB32);
    QPainter painter(&image);
    const std::string name = entry.name.starts_with("small_") ? entry.name.substr(6) : entry.name;
    const auto victory = std::find(std::begin(kVictoryPictures), std::end(kVictoryPictures), name);
    const QRectF middle = QRectF(image.rect()).adjusted(entry.size.width() * 0.15, entry.size.height() * 0.2,
                                                        -entry.size.width() * 0.15, -entry.size.height() * 0.2);
    Symbol symbol = symbolOf(entry.name);
    if (victory != std::end(kVictoryPictures)) {
        const bool first = victory - std::begin(kVictoryPictures) < 3;
        drawArtField(painter, image.rect(), colourOfRace(first ? RulesContent::kHumanRace : RulesContent::kComputerRace));
        symbol = Symbol::kStar;
    } else {
        drawArtField(painter, image.rect(), isTech(symbol) ? colourOfSymbol(symbol) : colourOfName(name));
    }
    if (symbol != Symbol::kNone) {
        drawSymbol(painter, middle, symbol);
        return image;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(10, 14, 28), 2));
    painter.setBrush(colourOfName(name).lighter(140));
    painter.drawPolygon(starShape(middle, 4, 0.55, 0.785));
    return image;
}

// A planet lit from the upper left in a colour of its own, on a clear
// background; a black hole is a dark disc in a bright ring.
QImage ContentPictures::drawSystem(const Entry& entry)
{
    QImage image = clearImage(entry.size);
    QPainter painter(&image);
    paintPlanet(painter, QRectF(image.rect()).adjusted(8, 8, -8, -8), entry.name);
    return image;
}

// The system's planet as the map shows it, big, on a clear field, where the
// battle view shows it: the view lays the picture's top rows along its foot
// (from 150 pixels left of its left edge, or with its left edge 450 pixels
// from the view's right edge) or centres it, so the planet stands in the
// columns and rows that every place shows and rises behind the round bar.
// Drawn opaque beyond the planet, the field hid the battle's own field
// under a rectangle of the picture's colour.
QImage ContentPictures::drawBattlePlanet(const Entry& entry)
{
    QImage image = clearImage(entry.size);
    QPainter painter(&image);
    const std::string system = entry.name.substr(0, entry.name.size() - std::string(kBattleSuffix).size());
    paintPlanet(painter, QRectF(kBattlePlanetCentre - QPointF(kBattlePlanetRadius, kBattlePlanetRadius),
                                QSizeF(2 * kBattlePlanetRadius, 2 * kBattlePlanetRadius)),
                system);
    return image;
}

// The black of space with a nebula of the name's colour and a field of
// stars; on a banner a planet rises at the bottom. The
// nebula's glow reaches over the picture's edges into its neighbours as
// into the picture itself, so that the field tiles without a seam.
QImage ContentPictures::drawSpace(const Entry& entry)
{
    QImage image(entry.size, QImage::Format_ARGB32);
    image.fill(QColor("#03040C"));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor glow = colourOfName(entry.name + "_nebula");
    glow.setAlpha(110);
    QColor faded = glow;
    faded.setAlpha(0);
    const QPointF centre(image.width() * 0.45, image.height() * 0.4);
    for (const int across : {-1, 0, 1})
        for (const int down : {-1, 0, 1}) {
            QRadialGradient nebula(centre + QPointF(across * image.width(), down * image.height()),
                                   image.width() * 0.7);
            nebula.setColorAt(0, glow);
            nebula.setColorAt(1, faded);
            painter.fillRect(image.rect(), nebula);
        }
    // A fixed scatter, so the store's bytes are the same on every build.
    uint32_t seed = nameHash(entry.name);
    // As many stars as a field of 800 x 600 shows, fewer on a small one.
    const int stars = std::min(400, image.width() * image.height() / 1200);
    for (int star = 0; star < stars; ++star) {
        seed = seed * 1664525u + 1013904223u;
        const int x = static_cast<int>(seed % static_cast<uint32_t>(image.width()));
        seed = seed * 1664525u + 1013904223u;
        const int y = static_cast<int>(seed % static_cast<uint32_t>(image.height()));
        painter.setPen(QColor(200 + static_cast<int>(seed >> 28), 210, 255, 120 + static_cast<int>((seed >> 24) & 127)));
        painter.drawPoint(x, y);
    }
    if (entry.look == Look::kStarField)
        return image;
    const QColor colour = colourOfName(entry.name);
    QRadialGradient light(QPointF(image.width() * 0.4, image.height() * 0.8), image.width() * 0.6);
    light.setColorAt(0, colour.lighter(140));
    light.setColorAt(1, colour.darker(400));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(QPointF(image.width() / 2.0, image.height() * 1.35), image.width() * 0.75, image.height() * 0.6);
    return image;
}

// One frame of a battle's animation: an explosion's fireball grows and
// fades, a hit's sparks scatter, a missile's flame flickers behind its
// head, a torpedo's glow pulses, a repair's cross rises and fades.
QImage ContentPictures::drawEffectFrame(const Entry& entry)
{
    QImage image = clearImage(entry.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double progress = static_cast<double>(entry.frame) / entry.frames;
    const double side = entry.size.width();
    const QPointF centre(side / 2, side / 2);
    const int fade = static_cast<int>(255 * (1.0 - progress * 0.8));
    painter.setPen(Qt::NoPen);
    switch (entry.look) {
    case Look::kExplosion: {
        QRadialGradient fire(centre, side / 2 * (0.2 + 0.8 * progress));
        fire.setColorAt(0, QColor(255, 250, 200, fade));
        fire.setColorAt(0.5, QColor(255, 140, 20, fade));
        fire.setColorAt(1, QColor(120, 20, 0, 0));
        painter.setBrush(fire);
        painter.drawEllipse(centre, side / 2, side / 2);
        break;
    }
    case Look::kDamage:
        painter.setBrush(QColor(255, 80, 40, fade));
        for (int spark = 0; spark < 8; ++spark) {
            const double angle = spark * 0.785 + progress;
            const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * (side / 2 - 4) * progress;
            painter.drawEllipse(at, 3, 3);
        }
        break;
    case Look::kMissile: {
        const double flicker = (entry.frame % 3) / 3.0;
        painter.setBrush(QColor(255, 160, 40, 200));
        painter.drawEllipse(QPointF(side * 0.3, side / 2), side * (0.15 + 0.1 * flicker), side * 0.12);
        painter.setBrush(QColor("#E0E0E8"));
        painter.drawRoundedRect(QRectF(side * 0.4, side * 0.4, side * 0.5, side * 0.2), 3, 3);
        break;
    }
    case Look::kTorpedo: {
        const double pulse = 0.6 + 0.4 * std::sin(progress * 6.283);
        QRadialGradient glow(centre, side / 2 * pulse);
        glow.setColorAt(0, QColor(230, 250, 255));
        glow.setColorAt(0.4, QColor(80, 200, 255, 220));
        glow.setColorAt(1, QColor(0, 80, 255, 0));
        painter.setBrush(glow);
        painter.drawEllipse(centre, side / 2, side / 2);
        break;
    }
    case Look::kHeal: {
        const double arm = side / 8;
        const QPointF at = centre - QPointF(0, side / 3 * progress);
        painter.setBrush(QColor(90, 255, 120, fade));
        painter.drawRect(QRectF(at.x() - arm / 2, at.y() - arm * 1.5, arm, arm * 3));
        painter.drawRect(QRectF(at.x() - arm * 1.5, at.y() - arm / 2, arm * 3, arm));
        break;
    }
    default: break;
    }
    return image;
}

// A card's art, drawn without text since the card factory writes the
// card's texts around it: a system's planet in space, a race's emblem, a
// unit's figure in its race's colour, a deck card what its family does; a
// smaller picture is the art scaled down.
QImage ContentPictures::drawCard(const RulesContent::CardFace& face, const QSize& size)
{
    if (size != kCardSize)
        return drawCard(face, kCardSize).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF middle = QRectF(image.rect()).adjusted(16, 30, -16, -30);
    if (face.named) {
        image.fill(QColor("#03040C"));
        const QColor colour = colourOfName(lowerCase(face.imageName));
        QRadialGradient light(middle.center() - QPointF(20, 20), middle.width() * 0.7);
        light.setColorAt(0, colour.lighter(170));
        light.setColorAt(0.6, colour);
        light.setColorAt(1, colour.darker(300));
        painter.setPen(Qt::NoPen);
        painter.setBrush(light);
        painter.drawEllipse(middle.center(), middle.width() / 2, middle.width() / 2);
        return image;
    }
    const QColor colour = colourOfRace(face.race);
    drawArtField(painter, image.rect(), colour);
    if (face.unit == RulesContent::kPortraitFigure) {
        drawFace(painter, QRectF(image.rect()).adjusted(8, 24, -8, 0), colour);
        return image;
    }
    if (!face.unit.empty()) {
        drawUnit(painter, middle, face.unit, colour);
        return image;
    }
    if (face.motif != RulesContent::Motif::kNone) {
        drawMotif(painter, middle, face.motif, colour);
        return image;
    }
    painter.setPen(QPen(colour.lighter(150), 10));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(middle.center(), middle.width() / 2 - 8, middle.width() / 2 - 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(starShape(middle.adjusted(40, 52, -40, -52), 6, 0.5, 0));
    return image;
}

// The exit screen's links, each on a rounded plate: the publisher's shield
// with a fan of three cards, the maker's gear with a star in its hub, the
// game site's globe of meridians and parallels with a pointer on it.
QImage ContentPictures::drawLink(const Entry& entry)
{
    QImage image = clearImage(entry.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = QRectF(image.rect()).adjusted(1, 1, -1, -1);
    QLinearGradient shade(plate.topLeft(), plate.bottomLeft());
    shade.setColorAt(0, QColor("#2C4A78"));
    shade.setColorAt(1, QColor("#101C30"));
    painter.setPen(QPen(QColor("#A7C8D1"), 2));
    painter.setBrush(shade);
    painter.drawRoundedRect(plate, 10, 10);
    const double side = std::min(plate.width(), plate.height()) - 16;
    const QRectF square(plate.center().x() - side / 2, plate.center().y() - side / 2, side, side);
    const auto at = [&square](double x, double y) {
        return QPointF(square.left() + square.width() * x, square.top() + square.height() * y);
    };
    if (entry.name == "logo_palster") {
        QPainterPath shield;
        shield.moveTo(at(0.5, 0.0));
        shield.lineTo(at(0.95, 0.12));
        shield.cubicTo(at(0.95, 0.6), at(0.75, 0.85), at(0.5, 1.0));
        shield.cubicTo(at(0.25, 0.85), at(0.05, 0.6), at(0.05, 0.12));
        shield.closeSubpath();
        painter.setPen(QPen(QColor("#F4D03F"), 2));
        painter.setBrush(QColor("#6A1F2B"));
        painter.drawPath(shield);
        const QColor faces[] = {QColor("#5AA0C8"), QColor("#C8A35A"), QColor("#F4ECD6")};
        for (int card = 0; card < 3; ++card) {
            painter.save();
            painter.translate(at(0.5, 0.78));
            painter.rotate(-24 + card * 24);
            const QRectF face(-side * 0.13, -side * 0.52, side * 0.26, side * 0.38);
            painter.setPen(QPen(QColor("#1A1A2A"), 1.5));
            painter.setBrush(faces[card]);
            painter.drawRoundedRect(face, 3, 3);
            painter.setBrush(QColor("#1A1A2A"));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(face.center(), side * 0.04, side * 0.04);
            painter.restore();
        }
    } else if (entry.name == "logo_hvp") {
        QPainterPath gear;
        const QPointF centre = square.center();
        const int teeth = 10;
        for (int step = 0; step < teeth * 4; ++step) {
            const double angle = step * M_PI / (teeth * 2);
            const double radius = side * ((step % 4) < 2 ? 0.5 : 0.4);
            const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
            if (step == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
        gear.closeSubpath();
        gear.addEllipse(centre, side * 0.24, side * 0.24);
        painter.setPen(QPen(QColor("#1A1A2A"), 1.5));
        painter.setBrush(QColor("#B8C4D0"));
        painter.drawPath(gear);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor("#F4D03F"));
        painter.drawPolygon(starShape(QRectF(centre.x() - side * 0.2, centre.y() - side * 0.2, side * 0.4, side * 0.4),
                                      5, 0.45, -M_PI / 2));
    } else {
        const QRectF globe = square.adjusted(0, 0, -side * 0.1, -side * 0.1);
        painter.setPen(QPen(QColor("#BFE3FF"), 2));
        painter.setBrush(QColor("#1F6FB0"));
        painter.drawEllipse(globe);
        painter.setBrush(Qt::NoBrush);
        for (const double width : {0.3, 0.65})
            painter.drawEllipse(QRectF(globe.center().x() - globe.width() * width / 2, globe.top(),
                                       globe.width() * width, globe.height()));
        painter.drawLine(QPointF(globe.center().x(), globe.top()), QPointF(globe.center().x(), globe.bottom()));
        for (const double y : {0.25, 0.5, 0.75}) {
            const double half = globe.width() / 2 * std::sqrt(1 - (2 * y - 1) * (2 * y - 1));
            const double level = globe.top() + globe.height() * y;
            painter.drawLine(QPointF(globe.center().x() - half, level), QPointF(globe.center().x() + half, level));
        }
        // The pointer over the globe's lower right.
        const QPointF tip = at(0.62, 0.55);
        const double unit = side * 0.05;
        const QPolygonF pointer({tip, tip + QPointF(0, unit * 8), tip + QPointF(unit * 2, unit * 6),
                                 tip + QPointF(unit * 3.5, unit * 9), tip + QPointF(unit * 5, unit * 8.3),
                                 tip + QPointF(unit * 3.6, unit * 5.5), tip + QPointF(unit * 6, unit * 5.5)});
        painter.setPen(QPen(QColor("#1A1A2A"), 1.5));
        painter.setBrush(QColor("#FFFFFF"));
        painter.drawPolygon(pointer);
    }
    return image;
}
