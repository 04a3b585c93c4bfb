#pragma once

#include "common/widgets/hvcanvasitem.h"

#include <memory>
#include <vector>

class HVBinderInfoBoxSprite;
class HVCardDataSource;
class HVCardRep;
class HVNumberSprite;
class HVPixmapSprite;
class HVTextSprite;
class HVTokenSprite;

// A card on a canvas: its picture comes from the card data source's card
// pixmap factory at the container's scale, turned a quarter when the card is
// not ready. Around it stand its companions, all owned: the quantity number
// at the top-right corner, the highlight frame behind it, the binder's info
// box below it, the tokens on its face and the texts and numbers the factory
// hands over as items of their own; a card the collection has none of can be
// masked. The data source calls the update operations when a property of the
// element changes. A card with children lays out its group: the secondary
// children cascade above it (layout 1), or the primary children fan out to
// its left and the secondary ones to its right (layouts 2 and 3).
class HVCardSprite : public HVCanvasItem
{
public:
    static constexpr int kRtti = 1002;
    // Layouts that place the card's children with it.
    static constexpr int kCascadeLayout = 1;
    static constexpr int kFanLayout = 2;
    static constexpr int kFanChildLayout = 3;
    // Layout of a binder page, with the info box below the card.
    static constexpr int kBinderLayout = 9;
    // Each secondary child of a cascade stands this far above the next.
    static constexpr int kCascadeStep = 20;
    // A card holds this many tokens; further ones are kept hidden.
    static constexpr int kMaxTokens = 20;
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
    // Drops the text and number overlays with the picture.
    void invalidate() override;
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
    // Hooks of the game's cards: the tokens changed, the mask may have. The
    // card places its tokens itself, and only the game knows its masks.
    virtual void updateTokens() {}
    virtual void updateMask() {}
    // Upright when the card is ready, else turned by 90 degrees; the
    // picture is composed again when that turns the card.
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

    // The card owns the item: placed at the offset from the card's top-left
    // corner, one above it, and shown.
    void addTextOverlay(std::unique_ptr<HVTextSprite> item, int x, int y);
    void addNumberOverlay(std::unique_ptr<HVNumberSprite> item, int x, int y);
    void clearTextOverlays();
    void clearNumberOverlays();
    // The text overlay tagged with the key shows the card's value for it:
    // green when the card says it changed, white otherwise, empty for an
    // unchanged 0.
    void setOverlayNumber(int key);
    const std::vector<std::unique_ptr<HVTextSprite>>& textOverlays() const { return mTextOverlays; }
    const std::vector<std::unique_ptr<HVNumberSprite>>& numberOverlays() const { return mNumberOverlays; }

    // The card owns the token; the first kMaxTokens stand at fixed spots of
    // the face, two above the card.
    void addToken(std::unique_ptr<HVTokenSprite> token);
    void clearTokens();
    const std::vector<std::unique_ptr<HVTokenSprite>>& tokens() const { return mTokens; }

    HVNumberSprite* quantitySprite() const { return mQuantity.get(); }
    HVPixmapSprite* highlightSprite() const { return mHighlight.get(); }
    bool isMasked() const { return mMasked; }
    // No tips for the reserved cards, a card without representation, or
    // when the account switched them off.
    bool toolTipsEnabled() const;

    // Layouts 1, 2 and 3 place the card's children with it, 9 its info box;
    // any other places the card alone. The companions follow the card.
    void placeAt(int layoutIndex, int x, int y, int z) override;
    void afterPlace() override;
    void afterRescale() override;
    // The companions go before the data source drops the card.
    void aboutToBeRemoved() override;
    int getHeight(int layoutIndex = 0) const override;
    int getWidth(int layoutIndex = 0) const override;
    // The group's rectangle: in a fan it starts at the leftmost primary
    // child. Outside a fan no primary child lies left of the card and the
    // width does not count them, so their steps are not taken off there:
    // the rectangle would start left of the card and miss its right side.
    QRect getRect(int layoutIndex = 0) const override;

protected:
    // The look of a card of no quantity: under the zero-quantity mask. A
    // change draws the card again.
    void setMasked(bool masked);

private:
    bool hasBinderBox(int layoutIndex) const { return layoutIndex == kBinderLayout && mInfoBox; }
    bool isFan(int layoutIndex) const { return layoutIndex == kFanLayout || layoutIndex == kFanChildLayout; }
    // How far apart a fan's children stand: 30 pixels at scale 1, never
    // less than 5.
    int fanStep() const;
    std::vector<HVCardRep*> primaryChildren() const;
    std::vector<HVCardRep*> secondaryChildren() const;
    void placeCascade(int x, int y, int z);
    void placeFan(int x, int y, int z);
    void placeBinderCard(int x, int y, int z);
    // Places the child's sprite, when it has one, and shows it.
    void placeChild(HVCardRep* child, int layoutIndex, int x, int y, int z);
    void placeTokens(int x, int y, int z);
    // Tokens keep their full size down to a card scale of 0.33.
    float tokenScale() const;

    HVCardDataSource* mCardSource;
    std::unique_ptr<HVNumberSprite> mQuantity;
    std::unique_ptr<HVPixmapSprite> mHighlight;
    int mLastQuantity = kNoQuantity;
    bool mMasked = false;
    static constexpr int kNoQuantity = -99999;
    std::unique_ptr<HVBinderInfoBoxSprite> mInfoBox;
    std::vector<std::unique_ptr<HVTokenSprite>> mTokens;
    std::vector<std::unique_ptr<HVTextSprite>> mTextOverlays;
    std::vector<std::unique_ptr<HVNumberSprite>> mNumberOverlays;
    bool mInfoBoxShown = false;
    int mInfoBoxGap = 0;
};
