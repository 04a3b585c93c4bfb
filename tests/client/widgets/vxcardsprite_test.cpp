/*
 * Drives a card's data source helper and reads the effect back from its sprite: the mask, the
 * picture names and the tip text. The fixture puts the same card id into a board source and a
 * collection source and gives each a sprite on one shared canvas, so a test can set the two
 * against each other. For the mask, a test changes the target and then calls updateMask; names and
 * tips are read straight after the change.
 */
#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxcardrep.h"
#include "client/widgets/vxcardsprite.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/widgets/hvcanvascontainer.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarysettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kCard = 77;

// A card of a board source and of a collection source, each shown by the
// game's sprite.
class GameCardSpriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        mContainer = std::make_unique<HVCanvasContainer>(nullptr);
        mContainer->buildCanvas();
        mContainer->setScale(1.0f);
        // Kept as a raw pointer so that tests can drive the helper after setHelper has passed it
        // to the board source; the fixture itself does not delete it.
        mBoardHelper = new VXCardDataSourceHelper;
        mBoard = std::make_unique<HVCardDataSource>(nullptr);
        mBoard->setHelper(mBoardHelper);
        mBoard->addElement(kCard, 0, 0, false);
        mCollection = std::make_unique<HVCMCardDataSource>(nullptr);
        mCollection->setHelper(new VXCardDataSourceHelper);
        mCollection->addElement(kCard, 0, 0, false);
        mBoardSprite = std::make_unique<VXCardSprite>(mContainer.get(), mBoard.get(), kCard);
        mCollectionSprite = std::make_unique<VXCardSprite>(mContainer.get(), mCollection.get(), kCard);
    }

    void TearDown() override
    {
        // Both sprites were built on raw pointers to the container and a source, so they go before
        // either, and the container goes last.
        mBoardSprite.reset();
        mCollectionSprite.reset();
        mBoard.reset();
        mCollection.reset();
        mContainer.reset();
    }

    // Declared first, so it is constructed before every other member of the fixture and destroyed
    // after them.
    TemporarySettings mSettings;
    std::unique_ptr<HVCanvasContainer> mContainer;
    VXCardDataSourceHelper* mBoardHelper = nullptr;
    std::unique_ptr<HVCardDataSource> mBoard;
    std::unique_ptr<HVCMCardDataSource> mCollection;
    std::unique_ptr<VXCardSprite> mBoardSprite;
    std::unique_ptr<VXCardSprite> mCollectionSprite;
};

} // namespace

TEST_F(GameCardSpriteTest, ABoardCardIsMaskedWhileItHasATarget)
{
    // Target 5 masks the card once updateMask has run; 0 counts as no target and lifts the mask
    // again.
    mBoardHelper->handleSetCardTarget(kCard, 5, false);
    mBoardSprite->updateMask();
    EXPECT_TRUE(mBoardSprite->isMasked());
    mBoardHelper->handleSetCardTarget(kCard, 0, false);
    mBoardSprite->updateMask();
    EXPECT_FALSE(mBoardSprite->isMasked());

    auto* collected = dynamic_cast<VXCardRep*>(mCollection->getRepForElement(kCard));
    ASSERT_NE(collected, nullptr);
    // The same target 5, set on the rep itself, leaves the collection card unmasked: the mask
    // depends on the kind of source as well as on the target.
    collected->setTargetID(5);
    mCollectionSprite->updateMask();
    EXPECT_FALSE(mCollectionSprite->isMasked());
}

TEST_F(GameCardSpriteTest, PictureNamesFollowTheCardSize)
{
    EXPECT_EQ(mBoardSprite->infoBoxGap(), 3);
    // One sprite answers for both modes, so the names follow the helper's current mode and are not
    // fixed when the sprite is built.
    mBoardHelper->setCardSizeMode(1);
    EXPECT_EQ(mBoardSprite->highlightPixmapName(), "small_highlight");
    EXPECT_EQ(mBoardSprite->zeroQuantityMaskName(), "cardmask_small_zero_qty");
    mBoardHelper->setCardSizeMode(2);
    EXPECT_EQ(mBoardSprite->highlightPixmapName(), "highlight");
    EXPECT_EQ(mBoardSprite->zeroQuantityMaskName(), "cardmask_zero_qty");
}

TEST_F(GameCardSpriteTest, TipsAreTheCardInformationUnlessSwitchedOff)
{
    const QString text = mBoardSprite->getText();
    EXPECT_EQ(text, mBoardHelper->toolTipText(kCard, 0));
    EXPECT_TRUE(text.startsWith("<font size=\"16\">")) << text.toStdString();
    // The setting takes effect on the next getText call: the existing sprite gives an empty tip
    // while it is off and the earlier text once it is back on.
    HVSettings::instance()->writeAccountEntry("/prefs/toolTipsShow", false);
    EXPECT_EQ(mBoardSprite->getText(), "");
    HVSettings::instance()->writeAccountEntry("/prefs/toolTipsShow", true);
    EXPECT_EQ(mBoardSprite->getText(), text);
}
