#include "common/kernel/hvcardpixmapfactory.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcardsprite.h"
#include "common/widgets/hvnumbersprite.h"
#include "common/widgets/hvpixmapsprite.h"
#include "widgetfixture.h"

#include <memory>

namespace {

// Cards of the helper's size drawn by the base factory (transparent faces).
class SizedCardHelper : public HVDataSourceHelper
{
public:
    explicit SizedCardHelper(QSize size) : mSize(size) {}
    QSize getCardSize(HVCardRep* rep) override { return mSize; }
    HVCardPixmapFactory* getCardPixmapFactory() override { return &mFactory; }

private:
    QSize mSize;
    HVCardPixmapFactory mFactory;
};

class CardSpriteTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mContainer = std::make_unique<HVCanvasContainer>(nullptr);
        mContainer->buildCanvas();
        mContainer->setScale(1.0f);
        mSource = std::make_unique<HVCMCardDataSource>(nullptr);
        useCardSize(QSize(120, 179));
    }
    void TearDown() override
    {
        mSprite.reset();
        mSource.reset();
        mContainer.reset();
        WidgetTest::TearDown();
    }

    void useCardSize(QSize size)
    {
        mSource->setHelper(new SizedCardHelper(size));
        mSource->addElement(77, 0, 0, false);
        mRep = mSource->getRepForDataID(77);
        mSprite = std::make_unique<HVCardSprite>(mContainer.get(), mSource.get(), mRep->getElementID());
    }
    QColor facePixel(int x, int y)
    {
        mSprite->invalidate();
        mSprite->render();
        return QColor::fromRgba(mSprite->getPixmap().toImage().pixel(x, y));
    }

    std::unique_ptr<HVCanvasContainer> mContainer;
    std::unique_ptr<HVCMCardDataSource> mSource;
    std::unique_ptr<HVCardSprite> mSprite;
    HVCardRep* mRep = nullptr;
};

TEST_F(CardSpriteTest, TheSwitchesDecideNumberAndZeroMask)
{
    struct Case
    {
        bool showQuantity;
        bool maskZero;
        int count;
        bool number;
        bool masked;
    };
    const Case cases[] = {
        {true, true, 3, true, false}, {true, true, 0, true, true},   {false, true, 0, false, true},
        {true, false, 0, true, false}, {false, false, 0, false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << each.showQuantity << each.maskZero << each.count);
        mSprite = std::make_unique<HVCardSprite>(mContainer.get(), mSource.get(), mRep->getElementID());
        mSource->setShowQuantity(each.showQuantity);
        mSource->setMaskZeroQuantity(each.maskZero);
        mRep->setCount(each.count);
        mSprite->rescale();
        ASSERT_EQ(mSprite->quantitySprite() != nullptr, each.number);
        if (each.number)
            EXPECT_EQ(mSprite->quantitySprite()->value(), each.count);
        EXPECT_EQ(mSprite->isMasked(), each.masked);
        EXPECT_EQ(facePixel(60, 90), each.masked ? skin::kMask : QColor(Qt::transparent));
    }
}

TEST_F(CardSpriteTest, ACountDroppingToZeroMasksTheFaceAndKeepsTheNumber)
{
    mSource->setShowQuantity(true);
    mSource->setMaskZeroQuantity(true);
    mRep->setCount(3);
    mSprite->rescale();
    mSprite->placeAt(0, 50, 60, 4);
    HVNumberSprite* number = mSprite->quantitySprite();
    ASSERT_NE(number, nullptr);
    // Centred on the card's top-right corner, one above it.
    EXPECT_EQ(number->getX(), 50 + 120 - number->getWidth() / 2);
    EXPECT_EQ(number->getY(), 60 - number->getHeight() / 2);
    EXPECT_EQ(number->zValue(), 5);
    EXPECT_EQ(facePixel(60, 90), QColor(Qt::transparent));
    mRep->setCount(0);
    mSprite->updateQuantity(true);
    EXPECT_EQ(mSprite->quantitySprite(), number);
    EXPECT_EQ(number->value(), 0);
    EXPECT_TRUE(number->isVisible());
    EXPECT_EQ(facePixel(60, 90), skin::kMask);
}

TEST_F(CardSpriteTest, TheHighlightFramesTheCardBehindIt)
{
    mSprite->rescale();
    mSprite->placeAt(0, 50, 60, 4);
    mRep->setMark(1);
    mSprite->updateHighlight();
    HVPixmapSprite* frame = mSprite->highlightSprite();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), QRect(48, 58, 124, 183));
    EXPECT_EQ(frame->zValue(), 3);
    EXPECT_TRUE(frame->isVisible());
    mRep->setMark(0);
    mSprite->updateHighlight();
    EXPECT_FALSE(frame->isVisible());
    mSprite->aboutToBeRemoved();
    EXPECT_EQ(mSprite->highlightSprite(), nullptr);
    EXPECT_EQ(mSprite->quantitySprite(), nullptr);
}

TEST_F(CardSpriteTest, ACardWithoutWidthGetsNoHighlight)
{
    mSource = std::make_unique<HVCMCardDataSource>(nullptr);
    useCardSize(QSize(0, 0));
    mSprite->rescale();
    mRep->setMark(1);
    mSprite->updateHighlight();
    EXPECT_EQ(mSprite->highlightSprite(), nullptr);
}

TEST_F(CardSpriteTest, ReservedCardsHaveNoTips)
{
    EXPECT_EQ(mSprite->rtti(), 1002);
    EXPECT_EQ(mSprite->type(), QGraphicsItem::UserType + 1002);
    EXPECT_TRUE(mSprite->toolTipsEnabled());
    HVSettings::instance()->writeAccountEntry("/prefs/toolTipsShow", false);
    EXPECT_FALSE(mSprite->toolTipsEnabled());
    HVSettings::instance()->writeAccountEntry("/prefs/toolTipsShow", true);
    mSource->addElement(HVCardSprite::kBlankCardID, 0, 0, false);
    HVCardRep* blank = mSource->getRepForDataID(HVCardSprite::kBlankCardID);
    ASSERT_NE(blank, nullptr);
    ASSERT_EQ(blank->getArchetypeID(), HVCardSprite::kBlankCardID);
    HVCardSprite blankCard(mContainer.get(), mSource.get(), blank->getElementID());
    EXPECT_FALSE(blankCard.toolTipsEnabled());
    for (const int reserved : {HVCardSprite::kBlankCardID, HVCardSprite::kPlaceholderID}) {
        HVCardSprite placeholder(mContainer.get(), mSource.get(), reserved);
        EXPECT_FALSE(placeholder.toolTipsEnabled()) << reserved;
    }
}

} // namespace
