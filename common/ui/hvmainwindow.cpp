/*
 * Holds the client's top-level window together: it swaps one screen for another, makes the dialogs
 * that screens ask for, and keeps the state that must outlive a screen. A screen change takes the
 * current screen out, builds the next one while there is no current screen, then shows it and
 * deletes the old one later. Trade data sits in maps keyed by session, or by lobby for the session
 * lookup, which screens fill and query through the setters and getters. Moves, resizes and state
 * changes start timers, and only when these fire is the geometry written to the settings.
 */
#include "common/ui/hvmainwindow.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvdeckprinter.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsoundservice.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobby_command/lobbycommand_changestatus.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/trade_command/tradecommand_canceltraderequest.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvmatchdialog.h"
#include "common/ui/hvjointournamentdialog.h"
#include "common/ui/hvpreferencesdialog.h"
#include "common/ui/hvprogressdialog.h"
#include "common/ui/hvscreen.h"
#include "common/ui/hvtextstylesheet.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvchattext.h"
#include "common/widgets/hvcreategamedialog.h"
#include "common/widgets/hvnavtabbar.h"
#include "common/widgets/hvtextedit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>

HVMainWindow* sMainWindow = nullptr;

namespace {

// The fixed general rooms, whose chat the window keeps between screens.
constexpr int kFirstGeneralRoom = 2;
// Both ends count, so the range 2 to 8 covers HVLobbyScreen's kCasualLobby to kGuildLobby. A lobby
// with an id outside it gets no kept chat panel.
constexpr int kLastGeneralRoom = 8;
// Attention modes.
constexpr int kBeepWhenAway = 0;
constexpr int kAlwaysBeep = 2;

} // namespace

HVMainWindow::HVMainWindow(QWidget* parent, const char* name, bool fullScreen) : QFrame(parent)
{
    if (name)
        setObjectName(name);
    // The smaller value wins in each direction: a usable area of 1920 by 1040 gives 1024 by 768,
    // one of 800 by 600 gives 800 by 600.
    const QRect area = usableScreenArea(fullScreen);
    resize(std::min(area.width(), kInitialWidth), std::min(area.height(), kInitialHeight));
    limitMaximumSize(fullScreen);
    mScreenLayout = new QHBoxLayout(this);
    // Without margins the current screen fills the window to its edges.
    mScreenLayout->setContentsMargins(0, 0, 0, 0);
    if (sEventSink)
        sEventSink->installEventFilter(this);
    // Leaving a lobby drops its screens from the history.
    LobbyService::instance()->setLeaveObserver([window = QPointer<HVMainWindow>(this)](int32_t groupId) {
        // The observer is handed to a service that may call it after this window is gone, so it
        // holds a guarded pointer and does nothing once that is null.
        if (window)
            window->removeLobbyFromHistory(groupId);
    });
}

HVMainWindow::~HVMainWindow()
{
    // The offer boxes go with the window's children and must not answer to
    // a window already gone.
    for (HVGenericDialog* offer : findChildren<HVGenericDialog*>("offerAdjourn"))
        disconnect(offer, nullptr, this, nullptr);
    // The screens and dialogs go while the window is whole: the dialogs'
    // destroyed() reaches the window's slots.
    mCurrentScreen = nullptr;
    // The current screen is already cleared, so a child that asks the window to centre or place
    // something while it is being deleted gets no action. The list holds guarded pointers because
    // deleting a null one does nothing.
    QList<QPointer<QWidget>> children;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        children.append(child);
    // A child's going may take another with it.
    for (const QPointer<QWidget>& child : children)
        delete child.data();
}

QString HVMainWindow::geometryKey(const char* name)
{
    return QString("%1/geometry/%2").arg(HVSettings::sBaseDirName, name);
}

// The sheet is built on the first call and shared from then on, so the reference stays valid until
// the program exits. The two sheets below work the same way.
const HVTextStyleSheet& HVMainWindow::allTextStyleSheet()
{
    static const HVTextStyleSheet sheet(HVTextStyleSheet::clientTags(), {});
    return sheet;
}

const HVTextStyleSheet& HVMainWindow::chatOnlyStyleSheet()
{
    static const HVTextStyleSheet sheet(HVTextStyleSheet::clientTags(), {"gamemsgtag", "cardanchortag"});
    return sheet;
}

const HVTextStyleSheet& HVMainWindow::gameTextOnlyStyleSheet()
{
    static const HVTextStyleSheet sheet(HVTextStyleSheet::clientTags(), {"bluetag", "greentag", "chattext"});
    return sheet;
}

QString HVMainWindow::windowTitleText() const
{
    return tr("The Halvern OKV Platform Client");
}

QRect HVMainWindow::usableScreenArea(bool fullScreen) const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, kInitialWidth, kInitialHeight);
    // A window that is already full screen counts as such even when the caller passes false, so a
    // later limitMaximumSize(false) does not shrink its limit to the area beside the task bar.
    const bool whole = fullScreen || windowState().testFlag(Qt::WindowFullScreen);
    return whole ? screen->geometry() : screen->availableGeometry();
}

void HVMainWindow::limitMaximumSize(bool fullScreen)
{
    setMaximumSize(usableScreenArea(fullScreen).size());
}

// Neither builds nor shows the screen, unlike replaceScreen: the caller does both.
void HVMainWindow::setInitialScreen(HVScreen* screen)
{
    mCurrentScreen = screen;
    screen->resize(size());
    mScreenLayout->addWidget(screen);
}

// Each call must be followed by replaceScreen or putBackScreen. Otherwise the window stays without
// a current screen, and centerWidget and placeWidget do nothing.
HVScreen* HVMainWindow::takeCurrentScreen()
{
    HVScreen* old = mCurrentScreen;
    // Dialogs made while the screen changes find no current screen.
    mCurrentScreen = nullptr;
    return old;
}

// The order matters: the old screen leaves before beforeBuild sets up what the next one needs, and
// the next one becomes current only once it is built. Either screen may be null: without an old
// one there is nothing to leave or delete, without a next one the old one becomes current again
// and is not told to leave.
void HVMainWindow::replaceScreen(HVScreen* old, HVScreen* next, const std::function<void()>& beforeBuild)
{
    if (!next) {
        putBackScreen(old);
        return;
    }
    if (old)
        old->leaveScreen();
    if (beforeBuild)
        beforeBuild();
    next->buildScreen();
    mCurrentScreen = next;
    next->resize(size());
    mScreenLayout->addWidget(next);
    // The old screen leaves the layout before the new one shows: showing it
    // beside the old one would make the window as wide as both.
    if (old) {
        mScreenLayout->removeWidget(old);
        old->hide();
    }
    next->show();
    // Deletion waits for the event loop, because the change may have been started by code of the
    // old screen that is still running.
    if (old)
        old->deleteLater();
}

void HVMainWindow::centerWidget(QWidget* widget, bool jitter)
{
    if (mCurrentScreen)
        mCurrentScreen->centerWidget(widget, jitter);
}

void HVMainWindow::placeWidget(QWidget* widget, int x, int y)
{
    if (mCurrentScreen)
        mCurrentScreen->placeWidget(widget, x, y);
}

namespace {

// The account's overall rating, 0 when it is not an integer.
constexpr int32_t kOverallRatingKey = 4040;
// In the deck builder.
constexpr int32_t kDeckBuilderStatus = 6;

// The first match wins: role before status, status before rating. A staff member in the deck
// builder therefore keeps the staff icon. A missing rating counts as 0 and gives bronze; 1749 is
// bronze, 1750 to 1899 silver, 1900 and above gold.
const char* playerIconName(const Account& account)
{
    const int32_t role = account.getRole();
    if (role == 1 || role == 2)
        return "playerlist_icon_staff";
    if (role == 3)
        return "playerlist_icon_volunteer";
    if (account.getStatus() == kDeckBuilderStatus)
        return "playerlist_icon_deckbuilder";
    ValueData rating;
    const int32_t value = account.getPropertySet().getProperty(kOverallRatingKey, rating) && rating.isIntegerValue()
                              ? rating.getValueAsInteger()
                              : 0;
    if (value < 1750)
        return "playerlist_icon_bronze";
    return value < 1900 ? "playerlist_icon_silver" : "playerlist_icon_gold";
}

} // namespace

QPixmap HVMainWindow::playerListIcon(int accountId) const
{
    const Account* account = AccountRegistry::instance()->find(accountId);
    QPixmap icon;
    if (account)
        HVPaintUtils::getPixmap(playerIconName(*account), HVPixmapFactory::kGeneralImage, icon);
    return icon;
}

HVCreateGameDialog* HVMainWindow::createCreateGameDialog(QWidget* parent, const char* name)
{
    return new HVCreateGameDialog(parent, name);
}

HVMatchDialog* HVMainWindow::createMatchDialog(int groupId)
{
    return new HVMatchDialog(this, "matchDialog", groupId);
}

// A group the lobby service does not know gets the match dialog, as does any lobby that is not of
// the tournament type.
HVCreateGameDialog* HVMainWindow::createJoinDialog(QWidget* parent, const char* name, int groupId)
{
    const Lobby* lobby = LobbyService::instance()->getLobby(groupId);
    if (lobby && lobby->getLobbyType() == Lobby::kTournamentKindType)
        return new HVJoinTournamentDialog(parent, name, groupId);
    return new HVJoinGameDialog(parent, name, groupId);
}

HVNavTabBar* HVMainWindow::createNavTabBar(QWidget* parent)
{
    return new HVNavTabBar(parent, "navTabBar");
}

HVDeckPrinter* HVMainWindow::createDeckPrinter(HVScreen* screen)
{
    return new HVDeckPrinter(screen, "deckPrinter");
}

// The open dialog is found by its object name, so an override of createPreferencesDialog must also
// name its dialog "prefDialog" and make it a descendant of the window, or each call opens another
// one.
HVPreferencesDialog* HVMainWindow::showPreferences()
{
    if (auto* open = findChild<HVPreferencesDialog*>("prefDialog"))
        return open;
    HVPreferencesDialog* dialog = createPreferencesDialog();
    dialog->buildFrame();
    centerWidget(dialog, false);
    dialog->show();
    return dialog;
}

HVPreferencesDialog* HVMainWindow::createPreferencesDialog()
{
    auto* dialog = new HVPreferencesDialog(this, "prefDialog");
    dialog->setFixedSize(600, 420);
    return dialog;
}

void HVMainWindow::showProgress(const QString& text, int totalSteps)
{
    closeProgress();
    mProgressDialog = new HVProgressDialog(this, nullptr);
    mProgressDialog->buildFrame();
    showBox(mProgressDialog);
    mProgressDialog->setProgressText(text);
    mProgressDialog->setTotalSteps(totalSteps);
}

void HVMainWindow::closeProgress()
{
    if (!mProgressDialog)
        return;
    mProgressDialog->closeDialog();
    // The pointer is cleared at once, so progressDialog() does not return a dialog that was told
    // to close but still exists.
    mProgressDialog = nullptr;
}

void HVMainWindow::sendLobbyStatus(int status)
{
    LobbyCommand_ChangeStatus command;
    command.setAccountID(HVSettings::getAccountID());
    command.setStatus(status);
    ClientApplication::instance()->sendCommand(&command);
}

// Three cases: the same lobby again hands the kept text to the screen, another general room
// replaces the panel and drops its text, and a different lobby outside the range leaves the panel
// alone. Going from room 3 to lobby 12 and back to 3 restores the chat; going from 3 to 4 and back
// starts afresh.
void HVMainWindow::keepLobbyChat(int groupId, HVScreen* screen)
{
    if (mKeptChatPanel && mKeptChatPanel->lobbyId() == groupId) {
        screen->copyChatHistory(mKeptChatPanel->chatText());
        return;
    }
    if (groupId < kFirstGeneralRoom || groupId > kLastGeneralRoom)
        return;
    // The panel has no parent widget, so the unique pointer is its only owner and it survives
    // every screen change.
    mKeptChatPanel = std::make_unique<HVChatPanel>(nullptr, nullptr, groupId);
    mKeptChatPanel->hide();
    mKeptChatPanel->buildPanel();
}

void HVMainWindow::clearKeptChat()
{
    if (mKeptChatPanel && mKeptChatPanel->chatText())
        mKeptChatPanel->chatText()->clear();
}

// A running tournament keeps the client busy on its own, so setBusy(false) does not guarantee that
// this answers false.
bool HVMainWindow::isBusy() const
{
    return ClientApplication::instance()->getTournamentID() != 0 || mBusy;
}

void HVMainWindow::setBusy(bool busy)
{
    mBusy = busy;
    if (!busy)
        mTournamentQueueLobby = 0;
}

void HVMainWindow::closeDialog()
{
    setBusy(false);
}

void HVMainWindow::closeMatchDialog()
{
    setBusy(false);
    ClientApplication::instance()->setMatchTimer(0);
}

namespace {

int valueOr(const std::map<int, int>& map, int key, int fallback)
{
    const auto found = map.find(key);
    return found == map.end() ? fallback : found->second;
}

// The setters that replace a value say so.
void storeLogged(std::map<int, int>& map, int key, int value, const char* warning)
{
    if (map.count(key) != 0)
        qWarning(warning, key, value);
    map[key] = value;
}

} // namespace

// The map does not own the dialog. tradeDialogDestroyed must be connected to the dialog's
// destroyed signal, or the entry keeps pointing to a deleted object.
void HVMainWindow::setTradeDialog(int session, HVGenericDialog* dialog)
{
    if (mTradeDialogs.count(session) != 0)
        qWarning("Overwriting existing value for trade dialog: %d, %p", session, static_cast<void*>(dialog));
    mTradeDialogs[session] = dialog;
}

// Null means either an unknown session or one whose dialog has been destroyed.
HVGenericDialog* HVMainWindow::tradeDialog(int session) const
{
    const auto found = mTradeDialogs.find(session);
    return found == mTradeDialogs.end() ? nullptr : found->second;
}

void HVMainWindow::setTradePartner(int session, int account)
{
    mTradePartners[session] = account;
}

int HVMainWindow::tradePartner(int session) const
{
    return valueOr(mTradePartners, session, -1);
}

void HVMainWindow::setTradeLobby(int session, int group)
{
    storeLogged(mTradeLobbies, session, group, "Overwriting existing value for trade lobbyID: %d %d");
}

int HVMainWindow::tradeLobby(int session) const
{
    return valueOr(mTradeLobbies, session, -1);
}

void HVMainWindow::setSessionLobby(int group, int session)
{
    storeLogged(mSessionLobbies, group, session, "Overwriting existing session value for lobbyID: %d %d");
}

int HVMainWindow::sessionLobby(int group) const
{
    return valueOr(mSessionLobbies, group, -1);
}

void HVMainWindow::setTradeFounder(int session, int account)
{
    storeLogged(mTradeFounders, session, account, "Overwriting existing value for trade founder: %d %d");
}

int HVMainWindow::tradeFounder(int session) const
{
    return valueOr(mTradeFounders, session, -1);
}

void HVMainWindow::setTradeAllowed(int session, int account, bool allowed)
{
    mTradeAllowed[session][account] = allowed;
}

std::map<int, bool> HVMainWindow::tradeRights(int session) const
{
    const auto found = mTradeAllowed.find(session);
    return found == mTradeAllowed.end() ? std::map<int, bool>() : found->second;
}

// A session or account without a stored flag counts as not allowed, and asking creates no entry.
bool HVMainWindow::isTradeAllowed(int session, int account) const
{
    const auto found = mTradeAllowed.find(session);
    if (found == mTradeAllowed.end())
        return false;
    const auto flag = found->second.find(account);
    return flag != found->second.end() && flag->second;
}

bool HVMainWindow::isTradePartner(int account) const
{
    return std::any_of(mTradePartners.begin(), mTradePartners.end(),
                       [account](const auto& partner) { return partner.second == account; });
}

// Only the pointer is cleared. The session stays in the map, so cancelOtherTradeRequests still
// sends a cancel for it.
void HVMainWindow::tradeDialogDestroyed(QObject* dialog)
{
    for (auto& entry : mTradeDialogs) {
        if (entry.second == dialog)
            entry.second = nullptr;
    }
}

void HVMainWindow::removeTrade(int session)
{
    mTradeDialogs.erase(session);
    mTradePartners.erase(session);
    mTradeAllowed.erase(session);
}

void HVMainWindow::cancelOtherTradeRequests(int keptSession)
{
    // The sessions are copied out first because removeTrade erases from the map being walked. With
    // sessions 4, 7 and 9 and 7 kept, 4 and 9 are collected, all cancels are sent, and then their
    // dialogs are closed.
    std::vector<int> others;
    for (const auto& entry : mTradeDialogs) {
        if (entry.first != keptSession)
            others.push_back(entry.first);
    }
    for (int session : others) {
        TradeCommand_CancelTradeRequest cancel;
        cancel.setTradeSessionID(session);
        ClientApplication::instance()->sendCommand(&cancel);
    }
    for (int session : others) {
        if (HVGenericDialog* dialog = mTradeDialogs[session])
            dialog->closeDialog();
        removeTrade(session);
    }
}

void HVMainWindow::clearTradeState()
{
    mTradeDialogs.clear();
    mTradePartners.clear();
    mTradeLobbies.clear();
    mSessionLobbies.clear();
    mTradeAllowed.clear();
}

void HVMainWindow::requestAttention(int mode)
{
    const bool allowed = HVSettings::instance()->readAccountBoolEntry("/prefs/requestAttention", true);
    if (allowed)
        QApplication::alert(this, 0);
    // Focus in another window of the client also counts as active. The preference is part of
    // "away", so switching it off silences mode 0 as well as the flashing, while mode 2 still
    // beeps.
    const bool active = QApplication::focusWidget() != nullptr || isActiveWindow();
    const bool away = allowed && (isMinimized() || !active);
    if (mode == kAlwaysBeep || (mode == kBeepWhenAway && away))
        HVSoundService::instance()->beep();
}

// Each call schedules the next, so one call after login keeps the count going. A second call while
// it runs would start a second chain and count 20 seconds for every 10. Without an account the
// chain ends with the counter reset, and must be started again.
void HVMainWindow::sendNetworkPing()
{
    ClientApplication* application = ClientApplication::instance();
    if (!application->getCurrentAccount()) {
        application->resetNoResponseCounter();
        return;
    }
    application->addNoResponseSeconds(kPingSeconds);
    QTimer::singleShot(kPingInterval, this, &HVMainWindow::sendNetworkPing);
}

// A minimised or full-screen state starts no timer, so the "maximized" entry keeps what was last
// recorded.
bool HVMainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && isShownMaximizedOrNormal())
        restartTimer(mShowStateTimer, kShowStateSaveDelay);
    return QFrame::event(event);
}

bool HVMainWindow::isShownMaximizedOrNormal() const
{
    constexpr Qt::WindowStates kNeither = Qt::WindowMinimized | Qt::WindowFullScreen;
    return !(windowState() & kNeither);
}

void HVMainWindow::closeEvent(QCloseEvent* event)
{
    if (mCurrentScreen && !mCurrentScreen->canLeave()) {
        event->ignore();
        return;
    }
    QFrame::closeEvent(event);
}

void HVMainWindow::moveEvent(QMoveEvent* event)
{
    QFrame::moveEvent(event);
    if (mCurrentScreen)
        mCurrentScreen->screenHook();
    if (!isMaximized())
        restartTimer(mMoveTimer, kMoveSaveDelay);
}

void HVMainWindow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    updateCompactMode(event->size().height());
    if (!isMaximized())
        restartTimer(mResizeTimer, kResizeSaveDelay);
}

// Restarting on each event delays the write until the events pause: dragging the window for five
// seconds saves its position once, a second after the last move. An id of 0 means that no timer
// runs.
void HVMainWindow::restartTimer(int& timerId, int delay)
{
    if (timerId != 0)
        killTimer(timerId);
    timerId = startTimer(delay);
}

void HVMainWindow::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    // An idle timer member holds 0, so an id of 0 would match one of them and write geometry that
    // nobody changed.
    if (id == 0)
        return;
    HVSettings* settings = HVSettings::instance();
    if (id == mMoveTimer) {
        settings->writeEntry(geometryKey("x"), x());
        settings->writeEntry(geometryKey("y"), y());
        stopTimer(mMoveTimer);
    } else if (id == mResizeTimer) {
        // A window maximized since the resize has the screen's size, not the
        // one to restore.
        if (!isMaximized()) {
            settings->writeEntry(geometryKey("width"), width());
            settings->writeEntry(geometryKey("height"), height());
        }
        stopTimer(mResizeTimer);
    } else if (id == mShowStateTimer) {
        settings->writeEntry(geometryKey("maximized"), isMaximized());
        stopTimer(mShowStateTimer);
    } else {
        QFrame::timerEvent(event);
    }
}

// Qt timers repeat until killed, so each branch of timerEvent stops its timer to make it fire
// once.
void HVMainWindow::stopTimer(int& timerId)
{
    killTimer(timerId);
    timerId = 0;
}

// Minor mode is recomputed only at 700 pixels or more. Shrinking from 760 to 720 turns it on and
// signals it; going on to 680 turns compact mode on and signals only that, with minor mode still
// set. A jump from 760 straight to 680 leaves minor mode off. Both members are updated before
// either signal, so a slot reads the new state of both.
void HVMainWindow::updateCompactMode(int height)
{
    const bool wasCompact = mCompactMode;
    const bool wasMinor = mMinorCompactMode;
    mCompactMode = height < kCompactHeight;
    if (!mCompactMode)
        mMinorCompactMode = height < kMinorCompactHeight;
    if (mCompactMode != wasCompact)
        emit compactModeChanged();
    if (mMinorCompactMode != wasMinor)
        emit minorCompactModeChanged();
}

#include "moc_hvmainwindow.cpp"
