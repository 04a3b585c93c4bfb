/*
 * Checks the row of booster packs shown during a draft: which packs are visible, which one is
 * marked and where they stand. The fixture writes a picture store with one plain colour per card,
 * registers it with the pixmap factory and builds the widget on top. Tests then set packs, rounds
 * and scale and compare a three-character string, one character per pack.
 */
#include "common/kernel/cardcatalog.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/widgets/hvdraftboosters.h"
#include "widgetfixture.h"

#include <QDir>

namespace {

const QColor kPack(30, 150, 30);

// Three packs of the catalog whose card pictures are one colour.
class DraftBoostersTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        std::map<std::string, SolidPicture> cards;
        for (int number = 1; number <= 3; ++number) {
            // The catalog hands out the id, which is used both as the pack's entry in the list and
            // as its picture's key in the store.
            const int id = mCatalog.add({9, number, "Pack", 1, false, true, 2});
            mPacks.append(id);
            cards[std::to_string(id)] = {{240, 335}, kPack};
        }
        // The store must exist on disk before it is registered in the next step.
        writePictureStore(mPictures->path() + "/odbs/cards", cards);
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("cards", HVPixmapFactory::kCardImage));
        mBoosters = std::make_unique<HVDraftBoosters>(nullptr, "boosters");
        mBoosters->resize(400, HVDraftBoosters::kHeight);
    }
    void TearDown() override
    {
        // The widget goes before the base fixture is torn down.
        mBoosters.reset();
        WidgetTest::TearDown();
    }

    // Per pack: hidden (" "), shown ("o") or shown and marked ("*").
    std::string packs() const
    {
        std::string states;
        for (int index = 0; index < HVDraftBoosters::kPacks; ++index) {
            HVLabel* label = mBoosters->packLabel(index);
            // A label without a picture counts as hidden too, so the string tells what can be
            // seen.
            if (label->isHidden() || label->pixmap().isNull())
                states += ' ';
            else
                states += pixel(label->pixmap().toImage(), 1, 1) == skin::kHighlightEnd ? '*' : 'o';
        }
        return states;
    }

    CardCatalog mCatalog;
    QList<int> mPacks;
    std::unique_ptr<HVDraftBoosters> mBoosters;
};

TEST_F(DraftBoostersTest, RoundsMarkTheirPackAndDropTheFinishedOnes)
{
    mBoosters->setBoosters(mPacks);
    EXPECT_EQ(packs(), "ooo");
    // Packs of 72 pixels, the row centred in 400.
    EXPECT_EQ(mBoosters->packLabel(1)->geometry().topLeft(), QPoint(92 + 72, 0));
    EXPECT_EQ(mBoosters->packLabel(1)->width(), 72);
    // A round marks its own pack and hides those before it. Round 3 is set twice, because
    // repeating it must change nothing.
    const std::pair<int, const char*> rounds[] = {{1, "*oo"}, {2, " *o"}, {3, "  *"}, {3, "  *"}};
    for (const auto& [round, expected] : rounds) {
        mBoosters->setRound(round);
        EXPECT_EQ(packs(), expected) << round;
    }
    // Rescaling keeps the round's state; 240 by 335 times 0.2 gives 48 by 67.
    mBoosters->setScale(0.2f);
    EXPECT_EQ(packs(), "  *");
    EXPECT_EQ(mBoosters->packLabel(2)->pixmap().size(), QSize(48, 67));
}

TEST_F(DraftBoostersTest, AListOfOtherThanThreePacksShowsNothing)
{
    // The labels exist even so; only their pictures are withheld.
    mBoosters->setBoosters(mPacks.mid(0, 2));
    ASSERT_NE(mBoosters->packLabel(2), nullptr);
    EXPECT_EQ(mBoosters->packLabel(0)->objectName(), QString("booster0"));
    EXPECT_EQ(packs(), "   ");
}

} // namespace
