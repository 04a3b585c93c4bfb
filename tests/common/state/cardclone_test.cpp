/*
 * Drives a CloneState through its runs and checks the traces in the game, the command, the message
 * queues and the log. startClone pushes the command's return value map and then the state. The
 * authority has finished when the push returns; a seat with server mode off stays in the state
 * until tell brings it a player, a next element number and a copy id. Cases in one test share a
 * game, so they undo the copy before the next one runs. The later tests cover missing parameters,
 * expiry, undo and storage.
 */
#include "common/command/movingcard.h"
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/storedstate.h"

#include "common/all/persistentio.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject_clone.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/state/clonestate.h"
#include "common/state/introducecardstate.h"
#include "testsupport/assertions.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Given to the environment as its alternate duration in SetUp and again to expireCommands, so the
// two have to stay the same value.
constexpr int32_t kCopyDuration = 7;
// The display action type that is looked for when the copy is attached to a card rather than to a
// pile.
constexpr int32_t kAttachedNotice = 114;
// Player 2's element counter when the copy is made, the copy's id and the
// next number the authority then names.
constexpr int32_t kCounterBeforeCopy = 213;
// An element id is the player number times 100000 plus the counter's number: player 2 with the
// counter moving from 213 to 214 gives 200214.
constexpr int32_t kCopyID = 2 * 100000 + 214;
constexpr int32_t kNextNumber = 215;

// The clone state with the cards of the tests, which go where they are
// moved.
class MovingCloneState : public CloneState
{
public:
    using CloneState::CloneState;

protected:
    // The state asks this hook for the card object, so the copy is of the same class as the cards
    // that addMovingCard makes.
    Card* createCloneCard() override { return new MovingCard; }
};

// Player 1's Mirror lies in player 1's hand; a clone command of its play
// copies it for player 2, whose element counter stands at 213. This side is
// the authority of an online match unless a test says otherwise.
class CloneStateTest : public PlayStateTest
{
protected:
    // The order matters: the base fixture supplies the game, the machine and the bottom state, and
    // the environment must name the card, the player and the duration before the command is built
    // from it. Setting the counter fixes the id that the copy will get.
    void SetUp() override
    {
        PlayStateTest::SetUp();
        setTestNetworkDefaults();
        mGame.setMyPlayerID(1);
        mGame.setServerMode(true);
        mArchetypeID = addDefinition();
        mOrigin = addMovingCard(&mGame, 1, mArchetypeID);
        mOrigin->moveTo(hand(), kPlayAreaContainmentType);
        EvaluationEnvironment* environment = mBottom->getEnvironment();
        environment->setOriginCard(mOrigin);
        environment->setPlayer(mGame.getPlayer(2));
        environment->setAlternateDuration(kCopyDuration);
        mCommand = new CommandObject_Clone(environment);
        mGame.setElementCounter(2, kCounterBeforeCopy);
    }

    // The command belongs to the fixture. A test that deletes it or hands it on sets mCommand to
    // null, which makes the delete here harmless. The definition store is a singleton and is
    // destroyed so that the Mirror does not reach the next test.
    void TearDown() override
    {
        delete mCommand;
        ArchetypeDB::destroyInstance();
    }

    // The archetype's id is computed from its data, so the properties are set and handed over
    // first. The unique_ptr lets go of the archetype only after the cache has been given it.
    static int32_t addDefinition()
    {
        auto archetype = std::make_unique<Archetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(1));
        data->setProperty(Archetype::kCardNumberKey, integerValue(5));
        data->setProperty(Archetype::kTitleKey, stringValue("Mirror"));
        archetype->setFormatSpecificData(std::move(data));
        archetype->computeArchetypeID();
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
        return archetype.release()->getArchetypeID();
    }

    PilePlayArea* hand() const { return mGame.getPlayer(1)->getPlayArea()->getHand(); }

    // The clone state, pushed with the command's map.
    bool startClone()
    {
        // The map has to lie on the machine before the state is pushed, because the state looks
        // for its parameters there on entry and asserts when there is no map.
        mMachine->pushReturnValueMap(mCommand->takeReturnValueMap());
        // On the authority's side the state has left the machine when pushState returns, so mState
        // is compared only in tests where the seat waits.
        mState = new MovingCloneState(mMachine);
        return mMachine->pushState(mState);
    }

    // The authority's word as the machine hands it to the current state.
    bool tell(int32_t playerID, const ValueData& first, const ValueData& second)
    {
        // Only the addresses of the two values are passed, which is enough for temporaries: they
        // live until the call is over.
        return mMachine->stateSpecificMessage(playerID, &first, &second);
    }

    // The copy under the id: a card of player 2 of the Mirror's definition,
    // in play where the Mirror lies.
    void expectCopy(int32_t cloneID, const PlayElement* place)
    {
        // The cast gives null both for an unknown id and for an element that is no card, so one
        // check covers the two. The assertion ends this helper only, not the calling test.
        auto* copy = dynamic_cast<Card*>(mGame.getPlayElement(cloneID));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getElementID(), cloneID);
        EXPECT_EQ(copy->getPlayerID(), 2);
        EXPECT_EQ(copy->getArchetypeID(), mArchetypeID);
        EXPECT_TRUE(copy->isInPlay());
        EXPECT_EQ(copy->getContainingElement(), place);
        // The command has to be alive here, since it must have recorded the id of the copy as
        // well.
        EXPECT_EQ(mCommand->getCloneCardID(), cloneID);
    }

    // The (player, number 1, number 2) of the state-specific messages queued
    // for the player.
    std::vector<std::vector<int32_t>> takeMessages(int32_t playerID)
    {
        // Popping until the queue is empty means that a second call sees only what was queued in
        // between. For the usual copy the result is one entry, 2, 215, 200214: the copying player,
        // the next number and the copy's id.
        std::vector<std::vector<int32_t>> messages;
        while (GameCommand* command = mGame.popOutgoingCommand(playerID)) {
            // A popped command belongs to the caller, and this frees it at the end of each turn,
            // after its numbers have been read.
            const std::unique_ptr<GameCommand> owned(command);
            const auto* message = dynamic_cast<GameCommand_StateSpecificMessage*>(command);
            EXPECT_NE(message, nullptr) << command->getClassName();
            if (message)
                messages.push_back({message->getPlayerID(), message->getValue1()->getValueAsInteger(),
                                message->getValue2()->getValueAsInteger()});
        }
        return messages;
    }

    // Looks for the text anywhere in the log, so the beginning of a line is enough when its end
    // varies, as after an open bracket.
    bool logHas(const std::string& line) { return mGame.generalLog().find(line) != std::string::npos; }

    int32_t mArchetypeID = 0;
    // A test that removes this card from the game deletes it itself.
    Card* mOrigin = nullptr;
    CommandObject_Clone* mCommand = nullptr;
    // Not owned here: the machine holds the state once it has been pushed.
    MovingCloneState* mState = nullptr;
};

// A seat that is not the authority.
class WaitingCloneTest : public CloneStateTest
{
protected:
    // The base SetUp turns server mode on, so it can be turned off only afterwards.
    void SetUp() override
    {
        CloneStateTest::SetUp();
        mGame.setServerMode(false);
    }
};

} // namespace

TEST_F(CloneStateTest, TheAuthorityCopiesTheCardAtOnceAndTellsEverySeatTheIdItUsed)
{
    // The bearer uses the same definition and also lies in player 1's hand; only its being the
    // place of the Mirror sets the second case apart.
    Card* bearer = addMovingCard(&mGame, 1, mArchetypeID);
    bearer->moveTo(hand(), kPlayAreaContainmentType);
    const struct {
        const char* name;
        PlayElement* place;
    } places[] = {{"in a pile", hand()}, {"borne by a card", bearer}};
    for (const auto& testCase : places) {
        SCOPED_TRACE(testCase.name);
        mOrigin->attachTo(testCase.place);
        // The list holds plain pointers, so they are deleted before it is cleared. Emptying it now
        // makes sure that a notice found later comes from the copy and not from attaching the
        // Mirror.
        for (DisplayAction* action : mGame.getDisplayActions())
            delete action;
        mGame.getDisplayActions().clear();
        const StackBalance balance(*mMachine);

        EXPECT_TRUE(startClone());

        // The state was entered, made the copy and left again within the one push, so the bottom
        // state is current once more.
        EXPECT_EQ(mMachine->getCurrentState(), mBottom);
        EXPECT_EQ(mGame.getElementCounter(2), kCounterBeforeCopy + 1);
        expectCopy(kCopyID, testCase.place);
        // The counter now stands at 214, so the number named is 215. Both queues get the same
        // message, that of the authority's own seat included.
        const std::vector<std::vector<int32_t>> told{{2, kNextNumber, kCopyID}};
        EXPECT_EQ(takeMessages(1), told);
        EXPECT_EQ(takeMessages(2), told);
        // Only a card that bears the copy is told of it.
        bool attachedNotice = false;
        for (const DisplayAction* action : mGame.getDisplayActions())
            attachedNotice = attachedNotice || action->getType() == kAttachedNotice;
        EXPECT_EQ(attachedNotice, testCase.place == bearer);

        // The next case copies from the same counter again.
        mCommand->undoCommand();
        // startClone took the map out of this command, so the next case needs a new command with a
        // map of its own.
        delete mCommand;
        mCommand = new CommandObject_Clone(mBottom->getEnvironment());
        mGame.setElementCounter(2, kCounterBeforeCopy);
    }
}

TEST_F(CloneStateTest, AStandaloneCopyWaitsForNothingAndSendsNothing)
{
    // Server mode is still on from SetUp; the standalone setting alone must keep the queues empty.
    mGame.setStandaloneGame(true);
    const StackBalance balance(*mMachine);
    EXPECT_TRUE(startClone());
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    expectCopy(kCopyID, hand());
    EXPECT_EQ(mGame.peekOutgoingCommand(1), nullptr);
    EXPECT_EQ(mGame.peekOutgoingCommand(2), nullptr);
}

// Without the card to copy there is no copy, and the seats are told so; a
// command that has gone leaves the copy in play, but the seats are told and
// nobody waits.
TEST_F(CloneStateTest, TheAuthorityGoesOnWithoutTheCardOrTheCommand)
{
    const StackBalance balance(*mMachine);
    // The state finds the card through the game, so taking it out is enough to leave nothing to
    // copy. The object itself outlives this and is deleted below.
    mOrigin->removeFromGame();
    EXPECT_TRUE(startClone());
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    EXPECT_EQ(mCommand->getCloneCardID(), 0);
    EXPECT_EQ(mGame.getPlayElement(kCopyID), nullptr);
    // No copy means no number used: the counter stays at 213, the next number is 214, and the id 0
    // stands for no copy.
    EXPECT_EQ(takeMessages(2), (std::vector<std::vector<int32_t>>{{2, kCounterBeforeCopy + 1, 0}}));
    // Empties the other seat's queue as well before the second half.
    takeMessages(1);
    delete mOrigin;

    mOrigin = addMovingCard(&mGame, 1, mArchetypeID);
    mOrigin->moveTo(hand(), kPlayAreaContainmentType);
    mBottom->getEnvironment()->setOriginCard(mOrigin);
    delete mCommand;
    mCommand = new CommandObject_Clone(mBottom->getEnvironment());
    // The map is taken before the command is deleted, so the state is entered with the id of a
    // command that can no longer be found.
    mMachine->pushReturnValueMap(mCommand->takeReturnValueMap());
    delete mCommand;
    // Keeps TearDown from deleting the command a second time.
    mCommand = nullptr;
    // With 213 set again the second half can expect the id 200214 and the next number 215.
    mGame.setElementCounter(2, kCounterBeforeCopy);

    EXPECT_TRUE(mMachine->pushState(new MovingCloneState(mMachine)));
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    EXPECT_TRUE(logHas("CloneState::enterState couldn't get commandobject!! ("));
    EXPECT_NE(mGame.getPlayElement(kCopyID), nullptr);
    // The missing command changes only what can be recorded in it; the message is the same as for
    // an ordinary copy.
    EXPECT_EQ(takeMessages(2), (std::vector<std::vector<int32_t>>{{2, kNextNumber, kCopyID}}));
}

TEST_F(WaitingCloneTest, AWaitingSeatMakesTheSameCopyUnderTheAuthoritysId)
{
    // The counter follows the authority's, which stands at 214 after the
    // copy, and never goes back.
    const struct {
        // The counter becomes the larger of its own value and the next number less one. With 215
        // named, 210 rises to 214, 214 stays, and 220 stays because it is already ahead.
        int32_t counter;
        int32_t expected;
    } cases[] = {{210, 214}, {214, 214}, {220, 220}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.counter);
        mGame.setElementCounter(2, testCase.counter);
        const StackBalance balance(*mMachine);
        // An assertion that ends the test, because what follows needs the state to be on the
        // machine.
        ASSERT_TRUE(startClone());
        EXPECT_EQ(mMachine->getCurrentState(), mState);
        // Until the word comes the seat must not make a copy on its own, as the id is the
        // authority's to choose.
        EXPECT_EQ(mGame.getPlayElement(kCopyID), nullptr);

        EXPECT_TRUE(tell(2, integerValue(kNextNumber), integerValue(kCopyID)));

        EXPECT_EQ(mMachine->getCurrentState(), mBottom);
        EXPECT_EQ(mGame.getElementCounter(2), testCase.expected);
        expectCopy(kCopyID, hand());
        // The text has to match the log letter for letter.
        EXPECT_TRUE(logHas("element 200214 added succsessfully to player 2"));

        // Frees the id 200214; otherwise the next case would be refused for an id that is taken.
        mCommand->undoCommand();
        delete mCommand;
        mCommand = new CommandObject_Clone(mBottom->getEnvironment());
    }
}

TEST_F(WaitingCloneTest, TheAuthorityHavingMadeNoCopyTheSeatMakesNone)
{
    const StackBalance balance(*mMachine);
    ASSERT_TRUE(startClone());
    // The id 0 is accepted as an answer and ends the wait. The next number 214 less one is 213, so
    // the counter does not move.
    EXPECT_TRUE(tell(2, integerValue(kCounterBeforeCopy + 1), integerValue(0)));
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    EXPECT_EQ(mCommand->getCloneCardID(), 0);
    EXPECT_EQ(mGame.getElementCounter(2), kCounterBeforeCopy);
    EXPECT_EQ(mGame.getPlayElement(kCopyID), nullptr);
}

// Only the copying player's word with an unused id of that player's range
// that the authority has handed out makes the copy; anything else is refused
// and the state waits on.
TEST_F(WaitingCloneTest, AWaitingSeatRefusesACopyItCannotTrust)
{
    // The number 100 lies below the next number 215 and within player 2's range, so being in use
    // is the only ground for refusing it.
    constexpr int32_t taken = 2 * 100000 + 100;
    auto* takenCard = new Card;
    takenCard->addCardToGame(&mGame, 2, taken);
    // Each row departs from the good word, player 2 with 215 and 200214, and expects the log line
    // of the check it fails. The ids of player 2 lie strictly between 200000 and 300000, and the
    // number within the id must be below the next number: 200215 fails because 215 is not below
    // 215. In the row with a next number of 0 the id is 0 too, which shows that the number is
    // checked even when no copy is announced.
    const struct {
        const char* name;
        int32_t playerID;
        ValueData first;
        ValueData second;
        const char* line;
    } cases[] = {
        {"another player's copy", 1, integerValue(kNextNumber), integerValue(kCopyID),
         "CloneState::stateSpecificMessage player != mPlayerID! (2)"},
        {"an id that is no integer", 2, integerValue(kNextNumber), stringValue("200214"),
         "refused the clone: a value that is no integer (2)"},
        {"no next number", 2, stringValue("215"), integerValue(kCopyID),
         "refused the clone: a value that is no integer (2)"},
        {"another player's range", 2, integerValue(kNextNumber), integerValue(100214),
         "refused the clone: an element id outside the player's range (100214)"},
        {"the range's base", 2, integerValue(kNextNumber), integerValue(200000),
         "refused the clone: an element id outside the player's range (200000)"},
        {"past the range", 2, integerValue(kNextNumber), integerValue(300000),
         "refused the clone: an element id outside the player's range (300000)"},
        {"a number not handed out", 2, integerValue(kNextNumber), integerValue(200215),
         "refused the clone: an element id the authority has not handed out (200215)"},
        {"a taken id", 2, integerValue(kNextNumber), integerValue(taken),
         "refused the clone: an element id that is taken (200100)"},
        {"a next number of 0", 2, integerValue(0), integerValue(0),
         "refused the clone: a next element number outside the player's range (0)"},
        {"a next number past the range", 2, integerValue(100001), integerValue(kCopyID),
         "refused the clone: a next element number outside the player's range (100001)"},
    };
    // One state serves for all the rows, so each refusal also has to leave it fit to hear the next
    // word.
    ASSERT_TRUE(startClone());
    const int32_t counter = mGame.getElementCounter(2);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const StackBalance balance(*mMachine);
        // A refusal returns false and changes nothing: the state, the counter and the command's
        // copy id are compared after each row.
        EXPECT_FALSE(tell(testCase.playerID, testCase.first, testCase.second));
        EXPECT_TRUE(logHas(testCase.line));
        EXPECT_EQ(mMachine->getCurrentState(), mState);
        EXPECT_EQ(mGame.getElementCounter(2), counter);
        EXPECT_EQ(mCommand->getCloneCardID(), 0);
    }
    // The taken id is left out of this list because a card does stand under it; that it is still
    // the same card is checked next.
    for (const int32_t unmade : {kCopyID, 100214, 200000, 300000, 200215})
        EXPECT_EQ(mGame.getPlayElement(unmade), nullptr) << unmade;
    EXPECT_EQ(mGame.getPlayElement(taken), takenCard);
    // The authority's true word is still taken.
    EXPECT_TRUE(tell(2, integerValue(kNextNumber), integerValue(kCopyID)));
    expectCopy(kCopyID, hand());
}

// As the authority, which copies without the command, the seat makes the
// copy and follows the counter; it then waits on.
TEST_F(WaitingCloneTest, AWaitingSeatWithoutTheCommandStillMakesTheCopy)
{
    ASSERT_TRUE(startClone());
    // The command goes after the state has been entered, so the state is left with an id that
    // leads to nothing when the word arrives.
    delete mCommand;
    mCommand = nullptr;
    // The result is false although the copy is made, so a caller cannot read false as proof that
    // nothing happened.
    EXPECT_FALSE(tell(2, integerValue(kNextNumber), integerValue(kCopyID)));
    EXPECT_TRUE(logHas("CloneState::stateSpecificMessage couldn't get commandobject!! ("));
    EXPECT_NE(mGame.getPlayElement(kCopyID), nullptr);
    // 215 less one is 214, the value that the authority's own counter has after the copy.
    EXPECT_EQ(mGame.getElementCounter(2), kNextNumber - 1);
    EXPECT_EQ(mMachine->getCurrentState(), mState);
    // The state still waits and nothing else will end it, so the test takes it off the machine.
    mMachine->popState();
}

TEST_F(WaitingCloneTest, AWaitingSeatWhoseOriginalIsGoneRecordsTheAuthoritysId)
{
    const StackBalance balance(*mMachine);
    // The original goes before the push, so the seat already waits without it.
    mOrigin->removeFromGame();
    ASSERT_TRUE(startClone());
    EXPECT_TRUE(tell(2, integerValue(kNextNumber), integerValue(kCopyID)));
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    EXPECT_EQ(mGame.getPlayElement(kCopyID), nullptr);
    // The command holds 200214 although no element has that id; code that reads the copy's id must
    // expect the lookup to give null.
    EXPECT_EQ(mCommand->getCloneCardID(), kCopyID);
    delete mOrigin;
    mOrigin = nullptr;
}

TEST_F(WaitingCloneTest, ARefusedCopyFromTheNetworkIsAnErrorOfTheMatch)
{
    ASSERT_TRUE(startClone());
    GameCommand_StateSpecificMessage message(&mGame);
    message.setPlayerID(2);
    message.setNumber1(kNextNumber);
    // The number 100214 lies in player 1's range while the message speaks for player 2; the rest
    // of the message is as it should be.
    message.setNumber2(100214);

    // Going through execute rather than tell shows what the refusal does to the match: the game is
    // over and the error log has an entry, whereas the state stays where it was.
    EXPECT_FALSE(message.execute());

    EXPECT_TRUE(logHas("refused the clone: an element id outside the player's range (100214)"));
    EXPECT_TRUE(mGame.isGameOver());
    EXPECT_NE(mLogs.read("hv_error.log").find("Game.cpp: 5524: "), std::string::npos);
    EXPECT_EQ(mMachine->getCurrentState(), mState);
    EXPECT_EQ(mGame.getPlayElement(100214), nullptr);
    mMachine->popState();
}

TEST_F(CloneStateTest, TheAuthorityTakesNoCopyFromAnotherSeat)
{
    // A read-back waiting state on the authority's side.
    mGame.setServerMode(false);
    // Pushed with server mode off, the state waits; turning the mode on afterwards gives an
    // authority that is still waiting, which a direct push would not.
    ASSERT_TRUE(startClone());
    mGame.setServerMode(true);
    // The same word makes a copy on a waiting seat, so it is the side alone that decides here.
    EXPECT_FALSE(tell(2, integerValue(kNextNumber), integerValue(kCopyID)));
    EXPECT_TRUE(logHas("refused the clone: the authority makes its copies itself (2)"));
    EXPECT_EQ(mGame.getPlayElement(kCopyID), nullptr);
    mMachine->popState();
}

TEST_F(CloneStateTest, ACopyNeedsEveryParameterOfItsMap)
{
    // Each round leaves out one key and sets the other two, so the assertion that fires can only
    // be about the missing one.
    for (int32_t missing : {kPlayerReturn, kCardPlayedReturn, kMultiActionCommandObjectReturn}) {
        SCOPED_TRACE(missing);
        auto* map = new ReturnValueMap;
        for (int32_t key : {kPlayerReturn, kCardPlayedReturn, kMultiActionCommandObjectReturn}) {
            // The value 1 is a mere filler: the round ends at the missing key.
            if (key != missing)
                map->setIntegerValue(key, 1);
        }
        mMachine->pushReturnValueMap(map);
        // The assertion is recognised by the text of its condition, so rewording the condition in
        // the state means changing it here.
        const std::string expression = missing == kPlayerReturn ? "returnValueMap->hasIntegerKey(kPlayerReturn)"
                                       : missing == kCardPlayedReturn
                                           ? "returnValueMap->hasIntegerKey(kCardPlayedReturn)"
                                           : "returnValueMap->hasIntegerKey(kMultiActionCommandObjectReturn)";
        EXPECT_HV_ASSERT(mMachine->pushState(new CloneState(mMachine)), expression);
        // The state is on the machine although its entry failed, and it has to go before the next
        // round pushes another.
        mMachine->discardTopState();
    }
    // Without a map the check of the map itself comes first, before any key is looked up.
    EXPECT_HV_ASSERT(mMachine->pushState(new CloneState(mMachine)), "returnValueMap");
    mMachine->discardTopState();
}

// The response state pushes the copy for the clone command and keeps the
// command for its duration; when that ends the copy leaves the game.
TEST_F(CloneStateTest, TheCloneCommandsCopyLastsForTheCommandsDuration)
{
    const StackBalance balance(*mMachine);
    HandleResponseState responses(mMachine);
    for (const int32_t classID : {CloneState::kClassID, IntroduceCardState::kClassID}) {
        // The state that getPushClass creates belongs to the caller and is not pushed here; only
        // its class is looked at.
        std::unique_ptr<StateMachineState> created(responses.getPushClass(classID));
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->getClassID(), classID);
    }
    // A standalone game lets the copy be made within the push, without a word from anyone.
    mGame.setStandaloneGame(true);
    auto* running = new HandleResponseState(mMachine);
    running->setCommands({mCommand});
    // The response state takes the command over, so the fixture gives up its pointer and the test
    // keeps one for reading.
    CommandObject_Clone* command = mCommand;
    mCommand = nullptr;

    // Run over a map of its own, as its creators do.
    mMachine->pushReturnValueMap(new ReturnValueMap);
    EXPECT_TRUE(mMachine->pushState(running));
    // The map pushed above is still there when the state has gone, and whoever pushed it removes
    // it.
    StateMachine::deleteReturnValueMap(mMachine->popReturnValueMap());

    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    EXPECT_TRUE(logHas("pushing state: CloneState"));
    // The id is kept in a local, so nothing needs the command once its duration has ended.
    const int32_t cloneID = command->getCloneCardID();
    EXPECT_EQ(cloneID, kCopyID);
    ASSERT_NE(mGame.getPlayElement(cloneID), nullptr);
    // The duration 7 is the one that SetUp gave the environment; ending it undoes the command, and
    // the copy goes with it.
    mGame.expireCommands(kCopyDuration);
    EXPECT_EQ(mGame.getPlayElement(cloneID), nullptr);
}

// Undoing the copy takes it out of play and out of every list of the game
// before it is deleted: saving and refreshing the hints meet nothing of it.
TEST_F(CloneStateTest, UndoingTheCopyLeavesNoListNamingIt)
{
    mGame.setStandaloneGame(true);
    const StackBalance balance(*mMachine);
    ASSERT_TRUE(startClone());
    auto* copy = dynamic_cast<Card*>(mGame.getPlayElement(kCopyID));
    ASSERT_NE(copy, nullptr);
    // An action of type 5 stays installed when its card merely leaves play.
    auto* kept = new Action;
    kept->setActionID(9701);
    kept->setActionType(5);
    ActionDB::instance().addToCache(kept);
    // From here to the lasting command, the copy is entered in one place of the game after
    // another: an installed action, the ignored cards, the turn's records, both target lists and
    // the commands with a duration.
    mGame.installAction(1, 27, copy, kept, kCopyID);
    mGame.addIgnoreActive(copy);
    mTurn->addPhaseCardPlayed(copy);
    mTurn->setLastOwnerCard(copy);
    EvaluationEnvironment* environment = mBottom->getEnvironment();
    // The first list also names the Mirror, which must stay; the second names the copy alone and
    // must end up empty.
    environment->setTarget1CardList({mOrigin, copy});
    environment->setTarget2CardList({copy});
    mGame.addCommandWithDuration(kCopyDuration, new JournalCommand(environment, mJournal, "lasting"), copy);
    // Drops what building the command may have written, so that the journal shows the undo alone.
    mJournal.clear();

    mCommand->undoCommand();

    EXPECT_EQ(mGame.getPlayElement(kCopyID), nullptr);
    // The lasting command hangs on the copy, so it is undone first and deleted after that.
    EXPECT_EQ(mJournal, (Journal{"undo lasting", "delete lasting"}));
    EXPECT_EQ(environment->getTarget1CardList(), CardList{mOrigin});
    EXPECT_TRUE(environment->getTarget2CardList().empty());
    EXPECT_EQ(mTurn->getLastOwnerCard(), nullptr);
    for (const auto& [eventID, entry] : mGame.getInstalledActions()) {
        // The records may stay in their lists, but they have to be blank and no longer lead to the
        // copy.
        for (const InstalledAction& record : entry.actions)
            EXPECT_TRUE(record.isBlank());
    }
    BinaryStream saved;
    // Saving and refreshing go through the game's lists; a pointer left behind to the deleted copy
    // would be followed here.
    mGame.convertComponentToData(saved);
    mGame.updateHints();
}

// Class 317, version 1: after the base part the copy's id, the command's id,
// the player and the card to copy.
TEST_F(WaitingCloneTest, AWaitingCopyIsStoredAndReadBackStillWaiting)
{
    // The base part is written by a fresh state instead of being spelled out, so the test depends
    // only on the fields that the clone state adds.
    const CloneState fresh(mMachine);
    BinaryStream base;
    fresh.CancellableStateMachineState::convertComponentToData(base);
    // 200214, command -3, player 2, card 100007.
    Bytes bytes{0x2D, 0x13, 0x01};
    const Bytes fields{0x46, 0xE1, 0x30, 0x12, 0x02, 0x47, 0x6A, 0x18};
    const Bytes basePart = bytesOf(base);
    // The order is fixed: the head with class and version, the base part, then the state's own
    // fields.
    bytes.insert(bytes.end(), basePart.begin(), basePart.end());
    bytes.insert(bytes.end(), fields.begin(), fields.end());
    bool read = false;
    Bytes rewritten;
    std::unique_ptr<CloneState> restored = readStoredState<CloneState>(mMachine, 317, bytes, read, &rewritten);
    ASSERT_TRUE(read);
    // Writing the restored state again must give the same bytes, so no field is lost or changed on
    // the way.
    EXPECT_EQ(rewritten, bytes);
    EXPECT_EQ(restored->getCloneID(), kCopyID);
    EXPECT_EQ(restored->getCommandObjectID(), -3);
    EXPECT_EQ(restored->getClonePlayerID(), 2);
    EXPECT_EQ(restored->getOriginCardID(), 100007);
    // One byte short, the last field is incomplete, and the read has to fail rather than give a
    // half-filled state.
    readStoredState<CloneState>(mMachine, 317, Bytes{bytes.begin(), bytes.end() - 1}, read);
    EXPECT_FALSE(read);

    // A saved machine with the waiting state keeps waiting for the word.
    StateMachine saved;
    // A second machine over the same game: the command and the card can be found from it by their
    // ids.
    saved.setGame(&mGame);
    saved.pushReturnValueMap(mCommand->takeReturnValueMap());
    saved.pushState(new CloneState(&saved));
    BinaryStream stream;
    load(stream, archiveBytes(saved));
    std::unique_ptr<StateMachine> machine;
    ASSERT_TRUE(readComponent(stream, machine));
    auto* waiting = dynamic_cast<CloneState*>(machine->getCurrentState());
    ASSERT_NE(waiting, nullptr);
    // The state stores ids and not pointers, which is why the machine that is read back finds the
    // same command and card in the game.
    EXPECT_EQ(waiting->getCommandObjectID(), mCommand->getElementID());
    EXPECT_EQ(waiting->getOriginCardID(), mOrigin->getElementID());
    const ValueData first = integerValue(kNextNumber);
    const ValueData second = integerValue(kCopyID);
    EXPECT_TRUE(machine->stateSpecificMessage(2, &first, &second));
    // The bottom state belongs to the fixture's machine, so here the count falls to zero when the
    // waiting state leaves.
    EXPECT_EQ(machine->getStateCount(), 0u);
    EXPECT_EQ(mCommand->getCloneCardID(), kCopyID);
    EXPECT_NE(mGame.getPlayElement(kCopyID), nullptr);
    // Only the machine that was read back got the word; the saved one still holds its waiting
    // state.
    saved.clearStates();
}
