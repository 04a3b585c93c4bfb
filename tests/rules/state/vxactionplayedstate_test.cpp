#include "common/command/commandobject.h"
#include "common/command/commandobject_discard.h"
#include "common/command/commandresult.h"
#include "common/game/gameturn.h"
#include "common/rules/environmentkey.h"
#include "common/rules/evaluationstate.h"
#include "common/state/cancellablestatemachinestate.h"
#include "common/state/gettargetstate.h"
#include "rules/state/vxactionplayedstate.h"
#include "rules/state/vxhandleresponsestate.h"
#include "rules/state/vxprocesseventemissionstate.h"
#include "rules/state/vxstatemachine.h"
#include "testsupport/assertions.h"
#include "vxactionplayfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPrePlayEvent = 76;
constexpr int32_t kPreventionEvent = 55;
constexpr int32_t kCardPlayedEvent = 22;
constexpr int32_t kEntersPlayEvent = 20138;
constexpr int32_t kEntersLocationEvent = 20101;
constexpr int32_t kPlayedFromHandKey = 24041;

using Events = std::vector<int32_t>;

bool resultOf(const ReturnValueMap& map)
{
    EXPECT_TRUE(map.hasBooleanKey(kResultReturn));
    return map.getBooleanValue(kResultReturn);
}

// A response state that notes how many maps the machine holds when it runs
// a discard.
class DiscardMapCounter : public VXHandleResponseState
{
public:
    DiscardMapCounter(StateMachine* machine, std::vector<size_t>& counts) : VXHandleResponseState(machine), mCounts(counts)
    {
    }
    bool enterState() override
    {
        const auto discards = [](CommandObject* command) { return dynamic_cast<CommandObject_Discard*>(command); };
        if (std::any_of(getCommands().begin(), getCommands().end(), discards))
            mCounts.push_back(mMachine->getReturnValueMapCount());
        return VXHandleResponseState::enterState();
    }

private:
    std::vector<size_t>& mCounts;
};

class DiscardMapCountingMachine : public VXStateMachine
{
public:
    // A new machine of the game's turn, with the state a play is pushed on.
    static DiscardMapCountingMachine* install(Game& game)
    {
        auto* machine = new DiscardMapCountingMachine;
        machine->setGame(&game);
        game.getCurrentTurn()->setCurrentStateMachine(machine);
        machine->pushState(new PlayResultState(machine));
        return machine;
    }
    HandleResponseState* createHandleResponseState() override { return new DiscardMapCounter(this, discardMapCounts); }

    std::vector<size_t> discardMapCounts;
};

// A cost that answers in the map the costs run with, as a cost rule's
// command does.
class AnsweringCost : public CommandObject
{
public:
    AnsweringCost(EvaluationEnvironment* environment, std::function<void(ReturnValueMap&)> answer) :
        CommandObject(environment), mAnswer(std::move(answer))
    {
    }
    bool doCommand(CommandResult& result) override
    {
        mAnswer(*getGame()->getCurrentTurn()->getCurrentStateMachine()->peekReturnValueMap());
        return true;
    }

private:
    std::function<void(ReturnValueMap&)> mAnswer;
};

// A card whose play costs are one answering cost, with the random targets
// the test gives for the costs to draw, or whose costs do not evaluate; how
// often the effects are asked for, and what the play's environment holds
// then, is noted.
class AnsweringCostCard : public VXCard
{
public:
    using VXCard::getCardActionCosts;
    bool getCardActionCosts(Action* action, EvaluationEnvironment* environment) override
    {
        mCostsAsCostResponse = environment->getCostResponse();
        if (mRandomTargets.isIntValueMapValue())
            environment->setRandomTargets(mRandomTargets);
        const int32_t evaluating = environment->getCurrentEvaluationState();
        environment->setCurrentEvaluationState(kEvaluatingCosts);
        environment->addCommandObject(new AnsweringCost(environment, mAnswer));
        environment->setCurrentEvaluationState(evaluating);
        return mCostsEvaluate;
    }
    bool getCardActionEffects(Action* action, EvaluationEnvironment* environment) override
    {
        ++mEffectsAsked;
        mEffectsAsCostResponse = environment->getCostResponse();
        mEffectsTarget = environment->getTarget();
        mRandomKeyLeft = environment->hasKey(kRandomTargetsKey);
        mMultiActionNum = environment->getMultiActionNum();
        mCustomNumber = environment->getCustomNumber();
        return VXCard::getCardActionEffects(action, environment);
    }

    std::function<void(ReturnValueMap&)> mAnswer = [](ReturnValueMap&) {};
    bool mCostsEvaluate = true;
    ValueData mRandomTargets;
    int mEffectsAsked = 0;
    bool mCostsAsCostResponse = false;
    bool mEffectsAsCostResponse = true;
    PlayElement* mEffectsTarget = nullptr;
    bool mRandomKeyLeft = true;
    int32_t mMultiActionNum = 0;
    int32_t mCustomNumber = 0;
};

// A play that resumes at the given step with its fields as a stored game
// gives them back, the action id included.
class ResumedPlay : public VXActionPlayedState
{
public:
    ResumedPlay(StateMachine* machine, int32_t cardID, int32_t actionID, int32_t step) :
        VXActionPlayedState(machine), mCardID(cardID), mStoredActionID(actionID), mStep(step)
    {
    }
    bool enterState() override
    {
        createEnvironment();
        mPlayedCardID = mCardID;
        mActingPlayerID = 1;
        mActionID = mStoredActionID;
        mNextState = mStep;
        return updateState();
    }

private:
    int32_t mCardID;
    int32_t mStoredActionID;
    int32_t mStep;
};

// Plays that cannot start or are refused end with false and leave one map;
// only a refusal of a card that exists hands the card back.
TEST_F(VXActionPlayTest, APlayThatCannotStartOrIsRefusedEndsWithFalse)
{
    VXCard* anasCard = inHand(1, mShip);
    VXCard* gone = addCard(1, mShip);
    const struct {
        const char* name;
        int32_t playerID;
        int32_t cardID;
        int32_t originID;
        std::string logLine;
        bool returned;
    } cases[] = {
        {"no element", 1, 99999, 0, "Invalid element ID: 99999", false},
        {"no card", 1, mBoard->getElementID(), 0, "That wasn't a card. " + std::to_string(mBoard->getElementID()),
         false},
        {"origin left play", 1, anasCard->getElementID(), gone->getElementID(), "Source card is not in play! bailing..",
         false},
        {"another player's card", 2, anasCard->getElementID(), 0, "Player 2 tried to play player 1's card.", true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const size_t environments = mMachine->getEnvironmentCount();
        EXPECT_FALSE(play(cardPlayMap(testCase.playerID, testCase.cardID, 0, {}, Card::kDefaultPlayActionID,
                                  testCase.originID),
                          new VXActionPlayedState(mMachine)));
        EXPECT_FALSE(resultOf(*takeResult()));
        EXPECT_EQ(mMachine->getEnvironmentCount(), environments);
        EXPECT_NE(takeGeneralLog().find(testCase.logLine), std::string::npos);
        EXPECT_EQ(takeDisplays({101}), testCase.returned ? std::vector<std::string>{"101|9|20009"}
                                                         : std::vector<std::string>{});
        EXPECT_EQ(anasCard->getContainingElement(), areas(1)->getHand());
        EXPECT_FALSE(anasCard->isInPlay());
        takeTextsSent();
    }
}

// A main play goes through its checks, the pre-play event, the costs, the
// prevention event, into play at its target with the announcement, the
// played, enters-play and enters-location events, and completes: the card is
// listed as played in the phase and its tech is reserved.
TEST_F(VXActionPlayTest, AShipDeployedToANodeIsAnnouncedAndEmitsThePlayEvents)
{
    VXCard* ship = inHand(1, mShip);
    EXPECT_TRUE(play(cardPlayMap(1, ship->getElementID(), mNode->getElementID()), new VXActionPlayedState(mMachine)));
    EXPECT_TRUE(resultOf(*takeResult()));
    EXPECT_EQ(ship->getContainingElement(), mNode);
    EXPECT_TRUE(ship->isInPlay());
    EXPECT_EQ(reservedLife(1), 2);
    EXPECT_EQ(takeEvents(), (Events{kPrePlayEvent, kPreventionEvent, kCardPlayedEvent, kEntersPlayEvent,
                                    kEntersLocationEvent}));
    const std::string id = std::to_string(ship->getElementID());
    const std::string node = std::to_string(mNode->getElementID());
    EXPECT_EQ(takeDisplays({101, 20058}),
              (std::vector<std::string>{"101|9|20024", "20058|9|" + id + "|" + std::to_string(holderID(1)) + "|" + node
                                                           + "|0|10|3000|true"}));
    TextsSent expected;
    for (int32_t seat : {1, 2, 3})
        expected.emplace_back(seat, "A card is deployed .");
    EXPECT_EQ(takeTextsSent(), expected);
    int played = 0;
    for (Card* card : mGame.getCurrentTurn()->getPhaseCardsPlayed())
        played += card == ship ? 1 : 0;
    EXPECT_EQ(played, 1);
}

// A play that passes its negation counts the use of its action under its
// origin card and puts the card into play, a target or none; without a
// target nothing moves and nothing is announced. A negated play counts no
// use.
TEST_F(VXActionPlayTest, APlayPutIntoPlayCountsItsUseWithOrWithoutATarget)
{
    const struct {
        const char* name;
        bool targeted;
        bool negated;
        size_t texts;
    } cases[] = {
        {"at a node", true, false, 3},
        {"without a target", false, false, 0},
        {"negated", true, true, 3},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        VXCard* ship = inHand(1, mShip);
        if (testCase.negated)
            ship->addKeyword(20138);
        EXPECT_TRUE(play(cardPlayMap(1, ship->getElementID(), testCase.targeted ? mNode->getElementID() : 0),
                         new VXActionPlayedState(mMachine)));
        EXPECT_TRUE(resultOf(*takeResult()));
        int32_t uses = 0;
        EXPECT_EQ(ship->getActionUseCount(Card::kDefaultPlayActionID, ship->getElementID(), uses), !testCase.negated);
        EXPECT_EQ(uses, testCase.negated ? 0 : 1);
        EXPECT_EQ(ship->isInPlay(), !testCase.negated);
        if (!testCase.targeted) {
            EXPECT_EQ(ship->getContainingElement(), areas(1)->getHand());
        }
        EXPECT_EQ(takeTextsSent().size(), testCase.texts);
        takeGeneralLog();
        mGame.deleteDisplayActions();
    }
}

// An action of a card in play that is not its main play counts its use and
// runs its effects, but emits none of the play's events, leaves the card
// where it is and does not list it as played in the phase.
TEST_F(VXActionPlayTest, AnActionThatIsNoMainPlayOnlyResolves)
{
    constexpr int32_t kAbility = 30050;
    auto* ship = addOn<AnsweringCostCard>(mNode, 1, mShip);
    ship->setProperty(VXCard::kControllerKey, integerValue(holderID(1)));
    addAction(kAbility);
    EXPECT_TRUE(play(cardPlayMap(1, ship->getElementID(), 0, {}, kAbility), new VXActionPlayedState(mMachine)));
    EXPECT_TRUE(resultOf(*takeResult()));
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(ship->getContainingElement(), mNode);
    int32_t uses = 0;
    EXPECT_TRUE(ship->getActionUseCount(kAbility, ship->getElementID(), uses));
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(ship->mEffectsAsked, 1);
    const CardList& played = mGame.getCurrentTurn()->getPhaseCardsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), ship), 0);
    EXPECT_TRUE(takeTextsSent().empty());
}

// A neutral ship played by a seat stands at the node under the neutral
// player's control.
TEST_F(VXActionPlayTest, ANeutralEntityIsDeployedForTheNeutralPlayer)
{
    VXCard* ship = inHand(1, mShip);
    ship->addKeyword(VXCard::kNeutralKeyword);
    const Player* neutral = mGame.getNeutralPlayer();
    ASSERT_NE(neutral, nullptr);
    EXPECT_TRUE(play(cardPlayMap(1, ship->getElementID(), mNode->getElementID()), new VXActionPlayedState(mMachine)));
    EXPECT_TRUE(resultOf(*takeResult()));
    EXPECT_EQ(ship->getContainingElement(), mNode);
    EXPECT_EQ(ship->getIntegerProperty(VXCard::kControllerKey), neutral->getHolderCard()->getElementID());
    EXPECT_EQ(ship->getControllerPlayerID(), neutral->getPlayerID());
    EXPECT_NE(takeGeneralLog().find("\nsetting Neutral player as controller.\n"), std::string::npos);
}

// The paying step asks the card for the costs through the form that notes
// the call, before the play goes on to its next step.
TEST_F(VXActionPlayTest, TheCostsToPayAreAskedForThroughTheNotedForm)
{
    VXCard* ship = inHand(1, mShip);
    EXPECT_TRUE(play(cardPlayMap(1, ship->getElementID(), mNode->getElementID()), new VXActionPlayedState(mMachine)));
    EXPECT_TRUE(resultOf(*takeResult()));
    const std::string log = takeGeneralLog();
    const size_t paying = log.find("updateSate kPayingCostsActionPlayedState\n");
    ASSERT_NE(paying, std::string::npos);
    const size_t next = log.find("updateSate", paying + 1);
    EXPECT_LT(log.find("\ngetCardActionCosts\n", paying), next);
}

// The "#location#" of the announcement: empty for a node or the galaxy, the
// node's name for a card standing on one, a travel group for one in a group.
// Another player's deployment is shown long, and a card's own deploy sound
// replaces the usual one.
TEST_F(VXActionPlayTest, TheDeploymentTextNamesWhereTheTargetStands)
{
    VXCard* shipOnNode = addOn(mNode, 2, mShip);
    VXCard* group = addOn(mNode, 2, mGroupKind);
    VXCard* shipInGroup = addOn(group, 2, mShip);
    VXCard* galaxy = addCard(0, define(805, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
    std::string nodeMarkup;
    mNode->getNameMarkup(nodeMarkup);
    const struct {
        const char* name;
        VXCard* target;
        std::string location;
        int32_t sound;
    } cases[] = {
        {"a node", mNode, "", 0},
        {"the galaxy", galaxy, "", 0},
        {"a ship at a node", shipOnNode, "at " + nodeMarkup, 20401},
        {"a ship in a travel group", shipInGroup, "in a travel group", 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        VXCard* armour = inHand(2, mModification);
        if (testCase.sound != 0)
            armour->setProperty(20795, integerValue(testCase.sound));
        EXPECT_TRUE(play(cardPlayMap(2, armour->getElementID(), testCase.target->getElementID()),
                         new VXActionPlayedState(mMachine)));
        EXPECT_TRUE(resultOf(*takeResult()));
        EXPECT_EQ(armour->getContainingElement(), testCase.target) << "a modification is attached";
        // The actor reads the text first.
        TextsSent expected;
        for (int32_t seat : {2, 1, 3})
            expected.emplace_back(seat, "A card is deployed " + testCase.location + ".");
        EXPECT_EQ(takeTextsSent(), expected);
        const std::vector<std::string> displays = takeDisplays({101, 20058});
        ASSERT_EQ(displays.size(), 2u);
        EXPECT_EQ(displays[0], "101|9|" + std::to_string(testCase.sound != 0 ? testCase.sound : 20024));
        EXPECT_NE(displays[1].find("|30000|false"), std::string::npos) << displays[1];
        EXPECT_EQ(takeEvents(), (Events{kPrePlayEvent, kPreventionEvent, kCardPlayedEvent, kEntersPlayEvent}))
            << "no enters-location event for a modification";
    }
}

// A negated card is discarded with its text, the "negated" sound and a card
// display of status 2; the play still counts as completed, without the
// events of a card put into play.
TEST_F(VXActionPlayTest, ANegatedCardIsDiscardedAndThePlayEndsWithTrue)
{
    DiscardMapCountingMachine* machine = DiscardMapCountingMachine::install(mGame);
    mMachine = machine;
    VXCard* ship = inHand(1, mShip);
    ship->addKeyword(20138);
    const size_t mapsBefore = mMachine->getReturnValueMapCount();
    EXPECT_TRUE(play(cardPlayMap(1, ship->getElementID(), mNode->getElementID()), new VXActionPlayedState(mMachine)));
    // As the zap's discard, the negation's runs over the maps below the play.
    EXPECT_EQ(machine->discardMapCounts, std::vector<size_t>{mapsBefore});
    EXPECT_TRUE(resultOf(*takeResult()));
    EXPECT_EQ(ship->getContainingElement(), areas(1)->getDiscardPile());
    const Events events = takeEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(Events(events.begin(), events.begin() + 2), (Events{kPrePlayEvent, kPreventionEvent}));
    for (int32_t putIntoPlay : {kCardPlayedEvent, kEntersPlayEvent, kEntersLocationEvent})
        EXPECT_EQ(std::count(events.begin(), events.end(), putIntoPlay), 0) << putIntoPlay;
    const std::string id = std::to_string(ship->getElementID());
    EXPECT_EQ(takeDisplays({101, 20058}),
              (std::vector<std::string>{"101|9|20064", "20058|9|" + id + "|" + std::to_string(holderID(1)) + "|" + id
                                                           + "|2|10|3000|true"}));
    TextsSent expected;
    for (int32_t seat : {1, 2, 3})
        expected.emplace_back(seat, "A card is negated.");
    EXPECT_EQ(takeTextsSent(), expected);
}

// A ship that notes the environment's play flags when its playability is
// checked: ignore the phase, no emission, playability check, dependent
// action, costs skipped; and the target.
class FlagNotingShip : public VXCard
{
public:
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        mFlags = {environment->getIgnorePhase(), environment->getNoEmit(), environment->getPlayabilityCheck(),
                  environment->getDependentAction(), environment->getSkipPayingCosts()};
        mTarget = environment->getTarget();
        return VXCard::isActionPlayable(action, environment, flag);
    }

    std::vector<bool> mFlags;
    PlayElement* mTarget = nullptr;
};

// The options of the play's input reach the rules that check it; an emission
// left off holds only for a dependent play. A player told to ignore whose
// card it is plays another player's card.
TEST_F(VXActionPlayTest, ThePlaysOptionsReachItsEnvironment)
{
    const struct {
        const char* name;
        Options options;
        int32_t playerID;
        std::vector<bool> flags;
    } cases[] = {
        {"no option", {}, 1, {false, false, false, false, false}},
        {"the phase ignored", {{kIgnorePhaseReturn, true}}, 1, {true, false, false, false, false}},
        {"no emission, not dependent", {{kEmitMessageReturn, true}}, 1, {false, false, false, false, false}},
        {"no emission, dependent", {{kEmitMessageReturn, true}, {kDependentActionReturn, true}}, 1,
         {false, true, true, true, false}},
        {"costs skipped", {{kSkipCostReturn, true}}, 1, {false, false, false, false, true}},
        {"another player's card, whoever's it is", {{kIgnorePlayerReturn, true}}, 2,
         {false, false, false, false, false}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto* ship = inHand<FlagNotingShip>(1, mShip);
        EXPECT_TRUE(play(cardPlayMap(testCase.playerID, ship->getElementID(), mNode->getElementID(), testCase.options),
                         new VXActionPlayedState(mMachine)));
        EXPECT_TRUE(resultOf(*takeResult()));
        EXPECT_EQ(ship->getContainingElement(), mNode);
        EXPECT_EQ(ship->mFlags, testCase.flags);
        takeTextsSent();
        takeGeneralLog();
        mGame.deleteDisplayActions();
    }
}

// A play inside another starts from the environment of the play around it;
// one told to clear the target does not take that play's target.
TEST_F(VXActionPlayTest, AClearedTargetIsNotTakenFromThePlayAround)
{
    VXCard* outerTarget = addOn(mNode, 2, mShip);
    auto* outer = new EvaluationEnvironment;
    outer->setGame(&mGame);
    outer->setTarget(outerTarget);
    mMachine->pushEnvironment(outer);
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared" : "kept");
        auto* ship = inHand<FlagNotingShip>(1, mShip);
        ReturnValueMap* input = cardPlayMap(1, ship->getElementID());
        if (cleared)
            input->setBooleanValue(kClearTargetReturn, true);
        EXPECT_TRUE(play(input, new VXActionPlayedState(mMachine)));
        EXPECT_TRUE(resultOf(*takeResult()));
        EXPECT_EQ(ship->mTarget, cleared ? nullptr : outerTarget);
        takeTextsSent();
        takeGeneralLog();
        mGame.deleteDisplayActions();
    }
    delete mMachine->popEnvironment();
}

// The play's options: without preconditions a unique card whose twin is in
// play still plays, while checked it goes back to the hand; without costs
// nothing is reserved; without the pre-play event event 76 is not emitted.
// A dependent play is not announced, emits no card-played event and does not
// mark the ship as played from the hand.
TEST_F(VXActionPlayTest, TheSkipOptionsLeaveOutTheirStep)
{
    const int32_t flagship = define(805, {{Card::kTitleKey, stringValue("Flagship")},
                                          {Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                          {Card::kKeywordsKey, integerListValue({VXCard::kUniqueKeyword})},
                                          {VXCard::kLifeKey, integerValue(2)}});
    addOn(mNode, 1, flagship);
    const Events allEvents{kPrePlayEvent, kPreventionEvent, kCardPlayedEvent, kEntersPlayEvent, kEntersLocationEvent};
    const struct {
        const char* name;
        Options options;
        int32_t kind;
        bool played;
        int32_t reserved;
        Events events;
        size_t texts;
        bool fromHand;
    } cases[] = {
        {"all steps", {}, mShip, true, 2, allEvents, 3, true},
        {"a unique twin checked", {}, flagship, false, 0, {}, 3, false},
        {"a unique twin, preconditions skipped", {{kSkipPreconditionsReturn, true}}, flagship, true, 2, allEvents, 3,
         true},
        {"costs skipped", {{kSkipCostReturn, true}}, mShip, true, 0, allEvents, 3, true},
        {"pre-play event skipped", {{kEmittedEventReturn, true}}, mShip, true, 2,
         {kPreventionEvent, kCardPlayedEvent, kEntersPlayEvent, kEntersLocationEvent}, 3, true},
        {"dependent", {{kDependentActionReturn, true}}, mShip, true, 2,
         {kPrePlayEvent, kPreventionEvent, kEntersPlayEvent, kEntersLocationEvent}, 0, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        holder(1)->setProperty(VXCard::kReservedLifeKey, integerValue(0));
        VXCard* ship = inHand(1, testCase.kind);
        EXPECT_EQ(play(cardPlayMap(1, ship->getElementID(), mNode->getElementID(), testCase.options),
                       new VXActionPlayedState(mMachine)),
                  testCase.played);
        EXPECT_EQ(resultOf(*takeResult()), testCase.played);
        EXPECT_EQ(ship->getContainingElement(), testCase.played ? static_cast<PlayElement*>(mNode)
                                                                : areas(1)->getHand());
        EXPECT_EQ(reservedLife(1), testCase.reserved);
        EXPECT_EQ(takeEvents(), testCase.events);
        EXPECT_EQ(takeTextsSent().size(), testCase.texts);
        ValueData fromHand;
        EXPECT_EQ(ship->getProperty(kPlayedFromHandKey, fromHand) && fromHand.isBooleanValue()
                      && fromHand.getValueAsBoolean(),
                  testCase.fromHand);
        mGame.deleteDisplayActions();
    }
}

// A zap is discarded after its play, unless it was played with the
// black-hole ditch or is protected once from destruction, which it loses.
// The discard runs with no map of its own, and the play leaves only its
// result.
TEST_F(VXActionPlayTest, AZapIsDiscardedUnlessDitchedOrProtected)
{
    DiscardMapCountingMachine* machine = DiscardMapCountingMachine::install(mGame);
    mMachine = machine;
    addAction(9000)->setActionType(1);
    const struct {
        const char* name;
        int32_t actionID;
        bool protectedOnce;
        bool discarded;
    } cases[] = {
        {"played", Card::kDefaultPlayActionID, false, true},
        {"ditched", 9000, false, false},
        {"protected", Card::kDefaultPlayActionID, true, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        VXCard* flare = inHand(1, mZap);
        if (testCase.protectedOnce) {
            flare->addKeyword(20172);
            flare->setProperty(409, integerValue(1));
        }
        machine->discardMapCounts.clear();
        const size_t mapsBefore = mMachine->getReturnValueMapCount();
        EXPECT_TRUE(play(cardPlayMap(1, flare->getElementID(), 0, {}, testCase.actionID),
                         new VXActionPlayedState(mMachine)));
        // The play has taken its input: the discard runs over the maps
        // below the play.
        EXPECT_EQ(machine->discardMapCounts,
                  testCase.discarded ? std::vector<size_t>{mapsBefore} : std::vector<size_t>{});
        EXPECT_EQ(mMachine->getReturnValueMapCount(), mapsBefore + 1);
        EXPECT_TRUE(resultOf(*takeResult()));
        EXPECT_EQ(flare->getContainingElement() == areas(1)->getDiscardPile(), testCase.discarded);
        EXPECT_FALSE(flare->hasKeyword(20172));
        ValueData protection;
        EXPECT_FALSE(flare->getProperty(409, protection));
        takeTextsSent();
        mGame.deleteDisplayActions();
    }
}

// A rule that wants a target makes the play ask its player once; the
// chosen target is played, a declined choice cancels the play, and a second
// choice that finds nothing to choose ends the play instead of asking again.
TEST_F(VXActionPlayTest, ATargetWantedByTheRulesIsAskedForOnce)
{
    enum class Answer { kWanted, kDecline, kWrongThenNothing };
    const struct {
        const char* name;
        Answer answer;
        bool result;
    } cases[] = {
        {"the wanted target", Answer::kWanted, true},
        {"declined", Answer::kDecline, false},
        {"a wrong target, then nothing to choose", Answer::kWrongThenNothing, false},
    };
    VXCard* wanted = addOn(mNode, 1, mShip);
    VXCard* other = addOn(mNode, 1, mShip);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto* card = inHand<TargetWantingCard>(1, mModification);
        card->mWanted = wanted->getElementID();
        card->mCandidates = {wanted, other};
        EXPECT_TRUE(play(cardPlayMap(1, card->getElementID()), new VXActionPlayedState(mMachine)));
        ASSERT_EQ(mMachine->getStateCount(), 3u) << "one target choice waits";
        auto* choice = dynamic_cast<GetTargetState*>(mMachine->getCurrentState());
        ASSERT_NE(choice, nullptr);
        switch (testCase.answer) {
        case Answer::kWanted:
            EXPECT_TRUE(choice->cardSelected(1, wanted->getElementID()));
            break;
        case Answer::kDecline:
            EXPECT_TRUE(choice->buttonPressed(1, 1));
            break;
        case Answer::kWrongThenNothing:
            card->mCandidates.clear();
            EXPECT_TRUE(choice->cardSelected(1, other->getElementID()));
            break;
        }
        const std::unique_ptr<ReturnValueMap> result = takeResult();
        EXPECT_EQ(resultOf(*result), testCase.result);
        EXPECT_EQ(card->getContainingElement() == wanted, testCase.result);
        const std::string log = takeGeneralLog();
        if (testCase.answer == Answer::kWrongThenNothing) {
            EXPECT_NE(log.find("No Valid targets in Can Be played, preventing infinite recursion."), std::string::npos);
            EXPECT_TRUE(result->hasBooleanKey(kTarget1Return));
        }
        takeTextsSent();
        mGame.deleteDisplayActions();
    }

    // An answer without a target is the game state's own assertion.
    auto* card = inHand<TargetWantingCard>(1, mModification);
    card->mWanted = wanted->getElementID();
    card->mCandidates = {wanted, other};
    EXPECT_TRUE(play(cardPlayMap(1, card->getElementID()), new VXActionPlayedState(mMachine)));
    ASSERT_NE(dynamic_cast<GetTargetState*>(mMachine->getCurrentState()), nullptr);
    mMachine->discardTopState();
    mMachine->pushReturnValueMap(new ReturnValueMap);
    EXPECT_HV_ASSERT(mMachine->getCurrentState()->restoreState(), "returnvalue->hasIntegerKey(kTarget1Return)");
    mMachine->clearStates();
    mMachine->clearReturnValueMaps();
    takeGeneralLog();
    takeTextsSent();
    mGame.deleteDisplayActions();
}

// A cancellable state below a play, whose cancel strategy the test reads.
// Uncovered, it stays current, where the base state would pop itself.
class CancelNotingState : public CancellableStateMachineState
{
public:
    explicit CancelNotingState(StateMachine* machine) : CancellableStateMachineState(machine) {}
    bool restoreState() override { return true; }
};

// A sub-state that ends with a cancel strategy cancels the play waiting for
// it: the play's player becomes the active one again, the strategy that
// cancels the whole chain goes on down, the one that cancels only up to
// here stops at the play.
TEST_F(VXActionPlayTest, ACancelledSubStateCancelsThePlay)
{
    VXCard* wanted = addOn(mNode, 1, mShip);
    const struct {
        int32_t strategy;
        int32_t handedDown;
    } cases[] = {{2, 2}, {3, 0}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.strategy);
        auto* below = new CancelNotingState(mMachine);
        mMachine->pushState(below);
        auto* card = inHand<TargetWantingCard>(1, mModification);
        card->mWanted = wanted->getElementID();
        card->mCandidates = {wanted};
        EXPECT_TRUE(play(cardPlayMap(1, card->getElementID()), new VXActionPlayedState(mMachine)));
        auto* choice = dynamic_cast<GetTargetState*>(mMachine->getCurrentState());
        ASSERT_NE(choice, nullptr);
        mGame.getCurrentTurn()->setActivePlayer(nullptr);
        choice->setCancelStrategy(testCase.strategy);
        choice->finishState();
        EXPECT_EQ(mMachine->getCurrentState(), below);
        EXPECT_EQ(below->getCancelStrategy(), testCase.handedDown);
        EXPECT_EQ(mGame.getCurrentTurn()->getActivePlayer(), mGame.getPlayer(1));
        EXPECT_EQ(card->getContainingElement(), areas(1)->getHand());
        EXPECT_EQ(mMachine->getReturnValueMapCount(), 0u);
        mMachine->popState();
        takeGeneralLog();
        takeTextsSent();
        mGame.deleteDisplayActions();
    }
}

// A cost that answers false cancels the play after the tech was paid: the
// reserved tech stays reserved and the card stays out of play. Costs that do
// not evaluate end the play before anything is paid, telling nobody.
TEST_F(VXActionPlayTest, ACostResponseThatRefusesCancelsThePlay)
{
    const struct {
        const char* name;
        bool evaluate;
        int32_t reserved;
    } cases[] = {{"a cost answers false", true, 2}, {"the costs do not evaluate", false, 0}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        holder(1)->setProperty(VXCard::kReservedLifeKey, integerValue(0));
        auto* card = inHand<AnsweringCostCard>(1, mShip);
        card->mAnswer = [](ReturnValueMap& costs) { costs.setBooleanValue(kResultReturn, false); };
        card->mCostsEvaluate = testCase.evaluate;
        play(cardPlayMap(1, card->getElementID(), mNode->getElementID()), new VXActionPlayedState(mMachine));
        EXPECT_FALSE(resultOf(*takeResult()));
        EXPECT_EQ(reservedLife(1), testCase.reserved);
        EXPECT_FALSE(card->isInPlay());
        EXPECT_EQ(card->mEffectsTarget, nullptr) << "no effect was asked for";
        EXPECT_EQ(takeEvents(), (Events{kPrePlayEvent}));
        EXPECT_TRUE(takeTextsSent().empty());
        mGame.deleteDisplayActions();
    }
}

// The random target drawn while the costs ran becomes the play's target, the
// random targets' key goes, and the costs' multi-action and custom numbers
// reach the effects; drawn targets of another type are the engine's error.
TEST_F(VXActionPlayTest, ARandomTargetReturnSetsTheTargets)
{
    VXCard* drawn = addNode(3, mNodeKind);
    auto* card = inHand<AnsweringCostCard>(1, mShip);
    card->mRandomTargets.ensureIntValueMap();
    card->mRandomTargets.getValueAsIntValueMap()[1] = std::make_unique<ValueData>(integerValue(drawn->getElementID()));
    card->mAnswer = [](ReturnValueMap& costs) {
        costs.setIntegerValue(kMultiActionNumReturn, 3);
        costs.setIntegerValue(kCustomNumberReturn, 7);
    };
    play(cardPlayMap(1, card->getElementID(), mNode->getElementID()), new VXActionPlayedState(mMachine));
    EXPECT_TRUE(resultOf(*takeResult()));
    EXPECT_EQ(card->getContainingElement(), drawn) << "deployed at the drawn target";
    EXPECT_EQ(card->mEffectsTarget, drawn);
    EXPECT_FALSE(card->mRandomKeyLeft);
    EXPECT_EQ(card->mMultiActionNum, 3);
    EXPECT_EQ(card->mCustomNumber, 7);
    EXPECT_NE(takeGeneralLog().find("Got random return"), std::string::npos);
    takeTextsSent();
    mGame.deleteDisplayActions();

    auto* other = inHand<AnsweringCostCard>(1, mShip);
    other->mAnswer = [](ReturnValueMap& costs) { costs.setIntegerValue(kRandomReturn, 5); };
    EXPECT_HV_ASSERT(play(cardPlayMap(1, other->getElementID(), mNode->getElementID()),
                          new VXActionPlayedState(mMachine)),
                     "randomValue.isIntIntMapValue()");
    mMachine->clearStates();
    mMachine->clearReturnValueMaps();
}

// The costs are asked for as a cost response, the effects are not: rules
// that tell a cost from an effect see which one they are evaluated for.
TEST_F(VXActionPlayTest, TheEffectsAreNoCostResponse)
{
    auto* card = inHand<AnsweringCostCard>(1, mShip);
    EXPECT_TRUE(play(cardPlayMap(1, card->getElementID(), mNode->getElementID()), new VXActionPlayedState(mMachine)));
    EXPECT_TRUE(resultOf(*takeResult()));
    EXPECT_TRUE(card->mCostsAsCostResponse);
    ASSERT_EQ(card->mEffectsAsked, 1);
    EXPECT_FALSE(card->mEffectsAsCostResponse);
    takeTextsSent();
    mGame.deleteDisplayActions();
}

// A play resumed at its completion whose action no longer resolves ends
// with true; at any other step the missing action is the engine's error.
TEST_F(VXActionPlayTest, ACompletedPlayWithoutItsActionEndsTrue)
{
    VXCard* ship = inHand(1, mShip);
    constexpr int32_t kGoneAction = 99999;
    EXPECT_TRUE(mMachine->pushState(
        new ResumedPlay(mMachine, ship->getElementID(), kGoneAction, VXActionPlayedState::kCompletedActionPlayedState)));
    EXPECT_TRUE(resultOf(*takeResult()));
    EXPECT_HV_ASSERT(mMachine->pushState(new ResumedPlay(mMachine, ship->getElementID(), kGoneAction,
                                                         VXActionPlayedState::kPayingCostsActionPlayedState)),
                     "action");
    mMachine->clearStates();
}

// A card that records the turn's active player and the target whenever its
// play is checked.
class ActivePlayerProbe : public VXCard
{
public:
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        record(environment);
        return VXCard::isActionPlayable(action, environment, flag);
    }
    bool checkCommandPreconditions(EvaluationEnvironment* environment, const CommandObjectList& commands) override
    {
        record(environment);
        return VXCard::checkCommandPreconditions(environment, commands);
    }
    void record(EvaluationEnvironment* environment)
    {
        const Player* active = getGame()->getCurrentTurn()->getActivePlayer();
        mActivePlayers.push_back(active ? active->getPlayerID() : 0);
        mTargets.push_back(environment->getTarget());
    }

    std::vector<int32_t> mActivePlayers;
    std::vector<const PlayElement*> mTargets;
};

// An event's automatic responses of every player are each played by the
// player who controls the card, as that turn's active player, without the
// owner's refusal and without the target of the play around the event; the
// second is played once the first has ended.
TEST_F(VXActionPlayTest, AnAutomaticResponseIsPlayedForTheCardsController)
{
    auto* around = new EvaluationEnvironment;
    around->setGame(&mGame);
    around->setTarget(addOn(mNode, 2, mShip));
    mMachine->pushEnvironment(around);
    constexpr int32_t kAnsweredEvent = 20140;
    mGame.getCurrentTurn()->setPhase(20031);
    const int32_t phase = mGame.getCurrentTurn()->getCurrentBroadPhaseID();
    auto* borrowed = addOn<ActivePlayerProbe>(mNode, 1, mShip);
    borrowed->setProperty(VXCard::kControllerKey, integerValue(holderID(2)));
    VXCard* own = addOn(mNode, 1, mShip);
    own->setProperty(VXCard::kControllerKey, integerValue(holderID(1)));
    int32_t actionID = 30040;
    for (VXCard* card : {static_cast<VXCard*>(borrowed), own}) {
        VXAction* response = addAction(++actionID);
        response->setAutomatic(true);
        card->installAction(kAnsweredEvent, phase, card, response, card->getElementID());
        mGame.installAction(kAnsweredEvent, phase, card, response, card->getElementID());
    }
    takeGeneralLog();
    auto* emission = new VXProcessEventEmissionState(mMachine);
    emission->setEventID(kAnsweredEvent);
    mMachine->pushState(emission);
    EXPECT_EQ(mMachine->getStateCount(), 1u) << "both responses ran and the emission ended";
    const std::string log = takeGeneralLog();
    const auto played = [&](const VXCard* card, int32_t action, int32_t playerID) {
        return log.find("actionPlayed: card: " + std::to_string(card->getElementID()) + ", action: " +
                        std::to_string(action) + ", originCard: " + std::to_string(card->getElementID()) +
                        ", player: " + std::to_string(playerID));
    };
    const size_t first = played(borrowed, 30041, 2);
    const size_t second = played(own, 30042, 1);
    ASSERT_NE(first, std::string::npos) << log;
    ASSERT_NE(second, std::string::npos) << log;
    EXPECT_LT(first, second);
    EXPECT_EQ(log.find("tried to play player 1's card"), std::string::npos) << log;
    // The play of the borrowed card checks it with its controller active.
    ASSERT_FALSE(borrowed->mActivePlayers.empty());
    EXPECT_EQ(borrowed->mActivePlayers.back(), 2);
    EXPECT_EQ(borrowed->mTargets.back(), nullptr);
    delete mMachine->popEnvironment();
    while (mMachine->getReturnValueMapCount() > 0)
        StateMachine::deleteReturnValueMap(mMachine->popReturnValueMap());
}

} // namespace
