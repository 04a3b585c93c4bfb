#include "common/all/componentfactory.h"
#include "common/command/commandobject_alternatemultiaction.h"
#include "common/game/card.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_cardselected.h"
#include "common/node/expressiontreenode.h"
#include "common/state/alternatemultiactionstate.h"
#include "common/state/gettargetstate.h"
#include "common/state/multiactionfixture.h"
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/storedstate.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/treevalue.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The card play the multi-action belongs to, noting the cancel strategy
// handed to it.
class AlternateRequester : public CardPlayRequester
{
public:
    using CardPlayRequester::CardPlayRequester;

    void setCancelStrategy(int32_t strategy) override { mCancelStrategy = strategy; }

    int32_t mCancelStrategy = 0;
};

// Player 1 plays a card whose effect the players take turns at; cards A and
// B of player 1 and C and D of player 2 are revealed. By default player 1
// targets player 2's cards and player 2 targets player 1's.
class AlternateMultiActionTest : public MultiActionFixture<AlternateRequester, 19951, 19952>
{
protected:
    static constexpr int32_t kAction = 41;

    void SetUp() override
    {
        MultiActionFixture::SetUp();
        mGame.getPlayer(1)->setAccountID(11);
        mGame.getPlayer(2)->setAccountID(22);
        playCardRevealing({mGame.addCard(1), mGame.addCard(1), mGame.addCard(2), mGame.addCard(2)});
        for (int32_t owner : {1, 2, 3})
            mOwnedBy.push_back(ownedBy(owner));
        mEffects = effectsOfKind(kPlainEffect);
    }

    // The two targets: the starting player's and the other player's.
    static ValueData targetPair(const ValueData& first, const ValueData& second)
    {
        ValueData pair;
        pair.ensureValueDataList();
        pair.getValueAsValueDataList().push_back(std::make_unique<ValueData>(first));
        pair.getValueAsValueDataList().push_back(std::make_unique<ValueData>(second));
        return pair;
    }
    ValueData defaultTargets() const { return targetPair(*mOwnedBy[1], *mOwnedBy[0]); }

    // The map the command hands over, with player 1 acting; without the
    // omitted key.
    ReturnValueMap* arguments(int32_t commandType, const ValueData& targets, const ValueData* customCommands = nullptr,
                              int32_t omittedKey = 0)
    {
        auto* map = new ReturnValueMap;
        const auto put = [map, omittedKey](int32_t key, const ValueData& value) {
            if (key != omittedKey)
                map->setValue(key, value);
        };
        put(kPlayerReturn, integerValue(1));
        put(kCardPlayedReturn, integerValue(mPlayed->getElementID()));
        put(kActionReturn, integerValue(kAction));
        put(kMultiActionCommandObjectReturn, integerValue(commandType));
        put(kMultiActionCustomCommandObjectReturn, customCommands ? *customCommands : *mEffects);
        put(kMultiActionTargetsReturn, targets);
        put(kMultiActionPhaseDialogTextReturn, stringValue("First: pick #numselectedkey# of #title#"));
        put(kMultiActionPhaseDialogText2Return, stringValue("Second: answer #title#, %d left"));
        return map;
    }

    // Pushes the multi-action over the map of the running command's results,
    // as the response state that runs the command keeps it.
    // A restored map owns its trees alone.
    void start(int32_t commandType, const ValueData& targets, const ValueData* customCommands = nullptr,
               bool restoredMap = false)
    {
        mMachine->pushReturnValueMap(new ReturnValueMap);
        std::unique_ptr<ReturnValueMap> map(arguments(commandType, targets, customCommands));
        if (restoredMap)
            map = restoredCopy(*map);
        mMachine->pushReturnValueMap(map.release());
        mMachine->pushState(new AlternateMultiActionState(mMachine));
    }

    // The multi-action has ended and handed nothing down: the running
    // command's map is all that is left, and goes.
    void expectEnded()
    {
        EXPECT_EQ(mMachine->getCurrentState(), mRequester);
        std::unique_ptr<ReturnValueMap> running(mMachine->popReturnValueMap());
        ASSERT_NE(running, nullptr);
        EXPECT_FALSE(running->hasKey(kMultiActionNumReturn));
        EXPECT_EQ(mMachine->peekReturnValueMap(), nullptr);
    }

    AlternateMultiActionState* alternate() const
    {
        GetTargetState* current = choice();
        return current ? dynamic_cast<AlternateMultiActionState*>(current->getPreviousState()) : nullptr;
    }
    int32_t activePlayerID() const { return mTurn->getActivePlayer()->getPlayerID(); }

    int32_t idOf(size_t card) const { return mCards[card]->getElementID(); }

    std::string waitTextFor(int32_t playerID)
    {
        return "Waiting for " + mGame.getPlayerName(playerID) + " to complete a MultiAction.";
    }
    std::string playedName() const
    {
        std::string name;
        return mPlayed->getName(name);
    }

    std::vector<std::unique_ptr<ValueData>> mOwnedBy;
};

} // namespace

TEST_F(AlternateMultiActionTest, AfterEachActionTheTargetsOwnerActsWithTheOtherText)
{
    StackBalance balance(*mMachine);
    start(MultiActionState::kCustomCommandType, defaultTargets());
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(activePlayerID(), 1);
    EXPECT_EQ(choice()->getValidTargetsList(), (CardList{mCards[2], mCards[3]}));
    EXPECT_EQ(mRequester->mDialogs.back(), "First: pick 0 of a card [done|0] " + waitTextFor(1));
    // The waiting player may not choose for the acting one.
    EXPECT_FALSE(choice()->cardSelected(2, idOf(0)));

    // The choices are shown on the acting player's client.
    mGame.setMyPlayerID(2);
    ASSERT_TRUE(choice()->cardSelected(1, idOf(2)));
    EXPECT_EQ(effectsDone(), std::vector<std::string>{effectOn(2)});
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(activePlayerID(), 2);
    EXPECT_EQ(choice()->getValidTargetsList(), (CardList{mCards[0], mCards[1]}));
    // "%d" is the number of actions left, which runs below 0 where the
    // command gives no maximum.
    EXPECT_EQ(mRequester->mDialogs.back(), "Second: answer a card, -1 left [done|0] " + waitTextFor(2));
    EXPECT_EQ(alternate()->getOtherPlayerText(), "First: pick #numselectedkey# of a card");
    EXPECT_FALSE(choice()->cardSelected(1, idOf(3)));

    mGame.setMyPlayerID(1);
    ASSERT_TRUE(choice()->cardSelected(2, idOf(1)));
    EXPECT_EQ(effectsDone(), (std::vector<std::string>{effectOn(2), effectOn(1)}));
    EXPECT_EQ(activePlayerID(), 1);
    EXPECT_EQ(mRequester->mDialogs.back(), "First: pick 2 of a card [done|0] " + waitTextFor(1));

    // Each choice is told to the other seats from the chooser's.
    EXPECT_EQ(selectionsSentTo(1), IntegerList{idOf(2)});
    EXPECT_EQ(selectionsSentTo(2), IntegerList{idOf(1)});

    // Choosing nothing ends it.
    ASSERT_TRUE(choice()->buttonPressed(1, 1));
    expectEnded();
    EXPECT_EQ(effectsDone().size(), 2u);
}

// The state copies the targets and custom commands out of a restored
// command's map, which then goes.
TEST_F(AlternateMultiActionTest, TheTreesOfARestoredMapOutliveTheMap)
{
    StackBalance balance(*mMachine);
    start(MultiActionState::kCustomCommandType, defaultTargets(), nullptr, true);
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(choice()->getValidTargetsList(), (CardList{mCards[2], mCards[3]}));
    ASSERT_TRUE(choice()->cardSelected(1, idOf(2)));
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(choice()->getValidTargetsList(), (CardList{mCards[0], mCards[1]}));
    ASSERT_TRUE(choice()->cardSelected(2, idOf(1)));
    EXPECT_EQ(effectsDone(), (std::vector<std::string>{effectOn(2), effectOn(1)}));
    ASSERT_TRUE(choice()->buttonPressed(1, 1));
    expectEnded();
}

TEST_F(AlternateMultiActionTest, TargetingOnesOwnCardKeepsTheTurnAndTheTexts)
{
    StackBalance balance(*mMachine);
    start(MultiActionState::kCustomCommandType, targetPair(*mOwnedBy[0], *mOwnedBy[1]));
    ASSERT_TRUE(choice()->cardSelected(1, idOf(0)));
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(activePlayerID(), 1);
    EXPECT_EQ(choice()->getValidTargetsList(), (CardList{mCards[0], mCards[1]}));
    EXPECT_EQ(mRequester->mDialogs.back(), "First: pick 1 of a card [done|0] " + waitTextFor(1));
    EXPECT_EQ(alternate()->getOtherPlayerText(), "Second: answer a card, %d left");
    ASSERT_TRUE(choice()->buttonPressed(1, 1));
    expectEnded();
}

TEST_F(AlternateMultiActionTest, TheActionsEndWhenTheNextPlayerDeclinesHasNothingLeftARuleEndsThemOrACommandCancels)
{
    const struct {
        const char* name;
        int32_t effect;
        int32_t secondPlayersTargets;
        bool secondPlayerChooses;
        int32_t strategyHandedDown;
        const char* logLine;
    } cases[] = {
        {"declined", kPlainEffect, 1, true, 0, "AlternateMultiActionState::leaveState"},
        {"nothing left", kPlainEffect, 3, false, 0, "No Valid targets in mulitaction state"},
        {"ended by a rule", kEndingEffect, 1, false, 0, "AlternateMultiActionState::restoreState Got End MultiAction."},
        {"cancelled", kCancellingEffect, 1, false, 2, "AlternateMultiActionState::leaveState"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        mJournal.clear();
        mGame.generalLog(true);
        mRequester->mCancelStrategy = 0;
        mTurn->setActivePlayer(mGame.getPlayer(1));
        const std::unique_ptr<ValueData> custom = effectsOfKind(testCase.effect);
        StackBalance balance(*mMachine);
        start(MultiActionState::kCustomCommandType,
              targetPair(*mOwnedBy[1], *mOwnedBy[testCase.secondPlayersTargets - 1]), custom.get());
        ASSERT_TRUE(choice()->cardSelected(1, idOf(3)));
        EXPECT_EQ(choice() != nullptr, testCase.secondPlayerChooses);
        if (testCase.secondPlayerChooses) {
            ASSERT_TRUE(choice()->buttonPressed(2, 1));
        }
        expectEnded();
        EXPECT_EQ(effectsDone(), std::vector<std::string>{effectOn(3)});
        EXPECT_EQ(mRequester->mCancelStrategy, testCase.strategyHandedDown);
        EXPECT_FALSE(mTurn->isEndMultiAction());
        EXPECT_TRUE(logHas(testCase.logLine));
        mGame.discardOutgoingCommands(0);
    }
}

TEST_F(AlternateMultiActionTest, TheRepeatedCustomKindActsAtOnceWithoutAChoice)
{
    StackBalance balance(*mMachine);
    start(MultiActionState::kRepeatCustomCommandType, defaultTargets());
    EXPECT_EQ(effectsDone(), std::vector<std::string>{"effect 0"});
    // Then the players take turns as for the other kinds.
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(choice()->getValidTargetsList(), (CardList{mCards[2], mCards[3]}));
    ASSERT_TRUE(choice()->buttonPressed(1, 1));
    expectEnded();
}

TEST_F(AlternateMultiActionTest, AnElementIDTargetOffersTheDrawButtonForTheActingPlayerAlone)
{
    const int32_t deckID = mGame.getPlayer(1)->getPlayArea()->getDrawDeck()->getElementID();
    StackBalance balance(*mMachine);
    start(MultiActionState::kCustomCommandType, targetPair(integerValue(deckID), *mOwnedBy[0]));
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(choice()->getHintingIDs(), IntegerList{deckID});
    EXPECT_EQ(mRequester->mDialogs.back().substr(0, mRequester->mDialogs.back().find(']') + 1),
              "First: pick 0 of a card [done|draw]");
    // Only another player's button is refused; any button of the acting
    // player is recorded, whatever its text.
    AlternateMultiActionState* state = alternate();
    EXPECT_FALSE(state->buttonPressed(2, 2));
    EXPECT_FALSE(state->buttonPressedWithString(2, 2, "draw"));
    EXPECT_TRUE(logHas("AlternateMultiActionState got a button from player 2 instead of player 1."));
    EXPECT_EQ(state->getButtonPressed(), 0);
    EXPECT_TRUE(state->buttonPressed(1, 3));
    EXPECT_EQ(state->getButtonPressed(), 3);
    EXPECT_TRUE(state->buttonPressedWithString(1, 4, "not a button's text"));
    EXPECT_EQ(state->getButtonPressed(), 4);

    // The draw button targets the acting player's draw deck; it is not told
    // as a selection.
    ASSERT_TRUE(choice()->buttonPressed(1, 2));
    EXPECT_EQ(effectsDone(), std::vector<std::string>{"effect " + std::to_string(deckID)});
    EXPECT_EQ(selectionsSentTo(1), IntegerList{});
    // The deck is no card: player 1 goes on.
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(activePlayerID(), 1);
    ASSERT_TRUE(choice()->buttonPressed(1, 1));
    expectEnded();

    // Over cards the button is recorded too: the choice it ends without a
    // target targets nothing and is offered again, and then done ends it.
    start(MultiActionState::kCustomCommandType, defaultTargets());
    ASSERT_TRUE(alternate()->buttonPressed(1, 2));
    ASSERT_TRUE(choice()->buttonPressed(1, 1));
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(effectsDone().size(), 1u);
    ASSERT_TRUE(choice()->buttonPressed(1, 1));
    expectEnded();
}

// A new round of choices leaves the targets of the environment as they are:
// the last action's target, and a second target it was given.
TEST_F(AlternateMultiActionTest, ANewChoiceKeepsTheEnvironmentsTargets)
{
    StackBalance balance(*mMachine);
    mMachine->getCurrentEnvironment()->setTarget2(mCards[1]);
    start(MultiActionState::kCustomCommandType, defaultTargets());
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(alternate()->getEnvironment()->getTarget2(), mCards[1]);
    ASSERT_TRUE(choice()->cardSelected(1, idOf(2)));
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(activePlayerID(), 2);
    EXPECT_EQ(alternate()->getEnvironment()->getTarget(), mCards[2]);
    EXPECT_EQ(alternate()->getEnvironment()->getTarget2(), mCards[1]);
    EXPECT_TRUE(alternate()->getEnvironment()->getTargetMissing());
    ASSERT_TRUE(choice()->buttonPressed(2, 1));
    expectEnded();
}

// The draw kind offers its button over cards too: there it targets
// nothing, and the choice is offered again; it does not keep the next choice
// from ending.
TEST_F(AlternateMultiActionTest, ADrawButtonThatTargetsNothingLeavesDoneToEndTheChoice)
{
    StackBalance balance(*mMachine);
    start(MultiActionState::kDrawCommandType, defaultTargets());
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(choice()->getHintingIDs(), (IntegerList{idOf(2), idOf(3)}));
    ASSERT_TRUE(choice()->buttonPressed(1, 2));
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(activePlayerID(), 1);
    ASSERT_TRUE(choice()->buttonPressed(1, 1));
    expectEnded();
}

TEST_F(AlternateMultiActionTest, MalformedArgumentsFailTheirAssertions)
{
    ValueData oneTarget;
    oneTarget.ensureValueDataList();
    oneTarget.getValueAsValueDataList().push_back(std::make_unique<ValueData>(*mOwnedBy[0]));
    const struct {
        const char* expression;
        int32_t key;
        // Without a value the key is left out.
        std::optional<ValueData> value;
    } cases[] = {
        {"returnValueMap->hasIntegerKey(kPlayerReturn)", kPlayerReturn, std::nullopt},
        {"returnValueMap->hasIntegerKey(kCardPlayedReturn)", kCardPlayedReturn, stringValue("card")},
        {"returnValueMap->hasIntegerKey(kActionReturn)", kActionReturn, std::nullopt},
        {"returnValueMap->hasIntegerKey(kMultiActionCommandObjectReturn)", kMultiActionCommandObjectReturn,
         stringValue("3")},
        {"value && value->isExpressionTreeValue()", kMultiActionCustomCommandObjectReturn, integerValue(3)},
        {"vdl", kMultiActionTargetsReturn, std::nullopt},
        {"mTargets.isValueDataListValue()", kMultiActionTargetsReturn, integerValue(3)},
        {"mTargets.getValueAsValueDataList()->size() == 2", kMultiActionTargetsReturn, oneTarget},
        {"pdt", kMultiActionPhaseDialogTextReturn, std::nullopt},
        {"returnValueMap->hasStringKey(kMultiActionPhaseDialogText2Return)", kMultiActionPhaseDialogText2Return,
         integerValue(1)},
        {"returnValueMap->hasBooleanKey(kForceReturn)", kForceReturn, integerValue(1)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.expression);
        StackBalance balance(*mMachine);
        ReturnValueMap* map =
            arguments(MultiActionState::kCustomCommandType, defaultTargets(), nullptr, testCase.value ? 0 : testCase.key);
        if (testCase.value)
            map->setValue(testCase.key, *testCase.value);
        mMachine->pushReturnValueMap(map);
        EXPECT_HV_ASSERT(mMachine->pushState(new AlternateMultiActionState(mMachine)), testCase.expression);
        while (mMachine->getCurrentState() != mRequester)
            mMachine->popState();
    }
}

TEST_F(AlternateMultiActionTest, TheCommandPushesTheStateWithItsArguments)
{
    HandleResponseState probe(mMachine);
    std::unique_ptr<StateMachineState> created(probe.getPushClass(AlternateMultiActionState::kClassID));
    ASSERT_NE(dynamic_cast<AlternateMultiActionState*>(created.get()), nullptr);
    EXPECT_EQ(created->getStateName(), "AlternateMultiActionState");

    // The rule's command, run in a response state, pushes the state over its
    // own map.
    EvaluationEnvironment* environment = mRequester->getEnvironment();
    environment->setPlayer(mGame.getPlayer(1));
    environment->setOriginCard(mPlayed);
    // The rule's command carries no custom commands: the kinds without them.
    const ValueData commandType = integerValue(MultiActionState::kDrawCommandType);
    const ValueData targets = defaultTargets();
    const ValueData firstText = stringValue("yours");
    const ValueData secondText = stringValue("theirs");
    auto* command = new CommandObject_AlternateMultiAction(&commandType, &targets, &firstText, &secondText, environment);
    StackBalance balance(*mMachine);
    auto* response = new HandleResponseState(mMachine);
    response->setCommands({command});
    mMachine->pushState(response);
    AlternateMultiActionState* state = alternate();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getPlayedCardElementID(), mPlayed->getElementID());
    EXPECT_EQ(state->getCommandType(), MultiActionState::kDrawCommandType);
    EXPECT_EQ(state->getDialogText(), "yours");
    EXPECT_EQ(state->getOtherPlayerText(), "theirs");
    EXPECT_EQ(choice()->getHintingIDs(), (IntegerList{idOf(2), idOf(3)}));
    ASSERT_TRUE(choice()->buttonPressed(1, 1));
    expectEnded();
}

// The stored state: four headers of class 275 version 5, the multi-action's
// block and the other player's text.
class AlternateMultiActionArchiveTest : public AlternateMultiActionTest
{
protected:
    static Bytes baseBlock(const AlternateMultiActionState& state)
    {
        BinaryStream stream;
        state.MultiActionState::convertComponentToData(stream);
        return bytesOf(stream);
    }
};

TEST_F(AlternateMultiActionArchiveTest, AStateThatPassedTheTurnReadsBackWithItsTextsAndTargets)
{
    start(MultiActionState::kDrawCommandType, targetPair(integerValue(idOf(2)), integerValue(idOf(0))));
    ASSERT_TRUE(choice()->cardSelected(1, idOf(2)));
    const AlternateMultiActionState* state = alternate();
    ASSERT_NE(state, nullptr);
    const Bytes bytes = archiveBytes(*state);
    const Bytes block = baseBlock(*state);
    const Bytes header{0x23, 0x11, 0x05};
    // The other player's text: its length 38, its bytes and the zero.
    const std::string other = "First: pick #numselectedkey# of a card";
    ASSERT_EQ(playedName(), "a card");
    Bytes tail{0x26, 0x02};
    tail.insert(tail.end(), other.begin(), other.end());
    tail.push_back(0x00);
    EXPECT_EQ(bytes, header + block + tail);
    EXPECT_EQ((Bytes{block.begin(), block.begin() + 9}), header + header + header);

    bool read = false;
    Bytes rewritten;
    std::unique_ptr<AlternateMultiActionState> restored = readStoredState<AlternateMultiActionState>(
        mMachine, AlternateMultiActionState::kClassID, bytes, read, &rewritten);
    ASSERT_TRUE(read);
    // The values read back own their payloads, which the stream notes; from
    // then on the form is stable.
    EXPECT_EQ(rewritten.size(), bytes.size());
    Bytes again;
    readStoredState<AlternateMultiActionState>(mMachine, AlternateMultiActionState::kClassID, rewritten, read, &again);
    ASSERT_TRUE(read);
    EXPECT_EQ(again, rewritten);
    EXPECT_EQ(restored->getPlayerID(), 2);
    EXPECT_EQ(restored->getPlayer(), mGame.getPlayer(2));
    EXPECT_EQ(restored->getStep(), MultiActionState::kGetTargetMultiActionState);
    EXPECT_EQ(restored->getDialogText(), "Second: answer a card, %d left");
    EXPECT_EQ(restored->getOtherPlayerText(), other);
    // The targets changed places with the texts: player 2's come first.
    const ValueDataList& targets = restored->getTargets().getValueAsValueDataList();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets.front()->getValueAsInteger(), idOf(0));
    EXPECT_EQ(targets.back()->getValueAsInteger(), idOf(2));
    ASSERT_TRUE(choice()->buttonPressed(2, 1));
    expectEnded();
}

TEST_F(AlternateMultiActionArchiveTest, ShortStreamsAndStatesWithoutTheTwoTargetsAreRefused)
{
    start(MultiActionState::kCustomCommandType, defaultTargets());
    const Bytes bytes = archiveBytes(*alternate());
    const size_t textStart = 3 + baseBlock(*alternate()).size();
    ASSERT_TRUE(choice()->buttonPressed(1, 1));
    expectEnded();
    bool read = true;
    for (size_t length = textStart; length < bytes.size(); ++length) {
        readStoredState<AlternateMultiActionState>(
            mMachine, AlternateMultiActionState::kClassID,
            Bytes{bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)}, read);
        EXPECT_FALSE(read) << "cut at " << length;
    }
    // A state that never took its arguments has no targets to act on.
    const Bytes fresh = archiveBytes(AlternateMultiActionState(mMachine));
    readStoredState<AlternateMultiActionState>(mMachine, AlternateMultiActionState::kClassID, fresh, read);
    EXPECT_FALSE(read);
    // Nor is a plain multi-action one.
    MultiActionState plain(mMachine);
    readStoredState<AlternateMultiActionState>(mMachine, AlternateMultiActionState::kClassID, archiveBytes(plain),
                                               read);
    EXPECT_FALSE(read);
}
