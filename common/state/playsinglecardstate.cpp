/*
 * Offers one card for a single play. enterState takes the map its pusher left on the stack and
 * puts the card's id into a list, which then decides what takesCard accepts and whether
 * updateHints names players. A click or a menu choice pushes a new map with extra flags, followed
 * by a resolution state, and the return from that state pops the window without waiting for more
 * input. Button 1 leaves through donePushed instead, with no question asked.
 */
#include "common/state/playsinglecardstate.h"
#include "common/game/gametext.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/actionplayedstate.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>

#include <memory>

namespace {

const char* const kSelectSingleActionText =
    QT_TRANSLATE_NOOP("Game", "Please select the action you'd like to play.");

} // namespace

PlaySingleCardState::PlaySingleCardState()
{
    setStateName("PlaySingleCardState");
}

PlaySingleCardState::PlaySingleCardState(StateMachine* machine) : PlayWindowState(machine)
{
    setStateName("PlaySingleCardState");
}

bool PlaySingleCardState::enterState()
{
    createEnvironment();
    ReturnValueMap* returnValueMap = mMachine->popReturnValueMap();
    // From here this function owns the popped map, which is freed on return; the card id is copied
    // into the list for later use.
    const std::unique_ptr<ReturnValueMap> owned(returnValueMap);
    hv_assert(returnValueMap);
    hv_assert(returnValueMap->hasIntegerKey(kPlayerReturn));
    hv_assert(returnValueMap->hasIntegerKey(kCardPlayedReturn));
    mValidCardIDs.push_back(returnValueMap->getIntegerValue(kCardPlayedReturn));
    showPhaseDialog(mPlayerID, "", gameText(kSelectSingleActionText), "",
                    "", "");
    getGame()->updateHints();
    return true;
}

bool PlaySingleCardState::restoreState()
{
    mMachine->popState();
    return true;
}

bool PlaySingleCardState::takesCard(int32_t cardID)
{
    // The base class asks this before it looks up a clicked or dragged card, so an id outside the
    // list gets no further. With an empty list every card is refused.
    for (int32_t validCardID : mValidCardIDs) {
        if (validCardID == cardID)
            return true;
    }
    getGame()->logMessage("Got a non valid target!");
    return refuse();
}

bool PlaySingleCardState::playClickedCard(int32_t playerID, int32_t cardID, int32_t actionID)
{
    // A click carries kIgnorePhaseReturn in its map and a menu choice does not; that is the one
    // difference between the two routes.
    return handOnPlay(playerID, cardID, actionID, true);
}

bool PlaySingleCardState::actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID)
{
    getGame()->log("PlaySingleCardState::actionPlayed (%d,%d,%d)\n", playerID, cardID, actionID);
    // The order matters for the log: a wrong card is reported before a wrong sender. Each check
    // shows the dialog again itself when it fails, and the short circuit keeps that to one
    // refresh.
    if (!takesCard(cardID) || !isFromActivePlayer("actionPlayed", playerID) || !cardOfChosenAction(cardID))
        return false;
    return handOnPlay(playerID, cardID, actionID, false);
}

bool PlaySingleCardState::handOnPlay(int32_t playerID, int32_t cardID, int32_t actionID, bool ignorePhase)
{
    ReturnValueMap* playMap = createPlayMap(playerID, cardID, actionID);
    // Both flags go on the window's own environment for either kind of play, while the settings
    // meant for the resolution state travel in the map.
    mEnvironment->setIgnorePhase(true);
    mEnvironment->setPlayabilityCheck(true);
    playMap->setBooleanValue(kClearTargetReturn, true);
    playMap->setBooleanValue(kIgnorePlayerReturn, true);
    if (ignorePhase)
        playMap->setBooleanValue(kIgnorePhaseReturn, true);
    return pushPlay(playMap, createResolutionState());
}

StateMachineState* PlaySingleCardState::createResolutionState()
{
    // pushPlay hands the new state to the machine. A subclass can override this method to have the
    // play resolved by another state.
    return new ActionPlayedState(mMachine);
}

bool PlaySingleCardState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    if (!isFromActivePlayer("buttonPressed", playerID))
        return false;
    if (buttonID == 1)
        return donePushed(playerID);
    refreshPhaseDialog();
    return true;
}

bool PlaySingleCardState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    getGame()->log("PlaySingleCardState::buttonPressedWithString: playerid: %d, buttonID: %d, buttonText: %s",
                   playerID, buttonID, text.c_str());
    if (!isFromActivePlayer("buttonPressed", playerID))
        return false;
    if (buttonID == 1 && (text == translateButtonText("done") || text == translateButtonText("pass")))
        return donePushed(playerID);
    refreshPhaseDialog();
    return true;
}

void PlaySingleCardState::updateHints(std::vector<Player*>& players)
{
    Game* game = getGame();
    for (Player* player : game->getPlayers()) {
        game->log("PlaySingleCardState::updateHints pID: %d", player->getPlayerID());
        // With players 1 and 2 and one listed card, a server adds both, while the client of player
        // 2 skips player 1 and adds only player 2. Entries already in the caller's list are kept.
        if (!game->isServerMode() && player->getPlayerID() != game->getMyPlayerID())
            continue;
        if (!mValidCardIDs.empty())
            players.push_back(player);
        game->log("PlaySingleCardState::updateHints hinting: %d cards", static_cast<int32_t>(mValidCardIDs.size()));
    }
}

// The archive

BinaryStream& PlaySingleCardState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    ContainerWriter<std::vector<int32_t>>(stream).write(mValidCardIDs);
    return endWriting(stream);
}

bool PlaySingleCardState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream))
        return false;
    // Emptied first so that ids from before the call cannot mix with the archived ones.
    mValidCardIDs.clear();
    if (!ContainerReader<std::vector<int32_t>>(stream).read(mValidCardIDs))
        return false;
    return endReading(stream);
}
