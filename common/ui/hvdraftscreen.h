#pragma once

#include "common/ui/hvscreen.h"

class DisplayAction;
class HVCanvasContainer;
class HVChatPanel;
class HVContainerBG;
class HVDBCardDataSource;
class HVDraftBoosters;
class HVDraftOrder;
class HVFrameBox;
class HVLabel;
class HVMozPanel;
class HVPushButton;
class HVTableContainer;
class HVTimerBar;
class QHBoxLayout;

// The screen of a booster draft: the drafted pool as cards or a table, the
// magnified card, the passing order, the boosters of the round, the clock,
// the "Ready" button before the draft and the lobby's chat. Selecting a card
// during rounds 1 to 3 picks it; the fourth round moves on to the limited
// deck builder. The draft's course arrives as display actions.
class HVDraftScreen : public HVScreen
{
    Q_OBJECT

public:
    // Display actions the screen consumes.
    static constexpr int kCollectionAction = 54;
    static constexpr int kTimerTotalAction = 79;
    static constexpr int kTimerTickAction = 80;
    static constexpr int kBoostersAction = 81;
    static constexpr int kRoundAction = 82;
    static constexpr int kPassingOrderAction = 83;
    static constexpr int kLastPickRound = 3;
    static constexpr int kDeckBuildingRound = 4;
    static constexpr int kLimitedDeckBuilderScreen = 9;
    // The lobby property that tells a draft started without ready marks.
    static constexpr int32_t kNoReadyKey = 4098;

    HVDraftScreen(QWidget* parent, const char* name, int lobbyId, Qt::WindowFlags flags = {});

    virtual void setupCanvas();
    virtual int defaultCardSize() const { return 2; }
    virtual float scaleForCardSize(int cardSize) const;
    virtual void setupMozDataSource(HVDBCardDataSource* dataSource) {}
    virtual void setupPoolDataSource(HVDBCardDataSource* dataSource) {}
    virtual void createDraftOrder(QWidget* parent);
    virtual void setupPassingOrderLabel(HVLabel* label);
    virtual void setupFrameBox(HVFrameBox* box);

    void buildScreen() override;
    int errorRecoveryAction() const override { return 0; }
    // Leaving drops the player from the tournament: only "Yes" leaves.
    bool canLeave() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    int lobbyID() const { return mLobbyID; }
    int round() const { return mRound; }
    int selectedElement() const { return mSelectedElement; }
    HVContainerBG* draftPanel() const { return mDraftPanel; }
    HVCanvasContainer* poolCanvas() const { return mPoolCanvas; }
    HVTableContainer* poolTable() const { return mPoolTable; }
    HVDBCardDataSource* poolDataSource() const { return mPoolDataSource; }
    HVDraftOrder* draftOrder() const { return mDraftOrder; }
    HVChatPanel* chatPanel() const { return mChatPanel; }
    HVDraftBoosters* draftBoosters() const { return mDraftBoosters; }
    HVPushButton* readyButton() const { return mReadyButton; }
    HVTimerBar* timerBar() const { return mTimerBar; }

public slots:
    void updateMOZFromCollection(int elementId);
    void readyButtonPressed();
    void elementSelected(int elementId);
    void handleCompactModeChange();
    void handleMinorCompactModeChange();

signals:
    void updateMOZ(int archetypeId);

protected:
    // The passing-order label createDraftOrder made.
    void setDraftOrder(HVDraftOrder* order) { mDraftOrder = order; }

private:
    // The action has the arguments its handler reads: a typed read of a
    // wrong argument would fail its assertion inside the event filter.
    static bool isWellShaped(const DisplayAction& action);
    void handleDisplayAction(const DisplayAction& action);
    void changeRound(int round, const QString& direction);
    void buildLeftColumn(QHBoxLayout* layout);
    void buildPool();
    void buildBar();
    void buildChat(QWidget* splitter);
    // The pick's instance number in the drafted pool; 0 when it has none.
    static int lastInstanceNumber(int archetypeId);
    static int tournamentID();
    void setHighlight(int elementId, bool on);
    void layOutBoosters();

    HVContainerBG* mDraftPanel = nullptr;
    HVCanvasContainer* mPoolCanvas = nullptr;
    HVTableContainer* mPoolTable = nullptr;
    HVDBCardDataSource* mPoolDataSource = nullptr;
    HVChatPanel* mChatPanel = nullptr;
    int mLobbyID;
    HVMozPanel* mMozPanel = nullptr;
    HVDBCardDataSource* mMozDataSource = nullptr;
    HVDraftOrder* mDraftOrder = nullptr;
    HVDraftBoosters* mDraftBoosters = nullptr;
    int mRound = 0;
    HVPushButton* mReadyButton = nullptr;
    HVTimerBar* mTimerBar = nullptr;
    int mSelectedElement = 0;
    float mCardScale = 0.33f;
};
