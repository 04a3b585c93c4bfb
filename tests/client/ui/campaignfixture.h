#pragma once

#include "shellfixture.h"

#include "client/ui/vxcampaigndialog.h"
#include "client/widgets/vxcampaignlist.h"
#include "common/all/clock.h"
#include "common/game/game.h"
#include "common/widgets/hvcategorylabel.h"
#include "common/widgets/hvcategorylist.h"
#include "common/widgets/hvpushbutton.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/game/gameclassfactories.h"
#include "rules/property/propertyfactories.h"
#include "rules/property/vxcampaign.h"
#include "rules/property/vxcampaignscenario.h"
#include "rules/property/vxcampaigntree.h"
#include "rules/queuedcommands/queuedcommandfactories.h"
#include "rules/state/statefactories.h"
#include "testsupport/logdirectory.h"
#include "testsupport/standalonematch.h"
#include "testsupport/temporaryworkingdirectory.h"
#include "testsupport/testfactories.h"

#include <QTest>

#include <string>
#include <vector>

// The ids of the list's tiles, in order.
inline std::vector<int> tileIDs(const HVCategoryList& list)
{
    std::vector<int> ids;
    for (const HVCategoryLabel* label : list.labels())
        ids.push_back(label->categoryId());
    return ids;
}

// A scenario of the fixture's campaign file.
struct CampaignScenarioRow {
    int32_t id;
    std::string title;
    std::string prologue;
    std::string script;
};

// A campaign of the fixture's campaign file.
struct CampaignRow {
    int32_t id;
    std::string title;
    bool enabled;
    int32_t accountKey;
    std::vector<CampaignScenarioRow> scenarios;
};

// The shell over the records of a standalone match (with a scenario for
// each computer opponent of practice games) and a campaign file,
// written with the stores' own writers into the data directory; the running
// standalone game is stopped at the end.
class CampaignTest : public ShellTest
{
protected:
    static constexpr int32_t kRebelCampaign = 7;
    static constexpr int32_t kCoalitionCampaign = 8;
    static constexpr int32_t kCoalitionKey = 24075;
    // Besides the generated two-player map: one for four and a tutorial
    // map for two.
    static constexpr int32_t kFourPlayerMap = 302;
    static constexpr int32_t kTutorialMap = 303;
    inline static const std::string kPrologue = "The fleet gathers.\nStrike at dawn.";

    void SetUp() override
    {
        ShellTest::SetUp();
        // The dialogs' buttons stand on the skin's button bar.
        writePictureStore(mData.path() + "/odbs/_VXDefault",
                          {{"button_lg", {{100, 24}, shellskin::kButton}}, {"buttonbar", {{64, 40}, Qt::darkGray}}});
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_VXDefault", HVPixmapFactory::kSkinImage));
        registerTestFactories();
        registerGameClassFactories();
        registerStateFactories();
        registerPropertyFactories();
        registerQueuedCommandFactories();
        Clock::setFixedTime(int64_t(1750000000) * 1000);
        ValueData selectComputer = StandaloneMatchRecords::waitValue(5, {});
        const ValueData player2 = stringValue("player2");
        selectComputer.setIntValueMapEntry(1, &player2);
        mRecords.setOpponentScenarios({"ai-TAIclave", "ai-TAIferrier", "ai-TAIomior", "ai-TAIthrass"});
        mRecords.addOtherMap(kFourPlayerMap, 4, false);
        mRecords.addOtherMap(kTutorialMap, 2, true);
        ASSERT_TRUE(mRecords.write(9, 5, {StandaloneMatchRecords::waitValue(2, {}), selectComputer}));
    }
    void TearDown() override
    {
        VXMainController::stopRunningController();
        ClientApplication::instance()->clearDisplayActions();
        ShellTest::TearDown();
    }

    // The usual file: the rebel line of two scenarios (the first with a
    // prologue), a disabled coalition line of one.
    static std::vector<CampaignRow> standardCampaigns()
    {
        const std::string script = StandaloneMatchRecords::kTutorialScenario;
        return {{kRebelCampaign, "Rebellion", true, VXMainController::kRebelProgressKey,
                 {{1, "First Strike", kPrologue, script}, {2, "Second Wave", "", script}}},
                {kCoalitionCampaign, "Coalition", false, kCoalitionKey, {{1, "Order", "", script}}}};
    }
    static void writeCampaigns(const std::vector<CampaignRow>& rows)
    {
        VXCampaignTree tree;
        for (const CampaignRow& row : rows) {
            auto* campaign = new VXCampaign;
            campaign->setID(row.id);
            campaign->setTitle(row.title);
            campaign->setDescription(row.title + " description");
            campaign->setEnabled(row.enabled);
            campaign->setAccountKey(row.accountKey);
            for (const CampaignScenarioRow& scenarioRow : row.scenarios) {
                auto* scenario = new VXCampaignScenario;
                scenario->setID(scenarioRow.id);
                scenario->setTitle(scenarioRow.title);
                scenario->setPrologue(scenarioRow.prologue);
                scenario->setMainControllerScript(scenarioRow.script);
                campaign->addScenario(scenario);
            }
            tree.addCampaign(campaign);
        }
        ASSERT_TRUE(tree.save());
    }

    // Every campaign dialog that is still alive once deletions ran.
    std::vector<VXCampaignDialog*> liveDialogs()
    {
        flushDeletes();
        std::vector<VXCampaignDialog*> alive;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* dialog = qobject_cast<VXCampaignDialog*>(widget); dialog && dialog->isVisible())
                alive.push_back(dialog);
        return alive;
    }
    // The one visible campaign dialog, or null when there is not exactly one.
    VXCampaignDialog* onlyDialog()
    {
        const std::vector<VXCampaignDialog*> alive = liveDialogs();
        return alive.size() == 1 ? alive.front() : nullptr;
    }
    static void click(QWidget* dialog, const char* button)
    {
        auto* pushButton = dialog->findChild<HVPushButton*>(button);
        ASSERT_NE(pushButton, nullptr) << button;
        QTest::mouseClick(pushButton, Qt::LeftButton);
    }
    // The page 2 dialog of the rebel campaign, opened from a splash page.
    VXCampaignDialog* openScenarios(QWidget* parent)
    {
        auto* splash = new VXCampaignDialog(parent, "campaignDialog");
        splash->buildFrame();
        splash->buildPage();
        splash->show();
        click(splash, "rightbutton");
        VXCampaignDialog* campaigns = onlyDialog();
        if (!campaigns)
            return nullptr;
        click(campaigns, "rightbutton");
        return onlyDialog();
    }
    // The running standalone game, or null.
    static VXMainController* running() { return dynamic_cast<VXMainController*>(Game::getCurrentGame()); }
    // Delivers the queued requests for the game screen to the window.
    static void deliverGameScreenRequests()
    {
        std::vector<DisplayAction*> requests;
        for (DisplayAction* action : ClientApplication::instance()->getDisplayActionQueue())
            if (action->getType() == 17)
                requests.push_back(action);
        for (DisplayAction* action : requests)
            deliver(*action);
    }

    TemporaryLogDirectory mLogs;
    TemporaryWorkingDirectory mWorkingDirectory;
    StandaloneMatchRecords mRecords;
};
