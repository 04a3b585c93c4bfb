/*
 * Checks how VXGameDataSource handles display actions: post sends an action by its type number,
 * and the source either consumes it, usually by emitting a signal, or lets it go on to the next
 * filter. SignalLog records the signals as text, mPassedOn records what was not consumed, and the
 * recording source keeps the sounds and holds. Further tests cover the match id check, the player
 * id, elements that the board lacks and the pausing of delivery. The last test needs no board and
 * fixes the order of the signals in the meta-object.
 */
#include "boardfixture.h"

#include "client/kernel/vxplaymatnode.h"
#include "common/all/animationpace.h"
#include "testsupport/messagecapture.h"

#include <QMetaMethod>

#include <functional>

namespace {

using Post = std::function<void(BoardTest&)>;

// The data source's signals that the plain rows emit.
void watchSignals(SignalLog& log, VXGameDataSource* source)
{
    using S = VXGameDataSource;
    // The name given here is the one that appears in the expected texts. A signal that is not
    // watched goes unnoticed: a row that emitted it would still pass, so a new signal belongs in
    // this list too.
    log.watch(source, &S::modifyInitiative, "modifyInitiative");
    log.watch(source, &S::addGameLogText, "addGameLogText");
    log.watch(source, &S::entityAddedToFleet, "entityAddedToFleet");
    log.watch(source, &S::entityRemovedFromFleet, "entityRemovedFromFleet");
    log.watch(source, &S::fleetEstimatedTripTurnsSet, "fleetEstimatedTripTurnsSet");
    // The signal has two overloads, so qOverload picks each by its arguments. The longer one is
    // logged under a name of its own, since the rows must tell which of the two was emitted.
    log.watch(source, qOverload<int, int>(&S::fleetDestinationSet), "fleetDestinationSet");
    log.watch(source, qOverload<int, int, int, int>(&S::fleetDestinationSet), "fleetDestinationSet4");
    log.watch(source, &S::buildPointsSet, "buildPointsSet");
    log.watch(source, &S::productionPerTurnSet, "productionPerTurnSet");
    log.watch(source, &S::culturePerTurnSet, "culturePerTurnSet");
    log.watch(source, &S::starSystemArtifactTechSet, "starSystemArtifactTechSet");
    log.watch(source, &S::displayTextDialog, "displayTextDialog");
    log.watch(source, &S::closeTextDialog, "closeTextDialog");
    log.watch(source, &S::displayPowerPlayOptions, "displayPowerPlayOptions");
    log.watch(source, &S::entityProductionSet, "entityProductionSet");
    log.watch(source, &S::battleRoundStarted, "battleRoundStarted");
    log.watch(source, &S::battleRoundEnded, "battleRoundEnded");
    log.watch(source, &S::damageReceived, "damageReceived");
    log.watch(source, &S::healingReceived, "healingReceived");
    log.watch(source, &S::entityLeftBattle, "entityLeftBattle");
    log.watch(source, &S::addPlayerToBattle, "addPlayerToBattle");
    log.watch(source, &S::addShipToBattle, "addShipToBattle");
    log.watch(source, &S::addLeaderToBattle, "addLeaderToBattle");
    log.watch(source, &S::voterRemoved, "voterRemoved");
    log.watch(source, &S::votersCleared, "votersCleared");
    log.watch(source, &S::votersAllCleared, "votersAllCleared");
    log.watch(source, &S::votingAtStakeTextSet, "votingAtStakeTextSet");
    log.watch(source, &S::votingInfluenceTotalSet, "votingInfluenceTotalSet");
    log.watch(source, &S::votingTieBreakerSet, "votingTieBreakerSet");
    log.watch(source, &S::votingResultsSet, "votingResultsSet");
    log.watch(source, &S::starSystemBlockadedSet, "starSystemBlockadedSet");
    log.watch(source, &S::edgeDirectionSet, "edgeDirectionSet");
    log.watch(source, &S::modificationsUpdated, "modificationsUpdated");
    log.watch(source, &S::elementDisplayShown, "elementDisplayShown");
    log.watch(source, &S::removeCardFromHand, "removeCardFromHand");
    log.watch(source, &S::showCardsInHandArea, "showCardsInHandArea");
    log.watch(source, &S::showLogInHandArea, "showLogInHandArea");
    log.watch(source, &S::gameDebugStatusUpdated, "gameDebugStatusUpdated");
    log.watch(source, &S::setStarSystemType, "setStarSystemType");
    log.watch(source, &S::closeTechChoiceDialog, "closeTechChoiceDialog");
    log.watch(source, &S::setPlayerCommandsDone, "setPlayerCommandsDone");
    log.watch(source, &S::playerTimeBarText, "playerTimeBarText");
    log.watch(source, &S::showElementOnMap, "showElementOnMap");
    log.watch(source, &S::modifyPlayerAttribute, "modifyPlayerAttribute");
    log.watch(source, &S::playerRemoved, "playerRemoved");
    log.watch(source, &S::myPlayerIDChanged, "myPlayerIDChanged");
    log.watch(source, &S::atWarSet, "atWarSet");
    log.watch(source, &S::nextVotingTurnSet, "nextVotingTurnSet");
    log.watch(source, &S::displayCardAndWait, "displayCardAndWait");
    log.watch(source, &S::setCardTarget, "setCardTarget");
    log.watch(source, &S::updateUIInteraction, "updateUIInteraction");
    log.watch(source, &S::phaseTurnChange, "phaseTurnChange");
    log.watch(source, &S::votingStarted, "votingStarted");
    log.watch(source, &S::votingLocked, "votingLocked");
    log.watch(source, &S::battlePreStarted, "battlePreStarted");
    log.watch(source, &S::battleStarted, "battleStarted");
    log.watch(source, &S::battleEnded, "battleEnded");
    log.watch(source, &S::beamFireEnded, "beamFireEnded");
    log.watch(source, &S::activatedAbilitiesUpdated, "activatedAbilitiesUpdated");
    log.watch(source, &S::updateHints, "updateHints");
    log.watch(source, &S::displayTurnTechChoice, "displayTurnTechChoice");
    log.watch(source, &S::displayStarSystemTechChoice, "displayStarSystemTechChoice");
    log.watch(source, &S::addCardToHand, "addCardToHand");
    log.watch(source, &S::missileFired, "missileFired");
    log.watch(source, &S::beamFired, "beamFired");
    log.watch(source, &S::cannonFired, "cannonFired");
    log.watch(source, &S::voterAdded, "voterAdded");
}

class GameDataSourceFilterTest : public BoardTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to create mSource before its signals can be watched.
        BoardTest::SetUp();
        watchSignals(mLog, mSource.get());
    }

    SignalLog mLog;
};

// Holds the delivery of display actions as the board does.
class HoldingGameDataSource : public VXGameDataSource
{
public:
    using VXGameDataSource::holdDisplayActions;
    using VXGameDataSource::VXGameDataSource;
};

} // namespace

TEST_F(GameDataSourceFilterTest, PlainRowsEmitTheirSignalWithTheirArguments)
{
    // A row pairs an action with everything it may emit. An empty list means that the action is
    // consumed silently.
    struct Row {
        Post post;
        std::vector<std::string> emitted;
    };
    const IntIntMap order{{1, 2}, {2, 1}};
    // Type 20013 shows when the longer destination signal is used: 2 and 4 as the last arguments
    // give it, while a lone 5, or -1 followed by 4, falls back to the short one. Type 20030
    // without arguments yields an empty list instead of an error. The order counts at the end,
    // because the viewer must be player 3 before that player's vote can lock the voting.
    const Row rows[] = {
        {[&](BoardTest& t) { post(20001, order); }, {"modifyInitiative({1:2,2:1})"}},
        {[&](BoardTest& t) { post(105, "line"); }, {"addGameLogText(\"line\")"}},
        {[&](BoardTest& t) { post(20006, 7, 8); }, {"entityAddedToFleet(7, 8)"}},
        {[&](BoardTest& t) { post(20007, 7, 8); }, {"entityRemovedFromFleet(7, 8)"}},
        {[&](BoardTest& t) { post(20012, 7, 3); }, {"fleetEstimatedTripTurnsSet(7, 3)"}},
        {[&](BoardTest& t) { post(20013, 7, 9); }, {"fleetDestinationSet(7, 9)"}},
        {[&](BoardTest& t) { post(20013, 7, 9, 5); }, {"fleetDestinationSet(7, 9)"}},
        {[&](BoardTest& t) { post(20013, 7, 9, -1, 4); }, {"fleetDestinationSet(7, 9)"}},
        {[&](BoardTest& t) { post(20013, 7, 9, 2, 4); }, {"fleetDestinationSet4(7, 9, 2, 4)"}},
        {[&](BoardTest& t) { post(20020, 5, 12, true); }, {"buildPointsSet(5, 12, true)"}},
        {[&](BoardTest& t) { post(20021, 5, 2); }, {"productionPerTurnSet(5, 2)"}},
        {[&](BoardTest& t) { post(20022, 5, 3); }, {"culturePerTurnSet(5, 3)"}},
        {[&](BoardTest& t) { post(20027, 5, IntegerList{20002}); }, {"starSystemArtifactTechSet(5, [20002])"}},
        {[&](BoardTest& t) { post(20028, 3, "a", "b", StringList{"x", "y"}, StringList{"z"}); },
         {"displayTextDialog(3, \"a\", \"b\", [x,y], [z])"}},
        {[&](BoardTest& t) { post(20029, 3); }, {"closeTextDialog(3)"}},
        {[&](BoardTest& t) { post(20030, IntegerList{4, 5}); }, {"displayPowerPlayOptions([4,5])"}},
        {[&](BoardTest& t) { post(20030); }, {"displayPowerPlayOptions([])"}},
        {[&](BoardTest& t) { post(20032, 1, 2, 3); }, {"entityProductionSet(1, 2, 3)"}},
        {[&](BoardTest& t) { post(20037, 2); }, {"battleRoundStarted(2)"}},
        {[&](BoardTest& t) { post(20038, 2); }, {"battleRoundEnded(2)"}},
        {[&](BoardTest& t) { post(20044, 1, 6); }, {"damageReceived(1, 6)"}},
        {[&](BoardTest& t) { post(20079, 1, 6); }, {"healingReceived(1, 6)"}},
        {[&](BoardTest& t) { post(20046, 1); }, {"entityLeftBattle(1)"}},
        {[&](BoardTest& t) { post(20063, 1); }, {"addPlayerToBattle(1)"}},
        {[&](BoardTest& t) { post(20064, 1, 2); }, {"addShipToBattle(1, 2)"}},
        {[&](BoardTest& t) { post(20065, 1, 2); }, {"addLeaderToBattle(1, 2)"}},
        {[&](BoardTest& t) { post(20050, 1, 20002, 3); }, {"voterRemoved(1, 20002, 3)"}},
        {[&](BoardTest& t) { post(20051, 1, 20003); }, {"votersCleared(1, 20003)"}},
        {[&](BoardTest& t) { post(20052); }, {"votersAllCleared()"}},
        {[&](BoardTest& t) { post(20053, 1, 20004, "stake"); }, {"votingAtStakeTextSet(1, 20004, \"stake\")"}},
        {[&](BoardTest& t) { post(20054, 1, 20004, 9); }, {"votingInfluenceTotalSet(1, 20004, 9)"}},
        {[&](BoardTest& t) { post(20055, 1, 2); }, {"votingTieBreakerSet(1, 2)"}},
        {[&](BoardTest& t) { post(20056, 1, 20002, "won"); }, {"votingResultsSet(1, 20002, \"won\")"}},
        {[&](BoardTest& t) { post(20016, 5, true); }, {"starSystemBlockadedSet(5, true)"}},
        {[&](BoardTest& t) { post(20018, 6, 2); }, {"edgeDirectionSet(6, 2)"}},
        {[&](BoardTest& t) { post(20057, 5); }, {"modificationsUpdated(5)"}},
        {[&](BoardTest& t) { post(20059, 5); }, {"elementDisplayShown(5)"}},
        {[&](BoardTest& t) { post(98, 5); }, {"removeCardFromHand(5)"}},
        {[&](BoardTest& t) { post(20061); }, {"showCardsInHandArea()"}},
        {[&](BoardTest& t) { post(20062); }, {"showLogInHandArea()"}},
        {[&](BoardTest& t) { post(21, "status"); }, {"gameDebugStatusUpdated(\"status\")"}},
        {[&](BoardTest& t) { post(20066, 5, 20007, "nebula"); }, {"setStarSystemType(5, 20007, \"nebula\")"}},
        {[&](BoardTest& t) { post(20074); }, {"closeTechChoiceDialog()"}},
        {[&](BoardTest& t) { post(20076, 2, true); }, {"setPlayerCommandsDone(2, true)"}},
        {[&](BoardTest& t) { post(20077, 2, "1:00"); }, {"playerTimeBarText(2, \"1:00\")"}},
        {[&](BoardTest& t) { post(20078, 5); }, {"showElementOnMap(5)"}},
        {[&](BoardTest& t) { post(103, 2, 24000, 7); }, {"modifyPlayerAttribute(2, 24000, 7)"}},
        {[&](BoardTest& t) { post(32, 2); }, {"playerRemoved(2)"}},
        {[&](BoardTest& t) { post(68); }, {}},
        {[&](BoardTest& t) { post(69); }, {}},
        // Another player's locked vote leaves the viewer's as it is.
        {[&](BoardTest& t) { post(96, 3); post(20060, 4); }, {"myPlayerIDChanged(3)"}},
        {[&](BoardTest& t) { post(20060, 3); }, {"votingLocked()"}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        rows[i].post(*this);
        // Comparing the whole list catches extra signals as well as missing ones. The log is taken
        // once per row, so each row is judged by its own signals.
        EXPECT_EQ(mLog.take(), rows[i].emitted) << "row " << i;
        EXPECT_TRUE(mPassedOn->mTypes.empty()) << "row " << i;
        // Clearing after a failed check keeps one row's passed action from failing all rows after
        // it.
        mPassedOn->mTypes.clear();
    }
}

// The rows that sound emit their signal first, then play their own sound:
// a card that comes into the hand and a voter that is added tick, each
// weapon has its sound, and a beam without a firing card sounds as no race.
TEST_F(GameDataSourceFilterTest, SoundingRowsEmitTheirSignalAndPlayTheirSound)
{
    struct Row {
        Post post;
        std::vector<std::string> emitted;
        std::vector<int> sounds;
    };
    // Type 101 is the exception among these rows: it emits no signal, and its argument is itself
    // the number of the sound to play. The other rows have a fixed sound, and 20097 serves both
    // the card and the voter.
    const Row rows[] = {
        {[&](BoardTest& t) { post(99, 5); }, {"addCardToHand(5)"}, {20097}},
        {[&](BoardTest& t) { post(101, 20038); }, {}, {20038}},
        {[&](BoardTest& t) { post(20040, 1, 2); }, {"missileFired(1, 2)"}, {20060}},
        {[&](BoardTest& t) { post(20041, 1, 2); }, {"beamFired(1, 2)"}, {20007}},
        {[&](BoardTest& t) { post(20043, 1, 2); }, {"cannonFired(1, 2)"}, {20015}},
        {[&](BoardTest& t) { post(20049, 1, 20003, 4, true); }, {"voterAdded(1, 20003, 4, true)"}, {20097}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Sounds pile up in the recording source, so they are emptied before each row to compare
        // just what that row plays.
        mSource->mSounds.clear();
        rows[i].post(*this);
        EXPECT_EQ(mLog.take(), rows[i].emitted) << "row " << i;
        EXPECT_EQ(mSource->mSounds, rows[i].sounds) << "row " << i;
        EXPECT_TRUE(mPassedOn->mTypes.empty()) << "row " << i;
        mPassedOn->mTypes.clear();
    }
}

// A player's entry of a map property is set under the player id of the
// player panel that the action names by its element id. A panel the board
// does not have ends the row before its value is read; an element it does
// not have changes nothing; both are consumed.
TEST_F(GameDataSourceFilterTest, APlayersMapEntryGoesUnderThePanelsPlayerID)
{
    constexpr int kInfluence = 20640;
    // This gives player 2 a panel with element id 70. The two numbers differ on purpose, so that a
    // mix-up of element id and player id shows.
    post(102, 70, 2, "Bea", "human");
    VXPlaymatNode* system = mSource->createStarSystem(5, 20003);
    post(123, 5, kInfluence, 70, 3);
    ValueData entry;
    // The action named 70, yet the value is found under 2, the panel's player id, and there is
    // nothing under 70.
    ASSERT_TRUE(system->getMapPropertyEntry(kInfluence, 2, &entry));
    EXPECT_EQ(entry.getValueAsInteger(), 3);
    EXPECT_FALSE(system->getMapPropertyEntry(kInfluence, 70, &entry));
    MessageCapture messages;
    // Here 2 is a player id and not the id of a panel, and the value is left out. No message may
    // appear, which shows that the row ends before it reads the missing argument.
    post(123, 5, kInfluence, 2);
    // The panel exists this time but element 6 does not, so the complete action is consumed
    // without any effect.
    post(123, 6, kInfluence, 70, 4);
    EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
    EXPECT_TRUE(mPassedOn->mTypes.empty());
    // The entry still holds 3, so neither of the two actions above has touched it.
    ASSERT_TRUE(system->getMapPropertyEntry(kInfluence, 2, &entry));
    EXPECT_EQ(entry.getValueAsInteger(), 3);
}

TEST_F(GameDataSourceFilterTest, ForeignMatchesPassOnExceptTheOffersAndThePlayerID)
{
    // These are types the board handles in its own match, among them plain rows, a sound row and a
    // phase change. Under a foreign id they must go on unused.
    const int types[] = {21, 32, 95, 98, 99, 103, 105, 115, 20001, 20015, 20031, 20055, 20075, 20079};
    for (int type : types) {
        postFor(kGameID + 1, type, 1, 2, 3);
        EXPECT_TRUE(passedOn(type)) << type;
    }
    // Checked once after the loop: none of the foreign actions may have emitted a watched signal
    // on its way through.
    EXPECT_TRUE(mLog.take().empty());
    // The offers do not look at the match id.
    for (int type : {44, 47}) {
        // These two are consumed even under the foreign id, so a listener behind the board does
        // not see them.
        postFor(kGameID + 1, type);
        EXPECT_FALSE(passedOn(type)) << type;
    }
    // Types the board does not know go on untouched.
    for (int type : {20, 20009, 20014, 20080}) {
        post(type, 1);
        EXPECT_TRUE(passedOn(type)) << type;
    }
}

// For an element the board does not have, the property rows are left to
// the other filters before their values are read, while a new owner or
// controller is consumed, the owner with its log line.
TEST_F(GameDataSourceFilterTest, RowsOfAnElementTheBoardLacks)
{
    MessageCapture messages;
    for (int type : {100, 20067, 20068}) {
        // The action carries the element id alone. Since the missing value raises no complaint of
        // its own, the element is evidently looked up first.
        post(type, 777);
        EXPECT_TRUE(passedOn(type)) << type;
    }
    post(20023, 777, 2);
    EXPECT_FALSE(passedOn(20023));
    post(20024, 777, 2);
    EXPECT_FALSE(passedOn(20024));
    // The list is compared in full and in order. It also shows that the controller change, type
    // 20024, is consumed without a log line, unlike the owner change before it.
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"Unhandled display action: 100", "Unhandled display action: 20067",
                                        "Unhandled display action: 20068", "couldn't get element in change owner"}));
}

TEST_F(GameDataSourceFilterTest, SetMyPlayerIDAdoptsTheMatchItNames)
{
    post(96, 3);
    EXPECT_FALSE(passedOn(96));
    EXPECT_EQ(mSource->getMyPlayerID(), 3);
    EXPECT_EQ(mLog.take(), std::vector<std::string>{"myPlayerIDChanged(3)"});
    // Another match's id is consumed and adopted, with a log line.
    MessageCapture messages;
    // The posted id is 4242 + 5 = 4247. The message names the new id first and the one held until
    // then second.
    postFor(kGameID + 5, 96, 4);
    EXPECT_FALSE(passedOn(96));
    EXPECT_EQ(mSource->getMyPlayerID(), 4);
    // The match id has moved along with the player id, so from here on the source belongs to the
    // other match.
    EXPECT_EQ(mSource->getGameID(), kGameID + 5);
    EXPECT_TRUE(messages.contains("gameID differs in setMyPlayerID! (4247, 4242)"));
}

TEST_F(GameDataSourceFilterTest, AnUnboundDataSourceAdoptsTheFirstMatchID)
{
    // This source has not been given a match, so its id is 0 and the message ends in 0. The
    // fixture's own source gets the action as well, but its id already equals 4242.
    RecordingGameDataSource unbound(nullptr, "unbound");
    MessageCapture messages;
    post(96, 2);
    EXPECT_EQ(unbound.getGameID(), kGameID);
    EXPECT_EQ(unbound.getMyPlayerID(), 2);
    EXPECT_TRUE(messages.contains("gameID differs in setMyPlayerID! (4242, 0)"));
}

// A hold lasts its time at the animation pace: a minute's hold still stands
// after a pass of the event loop at the board's own pace and is over by then
// at the pace of 0.
TEST_F(GameDataSourceFilterTest, AHoldLastsItsTimeAtTheAnimationPace)
{
    HoldingGameDataSource holding(nullptr, "holding");
    // The time is multiplied by the factor: 60000 ms stays a minute at 1.0 and becomes 0 ms at
    // 0.0. Even the hold of 0 ms blocks at first and needs a pass of the event loop to end, which
    // is why both factors start out with delivery refused.
    for (const double factor : {1.0, 0.0}) {
        AnimationPace::setFactor(factor);
        holding.holdDisplayActions(60000);
        EXPECT_FALSE(mSink->isDeliveryAllowed()) << factor;
        QCoreApplication::processEvents();
        EXPECT_EQ(mSink->isDeliveryAllowed(), factor == 0.0) << factor;
        // At the factor 1.0 the hold is still standing, so it is lifted by hand before the next
        // round begins.
        mSink->unblock();
    }
}

TEST_F(GameDataSourceFilterTest, PausesHoldDeliveryAtLeastATenthOfASecondScaledInCombat)
{
    // kBattleFactorOnly switches the skipping of battle animations on and off again. The skip flag
    // is then down but the time factor it set remains, which is a different state from both kNone
    // and kBattle.
    enum Skip { kNone, kBattleFactorOnly, kBattle, kTurn };
    struct Case {
        Skip skip;
        int milliseconds;
        int phase;
        std::vector<int> holds;
    };
    // A pause of 50 ms is raised to 100, while 450 stays. Skipped battles drop a pause of phase
    // 20031 altogether but keep the one of phase 20030. With just the factor left over, the pause
    // is still requested, but 100 times 0 gives a hold of 0. Skipping to the next turn drops the
    // pause outside battle too.
    const Case cases[] = {
        {kNone, 50, 20030, {100}},  {kNone, 450, 20030, {450}}, {kNone, 450, 20031, {450}},
        {kBattleFactorOnly, 50, 20031, {0}}, {kBattle, 300, 20031, {}},  {kBattle, 300, 20030, {300}},
        {kTurn, 300, 20030, {}},
    };
    for (const Case& entry : cases) {
        // The battle phase is set before the skip modes, so each case starts from the same point.
        post(115, 20031, 1);
        if (entry.skip == kBattleFactorOnly || entry.skip == kBattle)
            mSource->setSkipBattleAnimations(true);
        if (entry.skip == kBattleFactorOnly)
            mSource->setSkipBattleAnimations(false);
        if (entry.skip == kTurn)
            mSource->setSkipToNextTurn(true);
        // The actions and switches above may have asked for holds themselves; emptying the list
        // leaves the one pause under test.
        mSource->mHolds.clear();
        post(95, entry.milliseconds, entry.phase);
        EXPECT_EQ(mSource->mHolds, entry.holds) << entry.skip << " " << entry.milliseconds << " " << entry.phase;
        // The next turn and the end of the battle put the playback back.
        post(115, 20028, 2);
        // Both actions run after each case, whichever mode it used. The three checks then make
        // sure that no skip flag or factor leaks into the next case.
        post(20036);
        EXPECT_FALSE(mSource->isSkippingToNextTurn());
        EXPECT_FALSE(mSource->isSkippingBattleAnimations());
        EXPECT_EQ(mSource->getAnimationTimeFactor(), 1.0);
    }
}

// The board's eighty signals lead the meta-object in their fixed order; the
// pick list's signal comes after them, then the target choice's prompt.
TEST(GameDataSourceSignalsTest, ThePickListFollowsTheBoardsSignals)
{
    const QMetaObject& meta = VXGameDataSource::staticMetaObject;
    std::vector<std::string> names;
    // Starting at methodOffset leaves out the methods inherited from the base classes. The filter
    // on the method type drops slots and other invokable methods, which share the same index
    // range.
    for (int index = meta.methodOffset(); index < meta.methodCount(); ++index)
        if (meta.method(index).methodType() == QMetaMethod::Signal)
            names.push_back(meta.method(index).name().toStdString());
    // An overloaded signal has one entry per overload, hence fleetDestinationSet twice in a row.
    // The order is that of the declarations in the class, so a signal inserted in the middle
    // shifts the index of all that follow and fails here.
    const std::vector<std::string> expected = {
        "scalingFactorChanged", "modifyPlayerAttribute", "modifyInitiative", "phaseTurnChange", "addGameLogText",
        "fleetAdded", "fleetRemoved", "entityAddedToFleet", "entityRemovedFromFleet", "fleetEstimatedTripTurnsSet",
        "fleetDestinationSet", "fleetDestinationSet", "influenceUpdated", "buildPointsSet", "productionPerTurnSet",
        "culturePerTurnSet", "displayTurnTechChoice", "displayStarSystemTechChoice", "starSystemArtifactTechSet",
        "displayTextDialog", "closeTextDialog", "displayPowerPlayOptions", "atWarSet", "entityProductionSet",
        "nextVotingTurnSet", "battlePreStarted", "battleStarted", "battleEnded", "battleRoundStarted",
        "battleRoundEnded", "torpedoFired", "missileFired", "beamFired", "beamFireEnded", "cannonFired",
        "damageReceived", "healingReceived", "entityExploded", "entityLeftBattle", "addPlayerToBattle",
        "addShipToBattle", "addLeaderToBattle", "votingStarted", "votingEnded", "votingLocked", "voterAdded",
        "voterRemoved", "votersCleared", "votersAllCleared", "votingAtStakeTextSet", "votingInfluenceTotalSet",
        "votingTieBreakerSet", "votingResultsSet", "starSystemBlockadedSet", "edgeDirectionSet",
        "modificationsUpdated", "activatedAbilitiesUpdated", "updateHints", "displayCardAndWait",
        "elementDisplayShown", "setupDragAndDropHints", "clearDragAndDropHints", "addCardToHand",
        "removeCardFromHand", "myPlayerIDChanged", "showCardsInHandArea", "showLogInHandArea", "updateUIInteraction",
        "gameDebugStatusUpdated", "setStarSystemType", "setCardTarget", "closeInfoBox", "closePopupDialog",
        "playerSetupTimeBar", "playerUpdateTimeBar", "playerTimeBarText", "playerRemoved", "closeTechChoiceDialog",
        "setPlayerCommandsDone", "showElementOnMap", "setupPickList", "targetChoicePromptChanged"};
    EXPECT_EQ(names, expected);
}
