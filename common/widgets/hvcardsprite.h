#pragma once

#include "common/widgets/hvcanvasitem.h"

#include <memory>

class HVBinderInfoBoxSprite;
class HVCardDataSource;
class HVCardRep;

// A card on a canvas: its picture comes from the card data source's card
// pixmap factory at the container's scale, turned a quarter when the card is
// not ready. The data source calls the update operations when a property of
// the element changes.
class HVCardSprite : public HVCanvasItem
{
public:
    // Layout of a binder page, with the info box below the card.
    static constexpr int kBinderLayout = 9;

    HVCardSprite(HVCanvasContainer* container, HVCardDataSource* dataSource, int elementId);
    ~HVCardSprite() override;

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

    // Binder pages: the box of counts below the card, set up after the
    // binder source's count options; off deletes it.
    void setShowInfoBox(bool on);
    bool isInfoBoxShown() const { return mInfoBoxShown; }
    HVBinderInfoBoxSprite* infoBox() const { return mInfoBox.get(); }
    // Draws the info box again, when there is one.
    void refreshInfoBox();
    // Pixels between the card and its info box.
    void setInfoBoxGap(int gap) { mInfoBoxGap = gap; }

    void placeAt(int layoutIndex, int x, int y, int z) override;
    void afterRescale() override;
    int getHeight(int layoutIndex = 0) const override;
    int getWidth(int layoutIndex = 0) const override;

private:
    bool hasBinderBox(int layoutIndex) const { return layoutIndex == kBinderLayout && mInfoBox; }

    HVCardDataSource* mCardSource;
    std::unique_ptr<HVBinderInfoBoxSprite> mInfoBox;
    bool mInfoBoxShown = false;
    int mInfoBoxGap = 0;
};
