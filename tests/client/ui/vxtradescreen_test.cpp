#include "shellfixture.h"
#include "client/kernel/vxtradetabledriver.h"
#include "client/ui/vxmainwindow.h"
#include "client/ui/vxtradescreen.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvpushbutton.h"

#include <QLayout>
#include <QResizeEvent>

namespace {

class GameTradeScreenTest : public ShellTest
{
protected:
    // The trade screen of session 11 with Ann (43), as the navigator opens
    // it from its trade lobby.
    VXTradeScreen* openTrade()
    {
        showWatchedScreen();
        mWindow->setSessionLobby(4, 11);
        mWindow->setTradePartner(11, 43);
        mWindow->setTradeFounder(11, 42);
        HVChangeScreenEvent::send(VXMainWindow::kTradeScreen, 4);
        return qobject_cast<VXTradeScreen*>(mWindow->currentScreen());
    }
    void resizeWindow(int height)
    {
        QResizeEvent resize(QSize(1000, height), mWindow->size());
        QCoreApplication::sendEvent(mWindow.get(), &resize);
    }
};

TEST_F(GameTradeScreenTest, CollectionsGetTheGamesTablesAndOffersShowLarger)
{
    VXTradeScreen* trade = openTrade();
    ASSERT_NE(trade, nullptr);
    const std::pair<HVTradeCardDataSource*, const char*> tables[] = {{trade->yourDataSource(), "yourTableDriver"},
                                                                     {trade->theirDataSource(), "theirTableDriver"}};
    for (const auto& [source, name] : tables) {
        auto* driver = qobject_cast<VXTradeTableDriver*>(source->getTableDriver());
        ASSERT_NE(driver, nullptr) << name;
        EXPECT_EQ(driver->objectName(), name);
    }
    EXPECT_EQ(trade->youGetDataSource()->getTableDriver(), nullptr);
    EXPECT_FLOAT_EQ(trade->youGetContainer()->getScale(), 0.75f);
    EXPECT_FLOAT_EQ(trade->theyGetContainer()->getScale(), 0.75f);
    for (const char* name : {"clearButton", "acceptButton"}) {
        const auto* button = trade->findChild<HVPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->fontSize(), 10) << name;
    }
    const QLayout* interior = trade->tradeBoxInterior()->layout();
    ASSERT_NE(interior, nullptr);
    EXPECT_EQ(interior->contentsMargins(), QMargins(5, 5, 5, 5));
    EXPECT_EQ(interior->spacing(), 5);
    delete trade;
    flushDeletes();
}

TEST_F(GameTradeScreenTest, BinderPagesFollowTheCompactMode)
{
    resizeWindow(800);
    VXTradeScreen* trade = openTrade();
    ASSERT_NE(trade, nullptr);
    const struct {
        int height;
        int rows;
        int columns;
    } steps[] = {{800, 3, 4}, {600, 2, 3}, {800, 3, 4}};
    for (const auto& step : steps) {
        resizeWindow(step.height);
        for (HVTradeCardDataSource* source : {trade->yourDataSource(), trade->theirDataSource()}) {
            EXPECT_EQ(source->minimumRows(), step.rows) << step.height;
            EXPECT_EQ(source->minimumColumns(), step.columns) << step.height;
        }
    }
    delete trade;
    flushDeletes();
}

} // namespace
