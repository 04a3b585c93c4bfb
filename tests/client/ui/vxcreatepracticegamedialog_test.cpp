/*
 * Starts practice games from their dialog and checks which match is running afterwards.
 * PracticeTest builds a dialog with a chosen deck; the right button or createGame starts a game
 * that running() then returns, while a refusal leaves a box text and no new game. Some tests fill
 * the map list on its own, and others answer the file dialog with a lambda to browse for a deck,
 * resume a saved game or cancel. That answerer is shared by the whole program, so each test that
 * sets one puts the former back once the dialog has asked.
 */
#include "campaignfixture.h"
#include "errorboxanswerer.h"

#include "client/ui/vxcreatepracticegamedialog.h"
#include "client/widgets/vxmaplist.h"
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/mtrandomsource.h"
#include "common/property/deckdb.h"
#include "common/ui/hvfiledialog.h"
#include "common/widgets/hvcategorylabel.h"
#include "common/widgets/hvcombobox.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "rules/controller/savedpracticegame.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/property/map.h"
#include "rules/property/vxmapdb.h"
#include "testsupport/assertions.h"
#include "testsupport/contexttranslator.h"
#include "testsupport/messagecapture.h"
#include "testsupport/scripteddeckrules.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

// Takes the window, the match records and the access to the running game from CampaignTest, and
// adds a dialog that is ready for its start button.
class PracticeTest : public CampaignTest
{
protected:
    // Every deck passes the format check.
    void SetUp() override
    {
        CampaignTest::SetUp();
        ScriptedDeckRules::install();
    }
    // A framed dialog with its form, the deck of the key chosen.
    std::unique_ptr<VXCreatePracticeGameDialog> practiceDialog(const QString& deck)
    {
        auto dialog = std::make_unique<VXCreatePracticeGameDialog>(mWindow.get(), "createPracticeGameDialog");
        dialog->buildFrame();
        dialog->buildContents();
        // An empty key leaves the deck row as the form built it, for tests that browse for a deck
        // or start without one.
        if (!deck.isEmpty()) {
            auto* box = dialog->findChild<HVComboBox*>("deckComboBox");
            HVCreateGameDialog::moveDeckToFront(box, deck);
            box->selectID(HVCreateGameDialog::kFirstRecentValue);
        }
        dialog->show();
        return dialog;
    }
    static QString humanDeck() { return QString::fromStdString(StandaloneMatchRecords::kHumanDeckID); }
};

// The form starts on Random for map and opponent; a drawn opponent comes
// from the injected source and stays for the next start; a second start
// stops the first game.
TEST_F(PracticeTest, TheFormStartsOnRandomAndDrawsTheOpponentFromItsSource)
{
    std::unique_ptr<VXCreatePracticeGameDialog> dialog = practiceDialog(humanDeck());
    EXPECT_EQ(dialog->findChild<HVLabel*>("mapLabel")->text(), "<b>Map:</b> Random");
    EXPECT_EQ(dialog->getMapID(), 0);
    // The drop-down's value for the random entry is 5, while getOpponent reports the same choice
    // as kRandomOpponent; the two numbers are kept apart.
    EXPECT_EQ(dialog->findChild<HVDropDownButton*>("opponentDrop")->selectedValue(), 5);
    EXPECT_EQ(dialog->getOpponent(), VXCreatePracticeGameDialog::kRandomOpponent);
    // Two sources with the same seed give the same numbers. The dialog takes over the first, and
    // the second foretells what it will draw.
    auto random = std::make_unique<MTRandomSource>();
    random->seed(77);
    MTRandomSource same;
    same.seed(77);
    dialog->setRandomSource(std::move(random));
    dialog->createGame();
    // The remainder by 4 gives 0 to 3, one for each opponent script. A number of 10, for instance,
    // gives 2, which is "ai-TAIomior".
    const int drawn = static_cast<int>(same.next32() % 4);
    EXPECT_EQ(dialog->getOpponent(), drawn);
    // A QPointer turns null when its object is destroyed. A raw pointer could not show that the
    // first game ended, as the next one might be placed at the same address.
    QPointer<QObject> first = running();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(running()->getTutorialDB()->getName(), VXCreatePracticeGameDialog::opponentScript(drawn));
    EXPECT_TRUE(running()->getUseAIValues());
    // The dialog's 0 for Random must not reach the game; by the time it runs, a real map has been
    // drawn.
    EXPECT_EQ(running()->getMapID(), StandaloneMatchRecords::kMapID) << "the only two-player map to play";
    dialog->createGame();
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(running(), nullptr);
    // The second start keeps the drawn opponent instead of drawing again, while the drop-down goes
    // on showing its random entry.
    EXPECT_EQ(dialog->getOpponent(), drawn);
    EXPECT_EQ(dialog->findChild<HVDropDownButton*>("opponentDrop")->selectedValue(), 5);
}

// An opponent chosen in the drop-down is the computer that plays: its
// scenario script is the one the game loads.
TEST_F(PracticeTest, TheChosenOpponentPlaysItsOwnScript)
{
    // The value is what the drop-down passes on and what getOpponent returns. The script is the
    // name the running game's tutorial database must bear.
    const struct {
        int value;
        const char* script;
    } opponents[] = {{0, "ai-TAIclave"}, {1, "ai-TAIferrier"}, {2, "ai-TAIomior"}, {3, "ai-TAIthrass"}};
    for (const auto& each : opponents) {
        SCOPED_TRACE(each.script);
        std::unique_ptr<VXCreatePracticeGameDialog> dialog = practiceDialog(humanDeck());
        dialog->findChild<HVDropDownButton*>("opponentDrop")->itemSelected(each.value);
        QTest::mouseClick(dialog->findChild<HVPushButton*>("rightbutton"), Qt::LeftButton);
        ASSERT_NE(running(), nullptr);
        ASSERT_NE(running()->getTutorialDB(), nullptr);
        // From the second round on, running() could still be the game of the round before, so it
        // is the script's name that shows the new game has taken over.
        EXPECT_EQ(running()->getTutorialDB()->getName(), each.script);
        EXPECT_EQ(dialog->getOpponent(), each.value);
    }
}

// An opponent outside the table is a programming error; nothing starts.
TEST_F(PracticeTest, AnOpponentOutsideTheTableFailsTheAssertion)
{
    std::unique_ptr<VXCreatePracticeGameDialog> dialog = practiceDialog(humanDeck());
    // Goes straight to the handler, as the drop-down's own opponents are 0 to 3 and its random
    // entry is 5. Storing 7 raises nothing yet; the assertion comes when createGame looks the
    // opponent up.
    dialog->handleOpponentChanged(7);
    EXPECT_HV_ASSERT(dialog->createGame(), "false");
    EXPECT_EQ(running(), nullptr);
}

// A name without a stored deck and a deck without a race give their boxes
// and start nothing.
TEST_F(PracticeTest, DecksThatCannotPlayGiveTheirBoxes)
{
    // The unique_ptr gives the deck up to the store, where the name "raceless" then finds it
    // without a file. Its case so gets past the lookup and fails only for the race.
    DeckDB::instance()->cacheDeck(mRecords.makeDeck("raceless", 0).release());
    const struct {
        const char* deck;
        const char* shown;
    } cases[] = {
        {"", "Please verify that the file exists"},
        {"nowhere", "Please verify that the file exists"},
        {"raceless", "You must have a valid Race set on your deck."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.deck);
        std::unique_ptr<VXCreatePracticeGameDialog> dialog = practiceDialog(each.deck);
        ErrorBoxAnswerer answers;
        QTest::mouseClick(dialog->findChild<HVPushButton*>("rightbutton"), Qt::LeftButton);
        // Exactly one box: a start that fails on the deck's lookup must not go on to complain
        // about its race as well.
        ASSERT_EQ(answers.mTexts.size(), 1u);
        EXPECT_NE(answers.mTexts.front().find(each.shown), std::string::npos) << answers.mTexts.front();
        EXPECT_EQ(running(), nullptr);
    }
}

// A deck file browsed to outside the deck store is read from its path and
// played; the store's own lookup still takes plain names alone.
TEST_F(PracticeTest, ADeckBrowsedToOutsideTheStoreIsPlayed)
{
    const QString folder = QString::fromStdString(dataPath("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/browsed" + QString::fromStdString(DeckDB::getFileExtension());
    // The deck's name differs from the file's name "browsed", so the last check can tell that the
    // name came from the file's contents and not from its path.
    const std::unique_ptr<VXDeck> written = mRecords.makeDeck("browsed deck", StandaloneMatchRecords::kHumanRace);
    ASSERT_TRUE(DeckDB::instance()->exportDeck(written.get(), path.toStdString()));
    // Makes sure that the store does not hold the deck under this path already; otherwise the game
    // could start without reading the file.
    EXPECT_EQ(DeckDB::instance()->getCachedDeck(path.toStdString()), nullptr);

    std::unique_ptr<VXCreatePracticeGameDialog> dialog = practiceDialog(QString());
    // The lambda refers to the local path, so it must not stay installed beyond this test. It is
    // taken out as soon as browseDecks has returned.
    const HVFileDialog::Answerer former =
        HVFileDialog::setAnswerer([&path](const HVFileDialog::Request&) { return path; });
    dialog->browseDecks();
    HVFileDialog::setAnswerer(former);
    ErrorBoxAnswerer answers;
    QTest::mouseClick(dialog->findChild<HVPushButton*>("rightbutton"), Qt::LeftButton);
    // Compared with an empty list instead of asking for emptiness, so that a failure prints the
    // texts of the boxes.
    EXPECT_EQ(answers.mTexts, std::vector<std::string>{});
    ASSERT_NE(running(), nullptr);
    const Deck* played = running()->getPlayer(VXMainController::kHumanPlayerID)->getDeck();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->getDeckID(), "browsed deck");
}

// Tutorial maps never show; the player count lists its maps, "Random"
// first and selected each time.
TEST_F(PracticeTest, TheMapListFollowsThePlayerCount)
{
    VXMapList list(nullptr, "mapList");
    // Listens before populate, so the selection made by the first filling is counted too. The
    // overload has to be named because categorySelected has more than one.
    QSignalSpy selected(&list, qOverload<int, const QString&>(&HVCategoryList::categorySelected));
    list.populate();
    EXPECT_EQ(tileIDs(list), std::vector<int>({0, StandaloneMatchRecords::kMapID}));
    list.handleNumberOfPlayersChanged(4);
    flushDeletes();
    EXPECT_EQ(tileIDs(list), std::vector<int>({0, kFourPlayerMap}));
    list.handleNumberOfPlayersChanged(2);
    flushDeletes();
    EXPECT_EQ(tileIDs(list), std::vector<int>({0, StandaloneMatchRecords::kMapID}));
    list.handleNumberOfPlayersChanged(3);
    flushDeletes();
    // No map is made for three players, yet the list is not empty: Random stays as the only tile.
    EXPECT_EQ(tileIDs(list), std::vector<int>({0}));
    // One selection for each filling: populate, then the counts 4, 2 and 3, which makes four. A
    // second signal from a single filling would fail here.
    ASSERT_EQ(selected.count(), 4);
    for (const QList<QVariant>& each : selected) {
        EXPECT_EQ(each[0].toInt(), 0);
        EXPECT_EQ(each[1].toString(), "Random");
    }
}

// Each tile tells its map: "Random" with its sentence first, then each map
// of the store under its own name and text, in a list of 400 by 267 whose
// tiles stand in a column 385 wide.
TEST_F(PracticeTest, EachMapTileShowsTheMapsNameAndText)
{
    VXMapList list(nullptr, "mapList");
    list.populate();
    EXPECT_EQ(list.size(), QSize(400, 267));
    EXPECT_EQ(list.container()->width(), 385);
    // The column is at least as high as the list, even when its tiles would need less.
    EXPECT_GE(list.container()->minimumHeight(), 267);
    const Map* home = VXMapDB::instance().getMap(StandaloneMatchRecords::kMapID);
    ASSERT_NE(home, nullptr);
    // With an empty name in the store, a tile that shows no title at all would pass the comparison
    // below.
    ASSERT_FALSE(home->getName().empty());
    std::vector<std::pair<QString, QString>> tiles;
    for (const HVCategoryLabel* label : list.labels())
        tiles.emplace_back(label->title(), label->description());
    EXPECT_EQ(tiles, (std::vector<std::pair<QString, QString>>{
                         {"Random", "A random map will be chosen."},
                         {QString::fromStdString(home->getName()), QString::fromStdString(home->getText())}}));
}

TEST_F(PracticeTest, AnEmptyMapStoreListsRandomAlone)
{
    // The store is a single shared instance that may already hold the fixture's maps. It has to go
    // before the empty directory takes effect, so that the list makes a new one and finds nothing.
    VXMapDB::destroyInstance();
    {
        TemporaryDataDirectory empty;
        VXMapList list(nullptr, "mapList");
        list.populate();
        EXPECT_EQ(tileIDs(list), std::vector<int>({0}));
        EXPECT_EQ(list.selectedId(), 0);
        // Dropped again within the block, so that no later user is given the store that was filled
        // from the empty directory.
        VXMapDB::destroyInstance();
    }
}

// A saved game chosen in the open-file dialog resumes as the running game,
// with its accounts and seats; a damaged one says so and changes nothing.
TEST_F(PracticeTest, ASavedGameLoadsThroughTheDialog)
{
    std::unique_ptr<VXCreatePracticeGameDialog> dialog = practiceDialog(humanDeck());
    dialog->createGame();
    VXMainController* played = running();
    ASSERT_NE(played, nullptr);
    played->handleSynch();
    // This name goes into the save. It is changed to "Someone" before loading, so finding "Ana"
    // afterwards proves that the account came from the file.
    AccountRegistry::instance()->findOrCreate(VXMainController::kHumanAccountID)->setName("Ana");
    SavedPracticeGame saved = SavedPracticeGame::fromGame(*played);
    // Values set by hand, so that they can only come back through the file: 24075 must return as
    // the progress key and 4 as the progress value.
    saved.mAccountKey = 24075;
    saved.mScenarioNum = 4;
    const std::vector<uint8_t> bytes = saved.save(*played);
    ASSERT_FALSE(bytes.empty());
    // The state is taken now because the load replaces this game, after which played must not be
    // used. Only the lengths of the two states are compared in the end.
    const std::unique_ptr<BinaryStream> before = played->convertComponentToData();
    ASSERT_NE(before, nullptr);
    const QString folder = QString::fromStdString(dataPath("data/games"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/saved.vxg";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    // Closing writes out what is still buffered; the dialog opens the file by its path and has to
    // find it complete.
    file.close();
    AccountRegistry::instance()->findOrCreate(VXMainController::kHumanAccountID)->setName("Someone");
    // Empties the queue of what the first start posted, so that the actions read below belong to
    // the resumed game.
    ClientApplication::instance()->clearDisplayActions();

    std::vector<HVFileDialog::Request> asked;
    const HVFileDialog::Answerer former = HVFileDialog::setAnswerer([&](const HVFileDialog::Request& request) {
        asked.push_back(request);
        return path;
    });
    QTest::mouseClick(dialog->findChild<HVPushButton*>("middlebutton"), Qt::LeftButton);
    HVFileDialog::setAnswerer(former);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().objectName, "Load Saved Game dialog");
    EXPECT_TRUE(asked.front().startIn.endsWith("games") || asked.front().startIn.endsWith("games/"))
        << asked.front().startIn.toStdString();
    VXMainController* resumed = running();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(AccountRegistry::instance()->find(VXMainController::kHumanAccountID)->getName(), "Ana");
    EXPECT_EQ(resumed->getCampaignProgressKey(), 24075);
    EXPECT_EQ(resumed->getCampaignProgressValue(), 4);
    EXPECT_EQ(resumed->getAIController()->getPlayerID(), VXMainController::kComputerPlayerID);
    // The game screen of the match, then the human's seat in it.
    std::vector<std::vector<int32_t>> posted;
    for (const DisplayAction* action : ClientApplication::instance()->getDisplayActionQueue()) {
        // Other actions may stand in between or after; only the order of these two types matters,
        // and so the count is checked as at least two.
        if (action->getType() != 17 && action->getType() != 96)
            continue;
        // Each action becomes one row, its type followed by its integer arguments, so a screen
        // action reads as 17 and the match id.
        posted.push_back({action->getType()});
        for (size_t arg = 0; arg < action->getNumArgs(); ++arg)
            posted.back().push_back(action->getArg(arg).getValueAsInteger());
    }
    ASSERT_GE(posted.size(), 2u);
    EXPECT_EQ(posted[0], std::vector<int32_t>({17, resumed->getMatchID()}));
    EXPECT_EQ(posted[1], std::vector<int32_t>({96, resumed->getGameID(), VXMainController::kHumanPlayerID}));
    const std::unique_ptr<BinaryStream> after = resumed->convertComponentToData();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getLength(), before->getLength());

    // Files that fail: the warning in the log and the box, and nothing
    // changes. An empty file is read whole and lacks its time.
    const struct
    {
        const char* name;
        // How many bytes of the save are written: half of them, 0 for an existing but empty file,
        // and -1 for no file at all.
        qint64 length;
        std::string warning;
        const char* box;
    } failures[] = {
        {"half the game", qint64(bytes.size() / 2), "failed loading game.", "failed loading game."},
        {"an empty file", 0, "failed reading time.", "failed reading time."},
        {"no file", -1, "couldn't load saved game file " + path.toStdString(), "could not be read."},
    };
    // Differs from the saved "Ana", so a load that set the accounts before it failed would be
    // noticed.
    AccountRegistry::instance()->findOrCreate(VXMainController::kHumanAccountID)->setName("Kept");
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        // Removed in each round, since the file of the round before would otherwise still be there
        // for the case that wants none.
        QFile::remove(path);
        if (failure.length >= 0) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(reinterpret_cast<const char*>(bytes.data()), failure.length);
            file.close();
        }
        ErrorBoxAnswerer answers;
        MessageCapture messages;
        // Called directly with the path, so no file dialog and no answerer take part in these
        // cases.
        dialog->loadGameFile(path);
        EXPECT_TRUE(messages.contains(failure.warning));
        ASSERT_EQ(answers.mTexts.size(), 1u);
        EXPECT_NE(answers.mTexts.front().find(failure.box), std::string::npos) << answers.mTexts.front();
        // The same object as before, not merely an equal game: a failed load must neither stop nor
        // replace it.
        EXPECT_EQ(running(), resumed) << "the game that ran goes on";
        EXPECT_EQ(AccountRegistry::instance()->find(VXMainController::kHumanAccountID)->getName(), "Kept");
    }
}

// The file dialog asks in the dialog's words for saved games by their
// extension; cancelling the choice of a file changes nothing.
TEST_F(PracticeTest, CancellingTheFileChoiceLoadsNothing)
{
    std::unique_ptr<VXCreatePracticeGameDialog> dialog = practiceDialog(humanDeck());
    std::vector<HVFileDialog::Request> asked;
    const HVFileDialog::Answerer former = HVFileDialog::setAnswerer([&asked](const HVFileDialog::Request& request) {
        asked.push_back(request);
        // An empty path is the answer that stands for a cancelled choice.
        return QString();
    });
    ErrorBoxAnswerer answers;
    {
        // Lives only for the click, so the caption is fetched under it while the dialog itself was
        // built without it. The filter comes back without the context prefix.
        ContextTranslator translator;
        QTest::mouseClick(dialog->findChild<HVPushButton*>("middlebutton"), Qt::LeftButton);
    }
    HVFileDialog::setAnswerer(former);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().filter, "Games (*.vxg)");
    EXPECT_EQ(asked.front().caption, "VXCreatePracticeGameDialog|Choose a game to play");
    EXPECT_TRUE(answers.mTexts.empty());
    EXPECT_EQ(running(), nullptr);
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
}
