#include "rules/state/vxlistselectstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/rules/returnvaluekey.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "rules/state/listchoices.h"

#include <memory>
#include <utility>

namespace {

// Display actions of the local player's dialogs.
constexpr int32_t kBreakthroughChoiceAction = 20025;
constexpr int32_t kArtifactChoiceAction = 20026;
constexpr int32_t kPowerPlayChoiceAction = 20030;

// Holder-card keyword -> power-play option, in the order of the dialog.
constexpr std::pair<int32_t, int32_t> kPowerPlayOptions[] = {
    {20160, 1}, {20161, 10}, {20162, 11}, {20163, 9}, {20164, 8}, {20165, 7},
    {20166, 6}, {20167, 2},  {20168, 3},  {20169, 4}, {20170, 5},
};

} // namespace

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

bool VXListSelectState::enterState()
{
    createEnvironment();
    getGame()->log("VXListSelectState::enterState");
    mState = kInitialListSelectState;
    std::unique_ptr<ReturnValueMap> rvm(mMachine->popReturnValueMap());
    hv_assert(rvm);
    hv_assert_quoted(rvm->copyValue(kValueListReturn, mListsMaps), "rvm->getValue(kValueListReturn, mListsMaps)");
    hv_assert(mListsMaps.isIntValueMapValue());
    mChoices.ensureIntValueMap();
    return updateState();
}

bool VXListSelectState::updateState()
{
    Game* game = getGame();
    game->log("VXListSelectState::updateState");
    switch (mState) {
    case kInitialListSelectState:
        game->log("VXListSelectState::updateState kInitialListSelectState %s", mListsMaps.toString().c_str());
        mDialogsShown = false;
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

bool VXListSelectState::leaveState()
{
    getGame()->log("VXListSelectState::leaveState");
    auto* answers = new ReturnValueMap;
    answers->setValue(kValueListReturn, mChoices);
    mMachine->pushReturnValueMap(answers);
    mMachine->popEnvironment();
    return true;
}

int32_t VXListSelectState::showDialogs()
{
    Game* game = getGame();
    game->log("VXListSelectState::showDialogs %s", mListsMaps.toString().c_str());
    hv_assert(mListsMaps.isIntValueMapValue());
    mState = kWaitForSelectsSelectState;
    int32_t count = 0;
    for (const auto& [playerID, value] : mListsMaps.getValueAsIntValueMap()) {
        const auto* player = dynamic_cast<VXPlayer*>(game->getPlayer(playerID));
        if (!player || player->isNeutralPlayer())
            continue;
        hv_assert(value->isIntValueMapValue());
        for (const auto& [listKey, items] : value->getValueAsIntValueMap()) {
            ++count;
            if (playerID == game->getMyPlayerID())
                showDialog(playerID, listKey, *items);
        }
    }
    return count;
}

void VXListSelectState::showDialog(int32_t playerID, int32_t listKey, const ValueData& items)
{
    auto* game = dynamic_cast<VXGame*>(getGame());
    hv_assert(game);
    Card* holder = game->getPlayer(playerID)->getHolderCard();
    DisplayAction* dialog = nullptr;
    if (listKey == kPowerPlayListKey) {
        dialog = new DisplayAction(kPowerPlayChoiceAction);
        dialog->addArg(game->getGameID());
        IntegerList options;
        getPowerPlayOptions(holder, options);
        dialog->addArg(options);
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
    size_t skipped = answered ? answered->size() : 0;
    Player* player = game->getPlayer(playerID);
    DefaultChoices choices;
    for (const auto& [listKey, items] : *lists) {
        if (skipped > 0) {
            --skipped;
            continue;
        }
        int32_t item = 0;
        if (listKey == kPowerPlayListKey) {
            IntegerList options;
            getPowerPlayOptions(player ? player->getHolderCard() : nullptr, options);
            item = options.empty() ? 0 : options.front();
        } else {
            item = firstOfferedValue(*items);
        }
        choices.emplace_back(listKey, item);
    }
    applyDefaultChoices(game, playerID, choices);
}

void VXListSelectState::getPowerPlayOptions(Card* holder, IntegerList& options)
{
    if (!holder)
        return;
    for (const auto& [keyword, option] : kPowerPlayOptions) {
        if (holder->hasKeyword(keyword))
            options.push_back(option);
    }
}

bool VXListSelectState::listItemSelectd(int32_t playerID, int32_t listKey, int32_t item, bool localInput)
{
    Game* game = getGame();
    game->log("VXListSelectState::listItemSelectd %d, %d, %d", playerID, listKey, item);
    auto* player = dynamic_cast<VXPlayer*>(game->getPlayer(playerID));
    if (listKey == 0 && player && player->getHolderCard())
        listKey = player->getHolderCard()->getElementID();
    hv_assert_quoted(mChoices.isIntValueMapValue(), "mTypeID == kIntValueMapTypeID");
    recordListChoice(mChoices, playerID, listKey, item);
    if (player)
        player->updateTechValues();
    if (!localInput && !game->isServerMode() && playerID == game->getMyPlayerID())
        closeTechChoiceDialog(game);
    return updateState();
}

bool VXListSelectState::haveAllChoicesForPlayer(int32_t playerID) const
{
    getGame()->log("VXListSelectState::haveAllChoicesForPlayer %d lists: %s, choices: %s", playerID,
                   mListsMaps.toString().c_str(), mChoices.toString().c_str());
    return hasChoiceForEveryList(mListsMaps, mChoices, playerID);
}

bool VXListSelectState::haveAllChoices() const
{
    getGame()->log("VXListSelectState::haveAllChoices lists: %s, choices: %s", mListsMaps.toString().c_str(),
                   mChoices.toString().c_str());
    for (const auto& [playerID, lists] : mListsMaps.getValueAsIntValueMap()) {
        const IntValueMap* choices = findPlayerLists(mChoices, playerID);
        hv_assert(lists->isIntValueMapValue());
        if (!choices || choices->size() < lists->getValueAsIntValueMap().size())
            return false;
    }
    return true;
}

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
    hv_require_read(mListsMaps.reconstructComponentFromData(stream) && mListsMaps.isIntValueMapValue());
    hv_require_read(mChoices.reconstructComponentFromData(stream) && mChoices.isIntValueMapValue());
    int32_t shown = 0;
    hv_require_read(stream.readInt(shown));
    mDialogsShown = shown != 0;
    return endReading(stream);
}
