/*
 * Plays the automatic responses to an emitted event and keeps a card being played in the galaxy's
 * active-response list while its own event runs. Entering and leaving both look the card up
 * through the state below, so that state has to report the same card id at both ends. In between,
 * collectResponses fills mResponses, playResponse turns one of them into a pushed action play with
 * its input map, and finishResponses decides how the emission ends.
 */
#include "rules/state/vxprocesseventemissionstate.h"

#include "common/all/binarystream.h"
#include "common/property/action.h"
#include "common/game/gameturn.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/state/vxactionplayedstate.h"

VXProcessEventEmissionState::VXProcessEventEmissionState()
{
    setStateName("VXProcessEventEmissionState");
    mDoneDoublePass = true;
}

VXProcessEventEmissionState::VXProcessEventEmissionState(StateMachine* machine) : ProcessEventEmissionState(machine)
{
    setStateName("VXProcessEventEmissionState");
    mDoneDoublePass = true;
}

VXCard* VXProcessEventEmissionState::activeResponseCard()
{
    if (mEventID != kCardPlayedEvent || !getPreviousState())
        return nullptr;
    return dynamic_cast<VXCard*>(getGame()->getPlayElement(getPreviousState()->getPlayedCardID()));
}

bool VXProcessEventEmissionState::enterState()
{
    // The card enters play and joins the list before the base state is entered, so it is already
    // there for whatever the base class does on entering.
    if (VXCard* card = activeResponseCard()) {
        auto* game = static_cast<VXGame*>(getGame());
        EvaluationEnvironment trace;
        trace.setGame(game);
        trace.traceCard("Adding card to active responses list: ", card);
        card->enterPlay(nullptr);
        game->getGalaxy()->addContainedElement(card, kActiveResponsesContainment);
    }
    return ProcessEventEmissionState::enterState();
}

bool VXProcessEventEmissionState::leaveState()
{
    if (VXCard* card = activeResponseCard()) {
        auto* game = static_cast<VXGame*>(getGame());
        EvaluationEnvironment trace;
        trace.setGame(game);
        trace.traceCard("Removing card from active responses list: ", card);
        card->leavePlay(nullptr);
        game->getGalaxy()->removeContainedElement(card, kActiveResponsesContainment);
    }
    return ProcessEventEmissionState::leaveState();
}

bool VXProcessEventEmissionState::playResponse(Card* card, Action* action, int32_t originCardID)
{
    // The new state gets its input through this map, which is why the map is pushed before the
    // state.
    auto* map = new ReturnValueMap;
    const int32_t controllerID = static_cast<VXCard*>(card)->getControllerPlayerID();
    map->setIntegerValue(kPlayerReturn, controllerID);
    // An id that names no player leaves the turn's active player as it was.
    if (Player* controller = getGame()->getPlayer(controllerID))
        getCurrentTurn()->setActivePlayer(controller);
    map->setIntegerValue(kCardPlayedReturn, card->getElementID());
    map->setIntegerValue(kActionReturn, action->getActionID());
    map->setIntegerValue(kOriginCardReturn, originCardID);
    map->setBooleanValue(kIgnorePlayerReturn, true);
    map->setBooleanValue(kClearTargetReturn, true);
    mMachine->pushReturnValueMap(map);
    return mMachine->pushState(new VXActionPlayedState(mMachine));
}

void VXProcessEventEmissionState::collectResponses()
{
    getGame()->collectActiveInstalledActions(0, mResponses);
}

bool VXProcessEventEmissionState::finishResponses()
{
    Game* game = getGame();
    if (!game->isServerMode())
        return true;
    // A standalone authority, whose game object is itself the controller, marks the synch as
    // pending there; any other authority leaves the ending to the base class.
    if (auto* controller = dynamic_cast<VXMainController*>(game)) {
        controller->setSynchPending(true);
        return true;
    }
    return ProcessEventEmissionState::finishResponses();
}

BinaryStream& VXProcessEventEmissionState::convertComponentToData(BinaryStream& stream) const
{
    // This class writes its own header and end around the base class's data, and the reader takes
    // them in the same order.
    writeHeader(stream);
    ProcessEventEmissionState::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXProcessEventEmissionState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && ProcessEventEmissionState::reconstructComponentFromData(stream)
           && endReading(stream);
}
