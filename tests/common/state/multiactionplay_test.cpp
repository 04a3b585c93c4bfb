#include "common/all/componentfactory.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/node/expressiontreenode.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/actionplayedstate.h"
#include "common/state/cancellablestatemachinestate.h"
#include "common/state/gettargetstate.h"
#include "common/state/handleresponsestate.h"
#include "common/state/multiactionstate.h"
#include "common/state/playstatefixture.h"
#include "common/state/playwindowfixture.h"
#include "common/state/stackbalance.h"
#include "testsupport/showntexts.h"
#include "testsupport/treevalue.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The candidates of the plays, which the test sets: the cards while no card
// is chosen, the targets once one is (the second target of a play on a
// target).
class PlayCandidatesNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 19944;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "PlayCandidatesNode"; }
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        targets = environment->getTarget() ? sTargets : sCards;
        return true;
    }

    static inline CardList sCards;
    static inline CardList sTargets;
};

// A card play the multi-action hands on: the card and action of its map,
// as "card:action"; it ends at once.
class NotedPlay : public CancellableStateMachineState
{
public:
    NotedPlay(StateMachine* machine, std::vector<std::string>& plays)
        : CancellableStateMachineState(machine), mPlays(plays)
    {
        setStateName("NotedPlay");
    }

    bool enterState() override
    {
        std::unique_ptr<ReturnValueMap> map(mMachine->popReturnValueMap());
        mPlays.push_back(std::to_string(map->getIntegerValue(kCardPlayedReturn)) + ":" +
                         std::to_string(map->getIntegerValue(kActionReturn)));
        return finishState();
    }

private:
    std::vector<std::string>& mPlays;
};

class PlayNotingResponseState : public HandleResponseState
{
public:
    PlayNotingResponseState(StateMachine* machine, std::vector<std::string>& plays)
        : HandleResponseState(machine), mPlays(plays)
    {
    }

    StateMachineState* getPushClass(int32_t classID) override
    {
        if (classID == ActionPlayedState::kClassID)
            return new NotedPlay(mMachine, mPlays);
        return HandleResponseState::getPushClass(classID);
    }

private:
    std::vector<std::string>& mPlays;
};

class PlayNotingMachine : public ScriptedMachine
{
public:
    explicit PlayNotingMachine(Journal& journal) : ScriptedMachine(journal) {}

    HandleResponseState* createHandleResponseState() override { return new PlayNotingResponseState(this, mPlays); }

    std::vector<std::string> mPlays;
};

// Player 1, this client's, plays a card whose effect lets him play cards:
// two cards whose main action 40 can be played and one whose action cannot
// are offered, and two cards as the targets of a play on a target.
class MultiActionPlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        ComponentFactory::registerPersistentClass<PlayCandidatesNode>();
        for (int seat = 0; seat < 2; ++seat)
            mGame.addPlayer(new Player);
        mGame.setMyPlayerID(1);
        auto* turn = new PlayPhaseTurn;
        turn->setGame(&mGame);
        turn->setActivePlayer(mGame.getPlayer(1));
        mGame.setCurrentTurn(turn);
        mMachine = new PlayNotingMachine(mJournal);
        mMachine->setGame(&mGame);
        turn->setCurrentStateMachine(mMachine);
        mMachine->pushState(new WindowPhaseState(mMachine));
        auto* action = new Action;
        action->setActionID(kMainAction);
        ActionDB::instance().addToCache(action);
        mAction = action;
        mPlayable = {addCard(true), addCard(true)};
        mUnplayable = addCard(false);
        mField = {addCard(true), addCard(true)};
        mPlayed = mGame.addCard(1);
        PlayCandidatesNode::sCards = {mPlayable[0], mPlayable[1], mUnplayable};
        PlayCandidatesNode::sTargets = {mField[0], mField[1]};
        mTargets = treeValueOf(PlayCandidatesNode());
        takeTexts();
    }

    void TearDown() override
    {
        PlayCandidatesNode::sCards.clear();
        PlayCandidatesNode::sTargets.clear();
        ActionDB::destroyInstance();
    }

    ScriptedPlayCard* addCard(bool playable)
    {
        auto* card = new ScriptedPlayCard;
        card->addCardToGameForPlayer(&mGame, 1);
        card->mPlayActions = {mAction};
        if (playable)
            card->mPlayable = {mAction};
        return card;
    }

    // Pushes the multi-action over the map of the running command's results,
    // as the response state that runs the command keeps it.
    void start(int32_t commandType, int32_t repetitions)
    {
        mMachine->pushReturnValueMap(new ReturnValueMap);
        auto* map = new ReturnValueMap;
        map->setIntegerValue(kPlayerReturn, 1);
        map->setIntegerValue(kCardPlayedReturn, mPlayed->getElementID());
        map->setIntegerValue(kActionReturn, kMainAction);
        map->setValue(kMultiActionNumReturn, integerValue(repetitions));
        map->setIntegerValue(kMultiActionCommandObjectReturn, commandType);
        map->setValue(kMultiActionTargetsReturn, *mTargets);
        map->setValue(kMultiActionPhaseDialogTextReturn, stringValue("Play %d."));
        mMachine->pushReturnValueMap(map);
        mMachine->pushState(new MultiActionState(mMachine));
    }

    GetTargetState* choice() const { return dynamic_cast<GetTargetState*>(mMachine->getCurrentState()); }

    IntegerList offered() const
    {
        const GetTargetState* current = choice();
        return current ? current->getHintingIDs() : IntegerList{};
    }

    std::string playOf(const Card* card) const
    {
        return std::to_string(card->getElementID()) + ":" + std::to_string(kMainAction);
    }

    static std::string markup(const Card* card)
    {
        std::string text;
        return card->getNameMarkup(text);
    }

    // The texts shown to this client's player, taken out of the queue.
    std::vector<std::string> takeTexts() { return takeShownTexts(mGame); }

    // The repetitions the ended multi-action handed down; the running
    // command's map below its results goes too.
    int32_t repetitionsDone()
    {
        std::unique_ptr<ReturnValueMap> results(mMachine->popReturnValueMap());
        std::unique_ptr<ReturnValueMap> running(mMachine->popReturnValueMap());
        EXPECT_NE(running, nullptr);
        return results ? results->getIntegerValue(kMultiActionNumReturn) : -1;
    }

    static constexpr int32_t kMainAction = 40;

    TemporaryLogDirectory mLogs;
    Journal mJournal;
    RulesTestGame mGame;
    PlayNotingMachine* mMachine = nullptr;
    Action* mAction = nullptr;
    std::vector<ScriptedPlayCard*> mPlayable;
    ScriptedPlayCard* mUnplayable = nullptr;
    std::vector<ScriptedPlayCard*> mField;
    Card* mPlayed = nullptr;
    std::unique_ptr<ValueData> mTargets;
};

} // namespace

// Each repetition offers the cards whose main action can be played now and
// plays the chosen one through that action, telling the player.
TEST_F(MultiActionPlayTest, EachRepetitionPlaysACardChosenAmongThePlayableOnes)
{
    StackBalance balance(*mMachine);
    start(MultiActionState::kPlayCommandType, 2);
    const IntegerList playable{mPlayable[0]->getElementID(), mPlayable[1]->getElementID()};
    EXPECT_EQ(offered(), playable);

    ASSERT_TRUE(choice()->cardSelected(1, mPlayable[1]->getElementID()));
    EXPECT_EQ(mMachine->mPlays, std::vector<std::string>{playOf(mPlayable[1])});
    EXPECT_EQ(takeTexts(), std::vector<std::string>{markup(mPlayed) + ": You play " + markup(mPlayable[1]) + "."});

    EXPECT_EQ(offered(), playable);
    ASSERT_TRUE(choice()->cardSelected(1, mPlayable[0]->getElementID()));
    EXPECT_EQ(mMachine->mPlays, (std::vector<std::string>{playOf(mPlayable[1]), playOf(mPlayable[0])}));
    EXPECT_EQ(choice(), nullptr);
    EXPECT_EQ(repetitionsDone(), 2);
}

// A play on a target asks for the card (its playability is the play's own
// to test), then for the target among the candidates computed with that
// card, and plays the card.
TEST_F(MultiActionPlayTest, APlayOnATargetAsksForTheCardAndThenForItsTarget)
{
    StackBalance balance(*mMachine);
    start(MultiActionState::kPlayWithTargetCommandType, 1);
    EXPECT_EQ(offered(), (IntegerList{mPlayable[0]->getElementID(), mPlayable[1]->getElementID(),
                                      mUnplayable->getElementID()}));
    ASSERT_TRUE(choice()->cardSelected(1, mPlayable[0]->getElementID()));
    EXPECT_TRUE(mMachine->mPlays.empty());
    EXPECT_EQ(offered(), (IntegerList{mField[0]->getElementID(), mField[1]->getElementID()}));
    takeTexts();

    ASSERT_TRUE(choice()->cardSelected(1, mField[1]->getElementID()));
    EXPECT_EQ(mMachine->mPlays, std::vector<std::string>{playOf(mPlayable[0])});
    EXPECT_EQ(takeTexts(), std::vector<std::string>{markup(mPlayed) + ": You play " + markup(mPlayable[0]) + " on " +
                                                    markup(mField[1]) + "."});
    EXPECT_EQ(choice(), nullptr);
    EXPECT_EQ(repetitionsDone(), 1);
}

// A second target that is no candidate, as a stray answer could name, plays
// nothing: the player is asked again.
TEST_F(MultiActionPlayTest, ATargetThatIsNoCandidatePlaysNothing)
{
    StackBalance balance(*mMachine);
    start(MultiActionState::kPlayWithTargetCommandType, 1);
    ASSERT_TRUE(choice()->cardSelected(1, mPlayable[0]->getElementID()));
    auto* state = dynamic_cast<MultiActionState*>(choice()->getPreviousState());
    ASSERT_NE(state, nullptr);
    mMachine->discardTopState();
    auto* stray = new ReturnValueMap;
    stray->setIntegerValue(kPlayerReturn, 1);
    stray->setIntegerValue(kTarget1Return, mPlayable[1]->getElementID());
    mMachine->pushReturnValueMap(stray);
    EXPECT_TRUE(state->restoreState());
    EXPECT_TRUE(mMachine->mPlays.empty());
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(choice()->getPreviousState(), state);

    ASSERT_TRUE(choice()->buttonPressed(1, 1));
    EXPECT_TRUE(mMachine->mPlays.empty());
    EXPECT_EQ(repetitionsDone(), 0);
}

// A seat that is not the acting player's offers the cards it has not been
// introduced to yet (it has no definition of them) untested, so that the
// acting player's choice of such a card is taken there as well; the cards
// it knows are tested as on the acting seat.
TEST_F(MultiActionPlayTest, AnotherSeatOffersTheCardsItHasNoDefinitionOfUntested)
{
    StackBalance balance(*mMachine);
    mGame.setMyPlayerID(2);
    mGame.generalLog(true);
    start(MultiActionState::kPlayCommandType, 1);
    // This seat shows no hints for the acting player's choice: its
    // candidates are the choice's own.
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(choice()->getValidTargetsList(), (CardList{mPlayable[0], mPlayable[1], mUnplayable}));
    EXPECT_NE(mGame.generalLog(true).find("Couldn't get instanceData for card " +
                                          std::to_string(mUnplayable->getElementID()) +
                                          " and I am not the active player. validating card to avoid crash before "
                                          "introduction.\n"),
              std::string::npos);

    ASSERT_TRUE(choice()->cardSelected(1, mUnplayable->getElementID()));
    EXPECT_EQ(mMachine->mPlays, std::vector<std::string>{playOf(mUnplayable)});
    EXPECT_EQ(choice(), nullptr);
    EXPECT_EQ(repetitionsDone(), 1);
}
