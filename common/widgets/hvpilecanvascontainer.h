#pragma once

#include "common/widgets/hvgamecanvascontainer.h"

class HVPixmapSprite;

// A card pile on the skinned frame "skirm" without scroll bars.
class HVPileCanvasContainer : public HVGameCanvasContainer
{
    Q_OBJECT

public:
    using HVGameCanvasContainer::HVGameCanvasContainer;

    void buildCanvas() override;
    HVPixmapSprite* backgroundSprite() const { return mBackground; }

public slots:
    // The frame repainted to the widget's size behind everything.
    void handleResize() override;

private:
    // Owned by the canvas.
    HVPixmapSprite* mBackground = nullptr;
};
