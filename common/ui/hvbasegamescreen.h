#pragma once

#include "common/all/valuedata.h"
#include "common/ui/hvscreen.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class Game;
class HVBaseGameDataSource;
class HVCardDataSource;
class HVContainer;
class HVContainerCardDataSource;
class HVGenericDialog;
class HVPopupMenu;
class HVRevealWindow;
class QTextEdit;

// The generic in-game screen of card games whose table is a set of card
// containers. It keeps the card data source of every container by id, turns
// the game data source's signals into changes of those sources, reveal
// windows, pick lists and offers, and passes the local player's clicks,
// drags and menu choices to the game. A derived screen gives each new data
// source its view and sets the game.
class HVBaseGameScreen : public HVScreen
{
    Q_OBJECT

public:
    static constexpr int kPlayMode = 1;
    static constexpr int kTargetMode = 2;
    // Reveal windows the game opens are kept under its id plus this.
    static constexpr int kGameRevealOffset = 1000;
    // The element id that stands for the local player's draw deck.
    static constexpr int kDrawDeckElement = 999999;
    // Rows of the default menu.
    static constexpr int kConcedeItem = 2;
    static constexpr int kOfferDrawItem = 3;
    static constexpr int kOfferAdjournItem = 4;
    static constexpr int kStopObservingItem = 5;
    static constexpr int kReturnToLobbyItem = 6;
    static constexpr int kRemovedCardsItem = 7;

    HVBaseGameScreen(QWidget* parent, const char* name, int lobbyId);
    // A screen of no lobby over the game.
    HVBaseGameScreen(QWidget* parent, const char* name, Game* game);
    // The open reveal windows forget the screen.
    ~HVBaseGameScreen() override;

    void buildScreen() override;
    QString skinName() const override { return mSkinName; }

    // Whether the screen answers archetype ids itself, and its answer.
    virtual bool falseHook(int elementId) { return false; }
    virtual int zeroHook(int elementId) { return 0; }
    // What holds the element: the card it is attached to, else its
    // container; 0 when no container shows it.
    virtual int holderIDOfElement(int elementId) const;
    virtual void connectGameDataSource(HVBaseGameDataSource* source);
    // The container's data source, or null.
    virtual HVCardDataSource* findContainerSource(int containerId) const;
    // The first container source, by id, that shows the element.
    virtual HVCardDataSource* findSourceForElement(int elementId) const;
    virtual std::vector<int> dropTargetIDs() const { return mDropTargetIDs; }
    // The derived screen gives a new data source its view.
    virtual void attachDataSource(HVCardDataSource* source) {}
    virtual void updateHints(const IntegerList& elementIds, int hintType);
    virtual int playerIDForPlayerCard(int elementId) const;
    // Begins the play of a dragged card; its valid targets become the drop
    // targets.
    virtual bool beginCardPlay(int elementId);

    Game* game() const { return mGame; }
    void setGame(Game* game) { mGame = game; }
    int myPlayerID() const { return mMyPlayerID; }
    int lobbyID() const { return mLobbyID; }
    int playmatMode() const { return mPlaymatMode; }
    bool popupOpen() const { return mPopupOpen; }
    void setDebugStatusView(QTextEdit* view);
    void setReturnLobbyID(int lobbyId) { mReturnLobbyID = lobbyId; }
    int returnLobbyID() const { return mReturnLobbyID; }
    static bool isShiftPressed();
    bool isTarget(int containerId, int elementId) const;
    void clearTargets() { mTargetIDs.clear(); }

    // A container data source of the screen for the container, with its
    // view, entered under its id.
    HVContainerCardDataSource* createContainerSource(int containerId, int ownerPlayerId);
    // Replaces, with a warning, a source the id had.
    void registerContainerSource(int containerId, HVCardDataSource* source);
    void unregisterContainerSource(int containerId);
    void connectCardSignals(HVCardDataSource* source);
    void connectDragSignals(HVContainer* container);
    // Appends the valid targets of the moment.
    void getTargetList(std::vector<int>& targets) const;
    void setDropTargetIDs(const std::vector<int>& targets) { mDropTargetIDs = targets; }
    void openContainerReveal(int containerId);
    void openRevealWindow(int revealId, const QString& title, bool closable, bool replyRequested,
                          const QString& text, const IntegerList& elementIds);
    // The open reveal windows by reveal id: a window is entered unless its
    // id is taken; leaving, it takes its container's data source along.
    void registerRevealWindow(HVRevealWindow* window);
    void unregisterRevealWindow(HVRevealWindow* window);
    HVRevealWindow* revealWindow(int revealId) const;
    int findReturnLobbyID() const;
    // The menus of a card and of the table, as the screen would show them;
    // null when it offers none. Owned by the caller.
    HVPopupMenu* buildCardMenu(int& elementId);
    HVPopupMenu* buildDefaultMenu();

public slots:
    virtual void cardClicked(int containerId, int elementId);
    virtual void cardDoubleClicked(int containerId, int elementId);
    virtual void cardRequestedContextMenu(int containerId, int elementId, const QPoint& position);
    virtual void cardActionSelected(int actionId, int elementId);
    virtual void defaultRequestedContextMenu(const QPoint& position);
    virtual void handleDragCompletion(int elementId, HVContainer* source, HVContainer* target, int dropElement,
                                      const QPoint& position, int buttonState);
    virtual void handleDragCancellation(int elementId, HVContainer* source, const QPoint& position);
    virtual void handleSetupTimer(int first, int second) {}
    virtual void handleUpdateTimer(int first, int second) {}
    virtual void attemptContainerOpen(int containerId);
    virtual void handleAddToken(int elementId, int32_t tokenType, int count);
    virtual void handleRemoveToken(int elementId, int32_t tokenType, int count);
    virtual void handleUpdateElement(int elementId, int32_t key, const ValueData* value, bool flag);
    virtual void handleDebugGameStatus(const QString& text);
    virtual void handleSetMyPlayerID(int playerId) { mMyPlayerID = playerId; }
    virtual void handleAddPlayer(int playerId, int team, const QString& name) {}
    virtual void handleRemovePlayer(int playerId) {}
    virtual void handleOpenReveal(int revealId, const QString& title, bool closable, bool replyRequested,
                                  const QString& text, const IntegerList& elementIds);
    virtual void handleAddCardsToReveal(int revealId, const IntegerList& elementIds);
    virtual void handleCloseReveal(int revealId);
    virtual void handleSetSendButtonOnClose(int revealId, bool send);
    virtual void handleGetTarget(const IntegerList& elementIds);
    virtual void handleUpdateHints(const IntegerList& elementIds, int32_t hintType);
    virtual void handleMoveCard(int elementId, int sourceContainer, int targetContainer, int32_t containment);
    virtual void handleRemoveCard(int elementId);
    virtual void handleSetupPickList(int minimum, int maximum, const QString& title, const QString& itemName,
                                     bool flag, const QStringList& options);
    virtual void handleSetPlaymatMode(const QString& mode);
    virtual void handleReadyCard(int elementId);
    virtual void handleUnreadyCard(int elementId);

    void handleConfirmConcede();
    void handleConfirmOfferDraw();
    void handleCancelDrawPressed();
    void handleAcceptDrawPressed();
    void handleConfirmOfferAdjourn();
    void handleCancelAdjournPressed();
    void handleAcceptAdjournPressed();
    void handleConcede();
    void returnToLobby();
    void handleOfferDraw(const QString& text);
    void handleCancelDraw();
    void handleOfferAdjourn(const QString& text);
    void handleCancelAdjourn();
    void closePopup() { mPopupOpen = false; }
    // A derived screen lays itself out again.
    virtual void handleCompactModeChange() {}

signals:
    void closePopupDialog();

private:
    // Input from the local player is passed on only with a game, and for
    // a player rather than an observer.
    bool acceptsInput() const;
    static void flushNetwork();
    void setReady(int elementId, bool ready);
    // A frameless dialog of the screen with its frame, titled.
    HVGenericDialog* makeOfferDialog(const QString& title);

    Game* mGame = nullptr;
    int mLobbyID = -1;
    int mMyPlayerID = -1;
    int mPlaymatMode = kPlayMode;
    bool mPopupOpen = false;
    std::map<int, QPointer<HVCardDataSource>> mContainerSources;
    IntegerList mTargetIDs;
    IntegerList mHintIDs;
    std::vector<int> mDropTargetIDs;
    int mNextRevealID = 1;
    std::map<int, HVRevealWindow*> mRevealWindows;
    QPointer<QTextEdit> mDebugStatusView;
    int mReturnLobbyID = 0;
    QString mSkinName;
};
