#include "common/kernel/cardcatalog.h"
#include "common/kernel/hvcardpixmapfactory.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/widgets/hvstaticcard.h"
#include "widgetfixture.h"

#include <memory>

namespace {

// Counts the faces it composes.
class CountingFactory : public HVCardPixmapFactory
{
public:
    Layout getLayout(int displayContext, HVCardDataSource* dataSource, HVCardRep* rep, QString& name) override
    {
        ++mFaces;
        return HVCardPixmapFactory::getLayout(displayContext, dataSource, rep, name);
    }
    int mFaces = 0;
};

class StaticCardHelper : public HVDataSourceHelper
{
public:
    QSize getCardSize(HVCardRep* rep) override { return QSize(250, 350); }
    HVCardPixmapFactory* getCardPixmapFactory() override { return &mFactory; }
    QString linkText(int elementId, const QString& link) override
    {
        return link == "msg:12" ? QString("Rules of the game") : QString();
    }
    QString toolTipText(int elementId, int layoutIndex) override { return mTip; }
    CountingFactory mFactory;
    QString mTip;
};

class StaticCardTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mCard = mCatalog.add({1, 1, "Plain"});
        mOther = mCatalog.add({1, 2, "Second"});
        mSource = std::make_unique<HVCMCardDataSource>(nullptr);
        mHelper = new StaticCardHelper;
        mSource->setHelper(mHelper);
        mView = std::make_unique<HVStaticCard>(nullptr, "card");
        mView->setDataSource(mSource.get());
    }
    void TearDown() override
    {
        HVToolTip::hide();
        mView.reset();
        mSource.reset();
        WidgetTest::TearDown();
    }

    CardCatalog mCatalog;
    int mCard = 0;
    int mOther = 0;
    std::unique_ptr<HVCMCardDataSource> mSource;
    StaticCardHelper* mHelper = nullptr;
    std::unique_ptr<HVStaticCard> mView;
};

TEST_F(StaticCardTest, ItShowsKnownCardsAndHidesForTheRest)
{
    struct Step
    {
        int id;
        bool visible;
        int shown;
    };
    const Step steps[] = {
        {mCard, true, mCard}, {-1, false, 0},   {mOther, true, mOther}, {HVStaticCard::kBlankCardID, false, mOther},
        {HVStaticCard::kPlaceholderID, false, mOther}, {424242, false, 0},
    };
    for (const Step& step : steps) {
        mView->show();
        mView->showElement(step.id);
        EXPECT_EQ(mView->isVisible(), step.visible) << step.id;
        EXPECT_EQ(mView->shownElement(), step.shown) << step.id;
        if (step.visible) {
            EXPECT_EQ(mView->size(), QSize(250, 350));
        }
    }
    HVStaticCard alone(nullptr, "alone");
    alone.show();
    alone.showElement(mCard);
    EXPECT_FALSE(alone.isVisible());
}

TEST_F(StaticCardTest, ARepaintComposesTheSameCardAgain)
{
    mView->showElement(mCard);
    const int faces = mHelper->mFactory.mFaces;
    EXPECT_GT(faces, 0);
    mView->showElement(mCard);
    EXPECT_EQ(mHelper->mFactory.mFaces, faces);
    mView->doRepaint();
    EXPECT_GT(mHelper->mFactory.mFaces, faces);
    EXPECT_EQ(mView->shownElement(), mCard);
}

// The helper's tip text stands for the whole view; without a text the view
// has no tip.
TEST_F(StaticCardTest, TheCardsTipStandsBesideTheView)
{
    mView->showElement(mOther);
    ASSERT_TRUE(mView->isVisible());
    EXPECT_TRUE(HVToolTip::textFor(mView.get(), QPoint(10, 10)).isNull());
    mHelper->mTip = "A plain card";
    mView->showElement(mCard);
    ASSERT_TRUE(mView->isVisible());
    for (const QPoint point : {QPoint(1, 1), QPoint(125, 175), QPoint(248, 348)})
        EXPECT_EQ(HVToolTip::textFor(mView.get(), point), QString("A plain card")) << point.x();
}

TEST_F(StaticCardTest, AHeldLinkShowsItsTextBesideItUntilReleased)
{
    mView->showElement(mCard);
    const QRect link(20, 40, 30, 10);
    mView->handleLinkPressed("http://x", link);
    EXPECT_TRUE(HVToolTip::textFor(mView.get(), link.center()).isNull());
    mView->handleLinkPressed("msg:12", link);
    EXPECT_EQ(HVToolTip::textFor(mView.get(), link.center()), QString("Rules of the game"));
    mView->handleLinkReleased("msg:12", link);
    EXPECT_TRUE(HVToolTip::textFor(mView.get(), link.center()).isNull());
}

} // namespace
