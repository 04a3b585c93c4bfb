/*
 * Lays out the lobby screen from the lobby's id. The constructor merely blackens the background;
 * buildScreen does the rest, turning the id into a Layout and passing that to the panel builders.
 * The builders share the splitter, the match panel and the chat panel through members, so their
 * order counts: match panel, chat, then the right column, which hooks its user list into the chat.
 */
#include "client/ui/vxlobbyscreen.h"

#include "client/kernel/vxlobbydatasource.h"
#include "client/kernel/vxtournamentdatasource.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvstyle.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvcreategamebar.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvuserlistview.h"
#include "common/widgets/hvwidgetutils.h"

#include <QBoxLayout>
#include <QPalette>
#include <QSplitter>

namespace {

constexpr int kLobbySplitterHandle = 10;
// The culture picture is tiled from the frame's right edge.
constexpr int kFillFromRight = 2;

// A child widget does not paint its palette's window colour by itself, hence the auto fill.
void setLobbyBlack(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QBoxLayout* lobbyColumn()
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    return column;
}

} // namespace

VXLobbyScreen::VXLobbyScreen(QWidget* parent, const char* name, int lobbyId, Qt::WindowFlags flags)
    : HVLobbyScreen(parent, name, lobbyId, flags)
{
    setLobbyBlack(this);
}

// The values stand in the order of the struct: view toggle, create game bar, tutorial link,
// picture. The tutorial and guest lobbies get the link, while tournament, league and guild lobbies
// have neither toggle nor bar. An id not listed is laid out like the trade lobby, but with the
// games picture.
VXLobbyScreen::Layout VXLobbyScreen::layoutFor(int lobbyId)
{
    switch (lobbyId) {
    case kTradeLobby: return {true, true, false, "BG_tradelobby"};
    case kTutorialLobby:
    case kGuestLobby: return {true, true, true, "BG_gameslobby2"};
    case kTournamentLobby: return {false, false, false, "BG_tournamentslobby"};
    case kLeagueLobby:
    case kGuildLobby: return {false, false, false, "BG_gameslobby2"};
    default: return {true, true, false, "BG_gameslobby2"};
    }
}

HVLobbyDataSource* VXLobbyScreen::createLobbyDataSource(int lobbyId)
{
    // The tournament lobby is the one id with a data source of its own; the screen is passed as
    // first argument in both cases.
    if (lobbyId == kTournamentLobby)
        return new VXTournamentDataSource(this, nullptr);
    return new VXLobbyDataSource(this, nullptr);
}

void VXLobbyScreen::setParchment(HVCanvasContainer* container)
{
    container->setBackdrop("bg_gameslobby", true, true);
    container->setBackground("black", HVPixmapFactory::kGeneralImage);
    container->setMargin(QPoint(6, 15));
    container->setSpacing(QPoint(6, 15));
}

void VXLobbyScreen::adoptLobby()
{
    Lobby* lobby = LobbyService::instance()->getLobby(lobbyId());
    // Without a lobby object the application keeps its current lobby and the skin name stays as it
    // was.
    if (!lobby)
        return;
    ClientApplication::instance()->setLobby(lobby);
    ValueData skin;
    // The skin is taken over only when the property exists and holds a string.
    if (lobby->getSortValue(kSkinKey, skin) && skin.isStringValue())
        mSkinName = QString::fromStdString(skin.getValueAsString());
}

void VXLobbyScreen::buildScreen()
{
    // Done before the panels are built, so the skin name is known by the time they load their skin
    // pictures.
    adoptLobby();
    const Layout layout = layoutFor(lobbyId());
    mTutorialLink = layout.tutorialLink;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(5);
    QBoxLayout* left = lobbyColumn();
    // Stretch 4 here against 1 for the right column shares the width four to one, as far as the
    // size limits of the widgets allow.
    row->addLayout(left, 4);
    mSplitter = new QSplitter(Qt::Vertical, this);
    setLobbyBlack(mSplitter);
    mSplitter->setOpaqueResize(true);
    mSplitter->setHandleWidth(kLobbySplitterHandle);
    left->addWidget(mSplitter, 1);

    buildMatchPanel(layout);
    buildLobbyChat();
    buildRightColumn(row, layout);

    addToHistory();
    createNavTabBar(row, 0);
    createTournamentMonitor();
    applyStyle();
    connectViews();
    if (sEventSink)
        sEventSink->installEventFilter(this);
}

void VXLobbyScreen::buildMatchPanel(const Layout& layout)
{
    // Being the first child of the splitter makes this panel index 0, which the collapse and
    // stretch settings rely on.
    mMatchPanel = new HVContainerBG(mSplitter, "matchPanel", layout.viewToggle);
    mMatchPanel->setPanelTitle(lobbyName());
    mMatchPanel->build();
    mMatchPanel->setHelpTopic(helpTopic());
    mMatchPanel->showHelpButton();
    mSplitter->setCollapsible(0, false);
    buildMatchCanvas();
    if (!layout.createGameBar)
        return;
    // The creation hook may return null; the panel then simply has no bar.
    if (HVCreateGameBar* bar = createCreateGameBar()) {
        bar->setLobbyID(lobbyId());
        bar->setLobbyScreen(this);
        bar->setQuickJoinVisible(false);
        bar->build();
        mMatchPanel->insertWidget(bar, true);
    }
}

void VXLobbyScreen::buildLobbyChat()
{
    // Second child of the splitter, so index 1 in the calls below.
    mChatFrame = new HVFrameBox(mSplitter, "chatFrame", "trim");
    mChatFrame->loadPixmap("stretch_panel_fill", HVPixmapFactory::kSkinImage);
    // The chat keeps its height when the splitter is resized: the match
    // panel alone takes what the splitter gains or loses.
    mSplitter->setStretchFactor(0, 1);
    mSplitter->setStretchFactor(1, 0);
    mSplitter->setCollapsible(1, false);
    auto* frameLayout = new QHBoxLayout(mChatFrame);
    frameLayout->setContentsMargins(16, 16, 16, 16);
    mChatPanel = new HVChatPanel(mChatFrame, nullptr, lobbyId());
    // The users are listed in the right column instead of inside the chat.
    mChatPanel->setShowUserList(false);
    mChatPanel->buildPanel();
    mChatPanel->setFocus();
    QPixmap fill;
    HVPaintUtils::getPixmap("stretch_panel_fill", HVPixmapFactory::kSkinImage, fill, this);
    // The chat panel covers the frame's middle, so it gets the same fill picture to look like one
    // surface.
    HVWidgetUtils::setBackgroundPixmap(mChatPanel, fill);
    frameLayout->addWidget(mChatPanel);
}

void VXLobbyScreen::buildRightColumn(QBoxLayout* row, const Layout& layout)
{
    QBoxLayout* right = lobbyColumn();
    row->addLayout(right, 1);

    mFlavourFrame = new HVFrameBox(this, "cultureElement", "trim");
    mFlavourFrame->loadPixmap(layout.culturePicture, HVPixmapFactory::kGeneralImage);
    mFlavourFrame->setFillFlags(kFillFromRight);
    right->addWidget(mFlavourFrame, 1);

    auto* userPanel = new HVContainerBG(this, "userPanel", false);
    userPanel->setMinimumWidth(kUserPanelMinimumWidth);
    userPanel->setMaximumWidth(kUserPanelMaximumWidth);
    userPanel->setSmallTitle(true);
    userPanel->setPanelTitle(tr("Citizens"));
    userPanel->build();
    connect(this, &HVScreen::resized, userPanel, &HVContainerBG::handleResize);
    right->addWidget(userPanel, 0);

    // The list is made here but handed to the chat panel at the end, which is why the chat must
    // already have been built.
    auto* users = new HVUserListView(userPanel, "userListWidget");
    users->setFrameShape(QFrame::NoFrame);
    users->setHeaderHidden(true);
    users->setLobbyId(lobbyId());
    users->applyFontSize();
    if (HVStyle* style = HVStyle::instance())
        style->polishWidget(users);
    // The list is put at place 0 of the panel's stack and that place is then made the active one.
    userPanel->addWidgetToStack(users, 0);
    userPanel->setActiveWidgetInStack(0);
    mChatPanel->setUserListWidget(users);
}

#include "moc_vxlobbyscreen.cpp"
