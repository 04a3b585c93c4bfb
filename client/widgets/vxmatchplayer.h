#pragma once

#include "common/widgets/hvmatchplayer.h"

// A seat of the game's match dialog: 330 x 72 pixels, the frame inset
// beside the avatar and above the bottom edge, a divider under the name.
class VXMatchPlayer : public HVMatchPlayer
{
    Q_OBJECT

public:
    VXMatchPlayer(QWidget* parent, const char* name, int accountId);

    void applySize() override;
    void drawOverlay(QPainter* painter) override;
    void drawAvatar(QPainter* painter) override;

private:
    // From x 74 to 266 at y 32: the two end pieces, the centre stretched
    // between them.
    void drawDivider(QPainter* painter);
};
