#include "rulescardfixture.h"

#include "common/all/exception.h"
#include "common/rules/rulesetdata.h"
#include "common/state/playsinglecardstate.h"
#include "common/state/statemachine.h"
#include "testsupport/assertions.h"
#include "testsupport/costcommand.h"
#include "testsupport/testnodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The expected log texts of the phase and event cases spell these two values out as 20031 and 5,
// so changing a constant means changing those texts too.
constexpr int32_t kPlayPhase = 20031;
constexpr int32_t kPlayEvent = 5;

// A cost that can never be paid.
class RefusingCost : public CommandObject
{
public:
    // Refuses at the precondition step, which is enough for checkPreventBy to answer false even
    // though the rule itself said yes.
    bool checkPreconditions(EvaluationEnvironment* environment) override { return false; }
};

// A card whose playability the test decides.
class SelectiveCard : public Card
{
public:
    // Replaces the card's own decision, so whatever is still left out of a result was dropped by
    // the calling code before or after this question.
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        // Recorded before the answer is worked out, so a refused action leaves an entry as well.
        // An entry is true only when all three environment settings of a one-card window hold
        // together.
        mAskedForOneCard.push_back(environment->getPlayabilityCheck() && environment->getIgnorePhase() &&
                                   !environment->getRequireInPlay());
        return std::find(mRefused.begin(), mRefused.end(), action) == mRefused.end();
    }

    // The answer and the cost are separate: this still returns true when it files a cost that
    // cannot be paid, which leaves it to the caller to check the filed costs.
    bool evaluatePreventBy(Action* action, EvaluationEnvironment* environment) override
    {
        if (mPreventBy && mPreventByCostRefused)
            addCostCommand(environment, new RefusingCost);
        return mPreventBy;
    }

    // Compared by pointer; while it is empty, every action asked about counts as playable.
    ActionList mRefused;
    bool mPreventBy = false;
    // The prevent-by files a cost that cannot be paid.
    bool mPreventByCostRefused = false;
    // Per question: whether it was asked as in a window for one card.
    std::vector<bool> mAskedForOneCard;
};

// A window for one card, opened by the test without a card to play.
class OpenSingleCardWindow : public PlaySingleCardState
{
public:
    using PlaySingleCardState::PlaySingleCardState;
    // Entering succeeds with nothing prepared, so a test can push the state straight onto the
    // turn's machine.
    bool enterState() override { return true; }
};

// A target rule that keeps the accepted cards and, evaluated, answers its
// boolean.
class AnsweringFilterNode : public FilterTestNode
{
public:
    explicit AnsweringFilterNode(CardList accepted) : FilterTestNode(accepted) {}

    // The return value says that the evaluation worked, and the result carries the answer. A false
    // mAnswer is therefore a rule that ran and said no, not a rule that failed.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        result.setBoolean(mAnswer);
        return true;
    }

    // Read at each evaluation, so a test can flip it after the tree has gone into the store.
    bool mAnswer = true;
};

// Adds a stored default play action and a turn standing in a known phase and event, so that a test
// only has to set what should differ.
class CardActionsTest : public RulesCardTest
{
protected:
    void SetUp() override
    {
        // Must come first, because the lines below use the turn and the player that the base
        // set-up provides.
        RulesCardTest::SetUp();
        // Without this entry in the store, a card with no play actions would have nothing to fall
        // back on. Phase 27 is accepted in whichever turn phase the tests below try it.
        mDefaultAction = addAction(Card::kDefaultPlayActionID, kPlayEvent, 27);
        mTurn->mBroadPhase = kPlayPhase;
        mTurn->setCurrentEvent(kPlayEvent);
        mEnvironment.setPlayer(mPlayer);
    }

    // A definition whose play actions are those given, kept by the store.
    Archetype* addDefinitionWithPlayActions(int32_t cardNumber, const ActionList& playActions)
    {
        // The definition is already in the store here, but the store was given this same pointer,
        // so the play actions added next are seen through it. Their order matters: the first one
        // becomes the card's default action.
        Archetype* definition = addDefinition(cardNumber, "Card " + std::to_string(cardNumber));
        for (Action* action : playActions)
            definition->getFormatSpecificData()->addPlayAction(action);
        return definition;
    }

    SelectiveCard* addSelectiveCard(const Archetype* definition)
    {
        // Built by hand because the fixture's addCard creates a plain Card. The card joins the
        // game before it is bound to its definition, the same order addCard uses.
        auto* card = new SelectiveCard;
        card->addCardToGameForPlayer(&mGame, 1);
        card->setArchetypeID(definition->getArchetypeID());
        return card;
    }

    // A rule set of the store over a rule node answering the value.
    static RuleSetData* storedRule(const ValueData& answer, bool fails = false)
    {
        auto* node = new RuleTestNode;
        node->setNodeValue(RuleTestNode::kResultKey, answer);
        // The presence of this key makes the node fail, not its value: a rule built with integer 0
        // and fails set is still expected to fail.
        if (fails)
            node->setNodeValue(RuleTestNode::kFailsKey, answer);
        return storedTree(node);
    }

    // The tree is reachable from the store until TearDown destroys it, so a test may keep its own
    // pointer to a node and change the node later.
    static RuleSetData* storedTree(ExpressionTreeNode* tree)
    {
        auto* ruleSet = new RuleSetData;
        ruleSet->setExpressionTree(tree);
        RuleSetDB::instance().addRuleSet(ruleSet);
        return ruleSet;
    }

    static size_t installedCount(const HasInstalledActions& table)
    {
        // Blank records are passed over, so an action whose record was blanked counts as removed
        // even if its slot remains. Taking the shared base type lets the same count serve a card
        // and the game.
        size_t count = 0;
        for (const auto& [eventID, entry] : table.getInstalledActions())
            count += std::count_if(entry.actions.begin(), entry.actions.end(),
                                   [](const InstalledAction& record) { return !record.isBlank(); });
        return count;
    }

    Action* mDefaultAction = nullptr;
};

} // namespace

TEST_F(CardActionsTest, ACardWithoutActionsOffersTheDefaultPlayAction)
{
    // The definition has no play actions, which is what brings in the default action in the three
    // lookups below.
    Card* bare = addCard(addDefinition(1, "Bare")->getArchetypeID());
    ActionList actions;
    bare->getActions(actions);
    EXPECT_EQ(actions, ActionList{mDefaultAction});
    actions.clear();
    bare->getPlayActions(actions, 1);
    EXPECT_EQ(actions, ActionList{mDefaultAction});
    EXPECT_EQ(bare->getDefaultAction(), mDefaultAction);
    EXPECT_TRUE(bare->isPlayAction(mDefaultAction));

    Action* first = addAction(9601, kPlayEvent, kPlayPhase);
    Action* second = addAction(9602, kPlayEvent, kPlayPhase);
    Card* played = addCard(addDefinitionWithPlayActions(2, {first, second})->getArchetypeID());
    Action* installed = addAction(9603, kPlayEvent, kPlayPhase);
    // The last argument is the source kept with the installed action. The value 7 differs from the
    // card's element ID, so the source list below shows which of the two was reported.
    played->installAction(kPlayEvent, kPlayPhase, played, installed, 7);
    actions.clear();
    played->getActions(actions);
    // Installed actions come first, then the play actions in definition order. The default action
    // is gone now that the card has play actions of its own.
    EXPECT_EQ(actions, (ActionList{installed, first, second}));
    EXPECT_EQ(played->getDefaultAction(), first);
    EXPECT_FALSE(played->isPlayAction(installed));
    EXPECT_EQ(played->getActionByID(9603), installed);
    std::vector<std::pair<Action*, int32_t>> sources;
    played->collectActionSources(sources);
    EXPECT_EQ(sources, (std::vector<std::pair<Action*, int32_t>>{
                           {installed, 7}, {first, played->getElementID()}, {second, played->getElementID()}}));

    // The store answers for an action the card does not have.
    mGame.generalLog(true);
    // The lookup still succeeds through the action store, but it leaves a log line. The log was
    // emptied just before, so the whole text can be compared.
    EXPECT_EQ(played->getActionByID(Card::kDefaultPlayActionID), mDefaultAction);
    EXPECT_EQ(mGame.generalLog(), "couldn't get action 10001 card.getActionByID\n");
}

TEST_F(CardActionsTest, APlayerCardOffersOnlyItsInstalledActions)
{
    Action* installed = addAction(9611, kPlayEvent, kPlayPhase);
    mSource->installAction(kPlayEvent, kPlayPhase, mSource, installed, mSource->getElementID());
    ActionList actions;
    // A player card gets no default action in its full list, while asking for its play actions
    // still falls back to it.
    mSource->getActions(actions);
    EXPECT_EQ(actions, ActionList{installed});
    actions.clear();
    mSource->getPlayActions(actions, 1);
    EXPECT_EQ(actions, ActionList{mDefaultAction});
}

TEST_F(CardActionsTest, ACardWithoutDefinitionCannotListItsPlayActions)
{
    // Passing 0 skips the binding, so the card is in the game but has no definition to read play
    // actions from.
    Card* unloaded = addCard(0);
    ActionList actions;
    const auto thrown = catchException([&] { unloaded->getPlayActions(actions, 1); });
    ASSERT_NE(thrown, nullptr);
    const std::string message = "Couldnt' get instanceData for card: " + std::to_string(unloaded->getElementID()) + " (0)";
    EXPECT_EQ(thrown->getErrorMsg(), message);
    // The game's record of the error follows the fatal message.
    EXPECT_EQ(mLogs.read("hv_error.log").rfind(message + "\nERROR: MatchID 7, Player 0, " + message + ": : 0: ", 0), 0u);
}

TEST_F(CardActionsTest, AvailableActionsAreSortedByWhetherTheyArePlayableNow)
{
    Action* playable = addAction(9621, kPlayEvent, kPlayPhase);
    Action* refused = addAction(9622, kPlayEvent, kPlayPhase);
    Action* automatic = addAction(9623, kPlayEvent, kPlayPhase);
    // An automatic action is expected in neither list, since it is not something to offer to the
    // player.
    automatic->setAutomatic(true);
    Action* otherPhase = addAction(9624, kPlayEvent, kPlayPhase + 1);
    Action* installed = addAction(9625, kPlayEvent, kPlayPhase);
    // It has no ID, phase or event set. The card does not refuse it, yet it must come out as
    // unavailable.
    Action unnumbered;
    SelectiveCard* card = addSelectiveCard(addDefinitionWithPlayActions(3, {playable, refused, automatic, otherPhase}));
    card->mRefused = {refused};
    card->installAction(kPlayEvent, kPlayPhase, card, installed, card->getElementID());
    card->installAction(kPlayEvent, kPlayPhase, card, &unnumbered, card->getElementID());
    // Set to the value the call must leave behind; the check after the call would catch a change
    // that was not undone.
    mEnvironment.setTestingPreconditions(false);

    ActionList available;
    ActionList unavailable;
    EXPECT_TRUE(card->getAvailableActions(available, unavailable, &mEnvironment));
    // The installed action is no play action of a card out of play, and the
    // phases must match.
    EXPECT_EQ(available, ActionList{playable});
    // Installed actions are sorted before play actions, so the unnumbered one precedes the refused
    // one. The automatic action, the one of the other phase and the installed one appear in
    // neither list.
    EXPECT_EQ(unavailable, (ActionList{&unnumbered, refused}));
    EXPECT_FALSE(mEnvironment.getTestingPreconditions());

    // Being in play swaps the roles: the installed action becomes available and the play action no
    // longer is.
    card->setInPlay(true);
    available.clear();
    unavailable.clear();
    card->getAvailableActions(available, unavailable, &mEnvironment);
    EXPECT_EQ(available, ActionList{installed});

    mEnvironment.setPlayer(nullptr);
    available.clear();
    unavailable.clear();
    card->getAvailableActions(available, unavailable, &mEnvironment);
    // Only the total is checked: with no player in the environment, one action is left over both
    // lists.
    EXPECT_EQ(available.size() + unavailable.size(), 1u);
}

TEST_F(CardActionsTest, AWindowForOneCardOffersItsActionsWithoutTheirPhaseAndInPlayChecks)
{
    Action* playable = addAction(9641, kPlayEvent, kPlayPhase);
    Action* refused = addAction(9642, kPlayEvent, kPlayPhase);
    Action* otherPhase = addAction(9643, kPlayEvent, kPlayPhase + 1);
    SelectiveCard* card = addSelectiveCard(addDefinitionWithPlayActions(3, {playable, refused, otherPhase}));
    card->mRefused = {refused};
    // The card is not in play, so this requirement would count against it if the window did not
    // lift it while asking.
    mEnvironment.setRequireInPlay(true);
    StateMachine* machine = mTurn->createStateMachine();
    // The window counts only while it is the state on the turn's machine, which is why popping it
    // further down brings the phase check back.
    machine->pushState(new OpenSingleCardWindow(machine));

    ActionList available;
    ActionList unavailable;
    EXPECT_TRUE(card->getAvailableActions(available, unavailable, &mEnvironment));
    // The action of phase 20032 is offered although the turn stands in 20031.
    EXPECT_EQ(available, (ActionList{playable, otherPhase}));
    EXPECT_EQ(unavailable, ActionList{refused});
    EXPECT_EQ(card->mAskedForOneCard, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(mEnvironment.getRequireInPlay()) << "only the copies are changed";

    // Outside the window the phase counts again.
    machine->popState();
    // Cleared because the card is still out of play and the window no longer lifts the
    // requirement.
    mEnvironment.setRequireInPlay(false);
    available.clear();
    unavailable.clear();
    card->mAskedForOneCard.clear();
    card->getAvailableActions(available, unavailable, &mEnvironment);
    EXPECT_EQ(available, ActionList{playable});
    // Two questions for three actions: the one of the wrong phase was dropped before the card was
    // asked about it.
    EXPECT_EQ(card->mAskedForOneCard, (std::vector<bool>{false, false}));
}

TEST_F(CardActionsTest, EffectRulesRunInTheirPhaseWithTheActionAsCurrent)
{
    Action* first = addAction(9631, kPlayEvent, 27);
    Action* second = addAction(9632, kPlayEvent, kPlayPhase);
    first->setRuleSet(storedRule(integerValue(1)));
    second->setRuleSet(storedRule(integerValue(2)));
    Card* card = addCard(addDefinitionWithPlayActions(4, {first, second})->getArchetypeID());
    Action* before = addAction(9633, kPlayEvent, kPlayPhase);
    // This action and the state 1 below differ from what the rules are meant to see, so the checks
    // after the call prove that both were put back.
    mEnvironment.setCurrentAction(before);
    mEnvironment.setCurrentEvaluationState(1);

    // A play action runs the rules of every play action.
    RuleTestNode::sEvaluations = 0;
    // Two evaluations, because running the second action also runs the rule of the first. Both
    // rules work under evaluation state 2, with the requested action as current.
    EXPECT_TRUE(card->getCardActionEffects(second, &mEnvironment));
    EXPECT_EQ(RuleTestNode::sEvaluations, 2);
    EXPECT_EQ(RuleTestNode::sSeenEvaluationState, 2);
    EXPECT_EQ(RuleTestNode::sSeenCurrentAction, second);
    EXPECT_EQ(mEnvironment.getCurrentEvaluationState(), 1);
    EXPECT_EQ(mEnvironment.getCurrentAction(), before);

    // An action of phase 27 runs whatever phase the turn is in; any other needs an equal phase, so
    // 0 does not run in 20031, nor does 20031 in 20032.
    const struct {
        int32_t actionPhase;
        int32_t turnPhase;
        bool runs;
    } phases[] = {{27, 1, true}, {27, kPlayPhase, true}, {kPlayPhase, kPlayPhase, true}, {0, kPlayPhase, false},
                  {kPlayPhase, kPlayPhase + 1, false}};
    // It is not one of the card's play actions and has no rule set yet, so the table tests the
    // phase check alone.
    Action* installed = addAction(9634, kPlayEvent, 0);
    for (const auto& phase : phases) {
        installed->setPhase(phase.actionPhase);
        mTurn->mBroadPhase = phase.turnPhase;
        mGame.generalLog(true);
        EXPECT_EQ(card->getCardActionEffects(installed, &mEnvironment), phase.runs) << phase.actionPhase;
        EXPECT_EQ(mGame.generalLog().find("game phase incorrect in card.getCardActionEffects") != std::string::npos,
                  !phase.runs);
    }

    // A failing rule fails the effects; a borrowed action runs for its source.
    mTurn->mBroadPhase = kPlayPhase;
    // The last row left the action in the play phase, and the turn has just been moved back there.
    // The phase check passes, so the false answer comes from the failing rule.
    installed->setRuleSet(storedRule(integerValue(1), true));
    // The borrowed entry names another source, which rules see while the action runs. Once the
    // entry is removed, the source is the card itself again.
    card->addBorrowedAction(300001, installed->getActionID());
    EXPECT_FALSE(card->getCardActionEffects(installed, &mEnvironment));
    EXPECT_EQ(RuleTestNode::sSeenActionSource, 300001);
    EXPECT_EQ(card->getActionSource(installed->getActionID()), 300001);
    card->removeBorrowedAction(300001, installed->getActionID());
    EXPECT_EQ(card->getActionSource(installed->getActionID()), card->getElementID());
}

TEST_F(CardActionsTest, AnEmptyTargetListStartsFromEveryCardOfTheGame)
{
    Card* kept = addCardInPlay();
    Card* dropped = addCardInPlay();
    Action* targeting = addAction(9641, kPlayEvent, kPlayPhase);
    // The rule accepts only one of the two cards in play, so the result shows that the starting
    // list was filled first and filtered afterwards.
    targeting->setTargetRuleSet(storedTree(new FilterTestNode({kept})));
    Card* card = addCard(addDefinitionWithPlayActions(5, {targeting})->getArchetypeID());
    mEnvironment.setCurrentAction(targeting);
    CardList targets;
    EXPECT_TRUE(card->getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, CardList{kept});
    // The starting list stays in the environment unfiltered. It holds the two cards put in play,
    // but not the asking card, which was added without being put in play.
    EXPECT_EQ(mEnvironment.getTarget2CardList(), (CardList{kept, dropped}));
}

TEST_F(CardActionsTest, ATransferIsValidWhenEveryTargetRuleHolds)
{
    Action* targeting = addAction(9651, kPlayEvent, kPlayPhase);
    Card* card = addCard(addDefinitionWithPlayActions(6, {targeting})->getArchetypeID());
    // No action at all is refused, whereas an action without a target rule passes because nothing
    // speaks against it.
    EXPECT_FALSE(card->validateTransfer(nullptr, &mEnvironment));
    EXPECT_TRUE(card->validateTransfer(targeting, &mEnvironment));
    targeting->setTargetRuleSet(storedRule(booleanValue(false)));
    mGame.generalLog(true);
    EXPECT_FALSE(card->validateTransfer(targeting, &mEnvironment));
    EXPECT_NE(mGame.generalLog().find("pre condition failed,\nReturn value was:\nType was boolean (1), value was 0\n"),
              std::string::npos);
    EXPECT_EQ(RuleTestNode::sSeenOrigin, card);
    EXPECT_EQ(RuleTestNode::sSeenTarget, nullptr);
    targeting->setTargetRuleSet(storedRule(integerValue(0)));
    // Only a boolean false refuses. Integer 0 is an accepted answer, and the next case shows that
    // the same 0 refuses once the evaluation itself fails.
    EXPECT_TRUE(card->validateTransfer(targeting, &mEnvironment));
    targeting->setTargetRuleSet(storedRule(integerValue(0), true));
    EXPECT_FALSE(card->validateTransfer(targeting, &mEnvironment));
}

// A play action consults the definitions the card borrows under kind 2, any
// other action the definitions it inherits under kind 2 itself; both sources
// are there in each row, so the wrong one shows.
TEST_F(CardActionsTest, BorrowedTargetingActionsNarrowTheTargetsAndTheTransfer)
{
    // The own rule drops the fourth card. The first lender then leaves cards 0 and 1, the second
    // cards 0 and 2, so the presence of card 1 or card 2 tells which lender was consulted.
    const CardList board = {addCardInPlay(), addCardInPlay(), addCardInPlay(), addCardInPlay()};
    auto* cardsLender = new AnsweringFilterNode({board[0], board[1]});
    Action* cardsLent = addAction(9671, kPlayEvent, kPlayPhase);
    cardsLent->setTargetRuleSet(storedTree(cardsLender));
    Archetype* cardsLenderDefinition = addDefinitionWithPlayActions(17, {cardsLent});
    auto* actionsLender = new AnsweringFilterNode({board[0], board[2]});
    Action* actionsLent = addAction(9672, kPlayEvent, kPlayPhase);
    actionsLent->setTargetRuleSet(storedTree(actionsLender));
    Archetype* actionsLenderDefinition = addDefinitionWithPlayActions(18, {actionsLent});

    // Both actions accept the first three cards on their own and inherit
    // the second lender under kind 2.
    auto* ownRule = new AnsweringFilterNode({board[0], board[1], board[2]});
    RuleSetData* ownRuleSet = storedTree(ownRule);
    Action* play = addAction(9673, kPlayEvent, kPlayPhase);
    Action* other = addAction(9674, kPlayEvent, kPlayPhase);
    for (Action* action : {play, other}) {
        action->setTargetRuleSet(ownRuleSet);
        // Inherited through the action itself; the definition of the card gets the other lender
        // below. Both routes use kind 2, so only the kind of action decides between them.
        action->addInheritedID(2, actionsLenderDefinition->getArchetypeID());
    }
    Archetype* borrower = addDefinitionWithPlayActions(19, {play});
    borrower->getFormatSpecificData()->addInherit(2, cardsLenderDefinition->getArchetypeID());
    Card* card = addCard(borrower->getArchetypeID());
    ASSERT_TRUE(card->isPlayAction(play));
    ASSERT_FALSE(card->isPlayAction(other));

    const struct {
        Action* action;
        AnsweringFilterNode* consulted;
        AnsweringFilterNode* ignored;
        CardList targets;
    } rows[] = {
        {play, cardsLender, actionsLender, {board[0], board[1]}},
        {other, actionsLender, cardsLender, {board[0], board[2]}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.action->getActionID());
        mEnvironment.setCurrentAction(row.action);
        // A fresh copy for each row, because the list is narrowed in place. It is not empty, so
        // the search starts from these four cards and not from those of the game.
        CardList targets = board;
        EXPECT_TRUE(card->getValidTargets(targets, &mEnvironment));
        EXPECT_EQ(targets, row.targets);

        EXPECT_TRUE(card->validateTransfer(row.action, &mEnvironment));
        // Turning the unused lender to false must change nothing, while doing the same to the
        // consulted one must refuse. Both are set back because the next row swaps their roles.
        row.ignored->mAnswer = false;
        EXPECT_TRUE(card->validateTransfer(row.action, &mEnvironment));
        row.ignored->mAnswer = true;
        row.consulted->mAnswer = false;
        EXPECT_FALSE(card->validateTransfer(row.action, &mEnvironment));
        row.consulted->mAnswer = true;
    }
}

TEST_F(CardActionsTest, PreventByHoldsWhenItsCostsCanBePaid)
{
    Action* preventing = addAction(9661, kPlayEvent, kPlayPhase);
    SelectiveCard* card = addSelectiveCard(addDefinitionWithPlayActions(7, {preventing}));
    // Without a prevent-by rule set the answer is false, and the card is not even needed for a
    // decision.
    EXPECT_FALSE(card->checkPreventBy(preventing->getActionID(), &mEnvironment));
    // The stored answer plays no part here: the rule set only has to exist, since the selective
    // card answers in its place.
    preventing->setPreventByRuleSet(storedRule(integerValue(1)));
    mGame.generalLog(true);
    EXPECT_FALSE(card->checkPreventBy(preventing->getActionID(), &mEnvironment));
    EXPECT_NE(mGame.generalLog().find("preventby evaluation failed."), std::string::npos);
    card->mPreventBy = true;
    card->mPreventByCostRefused = true;
    EXPECT_FALSE(card->checkPreventBy(preventing->getActionID(), &mEnvironment));
    EXPECT_NE(mGame.generalLog().find("command object preconditions failed for PreventBy."), std::string::npos);
    card->mPreventByCostRefused = false;
    // Empties the log; otherwise the cost message of the previous step would still be found.
    mGame.generalLog(true);
    EXPECT_TRUE(card->checkPreventBy(preventing->getActionID(), &mEnvironment));
    EXPECT_EQ(mGame.generalLog().find("command object preconditions failed"), std::string::npos);
    // The action stays current after the call, unlike in getCardActionEffects, which puts the
    // earlier one back.
    EXPECT_EQ(mEnvironment.getCurrentAction(), preventing);
}

TEST_F(CardActionsTest, ActionUsesAreCountedAndReset)
{
    Action* counted = addAction(9671, kPlayEvent, kPlayPhase);
    // This is the value that resetActionUses is matched against: 5 leaves the counts alone, 4
    // clears them.
    counted->setValue3(4);
    Card* card = addCard(addDefinitionWithPlayActions(8, {counted})->getArchetypeID());
    EXPECT_EQ(card->incrementActionUse(9671, 2), 1);
    EXPECT_EQ(card->incrementActionUse(9671, 2), 2);
    // The second argument keeps a count of its own, so 3 starts at 1 while the count for 2 already
    // stands at 2. After the reset with 5 that count goes on to 3, and after the reset with 4 it
    // starts at 1 again.
    EXPECT_EQ(card->incrementActionUse(9671, 3), 1);
    card->resetActionUses(5);
    EXPECT_EQ(card->incrementActionUse(9671, 2), 3);
    card->resetActionUses(4);
    EXPECT_EQ(card->incrementActionUse(9671, 2), 1);

    EXPECT_FALSE(card->isActionUsed(nullptr));
    card->markActionUsed(counted);
    // Marks are counted: after two marks, the first clear still leaves the action used and only
    // the second frees it.
    card->markActionUsed(counted);
    EXPECT_TRUE(card->isActionUsed(counted));
    card->clearActionUse(counted);
    EXPECT_TRUE(card->isActionUsed(counted));
    card->clearActionUse(counted);
    EXPECT_FALSE(card->isActionUsed(counted));
    // Asking about a null action is allowed and answers false, but clearing one is an assertion.
    EXPECT_HV_ASSERT(card->clearActionUse(nullptr), "action");
}

TEST_F(CardActionsTest, BorrowedDefinitionsAddTheirActionsByKind)
{
    Action* offered = addAction(9681, kPlayEvent, kPlayPhase);
    Action* installedByKind = addAction(9682, kPlayEvent, kPlayPhase);
    Archetype* lender = addDefinitionWithPlayActions(9, {offered});
    // This list is separate from the play actions, so the lender has one action in each, and the
    // result shows which kind brought which.
    lender->getFormatSpecificData()->addAction(installedByKind);
    Archetype* borrower = addDefinition(10, "Borrower");
    borrower->getFormatSpecificData()->addInherit(3, lender->getArchetypeID());
    borrower->getFormatSpecificData()->addInherit(4, lender->getArchetypeID());
    Card* card = addCard(borrower->getArchetypeID());
    ActionList actions;
    card->getActions(actions);
    // Kind 4 installed the lender's actions; kind 3 offers its play actions.
    EXPECT_EQ(actions, (ActionList{installedByKind, offered}));
    // A play action taken over under kind 3 counts as the borrower's own, although the borrower's
    // definition lists none.
    EXPECT_TRUE(card->isPlayAction(offered));

    Archetype* broken = addDefinition(11, "Broken");
    broken->getFormatSpecificData()->addInherit(2, 999999);
    // Inherited definitions are looked up when the card is bound, so an ID that the store does not
    // know asserts here and not at the first listing.
    EXPECT_HV_ASSERT(addCard(broken->getArchetypeID()), "archetype");
}

TEST_F(CardActionsTest, ACardInheritsAnotherCardsActionsOnce)
{
    Action* lent = addAction(9691, kPlayEvent, kPlayPhase);
    Archetype* lenderDefinition = addDefinition(12, "Lender");
    lenderDefinition->getFormatSpecificData()->addAction(lent);
    Card* lender = addCard(lenderDefinition->getArchetypeID());
    Card* heir = addCard(addDefinition(13, "Heir")->getArchetypeID());
    EXPECT_FALSE(heir->isInheritedAction(lent));
    heir->inheritActionsFrom(lender);
    // The repeated call must add nothing, neither to the card nor to the game.
    heir->inheritActionsFrom(lender);
    EXPECT_EQ(installedCount(*heir), 1u);
    // An inherited action is recorded on the heir and in the game alike, so the undo has to clear
    // both tables.
    EXPECT_EQ(installedCount(mGame), 1u);
    EXPECT_TRUE(heir->isInheritedAction(lent));
    heir->removeInheritedActions();
    EXPECT_EQ(installedCount(*heir), 0u);
    EXPECT_EQ(installedCount(mGame), 0u);
    EXPECT_FALSE(heir->isInheritedAction(lent));
}

// The holder card stands for a player in rules and has no definition: a
// rule may inherit from it, and the undo must not read a missing definition.
TEST_F(CardActionsTest, InheritingFromACardWithoutDefinitionIsUndoneSafely)
{
    // The action exists in the store, but the holder card does not carry it, so the heir has
    // nothing to gain.
    Action* lent = addAction(9692, kPlayEvent, kPlayPhase);
    Card* heir = addCard(addDefinition(13, "Heir")->getArchetypeID());
    heir->inheritActionsFrom(mPlayer->getHolderCard());
    EXPECT_FALSE(heir->isInheritedAction(lent));
    heir->removeInheritedActions();
    EXPECT_EQ(installedCount(*heir), 0u);
}

TEST_F(CardActionsTest, AttachmentsAddDynamicCostsAndActions)
{
    Action* cost = addAction(9701, kPlayEvent, kPlayPhase);
    // The two actions share this flag and differ in the type their rule answers: the integer 3 is
    // added to the cost, the text adds nothing.
    cost->setFlag16(true);
    cost->setRuleSet(storedRule(integerValue(3)));
    Action* textual = addAction(9702, kPlayEvent, kPlayPhase);
    textual->setFlag16(true);
    textual->setRuleSet(storedRule(stringValue("x")));
    Archetype* definition = addDefinition(14, "Attached");
    // The ID 9999 has no action in the store and must be passed over, which leaves a total of 3.
    // The attachments are set before the card is bound to the definition.
    definition->setLeagueAttachments(mPlayer->getAccountID(), {9701, 9702, 9999}, mGame.getLeagueID());
    Card* card = addCard(definition->getArchetypeID());
    EXPECT_EQ(card->getCardPlayCosts(&mEnvironment), 3);
    // Cost rules run under state 1, where effect rules run under 2. They see the card as origin,
    // while the caller's environment keeps its own origin card.
    EXPECT_EQ(RuleTestNode::sSeenEvaluationState, 1);
    EXPECT_EQ(RuleTestNode::sSeenOrigin, card);
    EXPECT_EQ(mEnvironment.getOriginCard(), mSource);
    // A card without a definition costs nothing here, whereas listing its play actions throws.
    EXPECT_EQ(addCard(0)->getCardPlayCosts(&mEnvironment), 0);

    ActionList actions;
    card->getActions(actions);
    // Counting leaves the order and any other entries open; it only requires that each attached
    // action is listed once, whatever its rule answers.
    EXPECT_EQ(std::count(actions.begin(), actions.end(), cost), 1);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), textual), 1);
}

TEST_F(CardActionsTest, PlayabilityAsksThePlayActionsInOrder)
{
    Action* first = addAction(9711, kPlayEvent, kPlayPhase);
    Action* second = addAction(9712, kPlayEvent, kPlayPhase);
    SelectiveCard* card = addSelectiveCard(addDefinitionWithPlayActions(15, {first, second}));
    EXPECT_TRUE(card->hasPlayableAction(&mEnvironment));
    // The first action is passed over even though it is playable, because the alternative is
    // looked for among those after it.
    EXPECT_EQ(card->getAlternativePlayableAction(&mEnvironment), second);
    card->mRefused = {first, second};
    EXPECT_FALSE(card->hasPlayableAction(&mEnvironment));
    EXPECT_EQ(card->getAlternativePlayableAction(&mEnvironment), nullptr);
    card->mRefused.clear();
    // Nothing is refused any more, so the answer false comes from the missing first argument.
    EXPECT_FALSE(card->canPlayForPlayer(nullptr, mPlayer));
    EXPECT_TRUE(card->checkCosts(first, &mEnvironment));
}

TEST_F(CardActionsTest, AnActionIsPlayableNowInItsPhaseAndEvent)
{
    Action* play = addAction(9721, kPlayEvent, kPlayPhase);
    // Only in the store and not in the definition, so for this card it is not a play action.
    Action* other = addAction(9722, kPlayEvent, kPlayPhase);
    Card* card = addCard(addDefinitionWithPlayActions(16, {play})->getArchetypeID());
    // A row gives the situation, the expected answer and the exact log text, which is empty on
    // success. Phase 27 with event 1 passes although the turn stands at 20031 and 5, and a
    // mismatch is logged with the turn's value first, as in "20031 != 20032".
    const struct {
        bool playAction;
        bool inPlay;
        bool withPlayer;
        int32_t phase;
        int32_t event;
        bool ignorePhase;
        bool playable;
        std::string trace;
    } cases[] = {
        {true, false, true, kPlayPhase, kPlayEvent, false, true, ""},
        {true, false, true, 27, 1, false, true, ""},
        {true, false, true, kPlayPhase + 1, kPlayEvent, false, false, "failed phase check 20031 != 20032\n"},
        {true, false, true, kPlayPhase + 1, kPlayEvent, true, true, ""},
        {true, false, true, kPlayPhase, kPlayEvent + 1, false, false, "failed event check 5 != 6\n"},
        {true, false, true, 0, kPlayEvent, true, true, ""},
        {true, false, false, kPlayPhase, kPlayEvent, false, false, "couldn't get player from environment.\n"},
        {true, true, true, kPlayPhase, kPlayEvent, false, false, "card is in Play and action is play action.\n"},
        {false, false, true, kPlayPhase, kPlayEvent, false, false, "card is not play action is not in play.\n"},
        {false, true, true, kPlayPhase, kPlayEvent, false, true, ""},
    };
    for (const auto& now : cases) {
        Action* action = now.playAction ? play : other;
        // Action, card and environment are shared by the rows, so all their inputs are set again
        // each time and no row depends on the one before.
        action->setPhase(now.phase);
        action->setEvent(now.event);
        card->setInPlay(now.inPlay);
        mEnvironment.setPlayer(now.withPlayer ? mPlayer : nullptr);
        mEnvironment.setIgnorePhase(now.ignorePhase);
        mGame.generalLog(true);
        EXPECT_EQ(action->isPlayableNow(card, &mEnvironment), now.playable)
            << now.trace << "phase " << now.phase << ", event " << now.event;
        EXPECT_EQ(mGame.generalLog(), now.trace);
    }
    // A player card may always.
    EXPECT_TRUE(play->isPlayableNow(mSource, &mEnvironment));
}

TEST(GameTurnPhaseTest, TheGenericTurnKnowsNoPhaseButZero)
{
    GameTurn turn;
    EXPECT_EQ(turn.getCurrentBroadPhaseID(), 0);
    // The turn accepts and returns phase 3, but it can turn only phase 0 into a broad phase, so
    // the last call asserts.
    turn.setPhase(3);
    EXPECT_EQ(turn.getCurrentEvent(), 27);
    EXPECT_EQ(turn.getCurrentPhase(), 3);
    // The text compared is the asserted expression itself, including the exclamation mark and
    // quotes, so rewording that assertion breaks this check.
    EXPECT_HV_ASSERT(turn.getCurrentBroadPhaseID(), "!\"Invalid phase in GameTurn::getCurrentBroadPhaseID()\"");
}
