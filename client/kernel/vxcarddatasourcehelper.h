#pragma once

#include "client/kernel/vxcardpixmapfactory.h"
#include "common/kernel/hvdatasourcehelper.h"

// The game's answers for a card data source: its representations, the card
// size of its mode, its sprites, its cell texts and card information text,
// its drag answers and cursors, its sprite ids, the tips of message links in
// card texts, and the targets the match records for its cards. Callers set
// the options before handing the helper to its data source.
class VXCardDataSourceHelper : public HVDataSourceHelper
{
    Q_OBJECT

public:
    // The key under which a card's sprite is refreshed for its target.
    static constexpr int kTargetKey = 4092;
    static constexpr int kTechCostsKey = 24063;
    static constexpr int kTechCostsSortKey = 24064;

    VXCardDataSourceHelper() = default;
    // The helper of the card screens' sources: cards of the size mode with
    // sprite ids from the helper's counter, drops allowed or not.
    static VXCardDataSourceHelper* makeSerial(int cardSizeMode, bool dropAllowed);

    // 0: 120 x 120, 1: 120 x 179, any other: 240 x 385.
    void setCardSizeMode(int mode) { mCardSizeMode = mode; }
    int getCardSizeMode() const { return mCardSizeMode; }
    void setDropAllowed(bool allowed) { mDropAllowed = allowed; }
    // Sprite ids from the helper's counter rather than the card's data id.
    void setSerialSpriteIDs(bool serial) { mSerialSpriteIDs = serial; }
    void setDragFeedbackEnabled(bool enabled) { mDragFeedback = enabled; }

    int sortKeyForColumn(int column) override;
    QString getElementText(int elementId, int key) override;
    int cellAlignment(int key) override;
    HVCardRep* createCardRep(int elementId) override;
    // A card of the match the game screen shows; without a game screen it
    // reads its archetype.
    HVCardRep* makeCardRep(int elementId, int dataId) override;
    int getArchetypeIDForDataID(int dataId) override { return dataId; }
    QSize getCardSize(HVCardRep* rep) override;
    HVCanvasItem* createCardSprite(HVCanvasContainer* container, int elementId) override;
    HVCardPixmapFactory* getCardPixmapFactory() override { return &mPixmapFactory; }
    bool decidesAcceptDrop() const override { return true; }
    bool decidesDragAcceptCursor() const override { return true; }
    bool decidesDragRefuseCursor() const override { return true; }
    bool showsDragLabel() const override { return false; }
    QCursor dragAcceptCursor(int elementId) const override;
    QCursor dragRefuseCursor(int elementId) const override;
    bool acceptDrop(int elementId, QObject* target, QObject* source, const QPoint& point, int* index) override
    {
        return mDropAllowed;
    }
    bool setupDrag(int elementId, QLabel* dragLabel) override { return !mDragFeedback; }
    // Cards are dragged without a mask.
    bool dragMask(QBitmap& mask, const QPixmap& pixmap, int elementId) override { return true; }
    bool dragOffset(int elementId, const QPoint& point, QPoint& offset) const override;
    int nextSpriteID(int dataId) override;
    // The card's information text for tips, the big card and info panels.
    QString toolTipText(int elementId, int layoutIndex) override;
    // "msg:" and a decimal id: that message's text.
    QString linkText(int elementId, const QString& link) override;
    void linkPressed(int elementId, const QString& link, const QRect& area) override;
    void linkReleased(int elementId, const QString& link, const QRect& area) override;

public slots:
    // The match's target for the card: kept in its representation, and its
    // sprite refreshed.
    void handleSetCardTarget(int elementID, int targetID, bool flag);

private:
    QString cellText(HVCardRep* rep, int key);
    QString abilitiesText(HVCardRep* rep);
    // The maximum alone, or for a damaged board card "current(maximum)".
    static QString damageLine(HVCardRep* rep, const QString& maximum, const QString& current, const QString& format);
    QWidget* linkWidget() const;

    VXCardPixmapFactory mPixmapFactory;
    int mCardSizeMode = 1;
    bool mDropAllowed = false;
    bool mSerialSpriteIDs = false;
    bool mDragFeedback = true;
};
