#pragma once

#include "client/kernel/vxboardtypes.h"
#include "common/kernel/hvdatasource.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <map>
#include <string>
#include <utility>

class DisplayAction;
class HVGenericDialog;
class HVPushButton;
class QBoxLayout;
class VXElementDisplay;
class VXGame;
class VXGameScreen;
class VXPlaymatBase;
class VXPlaymatEdge;
class VXPlaymatEntity;
class VXPlaymatFleet;
class VXPlaymatNode;
class VXPlaymatPlayer;
class VXPlaymatSummary;

// The data source of a running match on the galaxy board. It filters every
// display action of its match out of the event sink and turns it into one of
// its signals, a change of a board object or a change of its own state;
// keeps the board objects (star systems, jump lanes, fleets, player panels,
// units and the summary) by element id as its Qt children; holds the board's
// zoom and scroll; lays the board out and drives its animations from a 30 ms
// timer on the canvas.
class VXGameDataSource : public HVDataSource
{
    Q_OBJECT

public:
    static constexpr int kDisplayActionEvent = 1001;
    // The card images of the image store.
    static constexpr int kCardImageKind = 4;
    static constexpr int kSummaryElementID = -5;
    static constexpr int kMapExtent = 4000;
    static constexpr int kAdvanceMilliseconds = 30;
    static constexpr double kMinScaleFactor = 0.4;
    static constexpr double kMaxScaleFactor = 5.0;
    static constexpr double kMinStoredScaleFactor = 0.5;
    static constexpr double kMaxStoredScaleFactor = 3.0;
    static constexpr int kBeginTurnPhase = 20028;
    static constexpr int kCombatPhase = 20031;
    static constexpr int kPlanningPhase = 20040;
    static constexpr int kDeployPhase = 20029;

    VXGameDataSource(QObject* parent, const char* name);
    ~VXGameDataSource() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the type is one of the board's display actions.
    static bool isBoardAction(int type);

    // Binding.
    void setGameScreen(VXGameScreen* screen);
    void dataChanged() override;
    void setupTable(HVTableContainer* tableContainer) override;
    void setupCanvas(HVCanvasContainer* canvasContainer) override;

    // The board objects.
    VXPlaymatNode* createStarSystem(int elementID, int systemType);
    VXPlaymatEdge* createJumpLane(int elementID, int startID, int endID, int waypoints);
    VXPlaymatFleet* createFleet(int elementID, int ownerID);
    void removeFleet(int elementID);
    VXPlaymatPlayer* createPlayer(int elementID, int playerID);
    VXPlaymatEntity* createEntity(int elementID);
    void removeEntity(int elementID);
    VXPlaymatNode* getStarSystem(int elementID) const;
    VXPlaymatEdge* getJumpLane(int elementID) const;
    VXPlaymatFleet* getFleet(int elementID) const;
    VXPlaymatPlayer* getPlayer(int elementID) const;
    VXPlaymatEntity* getEntity(int elementID) const;
    VXPlaymatPlayer* getPlayerByPlayerID(int playerID) const;
    VXPlaymatBase* getPlaymatElement(int elementID) const;
    VXPlaymatSummary* getSummary() const { return mSummary; }
    void registerPlaymatObject(VXPlaymatBase* object);
    void addAnimatedObject(VXPlaymatBase* object);
    void removeAnimatedObject(VXPlaymatBase* object);
    int animatedObjectCount() const { return static_cast<int>(mAnimatedObjects.size()); }
    bool hasJumpLane(int elementID) const;
    const std::map<int, VXPlaymatNode*>& starSystems() const { return mStarSystems; }
    const std::map<int, VXPlaymatFleet*>& fleets() const { return mFleets; }
    const std::map<int, VXPlaymatEdge*>& jumpLanes() const { return mJumpLanes; }

    // The match and the viewer.
    VXGameScreen* getGameScreen() const { return mGameScreen; }
    VXGame* getGame() const { return mGame; }
    int getGameID() const { return mGameID; }
    int getMyPlayerID() const { return mMyPlayerID; }
    bool isUIInteractionDisabled() const { return mUIInteractionDisabled; }
    bool isAtWar() const { return mAtWar; }
    int getNextVotingTurn() const { return mNextVotingTurn; }
    int getCurrentPhase() const { return mCurrentPhase; }
    bool isVotingInProgress() const { return mVotingInProgress; }
    bool isPopupDialogOpen() const { return mPopupDialogOpen; }
    int getNeutralPlayerID() const;
    void collectPlayerIDs(IntegerList& ids, bool skipNeutralPlayer, bool skipNeutralPlayers) const;
    void collectOrderedPlayerIDs(IntegerList& ids, bool skipNeutral) const;
    void collectFleetCards(IntegerList& ids, int fleetID) const;
    void emitElementExecuted(int elementID) { emit elementExecuted(elementID); }

    // Zoom and scrolling.
    double getScaleFactor() const { return mScaleFactor; }
    void setScaleFactor(double scale, bool relayout);
    void zoomBy(int delta);
    double getMaxScaleFactor() const { return kMaxScaleFactor; }
    double getMinScaleFactor() const { return kMinScaleFactor; }
    QPoint getScrollPosition() const { return mScrollPosition; }
    void setScrollPosition(const QPoint& position, bool relayout);
    QPoint getPanOffset() const { return mPanOffset; }
    void setPanOffset(const QPoint& offset);
    QPoint getMapCentre() const { return QPoint(kMapExtent / 2, kMapExtent / 2); }

    // Board layout and view operations.
    void centerOnElement(int elementID);
    QColor getPlayerColorForID(int playerID) const;
    QString getPlayerColorNameForID(int playerID) const;
    double getAnimationTimeFactor() const { return mAnimationTimeFactor; }
    QImage loadSmallImage(const QString& name) const;

    // Playback and sound.
    void setSkipBattleAnimations(bool skip);
    void setSkipToNextTurn(bool skip);
    bool isSkippingBattleAnimations() const { return mSkipBattleAnimations; }
    bool isSkippingToNextTurn() const { return mSkipToNextTurn; }
    // Plays nothing while animations are skipped.
    virtual void playGameSound(int soundID);
    int getMoveSound(const VXPlaymatBase* object) const;
    int getBeamSound(int elementID) const;

    // Drag and drop on the board: fleets to star systems, hand cards onto
    // their targets.
    bool canDrag(int elementId, QObject* source, int extra) const override;
    bool canDropOnEmpty(int elementId, QObject* source, int extra) const override;
    bool acceptDrop(int elementId, QObject* target, QObject* source, const QPoint& point, int* index) override;
    void setupDrag(int elementId, QLabel* dragLabel) override {}
    QCursor dragAcceptCursor(int elementId) const override;
    QCursor dragRefuseCursor(int elementId) const override;
    bool isCard(int elementID) const;
    // The element as the game log names it: a card by its title, a fleet by
    // its star system; empty for anything else.
    QString logName(int elementID) const;
    // The elements the card may be dropped on, a unit target's fleet beside
    // the unit; the match's own targets are kept for the play.
    IntegerList computeCardTargets(int cardID);
    // Tells the player in the game log why the card's play was refused: the
    // rules' line for a tech that is short, else that it cannot be played now.
    void reportRefusedPlay(int cardID);
    // Tells the player in the game log why the element dragged was not
    // taken where it was dropped: a card that cannot be played on the
    // element there, with what it goes on (refusalCause; nothing when its
    // own play is refused, which reportRefusedPlay tells), a second card of
    // the turn on the black hole, a fleet
    // sent to the black hole or to a star system no lane joins to its own,
    // or one without a ship that leaves its system.
    // Nothing for a drop beside the map's elements. The source is the
    // container the drag started in, under the one it was let go over.
    void reportRefusedDrop(int elementID, int targetID, const QObject* source, const QObject* under);
    // Whether the player has queued this turn's ditch already.
    bool hasDitchedThisTurn() const;
    // False when the card has no target.
    bool prepareCardDrag(int cardID);
    // The hand's card dragged was dropped on the target (-1 when nothing
    // took it): a card whose own play is refused, which only the black hole
    // takes, is told to be refused unless it was ditched there.
    void finishCardDrag(int cardID, int targetID);
    void showDragHints();
    void clearDragHints();
    bool isDropTarget(int elementID) const;
    // The fleet a dragged or shown element stands for: a unit's own fleet,
    // else the element itself.
    int fleetIDOf(int elementID) const;
    // Whether the fleet (or the unit's fleet) may move to the star system:
    // its own and each one a lane away.
    bool canMoveTo(int elementID, int systemID) const;
    // The fleets that the element, dragged from the source container and
    // dropped on the star system, sends there: of the fleets it carries,
    // those that may move there. A fleet's marker dragged on the map carries
    // every fleet of the viewer at its system, as the marker stands for them
    // all; a unit, or a fleet dragged from the side panel, its own fleet.
    IntegerList fleetsSentTo(int elementID, int systemID, const QObject* source) const;
    const IntegerList& dropTargetIDs() const { return mDropTargetIDs; }
    // Whether the side panel shown is a fleet's with a unit the card being
    // dragged may be dropped on; the drag-hover timer leaves such a panel.
    bool shownPanelTakesCard() const;
    // The open target choice of the match takes the element as the local
    // player's choice, and its prompt goes from the status line; false, and
    // nothing done, when the element is not offered.
    bool chooseTarget(int elementID);
    const IntegerList& targetChoiceIDs() const { return mTargetChoiceIDs; }

    // The side panel of the element, its fleet's for a unit and its
    // holder's for a held card; null for none.
    VXElementDisplay* createElementDisplay(int elementID, QWidget* parent);
    void showBlackHoleContents();
    // Whether a scripted tutorial seat accepts the list choice.
    bool allowsListChoice(int unused, int value) const;

    // The player's input.
    // F5: gathers the viewer's mobile units at the shown element's star
    // system into one fleet.
    void gatherFleetsAtLocation();
    void showFallbackMenu(const QPoint& point);
    HVPushButton* addMenuButton(HVGenericDialog* dialog, QWidget* parent, QBoxLayout* layout, const QString& text,
                                QObject* receiver, const char* slot, bool enabled);

    // Tool tips.
    QString toolTipText(int elementId, int layoutIndex) override;
    QRect toolTipRect(int elementId, int layoutIndex) override;
    QRect toolTipArea(int elementId, int layoutIndex) override;

    // The platform's element hooks: the board objects draw themselves.
    void getAllElementIDs(std::vector<int>& ids) override {}
    void getLayoutElementIDs(std::vector<int>& ids) override {}
    void getSpriteElementIDs(std::vector<int>& ids) override {}
    QString getElementText(int elementId, int key) override { return QString(); }
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override { return nullptr; }
    void updateCanvasElement(int elementId, int key) override {}
    void fillTableCell(int row, int elementId, int key, bool rebuilding) override;
    int cellAlignment(int key) override { return 65; }
    bool showsDragLabel() const override { return false; }
    void rebuildCanvas() override {}

public slots:
    void performLayout() override;
    void updateSummary() override {}
    void handleCanvasAdvanced();
    void createGetElementInfoDialog(int elementID) {}
    void handleButtonPressed(int button);
    void handleTechSelected(int listID, int item);
    void handlePowerPlaySelected(int option);
    void handleVoterDragCompleted(int category, int voterID);
    void handleDragStopped(int elementID);
    void handleRequestedContextMenu(int elementID, const QPoint& point);
    void handleDefaultRequestedContextMenu(const QPoint& point);
    void handlePlaymatElementSelected(int elementID);
    void handleElementExecuted(int elementID);
    void handleDisplayMenu();
    void saveGame() {}
    void handleMoveEntityToFleet(int elementID, int fleetID);
    void handleWaypointSet(int fleetID, int waypointID);
    void handleCardPlayed(int cardID, int targetID);
    void handleBuildChanged(int systemID, int type, int number);
    void handlePhaseTurnChange(ePhaseID phase, int turn);
    void handleConfirmConcede();
    void handleConcede();
    void closePopup();
    void handleConfirmOfferDraw();
    void handleConfirmOfferAdjourn();
    void handleDisplayScenarioHistory();
    void handleOfferDraw(const QString& text);
    void handleCancelDraw();
    void handleOfferAdjourn(const QString& text);
    void handleCancelAdjourn();
    // The user's answers to another player's offer.
    void handleCancelDrawPressed();
    void handleAcceptDrawPressed();
    void handleCancelAdjournPressed();
    void handleAcceptAdjournPressed();
    // The shown information box's "OK": the next queued box, or the
    // deferred tech choices once none is left.
    void handleInfoButtonPressed();

signals:
    void scalingFactorChanged(double factor);
    void modifyPlayerAttribute(int playerID, ePropertyKey key, const ValueData* value);
    void modifyInitiative(const IntIntMap& order);
    void phaseTurnChange(ePhaseID phase, int turn);
    void addGameLogText(const QString& text);
    void fleetAdded(int fleetID);
    void fleetRemoved(int fleetID);
    void entityAddedToFleet(int entityID, int fleetID);
    void entityRemovedFromFleet(int entityID, int fleetID);
    void fleetEstimatedTripTurnsSet(int fleetID, int turns);
    void fleetDestinationSet(int fleetID, int destinationID);
    void fleetDestinationSet(int fleetID, int destinationID, int third, int fourth);
    void influenceUpdated(int systemID, int value);
    void buildPointsSet(int systemID, int points, bool highlight);
    void productionPerTurnSet(int systemID, int value);
    void culturePerTurnSet(int systemID, int value);
    void displayTurnTechChoice(int first, const IntegerList& choices, int third);
    void displayStarSystemTechChoice(int first, const IntegerList& choices);
    void starSystemArtifactTechSet(int systemID, const IntegerList& techs);
    void displayTextDialog(int dialogID, const QString& second, const QString& third, const QStringList& fourth,
                           const QStringList& fifth);
    void closeTextDialog(int dialogID);
    void displayPowerPlayOptions(const IntegerList& options);
    void atWarSet(bool atWar);
    void entityProductionSet(int first, int second, int third);
    void nextVotingTurnSet(int turn);
    void battlePreStarted(int value);
    void battleStarted(int value);
    void battleEnded();
    void battleRoundStarted(int round);
    void battleRoundEnded(int round);
    void torpedoFired(int first, int second);
    void missileFired(int first, int second);
    void beamFired(int first, int second);
    void beamFireEnded();
    void cannonFired(int first, int second);
    void damageReceived(int first, int second);
    void healingReceived(int first, int second);
    void entityExploded(int elementID);
    void entityLeftBattle(int elementID);
    void addPlayerToBattle(int value);
    void addShipToBattle(int first, int second);
    void addLeaderToBattle(int first, int second);
    void votingStarted();
    void votingEnded();
    void votingLocked();
    void voterAdded(int voter, eVotingCategory category, int third, bool fourth);
    void voterRemoved(int voter, eVotingCategory category, int third);
    void votersCleared(int first, eVotingCategory category);
    void votersAllCleared();
    void votingAtStakeTextSet(int first, eVotingCategory category, const QString& text);
    void votingInfluenceTotalSet(int first, eVotingCategory category, int total);
    void votingTieBreakerSet(int first, int second);
    void votingResultsSet(int first, eVotingCategory category, const QString& text);
    void starSystemBlockadedSet(int systemID, bool blockaded);
    void edgeDirectionSet(int laneID, eEdgeDirection direction);
    void modificationsUpdated(int elementID);
    void activatedAbilitiesUpdated(const IntegerList& cardIDs);
    void updateHints(const IntegerList& cardIDs, eHintType hintType);
    void displayCardAndWait(int card, int target, int targetAgain, eCardDeploymentStatus status, float scale,
                            int duration, bool flag);
    void elementDisplayShown(int elementID);
    void setupDragAndDropHints(const IntegerList& targetIDs);
    void clearDragAndDropHints();
    void addCardToHand(int cardID);
    void removeCardFromHand(int cardID);
    void myPlayerIDChanged(int playerID);
    void showCardsInHandArea();
    void showLogInHandArea();
    void updateUIInteraction(bool disabled);
    void gameDebugStatusUpdated(const QString& text);
    void setStarSystemType(int systemID, int type, const std::string& imageName);
    void setCardTarget(int cardID, int targetID, bool flag);
    void closeInfoBox();
    void closePopupDialog();
    void playerSetupTimeBar(int playerID, int value);
    void playerUpdateTimeBar(int playerID, int value);
    void playerTimeBarText(int playerID, const QString& text);
    void playerRemoved(int playerID);
    void closeTechChoiceDialog();
    void setPlayerCommandsDone(int playerID, bool done);
    void showElementOnMap(int elementID);
    // The match asks the player to pick between minimum and maximum of the
    // options (display action 119).
    void setupPickList(int minimum, int maximum, const QString& title, const QString& itemName, bool flag,
                       const QStringList& options);
    // The open target choice's prompt, empty once the choice is over.
    void targetChoicePromptChanged(const QString& prompt);

protected:
    // Holds back the delivery of further display actions for the
    // milliseconds at the animation pace.
    virtual void holdDisplayActions(int milliseconds);
    void timerEvent(QTimerEvent* event) override;

private:
    // One entry of the game menu and of the popup's game part: its id, its
    // texts in the popup and in the menu, and whether it can be chosen.
    struct GameEntry
    {
        int id;
        QString popupText;
        QString menuText;
        bool enabled;
    };
    // The game entries of the match's kind: standalone, over or not set up,
    // observed, or played.
    std::vector<GameEntry> gameEntries() const;
    void runGameEntry(int entryID);
    bool isStandalone() const;
    // A dragged unit or fleet; a card of the match only while in play.
    bool isMovable(int elementID) const;
    // The first unit of the fleet and its stack that the card may target,
    // else the fleet.
    int cardTargetInFleet(int fleetID) const;
    // Why the card dragged does not go on the target, from the targets the
    // match named for it; empty when it names none but the black hole.
    QString refusalCause(int targetID, bool onMap) const;
    // The kind of target the element is, of those a refusal names: its card
    // type, 0 for any other.
    int targetKindOf(int elementID) const;
    QString kindName(int kind) const;
    bool offersCardActions(int elementID) const;
    IntegerList popupCandidates(int elementID) const;
    HVGenericDialog* makeAnswerDialog(const QString& title);
    void showAnswerDialog(HVGenericDialog* dialog);
    void showWaitingDialog(const QString& title, const QString& text, void (VXGameDataSource::*cancel)());

    // The handler of the action's type; true when it consumed the action.
    bool handleDisplayAction(const DisplayAction& action);
    bool handlePlatformAction(const DisplayAction& action);
    bool handleFleetAndMapAction(const DisplayAction& action);
    bool handleChoiceAndStateAction(const DisplayAction& action);
    bool handleBattleAndVoteAction(const DisplayAction& action);
    bool handlePause(const DisplayAction& action);
    bool handleSetMyPlayerID(const DisplayAction& action);
    bool handleElementUpdate(const DisplayAction& action);
    bool handleHints(const DisplayAction& action);
    bool handleGetTarget(const DisplayAction& action);
    // The open target choice is over: its candidates and its prompt go.
    void closeTargetChoice();
    bool handleGameOver();
    bool handleMapPlayerProperty(const DisplayAction& action);
    bool handleFleetMove(const DisplayAction& action, bool intoSystem);
    bool handleFloatingText(const DisplayAction& action);
    // The rules' information box: shown, or queued behind the one shown.
    bool showInfoBox(const DisplayAction& action);
    void closeInfoBoxes();
    void replayDeferredTechChoices();
    // The answer box of another player's offer, titled, with "No" and "Yes".
    void showOffer(const QString& title, const QString& text, void (VXGameDataSource::*refuse)(),
                   void (VXGameDataSource::*accept)());
    bool handleTurnTechChoice(const DisplayAction& action);
    bool handleStarSystemTechChoice(const DisplayAction& action);
    void handleExplosionSound(int elementID);
    void handleVotingStart();
    bool handleCardAndWait(const DisplayAction& action);
    void handleCardTarget(const DisplayAction& action);
    void handleUIInteraction(bool disabled);
    bool noPlaymatScrolling() const;
    bool isObserver() const;
    // The match's own answer to reaching the synchronisation point; a match
    // against the computer is told nothing.
    void reachSynchPoint();
    // The object of the id in the map, made and bound when there is none.
    template <class T>
    T* findOrCreate(std::map<int, T*>& map, int elementID, const char* name);

    VXGameScreen* mGameScreen = nullptr;
    std::map<int, VXPlaymatNode*> mStarSystems;
    std::map<int, VXPlaymatEdge*> mJumpLanes;
    std::map<int, VXPlaymatFleet*> mFleets;
    std::map<int, VXPlaymatPlayer*> mPlayers;
    std::map<int, VXPlaymatEntity*> mEntities;
    VXPlaymatSummary* mSummary = nullptr;
    QList<QPointer<VXPlaymatBase>> mAnimatedObjects;
    int mMyPlayerID = 0;
    int mGameID = 0;
    bool mAtWar = false;
    int mNextVotingTurn = 0;
    VXGame* mGame = nullptr;
    IntegerList mDropTargetIDs;
    IntegerList mCardTargetIDs;
    // The hand's card being dragged whose own play the match refuses while
    // the ditch is open to it; 0 when none.
    int mRefusedPlayCardID = 0;
    // The candidates of the match's open target choice.
    IntegerList mTargetChoiceIDs;
    // The game's last status line, shown again once a choice is over.
    QString mGameStatusText;
    bool mUIInteractionDisabled = true;
    double mScaleFactor = 1.0;
    QPoint mScrollPosition;
    QPoint mSavedScrollPosition;
    QPoint mPanOffset;
    bool mPopupDialogOpen = false;
    double mAnimationTimeFactor = 1.0;
    int mHoverTimerID = 0;
    int mHoverTargetID = -1;
    bool mSkipBattleAnimations = false;
    bool mSkipToNextTurn = false;
    int mCurrentPhase = 0;
    QList<QPointer<HVGenericDialog>> mQueuedInfoBoxes;
    bool mInfoBoxShown = false;
    QList<std::pair<int, IntegerList>> mQueuedStarSystemTechChoices;
    QList<std::tuple<int, int, IntegerList>> mQueuedTurnTechChoices;
    bool mVotingInProgress = false;
    QTimer mAdvanceTimer;
};
