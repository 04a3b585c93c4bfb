#pragma once

#include "client/kernel/vxplaymatbase.h"

#include <QList>
#include <QPoint>

class HVPixmapSprite;
class HVTextSprite;

// The bar at the bottom centre of the battle view: the name of the star
// system fought over and of its controller, the nine steps of a battle
// round as labels, and a "Round %1" marker with a highlight over the step in
// progress. Its element id is the battle's star system; its items belong to
// no element (index -20).
class VXPlaymatCombatRoundBar : public VXPlaymatBase
{
    Q_OBJECT

public:
    static constexpr int kItemIndex = -20;
    static constexpr int kLabelCount = 10;
    static constexpr int kStepWidth = 73;

    VXPlaymatCombatRoundBar(QObject* parent, const char* name);
    ~VXPlaymatCombatRoundBar() override;

    void attachToCanvas(VXGameDataSource* dataSource) override;
    void layoutSprites() override;
    QPoint getPosition() const override;

    int getCurrentStep() const { return mCurrentStep; }
    HVPixmapSprite* getFrame() const { return mFrame; }
    HVPixmapSprite* getRoundMarker() const { return mRoundMarker; }
    HVPixmapSprite* getHighlight() const { return mHighlight; }
    HVTextSprite* getSystemNameText() const { return mSystemNameText; }
    HVTextSprite* getControllerText() const { return mControllerText; }
    const QList<HVTextSprite*>& getStepLabels() const { return mStepLabels; }
    // The highlight picture of the step; steps outside 1 to 9 share one.
    static QString highlightName(int step);

public slots:
    void handleBattleRoundStarted(int step);
    void handleBattleRoundEnded(int step);

private:
    void createItems();
    HVTextSprite* textItem(int flags, int width);
    void createStepLabels();
    HVTextSprite* stepLabel(int step) const;

    HVPixmapSprite* mFrame = nullptr;
    HVPixmapSprite* mRoundMarker = nullptr;
    HVPixmapSprite* mHighlight = nullptr;
    HVTextSprite* mSystemNameText = nullptr;
    HVTextSprite* mControllerText = nullptr;
    QList<HVTextSprite*> mStepLabels;
    int mCurrentStep = 0;
};
