#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/startup/clientstartup.h"
#include "client/ui/vxcollectionmanagerscreen.h"
#include "client/ui/vxgamescreen.h"
#include "client/ui/vxmainwindow.h"
#include "client/ui/vxmenuscreen.h"
#include "client/widgets/vxpopuphistorydialog.h"
#include "client/widgets/vxpowerplaydialog.h"
#include "client/widgets/vxtechslider.h"
#include "client/widgets/vxtextdialog.h"
#include "client/widgets/vxvotingcategory.h"
#include "client/widgets/vxvotinginterface.h"
#include "common/all/animationpace.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/kernel/hvsettings.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/property/collectionitem.h"
#include "common/ui/hvpreferencesdialog.h"
#include "common/widgets/hvbindercanvascontainer.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtiplabel.h"
#include "common/widgets/hvtipmanager.h"
#include "common/widgets/hvtooltip.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/game/vxgame.h"
#include "startedclientfixture.h"
#include "testsupport/boarddriver.h"
#include "testsupport/cuttexts.h"
#include "testsupport/distinctcolours.h"
#include "testsupport/values.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The campaign's first scenario.
constexpr const char* kScenarioStore = "campaign1_1";
// The player's account, which owns a copy of each card below.
constexpr int kAccount = 4711;
// Both races' units, the Silica's first deck cards and the Android's.
constexpr int kOwnedRanges[][2] = {{101000001, 101000012}, {1000001, 1000010}, {2000001, 2000010}};
// A Silica cruiser: its tip shows its costs, hull, shields and weapons.
constexpr int kTippedCard = 101000005;
// The research pictures of Order, which the scenario's popups show.
constexpr const char* kPopupPicture = "100000170";

// What a screen showed: the widget to render and the areas of it, in its
// own coordinates, where a picture stands.
struct Shown
{
    QWidget* widget = nullptr;
    std::vector<QRect> pictured;
};

// A rectangle of the child, in the coordinates of the widget it stands in.
QRect placeOf(const QWidget& child, const QWidget& within)
{
    return QRect(child.mapTo(&within, QPoint(0, 0)), child.size());
}

// The client started on a copy of the bundled data, as the player starts
// it, and the screens the practice road does not reach built directly on
// it: each screen asks for its pictures, fonts and sounds, and shows them.
class BundledScreensTest : public StartedClientTest
{
protected:
    void SetUp() override
    {
        StartedClientTest::SetUp();
        mClient = startClient(QString::fromStdString(mData.path()));
        auto* menu = qobject_cast<VXMenuScreen*>(mClient->mainWindow().currentScreen());
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isDataReady(); }));
        mFormerAccount = HVSettings::getAccountID();
        HVSettings::setAccountID(kAccount);
        storeOwnedCards();
    }
    void TearDown() override
    {
        HVToolTip::hide();
        mHistory.reset();
        mGame.reset();
        StartedClientTest::TearDown();
        HVSettings::setAccountID(mFormerAccount);
    }

    // The account's collection, as the server sends it to a player who
    // logged in: a copy of each card of the ranges.
    static void storeOwnedCards()
    {
        auto* collection = new CollectionData;
        collection->setCollectionID(std::to_string(kAccount));
        collection->setCollectionName("Binder");
        collection->setCollectionType(kOnlineCollection);
        for (const auto& [first, last] : kOwnedRanges) {
            for (int card = first; card <= last; ++card) {
                ASSERT_NE(ArchetypeDB::instance().getArchetype(card), nullptr) << card;
                collection->itemFor(card).addInstance(card, 1);
            }
        }
        ASSERT_TRUE(CollectionDB::instance()->cacheAndSave(collection));
        CollectionDB::instance()->releaseCollection(collection);
    }

    VXMainWindow& window() const { return mClient->mainWindow(); }

public:
    // The screens, each opened as the client opens it, and where they show
    // pictures. A screen of the navigator, laid out in the main window; the icons and
    // bars of its filter panel's tech sliders stand on pictures.
    Shown showScreen(int screenId)
    {
        HVChangeScreenEvent::send(screenId);
        settle();
        QWidget* screen = window().currentScreen();
        Shown shown{screen, {}};
        for (const VXTechSlider* slider : screen->findChildren<VXTechSlider*>())
            shown.pictured.push_back(placeOf(*slider, *screen));
        EXPECT_EQ(shown.pictured.size(), 5u);
        return shown;
    }

    Shown deckBuilder() { return showScreen(VXMainWindow::kDeckBuilderScreen); }
    Shown collectionManager() { return showScreen(VXMainWindow::kCollectionScreen); }

    Shown preferences()
    {
        HVPreferencesDialog* dialog = window().showPreferences();
        settle();
        const QWidget* avatar = dialog->findChild<QWidget*>("avatarLabel");
        EXPECT_NE(avatar, nullptr);
        return {dialog, {avatar ? placeOf(*avatar, *dialog) : QRect()}};
    }

    // A card of the collection, its tip shown where the pointer rests on it.
    Shown cardToolTip()
    {
        auto* screen = qobject_cast<VXCollectionManagerScreen*>(collectionManager().widget);
        EXPECT_NE(screen, nullptr);
        HVCMCardDataSource* cards = screen ? screen->onlineDataSource() : nullptr;
        HVCardRep* card = cards ? cards->getRepForDataID(kTippedCard) : nullptr;
        EXPECT_NE(card, nullptr);
        if (!card)
            return {};
        // A spot of the binder's, where the card lies; the binder owns it.
        auto* spot = new QWidget(screen->binderContainer());
        spot->setGeometry(0, 0, 100, 100);
        spot->show();
        window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
        HVToolTip::showNow(spot, QRect(40, 40, 20, 20), cards->getHelper()->toolTipText(card->getElementID(), 0),
                           QRect(-1, -1, -1, -1), QRect(-1, -1, -1, -1));
        QTest::mouseMove(spot, QPoint(50, 50));
        EXPECT_TRUE(QTest::qWaitFor([] { return HVTipManager::instance()->isLabelShown(); }));
        return {HVTipManager::instance()->label(), {}};
    }

    // The campaign's first scenario started as its dialog starts it and
    // played by the board's driver up to the board's first planning.
    VXGameScreen* planningBoard()
    {
        AnimationPace::setFactor(0.0);
        // The campaign is played offline.
        HVSettings::setAccountID(0);
        // The board's data source owns the match once it is shown.
        auto* match = new VXMainController;
        match->loadTutorialDB(kScenarioStore);
        EXPECT_TRUE(match->startGame());
        VXGameScreen* board = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            board = qobject_cast<VXGameScreen*>(window().currentScreen());
            return board && board->getGameDataSource() && board->getGameDataSource()->getGame();
        }));
        if (!board)
            return nullptr;
        BoardDriver driver(*board);
        VXGameDataSource* source = board->getGameDataSource();
        IntegerList players;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (!driver.step())
                QTest::qWait(5);
            players.clear();
            source->collectPlayerIDs(players, true, true);
            return players.size() == 2 && source->getCurrentPhase() == VXGameDataSource::kPlanningPhase;
        }, 60000));
        settle();
        return board;
    }

    // The board of the campaign's first planning with the council's vote
    // page opened on it as a vote opens it.
    Shown councilVote()
    {
        VXGameScreen* board = planningBoard();
        if (!board)
            return {};
        board->handleVotingStarted();
        settle();
        EXPECT_NE(board->getVotingInterface(), nullptr);
        Shown shown{board, {}};
        for (const VXVotingCategory* category : board->findChildren<VXVotingCategory*>())
            shown.pictured.push_back(placeOf(*category, *board));
        EXPECT_EQ(shown.pictured.size(), 6u) << "three categories of each of the two players";
        return shown;
    }

    // The scenario's prologue and a turn's popup with its picture, as the
    // match records them.
    Shown scenarioHistory()
    {
        mGame = std::make_unique<VXGame>();
        ValueData& history = mGame->getInfoBoxMessages();
        history.ensureIntValueMap();
        const struct {
            int key;
            const char* text;
            const char* picture;
        } popups[] = {{VXPopupHistoryDialog::kPrologueKey, "The Android fleets gather at the council's system.", kPopupPicture},
                      {3, "Your research is done.", nullptr}};
        for (const auto& each : popups) {
            auto popup = std::make_unique<ValueData>();
            popup->ensureIntValueMap();
            const ValueData text = stringValue(each.text);
            popup->setIntValueMapEntry(3, &text);
            if (each.picture) {
                const ValueData picture = stringValue(each.picture);
                popup->setIntValueMapEntry(5, &picture);
            }
            auto list = std::make_unique<ValueData>();
            list->ensureValueDataList();
            list->getValueAsValueDataList().push_back(std::move(popup));
            history.getValueAsIntValueMap()[each.key] = std::move(list);
        }
        mHistory = std::make_unique<VXPopupHistoryDialog>(&window(), nullptr);
        mHistory->setAttribute(Qt::WA_DeleteOnClose, false);
        mHistory->setGame(mGame.get());
        mHistory->buildFrame();
        mHistory->show();
        settle();
        return {mHistory.get(), {placeOf(*mHistory->pictureLabel(), *mHistory)}};
    }

protected:
    // The screen rendered and written beside the test's output: nothing it
    // asked for is missing since the last screen, no picture of it plain.
    void checkShown(const char* name, const Shown& shown)
    {
        ASSERT_NE(shown.widget, nullptr);
        ASSERT_TRUE(shown.widget->isVisible());
        const QImage image = shown.widget->grab().toImage();
        const QString shots = QStringLiteral(QT_TESTCASE_BUILDDIR) + "/screenshots";
        EXPECT_TRUE(QDir().mkpath(shots) && image.save(shots + "/bundled_" + name + ".png"));
        std::string missing;
        for (const std::string& picture : missingContent())
            if (mReported.insert(picture).second)
                missing += picture + "\n";
        EXPECT_EQ(missing, "");
        for (const QRect& area : shown.pictured)
            EXPECT_GE(distinctColours(image, area), 16) << "a plain field at " << area.x() << "," << area.y();
    }

    // The screen's picture of what was shown, written beside the test's
    // output as screen_<name>.png: nothing asked for is missing, each
    // picture and each text drawn where it stands.
    void checkOnScreen(const char* name, const Shown& shown, const std::vector<QRect>& texts)
    {
        ASSERT_TRUE(shown.widget->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.widget->window()));
        settle();
        const QImage image = screenGrab(*shown.widget);
        const QString shots = QStringLiteral(QT_TESTCASE_BUILDDIR) + "/screenshots";
        EXPECT_TRUE(QDir().mkpath(shots) && image.save(shots + "/screen_" + name + ".png"));
        const std::vector<std::string> missing = missingContent();
        EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first " << (missing.empty() ? "" : missing.front());
        for (const QRect& area : shown.pictured)
            EXPECT_GE(distinctColours(image, area), 16) << "a plain field at " << area.x() << "," << area.y();
        for (const QRect& area : texts)
            EXPECT_GE(distinctColours(image, area), kTextColours) << "no text drawn at " << area.x() << "," << area.y();
    }

    static void settle()
    {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<VXGame> mGame;
    std::unique_ptr<VXPopupHistoryDialog> mHistory;
    // What the screens checked so far asked for and the stores lack.
    std::set<std::string> mReported;
    int mFormerAccount = 0;
};

// Each screen, rendered on the bundled data, finds every picture, font and
// sound it asks for, and shows a picture, not a plain stand-in, where it
// places one.
TEST_F(BundledScreensTest, EveryScreenFindsAndShowsItsPictures)
{
    const struct {
        const char* name;
        Shown (BundledScreensTest::*open)();
    } screens[] = {
        {"cardtooltip", &BundledScreensTest::cardToolTip},
        {"scenariohistory", &BundledScreensTest::scenarioHistory},
        {"deckbuilder", &BundledScreensTest::deckBuilder},
        {"collectionmanager", &BundledScreensTest::collectionManager},
        {"preferences", &BundledScreensTest::preferences},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        checkShown(screen.name, (this->*screen.open)());
    }
}

// The council's vote page, which only a match shows, on the board of the
// campaign's first match.
TEST_F(BundledScreensTest, TheCouncilVotePageFindsAndShowsItsPictures)
{
    checkShown("councilvote", councilVote());
}

// In an X server (CTest runs this case in test_startup_screens under Xvfb)
// a card's tip and the council's vote page, taken off the screen as a
// player sees them and written beside the test's output, draw every text
// they hold, and the vote page its pictures and its button's face; nothing
// either asks for is missing from the bundled content.
TEST_F(BundledScreensTest, UnderXTheCardTipAndTheVotePageShowTheirTextsOnTheScreen)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "taken in an X server: ctest -R test_startup_screens";
    const Shown tip = cardToolTip();
    ASSERT_NE(tip.widget, nullptr);
    checkOnScreen("cardtooltip", tip, {tip.widget->rect()});
    const Shown vote = councilVote();
    ASSERT_NE(vote.widget, nullptr);
    std::vector<QRect> texts;
    for (const HVLabel* total : vote.widget->findChildren<HVLabel*>("influenceTotal"))
        texts.push_back(placeOf(*total, *vote.widget));
    EXPECT_EQ(texts.size(), 6u) << "each category's total";
    const auto* board = qobject_cast<VXGameScreen*>(vote.widget);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getGoButton()->text(), "Vote");
    texts.push_back(placeOf(*board->getGoButton(), *board));
    checkOnScreen("councilvote", vote, texts);
}

// The match's own screens on the board of the campaign's first match, each
// opened as the match opens it, on the bundled pictures and faces: no
// label's, button's or canvas text's one-line text is wider than its place,
// and no canvas text is drawn over by another or by a picture.
TEST_F(BundledScreensTest, TheMatchsScreensShowTheirTextsWhole)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    int ownFleet = 0;
    for (const auto& [fleetID, fleet] : source->fleets())
        if (fleet->getOwnerID() == source->getMyPlayerID())
            ownFleet = fleetID;
    ASSERT_NE(ownFleet, 0) << "the campaign's player starts with a fleet";
    // The fleet is sent to a neighbour, so that its row says where and when.
    VXPlaymatFleet* fleet = source->getFleet(ownFleet);
    int neighbour = 0;
    for (const auto& [laneID, lane] : source->jumpLanes()) {
        const VXPlaymatNode* ends[] = {lane->getStartNode(), lane->getEndNode()};
        if (!ends[0] || !ends[1])
            continue;
        for (int end = 0; end < 2; ++end)
            if (ends[end]->getElementID() == fleet->getStarSystemID())
                neighbour = ends[1 - end]->getElementID();
    }
    ASSERT_NE(neighbour, 0);
    source->handleWaypointSet(ownFleet, neighbour);
    EXPECT_TRUE(QTest::qWaitFor([fleet, neighbour] { return fleet->getDestinationSystemID() == neighbour; }));
    const int gameID = source->getGame()->getGameID();
    const struct
    {
        const char* name;
        std::function<QWidget*()> open;
        // The one-line texts it shows at least.
        int texts;
    } screens[] = {
        {"planning", [&] { return board; }, 10},
        {"fleet panel",
         [&] {
             board->changeElementDisplay(ownFleet);
             settle();
             return board->getElementDisplay();
         },
         1},
        {"power play",
         [&] {
             board->handleDisplayPowerPlayOptions({});
             settle();
             return board->findChild<VXPowerPlayDialog*>();
         },
         11},
        {"text box",
         [&] {
             board->handleDisplayTextDialog(1, "The Android fleets gather at the council's system.", kPopupPicture,
                                            {"Continue", "Retreat"}, {"first", "second"});
             settle();
             return board->findChild<VXTextDialog*>();
         },
         2},
        {"vote",
         [&] {
             board->handleVotingStarted();
             settle();
             return board;
         },
         10},
        {"game over",
         [&] {
             ClientApplication::instance()->postAction(
                 20070, gameID,
                 "Kryndor Command (Android) defeated Vudezu (Silica) in a CULTURAL victory on turn 8 on map Twin "
                 "Reaches.",
                 "OK", "100000032", 0, "Center");
             EXPECT_TRUE(QTest::qWaitFor([board] { return board->findChild<HVGenericDialog*>("infoBox"); }));
             settle();
             return board->findChild<HVGenericDialog*>("infoBox");
         },
         1},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        QWidget* shown = screen.open();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->isVisible());
        EXPECT_FALSE(shown->grab().isNull());
        int widgetTexts = 0;
        int canvasTexts = 0;
        EXPECT_EQ(cutTexts(*shown, widgetTexts) + cutCanvasTexts(*shown, canvasTexts), "");
        EXPECT_GE(widgetTexts + canvasTexts, screen.texts);
    }
}

} // namespace
