#include "common/kernel/hvcardpixmapfactory.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvcardrep.h"
#include "common/widgets/hvpixmapsprite.h"
#include "testsupport/bundledfonts.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// One representation, element 5.
class SingleCardSource : public HVCardDataSource
{
public:
    SingleCardSource() : HVCardDataSource(nullptr) { addElement(1, 0, 0, false); }
    int nextSpriteID(int dataId) override { return 5; }
    HVCardRep* makeCardRep(int elementId, int dataId) override
    {
        auto* rep = new HVCardRep(elementId);
        registerRep(elementId, dataId, rep);
        return rep;
    }
};

// A layout given by the test; element ids name pictures "p<id>", texts are
// "Hi" (id 40) and a number 7 (id 80).
class TestCardFactory : public HVCardPixmapFactory
{
public:
    Layout getLayout(int displayContext, HVCardDataSource* dataSource, HVCardRep* rep, QString& name) override
    {
        Layout layout = mLayout;
        layout.push_back(HVCardLayoutElement{});
        return layout;
    }
    bool getImageName(const HVCardDrawContext& context, int elementId, QString& name, int& kind) override
    {
        name = QString("p%1").arg(elementId);
        kind = 0;
        return true;
    }
    bool getElementText(const HVCardDrawContext& context, HVCardTextElement& text) override
    {
        text.text = text.elementId == 40 ? "Hi" : text.elementId == 43 ? "<link target=card:7>Hi</link>" : QString();
        text.colour = Qt::black;
        return true;
    }
    bool getNumberElement(const HVCardDrawContext& context, int elementId, int& value, QString& prefix,
                          QString& suffix) override
    {
        value = 7;
        return elementId == 80;
    }
    Layout mLayout;
};

HVCardLayoutElement element(int type, QRect box, int id, int rotation = 0, int flags = 0x44)
{
    return HVCardLayoutElement{type, box.x(), box.y(), box.width(), box.height(), rotation, flags, id, 0};
}

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

class CardPixmapFactoryTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        BundledFontsTest::SetUp();
        // The mask keeps the left half of a 100 by 140 card.
        addPictures({{"p1", {{100, 140}, kBlue}},
                     {"p2", {{10, 10}, kRed}},
                     {"p5", {{100, 140}, kGreen}},
                     {"7", {{6, 10}, kGreen}},
                     {"cardmask", {{50, 140}, Qt::white}}});
    }

    QImage draw(int rotation, double scale, QSize size = QSize(100, 140))
    {
        QPixmap target(7, 7);
        mFactory.drawCard(0, &mSource, 5, nullptr, target, size, rotation, scale, false, mLinks);
        return target.toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // The rectangle of the dark pixels.
    static QRect darkRect(const QImage& image)
    {
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0 && qGray(image.pixel(x, y)) < 60)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    }

    SingleCardSource mSource;
    TestCardFactory mFactory;
    QList<HVLinkArea> mLinks;
};

TEST_F(CardPixmapFactoryTest, AHiddenCardDrawsNothing)
{
    HVPixmapSprite sprite(nullptr, &mSource, 5);
    mFactory.mLayout = {element(6, {}, 0), element(1, {0, 0, 100, 140}, 1)};
    QPixmap target(7, 7);
    target.fill(kRed);
    mFactory.drawCard(0, &mSource, 5, &sprite, target, QSize(100, 140), 0, 1.0, false, mLinks);
    EXPECT_FALSE(sprite.isDrawable());
    EXPECT_EQ(target.size(), QSize(7, 7));
    EXPECT_EQ(target.toImage().pixelColor(3, 3), kRed);

    mFactory.mLayout = {element(1, {0, 0, 100, 140}, 1)};
    mFactory.drawCard(0, &mSource, 5, &sprite, target, QSize(100, 140), 0, 1.0, false, mLinks);
    EXPECT_TRUE(sprite.isDrawable());
}

TEST_F(CardPixmapFactoryTest, AWholeCardPictureIsDrawnAloneWithoutMask)
{
    mFactory.mLayout = {element(5, {}, 5), element(1, {0, 0, 10, 10}, 2)};
    const QImage image = draw(0, 1.0);
    ASSERT_EQ(image.size(), QSize(100, 140));
    EXPECT_EQ(image.pixelColor(5, 5), kGreen);
    EXPECT_EQ(image.pixelColor(90, 130), kGreen) << "no mask on a whole-card picture";
}

TEST_F(CardPixmapFactoryTest, ATurnedCardTurnsItsPicturesAndMask)
{
    // Blue card, a red strip along the card's top edge.
    mFactory.mLayout = {element(1, {0, 0, 100, 140}, 1), element(1, {0, 0, 100, 20}, 2)};
    const QImage upright = draw(0, 1.0);
    ASSERT_EQ(upright.size(), QSize(100, 140));
    EXPECT_EQ(upright.pixelColor(20, 10), kRed);
    EXPECT_EQ(upright.pixelColor(20, 60), kBlue);
    EXPECT_EQ(qAlpha(upright.pixel(80, 60)), 0) << "the mask keeps only the left half";

    const QImage turned = draw(90, 1.0);
    ASSERT_EQ(turned.size(), QSize(140, 100));
    // A quarter turn clockwise: the card's top edge is on the right, its
    // left half at the top.
    EXPECT_EQ(turned.pixelColor(130, 20), kRed);
    EXPECT_EQ(turned.pixelColor(60, 20), kBlue);
    EXPECT_EQ(qAlpha(turned.pixel(60, 80)), 0);
    EXPECT_EQ(qAlpha(turned.pixel(20, 20)), 255);
}

TEST_F(CardPixmapFactoryTest, TextsScaleAndTurnWithTheCard)
{
    const QRect box(5, 5, 40, 30);
    mFactory.mLayout = {element(4, box, 40), element(4, {5, 60, 40, 30}, 41)};
    const QRect plain = darkRect(draw(0, 1.0));
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_TRUE(box.contains(plain));

    const QRect scaled = darkRect(draw(0, 2.0, QSize(200, 280)));
    EXPECT_TRUE(QRect(10, 10, 80, 60).contains(scaled));
    EXPECT_GT(scaled.width(), plain.width() * 3 / 2);

    // On a turned card an upright text runs down the right-hand side, at
    // every scale in the same place of the card: the box 5 pixels from the
    // card's foot, scaled, and moved on by 2 pixels.
    for (const double factor : {1.0, 2.0, 0.5}) {
        const QSize size(static_cast<int>(100 * factor), static_cast<int>(140 * factor));
        const QImage image = draw(90, factor, size);
        ASSERT_EQ(image.size(), size.transposed()) << factor;
        const QRect turned = darkRect(image);
        ASSERT_FALSE(turned.isEmpty()) << factor;
        EXPECT_GT(turned.height(), turned.width()) << factor;
        const QRect expected(static_cast<int>((140 - 5 - 30) * factor) + 2, static_cast<int>(5 * factor),
                             static_cast<int>(30 * factor), static_cast<int>(40 * factor));
        EXPECT_TRUE(expected.contains(turned))
            << factor << ": " << turned.x() << "," << turned.y() << " " << turned.width() << "x" << turned.height();
    }
}

// Notes the previous rectangle that each text element is handed.
class PreviousRectFactory : public TestCardFactory
{
public:
    bool getElementText(const HVCardDrawContext& context, HVCardTextElement& text) override
    {
        previous.push_back(text.previousRect);
        return TestCardFactory::getElementText(context, text);
    }
    std::vector<QRect> previous;
};

// The game's factory puts a text below the one painted before it: only a
// painted text (type 4) is the next one's previous, an overlay text (type 2)
// is not, and the rectangle handed on is in the card's pixels.
TEST_F(CardPixmapFactoryTest, EachPaintedTextIsThePreviousOneOfTheNextText)
{
    const QRect overlay(10, 100, 80, 30);
    const QRect empty(30, 5, 40, 20);
    // The previous rectangles the four texts are handed, the first painted
    // text in the box.
    const auto previousRects = [&](const QRect& first) {
        PreviousRectFactory factory;
        factory.mLayout = {element(4, first, 40), element(2, overlay, 40), element(4, empty, 41),
                           element(4, {5, 110, 40, 20}, 42)};
        QPixmap target;
        factory.drawCard(0, &mSource, 5, nullptr, target, QSize(100, 140), 0, 1.0, false, mLinks);
        return factory.previous;
    };
    const std::vector<QRect> at = previousRects({20, 50, 60, 30});
    ASSERT_EQ(at.size(), 4u);
    EXPECT_TRUE(at[0].isNull());
    EXPECT_FALSE(at[1].isEmpty());
    EXPECT_EQ(at[2], at[1]) << "the overlay text is nobody's previous";
    // A text element without text hands on an empty rectangle at its corner.
    EXPECT_EQ(at[3].topLeft(), empty.topLeft());
    EXPECT_TRUE(at[3].isEmpty());
    // The rectangle handed on is in the card's pixels: it moves with the box.
    const std::vector<QRect> moved = previousRects({30, 70, 60, 30});
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_EQ(moved[1], at[1].translated(10, 20));
}

// The card sprite makes a card's links clickable from what drawCard hands
// back: the link of a painted text, where the text stands, and nothing of
// an earlier card.
TEST_F(CardPixmapFactoryTest, ALinkedTextHandsBackItsLinkAreaForThisCardOnly)
{
    const QRect box(20, 50, 60, 30);
    mFactory.mLayout = {element(4, box, 43)};
    draw(0, 1.0);
    ASSERT_EQ(mLinks.size(), 1);
    EXPECT_EQ(mLinks[0].target, "card:7");
    EXPECT_TRUE(box.contains(mLinks[0].rect)) << mLinks[0].rect.x() << "," << mLinks[0].rect.y() << " "
                                              << mLinks[0].rect.width() << "x" << mLinks[0].rect.height();

    mFactory.mLayout = {element(4, box, 40)};
    draw(0, 1.0);
    EXPECT_TRUE(mLinks.isEmpty());
}

TEST_F(CardPixmapFactoryTest, ANumberIsCentredOnItsBox)
{
    mFactory.mLayout = {element(1, {0, 0, 100, 140}, 1), element(8, {20, 20, 21, 21}, 80),
                        element(8, {20, 80, 20, 20}, 81)};
    const QImage image = draw(0, 1.0);
    EXPECT_EQ(image.pixelColor(30, 30), kGreen);
    EXPECT_EQ(image.pixelColor(22, 22), kBlue);
    EXPECT_EQ(image.pixelColor(30, 90), kBlue) << "a number the factory does not give is skipped";
}

TEST_F(CardPixmapFactoryTest, TheBaseFactoryOnlySizesAndMasks)
{
    HVCardPixmapFactory base;
    QPixmap target(7, 7);
    base.drawCard(0, &mSource, 5, nullptr, target, QSize(100, 140), 0, 1.0, false, mLinks);
    const QImage image = target.toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(100, 140));
    EXPECT_EQ(qAlpha(image.pixel(80, 70)), 0);
    EXPECT_TRUE(mLinks.isEmpty());

    // No card: nothing happens.
    QPixmap untouched(7, 7);
    base.drawCard(0, &mSource, 99, nullptr, untouched, QSize(100, 140), 0, 1.0, false, mLinks);
    EXPECT_EQ(untouched.size(), QSize(7, 7));
}

} // namespace
