/*
 * Drives the limited deck builder of a tournament through its controller, its ready button and the
 * display actions sent to it. A press of the button checks the deck, writes it to the tournament's
 * file and then sends two commands; the tests stop that path at each stage and look at what was
 * left behind. Actions from the server side set the clock and open the stored deck. The commands
 * that went out are read from mSent, and each test starts with a new screen.
 */
#include "deckbuilderfixture.h"

#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobby_command/lobbycommand_selecttournamentdeck.h"
#include "common/networking/lobby_command/lobbycommand_setdraftready.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvlimiteddeckbuilderscreen.h"
#include "common/widgets/hvdeckvalidator.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtimerbar.h"
#include "testsupport/messagecapture.h"
#include "testsupport/scripteddeckrules.h"

#include <QFile>

namespace {

constexpr int kTournament = 5;
constexpr int kTournamentLobby = 33;
constexpr int kDraftLobby = 34;
constexpr int kTimerSeconds = 600;
constexpr int kAccount = 12;

// Gives the screen a plain cards controller that works on the screen itself; the tests reach the
// pool and the deck through it.
class LimitedScreen : public HVLimitedDeckBuilderScreen
{
public:
    LimitedScreen() : HVLimitedDeckBuilderScreen(nullptr, "limitedDeckBuilder") {}
    void createController() override { setController(new deckbuilding::CardsController(this)); }
};

// The limited deck builder of tournament 5 (lobby 33) over account 12's
// pool of the three cards; the deck rules are scripted.
class LimitedDeckBuilderTest : public deckbuilding::CardScreenTest
{
protected:
    // The base class comes first because the cards it provides go into the pool. Rules, pool,
    // tournament and lobby are all in place before the screen is constructed and built.
    void SetUp() override
    {
        CardScreenTest::SetUp();
        HVSettings::setAccountID(kAccount);
        mRules = ScriptedDeckRules::install();
        // The pool is stored under the effective account ID, so the account has to be set before
        // this. The numbers are copies: two of the first card, one of the second and three of the
        // third.
        CardCatalog::storeCollection(std::to_string(HVSettings::instance()->getEffectiveAccountID()), "Pool",
                                     {{mCards[0], 2}, {mCards[1], 1}, {mCards[2], 3}});
        ClientApplication::instance()->setTournamentInfo(kTournament, 1, kTimerSeconds, kTournamentLobby);
        mLobby.setGroupID(kTournamentLobby);
        LobbyService::instance()->addLobby(&mLobby);
        // Only the folder is made, not the deck file. Saving needs the folder, and a test can make
        // the write fail by removing it.
        QDir().mkpath(QFileInfo(tournamentFile()).absolutePath());
        mScreen = new LimitedScreen;
        mQuestionParent = mScreen.data();
        mScreen->setLobbyID(kDraftLobby);
        mScreen->buildScreen();
        mScreen->resize(1000, 800);
        mScreen->show();
        // moveToDeck needs a pool element for the card it is given, so the pool is shown and
        // updated, and the screen settles, before a test begins.
        pool()->showAllElements();
        pool()->updateAllElements();
        settle();
    }
    void TearDown() override
    {
        // The screen goes while the lobby is still registered, and the lobby is taken out of the
        // service before this object, which holds it as a member, is destroyed. If the screen is
        // already gone the pointer is null and the delete does nothing.
        delete mScreen.data();
        LobbyService::instance()->removeLobby(&mLobby);
        CardScreenTest::TearDown();
    }

    HVDBCardDataSource* pool() { return mScreen->controller()->currentCollectionSource(); }
    static QString tournamentFile() { return QString::fromStdString(DeckDB::tournamentDeckPath(kTournament)); }
    // Translates the card's data ID into the ID of its element in the pool, which is what the
    // controller moves, and moves one copy. A failed assertion leaves only this helper, not the
    // test that called it.
    void moveToDeck(int card)
    {
        ASSERT_TRUE(mScreen->controller()->moveToDeck(pool()->getRepForDataID(card)->getElementID(), 1));
    }
    // The format's deck section fails.
    void refuse(int format) { mRules->mScript[format][2] = {DeckLegalityResult::kFailed, {"Too few cards"}}; }
    // Adds the arguments to the action in the order given and sends it to the event sink.
    // sendEvent returns after the event was handled, so the action and event can live on the stack
    // and a test can check the result at once. The type of each argument matters: a name has to be
    // passed as std::string, not as a literal.
    template <class... Arguments>
    void deliver(int type, const Arguments&... arguments)
    {
        DisplayAction action(type);
        (action.addArg(arguments), ...);
        HVDisplayActionEvent event(&action);
        QCoreApplication::sendEvent(sEventSink, &event);
    }
    HVGenericDialog* dialogNamed(const char* name) { return mScreen->findChild<HVGenericDialog*>(name); }

    ScriptedDeckRules* mRules = nullptr;
    Lobby mLobby;
    // Becomes null by itself if the screen is deleted elsewhere, which keeps the delete in
    // TearDown valid.
    QPointer<LimitedScreen> mScreen;
};

TEST_F(LimitedDeckBuilderTest, FileCommandsAreRefusedByName)
{
    const std::pair<std::function<void()>, QString> commands[] = {
        {[this] { mScreen->createNewDeck(); }, "New Deck"},
        {[this] { mScreen->openDeck(); }, "Open Deck"},
        {[this] { mScreen->openCollection(); }, "Open Collection"},
        {[this] { EXPECT_FALSE(mScreen->saveAsDeck()); }, "Save As"},
        {[this] { mScreen->deleteDeck(); }, "Delete Deck"},
        {[this] { mScreen->importExportDeck(); }, "Import/Export"},
        {[this] { mScreen->openOnlineDeck(); }, "Open Online Deck"},
        {[this] { mScreen->saveOnlineDeck(); }, "Save As Online Deck"},
    };
    // The error boxes are closed after each command, so the next one is compared with its own
    // refusal only. That no question was asked and nothing was sent is checked once, over the
    // whole run.
    for (const auto& [run, name] : commands) {
        SCOPED_TRACE(name.toStdString());
        run();
        const QString refusal = QString("%1 may not be used in the limited deck builder.").arg(name);
        EXPECT_EQ(errorTexts(), std::vector<QString>{refusal});
        closeErrorBoxes();
    }
    EXPECT_TRUE(mAsked.empty());
    EXPECT_TRUE(mSent.empty());
    // No printer for this screen.
    EXPECT_EQ(mScreen->deckPrinter(), nullptr);
}

TEST_F(LimitedDeckBuilderTest, ADeckThatCannotBeWrittenIsNotSent)
{
    moveToDeck(mCards[0]);
    // Without its folder the deck file cannot be created. The failed write has to end the path
    // before either command goes out, with the button back off and the deck still marked as
    // changed.
    ASSERT_TRUE(QDir(QFileInfo(tournamentFile()).absolutePath()).removeRecursively());
    QTest::mouseClick(mScreen->readyButton(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(mSent.empty());
    EXPECT_FALSE(mScreen->readyButton()->isChecked());
    EXPECT_EQ(dialogNamed("deckSavedDialog"), nullptr);
    EXPECT_TRUE(mScreen->isDeckChanged());
}

TEST_F(LimitedDeckBuilderTest, ALegalDeckIsWrittenSentAndReportedReady)
{
    moveToDeck(mCards[0]);
    moveToDeck(mCards[2]);
    QTest::mouseClick(mScreen->readyButton(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(QFile::exists(tournamentFile()));
    // The order counts: the deck is selected first and the ready state follows. The first command
    // is addressed to the tournament's lobby, 33, the second to the draft's lobby, 34.
    ASSERT_EQ(mSent.size(), 2u);
    const auto* select = dynamic_cast<LobbyCommand_SelectTournamentDeck*>(mSent[0].get());
    ASSERT_NE(select, nullptr);
    // The deck's ID is the letter t followed by the tournament's number, here 5.
    EXPECT_EQ(select->getDeckID(), "t5");
    EXPECT_EQ(select->getTournamentID(), kTournament);
    EXPECT_EQ(select->getGroupID(), kTournamentLobby);
    EXPECT_EQ(select->getDeck()->getCardCount(), 2);
    const auto* ready = dynamic_cast<LobbyCommand_SetDraftReady*>(mSent[1].get());
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->getAccountID(), kAccount);
    EXPECT_EQ(ready->getTournamentID(), kTournament);
    EXPECT_EQ(ready->getGroupID(), kDraftLobby);
    EXPECT_EQ(ready->getReady(), 1);
    ASSERT_NE(dialogNamed("deckSavedDialog"), nullptr);
    EXPECT_EQ(dialogNamed("deckSavedDialog")->dialogTitle(), "Deck Saved");
    EXPECT_TRUE(mScreen->readyButton()->isChecked());
    EXPECT_FALSE(mScreen->isDeckChanged());
}

TEST_F(LimitedDeckBuilderTest, AnIllegalDeckIsNeitherWrittenNorSentAndTheButtonGoesBackOff)
{
    // Without property 4009 the lobby's deck is checked against format 1.
    const struct {
        const char* name;
        int lobbyFormat;
        int refused;
        bool accepted;
    } cases[] = {
        {"no format, format 1 refused", 0, 1, false},
        {"format 7 refused", 7, 7, false},
        {"format 7, format 1 refused", 7, 1, true},
    };
    moveToDeck(mCards[1]);
    // The cases depend on their order. The property set on the lobby stays for later rounds, so
    // the case without a format has to come first. In the last case format 1 would fail, but the
    // lobby says 7, so the deck is accepted.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        mRules->mScript.clear();
        refuse(each.refused);
        if (each.lobbyFormat != 0)
            mLobby.setProperty(1, 4009, integerValue(each.lobbyFormat));
        // The file and the sent commands are cleared before the click, so what is found afterwards
        // comes from this round.
        QFile::remove(tournamentFile());
        mSent.clear();
        QTest::mouseClick(mScreen->readyButton(), Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(QFile::exists(tournamentFile()), each.accepted);
        EXPECT_EQ(mSent.size(), each.accepted ? 2u : 0u);
        EXPECT_EQ(mScreen->readyButton()->isChecked(), each.accepted);
        HVGenericDialog* validation = dialogNamed("validationDialog");
        EXPECT_EQ(validation != nullptr && validation->isVisible(), !each.accepted);
        // Dialogs are looked up by name, so one left over from this round would be found again in
        // the next. Deleting null is harmless when the deck was accepted.
        delete validation;
        if (mScreen->readyButton()->isChecked())
            mScreen->readyButton()->setChecked(false);
        // Objects waiting for deleteLater are destroyed now, before the next round searches the
        // screen's children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LimitedDeckBuilderTest, TheDraftClockFollowsItsActionsAndOthersAreDropped)
{
    HVTimerBar* clock = mScreen->timerBar();
    // A tick before the start takes the tournament's time as the maximum.
    deliver(80, std::string("draftTimer"), 100, 90);
    EXPECT_EQ(clock->maxTime(), kTimerSeconds);
    EXPECT_EQ(clock->curTime(), 90);
    // Another clock's tick leaves this one's time.
    deliver(80, std::string("otherTimer"), 100, 30);
    EXPECT_EQ(clock->curTime(), 90);
    deliver(79, std::string("draftTimer"), 120);
    EXPECT_EQ(clock->maxTime(), 120);
    // The capture starts after the earlier actions, so it counts only what follows: nothing for
    // another clock's name, then one message each for a number in place of the name and for a
    // missing time.
    MessageCapture messages;
    deliver(79, std::string("otherTimer"), 300);
    EXPECT_TRUE(messages.texts().empty()) << "another clock's action is well shaped";
    deliver(79, 5, 300);
    deliver(79, std::string("draftTimer"));
    EXPECT_EQ(clock->maxTime(), 120);
    EXPECT_EQ(messages.texts(), std::vector<std::string>(2, "Display action 79 of the wrong shape dropped"));
}

TEST_F(LimitedDeckBuilderTest, TheTournamentDeckOpensWhenStoredAndWhenThePoolArrives)
{
    // The file is written directly, without the screen, and holds only the second card. Finding
    // that card in the deck therefore shows that the file was opened.
    Deck stored;
    stored.setDeckID("t5");
    stored.addCard(mCards[1]);
    ASSERT_TRUE(DeckDB::instance()->exportDeck(&stored, tournamentFile().toStdString()));

    // Cards in the deck stay as they are.
    moveToDeck(mCards[0]);
    deliver(124);
    EXPECT_NE(mScreen->controller()->currentDeckSource()->findTopLevelRep(mCards[0]), nullptr);
    EXPECT_EQ(mScreen->controller()->currentDeckSource()->findTopLevelRep(mCards[1]), nullptr);

    // The same action that left a filled deck alone opens the stored one once the deck is empty.
    mScreen->controller()->clearDeck();
    deliver(124);
    EXPECT_NE(mScreen->controller()->currentDeckSource()->findTopLevelRep(mCards[1]), nullptr);
    EXPECT_EQ(mScreen->deckFileName(), tournamentFile());

    // The pool arrives: the deck is cleared and opened again from the file.
    moveToDeck(mCards[2]);
    deliver(54, std::to_string(HVSettings::instance()->getEffectiveAccountID()));
    EXPECT_EQ(mScreen->controller()->currentDeckSource()->findTopLevelRep(mCards[2]), nullptr);
    EXPECT_NE(mScreen->controller()->currentDeckSource()->findTopLevelRep(mCards[1]), nullptr);
    // Here the argument is a number instead of the account's ID as text; the stored card is still
    // in the deck afterwards.
    deliver(54, 17);
    EXPECT_NE(mScreen->controller()->currentDeckSource()->findTopLevelRep(mCards[1]), nullptr);
}

} // namespace
