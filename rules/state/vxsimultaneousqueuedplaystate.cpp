#include "rules/state/vxsimultaneousqueuedplaystate.h"

#include "common/all/binarystream.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/streamelements.h"
#include "common/client/displayaction.h"
#include "common/game/game.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "rules/queuedcommands/queuedcommand.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "rules/queuedcommands/queuedcommand_moveentitytofleet.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"
#include "rules/queuedcommands/queuedcommand_setwaypointforfleet.h"
#include "rules/state/listchoices.h"

#include <algorithm>
#include <vector>

namespace {

// Display actions: the planning controls open or close, a star system's
// artifact tech is set, a player's orders are done.
constexpr int32_t kInteractionAction = 20075;
constexpr int32_t kCommandsDoneAction = 20076;
constexpr int32_t kDoneButton = 1;
// The keys below this one are the extra research lists.
constexpr int32_t kLastExtraResearchListKey = -100;

} // namespace

VXSimultaneousQueuedPlayState::VXSimultaneousQueuedPlayState()
{
    setStateName("VXSimultaneousQueuedPlayState");
    mListsMaps.ensureIntValueMap();
    mChoices.ensureIntValueMap();
}

VXSimultaneousQueuedPlayState::VXSimultaneousQueuedPlayState(StateMachine* machine)
    : CancellableStateMachineState(machine)
{
    setStateName("VXSimultaneousQueuedPlayState");
    mListsMaps.ensureIntValueMap();
    mChoices.ensureIntValueMap();
}

VXSimultaneousQueuedPlayState::~VXSimultaneousQueuedPlayState()
{
    deleteQueuedCommands();
}

void VXSimultaneousQueuedPlayState::deleteQueuedCommands()
{
    for (auto& [playerID, list] : mQueuedCommands) {
        for (QueuedCommand* order : list)
            delete order;
    }
    mQueuedCommands.clear();
}

// Steps

bool VXSimultaneousQueuedPlayState::enterState()
{
    createEnvironment();
    getGame()->log("VXSimultaneousQueuedPlayState::enterState");
    mState = kInitialQueuedPlayState;
    return updateState();
}

bool VXSimultaneousQueuedPlayState::updateState()
{
    Game* game = getGame();
    game->log("VXSimultaneousQueuedPlayState::updateState");
    switch (mState) {
    case kInitialQueuedPlayState:
        game->log("VXSimultaneousQueuedPlayState::updateState kInitialQueuedPlayState");
        // No research or artifact choices are offered yet, so nobody has
        // lists open.
        for (Player* player : game->getPlayers()) {
            const auto* seat = dynamic_cast<VXPlayer*>(player);
            if (seat && seat->isNeutralPlayer())
                continue;
            mPlayerDone[player->getPlayerID()] = false;
            mOpenLists[player->getPlayerID()] = 0;
        }
        mState = kWaitForCommandsPlayState;
        [[fallthrough]];
    case kWaitForCommandsPlayState:
        game->log("VXSimultaneousQueuedPlayState::updateState kWaitForCommandsPlayState");
        mState = kWaitForCommandsPlayState;
        return true;
    case kGetActionsPlayState:
        queueCheckedPlay();
        return true;
    case kDoScriptedCommandsPlayState:
        game->log("VXSimultaneousQueuedPlayState::updateState kDoScriptedCommandsPlayState");
        mState = kWaitForCommandsPlayState;
        if (game->isStandaloneGame())
            addScriptedCommands();
        return true;
    case kDoneQueuedPlayState:
        game->log("VXSimultaneousQueuedPlayState::updateState kDoneQueuedPlayState");
        return mMachine->popState();
    default:
        return mMachine->popState();
    }
}

void VXSimultaneousQueuedPlayState::runScriptedCommands(const CommandObjectList& commands)
{
    mState = kDoScriptedCommandsPlayState;
    HandleResponseState* responses = mMachine->createHandleResponseState();
    responses->setCommands(commands);
    mMachine->pushState(responses);
}

void VXSimultaneousQueuedPlayState::addScriptedCommands()
{
    auto* turn = dynamic_cast<VXGameTurn*>(getGame()->getCurrentTurn());
    hv_assert(turn);
    QueuedCommandList& scripted = turn->getScriptedCommands();
    getGame()->log("Adding %d aiCommands To QueuedCommandList", static_cast<int32_t>(scripted.size()));
    for (QueuedCommand* order : scripted)
        mQueuedCommands[order->getPlayerID()].push_back(order);
    scripted.clear();
}

bool VXSimultaneousQueuedPlayState::restoreState()
{
    getGame()->log("VXSimultaneousQueuedPlayState::restoreState");
    return updateState();
}

bool VXSimultaneousQueuedPlayState::leaveState()
{
    Game* game = getGame();
    game->log("VXSimultaneousQueuedPlayState::leaveState");
    mMachine->popEnvironment();
    if (game->isServerMode()) {
        auto* turn = dynamic_cast<VXGameTurn*>(game->getCurrentTurn());
        hv_assert(turn);
        turn->setQueuedCommandListMap(mQueuedCommands);
        mQueuedCommands.clear();
    }
    return true;
}

bool VXSimultaneousQueuedPlayState::donePushed(int32_t playerID)
{
    getGame()->log("VXSimultaneousQueuedPlayState::donePushed %d", playerID);
    mPlayerDone[playerID] = true;
    for (const auto& [seat, done] : mPlayerDone) {
        if (!done) {
            getGame()->log("player %d hasn't hit done yet.", seat);
            return true;
        }
    }
    mState = kDoneQueuedPlayState;
    updateState();
    return true;
}

bool VXSimultaneousQueuedPlayState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    Game* game = getGame();
    game->log("VXSimultaneousQueuedPlayState::buttonPressed player: %d, button: %d", playerID, buttonID);
    if (hasOpenLists(playerID))
        return false;
    if (game->isServerMode()) {
        sendDonePressed(playerID);
    } else {
        auto* done = new DisplayAction(kCommandsDoneAction);
        done->addArg(game->getGameID());
        done->addArg(playerID);
        done->addArg(true);
        game->queueDisplayAction(done);
    }
    return donePushed(playerID);
}

bool VXSimultaneousQueuedPlayState::buttonPressedWithString(int32_t playerID, int32_t buttonID,
                                                            const std::string& text)
{
    getGame()->log("VXSimultaneousQueuedPlayState::buttonPressedWithString player: %d, button: %d string: %s",
                   playerID, buttonID, text.c_str());
    if (hasOpenLists(playerID))
        return false;
    sendDonePressed(playerID);
    return donePushed(playerID);
}

bool VXSimultaneousQueuedPlayState::hasOpenLists(int32_t playerID) const
{
    const auto found = mOpenLists.find(playerID);
    if (found == mOpenLists.end() || found->second == 0)
        return false;
    getGame()->log("Player has not finished list choices yet.");
    return true;
}

void VXSimultaneousQueuedPlayState::sendDonePressed(int32_t playerID)
{
    Game* game = getGame();
    auto* command = new GameCommand_ButtonPressed(game);
    command->setPlayerID(playerID);
    command->setButtonID(kDoneButton);
    game->sendGameCommand(playerID, command);
}

bool VXSimultaneousQueuedPlayState::isPlayerDone(int32_t playerID) const
{
    const auto found = mPlayerDone.find(playerID);
    return found != mPlayerDone.end() && found->second;
}

// Orders

bool VXSimultaneousQueuedPlayState::isOnlineAuthority() const
{
    return getGame()->isServerMode() && !getGame()->isStandaloneGame();
}

bool VXSimultaneousQueuedPlayState::validate(QueuedCommand& order, bool display)
{
    return display ? order.validateCommandAndDisplay(mEnvironment) : order.validateCommand(mEnvironment);
}

bool VXSimultaneousQueuedPlayState::addCommand(int32_t playerID, std::unique_ptr<QueuedCommand>& order,
                                               bool display)
{
    hv_assert(order);
    QueuedCommandList& list = mQueuedCommands[playerID];
    for (auto position = list.begin(); position != list.end(); ++position) {
        QueuedCommand* older = *position;
        if (!older->mergeCommand(order.get()))
            continue;
        if (!validate(*older, display))
            return false;
        list.erase(position);
        list.push_back(older);
        return true;
    }
    if (!validate(*order, display))
        return false;
    list.push_back(order.release());
    return true;
}

bool VXSimultaneousQueuedPlayState::addValidatedCommand(int32_t playerID, std::unique_ptr<QueuedCommand>& order)
{
    return addCommand(playerID, order, false);
}

bool VXSimultaneousQueuedPlayState::addDisplayedCommand(int32_t playerID, std::unique_ptr<QueuedCommand>& order)
{
    return addCommand(playerID, order, true);
}

bool VXSimultaneousQueuedPlayState::queueOwnOrder(int32_t playerID, std::unique_ptr<QueuedCommand> order)
{
    if (isOnlineAuthority())
        return false;
    order->setGame(getGame());
    order->setPlayerID(playerID);
    return addDisplayedCommand(playerID, order);
}

bool VXSimultaneousQueuedPlayState::changeProduction(int32_t playerID, int32_t elementID, int32_t type,
                                                     int32_t number)
{
    getGame()->log("VXSimultaneousQueuedPlayState::changeProduction player: %d, elementID: %d, type: %d, number: %d",
                   playerID, elementID, type, number);
    auto order = std::make_unique<QueuedCommand_ChangeProduction>();
    order->setParameters(elementID, type, number);
    return queueOwnOrder(playerID, std::move(order));
}

bool VXSimultaneousQueuedPlayState::moveEntityToFleet(int32_t playerID, int32_t elementID, int32_t fleetID)
{
    getGame()->log("VXSimultaneousQueuedPlayState::moveEntityToFleet player: %d, elementID: %d, fleetID: %d",
                   playerID, elementID, fleetID);
    auto order = std::make_unique<QueuedCommand_MoveEntityToFleet>();
    order->setParameters(elementID, fleetID);
    return queueOwnOrder(playerID, std::move(order));
}

bool VXSimultaneousQueuedPlayState::setWaypointForFleet(int32_t playerID, int32_t fleetID, int32_t wayPointID)
{
    getGame()->log("VXSimultaneousQueuedPlayState::setWaypointForFleet player: %d, fleetID: %d, wayPointID: %d",
                   playerID, fleetID, wayPointID);
    auto order = std::make_unique<QueuedCommand_SetWaypointForFleet>();
    order->setParameters(fleetID, wayPointID);
    return queueOwnOrder(playerID, std::move(order));
}

bool VXSimultaneousQueuedPlayState::refuseActionPlayed(const char* format, int32_t id)
{
    getGame()->log(format, id);
    refreshPhaseDialog();
    return false;
}

bool VXSimultaneousQueuedPlayState::actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID,
                                                 int32_t originCardID)
{
    Game* game = getGame();
    game->log("QueuedPlayState::actionPlayed %d, %d, %d, %d", playerID, cardID, actionID, originCardID);
    PlayElement* element = game->getPlayElement(cardID);
    if (!element)
        return refuseActionPlayed("couldn't get element from id %d!\n", cardID);
    auto* card = dynamic_cast<VXCard*>(element);
    if (!card)
        return refuseActionPlayed("couldn't get card from element %d!\n", cardID);
    if (actionID == -1)
        actionID = QueuedCommand_PlayCard::kDitchActionID;
    Action* action = card->getActionByID(actionID);
    if (!action)
        return refuseActionPlayed("Couldnt'g et action from card %d\n", cardID);
    if (!card->isActionQueued(actionID, originCardID) || card->isPlayAction(action)) {
        game->log("QueuedPlayState::actionPlayed: the play of card %d waits for its check.", cardID);
        return false;
    }
    auto* input = new ReturnValueMap;
    input->setIntegerValue(kPlayerReturn, playerID);
    input->setIntegerValue(kCardPlayedReturn, cardID);
    input->setIntegerValue(kActionReturn, actionID);
    input->setIntegerValue(kOriginCardReturn, originCardID);
    input->setBooleanValue(kResultReturn, true);
    mState = kGetActionsPlayState;
    mMachine->pushReturnValueMap(input);
    return updateState();
}

void VXSimultaneousQueuedPlayState::queueCheckedPlay()
{
    Game* game = getGame();
    mState = kWaitForCommandsPlayState;
    std::unique_ptr<ReturnValueMap, void (*)(ReturnValueMap*)> result(mMachine->popReturnValueMap(),
                                                                      &StateMachine::deleteReturnValueMap);
    hv_assert_quoted(result && result->hasBooleanKey(kResultReturn), "rvm->hasBooleanKey(kResultReturn)");
    if (!result->getBooleanValue(kResultReturn)) {
        game->log("Play Card Failed!!");
        return;
    }
    hv_assert_quoted(result->hasIntegerKey(kCardPlayedReturn), "rvm->hasIntegerKey(kCardPlayedReturn)");
    hv_assert_quoted(result->hasIntegerKey(kPlayerReturn), "rvm->hasIntegerKey(kPlayerReturn)");
    hv_assert_quoted(result->hasIntegerKey(kActionReturn), "rvm->hasIntegerKey(kActionReturn)");
    hv_assert_quoted(result->hasIntegerKey(kOriginCardReturn), "rvm->hasIntegerKey(kOriginCardReturn)");
    const int32_t playerID = result->getIntegerValue(kPlayerReturn);
    const auto targetOf = [&result](int32_t key) {
        return result->hasIntegerKey(key) ? result->getIntegerValue(key) : 0;
    };
    auto play = std::make_unique<QueuedCommand_PlayCard>();
    play->setGame(game);
    play->setPlayerID(playerID);
    play->setParameters(result->getIntegerValue(kCardPlayedReturn), result->getIntegerValue(kActionReturn),
                        result->getIntegerValue(kOriginCardReturn), targetOf(kTarget1Return),
                        targetOf(kTarget2Return));
    std::unique_ptr<QueuedCommand> order = std::move(play);
    addCommand(playerID, order, !isOnlineAuthority());
}

bool VXSimultaneousQueuedPlayState::dragStopped(int32_t playerID, int32_t cardID)
{
    getGame()->log("VXSimultaneousQueuedPlayState::dragStopped player: %d, cardID: %d", playerID, cardID);
    std::unique_ptr<QueuedCommand> order = std::make_unique<QueuedCommand_PlayCard>();
    order->setGame(getGame());
    order->setPlayerID(playerID);
    static_cast<QueuedCommand_PlayCard&>(*order).setParameters(cardID, 0, 0, 0, 0);
    addCommand(playerID, order, !isOnlineAuthority());
    return true;
}

bool VXSimultaneousQueuedPlayState::receiveQueuedCommand(int32_t playerID, std::unique_ptr<QueuedCommand>& order)
{
    hv_assert(order);
    getGame()->log("got queuedCommand %d", playerID);
    // Validation answers for the order's own player, and the deploy phase
    // runs the list as the sender's orders.
    if (order->getPlayerID() != playerID) {
        getGame()->log("queuedcommand of player %d sent by player %d refused.", order->getPlayerID(), playerID);
        return false;
    }
    if (!addValidatedCommand(playerID, order)) {
        getGame()->log("queuedcommand failed validation!");
        return false;
    }
    return true;
}

// Research and artifact choices

bool VXSimultaneousQueuedPlayState::listItemSelected(int32_t playerID, int32_t listKey, int32_t value,
                                                     bool localInput)
{
    Game* game = getGame();
    game->log("VXSimultaneousQueuedPlayState::listItemSelected %d, %d, %d, %d", playerID, listKey, value,
              static_cast<int32_t>(localInput));
    Player* player = game->getPlayer(playerID);
    if (listKey == 0 && player && player->getHolderCard())
        listKey = player->getHolderCard()->getElementID();
    if (listKey == kPowerPlayListKey) {
        const char* text = "got power play choice in vxsimulataneousqueuedplaystate.";
        if (!game->isServerMode())
            fatalError("%s", text);
        Exception error;
        error.setErrorMsg(text);
        game->reportException(error);
        return true;
    }
    recordListChoice(mChoices, playerID, listKey, value);
    processPlayerListChoice(playerID, listKey, value);
    if (!game->isServerMode() && !localInput && playerID == game->getMyPlayerID())
        closeTechChoiceDialog(game);
    if (haveAllChoicesForPlayer(playerID)) {
        mOpenLists[playerID] = 0;
        postLocalInteraction(playerID, false);
    }
    return updateState();
}

void VXSimultaneousQueuedPlayState::handleTimeExpired(int32_t playerID)
{
    Game* game = getGame();
    if (mOpenLists[playerID] != 0)
        pickFirstValidForPlayer(playerID);
    mOpenLists[playerID] = 0;
    // Done may end the state: nothing of it is used afterwards.
    auto* command = new GameCommand_ButtonPressed(game);
    command->setPlayerID(playerID);
    command->setButtonID(kDoneButton);
    game->sendCommandToPlayer(playerID, command);
    game->buttonPressed(playerID, kDoneButton, false);
}

void VXSimultaneousQueuedPlayState::pickFirstValidForPlayer(int32_t playerID)
{
    Game* game = getGame();
    game->log("VXSimultaneousQueuedPlayState::pickFirstValidForPlayer %d", playerID);
    const IntValueMap* lists = findPlayerLists(mListsMaps, playerID);
    if (!lists)
        return;
    const IntValueMap* answered = findPlayerLists(mChoices, playerID);
    DefaultChoices choices;
    for (const auto& [listKey, items] : *lists) {
        if (!answered || answered->find(listKey) == answered->end())
            choices.emplace_back(listKey, firstOfferedValue(*items));
    }
    applyDefaultChoices(game, playerID, choices);
}

bool VXSimultaneousQueuedPlayState::haveAllChoicesForPlayer(int32_t playerID) const
{
    getGame()->log("VXListSelectState::haveAllChoicesForPlayer %d lists: %s, choices: %s", playerID,
                   mListsMaps.toString().c_str(), mChoices.toString().c_str());
    return hasChoiceForEveryList(mListsMaps, mChoices, playerID);
}

void VXSimultaneousQueuedPlayState::processPlayerListChoice(int32_t playerID, int32_t listKey, int32_t value)
{
    Game* game = getGame();
    game->log("VXSimultaneousQueuedPlayState::processPlayerListChoice %d, %d, %d", playerID, listKey, value);
    auto* player = dynamic_cast<VXPlayer*>(game->getPlayer(playerID));
    hv_assert(player);
    const Card* holder = player->getHolderCard();
    if ((holder && listKey == holder->getElementID()) || listKey <= kLastExtraResearchListKey) {
        player->addTechModifier(value, 1);
        if (game->isServerMode() || playerID == game->getMyPlayerID())
            player->updateTechValues();
        return;
    }
    auto* planet = dynamic_cast<VXCard*>(game->getPlayElement(listKey));
    if (!planet)
        return;
    // The planet tells the board its new artifact tech itself.
    planet->setProperty(VXCard::kArtifactTechKey, integerValueOf(value));
    player->updateTechValues();
}

void VXSimultaneousQueuedPlayState::postLocalInteraction(int32_t playerID, bool open)
{
    Game* game = getGame();
    if (playerID != game->getMyPlayerID())
        return;
    auto* interaction = new DisplayAction(kInteractionAction);
    interaction->addArg(game->getGameID());
    interaction->addArg(open);
    game->queueDisplayAction(interaction);
}

// Stream

BinaryStream& VXSimultaneousQueuedPlayState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    StateMachineState::convertComponentToData(stream);
    stream.writeInt(mState);
    std::vector<int32_t> playerIDs;
    for (const auto& [playerID, list] : mQueuedCommands)
        playerIDs.push_back(playerID);
    writeElement(stream, playerIDs);
    for (const auto& [playerID, list] : mQueuedCommands) {
        stream.writeInt(static_cast<int32_t>(list.size()));
        for (const QueuedCommand* order : list)
            writeComponent(stream, *order);
    }
    writeElement(stream, mPlayerDone);
    writeElement(stream, mOpenLists);
    mListsMaps.convertComponentToData(stream);
    mChoices.convertComponentToData(stream);
    return endWriting(stream);
}

bool VXSimultaneousQueuedPlayState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(StateMachineState::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mState));
    deleteQueuedCommands();
    std::vector<int32_t> playerIDs;
    hv_require_read(readElement(stream, playerIDs));
    for (const int32_t playerID : playerIDs) {
        int32_t count = 0;
        hv_require_read(stream.readInt(count) && count >= 0);
        QueuedCommandList& list = mQueuedCommands[playerID];
        for (int32_t index = 0; index < count; ++index) {
            std::unique_ptr<QueuedCommand> order;
            const bool read = readKnownComponent(stream, order);
            if (order)
                list.push_back(order.release());
            hv_require_read(read);
        }
    }
    hv_require_read(readElement(stream, mPlayerDone));
    mOpenLists.clear();
    for (ValueData* maps : {&mListsMaps, &mChoices}) {
        maps->ensureIntValueMap();
        maps->getValueAsIntValueMap().clear();
    }
    if (version > 2) {
        hv_require_read(readElement(stream, mOpenLists));
        hv_require_read(mListsMaps.reconstructComponentFromData(stream) && mListsMaps.isIntValueMapValue());
        hv_require_read(mChoices.reconstructComponentFromData(stream) && mChoices.isIntValueMapValue());
    }
    return endReading(stream);
}
