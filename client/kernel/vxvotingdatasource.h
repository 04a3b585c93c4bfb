#pragma once

#include "client/kernel/vxboardtypes.h"
#include "common/kernel/hvdatasource.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

class HVPixmapSprite;
class VXGameDataSource;
class VXPlaymatPlayer;
class VXPlaymatSummary;
class VXVotingInterface;

// The model of the council vote's canvas: the frame with the phase, the
// war-or-peace state and the tech amounts, the players' avatar panels on
// their bar, a title bar per category whose tool tip explains it, and a
// result window per category once the vote is decided. The voters
// themselves live in the voting interface's lists; this source has no
// elements.
class VXVotingDataSource : public HVDataSource
{
    Q_OBJECT

public:
    static constexpr int kItemIndex = -10;
    static constexpr int kPowerPlay = 20002;
    static constexpr int kAlienSupport = 20003;
    static constexpr int kPeacekeepers = 20004;
    static constexpr int kTitleTop = 85;
    static constexpr int kResultOffsetX = 27;
    static constexpr int kResultOffsetY = 57;

    VXVotingDataSource(QObject* parent, const char* name);
    ~VXVotingDataSource() override;

    void setVotingInterface(VXVotingInterface* votingInterface) { mVotingInterface = votingInterface; }
    void setGameDataSource(VXGameDataSource* gameDataSource);
    void buildVotingView();
    void updateAvatarBar();

    // The category's result line for the result text; empty outside the
    // three categories.
    static QString resultLine(eVotingCategory category, const QString& result);
    HVPixmapSprite* getTitleBar(eVotingCategory category) const;
    HVPixmapSprite* getResultWindow(eVotingCategory category) const;
    HVPixmapSprite* getAvatarBar() const { return mAvatarBar; }
    const QList<VXPlaymatPlayer*>& getPlayerPanels() const { return mPlayerPanels; }
    VXPlaymatSummary* getSummary() const { return mSummary; }

    void dataChanged() override {}
    void getAllElementIDs(std::vector<int>& ids) override {}
    void getLayoutElementIDs(std::vector<int>& ids) override {}
    void getSpriteElementIDs(std::vector<int>& ids) override {}
    QString getElementText(int elementId, int key) override { return QString(); }
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override { return nullptr; }
    void updateCanvasElement(int elementId, int key) override {}
    void fillTableCell(int row, int elementId, int key, bool rebuilding) override {}
    int cellAlignment(int key) override { return 65; }
    QString toolTipText(int elementId, int layoutIndex) override;
    QRect toolTipRect(int elementId, int layoutIndex) override;
    QRect toolTipArea(int elementId, int layoutIndex) override { return toolTipRect(elementId, layoutIndex); }

public slots:
    void performLayout() override;
    void updateSummary() override {}
    void createGetElementInfoDialog(int elementID) {}
    void handleVotingResultsSet(int playerID, eVotingCategory category, const QString& text);

private:
    HVPixmapSprite* makeTitleBar(const QString& pixmapName, const QString& text, const QColor& colour);
    HVPixmapSprite** resultSlot(eVotingCategory category);
    HVPixmapSprite* titleForIndex(int layoutIndex) const;

    VXVotingInterface* mVotingInterface = nullptr;
    QPointer<VXGameDataSource> mGameDataSource;
    VXPlaymatSummary* mSummary = nullptr;
    QList<VXPlaymatPlayer*> mPlayerPanels;
    HVPixmapSprite* mAvatarBar = nullptr;
    HVPixmapSprite* mPowerPlayTitle = nullptr;
    HVPixmapSprite* mPowerPlayResult = nullptr;
    HVPixmapSprite* mAlienSupportTitle = nullptr;
    HVPixmapSprite* mAlienSupportResult = nullptr;
    HVPixmapSprite* mPeacekeepersTitle = nullptr;
    HVPixmapSprite* mPeacekeepersResult = nullptr;
};
