/*
 * Runs the screen of one lobby: a match list above a chat panel, with joining, observing and trade
 * requests handled from it. buildScreen creates the widgets, and connectViews then wires them, so
 * it has to run before the slots that use them. Table and canvas share one data source, and
 * clicks, buttons and menu items end in joinMatch or observeMatch, which check the match before
 * opening a dialog or sending a command. Trade actions come in through eventFilter and are checked
 * for shape before a handler reads their arguments. Page choice and splitter share are kept per
 * lobby in the account's settings.
 */
#include "common/ui/hvlobbyscreen.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvlobbydatasource.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/textcleaning.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/match_command/matchcommand_selectdeck.h"
#include "common/networking/trade_command/tradecommand_accepttraderequest.h"
#include "common/networking/trade_command/tradecommand_canceltraderequest.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvmainwindow.h"
#include "common/ui/screenhistoryentry.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvcreategamebar.h"
#include "common/widgets/hvcreategamedialog.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpasswordobservedialog.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvtablecontainer.h"
#include "common/widgets/hvtextedit.h"
#include "common/widgets/hvwidgetutils.h"

#include <QBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Property keys of accounts and lobbies that the screen reads.
constexpr int32_t kSkinKey = 4034;
// Both lists are read from the account of the match's first player, not from the account that
// wants to observe; see canObserve.
constexpr int32_t kBuddyListKey = 4032;
constexpr int32_t kIgnoreListKey = 4115;

struct LobbyTraits
{
    int lobbyId;
    const char* name;
    const char* helpTopic;
};

// QT_TRANSLATE_NOOP only marks the names for extraction. The translation happens in lobbyName, so
// the context given here has to stay the class name that tr() uses there.
constexpr LobbyTraits kStandardLobbies[] = {
    {HVLobbyScreen::kCasualLobby, QT_TRANSLATE_NOOP("HVLobbyScreen", "Casual Games"), "casuallobby."},
    {HVLobbyScreen::kTradeLobby, QT_TRANSLATE_NOOP("HVLobbyScreen", "Trade"), "tradelobby."},
    {HVLobbyScreen::kTutorialLobby, QT_TRANSLATE_NOOP("HVLobbyScreen", "Tutorial"), "beginnerslobby."},
    {HVLobbyScreen::kTournamentLobby, QT_TRANSLATE_NOOP("HVLobbyScreen", "Tournaments"), "tournamentlobby."},
    {HVLobbyScreen::kGuestLobby, QT_TRANSLATE_NOOP("HVLobbyScreen", "Guest"), ""},
    {HVLobbyScreen::kLeagueLobby, QT_TRANSLATE_NOOP("HVLobbyScreen", "League"), "leagues."},
    {HVLobbyScreen::kGuildLobby, QT_TRANSLATE_NOOP("HVLobbyScreen", "Guilds"), "guilds."},
};

// Gives nullptr for a lobby outside the table, so callers need a fallback. The pointer refers to
// the static table and is not to be deleted.
const LobbyTraits* standardLobby(int lobbyId)
{
    for (const LobbyTraits& traits : kStandardLobbies)
        if (traits.lobbyId == lobbyId)
            return &traits;
    return nullptr;
}

// The result alone can't tell "not in the list" from "no list at all", so present reports whether
// the property exists and is an integer list. With a list {4, 9}, account 5 gives false with
// present true; without a list it gives false with present false.
bool listContains(const Account& account, int32_t key, int32_t accountId, bool& present)
{
    ValueData list;
    present = account.getPropertySet().getProperty(key, list) && list.isIntegerListValue();
    if (!present)
        return false;
    const IntegerList& ids = list.getValueAsIntegerList();
    return std::find(ids.begin(), ids.end(), accountId) != ids.end();
}

QString tradeAccountName(int32_t accountId)
{
    return QString::fromStdString(AccountRegistry::instance()->getDisplayName(accountId));
}

void send(NetworkCommand& command)
{
    ClientApplication::instance()->sendCommand(&command);
}

} // namespace

HVLobbyScreen::HVLobbyScreen(QWidget* parent, const char* name, int lobbyId, Qt::WindowFlags flags)
    : HVScreen(parent, name, flags), mLobbyID(lobbyId)
{
}

// A lobby outside the table is looked up in the lobby service: if it exists and is a league it is
// called "League", otherwise "Unknown".
QString HVLobbyScreen::lobbyName() const
{
    if (const LobbyTraits* traits = standardLobby(mLobbyID))
        return tr(traits->name);
    const Lobby* lobby = LobbyService::instance()->getLobby(mLobbyID);
    return lobby && lobby->isLeague() ? tr("League") : tr("Unknown");
}

QString HVLobbyScreen::helpTopic() const
{
    const LobbyTraits* traits = standardLobby(mLobbyID);
    return traits ? QString(traits->helpTopic) : QString();
}

bool HVLobbyScreen::historyEntry(ScreenHistoryEntry& entry) const
{
    entry = ScreenHistoryEntry(kHistoryKind, mLobbyID, lobbyName());
    return true;
}

// A skin set by the lobby itself wins over the one of the current style, and the base class
// answers only while no style exists. The lobby's skin is known only after buildScreen has read
// it.
QString HVLobbyScreen::skinName() const
{
    if (!mSkinName.isEmpty())
        return mSkinName;
    return HVStyle::instance() ? HVStyle::instance()->skinName() : HVScreen::skinName();
}

// Puts the lobby ID in place of %1, which gives each lobby its own entry: for lobby 5
// "/lobby%1/splitter" becomes "/lobby5/splitter". A pattern without %1 would make all lobbies
// share one entry.
QString HVLobbyScreen::settingsKey(const char* pattern) const
{
    return QString(pattern).arg(mLobbyID);
}

QStringList HVLobbyScreen::defaultDecks() const
{
    return HVSettings::instance()->readAccountListEntry(settingsKey("/deck/default/%1"));
}

void HVLobbyScreen::setDefaultDecks(const QStringList& decks)
{
    HVSettings::instance()->writeAccountEntry(settingsKey("/deck/default/%1"), decks);
}

HVCreateGameBar* HVLobbyScreen::createCreateGameBar()
{
    return new HVCreateGameBar(mMatchPanel, "createGameBar");
}

// The ID isn't used here; buildMatchCanvas passes it to the new source through setData.
HVLobbyDataSource* HVLobbyScreen::createLobbyDataSource(int lobbyId)
{
    return new HVLobbyDataSource(this, nullptr);
}

void HVLobbyScreen::setParchment(HVCanvasContainer* container)
{
    container->setBackground("parchment", HVPixmapFactory::kSkinImage);
}

// The order matters: the lobby's skin is read before any pixmap is loaded, the feature flags are
// settled before the panel and bar that depend on them, and signals are connected once both panes
// exist.
void HVLobbyScreen::buildScreen()
{
    if (Lobby* lobby = LobbyService::instance()->getLobby(mLobbyID)) {
        ClientApplication::instance()->setLobby(lobby);
        ValueData skin;
        if (lobby->getProperty(1, kSkinKey, skin) && skin.isStringValue())
            mSkinName = QString::fromStdString(skin.getValueAsString());
    }
    // Has to come before the match panel is created, because mViewToggle goes into its constructor
    // and mCreateGameBar decides below whether a bar is built.
    if (mLobbyID == kTournamentLobby || mLobbyID == kLeagueLobby || mLobbyID == kGuildLobby) {
        mViewToggle = false;
        mCreateGameBar = false;
    }
    mTutorialLink = mLobbyID == kTutorialLobby || mLobbyID == kGuestLobby;

    auto* topLayout = new QHBoxLayout(this);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    if (HVSettings::instance()->readAccountBoolEntry("/prefs/flavorPanes", true))
        buildFlavourColumn(topLayout);
    else
        topLayout->addSpacing(5);

    auto* mainColumn = new QVBoxLayout;
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(0);
    topLayout->addLayout(mainColumn, 1);
    mainColumn->addSpacing(5);
    mSplitter = new QSplitter(Qt::Vertical, this);
    mSplitter->setOpaqueResize(true);
    mSplitter->setHandleWidth(kSplitterHandleWidth);
    mainColumn->addWidget(mSplitter, 1);
    mainColumn->addSpacing(5);

    // Having the splitter as parent makes this pane 0. buildChatFrame adds pane 1 later, and the
    // pane numbers in setCollapsible, setStretchFactor and setSizes rely on that order.
    mMatchPanel = new HVContainerBG(mSplitter, "matchPanel", mViewToggle);
    mMatchPanel->setPanelTitle(lobbyName());
    mMatchPanel->build();
    mMatchPanel->setHelpTopic(helpTopic());
    mMatchPanel->showHelpButton();
    mSplitter->setCollapsible(0, false);

    buildMatchCanvas();
    if (mCreateGameBar) {
        // A null bar is accepted and simply leaves the panel without one. The lobby and the screen
        // are set before build().
        if (HVCreateGameBar* bar = createCreateGameBar()) {
            bar->setLobbyID(mLobbyID);
            bar->setLobbyScreen(this);
            bar->build();
            mMatchPanel->insertWidget(bar, true);
        }
    }
    buildChatFrame();

    addToHistory();
    createNavTabBar(topLayout, 0);
    createTournamentMonitor();
    applyStyle();
    connectViews();
    // Display actions are delivered to the sink; filtering its events is how they get to
    // eventFilter below.
    if (sEventSink)
        sEventSink->installEventFilter(this);
}

// Only called when the account's setting for flavour panes is on; otherwise mFlavourFrame isn't
// created, which is why connectViews tests it. The casual lobby puts the frame flush with the
// window edge and gives it inner margins instead of the outer spacing.
void HVLobbyScreen::buildFlavourColumn(QBoxLayout* topLayout)
{
    const bool casual = mLobbyID == kCasualLobby;
    if (!casual)
        topLayout->addSpacing(5);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!casual)
        column->addSpacing(5);
    topLayout->addLayout(column);
    // The object name is more than a label: handleCompactModeChange finds the frame by
    // "cultureElement", so both strings have to change together.
    mFlavourFrame = new HVFrameBox(this, "cultureElement", "trim");
    mFlavourFrame->loadPixmap("photo", HVPixmapFactory::kSkinImage);
    if (casual)
        mFlavourFrame->setContentMargins(5, 5, 4, 4);
    QPixmap photo;
    HVPaintUtils::getPixmap("photo", HVPixmapFactory::kSkinImage, photo, this);
    mFlavourFrame->setFixedWidth(photo.width() + 20);
    mFlavourFrame->setMaximumHeight(photo.height() + 15);
    auto* inner = new QHBoxLayout(mFlavourFrame);
    auto* picture = new HVLabel(mFlavourFrame, "cultureElementPicture");
    QPixmap element;
    HVPaintUtils::getPixmap("cultureelement", HVPixmapFactory::kSkinImage, element, this);
    picture->setPixmap(element);
    inner->addWidget(picture, 0, Qt::AlignTop | Qt::AlignHCenter);
    // With stretch 200 against 1 the frame takes nearly all the height until it reaches its
    // maximum, and the stretch below it then takes what is left.
    column->addWidget(mFlavourFrame, 200);
    column->addStretch(1);
    // Covers a screen that is built while compact mode is already on; later changes arrive through
    // handleCompactModeChange.
    if (sMainWindow && sMainWindow->isCompactMode())
        mFlavourFrame->hide();
}

void HVLobbyScreen::buildChatFrame()
{
    mChatFrame = new HVFrameBox(mSplitter, "chatFrame", "trim");
    mChatFrame->loadPixmap("parchment", HVPixmapFactory::kSkinImage);
    mSplitter->setCollapsible(1, false);
    // The chat keeps its height when the splitter is resized: the match
    // panel alone takes what the splitter gains or loses.
    mSplitter->setStretchFactor(0, 1);
    // Works on pane numbers, so both panes have to be in the splitter by now.
    mSplitter->setStretchFactor(1, 0);
    auto* layout = new QHBoxLayout(mChatFrame);
    layout->setContentsMargins(16, 16, 16, 16);
    mChatPanel = new HVChatPanel(mChatFrame, nullptr, mLobbyID);
    mChatPanel->buildPanel();
    mChatPanel->setFocus();
    if (HVStyle* style = HVStyle::instance()) {
        HVWidgetUtils::setBackgroundPixmap(mChatPanel, style->parchmentPixmap(this));
        mChatPanel->setAutoFillBackground(true);
    }
    layout->addWidget(mChatPanel);
}

// One data source feeds both views, and it gets its screen and lobby before a view is attached.
// Only the page that is shown at the start is rebuilt here.
void HVLobbyScreen::buildMatchCanvas()
{
    mDataSource = createLobbyDataSource(mLobbyID);
    mDataSource->setOwnerScreen(this);
    mDataSource->setData(mLobbyID);
    mTableContainer = new HVTableContainer(this);
    mTableContainer->setDataSource(mDataSource);
    mTableContainer->setDragEnabled(false);
    mMatchPanel->addWidgetToStack(mTableContainer, HVContainerBG::kTablePage);
    // In these two lobbies the function returns before the canvas is created, so mCanvasContainer
    // stays null and has to be tested wherever it is used.
    const bool tableOnly = mLobbyID == kTournamentLobby || mLobbyID == kGuildLobby;
    if (tableOnly) {
        mMatchPanel->setActiveWidgetInStack(HVContainerBG::kTablePage);
        mTableContainer->rebuild();
        return;
    }
    mCanvasContainer = new HVCanvasContainer(this);
    mCanvasContainer->buildCanvas();
    mCanvasContainer->setDataSource(mDataSource);
    mCanvasContainer->setLayoutStrategy(1);
    mCanvasContainer->setDragEnabled(false);
    setParchment(mCanvasContainer);
    mMatchPanel->addWidgetToStack(mCanvasContainer, HVContainerBG::kGraphicalPage);
    // The stored number is a setting value, not a page number of the panel, and is translated in
    // the next statement. Without an entry the canvas opens; a value other than kCanvasPage opens
    // the table.
    const int page = HVSettings::instance()->readAccountNumEntry(settingsKey("/lobby%1/canvas"), kCanvasPage);
    mMatchPanel->toggleWidgetPressed(page == kCanvasPage ? HVContainerBG::kGraphicalPage : HVContainerBG::kTablePage);
    if (page == kCanvasPage)
        mCanvasContainer->rebuild();
    else
        mTableContainer->rebuild();
}

// Runs after the start page has been chosen in buildMatchCanvas, so restoring that page isn't
// written back to the settings as if the user had switched.
void HVLobbyScreen::connectViews()
{
    connect(this, &HVScreen::resized, mMatchPanel, &HVContainerBG::handleResize);
    connect(this, &HVScreen::resized, mChatFrame, &HVFrameBox::handleResize);
    if (mFlavourFrame)
        connect(this, &HVScreen::resized, mFlavourFrame, &HVFrameBox::handleResize);
    // The panel's resizes drive both halves of the splitter handling: the first usable one
    // restores the saved share, the later ones save it.
    connect(mMatchPanel, &HVContainerBG::resized, this, &HVLobbyScreen::storeSplitter);
    connect(mTableContainer, &HVContainer::elementRequestedContextMenu, this, &HVLobbyScreen::createContextMenu);
    connect(mTableContainer, qOverload<int>(&HVContainer::elementExecuted), this,
            &HVLobbyScreen::joinMatchWithErrorText);
    // A click on a canvas element goes through canvasElementClicked, which joins without the
    // message for a started match, while executing a table row asks for that message.
    if (mCanvasContainer) {
        connect(mCanvasContainer, &HVCanvasContainer::buttonClicked, this, &HVLobbyScreen::canvasButtonPressed);
        connect(mCanvasContainer, qOverload<int>(&HVContainer::elementSelected), this,
                &HVLobbyScreen::canvasElementClicked);
    }
    connect(mDataSource, &HVDataSource::summaryTextChanged, mMatchPanel, &HVContainerBG::setTitleText);
    if (mLobbyID != kTournamentLobby && mLobbyID != kGuildLobby)
        connect(mMatchPanel, &HVContainerBG::toggled, this, &HVLobbyScreen::toggleWidgetPressed);
    if (mTutorialLink)
        connect(mChatPanel, &HVChatPanel::goToBasicTutorial, this, &HVLobbyScreen::handleGoToBasicTutorial);
    if (sMainWindow)
        connect(sMainWindow, &HVMainWindow::compactModeChanged, this, &HVLobbyScreen::handleCompactModeChange);
}

void HVLobbyScreen::copyChatHistory(QTextEdit* chatText)
{
    if (!mChatPanel || !chatText)
        return;
    mChatPanel->copyChatHistory(chatText);
    mChatPanel->scrollToBottom();
}

void HVLobbyScreen::toggleWidgetPressed(int panelPage)
{
    // Reverse of the translation in buildMatchCanvas; the two have to agree, or the lobby would
    // reopen on the other page.
    const int stored = panelPage == HVContainerBG::kGraphicalPage ? kCanvasPage : kTablePage;
    HVSettings::instance()->writeAccountEntry(settingsKey("/lobby%1/canvas"), stored);
}

// Height that the two panes share, without the handle. Saving and restoring both use it, so a
// share means the same in either direction. It is 0 before the splitter is created.
int HVLobbyScreen::availableSplitterHeight() const
{
    return mSplitter ? mSplitter->height() - mSplitter->handleWidth() : 0;
}

void HVLobbyScreen::setSplitter()
{
    const int available = availableSplitterHeight();
    // A splitter not yet laid out has no height to share.
    if (available <= 0)
        return;
    // Set before setSizes, because resizing the panel can lead back into storeSplitter; with the
    // flag still false that would call this function again.
    mSplitterRestored = true;
    const int share = HVSettings::instance()->readAccountNumEntry(settingsKey("/lobby%1/splitter"),
                                                                  kDefaultSplitterShare);
    // The share is in thousandths and is rounded to the nearest pixel. With 605 pixels and a share
    // of 700, 423.5 becomes 424 for the matches, and the chat gets the remaining 181, so the two
    // sizes add up exactly.
    const int first = static_cast<int>(std::floor(available * share / 1000.0 + 0.5));
    mSplitter->setSizes({first, available - first});
    if (mChatPanel)
        mChatPanel->scrollToBottom();
}

// Until the saved share has been applied, a resize restores instead of storing; otherwise the
// sizes of the first layout would overwrite the user's setting. If the splitter had no height yet,
// the flag stays false and the next resize tries again.
void HVLobbyScreen::storeSplitter()
{
    if (!mSplitterRestored) {
        setSplitter();
        return;
    }
    const int available = availableSplitterHeight();
    if (available <= 0)
        return;
    // Turns pixels back into thousandths, dropping the fraction: 424 of 605 pixels gives 700. The
    // early return above keeps the divisor positive.
    const int share = static_cast<int>(mSplitter->sizes().value(0) * 1000.0 / available);
    HVSettings::instance()->writeAccountEntry(settingsKey("/lobby%1/splitter"), share);
}

// Without a main window the answer is false, so callers that need the window still have to test
// for it themselves.
bool HVLobbyScreen::isBusy()
{
    return sMainWindow && sMainWindow->isBusy();
}

void HVLobbyScreen::showError(const QString& text)
{
    if (sMainWindow)
        sMainWindow->showError(text);
}

// Returns nullptr when the ID is unknown to the lobby service. Otherwise the caller gets a menu it
// has to delete, as createContextMenu does.
HVPopupMenu* HVLobbyScreen::buildContextMenu(int matchId)
{
    const Lobby* group = LobbyService::instance()->getLobby(matchId);
    if (!group)
        return nullptr;
    auto* menu = new HVPopupMenu(this, "matchMenu");
    menu->insertItem(tr("Join"), kJoinItem);
    menu->insertItem(tr("Get Info"), kInfoItem);
    static const int kUnjoinableTypes[] = {1, 3, 4, 6, 7, 8, 11};
    const int type = group->getLobbyType();
    const bool unjoinableType = std::find(std::begin(kUnjoinableTypes), std::end(kUnjoinableTypes), type) !=
                                std::end(kUnjoinableTypes);
    // Join is greyed out here for more lobby types than joinMatch refuses: type 3 is disabled in
    // the menu, while joinMatch leaves it to canJoin.
    bool joinable = matchId >= 1 && !isBusy() && !unjoinableType;
    menu->setItemEnabled(kInfoItem, matchId >= 1);
    // A group that is a lobby but not a match gets no Observe item. For a match, canObserve is
    // asked silently, so that opening the menu never raises an error message.
    if (const Match* match = LobbyService::instance()->getMatch(matchId)) {
        joinable = joinable && !match->isStarted();
        menu->insertItem(tr("Observe"), kObserveItem);
        menu->setItemEnabled(kObserveItem, canObserve(matchId, HVSettings::getAccountID(), false));
    }
    menu->setItemEnabled(kJoinItem, joinable);
    return menu;
}

void HVLobbyScreen::createContextMenu(int matchId, const QPoint& position)
{
    HVPopupMenu* menu = buildContextMenu(matchId);
    if (!menu)
        return;
    int chosen = 0;
    connect(menu, &HVPopupMenu::activated, menu, [&chosen](int id) { chosen = id; });
    // exec() runs its own event loop, in which this screen may be destroyed, and the menu with it
    // as its child. The guards turn null then: deleting a null pointer does nothing, and the test
    // of self stops before a member is touched.
    const QPointer<HVLobbyScreen> self(this);
    const QPointer<HVPopupMenu> guard(menu);
    menu->exec(position);
    delete guard.data();
    if (!self)
        return;
    switch (chosen) {
    case kJoinItem: joinMatch(matchId, true); break;
    case kInfoItem: mDataSource->createGetElementInfoDialog(matchId); break;
    case kObserveItem: observeMatch(matchId); break;
    default: break;
    }
}

void HVLobbyScreen::canvasButtonPressed(int matchId, int button)
{
    switch (button) {
    case kObserveButton: observeMatch(matchId); break;
    case kJoinButton: joinMatch(matchId, true); break;
    case kInfoButton: mDataSource->createGetElementInfoDialog(matchId); break;
    default: qWarning("unknown button id: %d %d", matchId, button); break;
    }
}

void HVLobbyScreen::joinMatchWithErrorText(int matchId)
{
    joinMatch(matchId, true);
}

void HVLobbyScreen::canvasElementClicked(int matchId)
{
    if (mDataSource)
        joinMatch(matchId, false);
}

// Refusals for a busy window, an ID of -1, an unknown group or one of the excluded types stay
// silent towards the user. showErrors governs only the message for a started match; a reason given
// by canJoin is shown in either case.
void HVLobbyScreen::joinMatch(int matchId, bool showErrors)
{
    if (isBusy() || matchId == -1)
        return;
    const Lobby* group = LobbyService::instance()->getLobby(matchId);
    if (!group) {
        qWarning("Couldn't get lobby for joinMatch! %d", matchId);
        return;
    }
    const int type = group->getLobbyType();
    if (type == 6 || type == 7 || type == 8 || type == 11)
        return;
    if (const Match* match = LobbyService::instance()->getMatch(matchId); match && match->isStarted()) {
        if (showErrors)
            showError(tr("The match has already started."));
        return;
    }
    std::string reason;
    if (!group->canJoin(reason)) {
        if (!reason.empty())
            showError(QString::fromStdString(reason));
        return;
    }
    if (!sMainWindow)
        return;
    HVCreateGameDialog* dialog = sMainWindow->createJoinDialog(this, "joinGameDialog", matchId);
    if (!dialog)
        return;
    // Set only once the dialog exists, so a failed creation doesn't leave the window busy. From
    // here on isBusy makes further joins and observe requests return early.
    sMainWindow->setBusy(true);
    dialog->setLobbyID(mLobbyID);
    dialog->buildFrame();
    dialog->buildContents();
    placeWidget(dialog, 193, 100);
    dialog->show();
    // Tied to the destruction of the dialog rather than to a button, so the main window hears of
    // it however the dialog ends.
    connect(dialog, &QObject::destroyed, sMainWindow, &HVMainWindow::closeDialog);
}

void HVLobbyScreen::observeMatch(int matchId)
{
    const Match* match = LobbyService::instance()->getMatch(matchId);
    if (!match) {
        showError(tr("An error occurred while trying to observe this match. You should restart your client and "
                     "log back in."));
        return;
    }
    // With a password the request is finished in observeMatchWithPassword once the dialog is
    // confirmed; without one it goes on at once. Both ways check canObserve just before sending,
    // since the match may have changed in the meantime.
    if (match->hasOption(Lobby::kPasswordOption)) {
        auto* dialog = new HVPasswordObserveDialog(this, "passDialog");
        dialog->setMatchId(matchId);
        connect(dialog, &HVPasswordObserveDialog::okButtonClicked, this, &HVLobbyScreen::observeMatchWithPassword);
        dialog->buildDialog();
        dialog->show();
        return;
    }
    observeMatchPartTwo(matchId);
}

void HVLobbyScreen::sendObserve(int matchId, const QString& password)
{
    LobbyCommand_Join join;
    join.setAccountID(HVSettings::getAccountID());
    join.setRole(kObserverRole);
    join.setGroupID(matchId);
    // A null string means that no password is set on the command, while an empty one is still set.
    // observeMatchWithPassword therefore turns null into an empty string.
    if (!password.isNull())
        join.setPassword(password.toLocal8Bit().constData());
    send(join);
}

void HVLobbyScreen::observeMatchPartTwo(int matchId)
{
    if (canObserve(matchId, HVSettings::getAccountID(), true))
        sendObserve(matchId, QString());
}

void HVLobbyScreen::observeMatchWithPassword(int matchId, const QString& password)
{
    if (canObserve(matchId, HVSettings::getAccountID(), true))
        sendObserve(matchId, password.isNull() ? QString("") : password);
}

// Skips the rules of canObserve and asks only that the window is free and the match is known.
// prepareToObserve does the same but accepts any group the lobby service knows.
void HVLobbyScreen::forceObserveMatch(int matchId)
{
    if (!isBusy() && LobbyService::instance()->getMatch(matchId))
        sendObserve(matchId, QString());
}

void HVLobbyScreen::prepareToObserve(int matchId)
{
    if (!isBusy() && LobbyService::instance()->getLobby(matchId))
        sendObserve(matchId, QString());
}

// With showErrors the ignore, buddy and guild refusals are explained to the user. A busy window, a
// running tournament, an unknown match or one without observers gives a plain false even then.
bool HVLobbyScreen::canObserve(int matchId, int accountId, bool showErrors) const
{
    const auto refuse = [showErrors](const QString& text) {
        if (showErrors)
            showError(text);
        return false;
    };
    if (isBusy() || ClientApplication::instance()->getTournamentID() != 0)
        return false;
    const Match* match = LobbyService::instance()->getMatch(matchId);
    if (!match || !match->allowsObservers())
        return false;
    const std::vector<int32_t> players = match->getRoleMembers(kPlayerRole);
    // The first player in the role list counts as the host, whose lists and guild decide below. A
    // match without players has no host.
    const Account* host = players.empty() ? nullptr : AccountRegistry::instance()->find(players.front());
    bool present = false;
    if (host && listContains(*host, kIgnoreListKey, accountId, present))
        return refuse(tr("You are being ignored by %1.").arg(QString::fromStdString(host->getDisplayName())));
    if (match->hasOption(Lobby::kBuddiesOnlyOption)) {
        if (players.empty())
            return true;
        // listContains has to stay to the left of present, because the call fills it; read first,
        // it would still hold the result for the ignore list. A host without a buddy list doesn't
        // block anyone here: only an existing list that lacks the account does.
        if (host && !listContains(*host, kBuddyListKey, accountId, present) && present)
            return refuse(tr("This match is for buddies only."));
    }
    if (match->hasOption(Lobby::kGuildOnlyOption)) {
        if (players.empty())
            return true;
        const Account* me = ClientApplication::instance()->getCurrentAccount();
        if (host && me && host->getGuildID() != me->getGuildID())
            return refuse(tr("This match is for %1 guild members only.")
                              .arg(QString::fromStdString(host->getGuildName())));
    }
    return true;
}

// Joins as a player and picks the deck in one go. The deck is loaded before anything is sent, so a
// missing deck doesn't leave the player in a match without one, and the join goes out before the
// deck selection for that match.
void HVLobbyScreen::quickJoin()
{
    if (isBusy())
        return;
    const int matchId = findQuickJoinMatch();
    if (matchId == 0)
        return;
    const QString deckName = HVSettings::instance()->readAccountEntry("/quickjoin/deck");
    std::unique_ptr<Deck> deck = DeckDB::instance()->getDeck(deckName.toStdString());
    if (!deck)
        return;
    LobbyCommand_Join join;
    join.setAccountID(HVSettings::getAccountID());
    join.setRole(kPlayerRole);
    join.setGroupID(matchId);
    send(join);
    MatchCommand_SelectDeck select;
    select.setAccountID(HVSettings::getAccountID());
    select.setMatchID(matchId);
    // The command gets a plain pointer; the deck stays owned by this function and lives until
    // after the send.
    select.setDeck(deck.get());
    send(select);
}

void HVLobbyScreen::handleGoToBasicTutorial()
{
    HVChangeScreenEvent::send(13, mLobbyID);
}

void HVLobbyScreen::handleCompactModeChange()
{
    // Looking the frame up by name also covers a screen built without the flavour column: nothing
    // is found and nothing happens.
    if (QWidget* element = findChild<QWidget*>("cultureElement"))
        element->setVisible(!(sMainWindow && sMainWindow->isCompactMode()));
}

// Guards the handlers, which read arguments by position without checking them. A handler that
// starts to use another argument needs its type added here. The second argument of a cancel may be
// of any type, as its handler doesn't read it.
bool HVLobbyScreen::isWellShaped(const DisplayAction& action)
{
    switch (action.getType()) {
    case kIssueTradeRequestAction:
        return hasArgTypes(action, {kIntegerTypeID, kIntegerTypeID, kIntegerTypeID});
    case kAcceptTradeRequestAction:
        return hasArgTypes(action, {kIntegerTypeID, kIntegerTypeID, kIntegerTypeID, kIntegerTypeID});
    case kCancelTradeRequestAction:
        return hasArgTypes(action, {kIntegerTypeID, kAnyArgType, kBooleanTypeID});
    case kSetTradeAllowedAction:
        return hasArgTypes(action, {kIntegerTypeID, kIntegerTypeID, kBooleanTypeID});
    default:
        return false;
    }
}

// Returning true ends the event here. An event without an action, or with an action that isn't a
// trade action, gives false and travels on to other filters and the sink.
bool HVLobbyScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != HVDisplayActionEvent::kType)
        return HVScreen::eventFilter(watched, event);
    const DisplayAction* action = static_cast<HVDisplayActionEvent*>(event)->displayAction();
    if (!action)
        return false;
    return handleDisplayAction(*action);
}

bool HVLobbyScreen::handleDisplayAction(const DisplayAction& action)
{
    const int type = action.getType();
    if (type != kIssueTradeRequestAction && type != kAcceptTradeRequestAction && type != kCancelTradeRequestAction &&
        type != kSetTradeAllowedAction)
        return false;
    // A malformed trade action still counts as handled, so it is logged once and not passed on.
    if (!isWellShaped(action)) {
        qWarning("Display action %d of the wrong shape dropped", type);
        return true;
    }
    switch (type) {
    case kIssueTradeRequestAction: handleIssueTradeRequest(&action); break;
    case kAcceptTradeRequestAction: handleAcceptTradeRequest(&action); break;
    case kCancelTradeRequestAction: handleCancelTradeRequest(&action); break;
    default: handleSetTradeAllowed(&action); break;
    }
    return true;
}

void HVLobbyScreen::handleIssueTradeRequest(const DisplayAction* action)
{
    const int session = argInt(*action, 0);
    const int issuer = argInt(*action, 1);
    const int invited = argInt(*action, 2);
    const int me = HVSettings::getAccountID();
    // The same action serves both sides. With issuer 7 and invited 9, account 9 gets partner 7 and
    // account 7 gets partner 9.
    const int partner = me == invited ? issuer : invited;
    const Account* current = ClientApplication::instance()->getCurrentAccount();
    // Members of this group get no dialog: the request is cancelled at once, whichever side they
    // are on.
    if (current && current->isInGroup("ConventionGuest")) {
        handleCancelIssueTradePressed(session);
        return;
    }
    auto* dialog = new HVGenericDialog(this, "tradeDialog", Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDialogTitle(tr("Trade"));
    dialog->buildFrame();
    // The session number serves as the dialog's ID, which is how the button slots below learn the
    // session they act on.
    dialog->setDialogID(session);
    if (issuer == me) {
        dialog->setupOneButtonMessage(
            tr("Please wait while %1 considers your trade request").arg(escapeEngineMarkup(tradeAccountName(invited))),
            tr("Cancel"));
    } else {
        if (sMainWindow)
            sMainWindow->requestAttention(0);
        dialog->setupMessage(tr("%1 has invited you to a trade session.  Would you like to join?")
                                 .arg(escapeEngineMarkup(tradeAccountName(issuer))),
                             tr("No"), tr("Yes"));
    }
    centerWidget(dialog, false);
    dialog->show();
    // The left button, "No" for the invited side, cancels the request, and the right one, "Yes",
    // accepts it.
    connect(dialog, qOverload<int>(&HVGenericDialog::leftButtonClicked), this,
            &HVLobbyScreen::handleCancelIssueTradePressed);
    connect(dialog, qOverload<int>(&HVGenericDialog::rightButtonClicked), this,
            &HVLobbyScreen::handleAcceptIssueTradePressed);
    if (sMainWindow) {
        connect(dialog, &QObject::destroyed, sMainWindow, &HVMainWindow::tradeDialogDestroyed);
        // Registered under the session so that handleCancelTradeRequest can find the dialog and
        // close it when the request is withdrawn.
        sMainWindow->setTradeDialog(session, dialog);
        sMainWindow->setTradePartner(session, partner);
    }
}

void HVLobbyScreen::handleCancelIssueTradePressed(int sessionId)
{
    TradeCommand_CancelTradeRequest cancel;
    cancel.setTradeSessionID(sessionId);
    send(cancel);
}

// Accepting one request also has the main window cancel the others, with this session as the
// exception.
void HVLobbyScreen::handleAcceptIssueTradePressed(int sessionId)
{
    TradeCommand_AcceptTradeRequest accept;
    accept.setTradeSessionID(sessionId);
    send(accept);
    if (sMainWindow)
        sMainWindow->cancelOtherTradeRequests(sessionId);
}

void HVLobbyScreen::handleAcceptTradeRequest(const DisplayAction* action)
{
    const int session = argInt(*action, 0);
    const int founder = argInt(*action, 1);
    const int accepter = argInt(*action, 2);
    const int tradeLobby = argInt(*action, 3);
    const int me = HVSettings::getAccountID();
    const int partner = me == accepter ? founder : accepter;
    if (sMainWindow) {
        // The accepter has just pressed a button and needs no notice; the founder has been waiting
        // and may be looking elsewhere.
        if (me != accepter)
            sMainWindow->requestAttention(2);
        // The session's lobby, partner and founder are recorded before the change of screen is
        // requested at the end.
        sMainWindow->setSessionLobby(tradeLobby, session);
        sMainWindow->setTradePartner(session, partner);
        sMainWindow->setTradeFounder(session, founder);
    }
    HVChangeScreenEvent::send(6, tradeLobby);
}

void HVLobbyScreen::handleCancelTradeRequest(const DisplayAction* action)
{
    const int session = argInt(*action, 0);
    if (!sMainWindow)
        return;
    // The dialog may already be gone, in which case there is nothing to close. The trade itself is
    // dropped only when the third argument is true, whether or not a dialog was found.
    if (HVGenericDialog* dialog = sMainWindow->tradeDialog(session))
        dialog->closeDialog();
    if (argBool(*action, 2))
        sMainWindow->removeTrade(session);
}

void HVLobbyScreen::handleSetTradeAllowed(const DisplayAction* action)
{
    if (sMainWindow)
        sMainWindow->setTradeAllowed(argInt(*action, 0), argInt(*action, 1), argBool(*action, 2));
}

#include "moc_hvlobbyscreen.cpp"
