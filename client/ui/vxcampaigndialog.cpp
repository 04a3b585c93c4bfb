/*
 * Leads the player from the splash page through a campaign's scenarios to a running game. Each
 * page is its own dialog: the button slots call openPage, which builds the next dialog and closes
 * this one, so the page number and the campaign id are the only state handed on. On the scenarios
 * page a scenario with a prologue first opens a second dialog, whose "Begin" comes back through
 * startScenario; otherwise launch is called at once. launch sets up a VXMainController and starts
 * it. The chosen difficulty travels through the account's settings, not through the dialogs.
 */
#include "client/ui/vxcampaigndialog.h"

#include "client/widgets/vxcampaignlist.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvtextedit.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/game/vxcard.h"
#include "rules/property/vxcampaign.h"
#include "rules/property/vxcampaignscenario.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPrologueWidth = 350;
constexpr int kPrologueHeight = 300;
// A longer prologue makes its box taller, up to this height, so that it is
// read without scrolling.
constexpr int kPrologueMostHeight = 600;

// The free function names the class as its translation context, so these texts are looked up
// beside those of the class's own tr().
QString campaignText(const char* text)
{
    return QCoreApplication::translate("VXCampaignDialog", text);
}

} // namespace

VXCampaignDialog::VXCampaignDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    // The dialog deletes itself when closed, so openPage can leave each page to itself and keeps
    // no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
}

// Read afresh on each call, by the drop-down when it is built and by launch when a game starts, so
// a change made in between counts.
int VXCampaignDialog::storedDifficulty()
{
    return HVSettings::instance()->readAccountNumEntry(kDifficultySetting, kDefaultDifficulty);
}

// The page and, for the scenarios, the campaign id must be set before this call, because the
// content is built from them. An unknown page number gets the buttons but no content.
void VXCampaignDialog::buildPage()
{
    setUseButtonBar(true);
    enableCloseButton();
    enableHelpButton("campaigns.");
    switch (mPage) {
    case kSplashPage: buildSplashPage(); break;
    case kCampaignsPage: buildCampaignsPage(); break;
    case kScenariosPage: buildScenariosPage(); break;
    default: break;
    }
}

void VXCampaignDialog::buildSplashPage()
{
    auto* splash = new HVLabel(this, "textDialogContent");
    QPixmap picture;
    // If the picture cannot be loaded the label stays empty, and the page still works through its
    // buttons.
    if (HVPixmapFactory::instance()->loadPixmap("splashscreen_campaign", HVPixmapFactory::kGeneralImage, picture,
                                                QString()))
        splash->setPixmap(picture);
    setupTwoButtons(splash, "Exit", "Campaigns");
    // The signal exists without an argument and with an int, so the overload has to be named.
    connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &VXCampaignDialog::exitPressed);
    connect(this, qOverload<>(&HVGenericDialog::rightButtonClicked), this, &VXCampaignDialog::campaignsPressed);
}

// The list is created here but not put into the layout, because the scenarios page places the
// difficulty row above it. Each caller adds the list itself.
QWidget* VXCampaignDialog::makeListContent()
{
    auto* content = new QWidget(this);
    content->setObjectName("textDialogContent");
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    mCampaignList = new VXCampaignList(content, "campaignList");
    return content;
}

void VXCampaignDialog::buildCampaignsPage()
{
    QWidget* content = makeListContent();
    content->layout()->addWidget(mCampaignList);
    // The list is told its campaign before it is filled: 0 on this page, the chosen campaign's id
    // on the scenarios page.
    mCampaignList->setCampaignID(0);
    mCampaignList->populate();
    setupTwoButtons(content, "Back", "Begin");
    // Executing an entry in the list and pressing "Begin" lead to the same slot.
    connect(mCampaignList, qOverload<>(&HVCategoryList::categoryExecuted), this,
            &VXCampaignDialog::enterCampaignPressed);
    connect(this, qOverload<>(&HVGenericDialog::rightButtonClicked), this, &VXCampaignDialog::enterCampaignPressed);
    connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &VXCampaignDialog::backFromCampaignPressed);
}

void VXCampaignDialog::buildScenariosPage()
{
    QWidget* content = makeListContent();
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    row->setContentsMargins(5, 5, 5, 5);
    auto* label = new HVLabel(content, "difficultyChoiceLabel");
    label->setText(campaignText("Difficulty:"));
    row->addWidget(label);
    auto* difficulty = new HVDropDownButton(content, "diffDrop");
    difficulty->setShowSelection(true);
    const char* const names[] = {"Ensign", "Lieutenant", "Captain", "Admiral"};
    // The item values run from 1 while the names are indexed from 0, so value 3 shows names[2],
    // "Captain", which matches kDefaultDifficulty.
    for (int value = 1; value <= 4; ++value)
        difficulty->insertItem(campaignText(names[value - 1]), value);
    // The difficulty the next scenario is played at, a captain's while none
    // is stored: showing the first item, "Ensign", would tell the player a
    // difficulty the game does not use.
    const int stored = storedDifficulty();
    // The selection is made without a signal and before the connection below, so merely opening
    // the page writes nothing to the settings.
    difficulty->itemSelectedNoEmission(difficulty->hasItem(stored) ? stored : kDefaultDifficulty);
    row->addWidget(difficulty);
    row->addStretch(1);
    // The cast relies on makeListContent giving the content a QVBoxLayout; another layout type
    // there would break it.
    auto* layout = static_cast<QVBoxLayout*>(content->layout());
    layout->addLayout(row);
    layout->addWidget(mCampaignList);
    mCampaignList->setCampaignID(mCampaignID);
    mCampaignList->populate();
    setupTwoButtons(content, "Back", "Begin");
    connect(difficulty, qOverload<int>(&HVDropDownButton::valueChanged), this,
            &VXCampaignDialog::handleDifficultyChanged);
    connect(mCampaignList, qOverload<>(&HVCategoryList::categoryExecuted), this,
            &VXCampaignDialog::enterScenarioPressed);
    connect(this, qOverload<>(&HVGenericDialog::rightButtonClicked), this, &VXCampaignDialog::enterScenarioPressed);
    connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &VXCampaignDialog::backFromScenarioPressed);
}

// The steps keep an order: the frame first, then the campaign id and page number, then buildPage,
// which reads both. The new dialog gets this one's parent, not this one, so it survives when this
// dialog is deleted. This one is closed last, once its successor is on the screen.
void VXCampaignDialog::openPage(int page, const QString& title, int32_t campaignID)
{
    auto* next = new VXCampaignDialog(parentWidget(), "campaignDialog");
    next->setDialogTitle(title);
    next->buildFrame();
    if (page == kScenariosPage)
        next->setCampaignID(campaignID);
    next->setPage(page);
    next->buildPage();
    if (sMainWindow)
        sMainWindow->centerWidget(next, false);
    next->show();
    closeDialog();
}

void VXCampaignDialog::exitPressed()
{
    closeDialog();
}

void VXCampaignDialog::campaignsPressed()
{
    openPage(kCampaignsPage, campaignText("Campaigns"));
}

void VXCampaignDialog::backFromCampaignPressed()
{
    openPage(kSplashPage, campaignText("Campaign Games"));
}

void VXCampaignDialog::enterCampaignPressed()
{
    // The id picked here goes through openPage into the next dialog's mCampaignID, which later
    // finds the scenarios and the campaign in launch.
    const int32_t id = mCampaignList->selectedId();
    const VXCampaign* campaign = mCampaignList->getCampaign(id);
    openPage(kScenariosPage, campaign ? QString::fromStdString(campaign->getTitle()) : QString(), id);
}

void VXCampaignDialog::backFromScenarioPressed()
{
    openPage(kCampaignsPage, campaignText("Campaigns"));
}

void VXCampaignDialog::enterScenarioPressed()
{
    const int32_t id = mCampaignList->selectedId();
    const VXCampaignScenario* scenario = mCampaignList->getScenario(mCampaignID, id);
    // Without a scenario for the selected id the press does nothing and the page stays open.
    if (!scenario)
        return;
    if (scenario->getPrologue().empty())
        launch(id, false);
    else
        showPrologue(id, scenario->getPrologue());
}

// This dialog stays open behind the prologue, because startScenario needs its campaign list to
// find the scenario again. The scenario's id is stored as the prologue dialog's id and comes back
// as the argument of the int signal.
void VXCampaignDialog::showPrologue(int32_t scenarioID, const std::string& prologue)
{
    auto* dialog = new HVGenericDialog(sMainWindow, "prologueDialog", Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDialogTitle(campaignText("Prologue"));
    dialog->setDialogID(scenarioID);
    dialog->buildFrame();
    auto* text = new HVTextEdit(dialog, "prologueText");
    text->setReadOnly(true);
    QPalette colours = text->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, QColor("#eeeeee"));
    text->setPalette(colours);
    // Rich text treats a plain line feed as a space, so each one gets a break: "a\nb" becomes
    // "a<br>\nb".
    text->setText(QString::fromStdString(prologue).replace("\n", "<br>\n"));
    const int frame = 2 * text->frameWidth();
    // The wrap width has to be set before the height is asked for, or the height would not match
    // the wrapped text. With a frame width of 1 the text gets 350 - 2 = 348.
    text->document()->setTextWidth(kPrologueWidth - frame);
    const int needed = static_cast<int>(std::ceil(text->document()->size().height())) + frame;
    // A needed height of 120 gives 300, 450 stays 450, and 900 is cut to 600, where the text
    // scrolls.
    text->setMinimumSize(kPrologueWidth, std::clamp(needed, kPrologueHeight, kPrologueMostHeight));
    dialog->setupTwoButtons(text, campaignText("Cancel"), campaignText("Begin"));
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), dialog, &QWidget::close);
    // Both overloads of the right button are used: this one closes the dialog, the int one starts
    // the scenario. Deletion on close is deferred to the event loop, so the dialog still exists
    // while both are handled.
    connect(dialog, qOverload<>(&HVGenericDialog::rightButtonClicked), dialog, &QWidget::close);
    connect(dialog, qOverload<int>(&HVGenericDialog::rightButtonClicked), this, &VXCampaignDialog::startScenario);
    if (sMainWindow)
        sMainWindow->centerWidget(dialog, false);
    dialog->show();
}

void VXCampaignDialog::startScenario(int scenarioID)
{
    launch(scenarioID, true);
}

// The scenario and campaign are looked up by id, and both are checked before the running game is
// stopped, so a failed lookup leaves that game alone.
void VXCampaignDialog::launch(int32_t scenarioID, bool withPrologue)
{
    const VXCampaignScenario* scenario = mCampaignList->getScenario(mCampaignID, scenarioID);
    const VXCampaign* campaign = mCampaignList->getCampaign(mCampaignID);
    if (!scenario || !campaign)
        return;
    // An earlier game that is still the current one would otherwise run on
    // beside the new one, and nothing would delete it.
    VXMainController::stopRunningController();
    // Options, prologue, script and progress data are all handed over before startGame. After a
    // successful start this dialog keeps no pointer to the controller; only on failure is it
    // deleted here.
    auto* controller = new VXMainController;
    controller->setGameOption(kDifficultyOption, storedDifficulty());
    if (withPrologue)
        controller->addCenterMessage(scenario->getPrologue());
    controller->loadTutorialDB(scenario->getMainControllerScript());
    controller->setCampaignProgressKey(campaign->getAccountKey());
    // The scenario's id is the value recorded as progress, under the key of its campaign.
    controller->setCampaignProgressValue(scenarioID);
    if (!controller->startGame()) {
        // The controller has told the player why; nothing of it stays.
        delete controller;
        return;
    }
    // The title is set only once the game has started, and is left out when there is no galaxy
    // card.
    if (VXCard* galaxy = controller->getGalaxy()) {
        ValueData title;
        title.setString(scenario->getTitle());
        galaxy->setProperty(kScenarioTitleKey, title);
    }
}

// Written to the account's settings at once, which is where launch reads it.
void VXCampaignDialog::handleDifficultyChanged(int difficulty)
{
    HVSettings::instance()->writeAccountEntry(kDifficultySetting, difficulty);
}

#include "moc_vxcampaigndialog.cpp"
