/*
 * Keeps the nested steps of a game turn on a stack and hands inputs and queries to the step on
 * top. A push links and enters the new state, a pop leaves the top and restores the one beneath,
 * so control nests much like function calls. Evaluation environments and return-value maps sit on
 * two further stacks that are pushed and popped separately; only clearStates ties two stacks
 * together. Saving writes the states and the return-value maps but not the environments, and
 * reading rebuilds the states in two passes, first the objects and then their contents. The game
 * must be set, or be found by its id, before states are read.
 */
#include "common/state/statemachine.h"

#include "common/all/binarystream.h"
#include "common/all/bytebuffer.h"
#include "common/all/componentfactory.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/actionplayedstate.h"
#include "common/state/handleresponsestate.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/statemachinestate.h"

#include <algorithm>
#include <utility>

namespace {

// Empties the registry of recreated states when a read ends, whether it
// completes or fails, so that it never hands out a state deleted later.
class StateRegistryReset
{
public:
    explicit StateRegistryReset(std::map<int32_t, StateMachineState*>& registry) : mRegistry(registry) {}
    ~StateRegistryReset() { mRegistry.clear(); }
    StateRegistryReset(const StateRegistryReset&) = delete;
    StateRegistryReset& operator=(const StateRegistryReset&) = delete;

private:
    std::map<int32_t, StateMachineState*>& mRegistry;
};

} // namespace

StateMachine::StateMachine() = default;

// The order matters to destructors that look back at the machine: the states go while the
// environments still exist, but they already see a null game and no return-value maps. No state's
// leaveState runs here.
StateMachine::~StateMachine()
{
    mReturnValueStack.clear();
    mGame = nullptr;
    deleteStates();
    mEnvironmentStack.clear();
    mStateStackMap.clear();
}

HandleResponseState* StateMachine::createHandleResponseState()
{
    return new HandleResponseState(this);
}

// Event emission
ProcessEventEmissionState* StateMachine::createProcessEventEmissionState()
{
    return new ProcessEventEmissionState(this);
}

// Goes through the virtual factory above, so a derived machine's own kind of emission state
// receives the event id as well.
ProcessEventEmissionState* StateMachine::createEventEmissionFor(int32_t eventID)
{
    ProcessEventEmissionState* emission = createProcessEventEmissionState();
    emission->setEventID(eventID);
    return emission;
}

// Card plays
ActionPlayedState* StateMachine::createActionPlayedState()
{
    return new ActionPlayedState(this);
}

// The old top is read before the new state goes on the stack, since afterwards getCurrentState
// would answer the new state itself. The state is already current when its enterState runs, so a
// state pushed from inside enterState gets this one as its previous state.
bool StateMachine::pushState(StateMachineState* state)
{
    hv_assert(state);
    StateMachineState* previous = getCurrentState();
    mStateStack.emplace_back(state);
    state->setPreviousState(previous);
    return state->enterState();
}

// With the stack A, B the pop removes B and answers A's restoreState; with A alone it answers
// true.
bool StateMachine::popState()
{
    // Measured before the top leaves, because leaveState may itself push. If the last state pushes
    // C while leaving, C has just been entered by that push, and the false value here keeps it
    // from being restored on top of that.
    const bool uncovers = mStateStack.size() >= 2;
    removeTopState();
    StateMachineState* uncovered = getCurrentState();
    return uncovers && uncovered ? uncovered->restoreState() : true;
}

bool StateMachine::discardTopState()
{
    removeTopState();
    return true;
}

void StateMachine::removeTopState()
{
    // The text names the condition that was met, not the one required. The test stands before
    // back() and pop_back(), which are undefined on an empty vector.
    if (mStateStack.empty())
        hvAssertFailed("mStateStack.size() == 0", __FILE__, __LINE__);
    // The local pointer keeps the state alive after its slot is gone. Its leaveState therefore
    // runs with the state below as the current one and may push or pop without touching the state
    // that is leaving; the deletion follows when this function returns.
    std::unique_ptr<StateMachineState> top = std::move(mStateStack.back());
    mStateStack.pop_back();
    top->leaveState();
}

bool StateMachine::clearStates()
{
    // The count is taken first because deleteStates empties the vector. With three states and five
    // environments, two environments remain; with fewer environments than states the surplus pops
    // do nothing.
    const size_t count = mStateStack.size();
    deleteStates();
    for (size_t i = 0; i < count; ++i)
        popEnvironment();
    return true;
}

void StateMachine::deleteStates()
{
    // Resetting one by one fixes the order of deletion as bottom first, which clear() by itself
    // does not promise. While the lower states are being destroyed, getCurrentState still answers
    // the top one.
    for (auto& state : mStateStack)
        state.reset();
    mStateStack.clear();
}

// The current state is derived from the vector each time, so there is no second pointer to keep in
// step with pushes and pops.
StateMachineState* StateMachine::getCurrentState() const
{
    return mStateStack.empty() ? nullptr : mStateStack.back().get();
}

StateMachineState* StateMachine::currentStateOrFail() const
{
    StateMachineState* state = getCurrentState();
    if (!state)
        hvAssertFailed("mCurrentState", __FILE__, __LINE__);
    return state;
}

StateMachineState* StateMachine::findState(int32_t stateID) const
{
    StateMachineState* current = getCurrentState();
    if (current && current->getStateID() == stateID)
        return current;
    for (const auto& state : mStateStack) {
        if (state->getStateID() == stateID)
            return state.get();
    }
    // The registry has entries only while readStates runs; at other times this lookup finds
    // nothing.
    const auto found = mStateStackMap.find(stateID);
    return found == mStateStackMap.end() ? nullptr : found->second;
}

// Walks up from the bottom and compares the pointer before the id, so the given state never
// matches itself. On a stack with the ids 1, 4, 7 and the state of id 7 given, asking for 4 finds
// the middle state and asking for 7 answers null.
StateMachineState* StateMachine::findStateBelow(int32_t stateID, const StateMachineState* state) const
{
    for (const auto& below : mStateStack) {
        if (below.get() == state)
            return nullptr;
        if (below->getStateID() == stateID)
            return below.get();
    }
    return nullptr;
}

bool StateMachine::isOwnedByAResponseState(const CommandObject* command) const
{
    return std::any_of(mStateStack.begin(), mStateStack.end(), [command](const auto& state) {
        // The cast gives null for states of other kinds, which are passed over.
        const auto* responses = dynamic_cast<const HandleResponseState*>(state.get());
        return responses && responses->ownsCommand(command);
    });
}

// A stack of A, B, C yields A, B, C, C, so a caller that handles the entries one by one meets the
// top twice. The pointers stay owned by the machine and are good only until their states are
// popped or deleted.
void StateMachine::collectStates(std::vector<StateMachineState*>& states) const
{
    states.clear();
    for (const auto& state : mStateStack)
        states.push_back(state.get());
    if (StateMachineState* current = getCurrentState())
        states.push_back(current);
}

bool StateMachine::pushEnvironment(EvaluationEnvironment* ee)
{
    hv_assert(ee);
    mEnvironmentStack.emplace_back(ee);
    // Checked after the push, so the environment already belongs to the machine when the check
    // fails and the caller must not delete it.
    hv_assert_quoted(getCurrentEnvironment()->getGame(), "mCurrentEnvironment->getGame()");
    return true;
}

// Unlike popReturnValueMap, this answers the environment uncovered, not the one removed, which is
// deleted. Null can mean either that the stack was empty already or that its last environment has
// just gone.
EvaluationEnvironment* StateMachine::popEnvironment()
{
    if (mEnvironmentStack.empty())
        return nullptr;
    mEnvironmentStack.pop_back();
    return getCurrentEnvironment();
}

EvaluationEnvironment* StateMachine::getCurrentEnvironment() const
{
    return peekEnvironment();
}

EvaluationEnvironment* StateMachine::peekEnvironment() const
{
    return mEnvironmentStack.empty() ? nullptr : mEnvironmentStack.back().get();
}

// The lower environments are visited too, since each becomes current again once those above it are
// popped.
void StateMachine::forgetCard(const Card* card)
{
    for (const auto& environment : mEnvironmentStack)
        environment->forgetCard(card);
}

bool StateMachine::pushReturnValueMap(ReturnValueMap* rvm)
{
    hv_assert(rvm);
    mReturnValueStack.emplace_back(rvm);
    return true;
}

ReturnValueMap* StateMachine::popReturnValueMap()
{
    if (mReturnValueStack.empty())
        return nullptr;
    // Released before pop_back, which would otherwise delete the map about to be handed to the
    // caller.
    ReturnValueMap* top = mReturnValueStack.back().release();
    mReturnValueStack.pop_back();
    return top;
}

ReturnValueMap* StateMachine::peekReturnValueMap() const
{
    return mReturnValueStack.empty() ? nullptr : mReturnValueStack.back().get();
}

ReturnValueMap* StateMachine::takeReturnValueMapWithKey(int32_t key)
{
    const auto found = std::find_if(mReturnValueStack.rbegin(), mReturnValueStack.rend(),
                                    [key](const auto& map) { return map->hasKey(key); });
    if (found == mReturnValueStack.rend())
        return nullptr;
    ReturnValueMap* taken = found->release();
    // A reverse iterator's base() points one element further towards the top, hence the step with
    // next. For the maps A, B, C with the key in B, found.base() is C and next(found).base() is B,
    // so B's slot is erased and A, C remain. The slot was emptied by release, so erasing it
    // deletes no map.
    mReturnValueStack.erase(std::next(found).base());
    return taken;
}

// The map must already be off the stack, or it would be deleted twice. Null is accepted, so the
// result of a pop on an empty stack can be passed on unchecked.
void StateMachine::deleteReturnValueMap(ReturnValueMap* map)
{
    delete map;
}

void StateMachine::clearReturnValueMaps()
{
    mReturnValueStack.clear();
}

GameTurn* StateMachine::getCurrentTurn() const
{
    hv_assert(mGame);
    return mGame->getCurrentTurn();
}

Player* StateMachine::getActivePlayer() const
{
    GameTurn* turn = getCurrentTurn();
    hv_assert(turn);
    Player* activePlayer = turn->getActivePlayer();
    hv_assert(activePlayer);
    return activePlayer;
}

bool StateMachine::advancePhase()
{
    hv_assert(mGame);
    hv_assert(mGame->getCurrentTurn());
    return mGame->getCurrentTurn()->advancePhase();
}

// Input

bool StateMachine::cardPlayed(int32_t playerID, int32_t cardID)
{
    // The state is looked up afresh on each call, so when one input pushes or pops a state, the
    // next input reaches the new top.
    return currentStateOrFail()->cardPlayed(playerID, cardID);
}

bool StateMachine::cardIntroduced(int32_t playerID, int32_t cardID)
{
    return currentStateOrFail()->cardIntroduced(playerID, cardID);
}

bool StateMachine::beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs)
{
    return currentStateOrFail()->beginCardPlayed(playerID, cardID, targetIDs);
}

bool StateMachine::actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID)
{
    return currentStateOrFail()->actionPlayed(playerID, cardID, actionID);
}

bool StateMachine::cardSelected(int32_t playerID, int32_t cardID)
{
    return currentStateOrFail()->cardSelected(playerID, cardID);
}

bool StateMachine::cardDeselected(int32_t playerID, int32_t cardID)
{
    return currentStateOrFail()->cardDeselected(playerID, cardID);
}

bool StateMachine::playAreaSelected(int32_t playerID, int32_t playAreaID)
{
    return currentStateOrFail()->playAreaSelected(playerID, playAreaID);
}

bool StateMachine::tokensMoved(int32_t first, int32_t second, int32_t third)
{
    return currentStateOrFail()->tokensMoved(first, second, third);
}

bool StateMachine::donePushed(int32_t playerID)
{
    return currentStateOrFail()->donePushed(playerID);
}

bool StateMachine::passPushed(int32_t playerID)
{
    return currentStateOrFail()->passPushed(playerID);
}

bool StateMachine::buttonPressed(int32_t playerID, int32_t buttonID)
{
    return currentStateOrFail()->buttonPressed(playerID, buttonID);
}

bool StateMachine::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    return currentStateOrFail()->buttonPressedWithString(playerID, buttonID, text);
}

bool StateMachine::stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second)
{
    return currentStateOrFail()->stateSpecificMessage(playerID, first, second);
}

bool StateMachine::deckSetUpForPlayer(int32_t playerID)
{
    return currentStateOrFail()->deckSetUpForPlayer(playerID);
}

bool StateMachine::dragStopped(int32_t playerID, int32_t cardID)
{
    return currentStateOrFail()->dragStopped(playerID, cardID);
}

bool StateMachine::synchPointReached(int32_t playerID)
{
    return currentStateOrFail()->synchPointReached(playerID);
}

// An empty stack is an ordinary case here and in endState, so neither goes through
// currentStateOrFail.
bool StateMachine::updateState()
{
    StateMachineState* state = getCurrentState();
    return state ? state->updateState() : true;
}

bool StateMachine::endState()
{
    StateMachineState* state = getCurrentState();
    return state ? state->endState() : false;
}

// The play in progress

int32_t StateMachine::getCurrentActionCardID()
{
    return currentStateOrFail()->getCurrentActionCardID();
}

int32_t StateMachine::getCurrentActionPlayerID()
{
    return currentStateOrFail()->getCurrentActionPlayerID();
}

int32_t StateMachine::getCurrentActionID()
{
    return currentStateOrFail()->getCurrentActionID();
}

int32_t StateMachine::spareQuery1()
{
    return currentStateOrFail()->spareQuery1();
}

int32_t StateMachine::getPlayedCardID()
{
    return currentStateOrFail()->getPlayedCardID();
}

int32_t StateMachine::getWhatCardSelected()
{
    return currentStateOrFail()->getWhatCardSelected();
}

int32_t StateMachine::getWhatCardSelectedWithText(int32_t text)
{
    return currentStateOrFail()->getWhatCardSelectedWithText(text);
}

int32_t StateMachine::spareQuery2()
{
    return currentStateOrFail()->spareQuery2();
}

int32_t StateMachine::getWhatCardSelected2()
{
    return currentStateOrFail()->getWhatCardSelected2();
}

int32_t StateMachine::getWhatCardSelected2WithText(int32_t text)
{
    return currentStateOrFail()->getWhatCardSelected2WithText(text);
}

int32_t StateMachine::spareQuery3()
{
    return currentStateOrFail()->spareQuery3();
}

int32_t StateMachine::spareQuery4()
{
    return currentStateOrFail()->spareQuery4();
}

int32_t StateMachine::spareQuery5()
{
    return currentStateOrFail()->spareQuery5();
}

int32_t StateMachine::getTokenType()
{
    return currentStateOrFail()->getTokenType();
}

int32_t StateMachine::getTokenNumber()
{
    return currentStateOrFail()->getTokenNumber();
}

bool StateMachine::currentStateHasHints()
{
    return currentStateOrFail()->hasHints();
}

void StateMachine::updateHints(std::vector<Player*>& players)
{
    currentStateOrFail()->updateHints(players);
}

// The texts are copied and also go into the archive, so repeatPhaseDialog can still show them
// after a restore.
void StateMachine::savePhaseDialog(const std::string& phaseName, const std::string& dialogText,
                                   const std::string& button1, const std::string& button2,
                                   const std::string& waitText)
{
    mSavedPhaseName = phaseName;
    mSavedPhaseDialogText = dialogText;
    mSavedButton1 = button1;
    mSavedButton2 = button2;
    mSavedWaitDialogText = waitText;
}

void StateMachine::repeatPhaseDialog()
{
    // The leading 0 stands for every player in place of a single player's id.
    currentStateOrFail()->showPhaseDialog(0, mSavedPhaseName, mSavedPhaseDialogText, mSavedButton1, mSavedButton2,
                                          mSavedWaitDialogText);
}

// The top state appears twice, on the first line and as the last entry of the list, which runs
// from the bottom up.
void StateMachine::dumpStates(std::string& text) const
{
    text.clear();
    const StateMachineState* current = getCurrentState();
    if (!current)
        return;
    text += "CurrentStateMachineState: " + current->getStateName() + "\n";
    text += "State Stack:\n";
    for (const auto& state : mStateStack)
        text += "State: " + state->getStateName() + "\n";
}

void StateMachine::logStates()
{
    const StateMachineState* current = getCurrentState();
    // Without a game there is no log to write to, so this returns quietly instead of asserting.
    if (!current || !mGame)
        return;
    mGame->logMessage("CurrentStateMachineState: %s", current->getStateName().c_str());
    mGame->logMessage("State Stack:");
    for (const auto& state : mStateStack)
        mGame->logMessage("State: %s", state->getStateName().c_str());
}

// The order of the fields is the format: reconstructComponentFromData reads them back in the same
// sequence, including the six texts, so a change here needs the same change there.
BinaryStream& StateMachine::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    hv_assert(mGame);
    stream.writeInt(mGame->getGameID());
    writeStates(stream);
    stream.writeInt(kStateStackMarker);
    writeElement(stream, mReturnValueStack);
    for (const std::string* text : {&mSavedStateName, &mSavedPhaseName, &mSavedPhaseDialogText, &mSavedWaitDialogText,
                                    &mSavedButton1, &mSavedButton2})
        stream.writeString(*text);
    // The counter is saved so that ids given out after a restore do not repeat those of restored
    // states: after a saved 12 the next id is 13.
    stream.writeInt(mTopStateID);
    return endWriting(stream);
}

// Each state is written into a buffer of its own: the class ids and the
// buffers by state id, then the ids of the stack, bottom first.
void StateMachine::writeStates(BinaryStream& stream) const
{
    std::map<int32_t, int32_t> classIDs;
    std::map<int32_t, ByteBuffer> buffers;
    std::vector<int32_t> stackIDs;
    for (const auto& state : mStateStack) {
        BinaryStream stateStream;
        state->convertComponentToData(stateStream);
        const uint8_t* bytes = nullptr;
        int32_t length = 0;
        stateStream.getData(bytes, length);
        const int32_t stateID = state->getStateID();
        classIDs[stateID] = state->getClassID();
        buffers[stateID].bytes.assign(bytes, bytes + length);
        mGame->log("Serializing State: %d, class: %d, size: %d", stateID, state->getClassID(), length);
        // The two maps are sorted by id and lose the stacking order, which this list keeps. A
        // RevealState with id 8 on top adds 8 with class 255 to classIDs, 8 with its bytes to
        // buffers, and 8 as the last entry here.
        stackIDs.push_back(stateID);
    }
    writeElement(stream, classIDs);
    writeElement(stream, buffers);
    writeElement(stream, stackIDs);
}

bool StateMachine::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    int32_t gameID = 0;
    hv_require_read(stream.readInt(gameID));
    // A game set beforehand takes precedence over the archived id. The id is read in both cases so
    // that the stream stands at the states.
    if (!mGame)
        mGame = Game::getGame(gameID);
    // Its states are bound to the machine's game: without one the read fails.
    hv_require_read(mGame);
    readStates(stream);
    int32_t marker = 0;
    hv_require_read(stream.readInt(marker));
    // A different value shows that the state section was not read up to its exact end, so nothing
    // after it could be trusted to line up.
    if (marker != kStateStackMarker)
        hvAssertFailed("foo == 666666", __FILE__, __LINE__);
    hv_require_read(readElement(stream, mReturnValueStack));
    for (std::string* text : {&mSavedStateName, &mSavedPhaseName, &mSavedPhaseDialogText, &mSavedWaitDialogText,
                              &mSavedButton1, &mSavedButton2})
        hv_require_read(stream.readString(*text));
    hv_require_read(stream.readInt(mTopStateID));
    return endReading(stream);
}

// The states are recreated by class id and stacked before any of them reads
// itself, so that each can find the state below it by id. The id list must
// name every recreated state exactly once: the stack owns them all.
void StateMachine::readStates(BinaryStream& stream)
{
    std::map<int32_t, int32_t> classIDs;
    std::map<int32_t, ByteBuffer> buffers;
    std::vector<int32_t> stackIDs;
    hv_require_read(readElement(stream, classIDs));
    hv_require_read(readElement(stream, buffers));
    hv_require_read(readElement(stream, stackIDs));

    // Lives until the function ends, so the registry is emptied on the failing exits below as
    // well.
    const StateRegistryReset registryReset(mStateStackMap);
    std::map<int32_t, std::unique_ptr<StateMachineState>> recreated;
    for (const auto& [stateID, classID] : classIDs) {
        std::unique_ptr<PersistentComponent> object(ComponentFactory::instance().create(classID));
        auto* state = dynamic_cast<StateMachineState*>(object.get());
        // A null object also casts to null, so this one test covers both a missing object and one
        // that is not a state. Until it passes, the unique_ptr still owns the object.
        if (!state)
            hvAssertFailed("mStateStackMap[smIter->first]", __FILE__, __LINE__);
        object.release();
        recreated[stateID].reset(state);
        mStateStackMap[stateID] = state;
        // The factory is given only the class id, so the state's own id and its machine have to be
        // supplied here, before it reads its contents.
        state->setStateID(stateID);
        state->setStateMachine(this);
        mGame->log("stateID: %d, Statename: %s", stateID, state->getStateName().c_str());
    }

    std::vector<std::unique_ptr<StateMachineState>> stack;
    for (int32_t stateID : stackIDs) {
        const auto found = recreated.find(stateID);
        // Moving a state out leaves a null behind, so a repeated id fails here: in the list 3, 8,
        // 3 the second 3 finds an empty pointer.
        hv_require_read(found != recreated.end() && found->second);
        stack.push_back(std::move(found->second));
    }
    // Catches recreated states the list leaves out: with 3 and 8 recreated but only 3 listed, 1 is
    // not 2 and the read fails. Up to this point the machine's old stack is untouched.
    hv_require_read(stack.size() == recreated.size());
    deleteStates();
    // The stack is assigned whole instead of being pushed state by state, so no enterState runs
    // again for a step that was entered before the save.
    mStateStack = std::move(stack);

    // Runs in ascending id order, which need not be the stacking order. A state reading itself can
    // find the others by id but cannot count on their contents having been read yet.
    for (auto& [stateID, buffer] : buffers) {
        const auto found = mStateStackMap.find(stateID);
        hv_require_read(found != mStateStackMap.end());
        BinaryStream stateStream;
        stateStream.setData(buffer.bytes.data(), static_cast<int32_t>(buffer.bytes.size()));
        buffer.bytes = {};
        hv_require_read(found->second->reconstructComponentFromData(stateStream));
    }
}
