/*
 * These tests post display actions to a data source with a game screen attached and compare what
 * comes out: signals logged as strings, sound numbers in mSounds and pauses in mHolds. take()
 * returns the logged signals and empties the log, so an expectation covers what was emitted since
 * the previous take(), while mSounds and mHolds grow until a test clears them. Phase, skip flags,
 * recorded targets and the observer mode live on between posts, so the order of the actions within
 * a test matters.
 */
#include "boardfixture.h"

#include "client/ui/vxgamescreen.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/networking/networkcommand.h"
#include "common/command/commandresult.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/command/vxcommandobject_showcardeffect.h"
#include "rules/game/vxcard.h"
#include "testsupport/messagecapture.h"

#include <QPushButton>

#include <tuple>

namespace {

class GameDataSourceRulesTest : public BoardTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the screen and the log below need its mSource.
        BoardTest::SetUp();
        mScreen = std::make_unique<VXGameScreen>(nullptr, "gameScreen");
        mScreen->setGameDataSource(mSource.get());
        using S = VXGameDataSource;
        // The watches start after the screen is attached, so signals sent while attaching stay out
        // of the log. A signal without a watch here does not appear in any expectation.
        mLog.watch(mSource.get(), &S::setCardTarget, "setCardTarget");
        mLog.watch(mSource.get(), &S::modificationsUpdated, "modificationsUpdated");
        mLog.watch(mSource.get(), &S::updateUIInteraction, "updateUIInteraction");
        mLog.watch(mSource.get(), &S::atWarSet, "atWarSet");
        mLog.watch(mSource.get(), &S::nextVotingTurnSet, "nextVotingTurnSet");
        mLog.watch(mSource.get(), &S::displayCardAndWait, "displayCardAndWait");
        mLog.watch(mSource.get(), &S::activatedAbilitiesUpdated, "activatedAbilitiesUpdated");
        mLog.watch(mSource.get(), &S::updateHints, "updateHints");
        mLog.watch(mSource.get(), &S::displayTurnTechChoice, "displayTurnTechChoice");
        mLog.watch(mSource.get(), &S::battleRoundStarted, "battleRoundStarted");
        mLog.watch(mSource.get(), &S::torpedoFired, "torpedoFired");
        mLog.watch(mSource.get(), &S::battleStarted, "battleStarted");
        mLog.watch(mSource.get(), &S::battlePreStarted, "battlePreStarted");
        mLog.watch(mSource.get(), &S::beamFireEnded, "beamFireEnded");
        mLog.watch(mSource.get(), &S::votingStarted, "votingStarted");
        mLog.watch(mSource.get(), &S::fleetEstimatedTripTurnsSet, "fleetEstimatedTripTurnsSet");
    }
    void TearDown() override
    {
        // The screen goes before the base fixture takes down the data source it was given.
        mScreen.reset();
        BoardTest::TearDown();
    }

    VXCard* card(bool inPlay, int32_t cardNumber = 1, Properties properties = {})
    {
        // The properties go into the definition made for this card number, and the card is then
        // built from that definition.
        VXCard* made = addCard(1, define(cardNumber, properties));
        made->setInPlay(inPlay);
        return made;
    }
    void enterCombat()
    {
        post(115, VXGameDataSource::kCombatPhase, 1);
        // Entering a phase sends updateUIInteraction, which is dropped here so that a test starts
        // with an empty log.
        mLog.take();
    }

    std::unique_ptr<VXGameScreen> mScreen;
    SignalLog mLog;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(GameDataSourceRulesTest, SkippedAnimationsConsumeTheirRowsWithoutReadingThem)
{
    // Needed before the next call, since the battle skip takes effect only in the combat phase.
    enterCombat();
    mSource->setSkipBattleAnimations(true);
    // (B) rows: consumed before any argument is read, so none is needed.
    for (int type : {20037, 20038, 20039, 20040, 20041, 20043, 20044, 20045, 20046, 20063, 20064, 20065, 20079}) {
        post(type);
        EXPECT_FALSE(passedOn(type)) << type;
    }
    // Without the skip this action sends beamFireEnded(). Here the log has to stay empty.
    post(20042);
    EXPECT_TRUE(mLog.take().empty());
    EXPECT_TRUE(mSource->mSounds.empty());
    // (T) rows, and a battle end that keeps the skip while skipping the turn.
    mSource->setSkipToNextTurn(true);
    for (int type : {95, 20035, 20058}) {
        post(type);
        EXPECT_FALSE(passedOn(type)) << type;
    }
    // The pre-start is still signalled under the skips, but the 1800 pause that normally comes
    // with it is left out.
    post(20034, 8);
    // A battle end keeps the battle skip on here because the rest of the turn is being skipped
    // too.
    post(20036);
    EXPECT_EQ(mLog.take(), Strings{"battlePreStarted(8)"});
    EXPECT_TRUE(mSource->mHolds.empty());
    EXPECT_TRUE(mSource->isSkippingBattleAnimations());
    // A vote clears both skips.
    post(20047);
    EXPECT_FALSE(mSource->isSkippingToNextTurn());
    EXPECT_FALSE(mSource->isSkippingBattleAnimations());
    EXPECT_EQ(mLog.take(), (Strings{"votingStarted()"}));
    // This 20038 is a sound number, not the action type of the same value posted above.
    EXPECT_EQ(mSource->mSounds, std::vector<int>{20038});
}

TEST_F(GameDataSourceRulesTest, BattleRowsSoundAndHold)
{
    post(20034, 8);
    // Checked before the other actions are posted, so the pause belongs to the pre-start alone.
    EXPECT_EQ(mSource->mHolds, std::vector<int>{1800});
    post(20039, 1, 2);
    post(20035, 8);
    post(20037, 1);
    post(20042);
    EXPECT_EQ(mLog.take(), (Strings{"battlePreStarted(8)", "torpedoFired(1, 2)", "battleStarted(8)",
                                   "battleRoundStarted(1)", "beamFireEnded()"}));
    // Five actions leave two sounds, so at least three of them are silent.
    EXPECT_EQ(mSource->mSounds, (std::vector<int>{20107, 20100}));
}

TEST_F(GameDataSourceRulesTest, ExplosionSoundsFollowTheUnitClass)
{
    // Each pair is a unit class and the sound expected for it. Class 20040 has no sound of its own
    // and gets 20029, the same one that an unknown unit gets below.
    const std::pair<int, int> classes[] = {{20029, 20173}, {20030, 20174}, {20031, 20170},
                                           {20032, 20171}, {20033, 20172}, {20040, 20029}};
    for (const auto& [unitClass, sound] : classes) {
        // Property 105 carries the unit class that the explosion looks at.
        VXCard* unit = card(true, unitClass, {{105, integerValue(unitClass)}});
        mSource->mSounds.clear();
        post(20045, unit->getElementID());
        EXPECT_EQ(mSource->mSounds, std::vector<int>{sound}) << unitClass;
    }
    mSource->mSounds.clear();
    // No card has this id. The explosion is still heard, with the general sound.
    post(20045, 99999);
    EXPECT_EQ(mSource->mSounds, std::vector<int>{20029});
}

TEST_F(GameDataSourceRulesTest, CardAndWaitPassesItsTargetTwiceAndHoldsForTheShow)
{
    // The second argument may be of any type, here a string and further down a 0. Target 9 appears
    // twice in the signal, and the posted 10 does not appear in it at all.
    post(20058, 5, "never read", 9, 2, 10, 500, true);
    EXPECT_EQ(mLog.take(), Strings{"displayCardAndWait(5, 9, 9, 2, 1, 500, true)"});
    // Both pauses in this test fit 4000 plus ten times the fifth argument plus the sixth: 4000 +
    // 100 + 500 = 4600 here, and 4000 + 250 + 0 = 4250 below.
    EXPECT_EQ(mSource->mHolds, std::vector<int>{4600});
    mSource->mHolds.clear();
    post(20058, 5, 0, 9, 1, 25, 0, false);
    EXPECT_EQ(mSource->mHolds, std::vector<int>{4250});
    // In a battle whose animations are skipped nothing is shown.
    enterCombat();
    mSource->setSkipBattleAnimations(true);
    post(20058, 5, 0, 9, 1, 25, 0, false);
    // The signal of the second post was already dropped by enterCombat(), so the empty log speaks
    // for the third post alone.
    EXPECT_TRUE(mLog.take().empty());
}

// A played card shown at its player's holder card: the board shows the
// played card, not the holder, over the target.
TEST_F(GameDataSourceRulesTest, ACardEffectShowsItsOriginCardAtTheTarget)
{
    VXCard* played = card(true, 1);
    VXCard* holder = card(true, 2);
    VXCard* target = card(true, 3);
    EvaluationEnvironment environment;
    environment.setGame(mGame);
    environment.setOriginCard(played);
    environment.setTarget(target);
    VXCommandObject_ShowCardEffect show(&environment);
    // The holder is named as the card to show, but the origin card set in the environment takes
    // precedence. The holder's id is therefore absent from the expected signal.
    show.setShownCardID(holder->getElementID());
    show.setDeploymentStatus(2);
    CommandResult result;
    ASSERT_TRUE(show.doCommand(result));
    // Delivers the display action that the command has produced, after which the signal is in the
    // log.
    mLoop->pumpDisplayActions();
    const std::string target3 = std::to_string(target->getElementID());
    EXPECT_EQ(mLog.take(), Strings{"displayCardAndWait(" + std::to_string(played->getElementID()) + ", " + target3
                                   + ", " + target3 + ", 2, 1, 3000, true)"});
}

TEST_F(GameDataSourceRulesTest, CardTargetsUpdateOldAndNewTargetsWithTheirSounds)
{
    // A callable per step, because the posts differ in how many arguments they pass.
    struct Step {
        std::function<void()> post;
        Strings emitted;
        std::vector<int> sounds;
    };
    // The steps build on each other. Card 5 first aims at 9, then moves to 11, so both the old and
    // the new target are updated. Target 0 clears it, which updates 11 alone. Card 6 never had a
    // target, so clearing it updates nothing. Setting a target plays 20102 and clearing one plays
    // 20014, unless the third argument is false. The fourth argument becomes the flag in
    // setCardTarget.
    const Step steps[] = {
        {[&] { post(20069, 5, 9); }, {"setCardTarget(5, 9, true)", "modificationsUpdated(9)"}, {20102}},
        {[&] { post(20069, 5, 11, false); }, {"setCardTarget(5, 11, true)", "modificationsUpdated(9)",
                                             "modificationsUpdated(11)"}, {}},
        {[&] { post(20069, 5, 0, true, false); }, {"setCardTarget(5, 0, false)", "modificationsUpdated(11)"},
         {20014}},
        {[&] { post(20069, 6, 0); }, {"setCardTarget(6, 0, true)"}, {20014}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        mSource->mSounds.clear();
        steps[i].post();
        EXPECT_EQ(mLog.take(), steps[i].emitted) << "step " << i;
        EXPECT_EQ(mSource->mSounds, steps[i].sounds) << "step " << i;
    }
}

TEST_F(GameDataSourceRulesTest, TheInterfaceLockGivesWayToTheVoteAndHoldsObservers)
{
    struct Case {
        bool observer;
        bool voting;
        bool posted;
        bool locked;
    };
    // The board is locked if the lock is posted or the viewer is an observer, but a running vote
    // lifts both. In the third case an observer stays locked although false was posted, and in the
    // last case the vote unlocks even an observer.
    const Case cases[] = {{false, false, true, true},  {false, false, false, false}, {true, false, false, true},
                          {false, true, true, false}, {true, true, true, false}};
    for (const Case& entry : cases) {
        mGame->setObserverMode(entry.observer);
        // 20047 opens a vote and 20048 puts the board back to no vote, so each case sets its own
        // voting state.
        post(entry.voting ? 20047 : 20048);
        mLog.take();
        post(20075, entry.posted);
        EXPECT_EQ(mSource->isUIInteractionDisabled(), entry.locked)
            << entry.observer << entry.voting << entry.posted;
        EXPECT_EQ(mLog.take(), Strings{std::string("updateUIInteraction(") + (entry.locked ? "true" : "false") + ")"});
        // The button is stricter than the lock: in the last case the board is unlocked, yet an
        // observer still may not press it.
        EXPECT_EQ(mScreen->getGoButton()->isEnabled(), !entry.locked && !entry.observer);
    }
}

TEST_F(GameDataSourceRulesTest, WarAndVotingTurnSignalOnlyChanges)
{
    // Peace is already the state, so this post is silent, just like the repeated war and the
    // voting turn of 0 below.
    post(20031, false);
    post(20031, true);
    post(20031, true);
    post(20033, 0);
    post(20033, 6);
    post(20033, 6);
    EXPECT_EQ(mLog.take(), (Strings{"atWarSet(true)", "nextVotingTurnSet(6)"}));
    EXPECT_TRUE(mSource->isAtWar());
    EXPECT_EQ(mSource->getNextVotingTurn(), 6);
}

TEST_F(GameDataSourceRulesTest, HintsSplitCardsInPlayFromHandCardsWithoutTarget)
{
    VXCard* played = card(true, 1);
    VXCard* held = card(false, 2);
    VXCard* aimed = card(false, 3);
    post(99, held->getElementID());
    post(99, aimed->getElementID());
    post(20069, aimed->getElementID(), played->getElementID(), false);
    // Drops the signals of the set-up, such as setCardTarget, so that only the hints remain to
    // compare.
    mLog.take();
    // The id 77777 belongs to no card and ends up in neither list. The card in play goes to the
    // abilities, the other two to the hints, in the order posted.
    post(112, IntegerList{held->getElementID(), played->getElementID(), aimed->getElementID(), 77777}, 3);
    // The screen is not built: no hand shows the aimed card with its target,
    // so the target recorded for it keeps it from no hint.
    EXPECT_EQ(mLog.take(), (Strings{"activatedAbilitiesUpdated([" + std::to_string(played->getElementID()) + "])",
                                   "updateHints([" + std::to_string(held->getElementID()) + "," +
                                       std::to_string(aimed->getElementID()) + "], 3)"}));
}

TEST_F(GameDataSourceRulesTest, TechChoicesAfterTheEndAreConsumedUnread)
{
    post(20025, 1, IntegerList{20002, 20003}, 4);
    EXPECT_EQ(mLog.take(), Strings{"displayTurnTechChoice(1, [20002,20003], 4)"});
    EXPECT_EQ(mSource->mSounds, std::vector<int>{20031});
    // Only the flag: the match's own end posts actions of its own.
    mGame->Game::setGameOver();
    MessageCapture messages;
    // The list and the last argument are missing. Reading them would log a failure message, so the
    // empty capture shows that they were not read.
    post(20025, 1);
    EXPECT_FALSE(passedOn(20025));
    EXPECT_TRUE(mLog.take().empty());
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(GameDataSourceRulesTest, AnAssertionInAHandlerIsLoggedAndConsumes)
{
    MessageCapture messages;
    // Text where a number is expected makes the handler fail. The failure is logged under the
    // action's number and the action still counts as consumed.
    post(20012, std::string("not a fleet"), 3);
    EXPECT_FALSE(passedOn(20012));
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0].rfind("Display action 20012 failed: ", 0), 0u) << messages.texts()[0];
    // A missing argument the same way; the next action is handled as usual.
    post(20012, 7);
    EXPECT_FALSE(passedOn(20012));
    post(20012, 7, 2);
    // The log was not emptied in between, so this also shows that the two failed posts sent no
    // signal.
    EXPECT_EQ(mLog.take(), Strings{"fleetEstimatedTripTurnsSet(7, 2)"});
}

TEST_F(GameDataSourceRulesTest, GameOverSendsTheCommandAndTurnsGoIntoExit)
{
    // The command names the match and the viewing player.
    post(96, 2);
    std::vector<std::tuple<int, int, int>> commands;
    // The lambda writes into the local vector by reference, so it has to be unregistered before
    // the test returns.
    ClientApplication::instance()->setCommandObserver([&commands](const NetworkCommand& command) {
        const auto* game = dynamic_cast<const GameCommand*>(&command);
        // Zeros stand in for a command that is not a GameCommand, so the comparison fails cleanly
        // instead of dereferencing null.
        commands.emplace_back(command.getClassID(), game ? game->getGameID() : 0, game ? game->getPlayerID() : 0);
    });
    post(113);
    ClientApplication::instance()->setCommandObserver(nullptr);
    // One command is sent. Its last value, 2, is the viewing player set by the first post.
    EXPECT_EQ(commands, (std::vector<std::tuple<int, int, int>>{{383, kGameID, 2}}));
    EXPECT_EQ(mScreen->getGoButton()->text(), "Exit");
    EXPECT_TRUE(mScreen->getGoButton()->isEnabled());
}

TEST_F(GameDataSourceRulesTest, GoButtonRowsFollowTheObserverRule)
{
    post(20072);
    EXPECT_TRUE(mScreen->getGoButton()->isEnabled());
    post(20073);
    EXPECT_FALSE(mScreen->getGoButton()->isEnabled());
    // The button is disabled at this point, so if the next enabling action worked for an observer
    // it would show.
    mGame->setObserverMode(true);
    post(20072);
    EXPECT_FALSE(mScreen->getGoButton()->isEnabled());
}

// F9 skips the battle's animations only in the combat phase, and runs its
// pauses at no time; F10 skips the rest of the turn in any phase but the
// planning, the battle's animations with it.
TEST_F(GameDataSourceRulesTest, PlaybackSkipsTakeOnlyInTheirPhases)
{
    // In the planning phase neither key does anything. The time factor drops to 0 for the battle
    // skip alone. With the turn skip it stays at 1.0, although the battle skip is then on as well.
    const struct {
        int phase;
        bool wholeTurn;
        bool battleSkipped;
        bool turnSkipped;
        double factor;
    } cases[] = {
        {VXGameDataSource::kPlanningPhase, false, false, false, 1.0},
        {VXGameDataSource::kCombatPhase, false, true, false, 0.0},
        {VXGameDataSource::kPlanningPhase, true, false, false, 1.0},
        {VXGameDataSource::kCombatPhase, true, true, true, 1.0},
        {VXGameDataSource::kDeployPhase, true, true, true, 1.0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.phase << (each.wholeTurn ? " F10" : " F9"));
        post(115, each.phase, 1);
        each.wholeTurn ? mSource->setSkipToNextTurn(true) : mSource->setSkipBattleAnimations(true);
        EXPECT_EQ(mSource->isSkippingBattleAnimations(), each.battleSkipped);
        EXPECT_EQ(mSource->isSkippingToNextTurn(), each.turnSkipped);
        EXPECT_EQ(mSource->getAnimationTimeFactor(), each.factor);
        // Clears up after the case: the second one leaves the battle skip on, and the third
        // expects to find it off. The new turn is posted before the battle end, because a battle
        // end during a turn skip would keep the battle skip.
        post(115, VXGameDataSource::kBeginTurnPhase, 2);
        post(20036);
    }
}

// Outside the planning the board refuses the player's input; the scroll of
// the deployment comes back when the next turn begins.
TEST_F(GameDataSourceRulesTest, PhasesLockTheBoardOutsideThePlanningAndTheTurnPutsTheScrollBack)
{
    post(115, VXGameDataSource::kPlanningPhase, 1);
    EXPECT_FALSE(mSource->isUIInteractionDisabled());
    EXPECT_EQ(mLog.take(), Strings{"updateUIInteraction(false)"});
    // Set during planning, this is the position that the next turn has to bring back.
    mSource->setScrollPosition(QPoint(40, -25), true);
    post(115, VXGameDataSource::kDeployPhase, 1);
    EXPECT_TRUE(mSource->isUIInteractionDisabled());
    mSource->setScrollPosition(QPoint(300, 200), true);
    post(115, VXGameDataSource::kCombatPhase, 1);
    // Combat leaves the deployment's scroll alone. It is the start of the turn that restores the
    // old one.
    EXPECT_EQ(mSource->getScrollPosition(), QPoint(300, 200));
    post(115, VXGameDataSource::kBeginTurnPhase, 2);
    EXPECT_TRUE(mSource->isUIInteractionDisabled());
    EXPECT_EQ(mSource->getScrollPosition(), QPoint(40, -25));
    // The lock is announced at each of the three phase changes although it stays true throughout,
    // unlike the war flag, which signals only a change.
    EXPECT_EQ(mLog.take(), (Strings{"updateUIInteraction(true)", "updateUIInteraction(true)",
                                   "updateUIInteraction(true)"}));
}
