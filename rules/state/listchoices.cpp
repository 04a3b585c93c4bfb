/*
 * Keeps and checks the list choices of the players, closes the technology dialog and makes choices
 * on a player's behalf. Lists and choices share one shape, from player id to list key to value,
 * which lets findPlayerLists read both. applyDefaultChoices does not write to such a map itself
 * but hands each choice to the game's listItemSelected.
 */
#include "rules/state/listchoices.h"

#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/game/game.h"
#include "rules/game/vxgame.h"
#include "rules/networking/game_command/vxgamecommand_listitemselected.h"

#include <memory>

// The pointer refers into the given maps and is good only while that player's entry stays.
const IntValueMap* findPlayerLists(const ValueData& maps, int32_t playerID)
{
    const IntValueMap& players = maps.getValueAsIntValueMap();
    const auto found = players.find(playerID);
    if (found == players.end())
        return nullptr;
    const ValueData* value = found->second.get();
    hv_assert(value->isIntValueMapValue());
    return &value->getValueAsIntValueMap();
}

void recordListChoice(ValueData& choices, int32_t playerID, int32_t listKey, int32_t value)
{
    // The index operator adds an empty entry for a new player, which is then given a map of his
    // own.
    std::unique_ptr<ValueData>& playerChoices = choices.getValueAsIntValueMap()[playerID];
    if (!playerChoices)
        playerChoices = std::make_unique<ValueData>();
    playerChoices->ensureIntValueMap();
    auto chosen = std::make_unique<ValueData>();
    chosen->setInteger(value);
    playerChoices->getValueAsIntValueMap()[listKey] = std::move(chosen);
}

bool hasChoiceForEveryList(const ValueData& lists, const ValueData& choices, int32_t playerID)
{
    const IntValueMap* playerLists = findPlayerLists(lists, playerID);
    if (!playerLists || playerLists->empty())
        return true;
    const IntValueMap* playerChoices = findPlayerLists(choices, playerID);
    if (!playerChoices)
        return false;
    // Only offered lists are tested: with lists -1 and 5 and a choice for 5 alone the answer is
    // false, and a choice for a list not offered changes nothing.
    for (const auto& [listKey, items] : *playerLists) {
        if (!playerChoices->count(listKey))
            return false;
    }
    return true;
}

void closeTechChoiceDialog(Game* game)
{
    auto* close = new DisplayAction(kCloseTechChoiceAction);
    close->addArg(game->getGameID());
    game->queueDisplayAction(close);
}

int32_t firstOfferedValue(const ValueData& list)
{
    hv_assert_quoted(list.isIntegerListValue(), "iter->second->isIntegerListValue()");
    const IntegerList& values = list.getValueAsIntegerList();
    return values.empty() ? 0 : values.front();
}

void applyDefaultChoices(Game* game, int32_t playerID, const DefaultChoices& choices)
{
    auto* match = dynamic_cast<VXGame*>(game);
    hv_assert(match);
    for (const auto& [listKey, value] : choices) {
        auto* command = new VXGameCommand_ListItemSelected(game);
        command->setPlayerID(playerID);
        command->setListID(listKey);
        command->setChoice(value);
        game->sendCommandToPlayer(playerID, command);
        match->listItemSelected(playerID, listKey, value, false);
    }
}
