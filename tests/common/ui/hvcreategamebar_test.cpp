/*
 * Drives the game bar of a casual lobby through real mouse clicks, direct calls and the account
 * settings, and checks what the user would see. The lobby screen builds the bar, and the tests
 * find it and its buttons by object name. Settings are shared state: the bar reads its stored sort
 * from them and writes a chosen one back, so the order of writes and calls matters in each test.
 */
#include "common/widgets/hvcreategamebar.h"
#include "common/widgets/hvcreategamedialog.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvpushbutton.h"
#include "lobbyfixture.h"

namespace {

using CreateGameBarTest = LobbyScreenTest;

TEST_F(CreateGameBarTest, OneCreateDialogAtATimeOpensFromTheBar)
{
    HVLobbyScreen* screen = showLobby(HVLobbyScreen::kCasualLobby);
    auto* bar = screen->findChild<HVCreateGameBar*>("createGameBar");
    ASSERT_NE(bar, nullptr);
    HVPushButton* create = bar->findChild<HVPushButton*>("createGame");
    ASSERT_NE(create, nullptr);
    // Busy with a match, the user creates none.
    ASSERT_NE(sMainWindow, nullptr);
    sMainWindow->setBusy(true);
    QTest::mouseClick(create, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(screen->findChildren<HVCreateGameDialog*>("createGameDialog").isEmpty());
    EXPECT_FALSE(bar->dialogOpen());
    sMainWindow->setBusy(false);
    // The second click comes while the first dialog is still open and must not add another, hence
    // the exact count of one below.
    QTest::mouseClick(create, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(create, Qt::LeftButton, {}, QPoint(4, 4));
    QList<HVCreateGameDialog*> dialogs = screen->findChildren<HVCreateGameDialog*>("createGameDialog");
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0]->lobbyID(), HVLobbyScreen::kCasualLobby);
    EXPECT_EQ(dialogs[0]->pos(), screen->mapToGlobal(QPoint(193, 50)));
    EXPECT_TRUE(bar->dialogOpen());
    // The bar must notice the deletion at once, as no events are processed before the next check.
    delete dialogs[0];
    EXPECT_FALSE(bar->dialogOpen());
    // Quick join finds no match to join: nothing is sent, whatever the button.
    HVSettings::instance()->writeAccountEntry("/quickjoin/deck", "fleet.vxk");
    for (Qt::MouseButton pressed : {Qt::LeftButton, Qt::RightButton})
        QTest::mouseClick(bar->findChild<HVPushButton*>("quickJoin"), pressed, {}, QPoint(4, 4));
    EXPECT_TRUE(mSent.empty());
    // A new dialog opens here, which shows that closing the first one let the bar accept clicks
    // again.
    QTest::mouseClick(create, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(screen->findChildren<HVCreateGameDialog*>("createGameDialog").size(), 1);
}

TEST_F(CreateGameBarTest, AStoredSortIsChosenOnlyAfterBuildingAndOnlyWhenKnown)
{
    HVSettings::instance()->writeAccountEntry("/lobby2/sortKey/", HVCreateGameBar::kPlayFormatSortKey);
    HVLobbyScreen* screen = showLobby(HVLobbyScreen::kCasualLobby);
    auto* bar = screen->findChild<HVCreateGameBar*>("createGameBar");
    ASSERT_NE(bar, nullptr);
    // The play format key is already stored, yet the freshly built bar still shows the match ID
    // sort; the stored key is applied by setLobbyID().
    EXPECT_EQ(bar->sortDropDown()->selectedValue(), HVCreateGameBar::kMatchIDSortKey);
    bar->setLobbyID(HVLobbyScreen::kCasualLobby);
    EXPECT_EQ(bar->sortDropDown()->selectedValue(), HVCreateGameBar::kPlayFormatSortKey);
    // None of these values may change the selection, so the play format sort from the step before
    // stays.
    for (int stored : {-1, 4017, 4022}) {
        SCOPED_TRACE(stored);
        HVSettings::instance()->writeAccountEntry("/lobby2/sortKey/", stored);
        bar->setLobbyID(HVLobbyScreen::kCasualLobby);
        EXPECT_EQ(bar->sortDropDown()->selectedValue(), HVCreateGameBar::kPlayFormatSortKey);
    }
    // Choosing a sort keeps it for the lobby.
    bar->sortDropDown()->itemSelected(HVCreateGameBar::kStartedSortKey);
    // The loop left 4022 stored, so finding the started key here proves that the selection was
    // written.
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/lobby2/sortKey/", 0), HVCreateGameBar::kStartedSortKey);

    // The flag is set before build(), and the button must still exist afterwards, just hidden.
    HVCreateGameBar hidden(nullptr, "createGameBar");
    hidden.setQuickJoinVisible(false);
    hidden.build();
    ASSERT_NE(hidden.findChild<HVPushButton*>("quickJoin"), nullptr);
    EXPECT_TRUE(hidden.findChild<HVPushButton*>("quickJoin")->isHidden());
}

} // namespace
