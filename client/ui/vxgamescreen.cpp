#include "client/ui/vxgamescreen.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxcardrep.h"
#include "client/kernel/vxgamedatasource.h"
#include "client/ui/vxmainwindow.h"
#include "client/widgets/vxelementdisplay.h"
#include "client/widgets/vxtexttogglebutton.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/textcleaning.h"
#include "common/lobby/lobby.h"
#include "common/networking/game_command/gamecommand_concedegame.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvmainwindow.h"
#include "common/ui/hvtextstylesheet.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvstaticcard.h"
#include "common/widgets/hvtextedit.h"
#include "rules/game/vxgame.h"

#include <QApplication>
#include <QGraphicsLineItem>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kBoardPage = 0;
constexpr int kSidePanelWidth = 251;
constexpr int kChatHeight = 205;
constexpr int kHandHeight = 205;
constexpr int kStatusHeight = 34;
// The target choice's prompt over the map: large, just below the band of
// the phase label and the player panels along the board's top.
constexpr int kTargetPromptPointSize = 16;
constexpr int kTargetPromptTop = 75;
constexpr int kZoomStep = 120;
constexpr int kFirstScreen = 1;
constexpr int kGameTextSize = 8;
constexpr int kHandCardSize = 1;
constexpr int kMozCardSize = 2;
constexpr int kGoFontSize = 14;

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QHBoxLayout* rowLayout(int margin)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(margin, margin, margin, margin);
    return layout;
}

} // namespace

VXGameScreen::VXGameScreen(QWidget* parent, const char* name, Qt::WindowFlags flags) : HVScreen(parent, name, flags)
{
    // The data source reaches the Go button before the screen is built.
    mGoButton = new HVPushButton(this, "goButton");
    mGoButton->setText(tr("Go"));
    mGoButton->setEnabled(false);
}

VXGameScreen::~VXGameScreen()
{
    if (mFilterInstalled)
        qApp->removeEventFilter(this);
    clearTargetLines();
    finishPlaymatCards();
    releasePrompts();
    // The data source the screen made, and its board, go before the
    // containers they fill.
    if (mPlayArea && mGameDataSource && mGameDataSource->parent() == mPlayArea)
        delete mGameDataSource.data();
    else if (mGameDataSource)
        mGameDataSource->setGameScreen(nullptr);
}

void VXGameScreen::setGameDataSource(VXGameDataSource* dataSource)
{
    mGameDataSource = dataSource;
    if (!dataSource)
        return;
    dataSource->setGameScreen(this);
    connectBattlesAndVotes();
    connectPrompts();
    connect(dataSource, &VXGameDataSource::addCardToHand, this, &VXGameScreen::handleAddCardToHand);
    connect(dataSource, &VXGameDataSource::removeCardFromHand, this, &VXGameScreen::handleRemoveCardFromHand);
    connect(dataSource, &VXGameDataSource::setCardTarget, this, &VXGameScreen::handleSetCardTarget);
    connect(dataSource, &VXGameDataSource::phaseTurnChange, this, &VXGameScreen::handlePhaseTurnChange);
}

void VXGameScreen::buildScreen()
{
    if (Lobby* lobby = LobbyService::instance()->getLobby(mGameID))
        ClientApplication::instance()->setLobby(lobby);
    mPlayArea = new QStackedWidget(this);
    mPlayArea->setObjectName("playArea");
    auto* dataSource = new VXGameDataSource(mPlayArea, "gameDS");
    buildBoard();
    setGameDataSource(dataSource);
    mGameCanvas->setDataSource(dataSource);
    mGameCanvas->rebuild();
    dataSource->dataChanged();
    connectBoard();
    mPlayArea->addWidget(mGameCanvas);
    mPlayArea->setCurrentIndex(kBoardPage);
    buildHand();
    mDisplayArea = new HVFrameBox(this, "displayArea", "bluewindow");
    setBackground(mDisplayArea, Qt::black);
    buildChat();
    mGameStatus = new HVTextEdit(mDisplayArea, "gameStatus");
    QFont statusFont = mGameStatus->font();
    statusFont.setPixelSize(10);
    mGameStatus->setFont(statusFont);
    mGameStatus->setReadOnly(true);
    mGameStatus->setFixedHeight(kStatusHeight);
    mGameStatus->setStyleSheet("background: black; color: white;");
    mGameStatus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mGoButton->setParent(mChatPanel);
    mGoButton->setPixmapName("button_sm");
    mGoButton->setFontSize(kGoFontSize);
    connect(mGoButton, &QPushButton::clicked, this, &VXGameScreen::handleGoButtonPressed);
    mTextToggle = new VXTextToggleButton(mChatPanel, "ttButton");
    mTextToggle->setPixmapName("texttoggle");
    connect(mTextToggle, &VXTextToggleButton::valueChanged, this, &VXGameScreen::handleTextToggleValueChanged);
    mDisplayArea->setFixedWidth(kSidePanelWidth);
    mChatFrame->setFixedSize(kSidePanelWidth, kChatHeight);
    mHandArea->setFixedHeight(kHandHeight);
    buildLayout();
    buildMozCard();
    connect(mHandContainer, qOverload<int>(&HVContainer::elementExecuted), this, &VXGameScreen::handleCardExecuted);
    connect(mHandContainer, qOverload<int>(&HVContainer::elementSelected), this,
            &VXGameScreen::handleHandCardSelected);
    connect(mHandContainer, &HVContainer::dragStarted, this, &VXGameScreen::handleDragStarted);
    connect(mHandContainer, &HVContainer::dragAndDropCompleted, this, &VXGameScreen::handleDragAndDropCompleted);
    connect(mHandContainer, &HVContainer::dragAndDropCancelled, this, &VXGameScreen::handleDragAndDropCancelled);
    connect(mHandContainer->getCanvasView()->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &VXGameScreen::handleHandAreaScrolled);
    connect(this, &HVScreen::resized, this, &VXGameScreen::handleResize);
    connect(mChatPanel, &HVChatPanel::linkClicked, this, &VXGameScreen::handleLinkClicked);
    if (mReturnLobbyID == 0 && mGameID != -1)
        mReturnLobbyID = computeReturnLobbyID();
    addToHistory();
    createTournamentMonitor();
    changeElementDisplay(0);
    mDisplayedElementID = -1;
    qApp->installEventFilter(this);
    mFilterInstalled = true;
}

void VXGameScreen::buildBoard()
{
    mGameCanvas = new HVCanvasContainer(mPlayArea);
    mGameCanvas->setObjectName("gameCanvas");
    mGameCanvas->buildCanvas();
    mGameCanvas->setHScrollBarMode(1);
    mGameCanvas->setVScrollBarMode(1);
    mGameCanvas->setBackgroundDragEnabled(true);
    mGameCanvas->getCanvasView()->setWheelAsSignal(true);
    mGameCanvas->setBackground("tile_stars2", 0);
    mGameCanvas->setFocusPolicy(Qt::WheelFocus);
    mGameCanvas->setFocus();
}

void VXGameScreen::connectBoard()
{
    VXGameDataSource* source = mGameDataSource;
    connect(mGameCanvas->getCanvasView(), &HVCanvasView::wheelRolled, this, &VXGameScreen::handleWheelRolled);
    connect(mGameCanvas, &HVContainer::backgroundDragMove, this, &VXGameScreen::handleBackgroundDragMove);
    connect(mGameCanvas, &HVContainer::backgroundDragCompleted, this, &VXGameScreen::handleBackgroundDragCompleted);
    connect(source, &VXGameDataSource::gameDebugStatusUpdated, this, &VXGameScreen::handleGameDebugStatusUpdated);
    connect(source, &VXGameDataSource::targetChoicePromptChanged, this,
            &VXGameScreen::handleTargetChoicePromptChanged);
    connect(source, &VXGameDataSource::updateHints, this, &VXGameScreen::handleUpdateHints);
    connect(source, &VXGameDataSource::elementExecuted, this, &VXGameScreen::handleCardExecuted);
    connect(source, &VXGameDataSource::addGameLogText, this, &VXGameScreen::addGameLogText);
    connect(source, &VXGameDataSource::elementDisplayShown, this, &VXGameScreen::changeElementDisplay);
    connect(source, &VXGameDataSource::showElementOnMap, this, &VXGameScreen::handleShowElementOnMap);
    connect(mGameCanvas, qOverload<int>(&HVContainer::elementSelected), this,
            &VXGameScreen::handlePlaymatElementSelected);
    connect(mGameCanvas, qOverload<>(&HVContainer::defaultSelected), this, &VXGameScreen::handlePlaymatSelected);
    connect(mGameCanvas, &HVCanvasContainer::buttonClicked, this, &VXGameScreen::handleCanvasButtonClicked);
    connect(mGameCanvas, qOverload<int, const QPoint&>(&HVContainer::elementExecuted), this,
            &VXGameScreen::handlePlaymatElementExecuted);
    connect(mGameCanvas, qOverload<const QPoint&>(&HVContainer::defaultExecuted), this,
            &VXGameScreen::handlePlaymatExecuted);
    connect(mGameCanvas, &HVContainer::dragAndDropCompleted, this, &VXGameScreen::handleDragAndDropCompleted);
    connect(mGameCanvas, &HVContainer::dragAndDropCancelled, this, &VXGameScreen::reportRefusedDrop);
}

void VXGameScreen::buildHand()
{
    mHandArea = new HVFrameBox(this, "handArea", "bluewindow");
    mHandContainer = new HVCanvasContainer(mHandArea);
    mHandContainer->setObjectName("handCardContainer");
    mHandHelper = new VXCardDataSourceHelper;
    mHandHelper->setCardSizeMode(kHandCardSize);
    mHandHelper->setDragFeedbackEnabled(false);
    connect(mGameDataSource, &VXGameDataSource::setCardTarget, mHandHelper,
            &VXCardDataSourceHelper::handleSetCardTarget);
    mHandDataSource = new HVCardDataSource(this);
    mHandDataSource->setObjectName("handDS");
    mHandContainer->setLayoutAlignment(Qt::AlignCenter);
    mHandContainer->setSpacing(QPoint(3, 0));
    mHandContainer->setMargin(QPoint(8, 0));
    mHandContainer->setScale(1.0f);
    mHandContainer->setLayoutStrategy(4);
    mHandDataSource->setHelper(mHandHelper);
    mHandDataSource->setOwnerScreen(this);
    mHandContainer->buildCanvas();
    // Fitted before the data source lays the hand out on a new width.
    connect(mHandContainer, &HVCanvasContainer::resized, this, &VXGameScreen::fitHandCards);
    mHandContainer->setDataSource(mHandDataSource);
    mHandContainer->setBackgroundColor(Qt::black);
    mHandContainer->setVScrollBarMode(1);
    mHandContainer->rebuild();
}

void VXGameScreen::buildChat()
{
    mChatFrame = new HVFrameBox(this, "chatFrame", "bluewindow");
    mChatPanel = new HVChatPanel(mChatFrame, "chatPanel", mGameID);
    mChatPanel->setFontSizeKey("/font/gameTextSize");
    mChatPanel->setDefaultFontSize(kGameTextSize);
    mChatPanel->setShowUserList(false);
    mChatPanel->buildPanel();
    mChatPanel->hideUserListHeader();
    mChatPanel->removeFrames();
    mChatPanel->setTextStyleSheet(&HVMainWindow::allTextStyleSheet());
    setBackground(mChatPanel, QColor("#80b0c3"));
}

void VXGameScreen::buildLayout()
{
    auto* screenLayout = new QHBoxLayout(this);
    screenLayout->setContentsMargins(5, 5, 5, 5);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(5, 5, 5, 5);
    screenLayout->addLayout(column, 1);
    QHBoxLayout* upper = rowLayout(0);
    QHBoxLayout* lower = rowLayout(0);
    column->addLayout(upper, 1);
    column->addLayout(lower);
    auto* boardColumn = new QVBoxLayout;
    boardColumn->addWidget(mPlayArea, 1);
    upper->addLayout(boardColumn, 1);
    auto* panelColumn = new QVBoxLayout;
    panelColumn->addWidget(mDisplayArea, 1);
    upper->addLayout(panelColumn);

    QHBoxLayout* displayLayout = rowLayout(8);
    mDisplayArea->setLayout(displayLayout);
    auto* displayColumn = new QVBoxLayout;
    displayColumn->setContentsMargins(0, 0, 0, 0);
    displayColumn->setSpacing(0);
    displayLayout->addLayout(displayColumn);
    mElementDisplayLayout = new QHBoxLayout;
    displayColumn->addLayout(mElementDisplayLayout, 1);
    displayColumn->addWidget(mGameStatus, 0);

    lower->addWidget(mHandArea, 1);
    lower->addWidget(mChatFrame, 0);
    QHBoxLayout* handLayout = rowLayout(8);
    handLayout->setSpacing(0);
    handLayout->addWidget(mHandContainer, 1);
    mHandArea->setLayout(handLayout);
    QHBoxLayout* chatLayout = rowLayout(8);
    chatLayout->addWidget(mChatPanel, 0);
    mChatFrame->setLayout(chatLayout);
    // A layout of their own at the end of the chat's input row, whose line
    // keeps the row's stretch: the toggle, Go and the stretch behind them.
    QHBoxLayout* buttons = rowLayout(0);
    buttons->setSpacing(5);
    buttons->addWidget(mTextToggle);
    buttons->addWidget(mGoButton);
    buttons->addStretch(1);
    mChatPanel->inputRow()->addLayout(buttons);
    createNavTabBar(screenLayout, 0);
}

void VXGameScreen::buildMozCard()
{
    auto* helper = new VXCardDataSourceHelper;
    helper->setCardSizeMode(kMozCardSize);
    mMozDataSource = new HVCardDataSource(this);
    mMozDataSource->setObjectName("tmpMozDS");
    mMozDataSource->setHelper(helper);
    mMozDataSource->setOwnerScreen(this);
    mMozCard = new HVStaticCard(this, "tmpMoz");
    mMozCard->setDataSource(mMozDataSource);
    mMozCard->move(15, 15);
    mMozCard->hide();
    connect(mMozCard, &HVLabel::clicked, this, &VXGameScreen::hideMoz);
}

VXGame* VXGameScreen::getGame() const
{
    return mGameDataSource ? mGameDataSource->getGame() : nullptr;
}

bool VXGameScreen::isObserver() const
{
    const VXGame* game = getGame();
    return game && game->isObserverMode();
}

void VXGameScreen::enableGoButton()
{
    mGoButton->setEnabled(!isObserver());
}

void VXGameScreen::disableGoButton()
{
    mGoButton->setEnabled(false);
}

void VXGameScreen::showExitButton()
{
    mGoButton->setText(tr("Exit"));
    mGoButton->setEnabled(true);
}

void VXGameScreen::handleGoButtonPressed()
{
    disableGoButton();
    if (mGameDataSource)
        mGameDataSource->handleButtonPressed(1);
}

int VXGameScreen::computeReturnLobbyID() const
{
    if (mReturnLobbyID > 1)
        return mReturnLobbyID;
    LobbyService* lobbies = LobbyService::instance();
    const Lobby* matchLobby = lobbies->getLobby(mGameID);
    const Lobby* lobby = matchLobby ? matchLobby->getContainer() : nullptr;
    if (!lobby)
        return 1;
    while (true) {
        const Lobby* up = lobby->getContainer();
        const int type = lobby->getLobbyType();
        if (!up || lobby == matchLobby || type == 0 || type == 1 || type == 3 || lobby->isLeague())
            return lobby->getGroupID();
        lobby = up;
    }
}

void VXGameScreen::leaveMatch(bool toCampaigns)
{
    ClientApplication* client = ClientApplication::instance();
    if (!client->getCurrentAccount()) {
        HVChangeScreenEvent::send(kFirstScreen, 0);
        return;
    }
    LobbyService* lobbies = LobbyService::instance();
    if (mGameID > 0)
        lobbies->leaveLobby(mGameID);
    // The hub that follows the lobby reopens the dialog the game came from.
    if (auto* window = qobject_cast<VXMainWindow*>(sMainWindow); toCampaigns && window)
        window->setReturnToCampaigns(true);
    lobbies->enterLobby(mReturnLobbyID);
    LobbyCommand_Join join;
    join.setAccountID(HVSettings::getAccountID());
    join.setGroupID(mReturnLobbyID);
    join.setRole(1);
    client->sendCommand(&join);
}

void VXGameScreen::returnToLobby()
{
    leaveMatch(false);
}

void VXGameScreen::returnToCampaignUI()
{
    leaveMatch(true);
}

void VXGameScreen::leaveScreen()
{
    LobbyService::instance()->leaveLobby(mGameID);
}

bool VXGameScreen::canLeave()
{
    if (!HVScreen::canLeave())
        return false;
    VXGame* game = getGame();
    if (!game || !game->isGameSetup() || game->isGameOver() || game->isObserverMode())
        return true;
    auto* dialog = new HVGenericDialog(this, nullptr, Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->buildFrame();
    dialog->setDialogTitle(tr("Warning"));
    dialog->setupMessage(tr("Leaving the game now will concede your game. Do you wish to concede?"), tr("No"),
                         tr("Yes"));
    centerWidget(dialog, false);
    // A dialog closed without an answer counts as "No". The screen, its
    // data source or the match may go while the dialog runs: a match that
    // went or ended meanwhile is left without conceding.
    const QPointer<VXGameScreen> alive(this);
    const int32_t gameID = game->getGameID();
    if (dialog->exec() != 2 || !alive)
        return false;
    game = getGame();
    if (!game || Game::findGame(gameID) != game || game->isGameOver())
        return true;
    if (game->isStandaloneGame()) {
        // No game service hears a standalone match's concession: the match
        // concedes itself, as the board's own concession does, so that the
        // other side wins and the match ends as it ends on the board.
        game->concede(mGameDataSource->getMyPlayerID());
    } else {
        GameCommand_ConcedeGame concede(game);
        concede.setPlayerID(mGameDataSource->getMyPlayerID());
        ClientApplication::instance()->sendCommand(&concede);
    }
    ClientApplication::instance()->setLeaveConfirmed(true);
    return true;
}

bool VXGameScreen::canDrag(int elementId, QObject* source, int extra) const
{
    if (!mGameDataSource || !mGameDataSource->isCard(elementId) || mGameDataSource->prepareCardDrag(elementId))
        return true;
    auto* rep = mHandDataSource ? dynamic_cast<VXCardRep*>(mHandDataSource->getRepForElement(elementId)) : nullptr;
    return rep && rep->getTargetID() != 0;
}

bool VXGameScreen::handleKey(int key)
{
    VXGameDataSource* source = mGameDataSource;
    switch (key) {
    case Qt::Key_Space:
        source->setPanOffset(QPoint(0, 0));
        source->setScrollPosition(QPoint(0, 0), false);
        source->setScaleFactor(1.0, false);
        source->performLayout();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: return true;
    case Qt::Key_Plus: source->zoomBy(kZoomStep); return true;
    case Qt::Key_Minus: source->zoomBy(-kZoomStep); return true;
    case Qt::Key_Escape:
        // The game menu opens inside the board's window: behind a dialog
        // that stands in front of it. Escape is then that dialog's.
        if (hasDialogInFront())
            return false;
        // The game menu has no loop of its own and takes no focus: Escape
        // while it shows is its Cancel, where the menu would open a second
        // menu over itself and never close.
        if (QWidget* menu = shownGameMenu()) {
            menu->close();
            return true;
        }
        source->handleDisplayMenu();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mChatPanel && mChatPanel->inputLine())
            mChatPanel->inputLine()->setFocus();
        return false;
    case Qt::Key_F5:
        if (source->isUIInteractionDisabled())
            return false;
        source->gatherFleetsAtLocation();
        return true;
    case Qt::Key_F9: source->setSkipBattleAnimations(true); return true;
    case Qt::Key_F10: source->setSkipToNextTurn(true); return true;
    default: return false;
    }
}

bool VXGameScreen::hasDialogInFront() const
{
    for (const QWidget* each : QApplication::topLevelWidgets()) {
        const QWidget* owner = each->parentWidget();
        if (each->windowType() == Qt::Dialog && each->isVisible() && owner && owner->window() == window())
            return true;
    }
    return false;
}

QWidget* VXGameScreen::shownGameMenu() const
{
    for (QWidget* menu : findChildren<QWidget*>("menuDialog", Qt::FindDirectChildrenOnly))
        if (menu->isVisible())
            return menu;
    return nullptr;
}

bool VXGameScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !mGameDataSource || watched->inherits("QLineEdit"))
        return HVScreen::eventFilter(watched, event);
    // A key pressed in another top-level window (a dialog of its own) is
    // that window's.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget->window() != window() && widget->window() != this))
        return HVScreen::eventFilter(watched, event);
    if (!handleKey(static_cast<QKeyEvent*>(event)->key()))
        return HVScreen::eventFilter(watched, event);
    event->accept();
    return true;
}

void VXGameScreen::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    QWidget* handView = mHandContainer ? static_cast<QWidget*>(mHandContainer->getCanvasView()) : nullptr;
    if (!handView || !handView->rect().contains(handView->mapFromGlobal(global))) {
        clearTargetLines();
        mSelectedHandCard = 0;
    }
    emit leftMouseButtonClicked(global);
}

void VXGameScreen::timerEvent(QTimerEvent* event)
{
    if (mPanTimerID != 0 && event->timerId() == mPanTimerID)
        applyPendingPan();
    else
        HVScreen::timerEvent(event);
}

void VXGameScreen::handlePhaseTurnChange(ePhaseID phase, int turn)
{
    if (phase == kPlanningPhase) {
        enableGoButton();
        return;
    }
    clearTargetLines();
    mCardTargets.clear();
    mSelectedHandCard = 0;
}

void VXGameScreen::handleGameDebugStatusUpdated(const QString& text)
{
    if (mGameStatus)
        mGameStatus->setText(text);
}

void VXGameScreen::handleTargetChoicePromptChanged(const QString& prompt)
{
    if (!mGameCanvas)
        return;
    if (prompt.isEmpty()) {
        if (mTargetPrompt)
            mTargetPrompt->hide();
        return;
    }
    if (!mTargetPrompt) {
        mTargetPrompt = new HVLabel(mGameCanvas, "targetPrompt");
        QFont font = mTargetPrompt->font();
        font.setPointSize(kTargetPromptPointSize);
        font.setBold(true);
        mTargetPrompt->setFont(font);
        mTargetPrompt->setAlignment(Qt::AlignCenter);
        mTargetPrompt->setStyleSheet("background: rgba(0, 0, 0, 200); color: #ffd24a; padding: 8px;");
        // The skin writes its labels with the text engine in its small black
        // letters; the prompt keeps its own large yellow ones.
        mTargetPrompt->ensurePolished();
        mTargetPrompt->setUseTextEngine(false);
        mTargetPrompt->setMouseEnabled(false);
        mTargetPrompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    mTargetPrompt->setText(prompt);
    const int width = std::min(mTargetPrompt->sizeHint().width(), mGameCanvas->width());
    mTargetPrompt->setGeometry((mGameCanvas->width() - width) / 2, kTargetPromptTop, width,
                               mTargetPrompt->sizeHint().height());
    mTargetPrompt->show();
    mTargetPrompt->raise();
}

void VXGameScreen::addGameLogText(const QString& text)
{
    if (!mChatPanel)
        return;
    QString markup = text;
    convertSymbolMarkup(markup);
    fixCp1252Characters(markup);
    mChatPanel->textReceived(QStringLiteral("<gamemsgtag>* ") + markup + QStringLiteral("</gamemsgtag>"));
}

void VXGameScreen::handleTextToggleValueChanged()
{
    if (!mChatPanel || !mTextToggle)
        return;
    switch (mTextToggle->getMode()) {
    case 1: mChatPanel->setTextStyleSheet(&HVMainWindow::chatOnlyStyleSheet()); break;
    case 2: mChatPanel->setTextStyleSheet(&HVMainWindow::gameTextOnlyStyleSheet()); break;
    default: mChatPanel->setTextStyleSheet(&HVMainWindow::allTextStyleSheet()); break;
    }
}

void VXGameScreen::handleResize()
{
    if (mGameDataSource)
        mGameDataSource->performLayout();
    // A narrower hand does not resize its canvas, which keeps the width of
    // the cards' last layout.
    fitHandCards();
}

#include "moc_vxgamescreen.cpp"
