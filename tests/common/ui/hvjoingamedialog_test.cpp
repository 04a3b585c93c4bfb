/*
 * Tests joining a match or tournament queue from the lobby screen, up to the commands that would
 * be sent. The first fixture prepares an open and a protected match, scripted deck rules and a
 * deck file; the second builds on it with a tournament queue and its starters. Tests open a dialog
 * through the screen, press its right button and then inspect mSent, the shown messages and
 * whether the dialog survived. Deck, collection and rules objects are singletons, so they are
 * reset between tests to keep state from leaking.
 */
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/match_command/matchcommand_selectdeck.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/property/collectionitem.h"
#include "common/property/deck.h"
#include "common/property/formatspecificdata.h"
#include "common/property/deckdb.h"
#include "common/ui/hvjoingamedialog.h"
#include "common/ui/hvjointournamentdialog.h"
#include "common/widgets/hvcombobox.h"
#include "common/widgets/hvdeckvalidator.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvinternalmenuitem.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpushbutton.h"
#include "lobbyfixture.h"
#include "testsupport/messagecapture.h"
#include "testsupport/scripteddeckrules.h"
#include "testsupport/testfactories.h"

#include <QDir>

namespace {

// The join dialogs over the lobby screen of the casual lobby, with deck
// rules whose format 10 the matches play, and a deck file of two cards that
// the lobby remembers.
class JoinDialogTest : public LobbyScreenTest
{
protected:
    static constexpr int kProtectedMatch = 35;

    // The base fixture comes first because the rest uses its services. The deck file is written
    // before the screen receives its path as a default deck.
    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        registerTestFactories();
        // Drops an instance left by an earlier test, so that no cached deck stands in for the file
        // written below.
        DeckDB::destroyInstance();
        mRules = ScriptedDeckRules::install();
        Match* open = LobbyService::instance()->getMatch(kOpenMatch);
        // The title contains markup on purpose, to show later that it is displayed as text and not
        // interpreted.
        open->setProperty(1, Lobby::kTitleKey, stringValue("Ann's <b>game</b>"));
        Match* locked = addMatch(kProtectedMatch, {Lobby::kPasswordOption});
        locked->addMember(kAnn, kPlayerRole);
        for (Match* match : {open, locked})
            match->setProperty(1, HVCreateGameDialog::kPlayFormatKey, integerValue(10));
        mDeckPath = writeDeck("starter.vxk");
        mScreen = showLobby(HVLobbyScreen::kCasualLobby);
        // The existing file comes first and is therefore the deck the dialog preselects; the
        // second path has no file behind it.
        mScreen->setDefaultDecks({mDeckPath, missingPath()});
    }

    // Undoes the set-up in reverse, with the base fixture last.
    void TearDown() override
    {
        DeckBuilderUtilities::destroyInstance();
        DeckDB::destroyInstance();
        LobbyScreenTest::TearDown();
    }

    // The parts are joined without a separator, so the data directory has to end with one.
    QString decksFolder() const { return QString::fromStdString(getDataDirectory().value_or("")) + "data/decks/"; }
    QString missingPath() const { return decksFolder() + "missing.vxk"; }

    // Writes a deck with two card entries, archetypes 1005 and 1006, and returns its path. The
    // folder is created first, since exporting into a missing one could not open the file. A
    // failed export is reported but does not stop the test, because ASSERT cannot be used in a
    // function that returns a value.
    QString writeDeck(const QString& fileName) const
    {
        QDir().mkpath(decksFolder());
        Deck deck;
        deck.setDeckID("starter");
        deck.setCards({{1005, 1}, {1006, 2}});
        const QString path = decksFolder() + fileName;
        EXPECT_TRUE(DeckDB::instance()->exportDeck(&deck, path.toStdString()));
        return path;
    }

    // Finds the dialog by its object name among the screen's children. An earlier dialog that is
    // still alive would carry the same name and could be found instead, so tests that open a
    // second one delete the first before calling this. The result is null after a failed lookup.
    HVJoinGameDialog* openJoin(int match)
    {
        mScreen->joinMatch(match, true);
        auto* dialog = mScreen->findChild<HVJoinGameDialog*>("joinGameDialog");
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // Null when the dialog offers no deck choice, which the tournament tests use as their check.
    static HVComboBox* deckBox(QWidget* dialog) { return dialog->findChild<HVComboBox*>("deckComboBox"); }
    // The dialog must have its right button; one that offers only Cancel has none, and the click
    // would get a null widget.
    static void pressJoin(QWidget* dialog)
    {
        QTest::mouseClick(button(*dialog, "rightbutton"), Qt::LeftButton, {}, QPoint(4, 4));
    }
    // The validation dialog is searched among the top-level widgets because it is a window of its
    // own. Visibility is required since a closed dialog remains listed until its deferred deletion
    // runs.
    static bool hasValidationDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<HVGenericDialog*>(widget);
                dialog && dialog->isVisible() && dialog->dialogTitle() == "Validation")
                return true;
        return false;
    }

    ScriptedDeckRules* mRules = nullptr;
    HVLobbyScreen* mScreen = nullptr;
    QString mDeckPath;
};

TEST_F(JoinDialogTest, JoiningSendsTheJoinThenTheDeckChoice)
{
    // A null typed text belongs to the row without a password field. The text with an angle
    // bracket shows that a password is sent unchanged, not escaped as a title is.
    const struct {
        const char* name;
        int match;
        const char* typed;
        bool passwordField;
        const char* password;
    } cases[] = {
        {"open match", kOpenMatch, nullptr, false, ""},
        {"protected match", kProtectedMatch, "pa<ss", true, "pa<ss"},
        {"protected, nothing typed", kProtectedMatch, "", true, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The record of sent commands grows over the rows, and the checks below expect exactly one
        // join and one deck choice.
        mSent.clear();
        QPointer<HVJoinGameDialog> dialog = openJoin(each.match);
        ASSERT_FALSE(dialog.isNull());
        auto* edit = dialog->findChild<HVLineEdit*>("passEdit");
        ASSERT_EQ(edit != nullptr, each.passwordField);
        // Only protected matches have the field, and only their rows have text to type.
        if (edit) {
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            QTest::keyClicks(edit, each.typed);
        }
        ASSERT_EQ(deckBox(dialog)->currentText(), mDeckPath);
        pressJoin(dialog);
        // The dialog closes with a deferred deletion, which has to run before the QPointer can
        // become null.
        flushDeletes();
        EXPECT_TRUE(dialog.isNull());
        // Compares the order too: the join must go out before the deck choice for that match.
        ASSERT_EQ(sentClassNames(), (std::vector<std::string>{"LobbyCommand_Join", "MatchCommand_SelectDeck"}));
        const auto* join = sent<LobbyCommand_Join>()[0];
        EXPECT_EQ(join->getAccountID(), kUser);
        EXPECT_EQ(join->getRole(), kPlayerRole);
        EXPECT_EQ(join->getGroupID(), each.match);
        EXPECT_STREQ(join->getPassword(), each.password);
        const auto* select = sent<MatchCommand_SelectDeck>()[0];
        EXPECT_EQ(select->getMatchID(), each.match);
        const std::unique_ptr<Deck> chosen = select->getDeck();
        ASSERT_NE(chosen, nullptr);
        // The choice carries the cards of the file (their archetypes).
        std::vector<int32_t> archetypes;
        // Only the first half of each entry is compared, and the expected list also fixes their
        // order.
        for (const auto& [archetype, instance] : chosen->getCards())
            archetypes.push_back(archetype);
        EXPECT_EQ(archetypes, (std::vector<int32_t>{1005, 1006}));
        EXPECT_EQ(mRules->mLastCollectionID, "5");
        // The window's busy state must be lifted again once the join has been sent.
        EXPECT_FALSE(mWindow->isBusy());
    }
}

// Logged out before Join was pressed: nothing is sent and the dialog stays
// for another try.
TEST_F(JoinDialogTest, WithoutAnAccountJoinSendsNothingAndSaysSo)
{
    QPointer<HVJoinGameDialog> dialog = openJoin(kOpenMatch);
    ASSERT_FALSE(dialog.isNull());
    // Cleared after the dialog was opened, so the failure arises in the handling of the button and
    // not in opening.
    ClientApplication::instance()->clearCurrentAccount();
    MessageCapture messages;
    pressJoin(dialog);
    // Gives a wrongly scheduled deletion the chance to run, so that the check of the pointer below
    // means something.
    flushDeletes();
    EXPECT_TRUE(messages.contains("Couldn't get myAccount"));
    EXPECT_TRUE(mSent.empty());
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
}

// The title as it stands, on the skin of the lobby the dialog is opened in.
TEST_F(JoinDialogTest, TheMatchTitleIsShownAsItStands)
{
    // Set before the dialog is opened, because the dialog takes its skin from this lobby.
    LobbyService::instance()
        ->getLobby(HVLobbyScreen::kCasualLobby)
        ->setProperty(1, HVJoinGameDialog::kSkinKey, stringValue("frost"));
    HVJoinGameDialog* dialog = openJoin(kOpenMatch);
    // Only the outer bold tags are markup. The tags inside the title are escaped, so the player
    // reads them literally.
    EXPECT_EQ(dialog->findChild<HVLabel*>("gameTitleLabel")->text(), "<b>Ann's &lt;b&gt;game&lt;/b&gt;</b>");
    EXPECT_EQ(dialog->dialogTitle(), "Join Game");
    EXPECT_EQ(dialog->skinName(), "frost");
}

// A deck file that does not load is checked as an empty deck: its format
// refuses it with the validation dialog, as it refuses an illegal deck.
TEST_F(JoinDialogTest, ADeckThatDoesNotLoadOrFailsItsFormatSendsNothing)
{
    const struct {
        const char* name;
        bool missing;
        // How many card entries the rules must have seen: none for the file that cannot be loaded,
        // two for the starter deck.
        size_t cardsChecked;
    } cases[] = {
        {"missing file", true, 0},
        {"illegal deck", false, 2},
    };
    // Makes the rules fail decks in format 10, the play format that the set-up gave both matches.
    mRules->mScript[10][2].code = DeckLegalityResult::kFailed;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        mSent.clear();
        // A value neither row expects. Without it, a count of 0 in the first row could also mean
        // that the rules were not asked at all.
        mRules->mLastCardCount = 99;
        HVJoinGameDialog* dialog = openJoin(kOpenMatch);
        HVComboBox* box = deckBox(dialog);
        // The deck chosen last moved to the front of the recent decks.
        const QString wanted = each.missing ? missingPath() : mDeckPath;
        // findText returns -1 for an absent path, which would clear the selection; the check that
        // follows stops the test in that case.
        box->setCurrentIndex(box->findText(wanted));
        ASSERT_EQ(box->currentText(), wanted);
        pressJoin(dialog);
        flushDeletes();
        EXPECT_TRUE(mSent.empty());
        // The dialog stays open after a refused deck, so that another one can be chosen.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(mRules->mLastCardCount, each.cardsChecked);
        EXPECT_TRUE(hasValidationDialog());
        // The refusal appears in the validation dialog alone, without an additional message box.
        EXPECT_EQ(shownMessages(), QStringList());
        // Removes both the join and the validation dialog, so that the next row's lookups cannot
        // find these.
        deleteOpenDialogs();
        flushDeletes();
    }
}

TEST_F(JoinDialogTest, ARefusalOfTheRulesClosesTheDialogWithTheReason)
{
    HVJoinGameDialog* dialog = openJoin(kOpenMatch);
    QPointer<HVJoinGameDialog> guard(dialog);
    // The match starts while the dialog is already open, so the refusal comes only when the button
    // is pressed. Unlike a refused deck, this cannot be mended by another choice, and the dialog
    // closes.
    LobbyService::instance()->getMatch(kOpenMatch)->setStarted(true);
    pressJoin(dialog);
    flushDeletes();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(mSent.empty());
    EXPECT_EQ(shownMessages(), QStringList{"The match has already started."});
}

} // namespace

namespace {

// A sealed tournament queue of the casual lobby, whose title the lobby's
// data source shows in lower case, that offers two starters,
// 2001 and 2002; the user's collection holds what a test gives it.
class JoinTournamentTest : public JoinDialogTest
{
protected:
    static constexpr int kQueue = 80;
    static constexpr int kFirstStarter = 2001;
    static constexpr int kSecondStarter = 2002;

    // Adds the queue and its starters to the casual lobby after the base set-up has created that
    // lobby and its screen.
    void SetUp() override
    {
        JoinDialogTest::SetUp();
        CollectionDB::destroyInstance();
        Lobby* queue = addLobby(kQueue, Lobby::kTournamentKindType);
        queue->setContainingGroupID(HVLobbyScreen::kCasualLobby);
        // Capitals and angle brackets make both the lower-casing and the escaping visible in the
        // label.
        queue->setProperty(1, Lobby::kTitleKey, stringValue("Spring <Cup>"));
        queue->setProperty(1, Lobby::kStructureKey, integerValue(2));
        // The property is a list of lists: one outer entry that holds both starter ids.
        ValueData starters;
        starters.ensureValueDataList();
        starters.getValueAsValueDataList().push_back(
            std::make_unique<ValueData>(integerListValue({kFirstStarter, kSecondStarter})));
        queue->setProperty(1, HVJoinGameDialog::kStarterKey, starters);
        // Each starter needs an archetype in the cache, with a title of its own.
        for (int id : {kFirstStarter, kSecondStarter}) {
            auto archetype = std::make_unique<Archetype>();
            auto data = std::make_unique<FormatSpecificData>();
            data->setProperty(Archetype::kTitleKey, stringValue(id == kFirstStarter ? "Order Deck" : "Life Deck"));
            archetype->setFormatSpecificData(std::move(data));
            archetype->setArchetypeID(id);
            ASSERT_TRUE(ArchetypeDB::instance().addToCache(archetype.release()));
        }
    }

    // The collections go before the base fixture takes down the services below them.
    void TearDown() override
    {
        CollectionDB::destroyInstance();
        JoinDialogTest::TearDown();
    }

    // The user's collection, cached with the test's one reference.
    CollectionData* ownStarter(int archetypeId)
    {
        auto collection = std::make_unique<CollectionData>();
        // The collection is identified by the account's number written as text.
        collection->setCollectionID(std::to_string(kUser));
        collection->setCollectionType(kOnlineCollection);
        collection->setOwnerAccountID(kUser);
        auto item = std::make_unique<CollectionItem>();
        item->setArchetypeID(archetypeId);
        item->setQuantityOwned(1);
        collection->addItem(archetypeId, item);
        // Caching is given the pointer while the test still holds it; the returned pointer stands
        // for the test's own reference, which a later check counts.
        EXPECT_TRUE(CollectionDB::instance()->addToCache(collection.get()));
        return collection.release();
    }

    // Looks for the same object name as openJoin but for the tournament type, so a plain join
    // dialog is not accepted.
    HVJoinTournamentDialog* openQueue()
    {
        mScreen->joinMatch(kQueue, true);
        auto* dialog = mScreen->findChild<HVJoinTournamentDialog*>("joinGameDialog");
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
};

TEST_F(JoinTournamentTest, WithoutAnOwnedStarterOnlyCancelIsOffered)
{
    HVJoinTournamentDialog* dialog = openQueue();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogTitle(), "Join Tournament");
    EXPECT_EQ(dialog->findChild<HVLabel*>("tournamentTitleLabel")->text(), "<b>spring &lt;cup&gt;</b>");
    auto* starters = dialog->findChild<HVDropDownButton*>("starterDropDown");
    ASSERT_NE(starters, nullptr);
    // The entry for no starter comes first, followed by 2001 and 2002 in the order of the
    // property, so indexes 1 and 2 below are the two starters.
    ASSERT_EQ(starters->items().size(), 3u);
    EXPECT_EQ(starters->selectedValue(), HVJoinGameDialog::kNoStarter);
    EXPECT_FALSE(starters->items()[1].mEnabled);
    EXPECT_FALSE(starters->items()[2].mEnabled);
    EXPECT_NE(button(*dialog, "leftbutton"), nullptr);
    // With no starter to choose there is no way to join, and the right button is left out
    // altogether.
    EXPECT_EQ(button(*dialog, "rightbutton"), nullptr);
    EXPECT_EQ(deckBox(dialog), nullptr);
}

// The starters the user owns can be chosen; the dialog gives back its
// reference of the user's collection once it has built its choice.
TEST_F(JoinTournamentTest, ASealedEntryNeedsAStarterAndNoDeck)
{
    // Cached before the dialog is opened, because the dialog decides while building its list which
    // starters are enabled.
    CollectionData* owned = ownStarter(kSecondStarter);
    HVJoinTournamentDialog* dialog = openQueue();
    ASSERT_NE(dialog, nullptr);
    // One reference is the test's own; a higher count would mean that the dialog still held the
    // collection.
    EXPECT_EQ(owned->getReferenceCount(), 1);
    EXPECT_FALSE(dialog->requiresDeck());
    EXPECT_EQ(deckBox(dialog), nullptr);
    auto* starters = dialog->findChild<HVDropDownButton*>("starterDropDown");
    EXPECT_FALSE(starters->items()[1].mEnabled);
    EXPECT_TRUE(starters->items()[2].mEnabled);
    // First attempt with the entry for no starter still selected: a message is shown and no
    // command is sent.
    pressJoin(dialog);
    EXPECT_TRUE(mSent.empty());
    EXPECT_EQ(shownMessages(), QStringList{"You must select a Starter."});
    // Clears the dialog and the message, so that openQueue finds the new dialog under the shared
    // name.
    deleteOpenDialogs();

    dialog = openQueue();
    // Reports the choice straight from the drop-down instead of opening its menu.
    dialog->findChild<HVDropDownButton*>("starterDropDown")->itemSelected(kSecondStarter);
    pressJoin(dialog);
    // The join stands alone here; a sealed entry has no deck, so no deck choice follows it.
    ASSERT_EQ(sentClassNames(), std::vector<std::string>{"LobbyCommand_Join"});
    const auto* join = sent<LobbyCommand_Join>()[0];
    EXPECT_EQ(join->getGroupID(), kQueue);
    // The chosen starter travels with the join as its entry fee choice.
    EXPECT_EQ(join->getEntryFeeChoices(), std::vector<int32_t>{kSecondStarter});
}

TEST_F(JoinTournamentTest, AVanishedQueueShowsOnlyTheTitle)
{
    // Built directly with an id for which the fixtures add no lobby, to reach the branch where the
    // lookup fails.
    auto* dialog = new HVJoinTournamentDialog(mScreen, "joinGameDialog", 999);
    // The frame is needed before the contents, which are placed inside it.
    dialog->buildFrame();
    MessageCapture messages;
    dialog->buildContents();
    EXPECT_TRUE(messages.contains("Couldn't get lobby!"));
    EXPECT_NE(dialog->findChild<HVLabel*>("tournamentTitleLabel"), nullptr);
    // Building stops before the buttons are made, so even Cancel is absent.
    EXPECT_EQ(button(*dialog, "leftbutton"), nullptr);
    EXPECT_EQ(button(*dialog, "rightbutton"), nullptr);
    delete dialog;
}

} // namespace
