#pragma once

#include "common/widgets/hvcanvasitem.h"

class HVCardDataSource;
class HVCardRep;

// A card on a canvas: its picture comes from the card data source's card
// pixmap factory at the container's scale, turned a quarter when the card is
// not ready. The data source calls the update operations when a property of
// the element changes.
class HVCardSprite : public HVCanvasItem
{
public:
    HVCardSprite(HVCanvasContainer* container, HVCardDataSource* dataSource, int elementId);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void render() override;
    // The data source's card size, unscaled and upright.
    QSize baseSize() const override;

    // None without a data source.
    HVCardRep* cardRep() const;
    // Each draws the card again; the quantity at once when asked.
    virtual void updateQuantity(bool repaintNow);
    virtual void updateHighlight();
    virtual void updateTokens();
    virtual void updateMask();
    // Upright when the card is ready, else turned by 90 degrees.
    virtual void updateRotation();

private:
    HVCardDataSource* mCardSource;
};
