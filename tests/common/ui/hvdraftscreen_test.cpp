/*
 * Runs the draft screen against an in-memory window and client, feeding it numbered display
 * actions and user input, then checking its widgets and the lobby commands it sends. The fixture
 * prepares the catalog, pictures, drafted pool and lobbies before a test builds the screen,
 * because the screen reads them. Tests name cards by archetype id, while the screen works with
 * element ids of its pool, so picks first go through a lookup. Picks count only once a round
 * action has arrived. Sent commands pile up in a shared record until a test clears it.
 */
#include "common/kernel/cardcatalog.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/networking/lobby_command/lobbycommand_concede.h"
#include "common/networking/lobby_command/lobbycommand_selectcard.h"
#include "common/networking/lobby_command/lobbycommand_setdraftready.h"
#include "common/ui/hvdraftscreen.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdraftboosters.h"
#include "common/widgets/hvdraftorder.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtablecontainer.h"
#include "common/widgets/hvtimerbar.h"
#include "lobbyfixture.h"
#include "testsupport/messagecapture.h"

#include <QResizeEvent>
#include <QSignalSpy>
#include <QTimer>

#include <optional>

namespace {

// A draft of tournament 12 in lobby 90, whose drafted pool holds two copies
// of one card and one of another; lobby 91 drafts without ready marks.
class DraftScreenTest : public LobbyScreenTest
{
protected:
    // These ids tie the fixture together: the tournament names the pool's collection, and both
    // tournament and draft lobby must come back in the commands sent.
    static constexpr int kTournament = 12;
    static constexpr int kDraftLobby = 90;
    static constexpr int kNoReadyLobby = 91;
    // A draft lobby whose property set lacks the mark, which reads 0.
    static constexpr int kLobbyWithoutMark = 92;

    void SetUp() override
    {
        // The base fixture comes first, since the lobbies and client used below belong to it.
        LobbyScreenTest::SetUp();
        mCatalog.emplace();
        mFirst = mCatalog->add({1, 1, "Order Fleet"});
        mSecond = mCatalog->add({1, 2, "Mind Probe"});
        mCatalog->save();
        // The pack pictures, by archetype id.
        std::map<std::string, SolidPicture> packs;
        // Each picture is 240 by 335, keyed by the archetype id as text; the expected pack sizes
        // in the compact mode test are scaled from this.
        for (int id : {mFirst, mSecond})
            packs[std::to_string(id)] = {{240, 335}, Qt::darkGreen};
        // The directory has to exist before the picture store is written into it.
        QDir(QString::fromStdString(mCatalog->path())).mkpath("odbs");
        writePictureStore(mCatalog->path() + "/odbs/cards", packs);
        // A failure here ends the setup and skips the test body, so no test runs without its pack
        // pictures.
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("cards", HVPixmapFactory::kCardImage));
        // The pool is stored under the id derived from the tournament, the same id the tests use
        // to fetch it again.
        CardCatalog::storeCollection(CollectionDB::limitedCollectionID(kTournament), "pool",
                                     {{mFirst, 2}, {mSecond, 1}});
        addLobby(kDraftLobby, Lobby::kFirstTournamentType)
            ->setProperty(1, HVDraftScreen::kNoReadyKey, integerValue(0));
        addLobby(kNoReadyLobby, Lobby::kFirstTournamentType)
            ->setProperty(1, HVDraftScreen::kNoReadyKey, integerValue(1));
        addLobby(kLobbyWithoutMark, Lobby::kFirstTournamentType);
        // Makes the client a member of the tournament; leaving the draft later resets this id to
        // 0.
        ClientApplication::instance()->setTournamentInfo(kTournament, 1, 0, kDraftLobby);
    }

    void TearDown() override
    {
        // A plain screen takes the draft screen's place and pending deletions are run, so the
        // draft screen is gone before the databases it reads are destroyed. The catalog goes after
        // them, and the base fixture last, in reverse of the setup.
        mWindow->replaceScreen(new TestScreen(mWindow->log, 1, 0, mWindow.get(), "screen"));
        flushDeletes();
        CollectionDB::destroyInstance();
        ArchetypeDB::destroyInstance();
        mCatalog.reset();
        LobbyScreenTest::TearDown();
    }

    HVDraftScreen* showDraft(int lobby = kDraftLobby)
    {
        auto* screen = new HVDraftScreen(mWindow.get(), "draftScreen", lobby);
        mWindow->replaceScreen(screen);
        // Runs the deletion of the screen just replaced, so a pointer from an earlier call must
        // not be used after this one. The events processed next let the new screen settle before
        // it is checked.
        flushDeletes();
        QApplication::processEvents();
        return screen;
    }

    // The pool's element of the card.
    static int elementOf(const HVDraftScreen& screen, int archetypeId)
    {
        // Searches all elements for the archetype id and gives 0 when there is none, which is why
        // tests assert that the result is not 0. Elements without a card representation are
        // skipped.
        std::vector<int> ids;
        screen.poolDataSource()->getAllElementIDs(ids);
        for (int id : ids)
            if (HVCardRep* rep = screen.poolDataSource()->getRepForElement(id); rep && rep->getArchetypeID() == archetypeId)
                return id;
        return 0;
    }
    static int markOf(const HVDraftScreen& screen, int elementId)
    {
        HVCardRep* rep = screen.poolDataSource()->getRepForElement(elementId);
        // An element the pool lacks gives -1, which keeps it apart from the 0 of an unmarked card.
        return rep ? rep->getMark() : -1;
    }

    void round(int number, const char* direction = "clockwise")
    {
        // Action 82 carries the round number and the passing direction. It is how a test moves the
        // draft on, and picks depend on it.
        const auto action = makeAction(82, number, direction);
        deliver(*action);
    }

    // Optional so that it can be created after the base setup and destroyed before the base
    // teardown, rather than living as long as the fixture.
    std::optional<CardCatalog> mCatalog;
    // Archetype ids handed out by the catalog in SetUp(); 0 until then.
    int mFirst = 0;
    int mSecond = 0;
};

TEST_F(DraftScreenTest, TheReadyButtonFollowsTheLobbyAndSendsItsState)
{
    // Only a mark of 1 removes the button. A mark of 0, a lobby without the mark and lobby 99,
    // which was never added, all keep it.
    const struct {
        int lobby;
        bool ready;
    } cases[] = {{kDraftLobby, true}, {kNoReadyLobby, false}, {kLobbyWithoutMark, true}, {99, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.lobby);
        HVDraftScreen* screen = showDraft(each.lobby);
        EXPECT_EQ(screen->readyButton() != nullptr, each.ready);
        EXPECT_EQ(screen->draftPanel()->panelTitle(), "Draft");
        EXPECT_EQ(screen->draftPanel()->visibleWidgetInStack(), screen->poolCanvas());
    }
    HVDraftScreen* screen = showDraft();
    mSent.clear();
    // The button toggles: the first click sends 1 and the second 0. Both commands stay in the
    // record, so the last one is the one to check.
    for (int ready : {1, 0}) {
        QTest::mouseClick(screen->readyButton(), Qt::LeftButton, {}, QPoint(4, 4));
        const auto sentReady = sent<LobbyCommand_SetDraftReady>();
        ASSERT_FALSE(sentReady.empty());
        EXPECT_EQ(sentReady.back()->getReady(), ready);
        EXPECT_EQ(sentReady.back()->getTournamentID(), kTournament);
        EXPECT_EQ(sentReady.back()->getGroupID(), kDraftLobby);
        EXPECT_EQ(sentReady.back()->getAccountID(), kUser);
    }
}

TEST_F(DraftScreenTest, TheDraftsActionsReachTheirWidgetsAndNoOtherFilter)
{
    HVDraftScreen* screen = showDraft();
    // Emptied so that the check near the end covers every action this test delivers, the ones for
    // another timer and the malformed ones included.
    mPassedOn.types.clear();
    const auto boosters = makeAction(81, mFirst, mSecond, mFirst);
    deliver(*boosters);
    for (int pack = 0; pack < HVDraftBoosters::kPacks; ++pack)
        EXPECT_FALSE(screen->draftBoosters()->packLabel(pack)->pixmap().isNull()) << pack;
    // The players show in reverse of the order delivered: Ann, the user, Bob becomes Bob, the
    // user, Ann.
    const auto order = makeAction(83, integerListValue({kAnn, kUser, kBob}));
    deliver(*order);
    EXPECT_EQ(screen->draftOrder()->players(), (QList<int>{kBob, kUser, kAnn}));
    // Action 79 gives a timer its maximum and action 80 its maximum and current time. The last two
    // name another timer; were they not ignored, the bar would read 10 and 3 instead of 90 and 42.
    for (const auto& timer : {makeAction(79, "draftTimer", 90), makeAction(80, "draftTimer", 90, 42),
                              makeAction(79, "otherTimer", 10), makeAction(80, "otherTimer", 10, 3)})
        deliver(*timer);
    EXPECT_EQ(screen->timerBar()->maxTime(), 90);
    EXPECT_EQ(screen->timerBar()->curTime(), 42);

    // Clockwise shows as 1 and counterclockwise as 2; an unknown word such as "sideways" also
    // shows as 2.
    const struct {
        int round;
        const char* direction;
        int shown;
    } rounds[] = {{1, "counterClockwise", 2}, {2, "clockwise", 1}, {3, "sideways", 2}};
    for (const auto& each : rounds) {
        SCOPED_TRACE(each.round);
        round(each.round, each.direction);
        EXPECT_EQ(screen->round(), each.round);
        EXPECT_EQ(screen->draftOrder()->direction(), each.shown);
        EXPECT_EQ(screen->draftBoosters()->currentBooster(), each.round);
        // The ready button is gone from the first round on, as readiness matters only before the
        // draft starts.
        EXPECT_TRUE(screen->readyButton()->isHidden());
    }
    // Wrongly shaped actions are dropped here with their warning, not passed
    // on, and leave the draft as it was.
    for (const auto& bad : {makeAction(82, "one", "clockwise"), makeAction(83, 5), makeAction(54, 7),
                            makeAction(81, "pack"), makeAction(80, "draftTimer", 90)}) {
        SCOPED_TRACE(bad->getType());
        // A new capture for each action, so a warning from an earlier one cannot satisfy this
        // check.
        MessageCapture log;
        deliver(*bad);
        EXPECT_TRUE(log.contains("Display action " + std::to_string(bad->getType()) + " of the wrong shape dropped"));
    }
    // These are the values of the last well-formed actions: round 3, the player order and 42 on
    // the timer.
    EXPECT_EQ(screen->round(), 3);
    EXPECT_EQ(screen->draftBoosters()->currentBooster(), 3);
    EXPECT_EQ(screen->draftOrder()->players(), (QList<int>{kBob, kUser, kAnn}));
    EXPECT_EQ(screen->timerBar()->curTime(), 42);
    EXPECT_TRUE(mPassedOn.types.empty());
    EXPECT_TRUE(mWindow->requests.empty());
    // No screen had been requested up to here, so the request for the deck builder comes from
    // round 4, and it carries the draft's lobby.
    round(4);
    EXPECT_EQ(mWindow->requests.back(), std::make_pair(HVDraftScreen::kLimitedDeckBuilderScreen, kDraftLobby));
}

// The packs go in compact mode, are smaller in minor compact mode and are
// back at their size above it.
TEST_F(DraftScreenTest, TheBoostersFollowTheCompactModes)
{
    HVDraftScreen* screen = showDraft();
    const auto boosters = makeAction(81, mFirst, mSecond, mFirst);
    deliver(*boosters);
    // The pictures are 240 by 335, so scale 0.2 gives 48 by 67 and scale 0.3 gives 72 by 100.5,
    // rounded to 101. At height 650 the packs are hidden but keep the smaller scale. The last row
    // repeats 720 to check that shrinking works again after growing.
    const struct {
        int height;
        bool shown;
        float scale;
        QSize pack;
    } cases[] = {
        {720, true, 0.2f, QSize(48, 67)},
        {650, false, 0.2f, QSize(48, 67)},
        {800, true, 0.3f, QSize(72, 101)},
        {720, true, 0.2f, QSize(48, 67)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.height);
        // The event is sent straight to the window without resizing it, so the screen reacts to
        // the height in the event and does so before sendEvent() returns.
        QResizeEvent resize(QSize(1000, each.height), mWindow->size());
        QCoreApplication::sendEvent(mWindow.get(), &resize);
        HVDraftBoosters* packs = screen->draftBoosters();
        // Asks for the widget's own hidden state, which does not depend on its parents being on
        // screen.
        EXPECT_EQ(!packs->isHidden(), each.shown);
        EXPECT_FLOAT_EQ(packs->scale(), each.scale);
        EXPECT_EQ(packs->packLabel(0)->pixmap().size(), each.pack);
    }
}

// The magnified card shows the card focused in the pool's canvas or
// selected in its table, and nothing for an element the pool lacks.
TEST_F(DraftScreenTest, TheMagnifiedCardFollowsThePoolsFocusAndSelection)
{
    HVDraftScreen* screen = showDraft();
    // The signal carries an archetype id, so the element ids emitted below must be translated on
    // the way.
    QSignalSpy shown(mWindow.get(), &HVMainWindow::showInMOZ);
    emit screen->poolCanvas()->elementFocused(elementOf(*screen, mFirst));
    emit screen->poolTable()->elementSelected(elementOf(*screen, mSecond));
    // An unknown element must still emit, with -1, or the card shown before would stay up.
    emit screen->poolCanvas()->elementFocused(987654);
    ASSERT_EQ(shown.count(), 3);
    EXPECT_EQ(shown.at(0).at(0).toInt(), mFirst);
    EXPECT_EQ(shown.at(1).at(0).toInt(), mSecond);
    EXPECT_EQ(shown.at(2).at(0).toInt(), -1);
}

TEST_F(DraftScreenTest, PicksAreMadeOnlyInRoundsOneToThree)
{
    HVDraftScreen* screen = showDraft();
    const int first = elementOf(*screen, mFirst);
    const int second = elementOf(*screen, mSecond);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_EQ(screen->poolDataSource()->getRepForElement(first)->getCount(), 2);
    // No round has begun, so this pick is neither sent nor marked.
    screen->elementSelected(first);
    EXPECT_TRUE(sent<LobbyCommand_SelectCard>().empty());
    EXPECT_EQ(markOf(*screen, first), 0);

    round(1);
    // A card chosen in the pool's canvas, then one in its table.
    emit screen->poolCanvas()->elementSelected(first);
    emit screen->poolTable()->elementSelected(second);
    // The mark moves with the latest pick: choosing the second card clears the first one's, though
    // both picks were sent.
    EXPECT_EQ(markOf(*screen, first), 0);
    EXPECT_NE(markOf(*screen, second), 0);
    const auto picks = sent<LobbyCommand_SelectCard>();
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0]->getArchetypeID(), mFirst);
    // The instance number matches the copies held here: 2 for the card stored twice and 1 for the
    // single one.
    EXPECT_EQ(picks[0]->getInstanceNumber(), 2);
    EXPECT_EQ(picks[1]->getArchetypeID(), mSecond);
    EXPECT_EQ(picks[1]->getInstanceNumber(), 1);
    EXPECT_EQ(picks[1]->getTournamentID(), kTournament);
    EXPECT_EQ(picks[1]->getGroupID(), kDraftLobby);

    round(4);
    // The two picks from round 1 are still recorded and would hide whether round 4 sends anything.
    mSent.clear();
    screen->elementSelected(first);
    EXPECT_TRUE(sent<LobbyCommand_SelectCard>().empty());
}

// A card shown whose copies the drafted pool no longer holds is marked but
// not sent, with a warning naming it.
TEST_F(DraftScreenTest, APickThePoolHoldsNoCopyOfIsWarnedAndNotSent)
{
    HVDraftScreen* screen = showDraft();
    round(1);
    const int second = elementOf(*screen, mSecond);
    ASSERT_NE(second, 0);
    CollectionDB* store = CollectionDB::instance();
    CollectionData* pool = store->getCollection(CollectionDB::limitedCollectionID(kTournament));
    ASSERT_NE(pool, nullptr);
    // Taken from the stored pool behind the screen's back: the card keeps its element on screen,
    // but no copy is left to send.
    pool->removeItem(mSecond);
    // Gives back the reference taken by getCollection() above.
    store->releaseCollection(pool);
    MessageCapture log;
    screen->elementSelected(second);
    EXPECT_TRUE(sent<LobbyCommand_SelectCard>().empty());
    EXPECT_TRUE(log.contains("couldn't get instanceID for arch: " + std::to_string(mSecond)));
    // The card is marked even though the pick fails, so a mark alone does not mean a command went
    // out.
    EXPECT_NE(markOf(*screen, second), 0);
    // A failed pick must not block the next one; the single command recorded is for this card.
    screen->elementSelected(elementOf(*screen, mFirst));
    ASSERT_EQ(sent<LobbyCommand_SelectCard>().size(), 1u);
    EXPECT_EQ(sent<LobbyCommand_SelectCard>()[0]->getArchetypeID(), mFirst);
}

TEST_F(DraftScreenTest, APickGivesBackItsReferenceOfThePool)
{
    HVDraftScreen* screen = showDraft();
    round(1);
    CollectionDB* store = CollectionDB::instance();
    CollectionData* pool = store->getCollection(CollectionDB::limitedCollectionID(kTournament));
    ASSERT_NE(pool, nullptr);
    // Counted while the test holds its own reference, which also keeps the pool alive for the
    // second reading. A pick that kept a reference would make the later count higher.
    const int32_t held = pool->getReferenceCount();
    screen->elementSelected(elementOf(*screen, mFirst));
    screen->elementSelected(elementOf(*screen, mSecond));
    // Confirms that both picks really went through the pool, without which an unchanged count
    // would prove nothing.
    EXPECT_EQ(sent<LobbyCommand_SelectCard>().size(), 2u);
    EXPECT_EQ(pool->getReferenceCount(), held);
    store->releaseCollection(pool);
}

TEST_F(DraftScreenTest, ANewPoolReplacesTheShownOneAndForgetsThePick)
{
    CardCatalog::storeCollection("otherPool", "other", {{mSecond, 3}});
    HVDraftScreen* screen = showDraft();
    // Without a running round the pick below would be ignored and there would be no selection to
    // forget.
    round(1);
    screen->elementSelected(elementOf(*screen, mFirst));
    ASSERT_NE(screen->selectedElement(), 0);
    // Action 54 names the collection that becomes the pool.
    const auto pool = makeAction(54, "otherPool");
    deliver(*pool);
    EXPECT_EQ(screen->selectedElement(), 0);
    // Every card shows with the copies of the new pool.
    const auto copies = [screen](int archetypeId) {
        return screen->poolDataSource()->getRepForElement(elementOf(*screen, archetypeId))->getCount();
    };
    // The first card drops from 2 copies to 0 but keeps its element, while the second goes from 1
    // to 3.
    EXPECT_EQ(copies(mFirst), 0);
    EXPECT_EQ(copies(mSecond), 3);
}

TEST_F(DraftScreenTest, OnlyNoStaysAndLeavingDropsFromTheTournament)
{
    HVDraftScreen* screen = showDraft();
    // The "no" row has to come first: leaving sets the client's tournament to 0 and nothing
    // restores it. The "yes" row still expects a concede, although the id is already 0 by then.
    const struct {
        const char* name;
        const char* button;
        bool leaves;
    } cases[] = {{"no", "leftbutton", false}, {"closed", "closebutton", true}, {"yes", "rightbutton", true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        mSent.clear();
        ClientApplication::instance()->setLeaveConfirmed(false);
        // Queued beforehand because canLeave() waits for the answer; the timer fires while the
        // question is open and presses the button. Capturing the row by reference works since the
        // call returns within the same pass.
        QTimer::singleShot(0, [screen, &each] {
            auto* question = screen->findChild<HVGenericDialog*>("leaveDraftDialog");
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(question->dialogTitle(), "Warning");
            HVPushButton* pressed = button(*question, each.button);
            ASSERT_NE(pressed, nullptr);
            QTest::mouseClick(pressed, Qt::LeftButton, {}, QPoint(4, 4));
        });
        EXPECT_EQ(screen->canLeave(), each.leaves);
        // Removes the answered dialog, so the next pass cannot find it under the same name.
        flushDeletes();
        EXPECT_EQ(sent<LobbyCommand_Concede>().size(), each.leaves ? 1u : 0u);
        EXPECT_EQ(ClientApplication::instance()->getTournamentID(), each.leaves ? 0 : kTournament);
        EXPECT_EQ(ClientApplication::instance()->isLeaveConfirmed(), each.leaves);
    }
}

} // namespace
