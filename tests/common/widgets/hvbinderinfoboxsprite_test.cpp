/*
 * Tests the info box a card carries below it in a binder: where card, box and buttons are placed,
 * how they are destroyed with the binder, and what the box draws. The fixture registers solid
 * pictures for box and buttons and puts one card into the data source, whose element the sprites
 * then show. Cards have a fixed size of 120 by 179 and the box is 130 by 45, so positions can be
 * worked out by hand.
 */
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/widgets/hvbindercanvascontainer.h"
#include "common/widgets/hvbinderinfoboxsprite.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcardsprite.h"
#include "testsupport/bundledfonts.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QColor kBox(250, 240, 200), kButton(40, 140, 40);

// Cards of 120 by 179 without pictures.
class PlainCardHelper : public HVDataSourceHelper
{
public:
    QSize getCardSize(HVCardRep* rep) override { return QSize(120, 179); }
};

class BinderInfoBoxTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        BundledFontsTest::SetUp();
        // The directory has to exist before the picture store is written into it, and the store
        // before it is registered.
        QDir(QString::fromStdString(mPictures->path())).mkpath("odbs");
        writePictureStore(mPictures->path() + "/odbs/skinimages",
                          {{"binder_infobox", {{130, 45}, kBox}},
                           {"decrease", {{12, 12}, kButton}},
                           {"increase", {{12, 12}, kButton}}});
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("skinimages", HVPixmapFactory::kSkinImage));
        mBinder = std::make_unique<HVBinderCanvasContainer>(nullptr, "binder");
        mBinder->buildCanvas();
        mBinder->setScale(1.0f);
        mSource = std::make_unique<HVCMCardDataSource>(nullptr);
        mSource->setHelper(new PlainCardHelper);
        mSource->addElement(77, 0, 0, false);
        // Sprites are made with the element ID that the source gave the card, not with the data ID
        // 77.
        mElement = mSource->getRepForDataID(77)->getElementID();
    }

    void TearDown() override
    {
        mSource.reset();
        mBinder.reset();
        BundledFontsTest::TearDown();
    }

    std::unique_ptr<HVBinderCanvasContainer> mBinder;
    std::unique_ptr<HVCMCardDataSource> mSource;
    int mElement = 0;
};

TEST_F(BinderInfoBoxTest, BoxSitsBelowItsCardWithItsButtons)
{
    HVCardSprite card(mBinder.get(), mSource.get(), mElement);
    card.setInfoBoxGap(3);
    card.setShowInfoBox(true);
    // Asking for a box that is already shown must be harmless.
    card.setShowInfoBox(true);
    card.rescale();
    HVBinderInfoBoxSprite* box = card.infoBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rtti(), 1007);
    card.placeAt(HVCardSprite::kBinderLayout, 50, 60, 4);
    // The box is wider than the card: the card is centred above it.
    EXPECT_EQ(QPoint(card.getX(), card.getY()), QPoint(55, 60));
    // The box is 10 wider than the card, so it takes the left edge at 50 and the card moves in by
    // 5. Its top is 60 + 179 + 3 = 242.
    EXPECT_EQ(box->getRect(), QRect(50, 60 + 179 + 3, 130, 45));
    EXPECT_EQ(card.getWidth(HVCardSprite::kBinderLayout), 130);
    EXPECT_EQ(card.getHeight(HVCardSprite::kBinderLayout), 179 + 45 + 3);
    // Outside the binder layout the box and its gap do not count.
    EXPECT_EQ(card.getHeight(1), 179);
    // Relative to the box at 50,242 the buttons sit at 41 and 57 across, and at 2 and 17 down.
    const std::pair<int, QPoint> buttons[] = {
        {HVBinderInfoBoxSprite::kOwnedMinus, {91, 244}},
        {HVBinderInfoBoxSprite::kOwnedPlus, {107, 244}},
        {HVBinderInfoBoxSprite::kWantMinus, {91, 259}},
        {HVBinderInfoBoxSprite::kWantPlus, {107, 259}},
    };
    for (const auto& [id, at] : buttons) {
        EXPECT_EQ(QPoint(box->button(id)->getX(), box->button(id)->getY()), at) << id;
        EXPECT_EQ(box->button(id)->buttonID(), id);
    }
    card.setShowInfoBox(false);
    EXPECT_EQ(card.infoBox(), nullptr);
    card.placeAt(HVCardSprite::kBinderLayout, 50, 60, 4);
    // With the box gone the card is no longer centred and stands exactly where it is put.
    EXPECT_EQ(QPoint(card.getX(), card.getY()), QPoint(50, 60));
}

TEST_F(BinderInfoBoxTest, ABinderGoesWithItsCardsBoxesAndButtons)
{
    for (const int z : {0, 5, -5}) {
        SCOPED_TRACE(z);
        mBinder = std::make_unique<HVBinderCanvasContainer>(nullptr, "binder");
        mBinder->buildCanvas();
        mBinder->setScale(1.0f);
        mBinder->resize(400, 400);
        mBinder->show();
        auto* card = new HVCardSprite(mBinder.get(), mSource.get(), mElement);
        card->setShowInfoBox(true);
        card->rescale();
        card->placeAt(HVCardSprite::kBinderLayout, 10, 10, 0);
        // Another layout moves the card in front of or behind its box.
        card->placeAt(1, 10, 10, z);
        QImage image(400, 400, QImage::Format_ARGB32);
        QPainter painter(&image);
        // The picture is not looked at. Rendering makes the canvas go through its items in the
        // stacking order that z has just set.
        mBinder->getCanvas()->render(&painter);
        painter.end();
        // The card, its box and the four buttons.
        ASSERT_EQ(mBinder->getCanvas()->items().size(), 6);
        // The card was made with new and is never deleted here: it has to go with the binder.
        // Nothing is checked afterwards, as an item freed twice would show as a crash, whichever
        // of card and box lies in front.
        mBinder.reset();
    }
}

TEST_F(BinderInfoBoxTest, BoxDrawsItsLabelsLeftAndNumbersRight)
{
    HVBinderInfoBoxSprite box(mBinder.get(), mSource.get(), mElement);
    box.updateScale();
    box.render();
    const QImage image = box.getPixmap().toImage();
    ASSERT_EQ(image.size(), QSize(130, 45));
    EXPECT_EQ(image.pixelColor(125, 40), kBox) << "outside the text";
    // Ink of each row: the label from the left edge, the number before 102.
    const auto inked = [&image](int left, int right, int top, int bottom) {
        // Dark pixels count as ink. The box colour has a grey value of about 237, far above the
        // limit of 128.
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    for (const int top : {1, 16, 30}) {
        SCOPED_TRACE(top);
        EXPECT_TRUE(inked(1, 20, top, top + 11));
        EXPECT_TRUE(inked(90, 102, top, top + 11));
        // The buttons are sprites of their own and not part of this pixmap. Their colour is dark
        // enough to count as ink, and the plus buttons would cover columns 57 to 68.
        EXPECT_FALSE(inked(50, 80, top, top + 11));
        EXPECT_FALSE(inked(104, 129, top, top + 11));
    }
}

} // namespace
