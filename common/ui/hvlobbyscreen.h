#pragma once

#include "common/ui/hvscreen.h"

#include <QPoint>
#include <QString>
#include <QStringList>

class DisplayAction;
class HVCanvasContainer;
class HVChatPanel;
class HVContainerBG;
class HVCreateGameBar;
class HVFrameBox;
class HVLobbyDataSource;
class HVPopupMenu;
class HVTableContainer;
class QSplitter;

// The screen of one lobby: its matches as a table or as match tiles under a
// create-game bar, the lobby's chat below them in a splitter, an optional
// decorative column and the navigation bar. From the list the user joins,
// observes or inspects matches; the screen also answers the trade
// invitations that arrive while it exists.
class HVLobbyScreen : public HVScreen
{
    Q_OBJECT

public:
    // The entry that shows a lobby again: kind 3 with the lobby's id.
    static constexpr int kHistoryKind = 3;
    // The standard lobbies.
    static constexpr int kCasualLobby = 2;
    static constexpr int kTradeLobby = 3;
    static constexpr int kTutorialLobby = 4;
    static constexpr int kTournamentLobby = 5;
    static constexpr int kGuestLobby = 6;
    static constexpr int kLeagueLobby = 7;
    static constexpr int kGuildLobby = 8;
    // The match panel's pages as "/lobby%1/canvas" stores them; the panel
    // itself shows them under its own ids (HVContainerBG::kTablePage,
    // kGraphicalPage), which label its toggle.
    static constexpr int kTablePage = 0;
    static constexpr int kCanvasPage = 1;
    // The match panel's share of the splitter, in thousandths, before the
    // account chose one.
    static constexpr int kDefaultSplitterShare = 650;
    static constexpr int kSplitterHandleWidth = 5;
    // Menu items of a match.
    static constexpr int kJoinItem = 1;
    static constexpr int kInfoItem = 2;
    static constexpr int kObserveItem = 3;
    // Sprite buttons of a match tile.
    static constexpr int kObserveButton = 1;
    static constexpr int kJoinButton = 2;
    static constexpr int kInfoButton = 3;
    // Display actions the screen consumes.
    static constexpr int kIssueTradeRequestAction = 33;
    static constexpr int kAcceptTradeRequestAction = 34;
    static constexpr int kCancelTradeRequestAction = 35;
    static constexpr int kSetTradeAllowedAction = 90;

    HVLobbyScreen(QWidget* parent, const char* name, int lobbyId, Qt::WindowFlags flags = {});

    virtual HVLobbyDataSource* dataSource() const { return mDataSource; }
    virtual HVLobbyDataSource* dataSourceFor(int lobbyId) const { return mDataSource; }
    virtual QString helpTopic() const;
    virtual HVCreateGameBar* createCreateGameBar();
    virtual HVLobbyDataSource* createLobbyDataSource(int lobbyId);
    virtual void buildMatchCanvas();
    virtual void setParchment(HVCanvasContainer* container);

    void buildScreen() override;
    QString skinName() const override;
    bool historyEntry(ScreenHistoryEntry& entry) const override;
    void copyChatHistory(QTextEdit* chatText) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    int lobbyId() const { return mLobbyID; }
    QString lobbyName() const;
    bool canObserve(int matchId, int accountId, bool showErrors) const;
    int findQuickJoinMatch() const { return 0; }
    QStringList defaultDecks() const;
    void setDefaultDecks(const QStringList& decks);
    // The menu of a match, its items enabled as the match allows; null for
    // an unknown group. Owned by the caller.
    HVPopupMenu* buildContextMenu(int matchId);

    HVContainerBG* matchPanel() const { return mMatchPanel; }
    QSplitter* splitter() const { return mSplitter; }
    HVChatPanel* chatPanel() const { return mChatPanel; }
    HVTableContainer* tableContainer() const { return mTableContainer; }
    HVCanvasContainer* canvasContainer() const { return mCanvasContainer; }
    bool splitterRestored() const { return mSplitterRestored; }

public slots:
    void joinMatchWithErrorText(int matchId);
    virtual void joinMatch(int matchId, bool showErrors);
    void observeMatch(int matchId);
    void quickJoin();
    virtual void createContextMenu(int matchId, const QPoint& position);
    void canvasButtonPressed(int matchId, int button);
    void canvasElementClicked(int matchId);
    void handleIssueTradeRequest(const DisplayAction* action);
    void handleSetTradeAllowed(const DisplayAction* action);
    void handleAcceptTradeRequest(const DisplayAction* action);
    void handleCancelTradeRequest(const DisplayAction* action);
    void handleCancelIssueTradePressed(int sessionId);
    void handleAcceptIssueTradePressed(int sessionId);
    // The panel shows its page of that id: stored as the lobby's page.
    void toggleWidgetPressed(int panelPage);
    void storeSplitter();
    void setSplitter();
    void observeMatchPartTwo(int matchId);
    void observeMatchWithPassword(int matchId, const QString& password);
    void forceObserveMatch(int matchId);
    void prepareToObserve(int matchId);
    void handleGoToBasicTutorial();
    void handleCompactModeChange();

protected:
    // The connections between the screen, its panels and its views; the
    // members below must be set by the build.
    void connectViews();

    HVContainerBG* mMatchPanel = nullptr;
    QString mSkinName;
    QSplitter* mSplitter = nullptr;
    HVChatPanel* mChatPanel = nullptr;
    HVFrameBox* mChatFrame = nullptr;
    HVFrameBox* mFlavourFrame = nullptr;
    bool mTutorialLink = false;

private:
    // The display action's arguments have the types the handler reads.
    static bool isWellShaped(const DisplayAction& action);
    bool handleDisplayAction(const DisplayAction& action);
    void buildFlavourColumn(QBoxLayout* topLayout);
    void buildChatFrame();
    // The splitter's height less its handle.
    int availableSplitterHeight() const;
    QString settingsKey(const char* pattern) const;
    static bool isBusy();
    static void sendObserve(int matchId, const QString& password);
    static void showError(const QString& text);

    int mLobbyID;
    HVLobbyDataSource* mDataSource = nullptr;
    bool mSplitterRestored = false;
    HVTableContainer* mTableContainer = nullptr;
    HVCanvasContainer* mCanvasContainer = nullptr;
    bool mViewToggle = true;
    bool mCreateGameBar = true;
};
