#include "cardcatalog.h"
#include "common/kernel/hvcardpixmapfactory.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvdeckbuildercontroller.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/ui/hvdeckbuilderscreen.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvcardsprite.h"
#include "testsupport/picturestore.h"
#include "testsupport/qtapplication.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QMenu>
#include <QPixmapCache>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QColor kFace(200, 40, 90);

// Every card is the picture "face".
class FaceFactory : public HVCardPixmapFactory
{
public:
    Layout getLayout(int displayContext, HVCardDataSource* dataSource, HVCardRep* rep, QString& name) override
    {
        return {HVCardLayoutElement{HVCardLayoutElement::kWholeCard}, HVCardLayoutElement{}};
    }
    bool getImageName(const HVCardDrawContext& context, int elementId, QString& name, int& kind) override
    {
        name = "face";
        kind = 0;
        return true;
    }
};

// Card sprites of 100 by 140 cards drawn by the factory.
class CardHelper : public HVDataSourceHelper
{
public:
    explicit CardHelper(FaceFactory* factory) : mFactory(factory) {}
    HVCanvasItem* createCardSprite(HVCanvasContainer* container, int elementId) override
    {
        return new HVCardSprite(container, static_cast<HVCardDataSource*>(getDataSource()), elementId);
    }
    HVCardPixmapFactory* getCardPixmapFactory() override { return mFactory; }
    QSize getCardSize(HVCardRep* rep) override { return QSize(100, 140); }

private:
    FaceFactory* mFactory;
};

class CardsController : public HVDeckBuilderController
{
public:
    CardsController() : HVDeckBuilderController(nullptr, "controller") {}
    void configureDataSource(HVDBCardDataSource* source) override { source->setHelper(new CardHelper(&mFactory)); }

private:
    FaceFactory mFactory;
};

class DeckBuilderOnScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        for (int number = 1; number <= 3; ++number)
            mCards.push_back(mCatalog.add({4, number, "Card"}));
        mCatalog.save();
        CardCatalog::storeCollection("default", "Binder", {{mCards[0], 2}, {mCards[1], 1}, {mCards[2], 3}});
        QDir(QString::fromStdString(mCatalog.path())).mkpath("odbs");
        writePictureStore(mCatalog.path() + "/odbs/demoimages", {{"face", {{100, 140}, kFace}}});
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("demoimages", HVPixmapFactory::kGeneralImage));

        mScreen = std::make_unique<HVDeckBuilderScreen>(nullptr, "deckBuilder");
        mController.setScreen(mScreen.get());
        mController.addCollectionEntry("Offline", HVDeckBuilderEntry::kOffline, "default");
        mController.addDeckEntry("Draw Deck (%1)", 0);
        for (HVCanvasContainer* canvas : {mScreen->collectionCanvas(), mScreen->deckCanvas()}) {
            canvas->buildCanvas();
            canvas->setScale(0.5f);
            canvas->setLayoutStrategy(HVDataSource::kFlowLayout);
        }
        mScreen->resize(800, 800);
        mScreen->show();
        ASSERT_TRUE(mController.selectCollection(-1));
        ASSERT_TRUE(mController.selectDeck(-1));
        collection()->showAllElements();
        collection()->updateAllElements();
        QObject::connect(collection(), &HVDataSource::elementExecuted, &mController,
                         &HVDeckBuilderController::handleMoveCardToDeck);
        QObject::connect(deck(), &HVDataSource::elementExecuted, &mController,
                         &HVDeckBuilderController::handleMoveCardToCollection);
        settle();
    }

    void TearDown() override
    {
        mScreen.reset();
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
    }

    static void settle()
    {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    }

    HVDBCardDataSource* collection() { return mController.currentCollectionSource(); }
    HVDBCardDataSource* deck() { return mController.currentDeckSource(); }

    // Per card, the copies available plus the copies in the deck.
    std::vector<int> totals()
    {
        std::vector<int> sums;
        for (const int card : mCards) {
            HVCardRep* first = deck()->findTopLevelRep(card);
            const int inDeck = first ? 1 + static_cast<int>(first->getSecondaryChildren().size()) : 0;
            sums.push_back(collection()->getRepForDataID(card)->getCount() + inDeck);
        }
        return sums;
    }

    // Every sprite of the source shows the face at half size.
    void expectFaces(HVCardDataSource* source)
    {
        std::vector<int> ids;
        source->getSpriteElementIDs(ids);
        for (const int id : ids) {
            auto* sprite = dynamic_cast<HVCardSprite*>(source->spriteForElement(id));
            ASSERT_NE(sprite, nullptr) << id;
            QPixmap picture = sprite->getPixmap();
            if (picture.isNull()) {
                sprite->render();
                picture = sprite->getPixmap();
            }
            ASSERT_EQ(picture.size(), QSize(50, 70)) << id;
            EXPECT_EQ(picture.toImage().pixelColor(25, 35), kFace) << id;
        }
    }

    CardCatalog mCatalog;
    std::vector<int> mCards;
    std::unique_ptr<HVDeckBuilderScreen> mScreen;
    CardsController mController;
};

TEST_F(DeckBuilderOnScreenTest, DoubleClicksDragsAndMenusMoveOneCopyEachWay)
{
    const std::vector<int> owned{2, 1, 3};
    const int third = collection()->getRepForDataID(mCards[2])->getElementID();
    expectFaces(collection());

    mScreen->collectionCanvas()->elementExecuted(third);
    settle();
    EXPECT_EQ(collection()->getRepForDataID(mCards[2])->getCount(), 2);
    EXPECT_EQ(totals(), owned);

    mController.respondToDrag(third, mScreen->collectionCanvas(), mScreen->deckCanvas(), 0, QPoint(), 0);
    std::unique_ptr<QMenu> menu(mController.collectionPopup(collection()->getRepForDataID(mCards[0])->getElementID()));
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
        if (action->data().toInt() == 1001)
            action->trigger();
    settle();
    EXPECT_EQ(totals(), owned);
    std::vector<int> sprites;
    deck()->getSpriteElementIDs(sprites);
    EXPECT_EQ(sprites.size(), 3u);
    expectFaces(deck());

    const int firstThird = deck()->findTopLevelRep(mCards[2])->getElementID();
    mScreen->deckCanvas()->elementExecuted(firstThird);
    mController.respondToDrag(firstThird, mScreen->deckCanvas(), mScreen->collectionCanvas(), 0, QPoint(), 0);
    std::unique_ptr<QMenu> deckMenu(mController.deckPopup(deck()->findTopLevelRep(mCards[0])->getElementID()));
    ASSERT_NE(deckMenu, nullptr);
    for (QAction* action : deckMenu->actions())
        if (action->data().toInt() == 1)
            action->trigger();
    settle();
    EXPECT_EQ(totals(), owned);
    sprites.clear();
    deck()->getSpriteElementIDs(sprites);
    EXPECT_TRUE(sprites.empty());
    expectFaces(collection());
}

TEST_F(DeckBuilderOnScreenTest, APointerRestingOnACardShowsItMagnified)
{
    HVCanvasContainer* canvas = mScreen->collectionCanvas();
    canvas->setHoverTips(true);
    // The screen hands the collection's focus to the controller.
    QObject::connect(canvas, &HVContainer::elementFocused, &mController,
                     &HVDeckBuilderController::updateMOZFromCollection);
    std::vector<int> shown;
    QObject::connect(&mController, &HVDeckBuilderController::updateMOZ,
                     [&shown](int archetypeId) { shown.push_back(archetypeId); });
    HVCardRep* second = collection()->getRepForDataID(mCards[1]);
    HVCanvasItem* sprite = collection()->spriteForElement(second->getElementID());
    ASSERT_NE(sprite, nullptr);
    HVCanvasView* view = canvas->getCanvasView();
    const QPoint at = view->mapFromScene(sprite->sceneBoundingRect().center());
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    QElapsedTimer waited;
    waited.start();
    while (shown.empty() && waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(shown, std::vector<int>{mCards[1]});
}

} // namespace
