/*
 * Fills a match dialog with the client's player box and a framed column of drop-down buttons that
 * mirror the match's settings. buildConfiguration fetches the match by its id, reads the settings
 * as integers with fallbacks, and builds the drop-downs from short tables of values and captions.
 * Its two lambdas do the repeated work, addMaps fills the map list from the map store, and
 * inherited helpers add the icon row, select the time limit and append the access rows. The order
 * of these calls is the order of the rows from top to bottom.
 */
#include "client/ui/vxmatchdialog.h"

#include "client/widgets/vxmatchplayerbox.h"
#include "common/all/valuedata.h"
#include "common/lobby/match.h"
#include "common/networking/lobbyservice.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvroundedframebox.h"
#include "rules/property/vxmapdb.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr int kGameTypeKey = 4007;
constexpr int kPlayersKey = 4008;
constexpr int kPlayFormatKey = 4009;
constexpr int kStructureKey = 4010;
constexpr int kMapKey = 24053;
constexpr int kDropWidth = 150;

struct Item
{
    int value;
    const char* text;
    // Only the tourney clocks are offered as choices.
    bool enabled = false;
};

using Items = std::initializer_list<Item>;

// True only when the match has the key and its value is an integer. On failure result keeps what
// the caller put there, and both callers rely on that for their defaults.
bool matchInteger(const Match& match, int key, int& result)
{
    ValueData value;
    if (!match.getSortValue(key, value) || !value.isIntegerValue())
        return false;
    result = value.getValueAsInteger();
    return true;
}

int matchIntegerOr(const Match& match, int key, int fallback)
{
    int result = fallback;
    matchInteger(match, key, result);
    return result;
}

} // namespace

VXMatchDialog::VXMatchDialog(QWidget* parent, const char* name, int matchId) : HVMatchDialog(parent, name, matchId)
{
}

void VXMatchDialog::createPlayerBox(QWidget* parent)
{
    setPlayerBox(new VXMatchPlayerBox(parent, "playerBox"));
}

void VXMatchDialog::addMaps(HVDropDownButton* drop)
{
    // "Random" has the id 0, which is also the fallback buildConfiguration uses for a match
    // without a map, so such a match shows "Random". The final false lists an entry without
    // offering it as a choice.
    drop->insertItem(tr("Random"), 0, -1, false);
    std::vector<int32_t> ids;
    VXMapDB& maps = VXMapDB::instance();
    maps.getMapIDs(ids);
    for (const int32_t id : ids) {
        const Map* map = maps.getMap(id);
        if (map && !map->isTutorialMap())
            drop->insertItem(QString::fromStdString(map->getName()), id, -1, false);
    }
}

void VXMatchDialog::buildConfiguration(QWidget* parent, QHBoxLayout* layout)
{
    // Without a match the layout stays as it came, with no empty frame in it.
    const Match* match = LobbyService::instance()->getMatch(matchID());
    if (!match)
        return;
    HVRoundedFrameBox* frame = nullptr;
    QVBoxLayout* column = roundedBox(parent, "configFrame", tr("Configuration"), frame);
    layout->addWidget(frame, 1);

    // An initializer_list does not own its entries, and the array behind a list written in a call
    // dies with that call. The entries therefore go into the button here and the list is not kept.
    const auto dropDown = [&](const char* name, Items items) {
        auto* drop = new HVDropDownButton(frame, name);
        drop->setShowSelection(true);
        drop->setFixedWidth(kDropWidth);
        for (const Item& item : items)
            drop->insertItem(tr(item.text), item.value, -1, item.enabled);
        return drop;
    };
    // The drop-down must already hold its items, because the selection is made at once. Selecting
    // without emission keeps the building of the dialog from passing for a choice made by the
    // user.
    const auto setting = [&](const char* labelName, const QString& caption, HVDropDownButton* drop, int selected) {
        column->addWidget(captionLabel(frame, labelName, caption));
        column->addWidget(drop);
        drop->itemSelectedNoEmission(selected);
    };

    setting("gameTypeLabel", tr("Game Type"),
            dropDown("gameTypeDrop", Items{{1, "Constructed"}, {2, "Sealed Deck"}, {3, "Booster Draft"}}),
            matchIntegerOr(*match, kGameTypeKey, 1));
    setting("numOfPlayersLabel", tr("Number of Players"),
            dropDown("numOfPlayersDrop", Items{{2, "Two"}, {3, "Three"}, {4, "Four"}}),
            matchIntegerOr(*match, kPlayersKey, 2));

    const Items formats{{0, "Invalid"},          {1, "Standard"},      {20001, "Firstlight Block"},
                        {20002, "Emberline Block"}, {20003, "Highlander"}, {20004, "Common Ground"},
                        {20008, "Starters Only"}};
    // The 1 stays when the match has no play format, so "Standard" is selected and nothing counts
    // as custom. A match with format 20005, which is not in the table, gets an extra "Custom" item
    // of value 20005, so the selection below finds an item to show; 20003 simply selects
    // "Highlander".
    int format = 1;
    const bool hasFormat = matchInteger(*match, kPlayFormatKey, format);
    const bool isCustom = hasFormat && std::none_of(formats.begin(), formats.end(),
                                                    [format](const Item& item) { return item.value == format; });
    HVDropDownButton* formatDrop = dropDown("playFormatDrop", Items{});
    // A format of no item shows first, as "Custom".
    if (isCustom)
        formatDrop->insertItem(tr("Custom"), format, -1, false);
    for (const Item& item : formats)
        formatDrop->insertItem(tr(item.text), item.value, -1, item.enabled);
    setting("playFormatLabel", tr("Play Format"), formatDrop, format);

    setting("matchStructLabel", tr("Match Structure"),
            dropDown("matchStructDrop", Items{{1, "Single Game"}, {2, "Two out of Three"}}),
            matchIntegerOr(*match, kStructureKey, 1));
    HVDropDownButton* maps = dropDown("map", Items{});
    addMaps(maps);
    setting("mapLabel", tr("Map"), maps, matchIntegerOr(*match, kMapKey, 0));

    // The time limit does not go through the setting lambda: its caption sits beside an icon, and
    // selectTimeLimit works out the selection from the match itself.
    addIconRow(frame, column, "clockIcon", "icon_timed", "timeLimitLabel", tr("Time Limit"));
    HVDropDownButton* limit = dropDown("timeLimitDrop", Items{{0, "No Time Limit"},
                                                              {20, "20m Chess Clock"},
                                                              {30, "30m Chess Clock"},
                                                              {45, "45m Chess Clock"},
                                                              {60, "60m Chess Clock"},
                                                              {1090, "90s per Turn"},
                                                              {1150, "150s per Turn"},
                                                              {1200, "200s per Turn"},
                                                              {2001, "70s/15s/5m Tourney Clock", true},
                                                              {2002, "85s/25s/4m Tourney Clock", true},
                                                              {2003, "90s/30s/4m Tourney Clock", true}});
    column->addWidget(limit, 0, Qt::AlignHCenter);
    selectTimeLimit(limit, *match);
    addAccessRows(frame, column, *match);
    column->addStretch(1);
}

#include "moc_vxmatchdialog.cpp"
