#include "battleview.h"

#include "client/kernel/vxplaymatcard.h"

#include <QThread>

TEST(PlaymatCardPlacementTest, CardsStayBesideTheirAnchorInsideTheView)
{
    const QRect view(0, 0, 800, 435);
    struct Row {
        QPoint anchor;
        QSize size;
        QPoint expected;
    };
    const Row table[] = {
        // Right of the anchor, centred on it.
        {{100, 200}, VXPlaymatCard::kSmallSize, {140, 111}},
        // Near the right edge: to the left of it.
        {{700, 200}, VXPlaymatCard::kSmallSize, {540, 111}},
        // Near the bottom: pushed up to meet the bottom edge.
        {{100, 400}, VXPlaymatCard::kSmallSize, {140, 435 - 179}},
        // Near the top: pushed down to it.
        {{100, 10}, VXPlaymatCard::kSmallSize, {140, 0}},
        {{700, 200}, VXPlaymatCard::kBigSize, {420, 8}},
    };
    for (const Row& row : table) {
        const QRect rect = VXPlaymatCard::placeBeside(row.anchor, row.size, row.size, view);
        EXPECT_EQ(rect.topLeft(), row.expected) << row.anchor.x() << "," << row.anchor.y();
        EXPECT_EQ(rect.size(), row.size);
    }
    // A card growing is placed by its full size's room but its own extent.
    EXPECT_EQ(VXPlaymatCard::placeBeside({600, 200}, VXPlaymatCard::kBigSize, {48, 77}, view).topLeft(),
              QPoint(600 - 40 - 48, 200 - 38));
}

TEST_F(BattleViewTest, AShownCardGrowsAndAClickRemovesItAndReleasesTheHold)
{
    const int target = ships(2, 1)[0];
    VXCard* card = addCard(1, mShipType);
    sEventSink->blockFor(60000);
    emit mSource->displayCardAndWait(card->getElementID(), 0, target, VXPlaymatCard::kNegated, 0.5f, 1000, false);
    ASSERT_EQ(mBattle->getCards().size(), 1);
    VXPlaymatCard* shown = mBattle->getCards().first();
    EXPECT_EQ(shown->getCardImage().size(), VXPlaymatCard::kSmallSize);
    // The small card's red cross and the band of the negated card.
    EXPECT_EQ(shown->getCardImage().pixelColor(60, 50), QColor(Qt::red));
    EXPECT_EQ(shown->getCardImage().pixelColor(41, 61), skin::kBlank);
    advance(2);
    EXPECT_TRUE(shown->isAnimating());
    HVPixmapSprite* sprite = shown->getCardSprite();
    ASSERT_TRUE(sprite->isVisible());
    EXPECT_LT(sprite->getWidth(), VXPlaymatCard::kSmallSize.width());
    // Beside the target's top centre, right of it while there is room.
    const HVCanvasItem* unitSprite = mBattle->spriteForElement(target);
    EXPECT_LT(sprite->x(), unitSprite->x());

    const HVCanvasView* view = mBattleContainer->getCanvasView();
    const QPoint outside = view->viewport()->mapToGlobal(QPoint(2, 2));
    shown->handleLeftMouseButtonClicked(outside);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(mBattle->getCards().size(), 1);
    EXPECT_FALSE(sEventSink->isDeliveryAllowed());

    const QPoint centre = view->mapFromScene(sprite->sceneBoundingRect().center());
    shown->handleLeftMouseButtonClicked(view->viewport()->mapToGlobal(centre));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mBattle->getCards().isEmpty());
    EXPECT_TRUE(sEventSink->isDeliveryAllowed());
    EXPECT_EQ(mSource->animatedObjectCount(), 0);
}

TEST_F(BattleViewTest, AShownCardGoesAfterItsDisplayTime)
{
    VXCard* card = addCard(1, mShipType);
    emit mSource->displayCardAndWait(card->getElementID(), 0, 0, VXPlaymatCard::kBlocked, 0.0f, 1, false);
    ASSERT_EQ(mBattle->getCards().size(), 1);
    QPointer<VXPlaymatCard> shown = mBattle->getCards().first();
    QThread::msleep(2);
    advance(1);
    EXPECT_FALSE(shown->isAnimating());
    EXPECT_EQ(shown->getCardSprite()->getWidth(), VXPlaymatCard::kSmallSize.width());
    for (int i = 0; i < 50 && shown; ++i) {
        QThread::msleep(5);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(mBattle->getCards().isEmpty());
}

// A card clicked away at full size lives until its deferred delete: neither
// its display timer nor a second click on its place may then release a hold
// the board has set since.
TEST_F(BattleViewTest, AClickedAwayCardReleasesTheHoldOnlyOnce)
{
    VXCard* card = addCard(1, mShipType);
    sEventSink->blockFor(60000);
    emit mSource->displayCardAndWait(card->getElementID(), 0, 0, VXPlaymatCard::kBlocked, 0.0f, 1, false);
    ASSERT_EQ(mBattle->getCards().size(), 1);
    QPointer<VXPlaymatCard> shown = mBattle->getCards().first();
    QThread::msleep(2);
    advance(1);
    ASSERT_FALSE(shown->isAnimating());
    const HVCanvasView* view = mBattleContainer->getCanvasView();
    const QPoint centre =
        view->viewport()->mapToGlobal(view->mapFromScene(shown->getCardSprite()->sceneBoundingRect().center()));
    shown->handleLeftMouseButtonClicked(centre);
    EXPECT_TRUE(sEventSink->isDeliveryAllowed());

    sEventSink->blockFor(60000);
    shown->handleLeftMouseButtonClicked(centre);
    for (int i = 0; i < 5; ++i) {
        QThread::msleep(2);
        QCoreApplication::processEvents();
    }
    ASSERT_FALSE(shown.isNull()) << "the deferred delete has not run yet";
    EXPECT_FALSE(sEventSink->isDeliveryAllowed());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    EXPECT_FALSE(sEventSink->isDeliveryAllowed());
    sEventSink->unblock();
}

// The status is drawn into the card at the place of its size: the band
// across the middle, and for a negated card first the red cross from corner
// to corner of the picture.
TEST_F(BattleViewTest, TheStatusBandAndCrossStandWhereTheCardsSizeHasThem)
{
    VXCard* card = addCard(1, mShipType);
    const struct {
        const char* name;
        bool small;
        int status;
        QSize size;
        QPoint band;
        bool banded;
        QPoint cross;
        bool red;
    } rows[] = {
        {"small negated", true, VXPlaymatCard::kNegated, VXPlaymatCard::kSmallSize, {41, 61}, true, {100, 90}, true},
        {"big negated", false, VXPlaymatCard::kNegated, VXPlaymatCard::kBigSize, {86, 131}, true, {200, 195}, true},
        {"big blocked", false, VXPlaymatCard::kBlocked, VXPlaymatCard::kBigSize, {86, 131}, true, {200, 195}, false},
        {"big plain", false, 0, VXPlaymatCard::kBigSize, {86, 131}, false, {200, 195}, false},
        // The small card's band is not the big one's.
        {"small blocked", true, VXPlaymatCard::kBlocked, VXPlaymatCard::kSmallSize, {86, 131}, false, {100, 90}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        VXPlaymatCard shown(mSource.get(), "playmatcard");
        shown.attachToCanvas(mSource.get());
        shown.setContainer(mBattleContainer.get());
        shown.setElementID(card->getElementID());
        shown.setSmall(row.small);
        shown.setStatus(row.status);
        ASSERT_TRUE(shown.createCardSprite());
        const QImage& image = shown.getCardImage();
        ASSERT_EQ(image.size(), row.size);
        EXPECT_EQ(image.pixelColor(row.band) == skin::kBlank, row.banded);
        EXPECT_EQ(image.pixelColor(row.cross) == QColor(Qt::red), row.red);
    }
}
