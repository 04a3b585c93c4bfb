/*
 * Shows tiles for the campaigns, or for the scenarios of one campaign when mCampaignID is not 0.
 * populate() loads the tree and adds a category per ID; createLabel() builds the tile for an ID
 * and reads the same mCampaignID to know which kind it was given, so the two must agree.
 * isScenarioAvailable() decides which scenarios are enabled and, on the way, brings the saved
 * progress in the settings and in the account into step.
 */
#include "client/widgets/vxcampaignlist.h"

#include "client/widgets/blackbackground.h"
#include "common/account/account.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcategorylabel.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/property/vxcampaign.h"
#include "rules/property/vxcampaignscenario.h"

#include <QCoreApplication>

#include <algorithm>

VXCampaignList::VXCampaignList(QWidget* parent, const char* name)
    : HVCategoryList(parent, name), mCampaignTree(std::make_unique<VXCampaignTree>())
{
    setFixedSize(kWidth, kHeight);
    QPalette black = container()->palette();
    black.setColor(QPalette::Window, Qt::black);
    container()->setPalette(black);
    container()->setAutoFillBackground(true);
    setBlackBackground(this);
    container()->setFixedWidth(kContentWidth);
    // The container is at least as tall as the list, so its black also covers the space below a
    // few tiles.
    container()->setMinimumHeight(kHeight);
}

void VXCampaignList::populate()
{
    if (!mCampaignTree->load()) {
        // Half a tree would list campaigns whose scenarios are missing. The
        // broken file is told in an error box instead of an assertion that
        // would reach only the log: the player would find an empty list and
        // never learn why.
        mCampaignTree = std::make_unique<VXCampaignTree>();
        reportUnreadableFile();
        return;
    }
    std::vector<int32_t> ids;
    if (mCampaignID != 0) {
        // An unknown campaign leaves the list empty, and then nothing is selected below.
        if (const VXCampaign* campaign = mCampaignTree->getCampaign(mCampaignID))
            for (const auto& scenario : campaign->getScenarios())
                ids.push_back(scenario->getID());
    } else {
        for (const auto& campaign : mCampaignTree->getCampaigns())
            ids.push_back(campaign->getID());
    }
    for (int32_t id : ids)
        addCategory(id);
    if (!ids.empty())
        setSelectedId(ids.front());
    scrollToTop();
}

void VXCampaignList::reportUnreadableFile()
{
    const QString text =
        QCoreApplication::translate("VXCampaignList", "The campaign file %1 could not be read.")
            .arg(QString::fromStdString(VXCampaignTree::filePath()));
    qWarning("%s", qPrintable(text));
    // The warning is logged in either case; the error box needs a main window.
    if (sMainWindow)
        sMainWindow->showError(text, false);
}

VXCampaign* VXCampaignList::getCampaign(int32_t campaignID) const
{
    return mCampaignTree->getCampaign(campaignID);
}

VXCampaignScenario* VXCampaignList::getScenario(int32_t campaignID, int32_t scenarioID) const
{
    return mCampaignTree->getScenario(campaignID, scenarioID);
}

bool VXCampaignList::isScenarioAvailable(int32_t accountKey, int32_t scenarioNumber)
{
    ClientApplication* application = ClientApplication::instance();
    // This test comes first, so near the end of a tournament even campaigns without an account key
    // are closed.
    if (application->getTournamentID() != 0 &&
        application->getTournamentTimeRemaining() < kTournamentCutoffSeconds)
        return false;
    if (accountKey == 0)
        return true;
    const QString setting = VXMainController::campaignProgressSetting(accountKey);
    HVSettings* settings = HVSettings::instance();
    const int32_t local = settings->readAccountNumEntry(setting, 0);
    Account* account = application->getCurrentAccount();
    // Without an account only the local progress counts: at 0 just scenario 1 is open, at 2
    // scenarios 1 to 3.
    if (!account)
        return scenarioNumber <= local + 1;
    const int32_t remote = VXMainController::accountInteger(*account, accountKey);
    // The higher progress overwrites the lower. With 2 in the settings and 4 in the account, the
    // settings become 4 and scenarios up to 5 are open; the other way round, the account is
    // raised.
    if (remote > local)
        settings->writeAccountEntry(setting, static_cast<int>(remote));
    else if (local > remote)
        VXMainController::storeAccountInteger(*account, accountKey, local);
    return scenarioNumber <= std::max(local, remote) + 1;
}

HVCategoryLabel* VXCampaignList::createLabel(int id)
{
    auto* label = new HVCategoryLabel(container(), nullptr);
    label->setFixedWidth(kTileWidth);
    bool enabled = true;
    const std::string* title = nullptr;
    const std::string* description = nullptr;
    const std::string* image = nullptr;
    if (mCampaignID == 0) {
        if (const VXCampaign* campaign = getCampaign(id)) {
            title = &campaign->getTitle();
            description = &campaign->getDescription();
            image = &campaign->getImageName();
            enabled = campaign->isEnabled();
        }
    } else if (const VXCampaign* campaign = getCampaign(mCampaignID)) {
        // The scenario's ID serves as its number in the progress test, so the IDs have to follow
        // the playing order from 1.
        enabled = isScenarioAvailable(campaign->getAccountKey(), id);
        if (const VXCampaignScenario* scenario = campaign->getScenario(id)) {
            title = &scenario->getTitle();
            description = &scenario->getDescription();
            image = &scenario->getImageName();
        }
    }
    label->setEnabled(enabled);
    label->setCategoryId(id);
    // The three pointers are set together, so testing the title covers them all. An ID not found
    // in the tree still gets a tile, with its ID but no text or icon.
    if (title) {
        label->setTitle(QString::fromStdString(*title));
        label->setDescription(QString::fromStdString(*description));
        label->setIcon(QString::fromStdString(*image), HVPixmapFactory::kGeneralImage);
    }
    return label;
}

#include "moc_vxcampaignlist.cpp"
