#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/exception.h"
#include "common/client/displayaction.h"
#include "common/game/cardfixture.h"
#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/messages/messagedb.h"
#include "common/networking/game_command/gamecommand_actionplayed.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/networking/game_command/gamecommand_canprevent.h"
#include "common/networking/game_command/gamecommand_cardselected.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/state/actionplayedstate.h"
#include "common/state/playstatefixture.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/stackbalance.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPlayActionID = 9101;
constexpr int32_t kResponseActionID = 9102;

// A command that marks the result map it runs with: a prevention that
// succeeded, or a declined cost.
class MarkingCommand : public JournalCommand
{
public:
    MarkingCommand(EvaluationEnvironment* environment, Journal& journal, std::string name, int32_t key, bool value)
        : JournalCommand(environment, journal, std::move(name)), mKey(key), mValue(value)
    {
    }

    bool doCommand(CommandResult& result) override
    {
        JournalCommand::doCommand(result);
        StateMachine* machine = getGame()->getCurrentTurn()->getCurrentStateMachine();
        machine->peekReturnValueMap()->setBooleanValue(mKey, mValue);
        return true;
    }

private:
    int32_t mKey;
    bool mValue;
};

// A cost that hands back the numbers it was paid with, as a chosen count
// does.
class NumberingCommand : public JournalCommand
{
public:
    using JournalCommand::JournalCommand;

    bool doCommand(CommandResult& result) override
    {
        JournalCommand::doCommand(result);
        ReturnValueMap* costResult = getGame()->getCurrentTurn()->getCurrentStateMachine()->peekReturnValueMap();
        costResult->setIntegerValue(kMultiActionNumReturn, 3);
        costResult->setIntegerValue(kCustomNumberReturn, 5);
        return true;
    }
};

// A card whose play actions, costs, effects, prevent-by rules and
// playability the test scripts; a card that needs a target asks the state
// being played for it, through the machine.
class ScriptedCard : public Card
{
public:
    explicit ScriptedCard(Journal& journal) : mJournal(journal) {}

    bool getArchetypePlayActions(ActionList& actions, int32_t kind) override
    {
        actions.insert(actions.end(), mPlayActions.begin(), mPlayActions.end());
        return true;
    }
    bool enterPlay(EvaluationEnvironment* environment) override
    {
        mJournal.push_back("enter play");
        return true;
    }
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        if (mUnplayable)
            return false;
        StateMachine* machine = getGame()->getCurrentTurn()->getCurrentStateMachine();
        for (const int32_t target : mAskedTargets) {
            if ((target == 2 ? machine->getWhatCardSelected2() : machine->getWhatCardSelected()) == 0)
                return false;
        }
        if (!mNeedsTarget)
            return true;
        return (mPromptID != 0 ? machine->getWhatCardSelectedWithText(mPromptID) : machine->getWhatCardSelected()) != 0;
    }
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        targets = mCandidates;
        return true;
    }
    bool getCardActionCosts(Action* action, EvaluationEnvironment* environment) override
    {
        environment->setCurrentEvaluationState(1);
        if (mCostNumbers)
            environment->addCommandObject(new NumberingCommand(environment, mJournal, "cost"));
        else
            environment->addCommandObject(mDeclineCost ? new MarkingCommand(environment, mJournal, "cost",
                                                                            kResultReturn, false)
                                                       : new JournalCommand(environment, mJournal, "cost"));
        return true;
    }
    bool getCardActionEffects(Action* action, EvaluationEnvironment* environment) override
    {
        environment->setCurrentEvaluationState(2);
        if (mCostNumbers)
            mJournal.push_back("effects with " + std::to_string(environment->getMultiActionNum()) + " and " +
                               std::to_string(environment->getCustomNumber()));
        environment->addCommandObject(new JournalCommand(environment, mJournal, "effect"));
        return true;
    }
    bool evaluatePreventBy(Action* action, EvaluationEnvironment* environment) override
    {
        if (mPreventByFails)
            return false;
        environment->setCurrentEvaluationState(1);
        environment->addCommandObject(new MarkingCommand(environment, mJournal, "prevent", kMarkerReturn, true));
        return true;
    }
    bool checkPreventBy(int32_t actionID, EvaluationEnvironment* environment) override
    {
        environment->setPreventByResult(mPreventByText);
        if (mPreventByCheckBuildsCost) {
            environment->setCurrentEvaluationState(1);
            environment->addCommandObject(new JournalCommand(environment, mJournal, "probe"));
        }
        return true;
    }

    bool checkBasicPreconditions(Player* player, EvaluationEnvironment* environment, bool flag) override
    {
        return !mBreaksBasicPreconditions;
    }

    ActionList mPlayActions;
    bool mNeedsTarget = false;
    // The targets (1 or 2) the rules ask for, in this order.
    std::vector<int32_t> mAskedTargets;
    // The message the target is asked with, 0 for none.
    int32_t mPromptID = 0;
    bool mUnplayable = false;
    bool mBreaksBasicPreconditions = false;
    bool mDeclineCost = false;
    // The cost hands back numbers, and the effects note the numbers they
    // are built with.
    bool mCostNumbers = false;
    bool mPreventByFails = false;
    // The prevent-by check builds the cost it would need.
    bool mPreventByCheckBuildsCost = false;
    // The prevention question the prevent-by rule asks.
    std::string mPreventByText;
    CardList mCandidates;

private:
    Journal& mJournal;
};

// A scripted card that goes where it is moved.
class MovingScriptedCard : public ScriptedCard
{
public:
    using ScriptedCard::ScriptedCard;

    bool moveHook(PlayElement* element, int32_t mode) override
    {
        moveTo(element, kPlayAreaContainmentType);
        return true;
    }
};

// The last played card and action of the environment an event is answered
// in, one pair per emission.
using EmittedWith = std::vector<std::pair<int32_t, int32_t>>;

// The emission of an event: notes it and what it was emitted with, and ends
// at once; when told to, it marks the map it was given, as a response that
// prevents the play does.
class NotingEmission : public ProcessEventEmissionState
{
public:
    NotingEmission(StateMachine* machine, Journal& journal, EmittedWith& emittedWith, bool marks)
        : ProcessEventEmissionState(machine), mJournal(journal), mEmittedWith(emittedWith), mMarks(marks)
    {
    }

    bool enterState() override
    {
        mJournal.push_back("emit");
        const EvaluationEnvironment* environment = mMachine->getCurrentEnvironment();
        mEmittedWith.emplace_back(environment->getInt(kLastPlayedCardKey), environment->getLastPlayedAction());
        if (mMarks)
            mMachine->peekReturnValueMap()->setBooleanValue(kMarkerReturn, true);
        return finishState();
    }
    bool leaveState() override { return true; }

private:
    Journal& mJournal;
    EmittedWith& mEmittedWith;
    bool mMarks;
};

class EmittingMachine : public StateMachine
{
public:
    EmittingMachine(Journal& journal, EmittedWith& emittedWith) : mJournal(journal), mEmittedWith(emittedWith) {}

    ProcessEventEmissionState* createProcessEventEmissionState() override
    {
        return new NotingEmission(this, mJournal, mEmittedWith, ++mEmissions == mMarkedEmission);
    }

    // The emission, counted from 1, whose map is marked; 0 for none.
    int mMarkedEmission = 0;
    int mEmissions = 0;

private:
    Journal& mJournal;
    EmittedWith& mEmittedWith;
};

class EmittingTurn : public PlayPhaseTurn
{
public:
    explicit EmittingTurn(Journal& journal) : mJournal(journal) {}

    StateMachine* createStateMachine() override
    {
        auto* machine = new EmittingMachine(mJournal, mEmittedWith);
        machine->setGame(getGame());
        setCurrentStateMachine(machine);
        return machine;
    }

    EmittedWith mEmittedWith;

private:
    Journal& mJournal;
};

// A phase dialog as the state below was asked to show it.
struct PreventionDialog
{
    int32_t playerID = -1;
    std::string phaseName;
    std::string text;
    std::string button1;
    std::string button2;
    std::string waitText;
};

// The state below a play: it answers whether the input is the active
// player's and notes the dialogs it is asked to show.
class WindowState : public BottomState
{
public:
    WindowState(StateMachine* machine, Journal& journal, std::vector<PreventionDialog>& dialogs)
        : BottomState(machine, journal), mJournal(journal), mDialogs(dialogs)
    {
    }

    bool isInputFromActivePlayer(int32_t playerID) override
    {
        return StateMachineState::isInputFromActivePlayer(playerID);
    }
    void showPhaseDialog(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                         const std::string& button1, const std::string& button2,
                         const std::string& waitText) override
    {
        mJournal.push_back("ask " + std::to_string(getActivePlayer()->getPlayerID()));
        mDialogs.push_back({playerID, phaseName, dialogText, button1, button2, waitText});
    }
    void refreshPhaseDialog() override {}
    bool shouldDoExpireEvent() override { return StateMachineState::shouldDoExpireEvent(); }

private:
    Journal& mJournal;
    std::vector<PreventionDialog>& mDialogs;
};

class ActionPlayedStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        mTurn = new EmittingTurn(mJournal);
        mTurn->setGame(&mGame);
        mTurn->setActivePlayer(mGame.getPlayer(1));
        mGame.setCurrentTurn(mTurn);
        mMachine = mTurn->createStateMachine();
        mMachine->pushState(new WindowState(mMachine, mJournal, mDialogs));
        mAction = ActionDB::instance().getAction(kPlayActionID);
        if (!mAction) {
            mAction = new Action;
            mAction->setActionID(kPlayActionID);
            ActionDB::instance().addToCache(mAction);
        }
        mCard = new ScriptedCard(mJournal);
        mCard->addCardToGameForPlayer(&mGame, 1);
        mCard->mPlayActions.push_back(mAction);
    }

    // Plays the card's action (or that of the element given, or the action
    // given) for the player, with the options of the map; answers the push's
    // result.
    bool play(int32_t playerID, const std::vector<std::pair<int32_t, bool>>& options = {}, int32_t elementID = 0,
              int32_t actionID = kPlayActionID)
    {
        auto* map = new ReturnValueMap;
        map->setIntegerValue(kPlayerReturn, playerID);
        map->setIntegerValue(kCardPlayedReturn, elementID != 0 ? elementID : mCard->getElementID());
        map->setIntegerValue(kActionReturn, actionID);
        for (const auto& [key, value] : options)
            map->setBooleanValue(key, value);
        mMachine->pushReturnValueMap(map);
        return mMachine->pushState(mMachine->createActionPlayedState());
    }

    // A card of player 1 that goes where it is moved, with the play action
    // or without, of the definition given (none for null); the tests play
    // it from now on.
    MovingScriptedCard* playMovingCard(bool playAction, const Archetype* definition)
    {
        auto* card = new MovingScriptedCard(mJournal);
        card->addCardToGameForPlayer(&mGame, 1);
        if (playAction)
            card->mPlayActions.push_back(mAction);
        if (definition)
            card->setArchetypeID(definition->getArchetypeID());
        mCard = card;
        return card;
    }

    ActionPlayedState* current() const { return dynamic_cast<ActionPlayedState*>(mMachine->getCurrentState()); }

    // The texts the seats were told (display action 105) as the reader's
    // side shows them, in order; the display actions are taken.
    std::string toldTexts()
    {
        std::string texts;
        for (const DisplayAction* action : mGame.getDisplayActions()) {
            if (action->getType() == 105)
                texts += action->getArg(1).getValueAsString();
        }
        mGame.deleteDisplayActions();
        return texts;
    }

    // The authority plays a card that asks for its target first; the play
    // waits below the target choice, before its costs. Answers the play.
    ActionPlayedState* playWaitingForItsTarget(Card* candidate)
    {
        mGame.setServerMode(true);
        mCard->mNeedsTarget = true;
        mCard->mCandidates = {candidate};
        play(1);
        StateMachineState* choice = mMachine->getCurrentState();
        EXPECT_EQ(choice->getClassID(), 250) << "a target choice waits above the play";
        return dynamic_cast<ActionPlayedState*>(choice->getPreviousState());
    }

    // The commands queued for the player, taken; those of other kinds are
    // deleted.
    template <typename Command>
    std::vector<std::unique_ptr<Command>> takeQueued(int32_t playerID)
    {
        std::vector<std::unique_ptr<Command>> taken;
        while (GameCommand* sent = mGame.popOutgoingCommand(playerID)) {
            std::unique_ptr<GameCommand> owned(sent);
            if (dynamic_cast<Command*>(sent))
                taken.emplace_back(static_cast<Command*>(owned.release()));
        }
        return taken;
    }

    // The result the play handed down, taken off the stack; -1 for none.
    int32_t takeResult()
    {
        std::unique_ptr<ReturnValueMap> result(mMachine->popReturnValueMap());
        if (!result || !result->hasBooleanKey(kResultReturn))
            return -1;
        return result->getBooleanValue(kResultReturn) ? 1 : 0;
    }

    TemporaryLogDirectory mLogs;
    Journal mJournal;
    std::vector<PreventionDialog> mDialogs;
    RulesTestGame mGame;
    EmittingTurn* mTurn = nullptr;
    StateMachine* mMachine = nullptr;
    Action* mAction = nullptr;
    ScriptedCard* mCard = nullptr;
};

} // namespace

TEST_F(ActionPlayedStateTest, APlayPaysItsCostsEmitsTheCardPlayedEventAndRunsItsEffects)
{
    mGame.setServerMode(true);
    // The holder of a card discarded during the play is forgotten with it.
    mTurn->setLastOwnerCard(mGame.addCard(2));
    {
        StackBalance balance(*mMachine);
        EXPECT_TRUE(play(1));
        EXPECT_EQ(takeResult(), 1);
    }
    EXPECT_EQ(mTurn->getLastOwnerCard(), nullptr);
    // The announcement of the play builds the effects for their tokens and
    // throws them away unrun.
    EXPECT_EQ(mJournal, (Journal{"do cost", "delete cost", "delete effect", "emit", "enter play", "do effect",
                                 "delete effect", "restore bottom 0"}));
    EXPECT_EQ(mTurn->getActivePlayer(), mGame.getPlayer(1));
}

TEST_F(ActionPlayedStateTest, APlayThatCannotStartEndsWithAFalseResult)
{
    // The card is handed back to where it came from (the game's cards go
    // back to the hand) where the play was refused for the player or the
    // card, not where it named no card or the rules found it unplayable.
    enum Fault
    {
        kNoFault,
        kUnplayable,
        kBrokenBasicPreconditions,
    };
    struct Case
    {
        const char* name;
        int32_t activePlayerID;
        int32_t playerID;
        std::vector<std::pair<int32_t, bool>> options;
        const char* logLine;
        bool handedBack;
        Fault fault = kNoFault;
        int32_t elementID = 0;
    };
    const int32_t areaID = mGame.getPlayer(1)->getPlayArea()->getElementID();
    const std::vector<Case> cases{
        {"a player who may not act", 1, 2, {}, "canPlayerPlayCard failed.", true},
        {"another player's card", 2, 2, {}, "Player 2 tried to play player 1's card.", true},
        {"an unknown player", 1, 7, {{kIgnorePlayerReturn, true}}, "Invalid player ID: 7", true},
        {"broken basic preconditions", 1, 1, {}, "basic preconditions violated.", true, kBrokenBasicPreconditions},
        {"an unplayable action", 1, 1, {}, "Preconditions failed (beginCardAction).", false, kUnplayable},
        {"an unknown element", 1, 1, {}, "Invalid element ID: 999999", false, kNoFault, 999999},
        {"an element that is no card", 1, 1, {}, "That wasn't a card.", false, kNoFault, areaID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mTurn->setActivePlayer(mGame.getPlayer(c.activePlayerID));
        mCard->mUnplayable = c.fault == kUnplayable;
        mCard->mBreaksBasicPreconditions = c.fault == kBrokenBasicPreconditions;
        mGame.generalLog(true);
        mJournal.clear();
        {
            StackBalance balance(*mMachine);
            EXPECT_FALSE(play(c.playerID, c.options, c.elementID));
            EXPECT_EQ(takeResult(), 0);
        }
        EXPECT_EQ(mJournal, (Journal{"restore bottom 0"}));
        const std::string log = mGame.generalLog();
        EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
        EXPECT_EQ(log.find("moveCardBackToOrigin") != std::string::npos, c.handedBack) << log;
    }
}

// The card's second play action completes as well, but only its default
// play counts among the cards played in the phase.
TEST_F(ActionPlayedStateTest, OnlyTheDefaultPlayCountsAmongThePhasesPlayedCards)
{
    mGame.setServerMode(true);
    Action* second = ActionDB::instance().getAction(kResponseActionID);
    if (!second) {
        second = new Action;
        second->setActionID(kResponseActionID);
        ActionDB::instance().addToCache(second);
    }
    mCard->mPlayActions.push_back(second);
    const std::vector<std::pair<int32_t, std::vector<Card*>>> plays{{kResponseActionID, {}},
                                                                    {kPlayActionID, {mCard}}};
    for (const auto& [actionID, counted] : plays) {
        SCOPED_TRACE(actionID);
        StackBalance balance(*mMachine);
        EXPECT_TRUE(play(1, {}, 0, actionID));
        EXPECT_EQ(takeResult(), 1);
        EXPECT_EQ(mTurn->getPhaseCardsPlayed(), counted);
    }
}

// A target asked with a text shows it with the played card's name for
// "#title#" and its holder's for "#owner#", wherever they stand.
TEST_F(ActionPlayedStateTest, ATargetAskedWithATextNamesThePlayedCardAndItsHolder)
{
    setTestNetworkDefaults();
    mGame.setMyPlayerID(1);
    mCard->setArchetypeID(CardTest::addDefinition(7, "Probe")->getArchetypeID());
    Card* bearer = mGame.addCard(1);
    bearer->setArchetypeID(CardTest::addDefinition(8, "Keeper")->getArchetypeID());
    mCard->moveTo(bearer, kBorneContainmentType);
    mCard->mPromptID = MessageDB::instance().addMessage("Aim #title# from #owner#, then #title#");
    Card* candidate = mGame.addCard(2);
    mGame.deleteDisplayActions();
    mGame.setServerMode(true);
    mCard->mNeedsTarget = true;
    mCard->mCandidates = {candidate};
    StackBalance balance(*mMachine);
    play(1);
    ASSERT_EQ(mMachine->getCurrentState()->getClassID(), 250);
    std::vector<std::string> prompts;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        if (action->getType() == 111)
            prompts.push_back(action->getArg(2).getValueAsString());
    }
    mGame.deleteDisplayActions();
    EXPECT_EQ(prompts, std::vector<std::string>{"Aim Probe from Keeper, then Probe"});
    EXPECT_TRUE(mMachine->getCurrentState()->cardSelected(1, candidate->getElementID()));
    EXPECT_EQ(takeResult(), 1);
}

TEST_F(ActionPlayedStateTest, ADeclinedCostEndsThePlayWithoutEffects)
{
    mGame.setServerMode(true);
    mCard->mDeclineCost = true;
    {
        StackBalance balance(*mMachine);
        EXPECT_TRUE(play(1));
        EXPECT_EQ(takeResult(), 0);
    }
    EXPECT_EQ(mJournal, (Journal{"do cost", "delete cost", "restore bottom 0"}));
}

// A play that skips its costs does not test the basic preconditions either.
TEST_F(ActionPlayedStateTest, SkippedCostsAreBuiltButNotPaid)
{
    mGame.setServerMode(true);
    mCard->mBreaksBasicPreconditions = true;
    {
        StackBalance balance(*mMachine);
        EXPECT_TRUE(play(1, {{kSkipCostReturn, true}}));
        EXPECT_EQ(takeResult(), 1);
    }
    EXPECT_EQ(mJournal, (Journal{"delete cost", "delete effect", "emit", "enter play", "do effect", "delete effect",
                                 "restore bottom 0"}));
}

TEST_F(ActionPlayedStateTest, TheNumbersACostHandsBackReachTheEffects)
{
    mGame.setServerMode(true);
    mCard->mCostNumbers = true;
    {
        StackBalance balance(*mMachine);
        EXPECT_TRUE(play(1));
        EXPECT_EQ(takeResult(), 1);
    }
    EXPECT_NE(std::find(mJournal.begin(), mJournal.end(), "effects with 3 and 5"), mJournal.end());
}

// A default action answers the pre-play event before its costs, with the
// card and the action as the last played ones, unless the play says the
// event was emitted already; skipped costs do not skip the event. The
// card-played event follows the costs in every case.
TEST_F(ActionPlayedStateTest, ADefaultActionEmitsThePrePlayEventBeforeItsCosts)
{
    mGame.setServerMode(true);
    mAction->setDefaultAction(true);
    const struct
    {
        const char* name;
        std::vector<std::pair<int32_t, bool>> options;
        Journal journal;
    } cases[] = {
        {"a plain play",
         {},
         {"emit", "do cost", "delete cost", "delete effect", "emit", "enter play", "do effect", "delete effect",
          "restore bottom 0"}},
        {"an event emitted already",
         {{kEmittedEventReturn, true}},
         {"do cost", "delete cost", "delete effect", "emit", "enter play", "do effect", "delete effect",
          "restore bottom 0"}},
        {"skipped costs",
         {{kSkipCostReturn, true}},
         {"emit", "delete cost", "delete effect", "emit", "enter play", "do effect", "delete effect",
          "restore bottom 0"}},
    };
    const std::pair<int32_t, int32_t> played{mCard->getElementID(), kPlayActionID};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        mJournal.clear();
        mTurn->mEmittedWith.clear();
        {
            StackBalance balance(*mMachine);
            EXPECT_TRUE(play(1, entry.options));
            EXPECT_EQ(takeResult(), 1);
        }
        EXPECT_EQ(mJournal, entry.journal);
        const size_t emissions = std::count(entry.journal.begin(), entry.journal.end(), "emit");
        EXPECT_EQ(mTurn->mEmittedWith, EmittedWith(emissions, played));
    }
    mAction->setDefaultAction(false);
}

// Player 1 plays; the authority names players 1 and 2 as preventers, so
// player 2 is asked first. The cost the first question's check builds is
// deleted unrun.
TEST_F(ActionPlayedStateTest, PreventersAreAskedLastToFirst)
{
    mCard->mPreventByCheckBuildsCost = true;
    StackBalance balance(*mMachine);
    EXPECT_TRUE(play(1));
    ActionPlayedState* state = current();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getNextStep(), ActionPlayedState::kWaitPreventersActionPlayedState);
    EXPECT_EQ(mJournal, (Journal{"do cost", "delete cost", "delete effect"}));
    mJournal.clear();

    EXPECT_TRUE(state->setPreventingPlayers({1, 2, 9}));
    EXPECT_EQ(state->getPreventingPlayer(), mGame.getPlayer(2));
    EXPECT_EQ(mTurn->getActivePlayer(), mGame.getPlayer(2));

    // Only the asked player answers.
    mGame.generalLog(true);
    EXPECT_FALSE(state->buttonPressed(1, 2));
    EXPECT_NE(mGame.generalLog().find("ActionPlayedState::buttonPressed from player 1, expected player 2"),
              std::string::npos);
    EXPECT_FALSE(state->buttonPressedWithString(2, 1, "maybe"));

    EXPECT_TRUE(state->buttonPressed(2, 2));
    EXPECT_EQ(state->getPreventingPlayer(), mGame.getPlayer(1));
    EXPECT_EQ(state->getPlayersLeftToAsk(), 1u);
    EXPECT_TRUE(state->buttonPressed(1, 2));
    EXPECT_EQ(takeResult(), 1);
    EXPECT_EQ(mJournal, (Journal{"delete probe", "ask 2", "ask 1", "emit", "enter play", "do effect", "delete effect",
                                 "restore bottom 0"}));
}

// Player 2 prevents player 1's play. Only a card's play goes to the discard
// pile; only a card with a title is named to the seats, each reading its own
// text.
TEST_F(ActionPlayedStateTest, APreventedPlayRunsThePreventionInsteadOfTheEffects)
{
    const struct
    {
        const char* name;
        bool playAction;
        bool titled;
    } cases[] = {
        {"a titled play", true, true},
        {"a titled action that is no play", false, true},
        {"an untitled play", true, false},
    };
    // Definitions answer for the account of the client application.
    setTestNetworkDefaults();
    const Archetype* probe = CardTest::addDefinition(7, "Probe");
    mAction->setDefaultAction(true);
    for (const auto& entry : cases) {
        for (const int32_t reader : {1, 2}) {
            SCOPED_TRACE(testing::Message() << entry.name << ", read by player " << reader);
            mGame.setMyPlayerID(reader);
            MovingScriptedCard* card = playMovingCard(entry.playAction, entry.titled ? probe : nullptr);
            mTurn->setActivePlayer(mGame.getPlayer(1));
            StackBalance balance(*mMachine);
            EXPECT_TRUE(play(1));
            mJournal.clear();
            ActionPlayedState* state = current();
            ASSERT_NE(state, nullptr);
            EXPECT_TRUE(state->setPreventingPlayers({2}));
            mGame.deleteDisplayActions();
            EXPECT_TRUE(state->buttonPressed(2, 1));
            EXPECT_EQ(takeResult(), 1);
            EXPECT_EQ(mJournal, (Journal{"ask 2", "do prevent", "delete prevent", "restore bottom 0"}));
            EXPECT_EQ(card->getContainingElement() == mGame.getPlayer(1)->getPlayArea()->getDiscardPile(),
                      entry.playAction);
            std::string texts;
            for (const DisplayAction* action : mGame.getDisplayActions()) {
                if (action->getType() == 105)
                    texts += action->getArg(1).getValueAsString();
            }
            const std::string markup =
                "<cardtitle cardid=\"card|" + std::to_string(card->getElementID()) + "\">Probe</cardtitle>";
            const std::string expected = reader == 2 ? "You prevent the action of " + markup + "."
                                                     : mGame.getPlayer(2)->getNameMarkup() + " prevents " + markup +
                                                           "'s action.";
            EXPECT_EQ(texts, entry.titled ? expected : "");
        }
    }
}

// A response to the card-played event that marks its map prevents the play
// (unless the prevention itself was prevented): no effect runs, every seat
// is told, the played card is discarded. An automatic action emits no such
// event.
TEST_F(ActionPlayedStateTest, TheCardPlayedEventDecidesWhetherThePlayTakesEffect)
{
    const struct
    {
        const char* name;
        bool preventionPrevented;
        bool automatic;
        bool prevented;
    } cases[] = {
        {"the event prevents the play", false, false, true},
        {"the prevention was prevented", true, false, false},
        {"an automatic action", false, true, false},
    };
    setTestNetworkDefaults();
    const Archetype* probe = CardTest::addDefinition(7, "Probe");
    mAction->setDefaultAction(true);
    auto* machine = static_cast<EmittingMachine*>(mMachine);
    for (const auto& entry : cases) {
        for (const int32_t reader : {1, 2}) {
            SCOPED_TRACE(testing::Message() << entry.name << ", read by player " << reader);
            mGame.setMyPlayerID(reader);
            MovingScriptedCard* card = playMovingCard(true, probe);
            mAction->setAutomatic(entry.automatic);
            mTurn->setActivePlayer(mGame.getPlayer(1));
            mTurn->setPreventByPrevented(entry.preventionPrevented);
            mTurn->setCanceledCommand(true);
            mGame.deleteDisplayActions();
            mJournal.clear();
            // The card-played event follows the event before the play.
            machine->mEmissions = 0;
            machine->mMarkedEmission = 2;
            {
                StackBalance balance(*mMachine);
                EXPECT_TRUE(play(1));
                // The authority names nobody who may prevent the play.
                ASSERT_NE(current(), nullptr);
                EXPECT_TRUE(current()->setPreventingPlayers({}));
                EXPECT_EQ(takeResult(), 1);
            }
            EXPECT_EQ(std::count(mJournal.begin(), mJournal.end(), "emit"), entry.automatic ? 1 : 2);
            EXPECT_EQ(std::find(mJournal.begin(), mJournal.end(), "do effect") != mJournal.end(), !entry.prevented);
            const std::string markup =
                "<cardtitle cardid=\"card|" + std::to_string(card->getElementID()) + "\">Probe</cardtitle>";
            EXPECT_EQ(toldTexts(), entry.prevented ? "The action of " + markup + " is prevented." : "");
            EXPECT_EQ(card->getContainingElement() == mGame.getPlayer(1)->getPlayArea()->getDiscardPile(),
                      entry.prevented);
            if (entry.prevented) {
                EXPECT_FALSE(mTurn->isCanceledCommand());
            }
        }
    }
    machine->mMarkedEmission = 0;
    mAction->setAutomatic(false);
    mAction->setDefaultAction(false);
    mTurn->setPreventByPrevented(false);
}

// Player 1 plays a titled card borne by another onto a target and a second
// target; players 1 and 2 may prevent. Player 2 is asked with every marker
// replaced, player 1 after player 2's "no" with only the card's own.
TEST_F(ActionPlayedStateTest, ThePreventionQuestionUsesTheFullSetFirstAndTheReducedSetAfterANo)
{
    setTestNetworkDefaults();
    mGame.getPlayer(1)->setAccountID(11);
    mGame.getPlayer(2)->setAccountID(12);
    mCard->setArchetypeID(CardTest::addDefinition(7, "Probe")->getArchetypeID());
    Card* bearer = mGame.addCard(1);
    bearer->setArchetypeID(CardTest::addDefinition(8, "Keeper")->getArchetypeID());
    mCard->moveTo(bearer, kBorneContainmentType);
    Card* target = mGame.addCard(2);
    target->setArchetypeID(CardTest::addDefinition(9, "Beacon")->getArchetypeID());
    Card* target2 = mGame.addCard(2);
    target2->setArchetypeID(CardTest::addDefinition(10, "Relay")->getArchetypeID());
    mCard->mPreventByText = "#title# #actor# #lasteventcard# #target# #target1# #target2# #owner#";
    const std::string yes = StateMachineState::translateButtonText("yes");
    const std::string no = StateMachineState::translateButtonText("no");

    StackBalance balance(*mMachine);
    EXPECT_TRUE(play(1));
    ActionPlayedState* state = current();
    ASSERT_NE(state, nullptr);
    state->getEnvironment()->setTarget(target);
    state->getEnvironment()->setTarget2(target2);
    state->getEnvironment()->setLastEventCard(bearer);
    EXPECT_TRUE(state->setPreventingPlayers({1, 2}));
    ASSERT_EQ(mDialogs.size(), 1u);
    EXPECT_EQ(mDialogs[0].playerID, 0);
    EXPECT_EQ(mDialogs[0].phaseName, "Prevent Action");
    EXPECT_EQ(mDialogs[0].text, "Probe " + mGame.getPlayerName(1) + " Keeper Beacon Beacon Relay Keeper");
    EXPECT_EQ(mDialogs[0].button1, yes);
    EXPECT_EQ(mDialogs[0].button2, no);
    EXPECT_EQ(mDialogs[0].waitText,
              "Waiting for " + mGame.getPlayerName(2) + " to choose whether or not to prevent.");

    EXPECT_TRUE(state->buttonPressed(2, 2));
    ASSERT_EQ(mDialogs.size(), 2u);
    EXPECT_EQ(mDialogs[1].text, "Probe #actor# #lasteventcard# Beacon #target1# #target2# Keeper");
    EXPECT_EQ(mDialogs[1].button1, yes);
    EXPECT_EQ(mDialogs[1].waitText,
              "Waiting for " + mGame.getPlayerName(1) + " to choose whether or not to prevent.");
    EXPECT_TRUE(state->buttonPressed(1, 2));
    EXPECT_EQ(takeResult(), 1);

    // Without a prevent-by text the question is the plain one.
    mCard->mPreventByText.clear();
    EXPECT_TRUE(play(1));
    EXPECT_TRUE(current()->setPreventingPlayers({2}));
    ASSERT_EQ(mDialogs.size(), 3u);
    EXPECT_EQ(mDialogs[2].text, "Would you like to stop the action from occuring?");
    EXPECT_TRUE(current()->buttonPressed(2, 2));
    EXPECT_EQ(takeResult(), 1);
}

// Player 2 declines player 1's titled play, each seat reading its own text;
// a prevent-by that cannot be built ends the play it was to prevent.
TEST_F(ActionPlayedStateTest, ADeclineTellsTheSeatsAndAFailedPreventByEndsThePlay)
{
    setTestNetworkDefaults();
    mCard->setArchetypeID(CardTest::addDefinition(7, "Probe")->getArchetypeID());
    const std::string markup =
        "<cardtitle cardid=\"card|" + std::to_string(mCard->getElementID()) + "\">Probe</cardtitle>";
    for (const int32_t reader : {1, 2}) {
        SCOPED_TRACE(reader);
        mGame.setMyPlayerID(reader);
        mTurn->setActivePlayer(mGame.getPlayer(1));
        StackBalance balance(*mMachine);
        EXPECT_TRUE(play(1));
        ASSERT_NE(current(), nullptr);
        EXPECT_TRUE(current()->setPreventingPlayers({2}));
        mGame.deleteDisplayActions();
        mJournal.clear();
        EXPECT_TRUE(current()->buttonPressed(2, 2));
        EXPECT_EQ(takeResult(), 1);
        EXPECT_EQ(toldTexts(), reader == 2 ? "You choose not to prevent the action of " + markup
                                           : mGame.getPlayer(2)->getNameMarkup() + " chooses not to prevent " +
                                                 markup + " action.");
        EXPECT_EQ(mJournal, (Journal{"emit", "enter play", "do effect", "delete effect", "restore bottom 0"}));
    }

    mCard->mPreventByFails = true;
    mTurn->setActivePlayer(mGame.getPlayer(1));
    StackBalance balance(*mMachine);
    EXPECT_TRUE(play(1));
    EXPECT_TRUE(current()->setPreventingPlayers({2}));
    mJournal.clear();
    mGame.generalLog(true);
    EXPECT_FALSE(current()->buttonPressed(2, 1));
    EXPECT_EQ(takeResult(), 0);
    const std::string log = mGame.generalLog();
    EXPECT_NE(log.find("Couldn't get prevented by?"), std::string::npos) << log;
    EXPECT_NE(log.find("moveCardBackToOrigin"), std::string::npos) << log;
    EXPECT_EQ(mJournal, (Journal{"restore bottom 0"}));
}

// A list of preventers that comes while the play does not wait for one sets
// off nothing: the authority may name them while the play still waits for
// its target, and names them to every seat and asks the last at once once
// the costs are paid; a list that comes again while a client waits for an
// answer asks nobody a second time.
TEST_F(ActionPlayedStateTest, AListThatArrivesBeforeThePreventionIsKeptForIt)
{
    Card* candidate = mGame.addCard(2);
    StackBalance balance(*mMachine);
    ActionPlayedState* state = playWaitingForItsTarget(candidate);
    ASSERT_NE(state, nullptr);
    const int32_t step = state->getNextStep();
    const Journal before = mJournal;
    takeQueued<GameCommand>(1);

    EXPECT_TRUE(state->setPreventingPlayers({1, 2}));
    EXPECT_EQ(state->getNextStep(), step);
    EXPECT_EQ(mJournal, before);
    EXPECT_EQ(mMachine->getCurrentState()->getClassID(), 250);
    EXPECT_TRUE(takeQueued<GameCommand_CanPrevent>(1).empty());

    EXPECT_TRUE(mMachine->getCurrentState()->cardSelected(1, candidate->getElementID()));
    EXPECT_EQ(current(), state);
    EXPECT_EQ(state->getPreventingPlayer(), mGame.getPlayer(2));
    EXPECT_EQ(mJournal.back(), "ask 2");
    for (const int32_t seat : {1, 2}) {
        SCOPED_TRACE(seat);
        const auto named = takeQueued<GameCommand_CanPrevent>(seat);
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(named[0]->getPlayers(), (std::vector<int32_t>{1, 2}));
    }
    EXPECT_TRUE(state->buttonPressed(2, 2));
    EXPECT_TRUE(state->buttonPressed(1, 2));
    EXPECT_EQ(takeResult(), 1);

    // A list that arrives again while a client's play waits for an answer
    // asks nobody a second time.
    mGame.setServerMode(false);
    mCard->mNeedsTarget = false;
    EXPECT_TRUE(play(1));
    ActionPlayedState* waiting = current();
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->setPreventingPlayers({2}));
    const int32_t asking = waiting->getNextStep();
    const Journal asked = mJournal;
    EXPECT_TRUE(waiting->setPreventingPlayers({1}));
    EXPECT_EQ(waiting->getNextStep(), asking);
    EXPECT_EQ(mJournal, asked);
    EXPECT_EQ(waiting->getPreventingPlayer(), mGame.getPlayer(2));
    EXPECT_TRUE(waiting->buttonPressed(2, 1));
    EXPECT_EQ(takeResult(), 1);
}

// An answer goes on to the other seats. A "no" on the first button is sent
// as it was pressed but prevents nothing: the play goes on with the preventer
// still the active player and so fails its entry check.
TEST_F(ActionPlayedStateTest, AnAnswerIsSentOnAndANoOnTheFirstButtonPreventsNothing)
{
    Card* candidate = mGame.addCard(2);
    StackBalance balance(*mMachine);
    ActionPlayedState* state = playWaitingForItsTarget(candidate);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->setPreventingPlayers({1, 2}));
    EXPECT_TRUE(mMachine->getCurrentState()->cardSelected(1, candidate->getElementID()));
    takeQueued<GameCommand>(1);
    takeQueued<GameCommand>(2);
    mJournal.clear();
    mGame.generalLog(true);

    EXPECT_FALSE(state->buttonPressedWithString(2, 1, "no"));
    const auto answers = takeQueued<GameCommand_ButtonPressed>(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->getPlayerID(), 2);
    EXPECT_EQ(answers[0]->getButtonID(), 1);
    EXPECT_TRUE(takeQueued<GameCommand_ButtonPressed>(2).empty());
    EXPECT_EQ(takeResult(), 0);
    EXPECT_NE(mGame.generalLog().find("canPlayerPlayCard failed."), std::string::npos);
    EXPECT_EQ(mJournal, (Journal{"restore bottom 0"}));
}

TEST_F(ActionPlayedStateTest, ATargetChoiceWithoutCandidatesEndsThePlayOnce)
{
    mGame.setServerMode(true);
    mCard->mNeedsTarget = true;
    {
        StackBalance balance(*mMachine);
        EXPECT_FALSE(play(1));
        std::unique_ptr<ReturnValueMap> result(mMachine->popReturnValueMap());
        ASSERT_NE(result, nullptr);
        EXPECT_FALSE(result->getBooleanValue(kResultReturn));
        EXPECT_TRUE(result->hasIntegerKey(kTarget1Return));
    }
    EXPECT_EQ(mJournal, (Journal{"restore bottom 0"}));
}

TEST_F(ActionPlayedStateTest, ACancelledTargetChoiceEndsThePlay)
{
    mGame.setServerMode(true);
    mCard->mNeedsTarget = true;
    mCard->mCandidates = {mGame.addCard(2)};
    StackBalance balance(*mMachine);
    EXPECT_TRUE(play(1));
    StateMachineState* choice = mMachine->getCurrentState();
    ASSERT_EQ(choice->getClassID(), 250) << "a target choice waits above the play";
    auto* state = dynamic_cast<ActionPlayedState*>(choice->getPreviousState());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getWaiting(), ActionPlayedState::kWaitTargetActionPlayedState);
    // The play answers for the choice: its card, player and action.
    EXPECT_EQ(choice->getCurrentActionCardID(), mCard->getElementID());
    EXPECT_EQ(choice->getCurrentActionPlayerID(), 1);
    EXPECT_EQ(choice->getCurrentActionID(), kPlayActionID);

    EXPECT_TRUE(choice->buttonPressed(1, 1));
    EXPECT_EQ(takeResult(), 0);
    // The candidate's costs were checked and the choice shown to player 1.
    EXPECT_EQ(mJournal, (Journal{"delete cost", "ask 1", "restore bottom 0"}));
}

// The target choice above the play ends: strategies 1 to 3 end the play and
// give the turn back to the acting player from whoever had it, 2 handed down
// and 3 kept as 1; strategy 4 hands 3 down and the play goes on, as the
// acting player's, until the state its costs push ends it as strategy 3.
TEST_F(ActionPlayedStateTest, ACancelledSubStateEndsOrContinuesThePlayByItsStrategy)
{
    mGame.setServerMode(true);
    mCard->mNeedsTarget = true;
    mCard->mCandidates = {mGame.addCard(2)};
    const struct
    {
        int32_t strategy;
        int32_t chooserID;
        int32_t below;
        Journal after;
    } cases[] = {
        {1, 2, 0, {"restore bottom 0"}},
        {2, 2, 2, {"restore bottom 2"}},
        {3, 2, 0, {"restore bottom 0"}},
        {4, 1, 3, {"do cost", "delete cost", "restore bottom 3"}},
    };
    auto* window = dynamic_cast<WindowState*>(mMachine->getCurrentState());
    ASSERT_NE(window, nullptr);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.strategy);
        window->setCancelStrategy(0);
        mTurn->setActivePlayer(mGame.getPlayer(1));
        StackBalance balance(*mMachine);
        ASSERT_TRUE(play(1));
        StateMachineState* choice = mMachine->getCurrentState();
        ASSERT_EQ(choice->getClassID(), 250) << "a target choice waits above the play";
        choice->getPreviousState()->setCancelStrategy(entry.strategy);
        mTurn->setActivePlayer(mGame.getPlayer(entry.chooserID));
        mJournal.clear();
        EXPECT_TRUE(choice->cardSelected(entry.chooserID, mCard->mCandidates[0]->getElementID()));
        EXPECT_EQ(mMachine->getCurrentState(), window);
        EXPECT_EQ(window->getCancelStrategy(), entry.below);
        EXPECT_EQ(mTurn->getActivePlayer(), mGame.getPlayer(1));
        EXPECT_EQ(mJournal, entry.after);
        delete mMachine->popReturnValueMap();
    }
}

// The authority tells the other seats of a play: a play of neither kind as
// the action played; an automatic or a dependent one only by its chosen
// target, and not even that when the target came with the play.
TEST_F(ActionPlayedStateTest, ThePlayIsAnnouncedByItsKind)
{
    mGame.setServerMode(true);
    Card* candidate = mGame.addCard(2);
    const std::string chosen = std::to_string(candidate->getElementID());
    const struct
    {
        const char* name;
        bool automatic;
        bool dependent;
        bool targetGiven;
        std::string announced;
    } cases[] = {
        {"a plain play", false, false, false, "played " + chosen + ";"},
        {"an automatic play", true, false, false, "selected " + chosen + ";"},
        {"a dependent play", false, true, false, "selected " + chosen + ";"},
        {"an automatic dependent play", true, true, false, ""},
        {"an automatic play given its target", true, false, true, ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        mAction->setAutomatic(entry.automatic);
        mCard->mNeedsTarget = !entry.targetGiven;
        mCard->mCandidates = {candidate};
        while (GameCommand* stale = mGame.popOutgoingCommand(2))
            delete stale;
        StackBalance balance(*mMachine);
        auto* map = new ReturnValueMap;
        map->setIntegerValue(kPlayerReturn, 1);
        map->setIntegerValue(kCardPlayedReturn, mCard->getElementID());
        map->setIntegerValue(kActionReturn, kPlayActionID);
        map->setBooleanValue(kDependentActionReturn, entry.dependent);
        if (entry.targetGiven)
            map->setIntegerValue(kTarget1Return, candidate->getElementID());
        mMachine->pushReturnValueMap(map);
        mMachine->pushState(mMachine->createActionPlayedState());
        if (!entry.targetGiven) {
            StateMachineState* choice = mMachine->getCurrentState();
            ASSERT_EQ(choice->getClassID(), 250) << "a target choice waits above the play";
            EXPECT_TRUE(choice->cardSelected(1, candidate->getElementID()));
        }
        EXPECT_EQ(takeResult(), 1);
        std::string announced;
        while (GameCommand* sent = mGame.popOutgoingCommand(2)) {
            const std::unique_ptr<GameCommand> owned(sent);
            if (const auto* played = dynamic_cast<const GameCommand_ActionPlayed*>(sent)) {
                EXPECT_EQ(played->getPlayerID(), 1);
                EXPECT_EQ(played->getActionID(), kPlayActionID);
                EXPECT_EQ(played->getOriginCardID(), mCard->getElementID());
                announced += "played " + std::to_string(played->getTarget1ID()) + ";";
            } else if (const auto* selected = dynamic_cast<const GameCommand_CardSelected*>(sent)) {
                EXPECT_EQ(selected->getPlayerID(), 1);
                announced += "selected " + std::to_string(selected->getSelectedCardID()) + ";";
            }
        }
        EXPECT_EQ(announced, entry.announced);
    }
}

TEST_F(ActionPlayedStateTest, BothTargetsAreAnnouncedWithTheOneChosenFirst)
{
    mGame.setServerMode(true);
    Card* first = mGame.addCard(2);
    Card* second = mGame.addCard(2);
    const std::string firstID = std::to_string(first->getElementID());
    const std::string secondID = std::to_string(second->getElementID());
    const struct
    {
        const char* name;
        std::vector<int32_t> askedTargets;
        bool dependent;
        std::string announced;
    } cases[] = {
        {"target 1 asked first", {1, 2}, false, "played " + firstID + " " + secondID + " first 1;"},
        {"target 2 asked first", {2, 1}, false, "played " + secondID + " " + firstID + " first 2;"},
        {"a dependent play", {1, 2}, true, "selected " + firstID + ";selected " + secondID + ";"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        mCard->mAskedTargets = entry.askedTargets;
        mCard->mCandidates = {first, second};
        while (GameCommand* stale = mGame.popOutgoingCommand(2))
            delete stale;
        StackBalance balance(*mMachine);
        play(1, {{kDependentActionReturn, entry.dependent}});
        for (Card* chosen : {first, second}) {
            StateMachineState* choice = mMachine->getCurrentState();
            ASSERT_EQ(choice->getClassID(), 250) << "a target choice waits above the play";
            EXPECT_TRUE(choice->cardSelected(1, chosen->getElementID()));
        }
        EXPECT_EQ(takeResult(), 1);
        std::string announced;
        while (GameCommand* sent = mGame.popOutgoingCommand(2)) {
            const std::unique_ptr<GameCommand> owned(sent);
            if (const auto* played = dynamic_cast<const GameCommand_ActionPlayed*>(sent)) {
                announced += "played " + std::to_string(played->getTarget1ID()) + " " +
                             std::to_string(played->getTarget2ID()) + " first " +
                             std::to_string(played->getFirstCardSelected()) + ";";
            } else if (const auto* selected = dynamic_cast<const GameCommand_CardSelected*>(sent)) {
                announced += "selected " + std::to_string(selected->getSelectedCardID()) + ";";
            }
        }
        EXPECT_EQ(announced, entry.announced);
    }
}

TEST_F(ActionPlayedStateTest, TheStateRoundTripsAndStoresThePreventionPosition)
{
    auto* state = new ActionPlayedState(mMachine);
    const std::vector<uint8_t> fresh = archiveBytes(*state);
    // After the base part: five ids, two flags, step 0, waiting 9, response
    // 0, three flags, no preventer, two flags, two empty texts (length and
    // terminator), flags 0 1 1, first target 0, two holders, an empty list
    // at -1, event, card and action holders, four flags.
    const std::vector<uint8_t> tail{0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0, 1, 1, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_GT(fresh.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(fresh.end() - tail.size(), fresh.end()), tail);
    EXPECT_EQ((std::vector<uint8_t>{fresh[0], fresh[1], fresh[2]}), (std::vector<uint8_t>{0x2B, 0x0F, 0x05}));

    state->setPreventingPlayers({1, 2});
    const std::vector<uint8_t> listed = archiveBytes(*state);
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(ActionPlayedState::kClassID));
    auto* restored = dynamic_cast<ActionPlayedState*>(created.get());
    ASSERT_NE(restored, nullptr);
    restored->setStateMachine(mMachine);
    BinaryStream stream;
    load(stream, listed);
    const size_t environments = mMachine->getEnvironmentCount();
    EXPECT_TRUE(restored->reconstructComponentFromData(stream));
    EXPECT_EQ(restored->getPreventingPlayerList(),
              (std::vector<Player*>{mGame.getPlayer(1), mGame.getPlayer(2)}));
    EXPECT_EQ(restored->getPlayersLeftToAsk(), 2u);
    EXPECT_EQ(archiveBytes(*restored), listed);
    // The read pushed the environment it read.
    while (mMachine->getEnvironmentCount() > environments)
        mMachine->popEnvironment();
    delete state;
}

// A stored play that names a player the game does not seat or an element it
// does not hold fails to read; a stream of version 1 has none of the later
// flags and reads without them.
TEST_F(ActionPlayedStateTest, AStoredPlayReadsOnlyWhatItsGameAndVersionHold)
{
    const std::unique_ptr<ActionPlayedState> written(new ActionPlayedState(mMachine));
    const std::vector<uint8_t> bytes = archiveBytes(*written);
    // The fields after the base part (see the round trip above): the
    // preventing player is the 14th, the target-1 holder the 25th of 35.
    constexpr size_t kFields = 35;
    ASSERT_GT(bytes.size(), kFields);
    const size_t fields = bytes.size() - kFields;
    const auto replacedAt = [&bytes](size_t at, int32_t value) {
        EXPECT_EQ(bytes[at], 0);
        std::vector<uint8_t> changed(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        changed = changed + compactInteger(value);
        changed.insert(changed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at) + 1, bytes.end());
        return changed;
    };
    // Every level's header names version 1; the four flags are left out.
    std::vector<uint8_t> versionOne(bytes.begin(), bytes.end() - 4);
    const std::vector<uint8_t> header{0x2B, 0x0F, 0x05};
    int headers = 0;
    for (auto at = std::search(versionOne.begin(), versionOne.end(), header.begin(), header.end());
         at != versionOne.end(); at = std::search(at + 3, versionOne.end(), header.begin(), header.end())) {
        at[2] = 0x01;
        ++headers;
    }
    EXPECT_EQ(headers, 3);

    const struct
    {
        const char* name;
        std::vector<uint8_t> stored;
        bool reads;
    } cases[] = {
        {"as written", bytes, true},
        {"an unseated preventing player", replacedAt(fields + 13, 9), false},
        {"a target holder the game does not hold", replacedAt(fields + 24, 999999), false},
        {"version 1", versionOne, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(ActionPlayedState::kClassID));
        auto* read = dynamic_cast<ActionPlayedState*>(created.get());
        ASSERT_NE(read, nullptr);
        read->setStateMachine(mMachine);
        BinaryStream stream;
        load(stream, entry.stored);
        const size_t environments = mMachine->getEnvironmentCount();
        EXPECT_EQ(read->reconstructComponentFromData(stream), entry.reads);
        if (entry.reads) {
            EXPECT_EQ(stream.remaining(), 0);
            // Saved again, it is the current version with the flags false.
            EXPECT_EQ(archiveBytes(*read), bytes);
        }
        while (mMachine->getEnvironmentCount() > environments)
            mMachine->popEnvironment();
    }
}
