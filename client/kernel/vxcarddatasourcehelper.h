#pragma once

#include "common/kernel/hvdatasourcehelper.h"

// The game's answers for a card data source: its representations (cards of
// the running match), the card size of its mode, its sprites, whether cards
// may be dropped on it, and the targets the match records for its cards.
class VXCardDataSourceHelper : public HVDataSourceHelper
{
    Q_OBJECT

public:
    // The key under which a card's sprite is refreshed for its target.
    static constexpr int kTargetKey = 4092;

    VXCardDataSourceHelper() = default;

    // 0: 120 x 120, 1: 120 x 179, any other: 240 x 385.
    void setCardSizeMode(int mode) { mCardSizeMode = mode; }
    int getCardSizeMode() const { return mCardSizeMode; }
    void setDropAllowed(bool allowed) { mDropAllowed = allowed; }
    void setDragFeedbackEnabled(bool enabled) { mDragFeedback = enabled; }

    HVCardRep* makeCardRep(int elementId, int dataId) override;
    int getArchetypeIDForDataID(int dataId) override { return dataId; }
    QSize getCardSize(HVCardRep* rep) override;
    HVCanvasItem* createCardSprite(HVCanvasContainer* container, int elementId) override;
    bool decidesAcceptDrop() const override { return true; }
    bool showsDragLabel() const override { return false; }
    bool acceptDrop(int elementId, QObject* target, QObject* source, const QPoint& point, int* index) override
    {
        return mDropAllowed;
    }
    bool setupDrag(int elementId, QLabel* dragLabel) override { return !mDragFeedback; }
    // A card's sprite is named by the card's own id.
    int nextSpriteID(int dataId) override { return dataId; }

public slots:
    // The match's target for the card: kept in its representation, and its
    // sprite refreshed.
    void handleSetCardTarget(int elementID, int targetID, bool flag);

private:
    int mCardSizeMode = 1;
    bool mDropAllowed = false;
    bool mDragFeedback = true;
};
