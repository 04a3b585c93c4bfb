/*
 * Tests a card source that shows the cards of several game containers together, along with the
 * container sources it takes them from. The screen keeps a source for each container id; the
 * showing source names the ids, shares their card representations and refills itself from the
 * event loop after a change, so a burst of changes costs one rebuild. A lookup can run a pending
 * rebuild earlier, and a removed card leaves the showing source at once. Further tests follow
 * property and token changes, clicks, the mark on the last card, context menus and drops on a
 * canvas.
 */
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcontainercarddatasource.h"
#include "common/kernel/hvgamecarddatasource.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/ui/hvbasegamescreen.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvcardsprite.h"
#include "common/widgets/hvgamecanvascontainer.h"
#include "testsupport/canvasfixture.h"
#include "testsupport/qtapplication.h"
#include "testsupport/rulestestgame.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Counts the refills of its views, one per rebuild that ran.
class CountingGameSource : public HVGameCardDataSource
{
public:
    using HVGameCardDataSource::HVGameCardDataSource;
    void updateAllElements() override
    {
        ++refills;
        HVGameCardDataSource::updateAllElements();
    }
    void updateElement(int elementId, int key) override
    {
        updates.emplace_back(elementId, key);
        HVGameCardDataSource::updateElement(elementId, key);
    }
    int refills = 0;
    std::vector<std::pair<int, int>> updates;
};

// A card that notes what its container passes on to it.
class HookRecordingRep : public HVCardRep
{
public:
    // The log belongs to the source that makes the card and is shared by its cards, so it keeps
    // the order of calls across them.
    HookRecordingRep(int elementId, std::vector<std::string>& log) : HVCardRep(elementId), mLog(log) {}
    void tokenAdded(int tokenType, int count) override { note("added", tokenType, count); }
    void tokenRemoved(int tokenType, int count) override { note("removed", tokenType, count); }
    // The flag shows in the text: a flagged change of key 4089 to 7 reads "changed, flagged, 4089
    // 7".
    void elementPropertyChanged(int key, const ValueData* value, bool flag) override
    {
        note(flag ? "changed, flagged," : "changed", key, value->getValueAsInteger());
    }

private:
    void note(const char* what, int first, int second)
    {
        mLog.push_back(std::string(what) + " " + std::to_string(first) + " " + std::to_string(second));
    }
    std::vector<std::string>& mLog;
};

// A container source whose cards note their hooks and which notes the
// element refreshes asked of it.
class HookedContainerSource : public HVContainerCardDataSource
{
public:
    using HVContainerCardDataSource::HVContainerCardDataSource;
    // Replaces the base version, because that one would not make a recording card. The new card
    // has to be registered here, or lookups by element would not find it.
    HVCardRep* makeCardRep(int elementId, int dataId) override
    {
        auto* rep = new HookRecordingRep(elementId, hooks);
        rep->setGameElement(true);
        rep->setDataID(dataId);
        registerRep(elementId, dataId, rep);
        return rep;
    }
    void updateElement(int elementId, int key) override
    {
        updates.emplace_back(elementId, key);
        HVContainerCardDataSource::updateElement(elementId, key);
    }
    std::vector<std::string> hooks;
    std::vector<std::pair<int, int>> updates;
};

class GameCardDataSourceTest : public ::testing::Test
{
protected:
    // The comma operator runs testApplication() before the screen, a widget, is constructed, and
    // then yields the null parent.
    GameCardDataSourceTest() : mScreen((testApplication(), nullptr), "screen", &mGame) {}

    // A card of player 1 in the game; its element id.
    int newCard() { return mGame.addCard(1)->getElementID(); }

    // Makes a source showing the given containers. Adding them leaves a rebuild pending; it runs
    // here and the count goes back to 0, so a test sees just the rebuilds it causes itself.
    std::unique_ptr<CountingGameSource> revealOf(std::vector<int> containers)
    {
        auto source = std::make_unique<CountingGameSource>(nullptr);
        source->setScreen(&mScreen);
        for (const int container : containers)
            source->addContainer(container);
        QCoreApplication::processEvents();
        source->refills = 0;
        return source;
    }

    static std::vector<int> layoutOf(HVCardDataSource& source)
    {
        std::vector<int> ids;
        source.getLayoutElementIDs(ids);
        return ids;
    }

    // Declared before the screen, which keeps working with it and so must be destroyed first.
    RulesTestGame mGame;
    HVBaseGameScreen mScreen;
};

TEST_F(GameCardDataSourceTest, ABurstOfAdditionsGivesOneRebuild)
{
    HVContainerCardDataSource* hand = mScreen.createContainerSource(3, 1);
    // Container 3 is named twice on purpose: its cards and its id must still appear once.
    std::unique_ptr<CountingGameSource> reveal = revealOf({3, 3});
    std::vector<int> expected;
    for (int card = 0; card < 10; ++card) {
        expected.push_back(newCard());
        hand->addElement(expected.back(), 0, 0, false);
    }
    // Additions only mark a rebuild as pending; it runs when events are processed.
    EXPECT_EQ(reveal->refills, 0);
    EXPECT_TRUE(reveal->isRebuildPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(reveal->refills, 1);
    EXPECT_EQ(layoutOf(*reveal), expected);
    std::vector<int> shown;
    reveal->getContainerIDs(shown);
    EXPECT_EQ(shown, std::vector<int>{3});
    // The representations are the container's own.
    EXPECT_EQ(reveal->getRepForElement(expected[4]), hand->getRepForElement(expected[4]));
    // The representation points at the game's own element, not at a copy.
    EXPECT_EQ(hand->getRepForElement(expected[4])->getElement(), mGame.getPlayElement(expected[4]));
}

TEST_F(GameCardDataSourceTest, LookupsSeeAPendingRebuildAtOnce)
{
    HVContainerCardDataSource* hand = mScreen.createContainerSource(3, 1);
    std::unique_ptr<CountingGameSource> reveal = revealOf({3});
    const int card = newCard();
    hand->addElement(card, 0, 0, false);
    ASSERT_TRUE(reveal->isRebuildPending());
    // The card is looked up by its element id. The call runs the waiting rebuild before it
    // answers, which is why nothing is pending on the next line.
    EXPECT_EQ(reveal->getRepForDataID(card), hand->getRepForElement(card));
    EXPECT_FALSE(reveal->isRebuildPending());
    EXPECT_EQ(reveal->getContainerForElement(card), 3);
    // An element in none of the shown containers gives -1.
    EXPECT_EQ(reveal->getContainerForElement(card + 1), -1);
}

TEST_F(GameCardDataSourceTest, RemovalReachesDependentsBeforeTheContainer)
{
    HVContainerCardDataSource* hand = mScreen.createContainerSource(3, 1);
    HVContainerCardDataSource* deck = mScreen.createContainerSource(4, 1);
    const int kept = newCard();
    const int removed = newCard();
    hand->addElement(kept, 0, 0, false);
    hand->addElement(removed, 0, 0, false);
    deck->addElement(newCard(), 0, 0, false);
    std::unique_ptr<CountingGameSource> reveal = revealOf({3, 4});
    // Two cards from container 3 and one from container 4.
    ASSERT_EQ(layoutOf(*reveal).size(), 3u);

    hand->removeElement(removed, false);
    // Before any rebuild ran, the dependent holds nothing of the deleted one.
    EXPECT_EQ(reveal->getRepForElement(removed), nullptr);
    std::vector<int> all;
    reveal->getAllElementIDs(all);
    // The list of elements is already right without a rebuild; the layout is looked at once events
    // have run.
    EXPECT_EQ(all.size(), 2u);
    QCoreApplication::processEvents();
    EXPECT_EQ(layoutOf(*reveal).size(), 2u);

    // A container source that goes takes its cards out of the dependents.
    delete deck;
    all.clear();
    reveal->getAllElementIDs(all);
    // Losing one container empties the whole list, the card of the other container included. The
    // rebuild then brings that card back.
    EXPECT_TRUE(all.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(layoutOf(*reveal), std::vector<int>{kept});
    std::vector<int> shown;
    reveal->getContainerIDs(shown);
    // The id of the deleted source is no longer reported, although it was never removed by hand.
    EXPECT_EQ(shown, std::vector<int>{3});
}

// A change of a card's element or tokens reaches its representation, then
// the container's source and every source that shows the container refresh
// the card for the key (the tokens' key for tokens); a card the container
// lacks is passed over.
TEST_F(GameCardDataSourceTest, ACardsChangesReachItAndEverySourceShowingIt)
{
    // Built by hand because createContainerSource() would not make the recording kind. It must be
    // registered under 3 before the showing source is made, which finds it by that id.
    auto* hand = new HookedContainerSource(&mScreen);
    hand->setScreen(&mScreen);
    hand->setContainerID(3);
    mScreen.registerContainerSource(3, hand);
    const int card = newCard();
    hand->addElement(card, 0, 0, false);
    std::unique_ptr<CountingGameSource> reveal = revealOf({3});
    // Adding the card and the first rebuild may have asked for refreshes too, so both lists start
    // empty.
    hand->updates.clear();
    reveal->updates.clear();

    ValueData value;
    value.setInteger(7);
    hand->elementPropertyChanged(card, 4089, &value, true);
    hand->tokenAdded(card, 2, 3);
    hand->tokenRemoved(card, 2, 1);
    // No card has this element id, so these two calls must leave no trace in the hooks or the
    // refreshes.
    hand->tokenAdded(card + 50, 2, 1);
    hand->tokenRemoved(card + 50, 2, 1);
    EXPECT_EQ(hand->hooks, (std::vector<std::string>{"changed, flagged, 4089 7", "added 2 3", "removed 2 1"}));
    // The property change refreshes under its own key; adding and removing tokens both refresh
    // under 4085.
    const std::vector<std::pair<int, int>> refreshes{{card, 4089}, {card, 4085}, {card, 4085}};
    EXPECT_EQ(hand->updates, refreshes);
    EXPECT_EQ(reveal->updates, refreshes);
}

TEST_F(GameCardDataSourceTest, SelectionsNameTheirContainer)
{
    HVContainerCardDataSource* hand = mScreen.createContainerSource(3, 1);
    const int card = newCard();
    hand->addElement(card, 0, 0, false);
    std::unique_ptr<CountingGameSource> reveal = revealOf({3});
    std::vector<std::pair<int, int>> clicks;
    // One recorder serves both sources, so clicks stands in the order of the selections.
    const auto record = [&clicks](int container, int element) { clicks.emplace_back(container, element); };
    QObject::connect(hand, &HVContainerCardDataSource::cardClicked, record);
    QObject::connect(reveal.get(), &HVGameCardDataSource::cardClicked, record);

    hand->handleElementSelected(card);
    reveal->handleElementSelected(card);
    // An element that is in no shown container gives no click.
    reveal->handleElementSelected(card + 50);
    reveal->handleElementSelected(999999);
    // The special element 999999 is ignored while no pile element is set. Once 77 is set,
    // selecting it reports 77 as both container and element.
    reveal->setPileElementID(77);
    reveal->handleElementSelected(999999);
    const std::vector<std::pair<int, int>> expected{{3, card}, {3, card}, {77, 77}};
    EXPECT_EQ(clicks, expected);
}

// Makes card sprites, as a game's card helper does.
class CardSpriteHelper : public HVDataSourceHelper
{
public:
    // Needs a card source as its data source, because the cast is unchecked.
    HVCanvasItem* createCardSprite(HVCanvasContainer* container, int elementId) override
    {
        return new HVCardSprite(container, static_cast<HVCardDataSource*>(getDataSource()), elementId);
    }
    // A fixed size, so the layout depends on no card picture.
    QSize getCardSize(HVCardRep*) override { return {60, 80}; }
};

// The last card's sprite is marked, only when the mark is switched; a
// source whose cards have no sprite (no canvas) marks nothing.
TEST_F(GameCardDataSourceTest, MarkLastMarksTheLastCardOnlyOnAChange)
{
    // Both rounds run the same steps; without a canvas there is no sprite to carry the mark.
    for (const bool onCanvas : {true, false}) {
        SCOPED_TRACE(onCanvas ? "on a canvas" : "without a canvas");
        HVContainerCardDataSource* hand = mScreen.createContainerSource(3, 1);
        const int first = newCard();
        const int last = newCard();
        hand->addElement(first, 0, 0, false);
        hand->addElement(last, 0, 0, false);
        std::unique_ptr<CountingGameSource> reveal = revealOf({3});
        reveal->setHelper(new CardSpriteHelper);
        HVGameCanvasContainer view(&mScreen);
        if (onCanvas) {
            view.buildCanvas();
            view.setDataSource(reveal.get());
            view.rebuild();
            QCoreApplication::processEvents();
            // Without this check a missing sprite would look just like a mark that was not set.
            ASSERT_NE(dynamic_cast<HVCardSprite*>(reveal->spriteForElement(last)), nullptr);
        }
        reveal->setMarkLast(true);
        EXPECT_EQ(hand->getRepForElement(last)->getMark(), onCanvas ? 1 : 0);
        EXPECT_EQ(hand->getRepForElement(first)->getMark(), 0);
        // 5 is neither the value for marked nor the one for unmarked, so it shows whether the next
        // call writes at all. Setting the mark to what it already is must leave it alone.
        hand->getRepForElement(last)->setMark(5);
        reveal->setMarkLast(true);
        EXPECT_EQ(hand->getRepForElement(last)->getMark(), 5);
        reveal->setMarkLast(false);
        // Switching off writes 0 through the sprite; without a canvas the 5 stays.
        EXPECT_EQ(hand->getRepForElement(last)->getMark(), onCanvas ? 0 : 5);
        // The view lets go of its source before the objects behind it are destroyed.
        view.setDataSource(nullptr);
        // The next round creates container 3 again on the same screen.
        delete hand;
    }
}

// A right click on the empty canvas of a container's source reaches the
// source's listeners once: the base relays it, and nothing relays it again.
TEST_F(GameCardDataSourceTest, ARightClickBesideTheCardsAsksForOneMenu)
{
    HVContainerCardDataSource* hand = mScreen.createContainerSource(3, 1);
    HVGameCanvasContainer view(&mScreen);
    view.buildCanvas();
    view.resize(200, 150);
    view.setDataSource(hand);
    QSignalSpy menus(hand, &HVDataSource::defaultRequestedContextMenu);
    QWidget* viewport = view.getCanvasView()->viewport();
    // Sent to the viewport, where Qt delivers mouse input for a scroll area. The hand holds no
    // card, so the point is sure to be beside them.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), viewport->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(viewport, &click);
    EXPECT_EQ(menus.count(), 1);
    view.setDataSource(nullptr);
}

// Lets every drop through, as a game's card helper does while drops are on.
class DropHelper : public HVDataSourceHelper
{
public:
    bool decidesAcceptDrop() const override { return true; }
    // Leaves index untouched, so an index seen by the test was not set here.
    bool acceptDrop(int elementId, QObject* target, QObject* source, const QPoint& point, int* index) override
    {
        return true;
    }
};

TEST_F(GameCardDataSourceTest, ADropOnAGameContainerFallsBackToAShownContainer)
{
    mScreen.createContainerSource(3, 1);
    mScreen.createContainerSource(4, 1);
    // Element 7 is what the card under the point shows when there is one
    // (plain items are hittable).
    mScreen.setDropTargetIDs({9, 4, 7});
    HVGameCanvasContainer board(&mScreen);
    board.buildCanvas();
    board.resize(200, 150);
    // The view is shown and its events run, so that points map to the canvas at its final size.
    board.show();
    QCoreApplication::processEvents();
    struct Case {
        const char* name;
        bool helper;
        bool gameSource;
        bool screen;
        bool cardUnder;
        bool accepted;
        int index;
    };
    // The reveal shows containers 3 and 4, and the targets are 9, 4 and 7. Container 3 is no
    // target, so the drop falls to 4. With a card under the point, its element 7 is a target
    // itself and comes first. The other rows each take away one condition and expect a refusal
    // with index 0.
    const Case cases[] = {
        {"first shown container that is a target", true, true, true, false, true, 4},
        {"the target card under the point", true, true, true, true, true, 7},
        {"the data source refuses", false, true, true, true, false, 0},
        {"not a game card data source", true, false, true, false, false, 0},
        {"the container shows no game screen", true, true, false, true, false, 0},
    };
    const QPoint dropPoint(30, 30);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Destroyed at the end of the round, so the next one starts with an empty canvas.
        std::unique_ptr<SolidItem> card;
        if (each.cardUnder) {
            board.setScale(1.0f);
            card = std::make_unique<SolidItem>(&board, QSize(20, 20));
            card->rescale();
            // The card's corner lies 5 pixels up and left of the drop point. At scale 1 the card
            // is 20 by 20, so it covers the point.
            const QPointF corner = board.getCanvasView()->mapToScene(dropPoint - QPoint(5, 5));
            card->placeAt(0, static_cast<int>(corner.x()), static_cast<int>(corner.y()), 0);
            card->show();
            // Makes sure the card is really hit; otherwise the round would test the empty canvas.
            ASSERT_EQ(board.elementAt(dropPoint), 7);
        }
        std::unique_ptr<CountingGameSource> reveal = revealOf({3, 4});
        HVCardDataSource* source = reveal.get();
        // A container's own source is a card source as well, but not one that shows other
        // containers.
        if (!each.gameSource)
            source = mScreen.findContainerSource(3);
        source->setOwnerScreen(&mScreen);
        source->setHelper(each.helper ? new DropHelper : nullptr);
        board.setGameScreen(each.screen ? &mScreen : nullptr);
        board.setDataSource(source);
        // -5 is not among the expected results, so a refusal has to write its 0 and not just leave
        // the index alone.
        int index = -5;
        EXPECT_EQ(board.acceptDrop(17, nullptr, dropPoint, &index), each.accepted);
        EXPECT_EQ(index, each.index);
        // The board outlives the round while the reveal does not, so it must not keep pointing at
        // it.
        board.setDataSource(nullptr);
        // The source of container 3 lives on with the screen; its helper is taken off so that it
        // does not carry over.
        source->setHelper(nullptr);
    }
}

} // namespace
