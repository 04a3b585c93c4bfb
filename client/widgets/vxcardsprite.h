#pragma once

#include "common/widgets/hvcardsprite.h"

// The sprite of one card on the game's card canvases: the card information
// text as its tip, its highlight and zero-quantity pictures by card size, a
// gap of 3 above its info box, and on the game board the masked look of a
// card that targets something.
class VXCardSprite : public HVCardSprite
{
public:
    static constexpr int kInfoBoxGap = 3;

    VXCardSprite(HVCanvasContainer* container, HVCardDataSource* dataSource, int elementId);

    QString getText() const override;
    // Board cards only: masked while the card has a target.
    void updateMask() override;
    QString highlightPixmapName() const override;
    QString zeroQuantityMaskName() const override;

private:
    // Big pictures for card size mode 2 or without a card pixmap factory.
    bool usesBigPictures() const;
};
