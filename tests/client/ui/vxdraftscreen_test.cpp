/*
 * Runs the game's draft screen on a small stored pool and checks its layout, card helpers, table
 * driver, seat order, frame pictures and ready command. SetUp stores the card, the pool and the
 * tournament info before it builds the screen, which starts from them. TearDown goes the other
 * way: the screen is replaced first, then the card databases are dropped, then the catalog.
 */
#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxdbtabledriver.h"
#include "client/ui/vxdraftscreen.h"
#include "client/widgets/vxdraftorder.h"
#include "common/kernel/cardcatalog.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/networking/lobby_command/lobbycommand_setdraftready.h"
#include "common/ui/lobbyfixture.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvpushbutton.h"
#include "testsupport/picturestore.h"

#include <QDir>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// A draft of tournament 12 in lobby 90 with a pool of one card.
class GameDraftScreenTest : public LobbyScreenTest
{
protected:
    static constexpr int kTournament = 12;
    static constexpr int kDraftLobby = 90;

    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        mCatalog.emplace();
        const int card = mCatalog->add({1, 1, "Order Fleet"});
        mCatalog->save();
        // The pool is stored under the limited collection id of the tournament, the same number
        // that setTournamentInfo makes current below. If the two differed, the screen would not
        // show this pool.
        CardCatalog::storeCollection(CollectionDB::limitedCollectionID(kTournament), "pool", {{card, 1}});
        addLobby(kDraftLobby, Lobby::kFirstTournamentType)
            ->setProperty(1, HVDraftScreen::kNoReadyKey, integerValue(0));
        ClientApplication::instance()->setTournamentInfo(kTournament, 1, 0, kDraftLobby);
        mScreen = new VXDraftScreen(mWindow.get(), "draftScreen", kDraftLobby);
        mWindow->replaceScreen(mScreen);
        flushDeletes();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Putting another screen in place and flushing the deletes removes the draft screen while
        // the databases its card sources use still exist.
        mWindow->replaceScreen(new TestScreen(mWindow->log, 1, 0, mWindow.get(), "screen"));
        flushDeletes();
        CollectionDB::destroyInstance();
        ArchetypeDB::destroyInstance();
        mCatalog.reset();
        LobbyScreenTest::TearDown();
    }

    // The card size modes of the screen's card sources' helpers.
    std::vector<int> helperModes() const
    {
        std::vector<int> modes;
        for (HVDBCardDataSource* source : mScreen->findChildren<HVDBCardDataSource*>())
            if (auto* helper = qobject_cast<VXCardDataSourceHelper*>(source->getHelper()))
                modes.push_back(helper->getCardSizeMode());
        // The order of findChildren follows the object tree, so sorting makes the comparison
        // independent of how the screen creates its sources.
        std::sort(modes.begin(), modes.end());
        return modes;
    }

    // Optional, so that the catalog can be created after the base SetUp and destroyed before the
    // base TearDown.
    std::optional<CardCatalog> mCatalog;
    VXDraftScreen* mScreen = nullptr;
};

TEST_F(GameDraftScreenTest, ThePoolIsLaidOutWithTheGamesSizesHelpersAndTable)
{
    HVCanvasContainer* pool = mScreen->poolCanvas();
    EXPECT_EQ(pool->getSpacing(), QPoint(11, 15));
    EXPECT_EQ(pool->getMargin(), QPoint(6, 8));
    // No card size stored: the game's default 3.
    EXPECT_FLOAT_EQ(pool->getScale(), 0.5f);
    // Two sources carry the game's helper, one in mode 1 and one in mode 2.
    EXPECT_EQ(helperModes(), (std::vector<int>{1, 2}));
    auto* driver = qobject_cast<VXDBTableDriver*>(mScreen->poolDataSource()->getTableDriver());
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->objectName(), "dbTableDriver");
    auto* order = qobject_cast<VXDraftOrder*>(mScreen->draftOrder());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->objectName(), "draftOrder");
    EXPECT_EQ(order->seatPosition(0), QPoint(113, 18));
    const auto* passing = mScreen->findChild<HVLabel*>("passingOrder");
    ASSERT_NE(passing, nullptr);
    EXPECT_EQ(passing->fontSize(), 12);
    EXPECT_EQ(passing->textColor(), QColor(Qt::white));
}

// Both trimmed frames, round the table and round the chat, are filled with
// the plain picture "black" where the platform's fill is the skin's
// parchment.
TEST_F(GameDraftScreenTest, BothFramesAreFilledWithBlack)
{
    QDir(QString::fromStdString(mCatalog->path())).mkpath("odbs");
    writePictureStore(mCatalog->path() + "/odbs/plain", {{"black", {{4, 4}, Qt::black}}});
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("plain", HVPixmapFactory::kGeneralImage));
    // The screen from SetUp was built before the picture "black" was registered, so a new one is
    // needed to pick it up.
    mScreen = new VXDraftScreen(mWindow.get(), "draftScreen", kDraftLobby);
    mWindow->replaceScreen(mScreen);
    flushDeletes();
    for (const char* name : {"draftFrame", "chatFrame"}) {
        SCOPED_TRACE(name);
        const auto* frame = mScreen->findChild<HVFrameBox*>(name);
        ASSERT_NE(frame, nullptr);
        // Checked first, because a null pixmap has no pixel to read. The picture is 4 by 4, so (1,
        // 1) lies inside it.
        ASSERT_FALSE(frame->fillPixmap().isNull());
        EXPECT_EQ(frame->fillPixmap().toImage().pixelColor(1, 1), QColor(Qt::black));
    }
}

TEST_F(GameDraftScreenTest, TheReadyButtonStillSendsThePlatformsCommand)
{
    ASSERT_NE(mScreen->readyButton(), nullptr);
    // Drops what the screen sent while it was being set up, so that exactly one ready command must
    // come from the click.
    mSent.clear();
    QTest::mouseClick(mScreen->readyButton(), Qt::LeftButton, {}, QPoint(4, 4));
    const auto ready = sent<LobbyCommand_SetDraftReady>();
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0]->getGroupID(), kDraftLobby);
    EXPECT_EQ(ready[0]->getTournamentID(), kTournament);
}

} // namespace
