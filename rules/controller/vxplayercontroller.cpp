/*
 * Runs a tutorial script and judges the human's inputs against the one it is waiting for.
 * checkInput compares an input with mExpectedInput and mExpectedArgs but does not advance the
 * script; the caller follows an accepted input with stepScript, which runs rule sets until one
 * leaves an input to wait for. An expected input of 0 means the script waits for nothing in
 * particular, and any input is accepted. The main controller must be set before either is called,
 * as both use it unchecked.
 */
#include "rules/controller/vxplayercontroller.h"

#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject.h"
#include "common/command/commandresult.h"
#include "common/game/card.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/rulesetdata.h"
#include "common/state/statemachine.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/property/vxtutorialdb.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"

#include <deque>
#include <vector>

namespace {

// The expected kind -> the argument keys compared, in order.
const std::vector<int32_t>& comparedKeys(int32_t kind)
{
    // Static because the function returns references to them.
    static const std::vector<int32_t> none;
    static const std::vector<int32_t> first{1};
    static const std::vector<int32_t> firstTwo{1, 2};
    static const std::vector<int32_t> allThree{1, 2, 3};
    // Kinds in the default branch, such as buttons, played actions and stopped drags, match on the
    // kind alone. So does 0, the value for no expected input.
    switch (kind) {
    case VXMainController::kElementExecutedInput:
    case VXMainController::kCardPlayedInput:
    case VXMainController::kCardSelectedInput:
    case VXMainController::kListItemInput:
        return first;
    case VXMainController::kWaypointInput:
    case VXMainController::kMoveToFleetInput:
    case VXMainController::kPlayOnTargetInput:
        return firstTwo;
    case VXMainController::kProductionInput:
    case VXMainController::kVoterDragInput:
        return allThree;
    default:
        return none;
    }
}

// An expected voter card of -1 matches any card.
constexpr int32_t kAnyVoter = -1;

} // namespace

VXPlayerController::VXPlayerController() = default;

VXPlayerController::~VXPlayerController() = default;

// Replaces the script database only; the current step and the expected input stay as they are.
void VXPlayerController::loadScript(const std::string& name)
{
    mScriptName = name;
    mScript = std::make_unique<VXTutorialDB>();
    mScript->setName(name);
}

bool VXPlayerController::checkInput(int32_t kind, const std::map<int32_t, ValueData>& arguments)
{
    // While the script waits for kCardPlayedInput, a kCardSelectedInput is refused here without a
    // look at its arguments.
    if (mExpectedInput != 0 && mExpectedInput != kind)
        return false;
    for (const int32_t key : comparedKeys(mExpectedInput)) {
        if (!argumentMatches(key, arguments))
            return false;
    }
    // Queued only once every compared argument has matched, so a refused input shows nothing.
    auto* accepted = new DisplayAction(kInputAcceptedAction);
    accepted->addArg(mMainController->getGameID());
    mMainController->queueDisplayAction(accepted);
    return true;
}

// Expected arguments that are no integer-to-value map count as none, and a
// compared key the script left out refuses the input with a log line, where
// typed reads would stop with the assertions "mTypeID == kIntValueMapTypeID"
// and "finder != intValueMap->end()": the board calls checkInput directly for
// list choices, outside the controller's guard, so an assertion thrown here
// would cross the event loop over a faulty tutorial script.
bool VXPlayerController::argumentMatches(int32_t key, const std::map<int32_t, ValueData>& arguments) const
{
    static const IntValueMap kNoArguments;
    const IntValueMap& expectedArgs =
        mExpectedArgs.isIntValueMapValue() ? mExpectedArgs.getValueAsIntValueMap() : kNoArguments;
    const auto finder = expectedArgs.find(key);
    if (finder == expectedArgs.end()) {
        logError("Script %s waits for input %d without its argument %d", mScriptName.c_str(), mExpectedInput, key);
        return false;
    }
    // An entry present but null counts as 0, unlike a missing key, which was refused above.
    const int32_t expected = finder->second ? resolveExpected(*finder->second) : 0;
    // The wildcard covers the voter card alone; keys 2 and 3 of the drag must still match.
    if (mExpectedInput == VXMainController::kVoterDragInput && key == 1 && expected == kAnyVoter)
        return true;
    // An argument the input did not bring refuses it, even where 0 is expected.
    const auto given = arguments.find(key);
    return given != arguments.end() && given->second.containsInteger(expected);
}

// An integer stands for itself, a string names a game option whose current value is used, and an
// expression is evaluated for the seat's player. Anything else, or an expression that yields no
// integer, gives 0.
int32_t VXPlayerController::resolveExpected(const ValueData& expected) const
{
    if (expected.isIntegerValue())
        return expected.getValueAsInteger();
    if (expected.isStringValue())
        return mMainController->getGameOption(expected.getValueAsString());
    if (!expected.isExpressionTreeValue())
        return 0;
    EvaluationEnvironment environment;
    environment.setGame(mMainController);
    environment.setPlayer(mMainController->getPlayer(mPlayerID));
    // Resolved on a copy, so the script's expression stays intact and is evaluated afresh at each
    // check.
    ValueData resolved(expected);
    resolved.resolveExpression(&environment);
    return resolved.isIntegerValue() ? resolved.getValueAsInteger() : 0;
}

void VXPlayerController::stepScript()
{
    mMainController->log("VXPlayer::stepScript %d", mStep);
    // Cleared first, since the loop goes on for as long as no step sets an input to wait for.
    mExpectedInput = 0;
    while (mExpectedInput == 0) {
        // Advanced before the lookup: with mStep at 4, this call runs rule set 5 and, if that one
        // waits for nothing, 6.
        ++mStep;
        RuleSetData* ruleSet = mScript ? mScript->getRuleSet(mStep) : nullptr;
        // The script has ended or none is loaded. The expected input stays 0, so later inputs are
        // accepted.
        if (!ruleSet)
            return;
        Player* player = mMainController->getPlayer(mPlayerID);
        EvaluationEnvironment environment;
        environment.setGame(mMainController);
        environment.setPlayer(player);
        environment.setOriginCard(player ? player->getHolderCard() : nullptr);
        environment.setCurrentEvaluationState(kEvaluatingEffects);
        ValueData result;
        // A failed rule set is only logged; the commands it had gathered still run, and the loop
        // goes on.
        if (!ruleSet->evaluate(result, &environment) || (result.isBooleanValue() && !result.getValueAsBoolean()))
            logError("Failed evaluation for rule in stepScript %d", mStep);
        CommandObjectList commands;
        environment.getEffectCommandObjects(commands);
        GameTurn* turn = mMainController->getCurrentTurn();
        StateMachine* machine = turn ? turn->findCurrentStateMachine() : nullptr;
        auto* orders =
            dynamic_cast<VXSimultaneousQueuedPlayState*>(machine ? machine->getCurrentState() : nullptr);
        // In the simultaneous play state, the state itself runs the commands and the synch they
        // may cause is delivered at once. Without a turn, a state machine or that state, they run
        // directly here.
        if (orders) {
            orders->runScriptedCommands(commands);
            mMainController->handleSynch();
        } else {
            runCommands(commands);
        }
    }
}

// Replacement commands take the place of the rest; otherwise the follow-ups
// run first. Each command is deleted once it has run.
void VXPlayerController::runCommands(CommandObjectList commands)
{
    // The queue owns its commands. With A and B waiting, follow-ups X and Y of A give X, Y, B; a
    // replacement R of A instead deletes B, X and Y and leaves R alone.
    std::deque<CommandObject*> waiting(commands.begin(), commands.end());
    while (!waiting.empty()) {
        std::unique_ptr<CommandObject> command(waiting.front());
        waiting.pop_front();
        CommandResult result;
        command->doCommand(result);
        const CommandObjectList& replacements = result.getReplacementCommands();
        if (!replacements.empty()) {
            for (CommandObject* dropped : waiting)
                delete dropped;
            for (CommandObject* dropped : result.getFollowUpCommands())
                delete dropped;
            waiting.assign(replacements.begin(), replacements.end());
        } else {
            const CommandObjectList& followUps = result.getFollowUpCommands();
            waiting.insert(waiting.begin(), followUps.begin(), followUps.end());
        }
        // The pointers now belong to the queue or are deleted, so the result must not keep them.
        result.clearReplacementCommands();
        result.clearFollowUpCommands();
    }
}
