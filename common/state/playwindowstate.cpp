/*
 * Turns the input of the active player into plays for the windows built on it. cardPlayed and
 * beginCardPlayed check the sender and the card, then meet in handleCardInput, which tests the
 * card's play actions and acts on how many are valid. A click goes on to the subclass's
 * playClickedCard, which can use createPlayMap and pushPlay to start the resolution; a drag only
 * asks the card for its targets. Refused input shows the dialog again, so the player can go on
 * from there.
 */
#include "common/state/playwindowstate.h"
#include "common/game/gametext.h"

#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/property/action.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>

namespace {

// Card::getPlayActions with filtering on.
constexpr int32_t kFilteredPlayActionsKind = 1;


} // namespace

bool PlayWindowState::leaveState()
{
    mMachine->popEnvironment();
    return true;
}

bool PlayWindowState::isFromActivePlayer(const char* handler, int32_t playerID)
{
    const int32_t activePlayerID = getActivePlayer()->getPlayerID();
    if (playerID == activePlayerID)
        return true;
    getGame()->logMessage("Got an %s from %d instead of %d.", handler, playerID, activePlayerID);
    refreshPhaseDialog();
    return false;
}

bool PlayWindowState::refuse()
{
    refreshPhaseDialog();
    return false;
}

bool PlayWindowState::cardPlayed(int32_t playerID, int32_t cardID)
{
    if (!isFromActivePlayer("cardPlayed", playerID) || !takesCard(cardID))
        return false;
    return handleCardInput(playerID, cardID, nullptr);
}

bool PlayWindowState::beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs)
{
    if (!isFromActivePlayer("beginCardPlayed", playerID) || !takesCard(cardID))
        return false;
    return handleCardInput(playerID, cardID, &targetIDs);
}

bool PlayWindowState::handleCardInput(int32_t playerID, int32_t cardID, IntegerList* dragTargets)
{
    // dragTargets also tells the two inputs apart: null means a click, otherwise it is the list
    // that a drag fills.
    Game* game = getGame();
    auto* card = dynamic_cast<Card*>(game->getPlayElement(cardID));
    if (!card)
        return refuse();
    Player* player = game->getPlayer(playerID);
    if (dragTargets && !player)
        return refuse();
    const PlayElement* hand = player ? player->getPlayArea()->getHand() : nullptr;
    const bool inHand = card->getContainingElement() == hand;
    ActionList actions;
    card->getPlayActions(actions, kFilteredPlayActionsKind);
    Action* candidate = nullptr;
    int32_t validCount = 0;
    for (Action* action : actions) {
        // A click on a card outside the hand skips all its actions, so the count stays 0 and the
        // input is refused below.
        if (!action || (!dragTargets && !inHand))
            continue;
        // Each action gets a fresh copy, so the test settings reach neither the window's
        // environment nor the test of the next action.
        EvaluationEnvironment environment;
        environment.copyFrom(mEnvironment);
        environment.setTestingPreconditions(true);
        environment.setWithEnterState(false);
        environment.setCurrentAction(action);
        environment.setOriginCard(card);
        hv_assert(player);
        environment.setPlayer(player);
        if (card->isActionPlayable(action, &environment, true)) {
            ++validCount;
            candidate = action;
        }
    }
    if (validCount == 0)
        return refuse();
    // With valid actions 4 and 9 the count is 2 and candidate holds 9, merely the last one found,
    // so it must not be played. The answer is true because the input was dealt with; the player
    // picks one through actionPlayed.
    if (validCount > 1) {
        game->sendMessageToPlayer(player, gameText(kSeveralValidActionsText));
        return true;
    }
    if (dragTargets)
        return card->getValidTargetsForDrag(*dragTargets, player, candidate);
    return playClickedCard(playerID, cardID, candidate->getActionID());
}

Card* PlayWindowState::cardOfChosenAction(int32_t cardID)
{
    Game* game = getGame();
    PlayElement* element = game->getPlayElement(cardID);
    if (!element) {
        game->logMessage("couldn't get element from id %d!\n", cardID);
        refreshPhaseDialog();
        return nullptr;
    }
    auto* card = dynamic_cast<Card*>(element);
    if (!card) {
        game->logMessage("couldn't get card from element %d!\n", cardID);
        refreshPhaseDialog();
    }
    return card;
}

ReturnValueMap* PlayWindowState::createPlayMap(int32_t playerID, int32_t cardID, int32_t actionID)
{
    // The caller holds the only pointer to the new map until pushPlay puts it on the machine's
    // stack.
    auto* playMap = new ReturnValueMap;
    playMap->setIntegerValue(kPlayerReturn, playerID);
    playMap->setIntegerValue(kCardPlayedReturn, cardID);
    playMap->setIntegerValue(kActionReturn, actionID);
    return playMap;
}

bool PlayWindowState::pushPlay(ReturnValueMap* playMap, StateMachineState* resolution)
{
    // The map goes first because a state may pop it as soon as it is entered, as
    // PlaySingleCardState::enterState does.
    mMachine->pushReturnValueMap(playMap);
    return mMachine->pushState(resolution);
}

bool PlayWindowState::donePushed(int32_t playerID)
{
    Game* game = getGame();
    auto* command = new GameCommand_ButtonPressed(game);
    command->setPlayerID(playerID);
    command->setButtonID(1);
    // Sent before the pop, so that it goes out ahead of commands the state below may send once it
    // is current again.
    game->sendGameCommand(playerID, command);
    mMachine->popState();
    return true;
}
