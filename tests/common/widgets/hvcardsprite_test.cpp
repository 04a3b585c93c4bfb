/*
 * Checks card sprites, which draw a card's face and bring along sprites of their own: number,
 * highlight frame, info box, tokens and overlay texts. A data source holds the card's state in a
 * HVCardRep and asks its helper for the card size and the drawing factory. The tests change the
 * rep, call the matching update method and compare geometry, stacking or painted pixels. Card
 * groups get their child sprites through the data source, so their fixture lets the source
 * populate the canvas. Sprites hold raw pointers to source and container, which sets the order of
 * setup and teardown.
 */
#include "common/all/valuedata.h"
#include "common/kernel/hvcardpixmapfactory.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/widgets/hvbinderinfoboxsprite.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvcardsprite.h"
#include "common/widgets/hvnumbersprite.h"
#include "common/widgets/hvpixmapsprite.h"
#include "common/widgets/hvtextsprite.h"
#include "common/widgets/hvtokensprite.h"
#include "widgetfixture.h"

#include <QCoreApplication>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// Cards of the helper's size drawn by the base factory (transparent faces).
class SizedCardHelper : public HVDataSourceHelper
{
public:
    explicit SizedCardHelper(QSize size) : mSize(size) {}
    // Ignores the card, so every card of this source has the same unscaled size.
    QSize getCardSize(HVCardRep* rep) override { return mSize; }
    // The factory is a member and lives exactly as long as the helper.
    HVCardPixmapFactory* getCardPixmapFactory() override { return &mFactory; }

private:
    QSize mSize;
    HVCardPixmapFactory mFactory;
};

// One card at scale 1 on a canvas, 120 by 179 unless a test replaces the source and calls
// useCardSize() again.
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
    // The sprite goes first and the container last, as the sprite was given pointers to both of
    // the others.
    void TearDown() override
    {
        mSprite.reset();
        mSource.reset();
        mContainer.reset();
        WidgetTest::TearDown();
    }

    void useCardSize(QSize size) { useHelper(new SizedCardHelper(size)); }
    // The source takes the helper and shows one card.
    void useHelper(HVDataSourceHelper* helper)
    {
        mSource->setHelper(helper);
        // Data id 77 is the test's own choice. The source gives the card an element id, and that
        // one is what the sprite needs.
        mSource->addElement(77, 0, 0, false);
        mRep = mSource->getRepForDataID(77);
        mSprite = std::make_unique<HVCardSprite>(mContainer.get(), mSource.get(), mRep->getElementID());
    }
    // Renders the sprite anew and reads its own picture, so the coordinates start at the card's
    // corner and other items play no part. fromRgba keeps the alpha, which a QColor made straight
    // from the pixel would lose; transparent faces need it.
    QColor facePixel(int x, int y)
    {
        mSprite->invalidate();
        mSprite->render();
        return QColor::fromRgba(mSprite->getPixmap().toImage().pixel(x, y));
    }
    // Pending events run first so the grab shows the current state. The image is in viewport
    // coordinates; map canvas points with canvasToView() before reading pixels.
    QImage grabCanvas() const
    {
        QCoreApplication::processEvents();
        return mContainer->getCanvasView()->viewport()->grab().toImage();
    }
    QPoint canvasToView(int x, int y) const { return mContainer->getCanvasView()->mapFromScene(QPointF(x, y)); }

    std::unique_ptr<HVCanvasContainer> mContainer;
    std::unique_ptr<HVCMCardDataSource> mSource;
    std::unique_ptr<HVCardSprite> mSprite;
    // Belongs to the current source and is fetched again by useHelper() when the source changes.
    HVCardRep* mRep = nullptr;
};

// The two switches work independently: the number appears whenever quantities are shown, even for
// 0, and the mask needs both its switch and a count of 0. With the number on and the mask off, a
// count of 0 shows a plain 0.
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
        // A new sprite for each case, so no number is left over from the one before.
        mSprite = std::make_unique<HVCardSprite>(mContainer.get(), mSource.get(), mRep->getElementID());
        mSource->setShowQuantity(each.showQuantity);
        mSource->setMaskZeroQuantity(each.maskZero);
        mRep->setCount(each.count);
        // The switches and the count are set before this, as the rescale sets up the number.
        mSprite->rescale();
        ASSERT_EQ(mSprite->quantitySprite() != nullptr, each.number);
        if (each.number) {
            EXPECT_EQ(mSprite->quantitySprite()->value(), each.count);
        }
        EXPECT_EQ(mSprite->isMasked(), each.masked);
        // Near the middle of the card. The face is transparent, so the mask's colour comes through
        // unmixed.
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
    // Kept to show further down that a change of the count updates this sprite instead of making
    // another.
    HVNumberSprite* number = mSprite->quantitySprite();
    ASSERT_NE(number, nullptr);
    // Centred on the card's top-right corner, one above it.
    EXPECT_EQ(number->getX(), 50 + 120 - number->getWidth() / 2);
    EXPECT_EQ(number->getY(), 60 - number->getHeight() / 2);
    // One above the card's 4.
    EXPECT_EQ(number->zValue(), 5);
    EXPECT_EQ(facePixel(60, 90), QColor(Qt::transparent));
    mRep->setCount(0);
    mSprite->updateQuantity(true);
    EXPECT_EQ(mSprite->quantitySprite(), number);
    EXPECT_EQ(number->value(), 0);
    EXPECT_TRUE(number->isVisible());
    EXPECT_EQ(facePixel(60, 90), skin::kMask);
}

TEST_F(CardSpriteTest, ACardThatIsNotReadyLiesTurnedWithItsMaskAndNumber)
{
    mContainer->resize(400, 300);
    mContainer->setBackgroundColor(Qt::black);
    mContainer->show();
    mSource->setShowQuantity(true);
    mSource->setMaskZeroQuantity(true);
    mRep->setCount(0);
    // A card that isn't ready lies at 90 degrees. This is set before the rescale, so the sprite
    // starts out turned.
    mRep->setReady(false);
    mSprite->rescale();
    mSprite->placeAt(0, 40, 50, 4);
    EXPECT_EQ(mSprite->getRotation(), 90);
    // The top-left corner stays at (40, 50) and the sides swap.
    EXPECT_EQ(mSprite->getRect(), QRect(40, 50, 179, 120));
    const QImage grab = grabCanvas();
    // The card covers x 40 to 218 and y 50 to 169. The point (100, 175) lies below it but would be
    // on an upright card. The last one, (160, 44), is where the number of an upright card would
    // show.
    const std::pair<QPoint, QColor> pixels[] = {
        // The mask covers the card as it lies, no further.
        {{41, 51}, skin::kMask},
        {{210, 160}, skin::kMask},
        {{100, 175}, Qt::black},
        // The 0 sits on the top-right corner of the turned card.
        {{40 + 179, 50}, skin::kDigit},
        {{40 + 120, 50 - 6}, Qt::black},
    };
    for (const auto& [at, colour] : pixels) {
        const QPoint view = canvasToView(at.x(), at.y());
        EXPECT_EQ(pixel(grab, view.x(), view.y()), colour) << at.x() << "," << at.y();
    }
    mRep->setReady(true);
    // Picks up the rep's change without a rescale and stands the card up at the same corner.
    mSprite->updateRotation();
    EXPECT_EQ(mSprite->getRect(), QRect(40, 50, 120, 179));
}

TEST_F(CardSpriteTest, TheHighlightFramesTheCardBehindIt)
{
    mSprite->rescale();
    mSprite->placeAt(0, 50, 60, 4);
    mRep->setMark(1);
    mSprite->updateHighlight();
    HVPixmapSprite* frame = mSprite->highlightSprite();
    ASSERT_NE(frame, nullptr);
    // The frame sticks out 2 pixels on each side: 50 - 2, 60 - 2, 120 + 4, 179 + 4. It lies one
    // below the card, so only this border is seen.
    EXPECT_EQ(frame->getRect(), QRect(48, 58, 124, 183));
    EXPECT_EQ(frame->zValue(), 3);
    EXPECT_TRUE(frame->isVisible());
    mRep->setMark(0);
    mSprite->updateHighlight();
    // Taking the mark away hides the frame but keeps the sprite for the next time.
    EXPECT_FALSE(frame->isVisible());
    // Gives up the attached sprites, so the frame pointer must not be used from here on.
    mSprite->aboutToBeRemoved();
    EXPECT_EQ(mSprite->highlightSprite(), nullptr);
    EXPECT_EQ(mSprite->quantitySprite(), nullptr);
}

// The mark alone isn't enough: a frame needs a card with a size to go around.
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
    // Tips follow this account setting at the time of the question; the sprite need not be made
    // again.
    HVSettings::instance()->writeAccountEntry("/prefs/toolTipsShow", false);
    EXPECT_FALSE(mSprite->toolTipsEnabled());
    // Switched on again, so the refusals below are due to the cards and not to the setting.
    HVSettings::instance()->writeAccountEntry("/prefs/toolTipsShow", true);
    mSource->addElement(HVCardSprite::kBlankCardID, 0, 0, false);
    HVCardRep* blank = mSource->getRepForDataID(HVCardSprite::kBlankCardID);
    ASSERT_NE(blank, nullptr);
    // The blank card is recognised by its archetype here, as the source gives it an element id of
    // its own.
    ASSERT_EQ(blank->getArchetypeID(), HVCardSprite::kBlankCardID);
    HVCardSprite blankCard(mContainer.get(), mSource.get(), blank->getElementID());
    EXPECT_FALSE(blankCard.toolTipsEnabled());
    // The reserved ids also count when they are passed directly as element ids.
    for (const int reserved : {HVCardSprite::kBlankCardID, HVCardSprite::kPlaceholderID}) {
        HVCardSprite placeholder(mContainer.get(), mSource.get(), reserved);
        EXPECT_FALSE(placeholder.toolTipsEnabled()) << reserved;
    }
}

// Cards of 120 by 179 whose sprites the data source makes, so that a card
// finds its children's sprites through it.
class GroupHelper : public SizedCardHelper
{
public:
    GroupHelper() : SizedCardHelper(QSize(120, 179)) {}
    // Called for each card when the source populates the canvas. The cast holds because this
    // helper is given only to card data sources.
    HVCanvasItem* createCardSprite(HVCanvasContainer* container, int elementId) override
    {
        return new HVCardSprite(container, static_cast<HVCardDataSource*>(getDataSource()), elementId);
    }
};

// Unlike CardSpriteTest it holds no sprite itself, since the data source makes and finds them all.
class CardGroupTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mContainer = std::make_unique<HVCanvasContainer>(nullptr);
        mContainer->buildCanvas();
        mContainer->resize(800, 600);
    }
    void TearDown() override
    {
        mSource.reset();
        mContainer.reset();
        WidgetTest::TearDown();
    }

    // A card with the children on the canvas at the scale; the children's
    // data ids follow the card's.
    void buildGroup(int primaries, int secondaries, float scale)
    {
        // The old group goes before the scale changes, and the new one is then made at the new
        // scale.
        mSource.reset();
        mContainer->setScale(scale);
        mSource = std::make_unique<HVCMCardDataSource>(nullptr);
        mSource->setHelper(new GroupHelper);
        mSource->addElement(kCard, 0, 0, false);
        // The third argument of addElement is 1 for primary children and 2 for secondary ones.
        // With one primary and two secondaries, 301 is primary, and 302 and 303 are secondary.
        for (int child = 0; child < primaries + secondaries; ++child)
            mSource->addElement(kCard + 1 + child, kCard, child < primaries ? 1 : 2, false);
        mSource->populateCanvas(mContainer.get());
        QCoreApplication::processEvents();
    }
    // Counts on element ids being given out in the order of adding: data id 302 is the card's
    // element id plus 2. A test must add cards in the order of their data ids.
    HVCardSprite* sprite(int dataId) const
    {
        return static_cast<HVCardSprite*>(
            mSource->spriteForElement(mSource->getRepForDataID(kCard)->getElementID() + dataId - kCard));
    }

    static constexpr int kCard = 300;
    std::unique_ptr<HVCanvasContainer> mContainer;
    std::unique_ptr<HVCMCardDataSource> mSource;
};

// A cascade goes down in steps of 20: three children stand at y 30, 50 and 70, and the card at 90.
// A fan steps by a quarter of the card's width, 30 of 120, but by at least 5; at scale 0.1 a
// quarter of 12 would be 3. In both, z rises by 5 from one card to the next, starting at 10.
TEST_F(CardGroupTest, LayoutsPlaceTheCardsChildrenAndGiveTheGroupsExtent)
{
    struct Placed
    {
        int x, y, z;
    };
    struct Case
    {
        const char* what;
        // 1 is the cascade, 2 and 3 are fans, and 9 is the binder layout.
        int layout;
        int primaries;
        int secondaries;
        float scale;
        // False turns the card. In a fan its secondaries then start 5 pixels before its height of
        // 120: 40 + 120 - 5 = 155.
        bool upright;
        Placed card;
        // Primary children first, then secondary ones.
        std::vector<Placed> children;
        // What getWidth() and getHeight() give for the layout. A fan with one primary and two
        // secondaries is 120 + 30 + 5 + 120 + 30 = 305 wide. Layout 2 gives the card's width as
        // its height, 120, and layout 3 the card's height.
        QSize extent;
        // A fan's rectangle starts at the group's left edge, though the card stands further right.
        // A cascade's starts at the card, so its y is 90 where the group began at 30.
        QRect rect;
    };
    // Every group is placed at (40, 30) with z 10.
    const Case cases[] = {
        {"a cascade ends with the card at the bottom", 1, 0, 3, 1.0f, true, {40, 90, 25},
         {{40, 30, 10}, {40, 50, 15}, {40, 70, 20}}, {120, 179 + 60}, {40, 90, 120, 239}},
        {"a cascade leaves primary children where they are", 1, 1, 1, 1.0f, true, {40, 50, 15},
         {{0, 0, 0}, {40, 30, 10}}, {120, 199}, {40, 50, 120, 199}},
        {"a fan puts the primaries left of the card", 2, 2, 0, 1.0f, true, {100, 30, 20},
         {{40, 30, 10}, {70, 30, 15}}, {180, 120}, {40, 30, 180, 120}},
        {"a fan puts the secondaries inside its right edge", 3, 1, 2, 1.0f, true, {70, 30, 15},
         {{40, 30, 10}, {185, 30, 20}, {215, 30, 25}}, {120 + 30 + 5 + 120 + 30, 179}, {40, 30, 305, 179}},
        {"a fan never steps less than 5 pixels", 2, 1, 1, 0.1f, true, {45, 30, 15},
         {{40, 30, 10}, {52, 30, 20}}, {12 + 5 + 5 + 12, 12}, {40, 30, 34, 12}},
        {"a turned card starts its secondaries by its height", 3, 0, 1, 1.0f, false, {40, 30, 10},
         {{155, 30, 15}}, {179 + 5 + 120, 120}, {40, 30, 304, 120}},
        {"layout 5 never places children", 5, 1, 1, 1.0f, true, {40, 30, 10}, {{0, 0, 0}, {0, 0, 0}},
         {120, 179}, {40, 30, 120, 179}},
        {"a binder card without box stands alone", 9, 1, 0, 1.0f, true, {40, 30, 10}, {{0, 0, 0}},
         {120, 179}, {40, 30, 120, 179}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        buildGroup(each.primaries, each.secondaries, each.scale);
        HVCardSprite* card = sprite(kCard);
        ASSERT_NE(card, nullptr);
        // The binder source gives its cards boxes; these go without.
        card->setShowInfoBox(false);
        mSource->getRepForDataID(kCard)->setReady(each.upright);
        // Done before placing, because the steps and the extent depend on how the card lies.
        card->updateRotation();
        std::vector<HVCardSprite*> children;
        for (int child = 1; child <= each.primaries + each.secondaries; ++child) {
            children.push_back(sprite(kCard + child));
            ASSERT_NE(children.back(), nullptr);
            // Unplaced children show up at the origin.
            children.back()->placeAt(0, 0, 0, 0);
        }
        // Placing the card also places its children; they aren't placed one by one. Those the
        // layout leaves out keep the origin set above.
        card->placeAt(each.layout, 40, 30, 10);
        EXPECT_EQ(QPoint(card->getX(), card->getY()), QPoint(each.card.x, each.card.y));
        EXPECT_EQ(card->zValue(), each.card.z);
        for (size_t child = 0; child < children.size(); ++child) {
            const Placed& at = each.children[child];
            EXPECT_EQ(QPoint(children[child]->getX(), children[child]->getY()), QPoint(at.x, at.y)) << child;
            EXPECT_EQ(children[child]->zValue(), at.z) << child;
        }
        EXPECT_EQ(QSize(card->getWidth(each.layout), card->getHeight(each.layout)), each.extent);
        EXPECT_EQ(card->getRect(each.layout), each.rect);
    }
}

// Card and box share a middle line, and the wider of the two starts at x 40. A card of 120 is
// moved 5 right over the box of 130; under a card of 150 the box is moved 10 right. For the first
// case the box stands at 30 + 179 + 3 = 212 and the height is 179 + 3 + 45 = 227.
TEST_F(CardGroupTest, ABinderCardStandsOverItsBoxAndTheTipsBesideTheLayout)
{
    struct Case
    {
        QSize card;
        QPoint cardAt;
        QRect box;
        QSize extent;
    };
    // The box is 130 by 45, 3 pixels below the card.
    const Case cases[] = {
        {{120, 179}, {45, 30}, {40, 212, 130, 45}, {130, 227}},
        {{150, 200}, {40, 30}, {50, 233, 130, 45}, {150, 248}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.card.width());
        mSource = std::make_unique<HVCMCardDataSource>(nullptr);
        mSource->setHelper(new SizedCardHelper(each.card));
        mSource->addElement(kCard, 0, 0, false);
        mContainer->setScale(1.0f);
        // On the stack, so it is gone before the next case replaces the source.
        HVCardSprite card(mContainer.get(), mSource.get(), mSource->getRepForDataID(kCard)->getElementID());
        // Gap and box are set before the rescale and the placing, as both affect where the card
        // stands.
        card.setInfoBoxGap(3);
        card.setShowInfoBox(true);
        card.rescale();
        card.placeAt(HVCardSprite::kBinderLayout, 40, 30, 10);
        EXPECT_EQ(QPoint(card.getX(), card.getY()), each.cardAt);
        ASSERT_NE(card.infoBox(), nullptr);
        EXPECT_EQ(card.infoBox()->getRect(), each.box);
        EXPECT_EQ(card.infoBox()->zValue(), 10);
        EXPECT_EQ(QSize(card.getWidth(9), card.getHeight(9)), each.extent);
        // The tips stand beside the card and its box, level with the card.
        const QRect layout = card.getRect(HVCardSprite::kBinderLayout);
        // The label rectangles are in viewport coordinates, so the corner of the layout is mapped
        // first.
        const QPoint view = mContainer->getCanvasView()->mapFromScene(QPointF(layout.topLeft()));
        EXPECT_EQ(card.getRightLabelRect(), QRect(view.x() + layout.width(), view.y(), 250, 10));
        // 250 wide plus a pixel of distance; on the right the label starts directly at the edge.
        EXPECT_EQ(card.getLeftLabelRect(), QRect(view.x() - 251, view.y(), 250, 10));
    }
}

// Two primaries take 60, then come the card's 120, 5 more and the secondary's 120, which makes
// 305. Measured from the card at 100 instead of the fan at 40, both labels would be 60 too far
// right.
TEST_F(CardGroupTest, AFansTipsStandBesideTheWholeFan)
{
    buildGroup(2, 1, 1.0f);
    HVCardSprite* card = sprite(kCard);
    card->placeAt(HVCardSprite::kFanLayout, 40, 30, 10);
    // The card stands two steps in; the fan starts at 40 and is 305 wide.
    const QPoint view = mContainer->getCanvasView()->mapFromScene(QPointF(40, 30));
    EXPECT_EQ(card->getRightLabelRect(), QRect(view.x() + 305, view.y(), 250, 10));
    EXPECT_EQ(card->getLeftLabelRect(), QRect(view.x() - 251, view.y(), 250, 10));
}

// Tokens on a card of 240 by 335 shown at half size.
class CardTokenTest : public CardSpriteTest
{
protected:
    void SetUp() override
    {
        CardSpriteTest::SetUp();
        mContainer->resize(300, 300);
        mContainer->show();
        mContainer->setScale(0.5f);
        // The sprite made by the base setup goes before the source it points to is replaced.
        mSprite.reset();
        mSource = std::make_unique<HVCMCardDataSource>(nullptr);
        useCardSize(QSize(240, 335));
        mSprite->rescale();
    }
    // Each token takes its picture name first and is then handed over; the card owns it from
    // there.
    void addTokens(int count)
    {
        for (int index = 0; index < count; ++index) {
            auto token = std::make_unique<HVTokenSprite>(mContainer.get(), mSource.get(), mRep->getElementID());
            token->setPixmapName("token", HVPixmapFactory::kGeneralImage, false);
            mSprite->addToken(std::move(token));
        }
    }
};

// The spots are given for the unscaled card of 240 by 335. At half size (25, 48) becomes (12, 24),
// truncated, and with the card at (20, 10) the first token stands at (32, 34).
TEST_F(CardTokenTest, TwentyTokensStandAtTheirSpotsAndFurtherOnesAreHidden)
{
    const QPoint spots[] = {
        {25, 48},   {29, 128},  {98, 82},   {86, 149},  {98, 32},   {129, 120}, {36, 197},
        {140, 229}, {133, 181}, {144, 62},  {32, 263},  {67, 234},  {109, 275}, {182, 105},
        {192, 166}, {53, 296},  {165, 287}, {19, 79},   {186, 236}, {192, 43},
    };
    // One more than there are spots.
    addTokens(21);
    mSprite->placeAt(0, 20, 10, 4);
    const QImage grab = grabCanvas();
    ASSERT_EQ(mSprite->tokens().size(), 21u);
    for (int index = 0; index < 20; ++index) {
        const HVTokenSprite* token = mSprite->tokens()[index].get();
        const QPoint at(20 + spots[index].x() / 2, 10 + spots[index].y() / 2);
        EXPECT_EQ(QPoint(token->getX(), token->getY()), at) << index;
        // Two above the card's 4, so tokens lie over the number and the overlays, which stand one
        // above it.
        EXPECT_EQ(token->zValue(), 6) << index;
        const QPoint view = canvasToView(at.x() + 1, at.y() + 1);
        EXPECT_EQ(pixel(grab, view.x(), view.y()), skin::kToken) << index;
    }
    // The 21st has no spot: it is neither placed nor drawn.
    const HVTokenSprite* extra = mSprite->tokens()[20].get();
    EXPECT_FALSE(extra->isVisible());
    EXPECT_FALSE(extra->isPlaced());
    // An item that was never placed would show at the origin, and the card, which starts at (20,
    // 10), doesn't cover that point.
    const QPoint origin = canvasToView(1, 1);
    EXPECT_NE(pixel(grab, origin.x(), origin.y()), skin::kToken);
}

TEST_F(CardTokenTest, TokensFollowTheTurnAndTheScale)
{
    addTokens(2);
    mRep->setReady(false);
    mSprite->updateRotation();
    mSprite->placeAt(0, 20, 10, 4);
    // A turned card swaps the spots' coordinates.
    EXPECT_EQ(QPoint(mSprite->tokens()[1]->getX(), mSprite->tokens()[1]->getY()), QPoint(20 + 64, 10 + 14));
    // The first spot, (25, 48), becomes (24, 12) in the same way; one more pixel each way samples
    // the token's inside.
    const QPoint view = canvasToView(20 + 24 + 1, 10 + 12 + 1);
    EXPECT_EQ(pixel(grabCanvas(), view.x(), view.y()), skin::kToken);
    // Tokens have their full size down to a card scale of 0.33, then shrink.
    const std::pair<float, int> sizes[] = {{0.5f, 4}, {0.33f, 4}, {0.165f, 2}};
    for (const auto& [scale, size] : sizes) {
        // 0.165 is half of 0.33, so a token of 4 pixels shrinks to 2.
        mContainer->setScale(scale);
        mSprite->rescale();
        EXPECT_EQ(QSize(mSprite->tokens()[0]->getWidth(), mSprite->tokens()[0]->getHeight()), QSize(size, size))
            << scale;
    }
    mSprite->aboutToBeRemoved();
    EXPECT_TRUE(mSprite->tokens().empty());
}

// A card whose own values for keys differ from what it was printed with.
class ChangedValueRep : public HVCardRep
{
public:
    using HVCardRep::HVCardRep;
    // Returns false for keys without an entry and leaves the value untouched, so just the keys a
    // test has set have a value of the card's own.
    bool getPropertyValue(int key, ValueData& value) override
    {
        const auto found = mValues.find(key);
        if (found == mValues.end())
            return false;
        value.setInteger(found->second);
        return true;
    }
    // Separate from the value: a key can have one and still count as unchanged.
    bool isPropertyChanged(int key) override { return mChanged.count(key) != 0; }

    std::map<int, int> mValues;
    std::set<int> mChanged;
};

// A face of two texts and a number drawn as items of their own.
class OverlayFactory : public HVCardPixmapFactory
{
public:
    static constexpr int kTitleKey = 4301;
    static constexpr int kPowerKey = 4302;
    static constexpr int kCostKey = 4303;

    // Positions are relative to the unscaled card's corner. The fourth element stays as
    // constructed, so the list also holds an entry that asks for nothing. The counter shows how
    // often a face is composed.
    Layout getLayout(int, HVCardDataSource*, HVCardRep*, QString&) override
    {
        ++mLayouts;
        Layout layout(4);
        layout[0] = textElement(kTitleKey, 10, 20);
        layout[1] = textElement(kPowerKey, 10, 100);
        layout[2].type = HVCardLayoutElement::kNumber;
        layout[2].elementId = kCostKey;
        layout[2].x = 80;
        layout[2].y = 140;
        layout[2].width = 20;
        layout[2].height = 20;
        return layout;
    }
    // The title alone gets letters; the power text stays empty, which tests that an empty text
    // makes no item.
    bool getElementText(const HVCardDrawContext&, HVCardTextElement& text) override
    {
        text.text = text.elementId == kTitleKey ? "HHHH" : "";
        text.colour = skin::kFace;
        text.fontId = 1;
        // Large enough for strokes of the full colour.
        text.pointSize = 24;
        return true;
    }
    // Only the cost key has a number, 7.
    bool getNumberElement(const HVCardDrawContext&, int elementId, int& value, QString& prefix,
                          QString& suffix) override
    {
        value = 7;
        prefix = "stat";
        return elementId == kCostKey;
    }

    int mLayouts = 0;

private:
    static HVCardLayoutElement textElement(int key, int x, int y)
    {
        HVCardLayoutElement element;
        element.type = HVCardLayoutElement::kTextSprite;
        element.elementId = key;
        element.x = x;
        element.y = y;
        element.width = 80;
        element.height = 30;
        return element;
    }
};

class OverlayHelper : public HVDataSourceHelper
{
public:
    QSize getCardSize(HVCardRep*) override { return QSize(120, 179); }
    HVCardPixmapFactory* getCardPixmapFactory() override { return &mFactory; }
    // Makes every card of the source a ChangedValueRep, which the cast in changedRep() depends on.
    HVCardRep* createCardRep(int elementId) override { return new ChangedValueRep(elementId); }

    // Public, so the tests can read how many layouts were asked for.
    OverlayFactory mFactory;
};

// Game cards draw their texts as items of their own.
class OverlaySource : public HVCMCardDataSource
{
public:
    using HVCMCardDataSource::HVCMCardDataSource;
    bool drawsGameCards() const override { return true; }
};

class CardOverlayTest : public CardSpriteTest
{
protected:
    // The base setup makes a plain card first, which is then replaced. The container is shown on
    // black, so that any colour found in a grab comes from the card's items.
    void SetUp() override
    {
        CardSpriteTest::SetUp();
        mContainer->resize(400, 300);
        mContainer->setBackgroundColor(Qt::black);
        mContainer->show();
        mSprite.reset();
        mSource = std::make_unique<OverlaySource>(nullptr);
        // Kept to read the factory's counter; the source takes the helper, so the pointer is good
        // as long as that source.
        mHelper = new OverlayHelper;
        useHelper(mHelper);
        mSprite->rescale();
        mSprite->placeAt(0, 30, 40, 4);
    }
    ChangedValueRep* changedRep() const { return static_cast<ChangedValueRep*>(mRep); }
    // Whether any pixel of the canvas rectangle has the colour.
    bool shows(const QImage& grab, const QRect& canvasRect, const QColor& colour) const
    {
        // Only the corner is mapped; the size is taken over as it is, so this expects a view that
        // shows the canvas at its own size.
        const QRect rect(canvasToView(canvasRect.x(), canvasRect.y()), canvasRect.size());
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (pixel(grab, x, y) == colour)
                    return true;
        return false;
    }

    OverlayHelper* mHelper = nullptr;
};

TEST_F(CardOverlayTest, TextsAndNumbersOfTheFaceAreItemsThatFollowTheCard)
{
    // The overlay items are made when the face is rendered, so a grab has to come before they are
    // looked at.
    QImage grab = grabCanvas();
    // The empty power text makes no item.
    ASSERT_EQ(mSprite->textOverlays().size(), 1u);
    ASSERT_EQ(mSprite->numberOverlays().size(), 1u);
    const HVTextSprite* title = mSprite->textOverlays()[0].get();
    EXPECT_EQ(title->getTag(), OverlayFactory::kTitleKey);
    // The card's (30, 40) plus the element's (10, 20). The cost at (80, 140) lands on (110, 180)
    // in the same way, and (120, 190) is its middle.
    EXPECT_EQ(title->getRect(), QRect(40, 60, 80, 30));
    EXPECT_EQ(title->zValue(), 5);
    EXPECT_TRUE(shows(grab, QRect(40, 60, 80, 30), skin::kFace));
    const HVNumberSprite* cost = mSprite->numberOverlays()[0].get();
    EXPECT_EQ(QPoint(cost->getX(), cost->getY()), QPoint(110, 180));
    EXPECT_EQ(cost->zValue(), 5);
    const QPoint digit = canvasToView(120, 190);
    EXPECT_EQ(pixel(grab, digit.x(), digit.y()), skin::kDigit);

    // Moving the card moves the same overlay items without a new render, so title and cost stay
    // valid. They keep their offsets and stay one above the card.
    mSprite->placeAt(0, 200, 50, 8);
    grab = grabCanvas();
    EXPECT_EQ(title->getRect(), QRect(210, 70, 80, 30));
    EXPECT_EQ(title->zValue(), 9);
    EXPECT_TRUE(shows(grab, QRect(210, 70, 80, 30), skin::kFace));
    // The old place must be painted over, not just the new one filled.
    EXPECT_FALSE(shows(grab, QRect(40, 60, 80, 30), skin::kFace));
    EXPECT_EQ(QPoint(cost->getX(), cost->getY()), QPoint(280, 190));
}

TEST_F(CardOverlayTest, TheFaceIsComposedOnceAndItsItemsMadeOncePerRender)
{
    grabCanvas();
    grabCanvas();
    EXPECT_EQ(mHelper->mFactory.mLayouts, 1);
    // Nor does a rescale that changes no scale, or refreshes that change
    // nothing drawn.
    const HVTextSprite* title = mSprite->textOverlays().at(0).get();
    // The scale is the same as before, so this must not throw the picture away; the same title
    // pointer afterwards shows that it didn't.
    mSprite->rescale();
    mSprite->updateTokens();
    mSprite->updateMask();
    grabCanvas();
    EXPECT_EQ(mHelper->mFactory.mLayouts, 1);
    EXPECT_EQ(mSprite->textOverlays().at(0).get(), title);
    // A new picture brings new items instead of more of them.
    mSprite->invalidate();
    // The overlays go with the invalidation itself, not with the next render.
    EXPECT_TRUE(mSprite->textOverlays().empty());
    grabCanvas();
    EXPECT_EQ(mHelper->mFactory.mLayouts, 2);
    EXPECT_EQ(mSprite->textOverlays().size(), 1u);
    EXPECT_EQ(mSprite->numberOverlays().size(), 1u);
    // The card, the title and the cost: any overlay left from the first render would raise the
    // count.
    EXPECT_EQ(mContainer->getCanvas()->items().size(), 3);
    mContainer->setScale(0.5f);
    mSprite->rescale();
    // This time the scale did change, so the rescale drops the overlays as an invalidation does.
    EXPECT_TRUE(mSprite->numberOverlays().empty());
    grabCanvas();
    ASSERT_EQ(mSprite->textOverlays().size(), 1u);
    // At half scale the offset (10, 20) becomes (5, 10) from the card at (30, 40), and 80 by 30
    // becomes 40 by 15.
    EXPECT_EQ(mSprite->textOverlays()[0]->getRect(), QRect(35, 50, 40, 15));
    mSprite->aboutToBeRemoved();
    EXPECT_TRUE(mSprite->textOverlays().empty());
    EXPECT_TRUE(mSprite->numberOverlays().empty());
    // Only the card itself is left; it is still on the canvas after giving up its overlays.
    EXPECT_EQ(mContainer->getCanvas()->items().size(), 1);
}

// White marks a value that counts as unchanged, green one the card changed. A 0 is left out when
// unchanged but written when changed, since a value that dropped to 0 must be seen.
TEST_F(CardOverlayTest, AnOverlayNumberIsGreenWhenTheCardChangedIt)
{
    struct Case
    {
        int value;
        bool changed;
        QString text;
        QColor colour;
    };
    const Case cases[] = {
        {5, false, "5", Qt::white},
        {5, true, "5", Qt::green},
        {0, false, "", Qt::white},
        {0, true, "0", Qt::green},
    };
    grabCanvas();
    ASSERT_EQ(mSprite->textOverlays().size(), 1u);
    // Stays the same item through all cases, as setOverlayNumber() rewrites the existing overlay's
    // text and colour.
    HVTextSprite* title = mSprite->textOverlays()[0].get();
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << each.value << each.changed);
        changedRep()->mValues[OverlayFactory::kTitleKey] = each.value;
        if (each.changed)
            changedRep()->mChanged.insert(OverlayFactory::kTitleKey);
        else
            changedRep()->mChanged.clear();
        mSprite->setOverlayNumber(OverlayFactory::kTitleKey);
        EXPECT_EQ(title->text(), each.text);
        const QImage grab = grabCanvas();
        // The colour must appear exactly when there is a text; for the empty one nothing may be
        // painted.
        EXPECT_EQ(shows(grab, QRect(40, 60, 80, 30), each.colour), !each.text.isEmpty());
        // The number replaces the factory's "HHHH", whose colour must be gone.
        EXPECT_FALSE(shows(grab, QRect(40, 60, 80, 30), skin::kFace));
    }
    // A key without an overlay changes nothing.
    mSprite->setOverlayNumber(OverlayFactory::kPowerKey);
    // Still the text of the last case: the power key has no item, and the call must not fall on
    // the title instead.
    EXPECT_EQ(title->text(), "0");
}

} // namespace
