/*
 * Exercises a view of a single card: which element ids it shows, when it composes a face again,
 * what tool tip it offers and how a held link brings up its text. The fixture joins a catalogue of
 * two cards, a data source and a helper to the view, and the helper supplies card size, tip, link
 * texts and the counting factory. Tests steer the view by setting the helper's tip or the
 * factory's text and then calling showElement. They read the outcome from the view, from the face
 * counter or from the tip label, which is shared by the whole process.
 */
#include "common/kernel/cardcatalog.h"
#include "common/kernel/hvcardpixmapfactory.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/widgets/hvstaticcard.h"
#include "common/widgets/hvtiplabel.h"
#include "common/widgets/hvtipmanager.h"
#include "widgetfixture.h"

#include <memory>

namespace {

// Counts the faces it composes; with a text set, the face holds it in one
// text box.
class CountingFactory : public HVCardPixmapFactory
{
public:
    Layout getLayout(int displayContext, HVCardDataSource* dataSource, HVCardRep* rep, QString& name) override
    {
        // Counted before the branch, so faces with and without a text box both add to it. Tests
        // compare the count with an earlier reading instead of a fixed number.
        ++mFaces;
        if (mText.isEmpty())
            return HVCardPixmapFactory::getLayout(displayContext, dataSource, rep, name);
        return {HVCardLayoutElement{HVCardLayoutElement::kText, 10, 10, 230, 80, 0, 0x44, kTextID, 0},
                HVCardLayoutElement{}};
    }
    bool getElementText(const HVCardDrawContext& context, HVCardTextElement& text) override
    {
        // An element other than the text box gets a null string, yet the call still reports
        // success.
        text.text = text.elementId == kTextID ? mText : QString();
        text.colour = Qt::black;
        return true;
    }
    static constexpr int kTextID = 40;
    int mFaces = 0;
    QString mText;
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
    // Null until a test sets it, which is how the view comes to have no tip.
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
        // The tip is reached through static calls and would outlast the test, so it goes before
        // the view it belongs to.
        HVToolTip::hide();
        // The view was handed a bare pointer to the source, so it has to go first. Deleting it
        // also takes it out of mWindow's children, so the window does not delete it a second time.
        mView.reset();
        mSource.reset();
        WidgetTest::TearDown();
    }

    CardCatalog mCatalog;
    int mCard = 0;
    int mOther = 0;
    std::unique_ptr<HVCMCardDataSource> mSource;
    StaticCardHelper* mHelper = nullptr;
    std::unique_ptr<QWidget> mWindow;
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
    // The steps share one view, so their order matters: the blank and placeholder ids hide the
    // view but leave mOther as the shown element, while -1 and the unknown 424242 set it back to
    // 0.
    const Step steps[] = {
        {mCard, true, mCard}, {-1, false, 0},   {mOther, true, mOther}, {HVStaticCard::kBlankCardID, false, mOther},
        {HVStaticCard::kPlaceholderID, false, mOther}, {424242, false, 0},
    };
    for (const Step& step : steps) {
        // Shown again each round, so that a hidden view is the work of this showElement and not
        // left over from the step before.
        mView->show();
        mView->showElement(step.id);
        EXPECT_EQ(mView->isVisible(), step.visible) << step.id;
        EXPECT_EQ(mView->shownElement(), step.shown) << step.id;
        if (step.visible) {
            EXPECT_EQ(mView->size(), QSize(250, 350));
        }
    }
    // Without a data source even a valid id hides the view.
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
    // Two opposite corners and the middle of the 250 by 350 card, so the tip must cover the whole
    // view.
    for (const QPoint point : {QPoint(1, 1), QPoint(125, 175), QPoint(248, 348)})
        EXPECT_EQ(HVToolTip::textFor(mView.get(), point), QString("A plain card")) << point.x();
}

// Pressing a link of the face shows its text beside it at once, for as long
// as the button is held (the pointer came to rest on it first): right of the
// link, or left of it where the right would leave the window. A link without
// a text shows nothing.
TEST_F(StaticCardTest, AHeldLinkShowsItsTextBesideItUntilReleased)
{
    mHelper->mFactory.mText = "<link target=http://x>Away</link> and <link target=msg:12>Rules</link>";
    mWindow = std::make_unique<QWidget>();
    mWindow->setGeometry(0, 0, 700, 500);
    mView->setParent(mWindow.get());
    mView->move(20, 20);
    mView->showElement(mCard);
    mWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mWindow.get()));
    const QList<HVLinkArea> links = mView->linkAreas();
    ASSERT_EQ(links.size(), 2);
    ASSERT_TRUE(mView->linksEnabled());
    HVTipManager* tips = HVTipManager::instance();

    QTest::mouseMove(mView.get(), links[0].rect.center());
    QTest::mousePress(mView.get(), Qt::LeftButton, {}, links[0].rect.center());
    EXPECT_FALSE(tips->isLabelShown());
    QTest::mouseRelease(mView.get(), Qt::LeftButton, {}, links[0].rect.center());

    const QRect rules = links[1].rect;
    // At 20 there is room to the right of the link. At 440 the card ends at 440 + 250 = 690 in a
    // window 700 wide, so the label has to change sides.
    for (const int left : {20, 440}) {
        mView->move(left, 20);
        QTest::mouseMove(mView.get(), rules.center());
        QTest::mousePress(mView.get(), Qt::LeftButton, {}, rules.center());
        ASSERT_TRUE(tips->isLabelShown()) << left;
        EXPECT_EQ(tips->label()->text(), QString("Rules of the game"));
        const QRect label = tips->label()->geometry();
        EXPECT_EQ(label.top(), mView->mapToGlobal(rules.topLeft()).y());
        if (left == 20) {
            // QRect::right() is the last column inside the link: for a link ending at column 100
            // the label starts at 105, with 4 columns free between them.
            EXPECT_EQ(label.left(), mView->mapToGlobal(QPoint(rules.right() + 5, 0)).x());
        } else {
            // For a link starting at column 60 the label's last column is 54, which leaves 5
            // columns free.
            EXPECT_EQ(label.right(), mView->mapToGlobal(QPoint(rules.left() - 6, 0)).x());
        }
        EXPECT_EQ(HVToolTip::textFor(mView.get(), rules.center()), QString("Rules of the game"));
        QTest::mouseRelease(mView.get(), Qt::LeftButton, {}, rules.center());
        EXPECT_FALSE(tips->isLabelShown()) << left;
        EXPECT_TRUE(HVToolTip::textFor(mView.get(), rules.center()).isNull()) << left;
    }
}

} // namespace
