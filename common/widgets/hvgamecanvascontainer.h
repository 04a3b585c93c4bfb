#pragma once

#include "common/widgets/hvcanvascontainer.h"

class HVBaseGameScreen;

// The canvas container of a game's play area: after a resize it clamps its
// scale to 0.1 .. 1.0 and lays its data source out again.
class HVGameCanvasContainer : public HVCanvasContainer
{
    Q_OBJECT

public:
    static constexpr float kMinimumScale = 0.1f;
    static constexpr float kMaximumScale = 1.0f;

    using HVCanvasContainer::HVCanvasContainer;

    // The game screen the container shows cards for, also its owner.
    void setGameScreen(HVBaseGameScreen* screen);
    HVBaseGameScreen* gameScreen() const;

    // Refused without a game screen. Where the base accepts: on a valid target under the point, else on the
    // first shown container of a game card data source that is a valid
    // target. The index is the target, 0 when refused.
    bool acceptDrop(int element, HVContainer* source, const QPoint& point, int* index) override;

public slots:
    void handleResize() override;
    virtual void handleRescale();
};
