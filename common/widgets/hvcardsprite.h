#pragma once

#include "common/widgets/hvcanvasitem.h"

#include <memory>

class HVBinderInfoBoxSprite;
class HVCardDataSource;
class HVCardRep;
class HVNumberSprite;
class HVPixmapSprite;

// A card on a canvas: its picture comes from the card data source's card
// pixmap factory at the container's scale, turned a quarter when the card is
// not ready. Around it stand its companions, all owned: the quantity number
// at the top-right corner, the highlight frame behind it and the binder's
// info box below it; a card the collection has none of can be masked. The
// data source calls the update operations when a property of the element
// changes.
class HVCardSprite : public HVCanvasItem
{
public:
    static constexpr int kRtti = 1002;
    // Layout of a binder page, with the info box below the card.
    static constexpr int kBinderLayout = 9;
    // The blank card of the magnified panel and a second placeholder; they
    // have no tips.
    static constexpr int kBlankCardID = 999998;
    static constexpr int kPlaceholderID = 999999;
    // The highlight frame reaches this far beyond the card.
    static constexpr int kHighlightMargin = 2;

    HVCardSprite(HVCanvasContainer* container, HVCardDataSource* dataSource, int elementId);
    ~HVCardSprite() override;

    int rtti() const override { return kRtti; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void render() override;
    // The data source's card size, unscaled and upright.
    QSize baseSize() const override;

    // None without a data source.
    HVCardRep* cardRep() const;
    // The scale, then the quantity number made again, the highlight, the
    // tokens, the rotation and the mask.
    void rescale() override;
    // The number when the data source shows quantities; the mask when it
    // masks cards of none.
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
    int infoBoxGap() const { return mInfoBoxGap; }
    virtual QString highlightPixmapName() const { return "highlight"; }
    virtual QString zeroQuantityMaskName() const { return "cardmask_zero_qty"; }

    HVNumberSprite* quantitySprite() const { return mQuantity.get(); }
    HVPixmapSprite* highlightSprite() const { return mHighlight.get(); }
    bool isMasked() const { return mMasked; }
    // No tips for the reserved cards, a card without representation, or
    // when the account switched them off.
    bool toolTipsEnabled() const;

    void placeAt(int layoutIndex, int x, int y, int z) override;
    void afterPlace() override;
    void afterRescale() override;
    // The companions go before the data source drops the card.
    void aboutToBeRemoved() override;
    int getHeight(int layoutIndex = 0) const override;
    int getWidth(int layoutIndex = 0) const override;

private:
    bool hasBinderBox(int layoutIndex) const { return layoutIndex == kBinderLayout && mInfoBox; }

    void setMasked(bool masked);

    HVCardDataSource* mCardSource;
    std::unique_ptr<HVNumberSprite> mQuantity;
    std::unique_ptr<HVPixmapSprite> mHighlight;
    int mLastQuantity = kNoQuantity;
    bool mMasked = false;
    static constexpr int kNoQuantity = -99999;
    std::unique_ptr<HVBinderInfoBoxSprite> mInfoBox;
    bool mInfoBoxShown = false;
    int mInfoBoxGap = 0;
};
