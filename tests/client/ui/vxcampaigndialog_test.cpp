#include "campaignfixture.h"

#include "client/ui/vxmenuscreen.h"
#include "common/kernel/hvsettings.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvtextedit.h"
#include "rules/game/vxcard.h"

#include <QApplication>
#include <QPointer>

namespace {

// The popup of the history's entry -2: its text.
std::string prologueEntry(VXMainController& game)
{
    if (!game.getInfoBoxMessages().isIntValueMapValue())
        return {};
    const IntValueMap& history = game.getInfoBoxMessages().getValueAsIntValueMap();
    const auto entry = history.find(-2);
    if (entry == history.end() || entry->second->getValueAsValueDataList().empty())
        return {};
    const IntValueMap& popup = entry->second->getValueAsValueDataList().front()->getValueAsIntValueMap();
    const auto text = popup.find(3);
    return text == popup.end() ? std::string() : text->second->getValueAsString();
}

} // namespace

// From the start menu: Campaigns, Campaigns, the first scenario and Begin in
// its prologue start the scenario, and the game screen follows.
TEST_F(CampaignTest, TheStartMenuLeadsThroughThePrologueToARunningScenario)
{
    writeCampaigns(standardCampaigns());
    auto* menu = new VXMenuScreen(mWindow.get(), nullptr);
    mWindow->setInitialScreen(menu);
    menu->buildScreen();
    QTest::mouseClick(menu->findChild<HVPushButton*>("campaignButton"), Qt::LeftButton);
    VXCampaignDialog* splash = onlyDialog();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->objectName(), "campaignDialog");
    EXPECT_EQ(splash->getPage(), VXCampaignDialog::kSplashPage);
    EXPECT_EQ(splash->size(), QSize(490, 520));
    click(splash, "rightbutton");
    VXCampaignDialog* campaigns = onlyDialog();
    ASSERT_NE(campaigns, nullptr);
    ASSERT_EQ(campaigns->getPage(), VXCampaignDialog::kCampaignsPage);
    EXPECT_EQ(campaigns->getCampaignList()->selectedId(), kRebelCampaign);
    click(campaigns, "rightbutton");
    VXCampaignDialog* scenarios = onlyDialog();
    ASSERT_NE(scenarios, nullptr);
    ASSERT_EQ(scenarios->getPage(), VXCampaignDialog::kScenariosPage);
    EXPECT_EQ(scenarios->getCampaignID(), kRebelCampaign);
    click(scenarios, "rightbutton");
    EXPECT_EQ(running(), nullptr) << "the prologue comes first";
    auto* prologue = mWindow->findChild<HVGenericDialog*>("prologueDialog");
    ASSERT_NE(prologue, nullptr);
    EXPECT_NE(prologue->findChild<HVTextEdit*>()->toHtml().indexOf("Strike at dawn."), -1);
    click(prologue, "rightbutton");
    VXMainController* game = running();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(prologueEntry(*game), kPrologue);
    EXPECT_EQ(game->getGameOption(VXCampaignDialog::kDifficultyOption), VXCampaignDialog::kDefaultDifficulty);
    EXPECT_EQ(game->getCampaignProgressKey(), VXMainController::kRebelProgressKey);
    EXPECT_EQ(game->getCampaignProgressValue(), 1);
    ASSERT_NE(game->getGalaxy(), nullptr);
    ValueData title;
    ASSERT_TRUE(game->getGalaxy()->getProperty(VXCampaignDialog::kScenarioTitleKey, title));
    EXPECT_EQ(title.getValueAsString(), "First Strike");
    EXPECT_EQ(liveDialogs().size(), 1u) << "starting a scenario leaves the scenario page open";
    deliverGameScreenRequests();
    ASSERT_NE(mWindow->currentScreen(), nullptr);
    EXPECT_EQ(mWindow->currentScreen()->objectName(), "gameScreen");
}

// With nothing stored the drop-down shows the difficulty a scenario gets;
// a choice is stored and both follow it. A second start stops the first game.
TEST_F(CampaignTest, TheDifficultyShownIsTheOneTheScenarioGets)
{
    writeCampaigns(standardCampaigns());
    VXCampaignDialog* scenarios = openScenarios(mWindow.get());
    ASSERT_NE(scenarios, nullptr);
    auto* drop = scenarios->findChild<HVDropDownButton*>("diffDrop");
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->selectedValue(), VXCampaignDialog::kDefaultDifficulty);
    scenarios->startScenario(1);
    QPointer<QObject> first = running();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(running()->getGameOption(VXCampaignDialog::kDifficultyOption), drop->selectedValue());
    drop->itemSelected(4);
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry(VXCampaignDialog::kDifficultySetting, 0), 4);
    scenarios->startScenario(1);
    EXPECT_TRUE(first.isNull()) << "the first game is stopped";
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->getGameOption(VXCampaignDialog::kDifficultyOption), 4);
}

// Cancel in the prologue, an unknown scenario and Back start nothing; each
// page change leaves one dialog.
TEST_F(CampaignTest, OnlyBeginStartsAScenario)
{
    writeCampaigns(standardCampaigns());
    VXCampaignDialog* scenarios = openScenarios(mWindow.get());
    ASSERT_NE(scenarios, nullptr);
    click(scenarios, "rightbutton");
    auto* prologue = mWindow->findChild<HVGenericDialog*>("prologueDialog");
    ASSERT_NE(prologue, nullptr);
    click(prologue, "leftbutton");
    flushDeletes();
    EXPECT_EQ(mWindow->findChild<HVGenericDialog*>("prologueDialog"), nullptr);
    scenarios->startScenario(9);
    EXPECT_EQ(running(), nullptr);
    EXPECT_EQ(onlyDialog(), scenarios);
    click(scenarios, "leftbutton");
    VXCampaignDialog* campaigns = onlyDialog();
    ASSERT_NE(campaigns, nullptr);
    EXPECT_EQ(campaigns->getPage(), VXCampaignDialog::kCampaignsPage);
    click(campaigns, "leftbutton");
    VXCampaignDialog* splash = onlyDialog();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getPage(), VXCampaignDialog::kSplashPage);
    click(splash, "leftbutton");
    EXPECT_TRUE(liveDialogs().empty());
    EXPECT_EQ(running(), nullptr);
}

// A scenario without a prologue starts at once, with no history entry.
TEST_F(CampaignTest, AScenarioWithoutPrologueStartsOnBegin)
{
    HVSettings::instance()->writeAccountEntry(VXMainController::campaignProgressSetting(
                                                  VXMainController::kRebelProgressKey), 1);
    writeCampaigns(standardCampaigns());
    VXCampaignDialog* scenarios = openScenarios(mWindow.get());
    ASSERT_NE(scenarios, nullptr);
    scenarios->getCampaignList()->setSelectedId(2);
    click(scenarios, "rightbutton");
    EXPECT_EQ(mWindow->findChild<HVGenericDialog*>("prologueDialog"), nullptr);
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->getCampaignProgressValue(), 2);
    EXPECT_EQ(prologueEntry(*running()), "");
}

// A standalone game runs alone: starting a scenario while an earlier game
// is still the current one stops that game first, so that it neither runs
// on beside the new one nor stays behind unowned.
TEST_F(CampaignTest, StartingAScenarioStopsTheGameBeforeIt)
{
    HVSettings::instance()->writeAccountEntry(VXMainController::campaignProgressSetting(
                                                  VXMainController::kRebelProgressKey), 1);
    writeCampaigns(standardCampaigns());
    VXCampaignDialog* scenarios = openScenarios(mWindow.get());
    ASSERT_NE(scenarios, nullptr);
    scenarios->getCampaignList()->setSelectedId(2);
    click(scenarios, "rightbutton");
    const QPointer<VXMainController> first = running();
    ASSERT_FALSE(first.isNull());
    click(scenarios, "rightbutton");
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->getCampaignProgressValue(), 2);
}

// A scenario whose script cannot be loaded does not start: no controller is
// left running, and the scenario page stays open for another choice.
TEST_F(CampaignTest, AScenarioThatCannotStartLeavesNoGame)
{
    HVSettings::instance()->writeAccountEntry(VXMainController::campaignProgressSetting(
                                                  VXMainController::kRebelProgressKey), 1);
    std::vector<CampaignRow> rows = standardCampaigns();
    rows[0].scenarios[1].script = "missing_script";
    writeCampaigns(rows);
    VXCampaignDialog* scenarios = openScenarios(mWindow.get());
    ASSERT_NE(scenarios, nullptr);
    scenarios->getCampaignList()->setSelectedId(2);
    click(scenarios, "rightbutton");
    flushDeletes();
    EXPECT_EQ(running(), nullptr);
    EXPECT_EQ(onlyDialog(), scenarios);
    EXPECT_EQ(scenarios->getPage(), VXCampaignDialog::kScenariosPage);
}

// The pages close through their buttons only: Escape on the scenario page
// and in the prologue closes neither and starts nothing. Each is the
// application's active window when Escape is pressed on it, since a
// window's shortcut answers only there: QTest's wait for an active window
// came back for the prologue while the scenario page was still active.
TEST_F(CampaignTest, EscapeClosesNeitherAPageNorThePrologue)
{
    writeCampaigns(standardCampaigns());
    const auto pressEscape = [](QWidget* dialog) {
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
            << "the active window is " << (QApplication::activeWindow()
                                               ? QApplication::activeWindow()->objectName().toStdString()
                                               : std::string("none"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        flushDeletes();
    };
    VXCampaignDialog* scenarios = openScenarios(mWindow.get());
    ASSERT_NE(scenarios, nullptr);
    pressEscape(scenarios);
    ASSERT_EQ(onlyDialog(), scenarios);
    EXPECT_EQ(scenarios->getPage(), VXCampaignDialog::kScenariosPage);
    click(scenarios, "rightbutton");
    const QPointer<HVGenericDialog> prologue = mWindow->findChild<HVGenericDialog*>("prologueDialog");
    ASSERT_NE(prologue, nullptr);
    pressEscape(prologue);
    ASSERT_NE(prologue, nullptr) << "Escape closed the prologue";
    EXPECT_TRUE(prologue->isVisible());
    EXPECT_EQ(running(), nullptr);
}
