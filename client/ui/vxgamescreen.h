#pragma once

#include "client/kernel/vxbattledatasource.h"
#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatcard.h"
#include "client/widgets/vxvotinginterface.h"
#include "common/widgets/hvcanvascontainer.h"
#include "client/widgets/vxelementdisplay.h"
#include "common/ui/hvscreen.h"

#include <QList>
#include <QPoint>
#include <QPointer>

#include <map>

class HVCanvasContainer;
class HVCardDataSource;
class HVChatPanel;
class HVContainer;
class HVFrameBox;
class HVLabel;
class HVPushButton;
class HVStaticCard;
class HVTextEdit;
class QGraphicsLineItem;
class QHBoxLayout;
class QStackedWidget;
class VXCardDataSourceHelper;
class VXGame;
class VXTechChoiceDialog;
class VXTextToggleButton;

// The screen on which a match is watched and played: the galaxy board in
// its play area, the hand of cards, the side panel of the element shown,
// the chat with the game log, the Go button and the magnified card. It
// takes the player's keys, clicks and drags on the board and in the hand
// and hands them to the board's data source, which it owns.
class VXGameScreen : public HVScreen
{
    Q_OBJECT

public:
    static constexpr int kPlanningPhase = 20040;

    VXGameScreen(QWidget* parent, const char* name, Qt::WindowFlags flags = {});
    ~VXGameScreen() override;

    void buildScreen() override;
    void leaveScreen() override;
    // A running match that the viewer plays asks whether to concede first.
    bool canLeave() override;
    // A hand card may be dragged when it has targets or a chosen one.
    bool canDrag(int elementId, QObject* source, int extra) const override;

    void setGameID(int gameID) { mGameID = gameID; }
    int getGameID() const { return mGameID; }
    VXGame* getGame() const;
    VXGameDataSource* getGameDataSource() const { return mGameDataSource; }
    // Binds a data source made elsewhere, for a screen that is not built.
    void setGameDataSource(VXGameDataSource* dataSource);
    HVCardDataSource* getHandDataSource() const { return mHandDataSource; }
    HVCanvasContainer* getGameCanvas() const { return mGameCanvas; }
    HVCanvasContainer* getHandContainer() const { return mHandContainer; }
    QStackedWidget* getPlayArea() const { return mPlayArea; }
    HVChatPanel* getChatPanel() const { return mChatPanel; }
    HVStaticCard* getMozCard() const { return mMozCard; }
    VXBattleDataSource* getBattleDataSource() const { return mBattleDataSource; }
    HVCanvasContainer* getBattleCanvas() const { return mBattleCanvas; }
    VXVotingInterface* getVotingInterface() const { return mVotingInterface; }
    int playmatCardCount() const { return static_cast<int>(mPlaymatCards.size()); }

    // The Go button: enabled unless the viewer observes, disabled, or
    // "Exit" once the match is over.
    void enableGoButton();
    void disableGoButton();
    void showExitButton();
    HVPushButton* getGoButton() const { return mGoButton; }
    // The lobby group to go back to when leaving the match.
    int computeReturnLobbyID() const;

    // The side panel.
    void clearElementDisplayFor(int elementID);
    void setDisplayedElementID(int elementID) { mDisplayedElementID = elementID; }
    int getDisplayedElementID() const { return mDisplayedElementID; }
    VXElementDisplay* getElementDisplay() const { return mElementDisplay; }

    // The hand and the cards' targets.
    // A property of a card in the hand changed: false when the hand shows
    // no card of the id.
    bool updateHandCard(int cardID, int key);
    // The card's target as the match set it; 0 for none.
    int getCardTarget(int cardID) const;
    // The target the hand's card shows; 0 when the hand shows no card of
    // the id or the card has none.
    int getHandCardTarget(int cardID) const;
    bool isCardTarget(int elementID) const;
    void getCardsTargeting(int elementID, IntegerList& ids) const;
    // The lines from the selected hand card to its target.
    void updateTargetLines();
    void clearTargetLines();
    const QList<QGraphicsLineItem*>& targetLines() const { return mTargetLines; }
    int getSelectedHandCard() const { return mSelectedHandCard; }

public slots:
    void returnToLobby();
    void returnToCampaignUI();
    void addGameLogText(const QString& text);
    void changeElementDisplay(int elementID);
    void handleCardExecuted(int elementID);
    void showCardMOZ(int elementID);
    void handleDialogLinkPressed(HVLabel* label, const QString& link, const QRect& area);
    void handleDialogLinkReleased(HVLabel* label, const QString& link, const QRect& area);
    void handlePlaymatElementSelected(int elementID);
    void handlePlaymatSelected();
    void handleCanvasButtonClicked(int elementID, int button);
    void handlePlaymatElementExecuted(int elementID, const QPoint& globalPoint);
    void handlePlaymatExecuted(const QPoint& globalPoint);
    void handleGoButtonPressed();
    void hideMoz();
    void handleDragStarted(int elementID, HVContainer* source, const QPoint& pressPoint);
    void handleDragAndDropCompleted(int elementID, HVContainer* source, HVContainer* target, int targetID,
                                    const QPoint& globalPoint, int buttonState);
    void handleDragAndDropCancelled(int elementID, HVContainer* source, const QPoint& globalPoint);
    // Tells in the game log why the drop at the point was refused; nothing
    // for one let go on the container it came from but the map's (a card
    // back in the hand, a unit back on its row).
    void reportRefusedDrop(int elementID, HVContainer* source, const QPoint& globalPoint);
    void handleAddCardToHand(int cardID);
    void handleRemoveCardFromHand(int cardID);
    void handlePhaseTurnChange(ePhaseID phase, int turn);
    void handleGameDebugStatusUpdated(const QString& text);
    // Shows the target choice's prompt large at the top of the map; an
    // empty prompt hides it.
    void handleTargetChoicePromptChanged(const QString& prompt);
    void handleHandCardSelected(int cardID);
    void handleSetCardTarget(int cardID, int targetID, bool select);
    void handleHandAreaScrolled(int value);
    void handleWheelRolled(int delta);
    void handleBackgroundDragMove(HVContainer* container, const QPoint& delta);
    void handleBackgroundDragCompleted(HVContainer* container, const QPoint& endPoint);
    void handleResize();
    void handleLinkClicked(const QString& link);
    void handleShowElementOnMap(int elementID);
    void handleTextToggleValueChanged();
    void handleUpdateHints(const IntegerList& cardIDs, eHintType hintType);
    // Battles, votes and cards shown over the board.
    void handleBattlePreStarted(int systemID);
    void handleBattleStarted(int systemID);
    void handleBattleEnded();
    // The menu of the cards and states related to a unit of the battle; the
    // row chosen is shown as when its card is double-clicked.
    void handleBattleElementRequestedContextMenu(int elementID, const QPoint& globalPoint);
    void handleVotingStarted();
    void handleVotingEnded();
    void handleVotingLocked();
    void handleDisplayCardAndWait(int cardID, int second, int targetID, eCardDeploymentStatus status, float seconds,
                                  int displayTime, bool small);
    void removePlaymatCard(QObject* card);

    // The match's prompts: tech choices, cascading while several are open,
    // the power play and text dialogs.
public:
    // Where the first tech choice opens and how far each open one moves the
    // next.
    static constexpr int kTechChoiceLeft = 310;
    static constexpr int kTechChoiceTop = 98;
    static constexpr int kTechChoiceCascade = 50;
    int techChoiceDialogCount() const { return mTechChoiceDialogCount; }
public slots:
    void handleDisplayTurnTechChoice(int nextBreakthroughTurn, const IntegerList& techs, int choiceID);
    void handleDisplayStarSystemTechChoice(int systemID, const IntegerList& techs);
    void handleTechChoiceDialogClosed();
    void handleDisplayPowerPlayOptions(const IntegerList& options);
    void handleSetupPickList(int minimum, int maximum, const QString& title, const QString& itemName, bool flag,
                             const QStringList& options);
    void handleDisplayTextDialog(int dialogID, const QString& text, const QString& pictureName,
                                 const QStringList& labels, const QStringList& names);
private:
    void connectPrompts();
    void showTechChoiceDialog(VXTechChoiceDialog* dialog);
    // The open tech choices stop counting on a screen that goes.
    void releasePrompts();
    int mTechChoiceDialogCount = 0;

signals:
    void waypointSet(int fleetID, int waypointID);
    void cardPlayed(int cardID, int targetID);
    void leftMouseButtonClicked(const QPoint& globalPoint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildBoard();
    void buildHand();
    // The hand's cards at the largest scale, up to their own size, at which
    // they stand side by side in the hand's width, and laid out again when
    // it changed.
    void fitHandCards();
    float handCardScale() const;
    void buildChat();
    void buildLayout();
    void buildMozCard();
    void connectBoard();
    void connectBattlesAndVotes();
    // Page 2 of the play area in place of the board, and back.
    void showSecondPage(QWidget* page);
    void showBoardPage();
    void finishPlaymatCards();
    bool isObserver() const;
    // The key's effect; false for a key the screen leaves to its receiver.
    bool handleKey(int key);
    // A dialog window of the screen's window is shown in front of it.
    bool hasDialogInFront() const;
    // The game menu, while it shows.
    QWidget* shownGameMenu() const;
    void recentreOn(const QPoint& globalPoint);
    void applyPendingPan();
    // Back to the lobby, or to the start menu without an account; toward
    // the campaigns, the hub after the lobby reopens the last dialog.
    void leaveMatch(bool toCampaigns);
    // The point a target line ends at on the board's canvas.
    QPointF targetPoint(int targetID) const;

    int mGameID = 0;
    QStackedWidget* mPlayArea = nullptr;
    QPointer<VXGameDataSource> mGameDataSource;
    HVCanvasContainer* mGameCanvas = nullptr;
    HVCanvasContainer* mHandContainer = nullptr;
    HVCardDataSource* mHandDataSource = nullptr;
    VXCardDataSourceHelper* mHandHelper = nullptr;
    HVFrameBox* mDisplayArea = nullptr;
    QHBoxLayout* mElementDisplayLayout = nullptr;
    QPointer<VXElementDisplay> mElementDisplay;
    HVFrameBox* mHandArea = nullptr;
    HVFrameBox* mChatFrame = nullptr;
    HVChatPanel* mChatPanel = nullptr;
    HVStaticCard* mMozCard = nullptr;
    HVCardDataSource* mMozDataSource = nullptr;
    HVPushButton* mGoButton = nullptr;
    VXTextToggleButton* mTextToggle = nullptr;
    int mDisplayedElementID = -1;
    HVTextEdit* mGameStatus = nullptr;
    HVLabel* mTargetPrompt = nullptr;
    QList<QGraphicsLineItem*> mTargetLines;
    std::map<int, int> mCardTargets;
    int mSelectedHandCard = 0;
    QPoint mPendingPan;
    int mPanTimerID = 0;
    int mReturnLobbyID = 0;
    bool mFilterInstalled = false;
    QPointer<VXBattleDataSource> mBattleDataSource;
    QPointer<HVCanvasContainer> mBattleCanvas;
    QPointer<VXVotingInterface> mVotingInterface;
    QList<QPointer<VXPlaymatCard>> mPlaymatCards;
};
