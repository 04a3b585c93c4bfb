/*
 * Asks players to choose one item from each list they are given and holds the machine until every
 * seat that takes part has answered. The lists arrive in a return value map, showDialogs queues
 * dialogs for the local player and lets the computer player answer on the server, and
 * listItemSelectd checks, records and passes on each answer. Every answer ends in updateState,
 * which pops the state once nothing is open, and leaveState hands the answers back. Lists and
 * answers share one shape, player id to list key to value, and all checks for completeness compare
 * the two.
 */
#include "rules/state/vxlistselectstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/rules/returnvaluekey.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "rules/networking/game_command/vxgamecommand_listitemselected.h"
#include "rules/state/listchoices.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Display actions of the local player's dialogs.
constexpr int32_t kBreakthroughChoiceAction = 20025;
constexpr int32_t kArtifactChoiceAction = 20026;
constexpr int32_t kPowerPlayChoiceAction = 20030;

// The lists and the answers are each a map from player id to that player's
// map; a value of another type is the engine's error.
void assertPlayerMaps(const ValueData& maps)
{
    hv_assert_quoted(maps.isIntValueMapValue(), "mTypeID == kIntValueMapTypeID");
}

// The power-play options of the dialog, in its order: the option's id (the
// dialog takes away the ids it is given), the holder-card keyword that bars
// it, and the choice value the dialog answers and the council carries out.
// The first two are the war options; only one of them fits the galaxy.
struct PowerPlayOption {
    int32_t option;
    int32_t barringKeyword;
    int32_t choice;
};

// Both war options answer with choice 0. That is unambiguous only because one of them is always
// left out, depending on whether the galaxy is at war.
constexpr int32_t kBrokerPeaceOption = 1;
constexpr int32_t kDeclareWarOption = 2;

constexpr PowerPlayOption kPowerPlayOptions[] = {
    {kBrokerPeaceOption, 20160, 0}, {kDeclareWarOption, 20167, 0}, {3, 20168, 1},  {4, 20169, 2},
    {5, 20170, 3},                  {6, 20166, 4},                 {7, 20165, 10}, {8, 20164, 11},
    {9, 20163, 12},                 {10, 20161, 13},               {11, 20162, 14},
};
// The keywords from 20160 to 20170 have no gap and each stands in the table exactly once, though
// not in the table's order. getPowerPlayOptions relies on this: it uses the entry it finds without
// checking that there is one.
constexpr int32_t kFirstBarringKeyword = 20160;
constexpr int32_t kLastBarringKeyword = 20170;

} // namespace

// Both values are made maps at once, since the type checks and the reading of a saved state accept
// nothing else, even when they are empty.
VXListSelectState::VXListSelectState()
{
    setStateName("VXListSelectState");
    mListsMaps.ensureIntValueMap();
    mChoices.ensureIntValueMap();
}

VXListSelectState::VXListSelectState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("VXListSelectState");
    mListsMaps.ensureIntValueMap();
    mChoices.ensureIntValueMap();
}

// The state that ran before must have pushed a return value map with the lists under
// kValueListReturn. The environment made here is popped again in leaveState, so the two calls must
// stay paired.
bool VXListSelectState::enterState()
{
    createEnvironment();
    getGame()->log("VXListSelectState::enterState");
    mState = kInitialListSelectState;
    // The popped map belongs to this function and is freed when it returns, so the lists have to
    // be taken out of it first.
    std::unique_ptr<ReturnValueMap> rvm(mMachine->popReturnValueMap());
    hv_assert(rvm);
    // The state keeps its lists whole, saved with the match.
    hv_assert_quoted(rvm->copyOwnedValue(kValueListReturn, mListsMaps), "rvm->getValue(kValueListReturn, mListsMaps)");
    hv_assert(mListsMaps.isIntValueMapValue());
    mChoices.ensureIntValueMap();
    return updateState();
}

// Runs on entry, on restore, at a synch point and after each answer. Returning true while answers
// are missing keeps the state in place; the steps fall through, so the last answer ends the state
// in the same call.
bool VXListSelectState::updateState()
{
    Game* game = getGame();
    game->log("VXListSelectState::updateState");
    switch (mState) {
    case kInitialListSelectState:
        game->log("VXListSelectState::updateState kInitialListSelectState %s", mListsMaps.toString().c_str());
        // While showDialogs is still going through the lists, this flag holds the state open. An
        // answer that comes in during that loop finds the waiting step already set, and without
        // the flag it could pop the state before the later lists were handed out.
        mDialogsShown = false;
        // A count of zero means that no seat taking part has a list, so there is nothing to wait
        // for.
        if (showDialogs() == 0) {
            mDialogsShown = true;
            game->log("didn't get any lists");
            return mMachine->popState();
        }
        mDialogsShown = true;
        [[fallthrough]];
    case kWaitForSelectsSelectState:
        game->log("VXListSelectState::updateState kWaitForSelectsSelectState");
        if (!haveAllChoices() || !mDialogsShown)
            return true;
        mState = kDoneListSelectState;
        [[fallthrough]];
    case kDoneListSelectState:
        game->log("VXListSelectState::updateState kDoneListSelectState");
        return mMachine->popState();
    default:
        return mMachine->popState();
    }
}

// The step comes from the saved data, so a match restored while waiting goes straight to the check
// for missing answers.
bool VXListSelectState::restoreState()
{
    getGame()->log("VXListSelectState::restoreState");
    return updateState();
}

bool VXListSelectState::synchPointReached(int32_t playerID)
{
    getGame()->log("VXListSelectState::synchPointReached");
    return updateState();
}

// The answers go back under the same key the lists came in with, as player id to list key to
// chosen item.
bool VXListSelectState::leaveState()
{
    getGame()->log("VXListSelectState::leaveState");
    auto* answers = new ReturnValueMap;
    answers->setValue(kValueListReturn, mChoices);
    mMachine->pushReturnValueMap(answers);
    mMachine->popEnvironment();
    return true;
}

// Returns the number of lists held by all seats that take part, not the number of dialogs queued.
// If the local player has two lists and a remote player one, the result is 3 although only two
// dialogs are queued here.
int32_t VXListSelectState::showDialogs()
{
    Game* game = getGame();
    game->log("VXListSelectState::showDialogs %s", mListsMaps.toString().c_str());
    assertPlayerMaps(mListsMaps);
    // The step is set before the loop, so an update during it lands in the waiting step and does
    // not show the dialogs a second time.
    mState = kWaitForSelectsSelectState;
    auto* match = static_cast<VXGame*>(game);
    VXAIController* computer = match->getAIController();
    int32_t count = 0;
    for (const auto& [playerID, value] : mListsMaps.getValueAsIntValueMap()) {
        const auto* player = dynamic_cast<VXPlayer*>(game->getPlayer(playerID));
        if (!player || player->isNeutralPlayer())
            continue;
        hv_assert(value->isIntValueMapValue());
        const bool local = playerID == game->getMyPlayerID();
        for (const auto& [listKey, items] : value->getValueAsIntValueMap()) {
            ++count;
            match->startPlayerTimer(playerID);
            if (!game->isServerMode() && match->isClassicTimerOn() && local)
                match->sendClockCommand();
            if (local) {
                showDialog(playerID, listKey, *items);
            } else if (computer && game->isServerMode() && playerID == computer->getPlayerID()) {
                // For a power play the list's own items are not used; the choices are worked out
                // from the holder card's keywords and the state of war.
                if (listKey == kPowerPlayListKey) {
                    computer->doListSelected(listKey, powerPlayChoicesFor(playerID));
                } else {
                    hv_assert_quoted(items->isIntegerListValue(), "subValue->isIntegerListValue()");
                    computer->doListSelected(listKey, items->getValueAsIntegerList());
                }
            }
        }
    }
    return count;
}

// The list key selects the dialog: the power-play key, the element id of the player's holder card
// for a breakthrough, and any other key for an artifact. The caller has already made sure that the
// player exists.
void VXListSelectState::showDialog(int32_t playerID, int32_t listKey, const ValueData& items)
{
    auto* game = dynamic_cast<VXGame*>(getGame());
    hv_assert(game);
    Card* holder = game->getPlayer(playerID)->getHolderCard();
    DisplayAction* dialog = nullptr;
    if (listKey == kPowerPlayListKey) {
        dialog = new DisplayAction(kPowerPlayChoiceAction);
        dialog->addArg(game->getGameID());
        IntegerList barred;
        // This dialog receives the options to take away, whereas the other two receive the items
        // to offer.
        getPowerPlayOptions(holder, barred);
        dialog->addArg(barred);
    } else if (holder && listKey == holder->getElementID()) {
        hv_assert_quoted(items.isIntegerListValue(), "subValue->isIntegerListValue()");
        dialog = new DisplayAction(kBreakthroughChoiceAction);
        dialog->addArg(game->getGameID());
        dialog->addArg(game->getNextBreakthroughTurn());
        dialog->addArg(items.getValueAsIntegerList());
        dialog->addArg(listKey);
    } else {
        hv_assert_quoted(items.isIntegerListValue(), "subValue->isIntegerListValue()");
        dialog = new DisplayAction(kArtifactChoiceAction);
        dialog->addArg(game->getGameID());
        dialog->addArg(listKey);
        dialog->addArg(items.getValueAsIntegerList());
    }
    game->queueDisplayAction(dialog);
}

// Answers every open list of one player with a default. The defaults are gathered first and
// applied after the loop, because the loop reads the state's own lists and answers, which must not
// change under it.
void VXListSelectState::pickFirstValidForPlayer(int32_t playerID)
{
    Game* game = getGame();
    game->log("VXListSelectState::pickFirstValidForPlayer %d", playerID);
    hv_assert(mListsMaps.isIntValueMapValue());
    hv_assert(mChoices.isIntValueMapValue());
    const IntValueMap* lists = findPlayerLists(mListsMaps, playerID);
    if (!lists)
        return;
    const IntValueMap* answered = findPlayerLists(mChoices, playerID);
    DefaultChoices choices;
    // The lists still open, whichever were answered: skipping as many lists
    // as there are answers would answer a list twice after an answer to a
    // later one and leave an earlier one open for good.
    for (const auto& [listKey, items] : *lists) {
        if (answered && answered->count(listKey))
            continue;
        int32_t item = 0;
        if (listKey == kPowerPlayListKey) {
            const IntegerList choices = powerPlayChoicesFor(playerID);
            // With every option barred the default is 0, the one value isOfferedValue accepts when
            // nothing is offered.
            item = choices.empty() ? 0 : choices.front();
        } else {
            item = firstOfferedValue(*items);
        }
        choices.emplace_back(listKey, item);
    }
    applyDefaultChoices(game, playerID, choices);
}

// Fills the list with the options that are barred, not those that are open, in the order of the
// keywords. A holder card with 20161 and 20165 gives 10 and then 7; without a holder card nothing
// is barred.
void VXListSelectState::getPowerPlayOptions(Card* holder, IntegerList& options)
{
    for (int32_t keyword = kFirstBarringKeyword; holder && keyword <= kLastBarringKeyword; ++keyword) {
        if (!holder->hasKeyword(keyword))
            continue;
        const auto barred = std::find_if(std::begin(kPowerPlayOptions), std::end(kPowerPlayOptions),
                                         [keyword](const PowerPlayOption& option) { return option.barringKeyword == keyword; });
        options.push_back(barred->option);
    }
}

// Collects the choice values that are open, in contrast to the barred option ids of
// getPowerPlayOptions. At war, with a holder card that has 20168, the result is 0, 2, 3, 4, 10,
// 11, 12, 13, 14: the 0 stands for brokering peace, and choice 1 is barred.
void VXListSelectState::getComputerPowerPlayOptions(Card* holder, bool atWar, IntegerList& choices)
{
    const int32_t unfitWarOption = atWar ? kDeclareWarOption : kBrokerPeaceOption;
    // Each war option is barred by its own keyword, as in the dialog: barred
    // by the other option's keyword, a card that bars Declare War in the
    // dialog would still let the computer declare war, and a seat's answer
    // of the barred option, checked against this list, would be taken.
    for (const PowerPlayOption& option : kPowerPlayOptions) {
        if (option.option != unfitWarOption && !(holder && holder->hasKeyword(option.barringKeyword)))
            choices.push_back(option.choice);
    }
}

// Worked out anew on each call, so an answer is checked against the keywords and the state of war
// at that moment. Without a galaxy card the galaxy counts as not at war, and without a player or
// holder card nothing is barred.
IntegerList VXListSelectState::powerPlayChoicesFor(int32_t playerID) const
{
    auto* game = static_cast<VXGame*>(getGame());
    Player* player = game->getPlayer(playerID);
    VXCard* galaxy = game->getGalaxy();
    const bool atWar = galaxy && galaxy->getAttributeValue(VXCard::kAtWarKey, mEnvironment) != 0;
    IntegerList choices;
    getComputerPowerPlayOptions(player ? player->getHolderCard() : nullptr, atWar, choices);
    return choices;
}

bool VXListSelectState::isOfferedValue(int32_t playerID, int32_t listKey, int32_t item) const
{
    const IntValueMap* lists = findPlayerLists(mListsMaps, playerID);
    const auto list = lists ? lists->find(listKey) : IntValueMap::const_iterator();
    // The missing map is tested first, because the iterator is then only a default one and must
    // not be compared.
    if (!lists || list == lists->end())
        return false;
    const IntegerList offered = listKey == kPowerPlayListKey ? powerPlayChoicesFor(playerID)
                                : list->second->isIntegerListValue() ? list->second->getValueAsIntegerList()
                                                                     : IntegerList();
    // An empty offer can still be answered, but only with 0, so a list without items does not
    // block the choice for good. For an offer of 5 and 9, the item 9 is accepted and 0 is refused.
    if (offered.empty())
        return item == 0;
    return std::find(offered.begin(), offered.end(), item) != offered.end();
}

// Takes one answer, whether from the local player, the computer player or a command. A refused
// answer returns false and changes nothing; an accepted one is recorded before the timers and the
// update look at what is still open.
bool VXListSelectState::listItemSelectd(int32_t playerID, int32_t listKey, int32_t item, bool localInput)
{
    Game* game = getGame();
    game->log("VXListSelectState::listItemSelectd %d, %d, %d", playerID, listKey, item);
    auto* player = dynamic_cast<VXPlayer*>(game->getPlayer(playerID));
    // A key of 0 stands for the breakthrough list and is replaced by the holder card's element id,
    // the key under which that list is stored. This has to come before the check, which looks the
    // key up.
    if (listKey == 0 && player && player->getHolderCard())
        listKey = player->getHolderCard()->getElementID();
    assertPlayerMaps(mChoices);
    // A seat's answer to a list it was never offered would count towards its
    // answers and end the choice with that list still open; an item not
    // offered would carry out a power play or a technology the player may
    // not have.
    if (!isOfferedValue(playerID, listKey, item)) {
        game->log("list %d with item %d was not offered to player %d", listKey, item, playerID);
        return false;
    }
    recordListChoice(mChoices, playerID, listKey, item);
    auto* match = static_cast<VXGame*>(game);
    if (player)
        player->updateTechValues();
    match->stopPlayerTimer(playerID);
    passOnChoice(playerID, listKey, item, localInput);
    // The classic timer runs on until the player's last list is answered, while the player timer
    // stops at each answer and may be started again by the update below.
    if (haveAllChoicesForPlayer(playerID))
        match->stopClassicTimerForPlayer(playerID);
    // The update comes last because it may pop this state.
    return updateState();
}

// The server and the client where the answer was entered send it on as a command. On any other
// path the answer came from elsewhere, so nothing is sent, and only the dialog of the local player
// is closed if the answer is his.
void VXListSelectState::passOnChoice(int32_t playerID, int32_t listKey, int32_t item, bool localInput)
{
    Game* game = getGame();
    if (game->isServerMode() || localInput) {
        auto* command = new VXGameCommand_ListItemSelected(game);
        command->setPlayerID(playerID);
        command->setListID(listKey);
        command->setChoice(item);
        game->sendGameCommand(playerID, command);
    } else if (playerID == game->getMyPlayerID()) {
        closeTechChoiceDialog(game);
    }
}

bool VXListSelectState::haveAllChoicesForPlayer(int32_t playerID) const
{
    getGame()->log("VXListSelectState::haveAllChoicesForPlayer %d lists: %s, choices: %s", playerID,
                   mListsMaps.toString().c_str(), mChoices.toString().c_str());
    assertPlayerMaps(mListsMaps);
    assertPlayerMaps(mChoices);
    return hasChoiceForEveryList(mListsMaps, mChoices, playerID);
}

// More than a query: it starts the timer of the first seat, in the order of player ids, that still
// has an open list, or the timers of all players when none is left. Without any lists the result
// is true.
bool VXListSelectState::haveAllChoices() const
{
    getGame()->log("VXListSelectState::haveAllChoices lists: %s, choices: %s", mListsMaps.toString().c_str(),
                   mChoices.toString().c_str());
    assertPlayerMaps(mListsMaps);
    assertPlayerMaps(mChoices);
    auto* game = static_cast<VXGame*>(getGame());
    for (const auto& [playerID, lists] : mListsMaps.getValueAsIntValueMap()) {
        hv_assert(lists->isIntValueMapValue());
        // A seat that takes no part is never asked, so never waited for.
        const auto* player = dynamic_cast<VXPlayer*>(game->getPlayer(playerID));
        if (!player || player->isNeutralPlayer())
            continue;
        if (!hasChoiceForEveryList(mListsMaps, mChoices, playerID)) {
            game->startPlayerTimer(playerID);
            return false;
        }
    }
    game->startPlayerTimers();
    return true;
}

// The order is step, lists, answers and flag, and the reader below must follow it exactly. A
// change to one side needs the same change on the other.
BinaryStream& VXListSelectState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    stream.writeInt(mState);
    mListsMaps.convertComponentToData(stream);
    mChoices.convertComponentToData(stream);
    stream.writeInt(mDialogsShown ? 1 : 0);
    return endWriting(stream);
}

bool VXListSelectState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CancellableStateMachineState::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mState));
    // A value that reads well but is not a map is refused here, since the later steps assert that
    // lists and answers are maps.
    hv_require_read(mListsMaps.reconstructComponentFromData(stream) && mListsMaps.isIntValueMapValue());
    hv_require_read(mChoices.reconstructComponentFromData(stream) && mChoices.isIntValueMapValue());
    int32_t shown = 0;
    hv_require_read(stream.readInt(shown));
    // The flag is stored as an integer, and any value other than 0 counts as set.
    mDialogsShown = shown != 0;
    return endReading(stream);
}
