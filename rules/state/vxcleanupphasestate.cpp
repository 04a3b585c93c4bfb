/*
 * Walks the end-of-turn cleanup through its steps, each of which pushes an event or commands and
 * names the step to resume at. Card durations are counted down first, and their expiry commands
 * run before timed effects are handled. Effects are undone directly on the game rather than by
 * pushed commands, so they are already gone when the closing event is emitted.
 */
#include "rules/state/vxcleanupphasestate.h"

#include "common/command/commandobject.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/game/card.h"
#include "common/game/cardlist.h"
#include "common/game/game.h"
#include "common/rules/environmentkey.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_destroy.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxgame.h"

#include <map>
#include <vector>

bool VXCleanupPhaseState::updateState()
{
    VXTurnPhaseState::updateState();
    getEnvironment()->setEventID(27);
    switch (mState) {
    case kInitialCleanupState:
        logStepName("kInitialCleanupState");
        return pushEventEmission(kCleanupBeginsEvent, kDurationCleanupState);
    case kDurationCleanupState:
        logStepName("kDurationCleanupState");
        return pushCommands(expireCardDurations(), kEndEventCleanupState);
    case kEndEventCleanupState:
        logStepName("kEndEventCleanupState");
        expireEffectDurations();
        return pushEventEmission(kCleanupEndsEvent, kDoneCleanupState);
    case kDoneCleanupState:
        logStepName("kDoneCleanupState");
        return mMachine->popState();
    default:
        return mMachine->popState();
    }
}

// Only collects the commands, so that no card is destroyed while the list of cards is being
// walked.
CommandObjectList VXCleanupPhaseState::expireCardDurations()
{
    CommandObjectList commands;
    CardList cards;
    getGame()->collectAllCards(cards);
    getGame()->log("expiring durations on all cards.");
    for (Card* card : cards) {
        getEnvironment()->traceCard("examining card: ", card);
        // Stands before the in-play test so that a player card has its counters cleared even when
        // it does not count as in play.
        if (card->isPlayerCard()) {
            card->removeProperty(kCardsDitchedKey);
            card->removeProperty(kTurnCounterKey);
        }
        if (!card->isInPlay()) {
            getGame()->log("card is not in play.");
            continue;
        }
        if (card->hasProperty(kRemainingDurationKey))
            expireCardDuration(card, commands);
    }
    return commands;
}

// A card at 2 is stored as 1 in this cleanup and expires in the next, when 1 - 1 is no longer
// above 0. A value of 0 or less expires at once.
void VXCleanupPhaseState::expireCardDuration(Card* card, CommandObjectList& commands)
{
    Game* game = getGame();
    const int32_t remaining = card->getAttributeValue(kRemainingDurationKey, getEnvironment());
    game->log("got reamining duration: %d", remaining);
    // Tested before the countdown, so a held card keeps its value unchanged and does not expire
    // even at 1.
    if (card->hasKeyword(kPreventDurationDecrementKeyword)) {
        game->log("card has Prevent Duration Decrement.");
        return;
    }
    if (remaining - 1 > 0) {
        game->log("duration remaining %d", remaining - 1);
        card->setProperty(kRemainingDurationKey, integerValueOf(remaining - 1));
        return;
    }
    game->log("duration expired, removing");
    // Both commands are built from this copy, with the galaxy as origin and the card as target as
    // well as last action source. The expiry event is put in the list ahead of the destruction.
    EvaluationEnvironment environment;
    environment.copyFrom(getEnvironment());
    environment.setOriginCard(static_cast<VXGame*>(game)->getGalaxy());
    environment.setTarget(card);
    environment.setInt(kLastActionSourceKey, card->getElementID());
    auto* expiry = new CommandObject_DummyEvent(&environment);
    expiry->setEmittedEvent(kDurationExpiredEvent);
    commands.push_back(expiry);
    commands.push_back(new VXCommandObject_Destroy(&environment));
}

// An effect at 3 goes to 2, then 1, and is undone in the third cleanup. Expired IDs are gathered
// first and handled in a second loop, because erasing an entry inside the range loop would
// invalidate its iterator.
void VXCleanupPhaseState::expireEffectDurations()
{
    Game* game = getGame();
    std::map<int32_t, int32_t>& durations = game->getEffectDurationMap();
    std::vector<int32_t> expired;
    for (auto& [commandID, duration] : durations) {
        game->log("Found Effect Duration Obj: %d, duration: %d", commandID, duration);
        if (duration - 1 > 0) {
            // duration is a reference into the game's map, so this stores the new count.
            --duration;
            continue;
        }
        game->log("Duration expried.");
        expired.push_back(commandID);
    }
    for (int32_t commandID : expired) {
        // The entry of a command that is gone keeps its last value.
        auto* command = dynamic_cast<CommandObject*>(game->getPlayElement(commandID));
        // As the entry stays, it is found expired and skipped again in each later cleanup until a
        // command with that ID can be found.
        if (!command)
            continue;
        game->log("Found Command %s with expired effect duration, doing undo.", command->getCommandTypeName().c_str());
        // The undo needs the living command, and the game's duration map is given its pointer, so
        // the delete has to come last.
        command->undoCommand();
        durations.erase(commandID);
        game->removeCommandFromCommandDurationMap(command);
        delete command;
    }
}
