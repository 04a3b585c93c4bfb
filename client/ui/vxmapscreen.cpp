/*
 * Builds the hub screen in three columns and turns its buttons into lobby joins, screen changes,
 * dialogs or web pages. The constant tables drive it: the build methods make one button per row
 * and give it the row's id, and the click and hover handlers use that id to find what to do or
 * show. Hovering shares two members, the hovered button's id and the id of a delayed-leave timer,
 * which decide when the description box disappears. buildScreen must run before the hover
 * handlers, since it creates the labels they change. The last dialog opened is kept in a static,
 * so a later hub screen can reopen it.
 */
#include "client/ui/vxmapscreen.h"

#include "client/ui/vxcampaigndialog.h"
#include "client/ui/vxcreatepracticegamedialog.h"
#include "client/ui/vxmainwindow.h"
#include "client/widgets/vxmsracebutton.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hvlaunchservice.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/ui/hvmainwindow.h"
#include "common/ui/screenhistoryentry.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtextedit.h"
#include "common/widgets/hvwidgetutils.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QPalette>
#include <QTimerEvent>

#include <array>

namespace {

constexpr int kHubMemberRole = 1;
constexpr const char* kHubTile = "tile_stars";
constexpr const char* kHubNoSelection = "vx_noselection";
// The closing slash is needed: page paths are appended without a separator.
constexpr const char* kHubSitePrefix = "https://www.vexhall.example/";

// One row of the lobby menu. The label stands on the button, while title, description and picture
// appear when the mouse enters it. The texts are only marked for translation here and stay in the
// source language until mapTr looks them up.
struct HubLobbyButton
{
    int id;
    const char* label;
    const char* title;
    const char* picture;
    const char* description;
};

// In the order the buttons stand in the column.
constexpr std::array kLobbyButtons = {
    HubLobbyButton{VXMapScreen::kCasualButton, QT_TRANSLATE_NOOP("VXMapScreen", "Casual Games"),
                    QT_TRANSLATE_NOOP("VXMapScreen", "Casual Games Lobby"), "vx_gameslobby",
                    QT_TRANSLATE_NOOP("VXMapScreen", "Challenge other players to non-rated games. Multiple play "
                                                     "formats and point-handicap options let you customize your "
                                                     "games.")},
    HubLobbyButton{VXMapScreen::kTournamentButton, QT_TRANSLATE_NOOP("VXMapScreen", "Tournaments"),
                    QT_TRANSLATE_NOOP("VXMapScreen", "Tournaments Lobby"), "vx_tournamentslobby",
                    QT_TRANSLATE_NOOP("VXMapScreen", "Compete in Constructed, Sealed and Draft tournaments. Check "
                                                     "the Event Schedule for details on organized tournaments!")},
    HubLobbyButton{VXMapScreen::kCampaignButton, QT_TRANSLATE_NOOP("VXMapScreen", "Campaigns"),
                    QT_TRANSLATE_NOOP("VXMapScreen", "Campaigns and Tutorials"), "vx_campaigns",
                    QT_TRANSLATE_NOOP("VXMapScreen", "Explore the Vexhall universe in single-player missions or "
                                                     "learn the basics of the game in guided tutorials.")},
    HubLobbyButton{VXMapScreen::kPracticeButton, QT_TRANSLATE_NOOP("VXMapScreen", "Practice Mode"),
                    QT_TRANSLATE_NOOP("VXMapScreen", "Practice Mode"), "vx_campaigns",
                    QT_TRANSLATE_NOOP("VXMapScreen", "Test one of your decks against a basic AI opponent.")},
    HubLobbyButton{VXMapScreen::kDeckBuilderButton, QT_TRANSLATE_NOOP("VXMapScreen", "Deck Builder"),
                    QT_TRANSLATE_NOOP("VXMapScreen", "Deck Builder"), "vx_deckbuilder",
                    QT_TRANSLATE_NOOP("VXMapScreen", "Construct a deck for use in casual games and tournaments. Use "
                                                     "a wide array of filters, search tools and deck statistic "
                                                     "charts to help you make the perfect deck.")},
    HubLobbyButton{VXMapScreen::kCollectionButton, QT_TRANSLATE_NOOP("VXMapScreen", "Collection"),
                    QT_TRANSLATE_NOOP("VXMapScreen", "Collection Manager"), "vx_collection",
                    QT_TRANSLATE_NOOP("VXMapScreen", "View your cards, packs and other tradable items. Here you can "
                                                     "set which cards you'd like to make available for trade.")},
    HubLobbyButton{VXMapScreen::kTradeButton, QT_TRANSLATE_NOOP("VXMapScreen", "Trade"),
                    QT_TRANSLATE_NOOP("VXMapScreen", "Trade Lobby"), "vx_tradelobby",
                    QT_TRANSLATE_NOOP("VXMapScreen", "Trade cards, packs and event passes with other players in a "
                                                     "secure trading system.")},
};

struct HubNamedId
{
    const char* name;
    int id;
};

// Each name serves four uses: button text, object name, the end of the button's picture name and,
// in lower case, the page's settings key and default address. Changing a spelling therefore
// changes which picture and which setting are looked up. The ids link a clicked button back to its
// row.
constexpr std::array kHubRaces = {
    HubNamedId{"Android", 20018}, HubNamedId{"Clave", 20019}, HubNamedId{"Ferrier", 20020}, HubNamedId{"Human", 20021},
    HubNamedId{"Ixa", 20022},     HubNamedId{"Kej", 20023},   HubNamedId{"Omior", 20026},   HubNamedId{"Silica", 20017},
    HubNamedId{"Thrass", 20024},  HubNamedId{"Zhikanii", 20025},
};

// Here the number goes into the settings key and the name only into the default address, so
// renaming a set keeps a stored page setting.
constexpr std::array kHubLoreSets = {HubNamedId{"Firstlight", 1}, HubNamedId{"Breachfall", 2}, HubNamedId{"Riotwake", 3}};

// The context must equal the one in the table's QT_TRANSLATE_NOOP marks, or no translation is
// found and the source text comes back.
QString mapTr(const char* text)
{
    return QCoreApplication::translate("VXMapScreen", text);
}

// Returns a pointer into the constant table, so the caller doesn't own it, or null for an id
// without a row; both hover users test for that.
const HubLobbyButton* findLobbyButton(int id)
{
    for (const HubLobbyButton& button : kLobbyButtons)
        if (button.id == id)
            return &button;
    return nullptr;
}

// A template because the race and lore tables are arrays of different lengths and thus different
// types.
template <typename Table>
const HubNamedId* findHubEntry(const Table& table, int id)
{
    for (const HubNamedId& entry : table)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// The pixmap starts out null and the lookup's outcome is not reported, so a caller that wants to
// paint on the result has to test isNull(), as descriptionPixmap does.
QPixmap hubPixmap(const QString& name, const QWidget* widget)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(name, HVPixmapFactory::kGeneralImage, pixmap, widget);
    return pixmap;
}

void setHubTile(QWidget* widget)
{
    HVWidgetUtils::setBackgroundPixmap(widget, hubPixmap(kHubTile, widget));
}

// A stored setting takes precedence over the built-in address, so pages can be redirected without
// a new build.
QString hubPageSetting(const QString& key, const QString& defaultAddress)
{
    return HVSettings::instance()->readEntry(key, defaultAddress);
}

// The title is set before build(). Adding a page to the panel's stack and activating it is left to
// the caller.
HVContainerBG* addHubPanel(QWidget* parent, const char* name, const QString& title)
{
    auto* panel = new HVContainerBG(parent, name, false);
    panel->setPanelTitle(title);
    panel->build();
    return panel;
}

// The layout has no parent yet. The caller must add it to another layout, which then owns it.
QBoxLayout* newHubColumn(int spacing)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

} // namespace

// Static because the screen that opened the dialog is gone by the time the next one wants to
// reopen it.
int VXMapScreen::sLastDialogChoice = 0;

VXMapScreen::VXMapScreen(QWidget* parent, const char* name) : HVScreen(parent, name, {}) {}

bool VXMapScreen::historyEntry(ScreenHistoryEntry& entry) const
{
    entry = ScreenHistoryEntry(kHistoryKind, 0, tr("Main Menu"));
    return true;
}

void VXMapScreen::buildScreen()
{
    setHubTile(this);
    auto* screenLayout = new QHBoxLayout(this);
    screenLayout->setContentsMargins(10, 10, 10, 10);
    screenLayout->setSpacing(10);
    buildLeftColumn(screenLayout);
    buildCentreColumn(screenLayout);
    buildRightColumn(screenLayout);
    createTournamentMonitor();
    addToHistory();
    // Replays the click that opened the last dialog. It comes last, when the screen the dialog is
    // centred on has its contents. In this code only the campaign and practice openers record a
    // choice, so the replay doesn't join a lobby.
    if (mReturnToCampaigns)
        handleLobbyButtonClicked(sLastDialogChoice);
}

void VXMapScreen::buildLeftColumn(QBoxLayout* screenLayout)
{
    QBoxLayout* column = newHubColumn(8);
    screenLayout->addLayout(column);

    HVContainerBG* motdFrame = addHubPanel(this, "motdFrame", tr("Message of the Day"));
    motdFrame->setFixedSize(300, 270);
    auto* motd = new HVTextEdit(motdFrame, "motdText");
    motd->setReadOnly(true);
    motd->setAcceptRichText(true);
    motd->setFrameShape(QFrame::NoFrame);
    QPalette palette = motd->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, QColor("#eeeeee"));
    motd->setPalette(palette);
    QFont font = motd->font();
    // A size in pixels keeps the text independent of the display's resolution setting, in line
    // with the panel's fixed pixel size.
    font.setPixelSize(13);
    motd->setFont(font);
    // The cast gives null when there is no main window or it is of another class; the panel then
    // stays without text.
    auto* window = qobject_cast<VXMainWindow*>(sMainWindow);
    if (window) {
        // Both steps are needed: a message that came before this screen was built is read now, a
        // later one arrives through the signal. With the text widget as the connection's context,
        // Qt drops the connection when the widget is destroyed.
        motd->setText(window->getMotd());
        connect(window, &VXMainWindow::motdUpdated, motd, [motd](const QString& text) { motd->setText(text); });
    }
    // The launch service opens only web addresses and logs the others.
    connect(motd, &HVTextEdit::linkClicked, motd,
            [motd](const QString& address) { HVLaunchService::instance()->openURL(address, motd); });
    motdFrame->addWidgetToStack(motd, 0);
    motdFrame->setActiveWidgetInStack(0);
    column->addWidget(motdFrame);

    HVContainerBG* loreFrame = addHubPanel(this, "loreFrame", tr("Races and Lore"));
    auto* lorePanel = new QWidget(loreFrame);
    lorePanel->setObjectName("lorePanel");
    setHubTile(lorePanel);
    auto* loreLayout = new QHBoxLayout(lorePanel);
    loreLayout->setContentsMargins(6, 6, 6, 6);
    loreLayout->setSpacing(6);
    // A spacing of -1 leaves the value unset, so the column inherits the 6 pixels of the
    // surrounding layout once it is added there.
    QBoxLayout* raceColumn = newHubColumn(-1);
    for (const HubNamedId& race : kHubRaces)
        addRaceButton(lorePanel, raceColumn, race.name, race.id);
    raceColumn->addStretch(1);
    loreLayout->addLayout(raceColumn);
    QBoxLayout* loreColumn = newHubColumn(-1);
    for (const HubNamedId& lore : kHubLoreSets)
        addLoreButton(lorePanel, loreColumn, lore.name, lore.id);
    loreColumn->addStretch(1);
    loreLayout->addLayout(loreColumn);
    loreFrame->addWidgetToStack(lorePanel, 0);
    loreFrame->setActiveWidgetInStack(0);
    // With the only stretch factor in the column, this frame takes the height that the fixed 270
    // pixels of the message panel leave over.
    column->addWidget(loreFrame, 1);
}

void VXMapScreen::buildCentreColumn(QBoxLayout* screenLayout)
{
    QBoxLayout* column = newHubColumn(8);
    // The side columns are added without a stretch factor, so spare screen width goes to this one.
    screenLayout->addLayout(column, 1);

    auto* title = new HVLabel(this, "titleLabel");
    title->setAlignment(Qt::AlignCenter);
    title->setPixmap(hubPixmap("ml_title", this));
    column->addWidget(title);

    auto* navFrame = new HVContainerBG(this, "navFrame", false);
    // The title-bar layout has to be requested before build(). The result is still tested below,
    // and without a layout the panel simply has no link buttons.
    navFrame->setWantsExtraLayout(true);
    navFrame->build();
    // The link buttons stand in the panel's title bar.
    if (QBoxLayout* links = navFrame->extraLayout()) {
        links->setSpacing(5);
        // This stretch and the one after the last button share the spare width and so centre the
        // links.
        links->addStretch(1);
        addLinkButton(navFrame, links, tr("Strategies"), &VXMapScreen::goToStrategies);
        addLinkButton(navFrame, links, tr("Articles"), &VXMapScreen::goToArticles);
        addLinkButton(navFrame, links, tr("FAQ/Help"), &VXMapScreen::goToFAQHelp);
        addLinkButton(navFrame, links, tr("Preferences"), &VXMapScreen::goToPreferences);
        links->addStretch(1);
    }
    auto* navPanel = new QWidget(navFrame);
    navPanel->setObjectName("navPanel");
    setHubTile(navPanel);
    auto* pictures = new QHBoxLayout(navPanel);
    pictures->setContentsMargins(2, 2, 2, 2);
    pictures->setSpacing(4);
    pictures->addStretch(1);
    for (const char* picture : {"ml_picture_001", "ml_picture_002", "ml_picture_003", "ml_picture_004"})
        addPicture(navPanel, pictures, picture);
    pictures->addStretch(1);
    navFrame->addWidgetToStack(navPanel, 0);
    navFrame->setActiveWidgetInStack(0);
    column->addWidget(navFrame);

    auto* lobbiesFrame = new HVFrameBox(this, "lobbiesFrame", "trim_with_bg");
    auto* frameLayout = new QVBoxLayout(lobbiesFrame);
    frameLayout->setContentsMargins(12, 12, 12, 12);
    frameLayout->setSpacing(0);
    // The gaps add to the frame's margins: the panel starts 12 + 11 = 23 pixels below the top edge
    // but only 12 from the sides.
    frameLayout->addSpacing(11);
    auto* lobbiesPanel = new QWidget(lobbiesFrame);
    lobbiesPanel->setObjectName("lobbiesPanel");
    setHubTile(lobbiesPanel);
    frameLayout->addWidget(lobbiesPanel, 1);
    frameLayout->addSpacing(11);
    auto* panelLayout = new QVBoxLayout(lobbiesPanel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    buildLobbyPanel(lobbiesPanel, panelLayout);
    column->addWidget(lobbiesFrame, 1);
}

void VXMapScreen::buildLobbyPanel(QWidget* parent, QBoxLayout* layout)
{
    auto* content = new QHBoxLayout;
    content->setObjectName("lobbyContentLayout");
    content->setSpacing(0);
    layout->addLayout(content);
    auto* menu = new QVBoxLayout;
    menu->setObjectName("lobbyMenuLayout");
    menu->setSpacing(4);
    for (const HubLobbyButton& button : kLobbyButtons)
        addLobbyButton(button.id, mapTr(button.label), parent, menu);
    menu->addStretch(1);
    content->addLayout(menu);
    // Keeps the menu at the left edge and pushes the description column to the right.
    content->addStretch(1);
    auto* fluff = new QVBoxLayout;
    fluff->setObjectName("lobbyFluffLayout");
    fluff->setSpacing(0);
    content->addLayout(fluff);

    const QPixmap box = hubPixmap("description_box", this);
    mDescriptionLabel = new HVLabel(parent, "descriptionBox");
    mDescriptionLabel->setPixmap(box);
    mDescriptionLabel->hide();
    fluff->addWidget(mDescriptionLabel);
    // Hidden widgets take no room in a Qt layout. This spacer is as wide as the description box,
    // so the column keeps its width while the box is hidden, and the picture does not shift when
    // it appears.
    fluff->addSpacerItem(new QSpacerItem(box.width(), 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    fluff->addStretch(1);
    // Standing below the stretch, the picture stays at the bottom of the column whether or not the
    // box above it is shown.
    mPictureLabel = new HVLabel(parent, "vexhallImage");
    mPictureLabel->setPixmap(hubPixmap(kHubNoSelection, this));
    fluff->addWidget(mPictureLabel, 0, Qt::AlignHCenter);
    fluff->addSpacing(4);
}

void VXMapScreen::buildRightColumn(QBoxLayout* screenLayout)
{
    QBoxLayout* column = newHubColumn(8);
    screenLayout->addLayout(column);

    auto* logoutFrame = new HVFrameBox(this, "logoutFrame", "trim");
    logoutFrame->loadPixmap("stretch_panel_fill", HVPixmapFactory::kGeneralImage);
    logoutFrame->setFixedSize(150, 70);
    auto* logoutLayout = new QHBoxLayout(logoutFrame);
    logoutLayout->setContentsMargins(12, 12, 12, 12);
    auto* logout = new HVPushButton(logoutFrame, "logoutButton");
    logout->setPixmapName("button_sm");
    logout->setText(tr("Log Out"));
    connect(logout, &QAbstractButton::clicked, this, &VXMapScreen::handleLogOutClicked);
    logoutLayout->addWidget(logout);
    column->addWidget(logoutFrame);

    auto* techFrame = new HVFrameBox(this, "techFrame", "trim");
    auto* techLayout = new QVBoxLayout(techFrame);
    techLayout->setContentsMargins(13, 13, 13, 13);
    techLayout->setSpacing(4);
    for (const char* tech : {"ml_tech_order", "ml_tech_mind", "ml_tech_life", "ml_tech_cyber", "ml_tech_entropy"})
        addPicture(techFrame, techLayout, tech);
    // The frame and the stretch after it both have factor 1, so they divide the height left under
    // the log-out frame.
    column->addWidget(techFrame, 1);
    column->addStretch(1);
}

// The id is what the click and enter signals carry to the handlers, so it must be one that
// kLobbyButtons and the switch in handleLobbyButtonClicked know. The leave signal carries none,
// which is why the hovered id is kept in a member.
void VXMapScreen::addLobbyButton(int id, const QString& label, QWidget* parent, QBoxLayout* layout)
{
    auto* button = new HVPushButton(parent, nullptr);
    button->setObjectName(QString("lobbyButton%1").arg(id));
    button->setPixmapName("ml_selection");
    setHubTile(button);
    button->setId(id);
    button->setTextOffset(QPoint(50, 0));
    button->setTextColor(Qt::white);
    button->setFontSize(18);
    button->setTextAlignment(kTextAlignLeft | kTextAlignVCenter);
    button->setText(label);
    button->setFixedWidth(200);
    connect(button, &HVPushButton::clickedWithButtonID, this, &VXMapScreen::handleLobbyButtonClicked);
    connect(button, &HVPushButton::mouseEnteredWithButtonID, this, &VXMapScreen::handleLobbyButtonEntered);
    connect(button, &HVPushButton::mouseLeft, this, &VXMapScreen::handleLobbyButtonLeft);
    layout->addWidget(button);
}

void VXMapScreen::addPicture(QWidget* parent, QBoxLayout* layout, const QString& pixmapName)
{
    // The picture's name is also the label's object name. The converted bytes are a temporary that
    // lives only until this statement ends.
    auto* picture = new HVLabel(parent, pixmapName.toUtf8().constData());
    picture->setPixmap(hubPixmap(pixmapName, this));
    layout->addWidget(picture);
}

void VXMapScreen::addRaceButton(QWidget* parent, QBoxLayout* layout, const QString& raceName, int raceId)
{
    auto* button = new VXMSRaceButton(parent, raceName.toUtf8().constData());
    button->setId(raceId);
    button->setTextColor(Qt::black);
    button->setFontSize(16);
    button->setTextAlignment(kTextAlignRight | kTextAlignVCenter);
    // The two trailing spaces hold the right-aligned text off the button's edge.
    button->setText(raceName + "  ");
    // The name keeps its capital here, "button_race_Human" for instance, unlike the lower-case
    // form in racePage.
    button->setRacePixmapName("button_race_" + raceName);
    connect(button, &HVPushButton::clickedWithButtonID, this, &VXMapScreen::handleRaceButtonClicked);
    layout->addWidget(button);
}

void VXMapScreen::addLoreButton(QWidget* parent, QBoxLayout* layout, const QString& label, int id)
{
    auto* button = new HVPushButton(parent, label.toUtf8().constData());
    button->setId(id);
    button->setPixmapName("button_sm");
    button->setText(label);
    connect(button, &HVPushButton::clickedWithButtonID, this, &VXMapScreen::handleLoreButtonClicked);
    layout->addWidget(button);
}

void VXMapScreen::addLinkButton(QWidget* parent, QBoxLayout* layout, const QString& label,
                                void (VXMapScreen::*slot)())
{
    auto* button = new HVPushButton(parent, nullptr);
    // The object name is the translated label, so it differs between languages and is no fixed key
    // for finding the button.
    button->setObjectName(label);
    button->setPixmapName("button_lg");
    button->setText(label);
    // A null slot is allowed and gives a button that does nothing when clicked.
    if (slot)
        connect(button, &QAbstractButton::clicked, this, slot);
    layout->addWidget(button);
}

void VXMapScreen::handleLogOutClicked()
{
    HVChangeScreenEvent::send(VXMainWindow::kLogoutToLogin);
}

// Reached from a click and also from buildScreen, with the remembered choice. An id without a case
// is ignored. The three lobby cases pass group ids, of which 5 equals
// VXMainWindow::kTournamentGroup; they only send a request, while the deck builder and collection
// cases ask for a new screen at once.
void VXMapScreen::handleLobbyButtonClicked(int id)
{
    switch (id) {
    case kCasualButton: joinLobby(2); break;
    case kTournamentButton: joinLobby(5); break;
    case kTradeButton: joinLobby(3); break;
    case kDeckBuilderButton: HVChangeScreenEvent::send(VXMainWindow::kDeckBuilderScreen); break;
    case kCollectionButton: HVChangeScreenEvent::send(VXMainWindow::kCollectionScreen); break;
    case kCampaignButton: openCampaignDialog(); break;
    case kPracticeButton: openPracticeDialog(); break;
    default: break;
    }
}

// Sends the join request for the player's own account and leaves the hub in place; no screen
// change is sent from here. The command is a local object, so its address must not be used after
// this method returns.
void VXMapScreen::joinLobby(int groupId)
{
    LobbyCommand_Join join;
    join.setAccountID(HVSettings::getAccountID());
    join.setGroupID(groupId);
    join.setRole(kHubMemberRole);
    ClientApplication::instance()->sendCommand(&join);
}

// The order matters: the title is set before the frame is built, and the dialog is centred once
// its page exists, then shown. The choice is recorded for buildScreen to replay.
void VXMapScreen::openCampaignDialog()
{
    auto* dialog = new VXCampaignDialog(this, "campaignDialog");
    dialog->setDialogTitle(tr("Campaign Games"));
    dialog->buildFrame();
    dialog->buildPage();
    centerWidget(dialog, false);
    dialog->show();
    sLastDialogChoice = kCampaignButton;
}

// Same sequence as openCampaignDialog, except that no title is set here.
void VXMapScreen::openPracticeDialog()
{
    VXCreatePracticeGameDialog* dialog = VXMainWindow::createPracticeGameDialog(this, "createPracticeGameDialog");
    dialog->buildFrame();
    dialog->buildContents();
    centerWidget(dialog, false);
    dialog->show();
    sLastDialogChoice = kPracticeButton;
}

// -1 stands for no running timer, so this may be called at any time, also twice in a row.
void VXMapScreen::killLeaveTimer()
{
    if (mLeaveTimerId != -1)
        killTimer(mLeaveTimerId);
    mLeaveTimerId = -1;
}

// Draws the button's title and description into a fresh description box on each call. Without a
// box picture there is nothing to paint on and the null pixmap is returned; an id without a row
// gives the box with its red line and no text.
QPixmap VXMapScreen::descriptionPixmap(int id) const
{
    const HubLobbyButton* button = findLobbyButton(id);
    QPixmap box = hubPixmap("description_box", this);
    if (box.isNull())
        return box;
    {
        // The inner block ends the painter before the text engine starts on the same pixmap, as Qt
        // allows one active painter per paint device. The line covers rows 30 to 32, between the
        // title, which ends at row 29, and the description, which starts at row 35.
        QPainter painter(&box);
        painter.fillRect(QRect(10, 30, 248, 3), Qt::red);
    }
    HVTextEngine* engine = HVTextEngine::instance();
    const QRect whole = box.rect();
    // Both texts are drawn between beginRender and endRender, which must get the same pixmap and
    // rectangle.
    engine->beginRender(&box, whole);
    const QString title = button ? mapTr(button->title) : QString();
    const QString description = button ? mapTr(button->description) : QString();
    // A QRect made from two points includes both corners: this one is 257 - 10 + 1 = 248 pixels
    // wide, exactly the length of the red line, and 29 - 6 + 1 = 24 high.
    engine->drawText(title, 14, 2, &box, whole, QRect(QPoint(10, 6), QPoint(257, 29)), qRgb(0, 0, 0),
                     kTextAlignLeft | kTextAlignVCenter, 0, nullptr, true);
    engine->drawText(description, 11, 1, &box, whole, QRect(QPoint(10, 35), QPoint(257, 89)), qRgb(0, 0, 0),
                     kTextAlignLeft | kTextAlignTop | kTextWordBreak, 0, nullptr, true);
    engine->endRender(&box, whole);
    return box;
}

// Cancelling the pending leave lets the mouse move from one button to the next without the box
// vanishing in between: its contents are just replaced.
void VXMapScreen::handleLobbyButtonEntered(int id)
{
    mHoveredLobbyButton = id;
    killLeaveTimer();
    mDescriptionLabel->setPixmap(descriptionPixmap(id));
    if (mDescriptionLabel->isHidden())
        mDescriptionLabel->show();
    const HubLobbyButton* button = findLobbyButton(id);
    mPictureLabel->setPixmap(hubPixmap(button ? button->picture : "", this));
}

// Nothing is hidden yet. The timer is restarted from zero, so the delay counts from the latest
// leave.
void VXMapScreen::handleLobbyButtonLeft()
{
    mHoveredLobbyButton = -1;
    killLeaveTimer();
    mLeaveTimerId = startTimer(kLeaveDelayMilliseconds);
}

void VXMapScreen::handleLobbyButtonLeftAfterDelay()
{
    // Qt timers repeat until killed, so this one is stopped first to make it fire once.
    killLeaveTimer();
    // If a button is hovered by now, its description must stay.
    if (mHoveredLobbyButton != -1)
        return;
    mDescriptionLabel->hide();
    mPictureLabel->setPixmap(hubPixmap(kHubNoSelection, this));
}

void VXMapScreen::timerEvent(QTimerEvent* event)
{
    // While no timer runs the member is -1, which no Qt timer id equals, so other timers of the
    // screen go on to the base class.
    if (event->timerId() == mLeaveTimerId)
        handleLobbyButtonLeftAfterDelay();
    else
        HVScreen::timerEvent(event);
}

// Gives a null string for an id outside the table. For 20021 the name becomes "human": the key is
// kRacePageKey, a slash and "human", and the default path ends in "manual/races/human.html".
QString VXMapScreen::racePage(int raceId)
{
    const HubNamedId* race = findHubEntry(kHubRaces, raceId);
    if (!race)
        return QString();
    const QString name = QString(race->name).toLower();
    return hubPageSetting(QString("%1/%2").arg(kRacePageKey, name), QString("%1manual/races/%2.html").arg(kHubSitePrefix, name));
}

QString VXMapScreen::lorePage(int loreId)
{
    const HubNamedId* lore = findHubEntry(kHubLoreSets, loreId);
    if (!lore)
        return QString();
    // The number needs its own arg() call, since the form with several arguments takes only
    // strings. Id 2 gives a key ending in "/2" and a default path ending in
    // "archive/breachfall.html".
    return hubPageSetting(QString("%1/%2").arg(kLorePageKey).arg(loreId),
                       QString("%1archive/%2.html").arg(kHubSitePrefix, QString(lore->name).toLower()));
}

// Serves both the Strategies and the Articles link, so one setting redirects the two together.
QString VXMapScreen::archivePage()
{
    return hubPageSetting(kArchivePageKey, QString("%1archive/").arg(kHubSitePrefix));
}

QString VXMapScreen::faqPage()
{
    return hubPageSetting(kFaqPageKey, QString("%1archive/faq.html").arg(kHubSitePrefix));
}

void VXMapScreen::handleRaceButtonClicked(int raceId)
{
    HVLaunchService::instance()->openURL(racePage(raceId), this);
}

void VXMapScreen::handleLoreButtonClicked(int loreId)
{
    HVLaunchService::instance()->openURL(lorePage(loreId), this);
}

void VXMapScreen::goToStrategies()
{
    HVLaunchService::instance()->openURL(archivePage(), this);
}

void VXMapScreen::goToArticles()
{
    HVLaunchService::instance()->openURL(archivePage(), this);
}

void VXMapScreen::goToFAQHelp()
{
    HVLaunchService::instance()->openURL(faqPage(), this);
}

void VXMapScreen::goToPreferences()
{
    // showPreferences belongs to the platform's window class, so unlike the message of the day
    // this needs no cast, just a test that a window exists.
    if (sMainWindow)
        sMainWindow->showPreferences();
}

#include "moc_vxmapscreen.cpp"
