/*
 * Plays a seat for the computer, planning its turn and answering the lists put to it, with its
 * input going through the game's own calls. Mode 0 takes the first item of a list and merely
 * presses Done in planning; other modes make choices from an assessment and a strategy. That
 * assessment runs at whichever comes first, a begin-turn list or the planning phase, and the end
 * of planning clears it for the next turn. The strategy is also kept on the player's holder card,
 * from where both paths recall it.
 */
#include "rules/controller/vxaicontroller.h"

#include "common/all/datadirectory.h"
#include "common/all/mtrandomsource.h"
#include "common/all/textutilities.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "rules/game/vxcard.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxgame.h"
#include "rules/queuedcommands/queuedcommand.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

namespace {

constexpr int32_t kCurrentTurnKey = 20697;
constexpr int32_t kBeginTurnPhase = 20028;
constexpr int32_t kVotingPhase = 20038;
constexpr size_t kAILogLineSize = 5000;
// The answer to a list that offers nothing: the orders take it as the
// choice of such a list, which otherwise stays open and keeps the seat
// from pressing Done.
constexpr int32_t kNoItem = 0;

} // namespace

VXAIController::VXAIController() = default;

VXAIController::~VXAIController() = default;

void VXAIController::setAIMode(int32_t mode)
{
    mMode = mode;
    // Only mode 1 loads the values here, and not if they are already loaded.
    if (mode == 1 && !mValuesLoaded)
        loadValues(kValuesRecordName);
}

void VXAIController::aiLog(const char* format, ...)
{
    // The game is needed as well as the switch, because its match ID names the file: match 42 logs
    // to hv_ai_42.log.
    if (!mLogging || !mGame)
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string line = formatTextV(kAILogLineSize, format, arguments);
    va_end(arguments);
    const std::string path =
        getDataDirectory().value_or("") + "hv_ai_" + std::to_string(mGame->getMatchID()) + ".log";
    // Append mode keeps the match's earlier lines, and closing after each line means it has been
    // handed over when the call returns.
    FILE* file = std::fopen(path.c_str(), "a+");
    if (!file)
        return;
    std::fprintf(file, "%s\n", line.c_str());
    std::fflush(file);
    std::fclose(file);
}

void VXAIController::runPrePlanning()
{
    aiLog("doing PrePlanning");
    globalAssessment();
    baseValuations();
    mPrePlanningDone = true;
}

// Null without a game or a player, so callers have to test the result.
Card* VXAIController::holderCard() const
{
    Player* player = mGame ? mGame->getPlayer(mPlayerID) : nullptr;
    return player ? player->getHolderCard() : nullptr;
}

void VXAIController::setStrategy(int32_t strategy, int32_t subStrategy)
{
    mStrategy = strategy;
    mSubStrategy = subStrategy;
    // Without a holder card the strategy lives in the two fields alone.
    if (Card* holder = holderCard()) {
        holder->setProperty(kStrategyKey, integerValueOf(strategy));
        holder->setProperty(kSubStrategyKey, integerValueOf(subStrategy));
    }
}

void VXAIController::recallStrategy()
{
    const Card* holder = holderCard();
    // Testing one key is enough, since setStrategy writes both together. Without it the fields
    // keep their values.
    if (!holder || !holder->HasProperties::hasProperty(kStrategyKey))
        return;
    mStrategy = holder->getIntegerProperty(kStrategyKey);
    mSubStrategy = holder->getIntegerProperty(kSubStrategyKey);
}

uint32_t VXAIController::drawCount() const
{
    const MTRandomSource* source = mGame ? mGame->getRandomSource() : nullptr;
    return source ? source->getDrawCount() : 0;
}

void VXAIController::markDraws()
{
    mDrawMark = drawCount();
}

void VXAIController::recordOwnDraws()
{
    // The difference from the last markDraws: a mark of 120 and a count of 127 record 7. Being
    // unsigned, it stays right if the counter wraps.
    const uint32_t drawn = drawCount() - mDrawMark;
    if (drawn != 0)
        mGame->logGameCommand("%s\t%u", kRandomDrawsWord, drawn);
}

void VXAIController::doPlanningPhase()
{
    mGame->log("VXAIController::doPlanningPhase");
    aiLog("VXAIController::doPlanningPhase");
    if (mGame->isGameOver())
        return;
    // Marked before any planning step, so that random draws made by those steps fall after the
    // mark.
    markDraws();
    recallStrategy();
    VXCard* galaxy = mGame->getGalaxy();
    aiLog("----------");
    aiLog("TURN # %d", galaxy ? galaxy->getIntegerProperty(kCurrentTurnKey) : 0);
    aiLog("----------");
    if (mMode != 0) {
        if (!mPrePlanningDone)
            runPrePlanning();
        aiLog("doing tasks");
        taskQueue();
        productionDetermination();
        cardPlay();
    }
    pressDone();
    // Cleared only after Done, so a begin-turn list answered earlier in the turn spares this phase
    // a second assessment.
    mPrePlanningDone = false;
}

void VXAIController::doListSelected(int32_t listKey, const IntegerList& items)
{
    mGame->log("VXAIController::doListSelected  %d size:%d", listKey, static_cast<int32_t>(items.size()));
    aiLog("VXAIController::doListSelected  %d", listKey);
    markDraws();
    if (items.empty()) {
        mGame->log("VXAIController::doListSelected: list %d offers nothing", listKey);
        asInput([&] { return mGame->listItemSelected(mPlayerID, listKey, kNoItem, isClientSeat()); });
        return;
    }
    const GameTurn* turn = mGame->getCurrentTurn();
    const int32_t phase = turn ? turn->getCurrentPhase() : 0;
    // The answer in mode 0, where {31, 45} gives 31. The other modes replace it below.
    int32_t answer = items.front();
    recallStrategy();
    if (mMode != 0 && phase == kVotingPhase) {
        answer = getPowerPlayOptionChoice(items);
    } else if (mMode != 0 && phase == kBeginTurnPhase) {
        // A begin-turn list can arrive before the planning phase, and its choice needs the
        // assessment made.
        if (!mPrePlanningDone)
            runPrePlanning();
        answer = getBreakThroughChoice(items);
    } else if (mMode != 0) {
        answer = getArtifactChoice(items);
    }
    asInput([&] { return mGame->listItemSelected(mPlayerID, listKey, answer, isClientSeat()); });
}

bool VXAIController::isClientSeat() const
{
    // Decides which call pressDone uses and whether giveOrder also sends the order to the server.
    return !mGame->isServerMode();
}

bool VXAIController::pressDone()
{
    return asInput([this] {
        if (isClientSeat())
            return mGame->buttonPressedWithText(mPlayerID, kDoneButton, "");
        return mGame->buttonPressed(mPlayerID, kDoneButton, false);
    });
}

void VXAIController::giveOrder(QueuedCommand* order)
{
    // Cloned before the game receives the order, which is not touched again after that call. In
    // server mode there is no copy, so nothing is sent.
    const std::unique_ptr<QueuedCommand> copy(isClientSeat() ? order->clone() : nullptr);
    asInput([&] { return mGame->receiveQueuedCommand(mPlayerID, order); });
    StateMachine* machine = mGame->getCurrentTurn() ? mGame->getCurrentTurn()->findCurrentStateMachine() : nullptr;
    auto* orders = machine ? dynamic_cast<VXSimultaneousQueuedPlayState*>(machine->getCurrentState()) : nullptr;
    if (copy && orders)
        orders->sendQueuedCommandToServer(mPlayerID, *copy);
}
