#pragma once

#include "common/property/instanceid.h"
#include "common/ui/hvprogressdialog.h"
#include "common/widgets/hvdeliverywindow.h"
#include "common/ui/screenhistoryentry.h"

#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class Account;
class DisplayAction;
class HVChangeScreenEvent;
class HVChatPanel;
class HVCreateGameDialog;
class HVDeckPrinter;
class HVGenericDialog;
class HVMatchDialog;
class HVNavTabBar;
class HVPreferencesDialog;
class HVScreen;
class HVStyle;
class HVTextStyleSheet;
class Match;
class PropertySet;
class QHBoxLayout;

// The top-level frame of the client. It shows exactly one screen at a time,
// filling the window, and is the one object that every screen, dialog and
// widget can reach through sMainWindow. It filters the event sink: every
// change-screen request goes to the screen navigator (showScreen, which the
// game's window supplies) and the display actions that concern the whole
// client are handled here.
class HVMainWindow : public QFrame
{
    Q_OBJECT

public:
    // The largest size the window takes at construction.
    static constexpr int kInitialWidth = 1024;
    static constexpr int kInitialHeight = 768;
    // Below this height the window is in compact mode; from it up to the
    // second in minor compact mode.
    static constexpr int kCompactHeight = 700;
    static constexpr int kMinorCompactHeight = 750;
    // Delays before a moved, resized, maximized or restored window's geometry
    // is saved.
    static constexpr int kMoveSaveDelay = 1000;
    static constexpr int kResizeSaveDelay = 1000;
    static constexpr int kShowStateSaveDelay = 500;
    // Interval of the network ping, and the seconds it adds to the counter of
    // seconds without an answer.
    static constexpr int kPingInterval = 10000;
    static constexpr int kPingSeconds = 10;
    // The screen ids of the platform's change-screen requests.
    static constexpr int kFirstScreen = 1;
    static constexpr int kLobbyScreen = 3;
    static constexpr int kUserInfoWidth = 290;

    // The window takes the primary screen's available area, or its whole
    // area when it is to be shown full screen, up to 1024 by 768 pixels.
    HVMainWindow(QWidget* parent, const char* name, bool fullScreen);
    ~HVMainWindow() override;

    // The settings key of one geometry value ("x", "y", "width", "height",
    // "maximized").
    static QString geometryKey(const char* name);
    // The rich-text sheets of the chat and game-message views: everything,
    // chat without game messages, game messages without chat.
    static const HVTextStyleSheet& allTextStyleSheet();
    static const HVTextStyleSheet& chatOnlyStyleSheet();
    static const HVTextStyleSheet& gameTextOnlyStyleSheet();

    virtual QString windowTitleText() const;

    // Makes the screen current, sizes it to the window and lays it out.
    void setInitialScreen(HVScreen* screen);
    // Null while a new screen is being built.
    HVScreen* currentScreen() const { return mCurrentScreen; }
    // Shows the screen a change-screen request asks for: the game's screen
    // navigator.
    virtual void showScreen(HVChangeScreenEvent* event) = 0;

    void setAppStyle(HVStyle* style) { mAppStyle = style; }
    HVStyle* appStyle() const { return mAppStyle; }

    // The window may grow to the primary screen's available area, or its
    // whole area in full-screen mode.
    void limitMaximumSize(bool fullScreen);
    // Forwarded to the current screen; nothing without one.
    void centerWidget(QWidget* widget, bool jitter);
    void placeWidget(QWidget* widget, int x, int y);

    // The icon of the account in player lists: staff, volunteer, deck
    // builder or the rating's medal; null for an unknown account.
    virtual QPixmap playerListIcon(int accountId) const;

    // Less than 700 pixels high.
    bool isCompactMode() const { return mCompactMode; }
    // Set whenever the window becomes at least 700 pixels high: below 750;
    // kept while it is less than 700 pixels high.
    bool isMinorCompactMode() const { return mMinorCompactMode; }

    // Error boxes titled "Error" with the text in a word-wrapped label, or in
    // a read-only text view, and an "OK" button; centred on the current
    // screen and not modal: the call returns at once. The screen's box is its
    // child and goes with it.
    void showError(const QString& text, bool textView = false);
    void showScreenError(const QString& text, bool textView = false);
    // The error box as the window's own child, in front of it and centred
    // on it, over the main window as showError shows it, under a title that
    // names what it tells (a page the desktop did not open, a tab with no
    // page set): no fault of the game's, and no "Error". It is modal: the
    // side tabs wait under it, so that a tab pressed again opens no second
    // notice over the first.
    void showWindowNotice(QWidget* window, const QString& title, const QString& text, bool textView = false);
    // OK in a text view also recovers: quits with the quit flag, else does
    // what the current screen recovers with. In a label OK only closes.
    void showFatalError(const QString& text, bool quit = false, bool textView = false);
    // The fatal error box of showFatalError in a label, its text the client's
    // own markup; whatever the caller fills in from elsewhere it escapes.
    void showFatalMarkup(const QString& markup);
    // A box titled "System Message".
    void showSystemMessage(const QString& text);
    // Titles the error box "Error" and builds its frame.
    virtual void prepareErrorDialog(HVGenericDialog* dialog);
    // The text of one of the service's error codes.
    virtual QString serverErrorText(int code) const;
    // The address that the text of the unknown connection failure names; the
    // start-up sets the product's.
    static void setSupportAddress(const QString& address) { sSupportAddress = address; }
    static const QString& supportAddress() { return sSupportAddress; }
    // The text of a lobby or tournament notice code; empty for an unknown
    // one.
    QString noticeText(int code) const;

    // Factories of the game's window.
    virtual HVCreateGameDialog* createCreateGameDialog(QWidget* parent, const char* name);
    // The tournament join dialog for a tournament queue, else the match one;
    // null when the game has no dialog for the join, which it has told.
    virtual HVCreateGameDialog* createJoinDialog(QWidget* parent, const char* name, int groupId);
    // The match's "Game Launch" dialog, named "matchDialog".
    virtual HVMatchDialog* createMatchDialog(int groupId);
    // A navigation bar named "navTabBar".
    virtual HVNavTabBar* createNavTabBar(QWidget* parent);
    // The deck printer of a filter-panel screen, a child of the screen named
    // "deckPrinter"; the game's window makes its own kind.
    virtual HVDeckPrinter* createDeckPrinter(HVScreen* screen);
    // A preferences dialog "prefDialog" of the window, 600 by 420 pixels; the
    // game's window makes its own kind.
    virtual HVPreferencesDialog* createPreferencesDialog();
    // The preferences dialog, built and shown centred on the current screen;
    // the one already open, as it is, when there is one.
    HVPreferencesDialog* showPreferences();

    // The progress dialog of a synchronisation or a delivery, at most one:
    // a new one replaces the open one.
    void showProgress(const QString& text, int totalSteps);
    void closeProgress();
    HVProgressDialog* progressDialog() const { return mProgressDialog; }

    // The window of delivered products; made when the first delivery of
    // the run is shown, kept while the user keeps it open.
    virtual void showDeliveryWindow();
    HVDeliveryWindow* deliveryWindow() const { return mDeliveryWindow; }

    // Sends the user's new online status to the service.
    void sendLobbyStatus(int status);

    // Screen history: the current screen and at most two behind it.
    void pushScreenHistory(const ScreenHistoryEntry& entry);
    const std::vector<ScreenHistoryEntry>& screenHistory() const { return mScreenHistory; }
    // Entries up to and including the current one.
    size_t historyPosition() const { return mHistoryPosition; }
    void removeScreenHistoryEntries(int kind, int argument);
    // The entries of the lobby's screen.
    void removeLobbyFromHistory(int groupId);
    void clearScreenHistory();

    // The chat of the last general room, kept between screens: the new
    // screen takes its text over, or a new panel starts for a general room.
    void keepLobbyChat(int groupId, HVScreen* screen);
    HVChatPanel* keptChatPanel() const { return mKeptChatPanel.get(); }
    void clearKeptChat();

    // A match or tournament-queue dialog is open, or a tournament runs.
    bool isBusy() const;
    // Clearing also forgets the tournament queue.
    void setBusy(bool busy);
    int tournamentQueueLobby() const { return mTournamentQueueLobby; }
    void forgetTournamentQueueLobby() { mTournamentQueueLobby = 0; }

    // Trade sessions; the integer getters answer -1 for an unknown session.
    void setTradeDialog(int session, HVGenericDialog* dialog);
    HVGenericDialog* tradeDialog(int session) const;
    void setTradePartner(int session, int account);
    int tradePartner(int session) const;
    void setTradeLobby(int session, int group);
    int tradeLobby(int session) const;
    void setSessionLobby(int group, int session);
    int sessionLobby(int group) const;
    void setTradeFounder(int session, int account);
    int tradeFounder(int session) const;
    void setTradeAllowed(int session, int account, bool allowed);
    bool isTradeAllowed(int session, int account) const;
    // A copy of the session's per-account rights; empty for an unknown one.
    std::map<int, bool> tradeRights(int session) const;
    bool isTradePartner(int account) const;
    void removeTrade(int session);
    // Cancels every other session's request and closes its dialog.
    void cancelOtherTradeRequests(int keptSession);
    // Keeps the founders.
    void clearTradeState();

    // The user's attention: the window flashes when the preference allows;
    // mode 2 beeps always, 0 only while the user is away, 1 never.
    virtual void requestAttention(int mode);

    // Another account's profile (display action 75) and the message of the
    // day (84); the game's window extends them.
    virtual void showUserInfo(const DisplayAction& action);
    virtual void showMOTD(const DisplayAction& action);
    // A profile's integer under the key; 0 when it is missing or not an
    // integer.
    static int profileInteger(const PropertySet& profile, int key);
    // The name heading a profile, before it is escaped, and the width of the
    // profile's content; the game's window decorates the name.
    virtual QString userInfoName(const Account& account, const PropertySet& profile) const;
    virtual int userInfoWidth() const { return kUserInfoWidth; }
    // The user offered to resume an adjourned game: a box to wait or cancel.
    void showAdjournOfferSent();
    bool isAdjournOfferPending() const { return mAdjournOfferPending; }
    // The time logged in, as the server-time notice words it.
    static QString loggedInText(int seconds);

public slots:
    // The magnified-card panels show the element.
    void updateMOZ(int elementId) { emit showInMOZ(elementId); }
    // A match or tournament dialog went.
    void closeDialog();
    void closeMatchDialog();
    void changeScreenBackward();
    void changeScreenForward();
    void tradeDialogDestroyed(QObject* dialog);
    // The answers to a buddy request, with the other account.
    void acceptAddBuddy(int accountId);
    void declineAddBuddy(int accountId);
    void cancelAddBuddy(int accountId);
    // The answer to an offer to resume an adjourned game; sent once.
    void acceptAdjourn();
    void declineAdjourn();
    // Counts ten seconds without an answer and comes back in ten seconds,
    // while an account is logged in.
    void sendNetworkPing();

signals:
    void addParticipant(int accountId, int groupId);
    void removeParticipant(int accountId, int groupId);
    void changeLobbyStatus(int first, int second, bool flag);
    void showInMOZ(int elementId);
    void addInstances(const InstanceIDList& instances);
    void removeInstances(const InstanceIDList& instances);
    void updateTournamentTimer(int tournamentId, int groupId, int round, int seconds);
    void receiveText(int groupId, int targetId, const QString& text, int disposition, int senderId);
    // The offer to resume an adjourned game ended.
    void closeAdjourn();
    void compactModeChanged();
    void minorCompactModeChanged();

protected:
    bool event(QEvent* event) override;
    // Closing the window leaves the current screen as the navigation does:
    // a screen that asks first (a running match asks whether to concede)
    // keeps the window open when the player stays.
    void closeEvent(QCloseEvent* event) override;
    // The change-screen requests and the client's display actions; every
    // other event passes on.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

    // The display action's handling: true when it is the window's type.
    // The typed reads of the arguments may throw; the filter catches.
    virtual bool handleDisplayAction(const DisplayAction& action);
    // For the navigators: a change of screen starts by taking the current
    // screen out, so that nothing finds a current screen while the change
    // runs, and ends by putting it back when no new screen replaced it.
    HVScreen* takeCurrentScreen();
    void putBackScreen(HVScreen* old) { mCurrentScreen = old; }
    // The old screen (taken out) leaves, the next one is built (pushing its
    // history entry), becomes current and shows, and the old one is deleted
    // later. Without a next screen the old one is put back. What the next
    // screen must know before it builds (the game of a game screen) is given
    // by beforeBuild, which runs once the old one has left.
    void replaceScreen(HVScreen* old, HVScreen* next, const std::function<void()>& beforeBuild = {});
    // The same for the current screen.
    void replaceScreen(HVScreen* next, const std::function<void()>& beforeBuild = {})
    {
        replaceScreen(takeCurrentScreen(), next, beforeBuild);
    }
    // The delivery window that showDeliveryWindow made; the window guards it.
    void setDeliveryWindow(HVDeliveryWindow* window) { mDeliveryWindow = window; }

private:
    // A change of state that shows the window maximized or normal, which is
    // what the "maximized" entry records, whatever state it left: not a
    // minimising, nor a change into full screen.
    bool isShownMaximizedOrNormal() const;
    QRect usableScreenArea(bool fullScreen) const;
    void updateCompactMode(int height);
    void restartTimer(int& timerId, int delay);
    void stopTimer(int& timerId);

    // Builds an error box over the parent with its text and OK button; a
    // label shows the text as it stands unless it is markup.
    HVGenericDialog* makeErrorBox(QWidget* parent, const QString& text, bool textView, bool okRecovers,
                                  bool markup = false);
    void showFatalBox(HVGenericDialog* dialog, bool quit);
    void showBox(HVGenericDialog* dialog);

    // Sends the entry's change-screen request while the history replays it.
    void replayHistoryEntry(const ScreenHistoryEntry& entry);

    // The handlers of the dispatch.
    void showLobbyNotice(const DisplayAction& action);
    void participantJoined(int groupId, int accountId);
    void goToLobby(int groupId);
    // The match dialog over the current screen, told the match's members.
    void openMatchDialog(Match& match);
    void openTournamentQueue(int groupId);
    // Closes the match dialog and shows the game.
    void startMatch(int gameId);
    // A delivery announced (display action 30), finished (29), and items
    // delivered at once (89).
    void announceDelivery(const DisplayAction& action);
    void finishDelivery();
    void deliverItems(const DisplayAction& action);
    // Adds the delivery to the delivery window, made when missing, placed
    // and shown.
    void presentDelivery(const std::vector<int>& archetypes, int transaction, const QString& kind, int relatedId,
                         int purchaseOrder);
    void setTournamentTimer(const DisplayAction& action);

    // The social and session actions: buddies, ignores, pings, the
    // server's time, standings and adjourned-game offers.
    bool handleSessionAction(const DisplayAction& action);
    void showStandings(const DisplayAction& action);
    void requestAddBuddy(int requester, int target);
    void notifyOfBuddy(int first, int second, bool accepted);
    void notifyOfIgnore(int first, int second, bool ignored);
    void showServerTime(const DisplayAction& action);
    void showAdjournOffer(const QString& message);
    // A line for every chat panel.
    void emitInfoLine(const QString& text);
    // The user is one side and the other side is ignored.
    bool involvesIgnored(int first, int second) const;
    void respondAddBuddy(int requester, int target, int yesOrNo);
    // Closes and forgets the buddy request stored under the account; false
    // without one.
    bool forgetBuddyRequest(int accountId);
    // A box of the session actions: frameless, deleted on close, titled,
    // with its frame.
    HVGenericDialog* sessionDialog(QWidget* parent, const char* name, const QString& title);
    // The resume offer's box, on the current screen or, without one, on the
    // window.
    HVGenericDialog* adjournDialog(const QString& text, const QString& left, const QString& right);

    HVScreen* mCurrentScreen = nullptr;
    QHBoxLayout* mScreenLayout = nullptr;
    HVStyle* mAppStyle = nullptr;
    // Null again once the dialog is gone, whoever closed it.
    QPointer<HVProgressDialog> mProgressDialog;
    // The delivery that an announcement left waiting for its completion.
    struct PendingDelivery
    {
        bool pending = false;
        int id = 0;
        bool silent = false;
        int transaction = 0;
        QString kind;
        int relatedId = 0;
        int purchaseOrder = 0;
    };
    PendingDelivery mDelivery;
    // Null again once the user closed the window.
    QPointer<HVDeliveryWindow> mDeliveryWindow;
    bool mBusy = false;
    int mTournamentQueueLobby = 0;
    std::map<int, HVGenericDialog*> mTradeDialogs;
    std::map<int, int> mTradePartners;
    std::map<int, int> mTradeLobbies;
    std::map<int, int> mSessionLobbies;
    std::map<int, int> mTradeFounders;
    std::map<int, std::map<int, bool>> mTradeAllowed;
    std::unique_ptr<HVChatPanel> mKeptChatPanel;
    bool mCompactMode = false;
    bool mMinorCompactMode = false;
    int mMoveTimer = 0;
    int mResizeTimer = 0;
    int mShowStateTimer = 0;
    std::map<int, QPointer<HVGenericDialog>> mBuddyRequestDialogs;
    bool mAdjournOfferPending = false;
    std::vector<ScreenHistoryEntry> mScreenHistory;
    size_t mHistoryPosition = 0;
    bool mNavigatingHistory = false;

    static QString sSupportAddress;
};

// The application's main window, set by the start-up code right after the
// window is constructed.
extern HVMainWindow* sMainWindow;
