/*
 * Collects the orders all seats give at the same time, along with their research and artifact
 * choices, until every seat is done. A seat's own order is validated, queued and sent to the
 * authority, while orders arriving there pass through receiveQueuedCommand; a card play first goes
 * through a pushed check state whose result map comes back to queueCheckedPlay. Offered lists sit
 * in mListsMaps and answers in mChoices, both by player id and list key, and a seat's open lists
 * hold back its Done button. The last Done applies what research is left and pops the state, and
 * the authority then hands the orders to the turn.
 */
#include "rules/state/vxsimultaneousqueuedplaystate.h"

#include "common/all/binarystream.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/streamelements.h"
#include "common/client/displayaction.h"
#include "common/game/cardlist.h"
#include "common/game/game.h"
#include "common/game/installedaction.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/networking/game_command/vxgamecommand_listitemselected.h"
#include "rules/networking/game_command/vxgamecommand_queuedcommand.h"
#include "rules/state/vxqueuedactionplayedstate.h"
#include "rules/queuedcommands/queuedcommand.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "rules/queuedcommands/queuedcommand_moveentitytofleet.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"
#include "rules/queuedcommands/queuedcommand_setwaypointforfleet.h"
#include "rules/state/listchoices.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

namespace {

// Display actions: the planning controls open or close, a star system's
// artifact tech is set, a player's orders are done.
constexpr int32_t kInteractionAction = 20075;
constexpr int32_t kCommandsDoneAction = 20076;
constexpr int32_t kTurnTechChoiceAction = 20025;
constexpr int32_t kSystemTechChoiceAction = 20026;
// Carries the ids of the cards the local player can use now, as postUsableCards gathers them.
constexpr int32_t kActiveCardsAction = 112;
constexpr int32_t kDoneButton = 1;
// The keys below this one are the extra research lists.
constexpr int32_t kLastExtraResearchListKey = -100;
// The holder card's count of extra research choices this turn.
constexpr int32_t kExtraResearchKey = 20800;
constexpr int32_t kHasArtifactsKeyword = 20130;
// An artifact tech of this value counts as not chosen yet, just like 0, so the planet is offered
// its list again.
constexpr int32_t kNoArtifactTech = 20001;
// The environment key of the card offering an action it does not hold.
constexpr int32_t kActionOriginKey = 56;

// Knowledge keyword -> the tech a research list offers for it, in the
// order the list offers them.
constexpr std::pair<int32_t, int32_t> kKnowledgeTechs[] = {
    {20145, 20006}, {20146, 20003}, {20147, 20002}, {20148, 20004}, {20149, 20005}};
// The techs an artifact planet offers, in the order offered.
constexpr int32_t kArtifactTechs[] = {20006, 20003, 20002, 20004, 20005};

// The player's map of lists under the player id, created when absent.
IntValueMap& playerListsOf(ValueData& maps, int32_t playerID)
{
    // Indexing creates an empty entry for an unknown player; the two steps below turn it into a
    // usable map before anyone reads it.
    std::unique_ptr<ValueData>& lists = maps.getValueAsIntValueMap()[playerID];
    if (!lists)
        lists = std::make_unique<ValueData>();
    lists->ensureIntValueMap();
    return lists->getValueAsIntValueMap();
}

// A list already stored under the same key is replaced, not extended.
void storeList(ValueData& maps, int32_t playerID, int32_t listKey, const IntegerList& values)
{
    auto list = std::make_unique<ValueData>();
    list->ensureIntegerList();
    list->getValueAsIntegerList() = values;
    playerListsOf(maps, playerID)[listKey] = std::move(list);
}

bool isAnswered(const ValueData& choices, int32_t playerID, int32_t listKey)
{
    // The presence of the key is what counts, not the value under it, so an answer of 0 to an
    // empty list is an answer too.
    const IntValueMap* answered = findPlayerLists(choices, playerID);
    return answered && answered->find(listKey) != answered->end();
}

} // namespace

VXSimultaneousQueuedPlayState::VXSimultaneousQueuedPlayState()
{
    setStateName("VXSimultaneousQueuedPlayState");
    // Both values are made maps at once, because the code below reads them as maps even when no
    // list was ever stored.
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
    // The lists hold plain pointers, so orders that were not handed to the turn are deleted here.
    deleteQueuedCommands();
}

void VXSimultaneousQueuedPlayState::deleteQueuedCommands()
{
    VXGameTurn::deleteQueuedCommands(mQueuedCommands);
}

// Steps

bool VXSimultaneousQueuedPlayState::enterState()
{
    // The environment made here is the one leaveState pops; the validation of orders and the play
    // tests work on it.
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
        // The computer seat's Done may end the state: nothing follows.
        startOrders();
        return true;
    case kWaitForCommandsPlayState:
        game->log("VXSimultaneousQueuedPlayState::updateState kWaitForCommandsPlayState");
        game->updateHints();
        mState = kWaitForCommandsPlayState;
        return true;
    case kGetActionsPlayState:
        game->log("VXSimultaneousQueuedPlayState::updateState kGetActionsPlayState");
        queueCheckedPlay();
        return true;
    case kDoScriptedCommandsPlayState:
        game->log("VXSimultaneousQueuedPlayState::updateState kDoScriptedCommandsPlayState");
        // The step goes back to waiting before the scripted orders are taken over, so the next
        // update does not repeat this step. Outside a standalone game the scripted orders stay
        // with the turn.
        mState = kWaitForCommandsPlayState;
        if (game->isStandaloneGame())
            addScriptedCommands();
        return true;
    case kDoneQueuedPlayState:
        game->log("VXSimultaneousQueuedPlayState::updateState kDoneQueuedPlayState");
        // Research still held back is applied before the state pops, as the choices are gone with
        // the state afterwards.
        applyAnsweredResearchChoicesAtTheEnd();
        static_cast<VXGame*>(game)->startPlayerTimers();
        return mMachine->popState();
    default:
        return mMachine->popState();
    }
}

void VXSimultaneousQueuedPlayState::startOrders()
{
    auto* game = static_cast<VXGame*>(getGame());
    for (Player* player : game->getPlayers()) {
        const auto* seat = dynamic_cast<VXPlayer*>(player);
        // Neutral seats get no entry in mPlayerDone, so donePushed does not wait for them.
        if (!seat || seat->isNeutralPlayer())
            continue;
        mPlayerDone[player->getPlayerID()] = false;
        // The 1 stands while the lists are being built; setupListChoicesForPlayer replaces it with
        // 2 for lists to answer or 0 for none. hasOpenLists treats every value but 0 as open.
        mOpenLists[player->getPlayerID()] = 1;
        setupListChoicesForPlayer(player->getPlayerID());
        // The extra research count is removed after the lists were built from it, so it is used up
        // and does not give lists again next turn.
        if (Card* holder = player->getHolderCard())
            holder->removeProperty(kExtraResearchKey);
    }
    // The step changes before the dialogs are shown: an answer that arrives during showDialogs
    // ends in updateState, which in the initial step would start the orders all over again.
    mState = kWaitForCommandsPlayState;
    game->advanceBreakthroughSchedule();
    game->startPlayerTimers();
    showDialogs();
    game->log("VXSimultaneousQueuedPlayState::updateState kWaitForCommandsPlayState");
    game->updateHints();
    // The computer seat plans last, when its lists are built and answered, since its Done may
    // complete the phase.
    if (game->getAIController() && game->isServerMode())
        game->getAIController()->doPlanningPhase();
}

void VXSimultaneousQueuedPlayState::runScriptedCommands(const CommandObjectList& commands)
{
    // The step is set before the push so that the update after the commands have run takes over
    // the scripted orders.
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
    // The orders are appended behind those the player already has, without validation or merging.
    // The pointers move to this state, and clearing the turn's list keeps them from having two
    // owners.
    for (QueuedCommand* order : scripted)
        mQueuedCommands[order->getPlayerID()].push_back(order);
    scripted.clear();
}

bool VXSimultaneousQueuedPlayState::restoreState()
{
    // mState was set before the other state was pushed, so this update picks up the step that
    // deals with its outcome: queueCheckedPlay after a checked play, addScriptedCommands after
    // scripted commands.
    getGame()->log("VXSimultaneousQueuedPlayState::restoreState");
    return updateState();
}

bool VXSimultaneousQueuedPlayState::leaveState()
{
    Game* game = getGame();
    game->log("VXSimultaneousQueuedPlayState::leaveState");
    // Matches the environment created in enterState.
    mMachine->popEnvironment();
    if (game->isServerMode()) {
        auto* turn = dynamic_cast<VXGameTurn*>(game->getCurrentTurn());
        hv_assert(turn);
        // The authority passes its orders on to the turn. The map is then cleared without deleting
        // them, or the destructor would delete orders the turn now holds.
        turn->setQueuedCommandListMap(mQueuedCommands);
        mQueuedCommands.clear();
    }
    return true;
}

// Marks the seat as done and ends the state with the last one. With seats 1 and 2, the Done of
// seat 1 stops its timer and returns, as seat 2 is still false; the Done of seat 2 finds no open
// entry and runs the final step at once.
bool VXSimultaneousQueuedPlayState::donePushed(int32_t playerID)
{
    getGame()->log("VXSimultaneousQueuedPlayState::donePushed %d", playerID);
    mPlayerDone[playerID] = true;
    static_cast<VXGame*>(getGame())->stopPlayerTimer(playerID);
    for (const auto& [seat, done] : mPlayerDone) {
        if (!done) {
            getGame()->log("player %d hasn't hit done yet.", seat);
            return true;
        }
    }
    mState = kDoneQueuedPlayState;
    // This pops the state, so no member is used after it.
    updateState();
    return true;
}

bool VXSimultaneousQueuedPlayState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    Game* game = getGame();
    game->log("VXSimultaneousQueuedPlayState::buttonPressed player: %d, button: %d", playerID, buttonID);
    // Done is refused while the seat has lists to answer; the refusal changes nothing, so the
    // button can be pressed again later.
    if (hasOpenLists(playerID))
        return false;
    // The authority sends the press out as a command, whereas a client just shows on its board
    // that the player's orders are done. Both then count the seat as done.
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
    // A player without an entry has no lists to answer and is not held back.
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

// A player id that has no entry, such as a neutral seat's, counts as not done.
bool VXSimultaneousQueuedPlayState::isPlayerDone(int32_t playerID) const
{
    const auto found = mPlayerDone.find(playerID);
    return found != mPlayerDone.end() && found->second;
}

// Orders

bool VXSimultaneousQueuedPlayState::isOnlineAuthority() const
{
    // A standalone game also runs in server mode but has a local player giving orders, so it is
    // not counted here and queues its orders as a client does.
    return getGame()->isServerMode() && !getGame()->isStandaloneGame();
}

bool VXSimultaneousQueuedPlayState::validate(QueuedCommand& order, bool display)
{
    // Both forms answer whether the order holds in this state's environment; the display form is
    // used for orders given at this seat.
    return display ? order.validateCommandAndDisplay(mEnvironment) : order.validateCommand(mEnvironment);
}

// Adds an order to the player's list, or folds it into an older one that accepts it. The caller's
// pointer is emptied just when the order itself joins the list; after a merge or a refusal the
// order still belongs to the caller. The answer is false when validation fails.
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
        // A merged order moves to the end, as if it had just been given: with A, B and C queued
        // and a new order that B takes in, the list becomes A, C, B. The loop must end here,
        // because the erase makes its position invalid.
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
    // The online authority has no seat of its own to give orders; its orders arrive through
    // receiveQueuedCommand.
    if (isOnlineAuthority())
        return false;
    // Game and player are set before validation, which depends on whose order it is.
    order->setGame(getGame());
    order->setPlayerID(playerID);
    // The list may take the order over; it lives on until this returns.
    const QueuedCommand* given = order.get();
    if (!addDisplayedCommand(playerID, order))
        return false;
    // An order refused at this seat is not sent. After a merge the newly given order is sent, not
    // the merged one, so the receiver can do the same merge in its own list.
    sendQueuedCommandToServer(playerID, *given);
    return true;
}

void VXSimultaneousQueuedPlayState::sendQueuedCommandToServer(int32_t playerID, const QueuedCommand& order)
{
    Game* game = getGame();
    game->log("sendQueuedCommandToServer %d", playerID);
    if (isOnlineAuthority())
        return;
    auto* command = new VXGameCommand_QueuedCommand(game);
    command->setPlayerID(playerID);
    // The command gets its own copy, because the original may stay in this state's list.
    command->setQueuedCommand(order.clone());
    game->sendGameCommand(playerID, command);
}

bool VXSimultaneousQueuedPlayState::changeProduction(int32_t playerID, int32_t elementID, int32_t type,
                                                     int32_t number)
{
    getGame()->log("VXSimultaneousQueuedPlayState::changeProduction player: %d, elementID: %d, type: %d, number: %d",
                   playerID, elementID, type, number);
    // The three order methods from here on differ just in the order type and its parameters; the
    // queueing, the display and the sending are shared in queueOwnOrder.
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
    // The phase dialog is refreshed so that the board goes back to taking orders after a play that
    // led nowhere.
    refreshPhaseDialog();
    return false;
}

// Starts a card play as an order. The ids travel in a return value map to the check state, and the
// play is queued when its result comes back to queueCheckedPlay. The three lookups come first, so
// a bad id is refused before the step or the machine's maps change.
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
    // An action id of -1 stands for ditching the card and is replaced before the lookup, so the
    // rest of the path handles a ditch like any other action.
    if (actionID == -1)
        actionID = QueuedCommand_PlayCard::kDitchActionID;
    Action* action = card->getActionByID(actionID);
    if (!action)
        return refuseActionPlayed("Couldnt'g et action from card %d\n", cardID);
    auto* input = new ReturnValueMap;
    input->setIntegerValue(kPlayerReturn, playerID);
    input->setIntegerValue(kCardPlayedReturn, cardID);
    input->setIntegerValue(kActionReturn, actionID);
    input->setIntegerValue(kOriginCardReturn, originCardID);
    // The step is set before anything is pushed, since both ways below end in queueCheckedPlay.
    mState = kGetActionsPlayState;
    // A play action is left out of this shortcut and goes through the full check each time, even
    // when it is queued already.
    if (card->isActionQueued(actionID, originCardID) && !card->isPlayAction(action)) {
        // A repeat of an ability queued this turn needs no second check.
        input->setBooleanValue(kResultReturn, true);
        // The input map doubles as the check's result: it holds the four ids queueCheckedPlay
        // requires and a true result, but no targets, which are then read as 0.
        mMachine->pushReturnValueMap(input);
        return updateState();
    }
    mMachine->pushReturnValueMap(input);
    return mMachine->pushState(new VXQueuedActionPlayedState(mMachine));
}

bool VXSimultaneousQueuedPlayState::actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID)
{
    return actionPlayed(playerID, cardID, actionID, 0);
}

bool VXSimultaneousQueuedPlayState::cardPlayed(int32_t playerID, int32_t cardID)
{
    getGame()->log("QueuedPlayState::cardPlayed %d, %d", playerID, cardID);
    auto* card = dynamic_cast<Card*>(getGame()->getPlayElement(cardID));
    ActionList plays;
    // The tests run from left to right, so the list of plays is looked at after a card was found
    // and has answered.
    if (!card || !card->getPlayActions(plays, 1) || plays.empty() || !plays.front()) {
        refreshPhaseDialog();
        return false;
    }
    // A card played without naming an action uses the first of its play actions, with no other
    // card as the origin.
    return actionPlayed(playerID, cardID, plays.front()->getActionID(), 0);
}

// Fills targetIDs with the elements the dragged card can be dropped on: cards in play for which it
// has a playable action, and the black hole when it may be ditched. The ids are added to what the
// list already holds, and the answer is false when it is still empty at the end.
bool VXSimultaneousQueuedPlayState::beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs)
{
    Game* game = getGame();
    auto* card = dynamic_cast<VXCard*>(game->getPlayElement(cardID));
    Player* player = game->getPlayer(playerID);
    ActionList plays;
    if (!card || !player || !card->getPlayActions(plays, 1) || plays.empty() || !plays.front()) {
        refreshPhaseDialog();
        return false;
    }
    EvaluationEnvironment test;
    setUpPlayTest(test, *player, *card);
    CardList cards;
    game->collectAllCards(cards);
    for (Card* candidate : cards) {
        auto* target = dynamic_cast<VXCard*>(candidate);
        // The card itself is no target for its own play, nor is a card that is not in play.
        if (!target || target == card || !target->isInPlay())
            continue;
        // Each candidate is tested in an environment of its own, so that nothing one check leaves
        // behind reaches the next.
        EvaluationEnvironment check;
        check.copyFrom(&test);
        check.setTarget(target);
        if (card->hasPlayableAction(&check))
            targetIDs.push_back(target->getElementID());
    }
    if (canDitch(*player, *card, test))
        targetIDs.push_back(static_cast<VXGame*>(game)->getBlackHoleID());
    return !targetIDs.empty();
}

bool VXSimultaneousQueuedPlayState::canDitch(Player& player, VXCard& card, const EvaluationEnvironment& test)
{
    const auto* game = static_cast<VXGame*>(getGame());
    PlayerPlayArea* area = player.getPlayArea();
    Action* ditch = ActionDB::instance().getAction(QueuedCommand_PlayCard::kDitchActionID);
    // A ditch needs the ditch action, a black hole to drop on and a card lying directly in the
    // player's own hand; whether it is allowed this turn is then up to the action's own
    // playability.
    if (!ditch || !game->getBlackHole() || !area || card.getContainingElement() != area->getHand())
        return false;
    EvaluationEnvironment check;
    check.copyFrom(&test);
    check.setCurrentAction(ditch);
    check.setTarget(game->getBlackHole());
    return card.isActionPlayable(ditch, &check, true);
}

// Prepares the test environment shared by the drop targets and the ditch check. It starts as a
// copy of this state's environment, so the settings made here stay out of the one the orders are
// validated in.
void VXSimultaneousQueuedPlayState::setUpPlayTest(EvaluationEnvironment& test, Player& player, VXCard& card)
{
    test.copyFrom(getEnvironment());
    player.setupEnvironment(&test);
    test.setTestingPreconditions(true);
    test.setOriginCard(&card);
}

bool VXSimultaneousQueuedPlayState::isRefusedDitch(int32_t playerID, const QueuedCommand& order)
{
    const auto* play = dynamic_cast<const QueuedCommand_PlayCard*>(&order);
    const int32_t cardID = play ? play->ditchedCardID() : 0;
    // Orders other than a ditch have no ditched card id and pass without any test.
    if (cardID == 0)
        return false;
    auto* card = dynamic_cast<VXCard*>(getGame()->getPlayElement(cardID));
    Player* player = getGame()->getPlayer(playerID);
    // A ditch of an unknown card or by an unknown player counts as refused, since its rule cannot
    // be asked.
    if (!card || !player)
        return true;
    EvaluationEnvironment test;
    setUpPlayTest(test, *player, *card);
    return !canDitch(*player, *card, test);
}

void VXSimultaneousQueuedPlayState::queueCheckedPlay()
{
    Game* game = getGame();
    // The step returns to waiting first, so that the early returns below leave the state ready for
    // the next order.
    mState = kWaitForCommandsPlayState;
    // The popped map belongs to this method; the deleter gives it back to the machine's own delete
    // function on every way out.
    std::unique_ptr<ReturnValueMap, void (*)(ReturnValueMap*)> result(mMachine->popReturnValueMap(),
                                                                      &StateMachine::deleteReturnValueMap);
    // A play whose check ended without an answer failed as well.
    if (!result) {
        game->log("Play Card Failed!!");
        return;
    }
    hv_assert_quoted(result->hasBooleanKey(kResultReturn), "rvm->hasBooleanKey(kResultReturn)");
    if (!result->getBooleanValue(kResultReturn)) {
        game->log("Play Card Failed!!");
        return;
    }
    hv_assert_quoted(result->hasIntegerKey(kCardPlayedReturn), "rvm->hasIntegerKey(kCardPlayedReturn)");
    hv_assert_quoted(result->hasIntegerKey(kPlayerReturn), "rvm->hasIntegerKey(kPlayerReturn)");
    hv_assert_quoted(result->hasIntegerKey(kActionReturn), "rvm->hasIntegerKey(kActionReturn)");
    hv_assert_quoted(result->hasIntegerKey(kOriginCardReturn), "rvm->hasIntegerKey(kOriginCardReturn)");
    const int32_t playerID = result->getIntegerValue(kPlayerReturn);
    // The check sets a target just when the play has one, so a missing key becomes 0, for no
    // target.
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
    // The bare pointer stays good to the end of the method: the order is then either in the list
    // or still held by the local pointer.
    const QueuedCommand* given = order.get();
    // The authority decides on the order whatever this seat made of it.
    addCommand(playerID, order, !isOnlineAuthority());
    sendQueuedCommandToServer(playerID, *given);
    game->updateHints();
}

bool VXSimultaneousQueuedPlayState::dragStopped(int32_t playerID, int32_t cardID)
{
    getGame()->log("VXSimultaneousQueuedPlayState::dragStopped player: %d, cardID: %d", playerID, cardID);
    std::unique_ptr<QueuedCommand> order = std::make_unique<QueuedCommand_PlayCard>();
    order->setGame(getGame());
    order->setPlayerID(playerID);
    // The order names the card alone, with 0 for action, origin and both targets. Its meaning is
    // left to the order's own merge and validation, and like a checked play it is sent whatever
    // this seat's list made of it.
    static_cast<QueuedCommand_PlayCard&>(*order).setParameters(cardID, 0, 0, 0, 0);
    const QueuedCommand* given = order.get();
    addCommand(playerID, order, !isOnlineAuthority());
    sendQueuedCommandToServer(playerID, *given);
    getGame()->updateHints();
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
    // A seat's own side asks a ditch's rule, one a turn, before it sends the
    // order, but the deploy phase plays a ditch without asking it again: a
    // seat's ditch orders are held to it here, where they come in, or a
    // seat could ditch as many cards a turn as it sends orders.
    if (isRefusedDitch(playerID, *order)) {
        getGame()->log("ditch of player %d refused: one a turn, of a card of the hand.", playerID);
        return false;
    }
    // An order refused here or above stays with the caller's pointer and does not reach the
    // player's list.
    if (!addValidatedCommand(playerID, order)) {
        getGame()->log("queuedcommand failed validation!");
        return false;
    }
    return true;
}

// Research and artifact choices

void VXSimultaneousQueuedPlayState::setupListChoicesForPlayer(int32_t playerID)
{
    auto* game = static_cast<VXGame*>(getGame());
    game->log("VXSimultaneousQueuedPlayState::setupListChoicesForPlayer %d", playerID);
    bool hasLists = false;
    // A value of 1 turns the artifact lists off, while the research list below needs its option to
    // be 0.
    if (game->getGameOption("noartifacts") != 1) {
        IntegerList planetIDs;
        getArtifactListForPlayer(playerID, planetIDs);
        if (!planetIDs.empty()) {
            buildArtifactTechMap(playerID, planetIDs, mListsMaps);
            hasLists = true;
        }
    }
    if (game->hasTechBreakthrough(playerID) && game->getGameOption("noresearch") == 0) {
        // The index -1 asks for the turn's regular research list, which is kept under the holder
        // card's id.
        buildBreakthroughTechList(playerID, mListsMaps, -1);
        hasLists = true;
    } else {
        game->log("Player does not have a tech breakthrough.");
    }
    Player* player = game->getPlayer(playerID);
    Card* holder = player ? player->getHolderCard() : nullptr;
    const int32_t extraLists = holder ? holder->getAttributeValue(kExtraResearchKey, getEnvironment()) : 0;
    // Extra lists are counted from 0, which gives them the keys -100, -101 and so on.
    for (int32_t index = 0; index < extraLists; ++index)
        buildBreakthroughTechList(playerID, mListsMaps, index);
    mOpenLists[playerID] = hasLists ? 2 : 0;
    postLocalInteraction(playerID, hasLists);
}

// Finds the planets for which the player still has to choose an artifact tech: they have the
// keyword, no tech yet, and a controller card belonging to the player. It goes through all cards
// of the game, not just the player's.
void VXSimultaneousQueuedPlayState::getArtifactListForPlayer(int32_t playerID, IntegerList& planetIDs)
{
    Game* game = getGame();
    EvaluationEnvironment* environment = getEnvironment();
    game->log("VXSimultaneousQueuedPlayState::getArtifactListForPlayer %d", playerID);
    CardList cards;
    game->collectAllCards(cards);
    for (Card* card : cards) {
        environment->traceCard("examining Card: ", card);
        if (!card->hasKeyword(kHasArtifactsKeyword)) {
            // A card without the keyword loses any artifact tech it still has, so if it gains the
            // keyword again later a new choice is offered.
            card->removeProperty(VXCard::kArtifactTechKey);
            continue;
        }
        const int32_t tech = card->getAttributeValue(VXCard::kArtifactTechKey, environment);
        if (tech != 0 && tech != kNoArtifactTech)
            continue;
        const int32_t controllerID = card->getAttributeValue(VXCard::kControllerKey, environment);
        // The controller attribute is the element id of a card, so the player id is compared
        // through that card. An uncontrolled planet, with id 0, is passed over.
        const auto* controller = dynamic_cast<Card*>(game->getPlayElement(controllerID));
        if (controllerID == 0 || !controller || controller->getPlayerID() != playerID)
            continue;
        game->log("planet is owned by player %d by has no tech set.", playerID);
        planetIDs.push_back(card->getElementID());
    }
}

void VXSimultaneousQueuedPlayState::buildArtifactTechMap(int32_t playerID, const IntegerList& planetIDs,
                                                         ValueData& lists)
{
    getGame()->log("VXSimultaneousQueuedPlayState::buildArtifactTechMap %d", playerID);
    const IntegerList techs(std::begin(kArtifactTechs), std::end(kArtifactTechs));
    // Each planet has a list under its own element id, which is how the answer finds its way back
    // to the planet in processPlayerListChoice.
    for (const int32_t planetID : planetIDs)
        storeList(lists, playerID, planetID, techs);
}

void VXSimultaneousQueuedPlayState::buildBreakthroughTechList(int32_t playerID, ValueData& lists, int32_t index)
{
    Game* game = getGame();
    game->log("VXSimultaneousQueuedPlayState::buildBreakthroughTechList %d %d", playerID, index);
    Player* player = game->getPlayer(playerID);
    Card* card = player ? player->getHolderCard() : nullptr;
    hv_assert(card);
    // The regular list takes the holder card's element id as its key. Extra lists take negative
    // keys from -100 down, for example index 2 gives -2 - 100 = -102, which isResearchList
    // recognises and which sets them apart from each other.
    const int32_t listKey = index < 0 ? card->getElementID() : -index - 100;
    IntegerList techs;
    for (const auto& [keyword, tech] : kKnowledgeTechs) {
        // Just the techs whose knowledge keyword the holder card has are offered. Without any of
        // the five the list is stored empty, and isOfferedChoice then takes 0 as its answer.
        if (card->hasKeyword(keyword))
            techs.push_back(tech);
    }
    storeList(lists, playerID, listKey, techs);
}

bool VXSimultaneousQueuedPlayState::isResearchList(int32_t playerID, int32_t listKey) const
{
    const Player* player = getGame()->getPlayer(playerID);
    const Card* holder = player ? player->getHolderCard() : nullptr;
    // The key alone decides for an extra list, so -100 and everything below it counts as research
    // even for a player without a holder card.
    return (holder && listKey == holder->getElementID()) || listKey <= kLastExtraResearchListKey;
}

void VXSimultaneousQueuedPlayState::postListDialog(int32_t playerID, int32_t listKey, const IntegerList& values)
{
    auto* game = static_cast<VXGame*>(getGame());
    DisplayAction* dialog = nullptr;
    // Both dialogs carry the list key, which the answer has to name, but at different places: last
    // for research, before the values for a planet.
    if (isResearchList(playerID, listKey)) {
        dialog = new DisplayAction(kTurnTechChoiceAction);
        dialog->addArg(game->getGameID());
        dialog->addArg(game->getNextBreakthroughTurn());
        dialog->addArg(values);
        dialog->addArg(listKey);
    } else {
        dialog = new DisplayAction(kSystemTechChoiceAction);
        dialog->addArg(game->getGameID());
        dialog->addArg(listKey);
        dialog->addArg(values);
    }
    game->queueDisplayAction(dialog);
}

// Shows the local player's lists as dialogs and has the computer seat answer its own on the
// authority. Lists of other seats are not shown here, yet they count in the returned number.
int32_t VXSimultaneousQueuedPlayState::showDialogs()
{
    auto* game = static_cast<VXGame*>(getGame());
    game->log("VXListSelectState::showDialogs %s", mListsMaps.toString().c_str());
    VXAIController* computer = game->isServerMode() ? game->getAIController() : nullptr;
    // The computer seat's answers change the choices, never the lists; the
    // lists are copied so that nothing is read from under an answer.
    std::vector<std::tuple<int32_t, int32_t, IntegerList>> shown;
    for (const auto& [playerID, value] : mListsMaps.getValueAsIntValueMap()) {
        hv_assert_quoted(value->isIntValueMapValue(), "value->isIntValueMapValue()");
        const auto* seat = dynamic_cast<VXPlayer*>(game->getPlayer(playerID));
        if (!seat || seat->isNeutralPlayer())
            continue;
        for (const auto& [listKey, subValue] : value->getValueAsIntValueMap()) {
            hv_assert_quoted(subValue->isIntegerListValue(), "subValue->isIntegerListValue()");
            shown.emplace_back(playerID, listKey, subValue->getValueAsIntegerList());
        }
    }
    for (const auto& [playerID, listKey, values] : shown) {
        if (playerID == game->getMyPlayerID())
            postListDialog(playerID, listKey, values);
        else if (computer && playerID == computer->getPlayerID())
            computer->doListSelected(listKey, values);
    }
    return static_cast<int32_t>(shown.size());
}

// Puts the planning controls and the unanswered dialogs back on the board of a returning player.
// Nothing is posted when the player has no open lists, and lists answered before the break are not
// asked again.
void VXSimultaneousQueuedPlayState::reconnectPlayer()
{
    Game* game = getGame();
    game->log("VXSimultaneousQueuedPlayState::reconnectPlayer");
    const int32_t localID = game->getMyPlayerID();
    const auto open = mOpenLists.find(localID);
    if (open == mOpenLists.end() || open->second == 0)
        return;
    auto* interaction = new DisplayAction(kInteractionAction);
    interaction->addArg(game->getGameID());
    interaction->addArg(true);
    game->queueDisplayAction(interaction);
    const IntValueMap* lists = findPlayerLists(mListsMaps, localID);
    hv_assert_quoted(lists, "intList");
    for (const auto& [listKey, values] : *lists) {
        hv_assert_quoted(values->isIntegerListValue(), "iter->second->isIntegerListValue()");
        if (!isAnswered(mChoices, localID, listKey))
            postListDialog(localID, listKey, values->getValueAsIntegerList());
    }
}

// Guards against answers that do not fit: the list must have been offered to this player, must not
// be answered yet and must contain the value. Since a list is answered at most once, its research
// raise cannot be counted twice.
bool VXSimultaneousQueuedPlayState::isOfferedChoice(int32_t playerID, int32_t listKey, int32_t value) const
{
    const IntValueMap* lists = findPlayerLists(mListsMaps, playerID);
    const auto list = lists ? lists->find(listKey) : IntValueMap::const_iterator();
    if (!lists || list == lists->end()) {
        getGame()->log("list %d was not offered to player %d.", listKey, playerID);
        return false;
    }
    if (isAnswered(mChoices, playerID, listKey)) {
        getGame()->log("list %d of player %d is answered already.", listKey, playerID);
        return false;
    }
    hv_assert_quoted(list->second->isIntegerListValue(), "subValue->isIntegerListValue()");
    const IntegerList& offered = list->second->getValueAsIntegerList();
    // An empty list can be answered with 0 and nothing else, so that it does not hold the player
    // back for good.
    if (offered.empty() ? value == 0 : std::find(offered.begin(), offered.end(), value) != offered.end())
        return true;
    getGame()->log("list %d of player %d does not offer %d.", listKey, playerID, value);
    return false;
}

// Takes one answer, whether from the local board, the computer seat or a command. It is checked,
// recorded and applied, then sent on or its dialog closed; the player's last answer also frees the
// Done button.
bool VXSimultaneousQueuedPlayState::listItemSelected(int32_t playerID, int32_t listKey, int32_t value,
                                                     bool localInput)
{
    Game* game = getGame();
    game->log("VXSimultaneousQueuedPlayState::listItemSelected %d, %d, %d, %d", playerID, listKey, value,
              static_cast<int32_t>(localInput));
    Player* player = game->getPlayer(playerID);
    // Key 0 is short for the player's regular research list and is replaced by that list's real
    // key before the checks.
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
    if (!isOfferedChoice(playerID, listKey, value))
        return false;
    // The answer is recorded before it is applied, because the research step below reads mChoices
    // to see whether one is still missing.
    recordListChoice(mChoices, playerID, listKey, value);
    processPlayerListChoice(playerID, listKey, value);
    if (isResearchList(playerID, listKey))
        applyResearchChoicesWhenAllAnswered();
    // The authority passes on each accepted answer, and a client sends those entered at its own
    // board. An answer that came to a client from elsewhere is not sent again; it just closes the
    // dialog if it is the local player's.
    if (game->isServerMode() || localInput) {
        auto* command = new VXGameCommand_ListItemSelected(game);
        command->setPlayerID(playerID);
        command->setListID(listKey);
        command->setChoice(value);
        game->sendGameCommand(playerID, command);
    } else if (playerID == game->getMyPlayerID()) {
        closeTechChoiceDialog(game);
    }
    if (haveAllChoicesForPlayer(playerID)) {
        mOpenLists[playerID] = 0;
        postLocalInteraction(playerID, false);
    }
    return updateState();
}

// Ends the planning of a player whose time is up. Open lists are given default answers first, then
// Done is both sent to the player and pressed here.
void VXSimultaneousQueuedPlayState::handleTimeExpired(int32_t playerID)
{
    Game* game = getGame();
    if (mOpenLists[playerID] != 0)
        pickFirstValidForPlayer(playerID);
    // The flag is cleared before the button is pressed, because buttonPressed refuses a player
    // with open lists.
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
    // The missing answers are gathered first and applied after the loop, since an answer changes
    // the map of choices the loop is looking into.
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
    // A research choice raises its tech once every seat has answered.
    if (isResearchList(playerID, listKey))
        return;
    auto* planet = dynamic_cast<VXCard*>(game->getPlayElement(listKey));
    // A key that names no card of this game's kind has nothing to set, and the tech values are
    // left alone.
    if (!planet)
        return;
    // The planet tells the board its new artifact tech itself.
    planet->setProperty(VXCard::kArtifactTechKey, integerValueOf(value));
    // The player's techs are worked out again at once, unlike a research choice, which waits for
    // the other seats.
    player->updateTechValues();
}

// The answered raises in seat order; whether every research list is answered.
bool VXSimultaneousQueuedPlayState::collectResearchRaises(std::vector<std::pair<int32_t, int32_t>>& raises) const
{
    // Stays true when there are no research lists at all, with no raises collected. Artifact lists
    // are passed over, so an unanswered planet does not hold the research back.
    bool allAnswered = true;
    for (const auto& [playerID, lists] : mListsMaps.getValueAsIntValueMap()) {
        const IntValueMap* choices = findPlayerLists(mChoices, playerID);
        for (const auto& [listKey, values] : lists->getValueAsIntValueMap()) {
            if (!isResearchList(playerID, listKey))
                continue;
            const auto choice = choices ? choices->find(listKey) : IntValueMap::const_iterator();
            if (!choices || choice == choices->end())
                allAnswered = false;
            else
                raises.emplace_back(playerID, choice->second->getValueAsInteger());
        }
    }
    return allAnswered;
}

// Runs after each research answer and does nothing until the last one. With one list each for
// players 1 and 2, the first answer leaves both raises waiting and the second applies them
// together, in seat order. Later answers to these lists are refused, so this happens once.
void VXSimultaneousQueuedPlayState::applyResearchChoicesWhenAllAnswered()
{
    std::vector<std::pair<int32_t, int32_t>> raises;
    if (!collectResearchRaises(raises))
        return;
    for (const auto& [playerID, tech] : raises)
        applyResearchChoice(playerID, tech);
}

// With every list answered the raises were applied on the last answer.
void VXSimultaneousQueuedPlayState::applyAnsweredResearchChoicesAtTheEnd()
{
    std::vector<std::pair<int32_t, int32_t>> raises;
    // When a list is still open at the end, the answers that were given count all the same: if
    // player 1 answered and player 2 did not, player 1 gets the raise here.
    if (collectResearchRaises(raises))
        return;
    for (const auto& [playerID, tech] : raises)
        applyResearchChoice(playerID, tech);
}

void VXSimultaneousQueuedPlayState::applyResearchChoice(int32_t playerID, int32_t tech)
{
    Game* game = getGame();
    auto* player = dynamic_cast<VXPlayer*>(game->getPlayer(playerID));
    hv_assert(player);
    // Every seat records the raise for each player, but a client works out the new tech values for
    // its own player alone.
    player->addTechModifier(tech, 1);
    if (game->isServerMode() || playerID == game->getMyPlayerID())
        player->updateTechValues();
}

void VXSimultaneousQueuedPlayState::postLocalInteraction(int32_t playerID, bool open)
{
    Game* game = getGame();
    // The planning controls belong to the local board, so a change for another player posts
    // nothing.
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
    // The player ids come first as one list; the order lists follow in the same sequence, each led
    // by its count, so the reader knows whose list it is filling.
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
    // Orders held from before are deleted first; the lists read below would otherwise be added to
    // them.
    deleteQueuedCommands();
    std::vector<int32_t> playerIDs;
    hv_require_read(readElement(stream, playerIDs));
    for (const int32_t playerID : playerIDs) {
        int32_t count = 0;
        // A negative count is refused as a read failure before any order is read.
        hv_require_read(stream.readInt(count) && count >= 0);
        QueuedCommandList& list = mQueuedCommands[playerID];
        for (int32_t index = 0; index < count; ++index) {
            std::unique_ptr<QueuedCommand> order;
            const bool read = readKnownComponent(stream, order);
            // The order joins the list before the result of the read is checked, so an order that
            // was read in part has an owner that will delete it.
            if (order)
                list.push_back(order.release());
            hv_require_read(read);
        }
    }
    hv_require_read(readElement(stream, mPlayerDone));
    mOpenLists.clear();
    // The choices are emptied for every version, as streams up to version 2 do not hold them and
    // old ones must not stay behind.
    for (ValueData* maps : {&mListsMaps, &mChoices}) {
        maps->ensureIntValueMap();
        maps->getValueAsIntValueMap().clear();
    }
    if (version > 2) {
        hv_require_read(readElement(stream, mOpenLists));
        // The value must also turn out to be a map, because the rest of the state reads it as one
        // without asking again.
        hv_require_read(mListsMaps.reconstructComponentFromData(stream) && mListsMaps.isIntValueMapValue());
        hv_require_read(mChoices.reconstructComponentFromData(stream) && mChoices.isIntValueMapValue());
    }
    return endReading(stream);
}

// Hints

void VXSimultaneousQueuedPlayState::updateHints(std::vector<Player*>& players)
{
    auto* game = static_cast<VXGame*>(getGame());
    // The online authority uses the game's general hints for every player. Elsewhere the local
    // player's hints come from postUsableCards, which also knows the orders already queued.
    // Players for whom something is found are added to the list.
    if (isOnlineAuthority()) {
        for (Player* player : game->getPlayers()) {
            if (game->updateHintsForPlayer(player))
                players.push_back(player);
        }
        return;
    }
    for (Player* player : game->getPlayers()) {
        if (player->getPlayerID() == game->getMyPlayerID()) {
            if (postUsableCards(*player))
                players.push_back(player);
        } else if (game->updateHintsForPlayer(player)) {
            players.push_back(player);
        }
    }
}

// Works out which cards the local player can use now, in two passes: installed actions of cards
// the player controls, then the cards in hand. The ids go to the board in one display action,
// which is posted even when none is found, so that earlier hints are replaced.
bool VXSimultaneousQueuedPlayState::postUsableCards(Player& player)
{
    auto* game = static_cast<VXGame*>(getGame());
    CardList cards;
    game->collectAllCards(cards);
    // The set makes it cheap to check for each installed action that its card is among the game's
    // cards.
    const std::set<const Card*> gameCards(cards.begin(), cards.end());
    InstalledActionList active;
    game->collectActiveInstalledActions(player.getPlayerID(), active);
    EvaluationEnvironment test;
    test.copyFrom(getEnvironment());
    player.setupEnvironment(&test);
    test.setTestingPreconditions(true);
    test.setTarget(nullptr);
    test.setTarget2(nullptr);
    IntegerList usable;
    const auto count = [&usable](const Card* card) {
        // A card is listed once, however many of its actions can be used: two playable actions on
        // card 12 still give one entry 12.
        if (std::find(usable.begin(), usable.end(), card->getElementID()) == usable.end())
            usable.push_back(card->getElementID());
    };
    for (const InstalledAction& record : active) {
        auto* card = dynamic_cast<VXCard*>(record.card);
        Action* action = record.action;
        // Left out are actions the player does not choose himself, automatic and default ones, and
        // those on cards another player controls.
        if (!card || !action || action->isAutomatic() || action->isDefaultAction()
            || card->getControllerPlayerID() != player.getPlayerID() || !gameCards.contains(card))
            continue;
        EvaluationEnvironment environment;
        environment.copyFrom(&test);
        environment.setOriginCard(card);
        environment.setCurrentAction(action);
        // When another card lends the action, its id goes into the environment so the playability
        // check can tell where the action comes from.
        if (record.originElementID != card->getElementID()) {
            game->log("Action is from %d", record.originElementID);
            environment.setInt(kActionOriginKey, record.originElementID);
        }
        game->log("Checking action %d on card %d", action->getActionID(), card->getElementID());
        // An ability queued already stays usable without a new check, in line with actionPlayed,
        // which accepts its repeat without one.
        if (card->isActionQueued(action->getActionID(), record.originElementID)) {
            game->log("Already activated action, push as valid.");
            count(card);
        } else if (card->isActionPlayable(action, &environment, true)) {
            game->log("Accepted and pushing.");
            count(card);
        }
        game->log("(Done)");
    }
    game->log("VXSimultaneous::Done with getActiveCArds.");
    if (PlayerPlayArea* area = player.getPlayArea()) {
        CardList hand;
        area->getHand()->collectContainedCards(hand);
        for (Card* card : hand) {
            game->log("Checking card %d in hand", card->getElementID());
            ActionList plays;
            card->getPlayActions(plays, 1);
            EvaluationEnvironment environment;
            environment.copyFrom(&test);
            environment.setOriginCard(card);
            // Just the first play action is tested, the same one cardPlayed would use; a card
            // without any is tested for nothing and left out.
            environment.setCurrentAction(plays.empty() ? nullptr : plays.front());
            if (!plays.empty() && plays.front() && card->isActionPlayable(plays.front(), &environment, true)) {
                game->log("Pushing, accepted.");
                count(card);
            }
            game->log("Done");
        }
    }
    auto* hints = new DisplayAction(kActiveCardsAction);
    hints->addArg(game->getGameID());
    hints->addArg(usable);
    hints->addArg(1);
    game->queueDisplayAction(hints);
    return !usable.empty();
}
