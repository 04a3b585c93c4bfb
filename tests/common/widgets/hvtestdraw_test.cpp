/*
 * Drives the test draw dialog by buttons, direct calls and a signal, then compares the hand, the
 * draw pile, the error boxes and grabbed pixels with what is expected. A factory and a helper give
 * the hand's cards one flat-coloured picture, so a drawn card can be recognised by a single pixel.
 * The fixture registers that picture and sets the main window before a dialog opens, and deletes
 * the dialog before the window. Cards are tracked by archetype ID, with the last entry of the pile
 * as its top. Sprites appear an event loop pass after the cards change, so tests that look at or
 * click them let the loop run first.
 */
#include "common/all/clock.h"
#include "common/kernel/hvcardpixmapfactory.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvcardsprite.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtestdraw.h"
#include "testsupport/testmainwindow.h"
#include "widgetfixture.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace {

const QColor kHandFace(30, 160, 220);

// Every card is the general picture "handface".
class HandFaceFactory : public HVCardPixmapFactory
{
public:
    Layout getLayout(int displayContext, HVCardDataSource* dataSource, HVCardRep* rep, QString& name) override
    {
        return {HVCardLayoutElement{HVCardLayoutElement::kWholeCard}, HVCardLayoutElement{}};
    }
    // The element ID is ignored, so each element gets the same picture. The name has to match the
    // key written to the picture store in SetUp.
    bool getImageName(const HVCardDrawContext& context, int elementId, QString& name, int& kind) override
    {
        name = "handface";
        kind = HVPixmapFactory::kGeneralImage;
        return true;
    }
};

// Card sprites of 100 by 140 cards.
class HandCardHelper : public HVDataSourceHelper
{
public:
    explicit HandCardHelper(HandFaceFactory* factory) : mFactory(factory) {}
    // The cast holds because this helper is installed on the hand's data source alone, which is a
    // card data source.
    HVCanvasItem* createCardSprite(HVCanvasContainer* container, int elementId) override
    {
        return new HVCardSprite(container, static_cast<HVCardDataSource*>(getDataSource()), elementId);
    }
    HVCardPixmapFactory* getCardPixmapFactory() override { return mFactory; }
    // Equal to the size of the stored picture, so face and sprite share their proportions.
    QSize getCardSize(HVCardRep* rep) override { return QSize(100, 140); }

private:
    // Not owned: it points at the factory held by the dialog.
    HandFaceFactory* mFactory;
};

// The game's part: the hand's cards get sprites.
class HandTestDraw : public HVTestDraw
{
public:
    using HVTestDraw::HVTestDraw;

protected:
    // The base call comes first because the data source it sets up receives the helper on the next
    // line.
    void createHandView(float scale) override
    {
        HVTestDraw::createHandView(scale);
        handDataSource()->setHelper(new HandCardHelper(&mFactory));
    }

private:
    HandFaceFactory mFactory;
};

// The main window of the test stands in sMainWindow and shows the errors.
class TestDrawTest : public WidgetTest
{
protected:
    // The store has to be written before it is registered, and the window has to stand in
    // sMainWindow before a test opens the dialog.
    void SetUp() override
    {
        WidgetTest::SetUp();
        writePictureStore(mPictures->path() + "/odbs/handfaces", {{"handface", {{100, 140}, kHandFace}}});
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("handfaces", HVPixmapFactory::kGeneralImage));
        mFormerWindow = sMainWindow;
        mWindow = std::make_unique<TestMainWindow>(nullptr, "mainWindow", false);
        sMainWindow = mWindow.get();
    }
    // The dialog has no parent, so it is deleted here by hand. If a test already deleted it, the
    // pointer is null and the delete does nothing.
    void TearDown() override
    {
        delete mDialog.data();
        mWindow.reset();
        sMainWindow = mFormerWindow;
        WidgetTest::TearDown();
    }

    // Opens a parentless dialog and waits until it is on screen. The wait is checked with EXPECT
    // because ASSERT cannot be used in a function that returns a value. A test that opens several
    // dialogs must delete the earlier one first, since mDialog keeps just the latest.
    HVTestDraw* openDialog(const std::vector<int>& deck)
    {
        mDialog = new HandTestDraw(nullptr, "testDraw");
        mDialog->buildFrame();
        mDialog->setDeckCards(deck);
        mDialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(mDialog));
        return mDialog;
    }
    // IDs count up from 101: deckOf(5) is 101, 102, 103, 104, 105.
    static std::vector<int> deckOf(int cards)
    {
        std::vector<int> deck(cards);
        std::iota(deck.begin(), deck.end(), 101);
        return deck;
    }
    static std::vector<int> sorted(std::vector<int> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The hand's cards, left to right.
    std::vector<int> hand() const
    {
        std::vector<int> ids;
        for (const HVCardRep* rep : mDialog->handDataSource()->topLevelReps())
            ids.push_back(rep->getArchetypeID());
        return ids;
    }
    // The texts of the error boxes the main window shows.
    QStringList errors() const
    {
        QStringList texts;
        for (const HVGenericDialog* box : mWindow->findChildren<HVGenericDialog*>())
            if (box->isVisible())
                texts << box->findChild<HVLabel*>("messageLabel")->text();
        return texts;
    }
    // A missing button ends this helper but not the calling test, which goes on to its own checks.
    void click(const char* buttonName)
    {
        HVPushButton* button = mDialog->findChild<HVPushButton*>(buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // The sprite of the hand's card at the index in viewport coordinates.
    QPoint spriteCentre(int index) const
    {
        HVDBCardDataSource* source = mDialog->handDataSource();
        // The index is not checked, so it must be below the size of the hand, and the sprites must
        // have been created by settle().
        HVCanvasItem* sprite = source->spriteForElement(source->topLevelReps()[index]->getElementID());
        EXPECT_NE(sprite, nullptr);
        const QPointF centre = sprite ? sprite->sceneBoundingRect().center() : QPointF();
        return mDialog->handView()->getCanvasView()->mapFromScene(centre);
    }
    // The hand's sprites come with the next pass of the event loop.
    static void settle() { QCoreApplication::processEvents(); }
    // Covers the viewport alone, so its pixels share the coordinates that spriteCentre returns.
    QImage grabHand() const
    {
        settle();
        return mDialog->handView()->getCanvasView()->viewport()->grab().toImage();
    }

    HVMainWindow* mFormerWindow = nullptr;
    std::unique_ptr<TestMainWindow> mWindow;
    // Turns null when the dialog is deleted, which lets both a test and TearDown delete it.
    QPointer<HVTestDraw> mDialog;
};

TEST_F(TestDrawTest, TheCardSizeSettingPicksTheDialogSizeAndTheCardScale)
{
    // The row for 0 must stay first, since it writes nothing and a value stored by an earlier row
    // would still be in force. The value 7 has no preset of its own and gives the same result as
    // 2.
    const struct {
        int setting;
        float scale;
        QSize size;
    } presets[] = {
        {0, 0.5f, {650, 305}}, {1, 0.22f, {350, 210}}, {2, 0.33f, {550, 245}},
        {3, 0.5f, {650, 305}}, {7, 0.33f, {550, 245}},
    };
    for (const auto& each : presets) {
        SCOPED_TRACE(each.setting);
        // Setting 0 stands for none stored: the default is 3.
        if (each.setting != 0)
            HVSettings::instance()->writeAccountEntry(HVTestDraw::kCardSizeKey, each.setting);
        openDialog({});
        EXPECT_EQ(mDialog->size(), each.size);
        // Equal limits mean the user cannot resize the dialog.
        EXPECT_EQ(mDialog->minimumSize(), mDialog->maximumSize());
        EXPECT_FLOAT_EQ(mDialog->handView()->getScale(), each.scale);
        delete mDialog.data();
    }
    openDialog({});
    EXPECT_EQ(mDialog->dialogTitle(), "Test Drawing");
    EXPECT_EQ(mDialog->containerBG()->helpTopic(), "deckbuilderoptions.");
    EXPECT_EQ(mDialog->handView()->objectName(), "deliveryCanvas");
    EXPECT_FALSE(mDialog->handDataSource()->isQuantityMode());
    // The bar under the hand holds the three buttons.
    const struct {
        const char* name;
        const char* text;
    } buttons[] = {{"draw8Button", "Shuffle, Draw 8"}, {"redraw6Button", "Redraw 6"}, {"reconcileButton", "Reconcile"}};
    for (const auto& each : buttons) {
        HVPushButton* button = mDialog->findChild<HVPushButton*>(each.name);
        ASSERT_NE(button, nullptr) << each.name;
        EXPECT_EQ(button->text(), each.text);
        EXPECT_EQ(button->parentWidget()->objectName(), "buttonBar");
        EXPECT_TRUE(button->isVisible());
        const QWidget* view = mDialog->handView();
        // Both points are mapped to the dialog, so the button's top edge is compared with the hand
        // view's bottom edge.
        EXPECT_GE(button->mapTo(mDialog, QPoint()).y(), view->mapTo(mDialog, QPoint(0, view->height())).y());
    }
}

TEST_F(TestDrawTest, DrawingDealsFromTheTopAndSaysSoWhenThePileRunsOut)
{
    openDialog(deckOf(5));
    mDialog->shuffleDeck();
    const std::vector<int> pile = mDialog->drawPile();
    EXPECT_EQ(sorted(pile), deckOf(5));
    mDialog->drawCards(2);
    // The pile is dealt from its back: of five cards, pile[4] comes first and pile[3] second,
    // leaving the first three in order.
    EXPECT_EQ(hand(), std::vector<int>({pile[4], pile[3]}));
    EXPECT_EQ(mDialog->drawPile(), std::vector<int>(pile.begin(), pile.begin() + 3));
    // Takes exactly the three cards left. Emptying the pile is no error; the message needs a draw
    // that finds no card.
    mDialog->drawCards(3);
    EXPECT_TRUE(mDialog->drawPile().empty());
    EXPECT_TRUE(errors().isEmpty());

    // Eight asked of a deck of five: the five and the message.
    click("draw8Button");
    // The pile was empty before the click, so five cards in the hand show that the button gathers
    // the hand back into the deck before it deals.
    EXPECT_EQ(sorted(hand()), deckOf(5));
    EXPECT_TRUE(mDialog->drawPile().empty());
    EXPECT_EQ(errors(), QStringList({"No cards remain in your draw deck."}));
    // Each card of the hand is drawn in its face, side by side.
    const QImage shot = grabHand();
    for (int index = 0; index < 5; ++index) {
        const QPoint centre = spriteCentre(index);
        EXPECT_EQ(pixel(shot, centre.x(), centre.y()), kHandFace) << index;
        if (index > 0) {
            EXPECT_GT(centre.x(), spriteCentre(index - 1).x()) << index;
        }
    }
    // Two pixels in from the bottom right corner no card reaches, so the background shows.
    EXPECT_EQ(pixel(shot, shot.width() - 2, shot.height() - 2), skin::kBoxFill);
}

TEST_F(TestDrawTest, AOneCardDeckShufflesUnchanged)
{
    openDialog({42});
    // Six are asked of one card: it is dealt, and the five missing ones raise a single message.
    click("redraw6Button");
    EXPECT_EQ(hand(), std::vector<int>({42}));
    EXPECT_EQ(errors(), QStringList({"No cards remain in your draw deck."}));
    mDialog->shuffleDeck();
    EXPECT_TRUE(hand().empty());
    EXPECT_EQ(mDialog->drawPile(), std::vector<int>({42}));
}

TEST_F(TestDrawTest, AClickedCardLeavesTheHandAndThePileStaysAsItWas)
{
    openDialog(deckOf(10));
    click("redraw6Button");
    ASSERT_EQ(hand().size(), 6u);
    settle();
    const std::vector<int> pile = mDialog->drawPile();
    ASSERT_EQ(pile.size(), 4u);
    std::vector<int> kept = hand();
    kept.erase(kept.begin() + 2);

    QWidget* viewport = mDialog->handView()->getCanvasView()->viewport();
    // Taken before the click, while the third card still has its sprite.
    const QPoint third = spriteCentre(2);
    QSignalSpy shown(mWindow.get(), &HVMainWindow::showInMOZ);
    // The signal is emitted directly, so this part does not depend on pointer movement. It must
    // lead to one showInMOZ carrying the archetype ID, not the element ID that was sent.
    emit mDialog->handView()->elementFocused(mDialog->handDataSource()->topLevelReps()[2]->getElementID());
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown[0][0].toInt(), hand()[2]);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, third);
    EXPECT_EQ(hand(), kept);
    EXPECT_EQ(mDialog->drawPile(), pile);
    EXPECT_TRUE(errors().isEmpty());

    // A reconcile draws the top card.
    click("reconcileButton");
    // The drawn card joins at the right end and does not fill the gap the clicked one left.
    kept.push_back(pile.back());
    EXPECT_EQ(hand(), kept);
    EXPECT_EQ(mDialog->drawPile(), std::vector<int>(pile.begin(), pile.end() - 1));
}

// The shuffle is seeded by the clock's whole seconds: two shuffles within
// one second deal the same order, one a second later another.
TEST_F(TestDrawTest, ShufflesWithinOneSecondShareTheirOrder)
{
    // Lies 123 ms into its second: adding 876 reaches 999 ms, the last of that second, and adding
    // 877 starts the next.
    constexpr int64_t kNow = 1765800000123;
    Clock::setFixedTime(kNow);
    openDialog(deckOf(20));
    mDialog->shuffleDeck();
    const std::vector<int> first = mDialog->drawPile();
    EXPECT_EQ(sorted(first), deckOf(20));
    EXPECT_NE(first, deckOf(20));
    const struct
    {
        const char* what;
        int64_t at;
        bool same;
    } cases[] = {
        {"the same millisecond", kNow, true},
        {"later in the same second", kNow + 876, true},
        {"the next second", kNow + 877, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        Clock::setFixedTime(each.at);
        mDialog->shuffleDeck();
        // The pile is already shuffled when this round begins, yet the same second gives the first
        // order again, so a shuffle does not build on the order before it.
        EXPECT_EQ(sorted(mDialog->drawPile()), deckOf(20));
        EXPECT_EQ(mDialog->drawPile() == first, each.same);
    }
    // The fixed time is set through a static call and would outlast this test. The checks above
    // are EXPECTs, so a failing one still reaches this line.
    Clock::useSystemTime();
}

} // namespace
