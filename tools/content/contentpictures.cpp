#include "tools/content/contentpictures.h"

#include "common/kernel/hvpixmapfactory.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>

namespace {

constexpr const char* kSkinStore = "_VXDefault";
constexpr const char* kGeneralStore = "demoimages";
constexpr const char* kPieceStore = "card_pieces";
constexpr const char* kCardStore = "cards";
constexpr const char* kSecondCardStore = "cards2";

const QSize kCardSize(160, 224);
const QSize kSmallCardSize(40, 56);

// The nine pieces of a frame and the three of a bar, as the paint utilities
// name them after the base name.
constexpr const char* kFramePieces[] = {"bottom", "fill", "left", "ll", "lr", "right", "top", "ul", "ur"};
constexpr const char* kBarPieces[] = {"left", "middle", "right"};
constexpr const char* kTechs[] = {"order", "mind", "life", "cyber", "entropy"};

// The skin's pieces: scroll bars, tabs, drop-down buttons, check boxes,
// timer bars, panels and dialogs.
constexpr const char* kSkinPieces[] = {
    "scrollbar_up", "scrollbar_up_down", "scrollbar_down", "scrollbar_down_down", "scrollbar_middle",
    "scrollbar_slider_top", "scrollbar_slider_middle", "scrollbar_slider_bottom", "scrollbar_corner",
    "dd_arrow_down", "dd_highlight", "dd_highlight_end", "timerbase_right", "tt_fill", "sidetab",
    "handle", "header", "stretch_panel_fill", "trim_with_bg", "mask_trim",
    "bluewindow_mask", "aoverlay_hdr", "iaoverlay", "sidetab_active",
    "blueframe_tech", "blueframe_zoom", "blueframe_war_peace_left", "blueframe_war_peace_right",
    "blueframe_war_peace_stretch", "tjunction_left", "tjunction_right",
};
constexpr const char* kSkinBars[] = {
    "tab", "active_atab", "dd_button", "dd_overlay", "timerbar", "chat", "system_title",
};
constexpr const char* kButtons[] = {"button",      "button_sm",  "button_sm2",      "button_lg",
                                    "button_huge", "button_tiny", "button_race_base", "helpbutton"};
constexpr const char* kButtonStates[] = {"", "over", "down", "disabled"};
constexpr const char* kSkinFrames[] = {"border", "aoverlay", "iaoverlay", "lobbyoverlay", "blueframe", "trim", "dd"};
// Backgrounds of the skin, drawn large.
constexpr const char* kSkinBackgrounds[] = {"dialog_bg", "filler_left", "filler_left_rounded", "filler_middle",
                                            "filler_right", "advfillerleft", "advfillermiddle", "advfillerright",
                                            "bbfillerleft", "bbfillermiddle", "bbfillerright"};

// The general pictures: the start menu's and dialogs' backgrounds, buttons,
// icons and cursors.
constexpr const char* kGeneralBackgrounds[] = {"demo_bg", "bg_gameslobby", "drafttable", "parchment", "black"};
// The backgrounds of the galaxy, of space and of the start menu's and the
// campaigns' screens, drawn as fields of stars.
constexpr const char* kStarFields[] = {"nebula_bg", "tile_stars", "tile_stars2", "menubackground",
                                       "splashscreen_campaign", "vx_campaigns"};
constexpr const char* kGeneralPieces[] = {
    "closebutton", "helpbutton", "infobutton", "okbutton", "joinbutton", "deletebutton", "resumebutton",
    "leftbutton", "rightbutton", "middlebutton", "fourthbutton", "toggleviewbutton_up", "toggleviewbutton_down",
    "player_next", "player_previous", "increase", "decrease", "speaker_on", "speaker_off", "matchbase_open",
    "matchbase_closed", "seat_open", "seat_good", "blank", "mask_50", "decklist_header", "decklist_footer",
    "decklist_logo", "draftorder_clockwise", "draftorder_counterclockwise", "booster_highlight", "cursor_fleet",
    "cursor_fleetmap", "cursor_persona", "cursor_single", "cursor_target", "cursor_valid", "icon_buddy",
    "icon_guild", "icon_influence", "icon_observers", "icon_password", "icon_peace", "icon_war", "icon_single",
    "icon_tableclosed", "icon_tableopen", "icon_timed", "icon_unique", "playerlist_icon_bronze",
    "playerlist_icon_silver", "playerlist_icon_gold", "playerlist_icon_staff", "playerlist_icon_volunteer",
    "playerlist_icon_deckbuilder", "voting_lock", "voting_stakes_destiny", "voting_stakes_fill",
    "voting_stakes_fill2", "voting_stakes_peacekeeper", "voting_stakes_power", "voting_titlebar",
    "ml_selection", "ml_title", "table_icon_arrow", "table_icon_unique", "binder_infobox",
    "binder_button_big", "binder_top_middle", "binder_bottom_middle", "binder_bind_bottom", "binder_bind_top",
    "binder_bind_middle_ring", "binder_bind_middle_spacer", "left_binder_bind_bottom", "left_binder_bind_top",
    "left_binder_bind_middle_ring", "left_binder_bind_middle_spacer", "map_thumb_blank", "playerinfo_hand",
    "playerinfo_drawdeck", "playerinfo_discard", "playerinfo_ditch", "texttoggle_both", "texttoggle_chat",
    "texttoggle_log", "vx_gameslobby", "vx_tournamentslobby", "vx_deckbuilder", "vx_collection", "vx_tradelobby",
    "vx_noselection", "ml_picture_001", "ml_picture_002", "ml_picture_003", "ml_picture_004", "logo_palster",
    "logo_HVP", "http", "cannon0001", "voting_tiebreaker1", "voting_tiebreaker2", "voting_tiebreaker3",
    // The build editor's minus and plus.
    "less", "more",
    // A unit that cannot move this turn.
    "nomove",
};
// The faces of check boxes and radio buttons, which the styles and the
// buttons look up among the general pictures.
constexpr const char* kToggleFaces[] = {"checkbox_on", "checkbox_off", "checkbox_base", "checkbox_inactive",
                                        "radiobutton_on", "radiobutton_off"};
// General pictures whose buttons also show "_over" and "_down" faces.
constexpr const char* kHoveredPieces[] = {"closebutton", "less", "more"};
// Buttons of the lobby's match tiles and the binder, each with its "_over"
// and "_down" faces; the binder's set buttons for the two card sets.
constexpr const char* kStateButtons[] = {"button_observe", "button_join", "button_info",
                                         "binder_lastpg",  "binder_nextpg", "binder_set1", "binder_set2"};
constexpr const char* kHoverStates[] = {"", "over", "down"};
constexpr const char* kHoverOnlyStates[] = {"over", "down"};
// The lobbies' backgrounds beside the general ones.
constexpr const char* kLobbyBackgrounds[] = {"BG_gameslobby2", "BG_tournamentslobby", "BG_tradelobby",
                                             "asteroids_bg"};
// The skin's panel plates and trims.
constexpr const char* kSkinPlates[] = {"stretch_panel_T",     "stretch_panel_T_slim", "stretch_panel_B",
                                       "title_big_base",      "title_small_base",     "title_tiny_base",
                                       "trim_tjunction_left", "trim_tjunction_right", "timerbase_left",
                                       "timerbase_middle"};
// What the galaxy board draws, looked up among the general pictures: the
// systems' title strips, the summary's frame and zoom buttons, the tech
// counters and the build points' digits.
constexpr const char* kBoardPieces[] = {
    "blueframe_war_peace_left", "blueframe_war_peace_stretch", "blueframe_war_peace_right", "blueframe_ul",
    "blueframe_ur", "blueframe_ll", "blueframe_lr", "blueframe_left", "blueframe_right", "blueframe_top",
    "blueframe_bottom", "blueframe_tech", "blueframe_zoom", "blueframe_avatar_right", "blueframe_avatar_left_rounded",
    "blueframe_avatar_middle", "blueframe_battle", "avatar_death", "avatar_checkmark", "avatar_destiny",
    "avatar_edge", "avatar_power", "avatar_tiebreaker1", "avatar_tiebreaker2", "avatar_tiebreaker3",
};
// The players' portrait cavities on the board and in battle, each with its
// "_over" and "_down" faces.
constexpr const char* kAvatarCavities[] = {"avatar_cavity", "left_avatar_cavity", "middle_avatar_cavity",
                                           "right_avatar_cavity"};
constexpr const char* kBoardBars[] = {"system_title", "tt_divider"};
constexpr const char* kZoomButtons[] = {"button_zoom_in", "button_zoom_out", "button_zoom_reset"};
constexpr const char* kZoomButtonStates[] = {"", "over", "down"};
constexpr const char* kGeneralFrames[] = {"grayprefsoverlay", "binder", "left_binder", "bluewindow", "bluewindow_mask"};
constexpr const char* kGeneralBars[] = {"clock", "clock_21"};

// The card pieces: frames, masks and the icons drawn on cards and the board.
constexpr const char* kCardPieces[] = {
    "cardmask", "battle_round", "battle_highlight_misc", "bar_galaxy", "bar_black_hole",
    "cultureelement", "dragentitybox", "description_box", "duration_clock", "tech_number_inset",
    "tech_slider_bar", "tech_slider_base", "tech_slider_cavity", "tech_switch", "small_icon_blank",
    "small_icon_unique", "outlinearrow", "battle_highlight_torpedo", "battle_highlight_missile",
    "battle_highlight_beam", "battle_highlight_cannon", "cardmask_big", "cardmask_small",
};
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

void add(std::vector<ContentPictures::Entry>& table, const char* store, const QSize& size,
         std::initializer_list<std::string> names)
{
    for (const std::string& name : names)
        table.push_back({store, name, size});
}

template <size_t N>
void addAll(std::vector<ContentPictures::Entry>& table, const char* store, const QSize& size,
            const char* const (&names)[N])
{
    for (const char* name : names)
        table.push_back({store, name, size});
}

// Pieces named by the pattern base + "_%1" with each suffix; an empty suffix
// names the base alone.
template <size_t N, size_t M>
void addPieces(std::vector<ContentPictures::Entry>& table, const char* store, const QSize& size,
               const char* const (&bases)[N], const char* const (&suffixes)[M])
{
    for (const char* base : bases) {
        for (const char* suffix : suffixes)
            table.push_back({store, *suffix ? std::string(base) + "_" + suffix : std::string(base), size});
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

// The text drawn into a picture, fitted into its rect.
void drawFitted(QPainter& painter, const QRect& rect, const std::string& words, int pointSize)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(pointSize);
    painter.setFont(font);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(words));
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
    addPieces(table, kSkinStore, QSize(12, 24), kSkinBars, kBarPieces);
    addPieces(table, kSkinStore, QSize(12, 12), kSkinFrames, kFramePieces);
    addAll(table, kSkinStore, QSize(256, 192), kSkinBackgrounds);
    // The button bar's background, tiled across the bar.
    add(table, kSkinStore, QSize(64, 35), {"buttonbar"});
    // A push button's face in each state: normal, hover, pressed, disabled.
    addPieces(table, kSkinStore, QSize(96, 28), kButtons, kButtonStates);
    add(table, kSkinStore, QSize(96, 28), {"button_race_silica", "button_race_android"});
    addAll(table, kSkinStore, QSize(146, 24), kSkinPlates);

    addAll(table, kGeneralStore, QSize(800, 600), kGeneralBackgrounds);
    for (const char* name : kStarFields)
        table.push_back({kGeneralStore, name, QSize(800, 600), Look::kStarField});
    addAll(table, kGeneralStore, QSize(800, 600), kLobbyBackgrounds);
    addAll(table, kGeneralStore, QSize(24, 24), kGeneralPieces);
    addPieces(table, kGeneralStore, QSize(24, 24), kHoveredPieces, kHoverOnlyStates);
    addAll(table, kGeneralStore, QSize(16, 16), kToggleFaces);
    addPieces(table, kGeneralStore, QSize(24, 24), {"texttoggle"}, kHoverStates);
    addPieces(table, kGeneralStore, QSize(56, 56), kAvatarCavities, kHoverStates);
    addPieces(table, kGeneralStore, QSize(64, 24), kStateButtons, kHoverStates);
    addPieces(table, kGeneralStore, QSize(24, 24), {"binder_button_big"}, kHoverOnlyStates);
    // The match tile's seats, for up to eight players.
    for (int seat = 1; seat <= 8; ++seat)
        add(table, kGeneralStore, QSize(16, 16),
            {"seat" + std::to_string(seat) + "_good", "seat" + std::to_string(seat) + "_open"});
    // The players' avatars and information bars, by their race words.
    for (const int32_t race : {RulesContent::kHumanRace, RulesContent::kComputerRace}) {
        const std::string word = lowerCase(RulesContent::raceName(race));
        add(table, kGeneralStore, QSize(48, 48), {"avatar_" + word});
        add(table, kGeneralStore, QSize(146, 24), {"bar_" + word});
    }
    // The title strips of the systems' information bars.
    for (const RulesContent::CardFace& face : RulesContent::cardFaces()) {
        if (face.named)
            add(table, kGeneralStore, QSize(146, 24), {"bar_" + lowerCase(face.imageName)});
    }
    addPieces(table, kGeneralStore, QSize(12, 12), kGeneralFrames, kFramePieces);
    addPieces(table, kGeneralStore, QSize(12, 21), kGeneralBars, kBarPieces);
    addPieces(table, kGeneralStore, QSize(8, 8), {"mask_dd"}, kMaskPieces);
    for (const char* tier : kTiers)
        add(table, kGeneralStore, QSize(48, 48), {std::string("avatar_seat_") + tier});
    for (const char* colour : kPlayerColours) {
        add(table, kGeneralStore, QSize(12, 12),
            {std::string("map_selected_") + colour + "_0000", std::string("line_") + colour,
             std::string("line_arrow_") + colour, std::string("laser_fire_") + colour});
    }
    addAll(table, kGeneralStore, QSize(16, 16), kBoardPieces);
    addPieces(table, kGeneralStore, QSize(12, 24), kBoardBars, kBarPieces);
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
        add(table, kGeneralStore, QSize(16, 16),
            {std::string("table_icon_") + tech, std::string("icon_") + tech, std::string("small_icon_") + tech,
             std::string("ml_tech_") + tech});
    }

    addAll(table, kPieceStore, QSize(32, 32), kCardPieces);
    // What the card lists draw over a card, at the card's size.
    add(table, kPieceStore, kCardSize, {"highlight", "cardmask_zero_qty", "card_template_cardback"});
    add(table, kPieceStore, kSmallCardSize, {"small_highlight", "cardmask_small_zero_qty"});
    for (const char* tech : kTechs) {
        add(table, kPieceStore, QSize(20, 20),
            {std::string("tech_icon_") + tech, std::string("tech_slider_") + tech});
    }
    for (const char* statistic : kStatistics) {
        add(table, kPieceStore, QSize(20, 20),
            {std::string("statbar_icon_") + statistic, std::string("small_statbar_icon_") + statistic});
    }
    for (const std::string& name : {lowerCase(RulesContent::raceName(RulesContent::kHumanRace)),
                                    lowerCase(RulesContent::raceName(RulesContent::kComputerRace)),
                                    std::string(kGenericRaceWord)}) {
        for (const char* kind : kCardKinds)
            add(table, kPieceStore, QSize(24, 24), {"icon_" + name + "_" + kind});
        for (const char* frame : kRaceFrames) {
            std::string pictureName = frame;
            pictureName.replace(pictureName.find("%1"), 2, name);
            const QSize size = pictureName.starts_with("small_card") ? kSmallCardSize
                               : pictureName.starts_with("card")     ? kCardSize
                                                                     : QSize(20, 20);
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
            table.push_back({kGeneralStore, face.imageName + "_battle", QSize(800, 600), Look::kBattleBackdrop});
        }
    }

    addAll(table, kCardStore, kCardSize, kPowerPlayPictures);
    addPieces(table, kCardStore, kSmallCardSize, {"small"}, kPowerPlayPictures);
    addAll(table, kCardStore, kCardSize, kVictoryPictures);
    addAll(table, kCardStore, kSmallCardSize, kBadgePictures);
    // The small portrait of a player without an avatar of his own.
    add(table, kCardStore, kSmallCardSize, {"small_human"});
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
        else if (entry.look == Look::kSystem)
            stores[entry.store][entry.name] = drawSystem(entry);
        else if (entry.look == Look::kBattleBackdrop || entry.look == Look::kStarField)
            stores[entry.store][entry.name] = drawSpace(entry);
        else if (entry.look != Look::kPiece)
            stores[entry.store][entry.name] = drawEffectFrame(entry);
        else
            stores[entry.store][entry.name] = drawPiece(entry);
    }
    return stores;
}

// A rounded panel of the store's colour with a pale rim and, where there is
// room, its name.
QImage ContentPictures::drawPiece(const Entry& entry)
{
    QImage image = clearImage(entry.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect rect = image.rect().adjusted(0, 0, -1, -1);
    painter.setPen(QColor("#E1F0FF"));
    painter.setBrush(colourOfStore(entry.store));
    const int radius = std::min(entry.size.width(), entry.size.height()) / 6;
    painter.drawRoundedRect(rect, radius, radius);
    // Buttons and plates carry texts of their own; only large panels are
    // named.
    if (entry.size.width() >= 64 && entry.size.height() >= 64) {
        painter.setPen(QColor("#f7f9db"));
        drawFitted(painter, rect.adjusted(4, 2, -4, -2), entry.name, std::min(24, entry.size.height() / 2));
    }
    return image;
}

// A planet lit from the upper left in a colour of its own, on a clear
// background; a black hole is a dark disc in a bright ring.
QImage ContentPictures::drawSystem(const Entry& entry)
{
    QImage image = clearImage(entry.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(image.rect()).adjusted(8, 8, -8, -8);
    const QColor colour = colourOfName(entry.name);
    if (entry.name == "blackhole") {
        painter.setPen(QPen(QColor("#C9A0FF"), 6));
        painter.setBrush(Qt::black);
        painter.drawEllipse(disc);
        return image;
    }
    QRadialGradient light(disc.topLeft() + QPointF(disc.width() / 3, disc.height() / 3), disc.width() * 0.7);
    light.setColorAt(0, colour.lighter(170));
    light.setColorAt(0.6, colour);
    light.setColorAt(1, colour.darker(300));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(disc);
    return image;
}

// The black of space with a nebula of the name's colour and a field of
// stars; behind a battle the system's planet rises at the bottom.
QImage ContentPictures::drawSpace(const Entry& entry)
{
    QImage image(entry.size, QImage::Format_ARGB32);
    image.fill(QColor("#03040C"));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor glow = colourOfName(entry.name + "_nebula");
    glow.setAlpha(110);
    QRadialGradient nebula(QPointF(image.width() * 0.45, image.height() * 0.4), image.width() * 0.7);
    nebula.setColorAt(0, glow);
    nebula.setColorAt(1, Qt::transparent);
    painter.fillRect(image.rect(), nebula);
    // A fixed scatter, so the store's bytes are the same on every build.
    uint32_t seed = nameHash(entry.name);
    for (int star = 0; star < 400; ++star) {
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

// A card: a frame of the race's colour, the title at the top, an art panel
// and the costs at the bottom; a smaller picture is the card scaled down.
QImage ContentPictures::drawCard(const RulesContent::CardFace& face, const QSize& size)
{
    if (size != kCardSize)
        return drawCard(face, kCardSize).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage image = clearImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect rect = image.rect().adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(colourOfRace(face.race));
    painter.drawRoundedRect(rect, 10, 10);
    const QRect art = rect.adjusted(12, 40, -12, -48);
    painter.setBrush(colourOfRace(face.race).darker(160));
    painter.drawEllipse(art);
    painter.setPen(Qt::black);
    drawFitted(painter, QRect(rect.left() + 6, rect.top() + 4, rect.width() - 12, 32), face.title, 14);
    drawFitted(painter, QRect(rect.left() + 6, rect.bottom() - 42, rect.width() - 12, 36), face.costs, 13);
    return image;
}
