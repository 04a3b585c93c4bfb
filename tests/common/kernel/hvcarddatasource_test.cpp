/*
 * Checks how a card data source creates, counts, nests, marks, refreshes and sorts the
 * representations of its cards. For a new element, makeCardRep() in the helper or in the source
 * itself builds the representation and registers it under its element and data ids, by which the
 * tests then look it up. By default the source keeps one representation per copy, while quantity
 * mode keeps one with a count. RecordingCardSource logs update requests; SpriteHookHelper and
 * UpdateHookSprite log how a change reaches a sprite. Order and membership are read from
 * topLevelReps().
 */
#include "cardcatalog.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/game/card.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcardsprite.h"
#include "testsupport/assertions.h"
#include "testsupport/messagecapture.h"
#include "testsupport/qtapplication.h"
#include "testsupport/rulestestgame.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Makes archetype-backed representations, as a game's card helper does.
class ArchetypeHelper : public HVDataSourceHelper
{
public:
    // The archetype is set before the representation is registered, so a lookup finds it complete.
    // The cast requires that the helper is set on a card data source.
    HVCardRep* makeCardRep(int elementId, int dataId) override
    {
        auto* rep = new HVCardRep(elementId);
        rep->setArchetypeID(dataId);
        static_cast<HVCardDataSource*>(getDataSource())->registerRep(elementId, dataId, rep);
        return rep;
    }
    int getArchetypeIDForDataID(int dataId) override { return dataId; }
};

// Records every element update it is asked for.
class RecordingCardSource : public HVCardDataSource
{
public:
    RecordingCardSource() : HVCardDataSource(nullptr) { setHelper(new ArchetypeHelper); }
    void updateElement(int elementId, int key) override
    {
        // Noted first and then passed to the base, so the real update still takes place.
        updates.emplace_back(elementId, key);
        HVCardDataSource::updateElement(elementId, key);
    }
    std::vector<std::pair<int, int>> updates;
};

class CardDataSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The titles are in alphabetical order, so an ascending sort by title must give Alpha,
        // Beta, Gamma.
        mAlpha = mCatalog.add({1, 1, "Alpha"});
        mBeta = mCatalog.add({1, 2, "Beta"});
        mGamma = mCatalog.add({2, 1, "Gamma"});
    }

    static std::vector<int> topLevelArchetypes(HVCardDataSource& source)
    {
        std::vector<int> ids;
        for (HVCardRep* rep : source.topLevelReps())
            ids.push_back(rep->getArchetypeID());
        return ids;
    }

    CardCatalog mCatalog;
    int mAlpha = 0;
    int mBeta = 0;
    int mGamma = 0;
};

TEST_F(CardDataSourceTest, QuantityModeCountsCopiesOfOneRepresentation)
{
    for (const bool keepZero : {true, false}) {
        SCOPED_TRACE(keepZero);
        RecordingCardSource source;
        source.setShowQuantity(true);
        source.setKeepZeroEntries(keepZero);
        // The first add makes the representation and the next two raise its count, which gives a
        // count of 3 but just two updates with key 4039.
        for (int copy = 0; copy < 3; ++copy)
            source.addElement(mAlpha, 0, 0, false);
        HVCardRep* rep = source.getRepForDataID(mAlpha);
        ASSERT_NE(rep, nullptr);
        EXPECT_EQ(rep->getCount(), 3);
        std::vector<int> all;
        source.getAllElementIDs(all);
        EXPECT_EQ(all.size(), 1u);
        const std::vector<std::pair<int, int>> twoQuantityUpdates{{rep->getElementID(), 4039},
                                                                  {rep->getElementID(), 4039}};
        EXPECT_EQ(source.updates, twoQuantityUpdates);
        // A new representation is listed once the listing is rebuilt.
        EXPECT_TRUE(source.topLevelReps().empty());
        source.showAllElements();
        ASSERT_EQ(source.topLevelReps().size(), 1u);

        // Five removals for three copies: the count has to stop at 0 and not reach -2.
        for (int removal = 0; removal < 5; ++removal)
            source.removeElement(rep->getElementID(), false);
        EXPECT_EQ(rep->getCount(), 0);
        // At zero the representation stays registered, and just its place in the listing depends
        // on keepZero. The next add therefore brings back the same object with a count of 1, and
        // lists it without another showAllElements().
        EXPECT_EQ(source.getRepForDataID(mAlpha), rep);
        EXPECT_EQ(source.topLevelReps().size(), keepZero ? 1u : 0u);

        source.addElement(mAlpha, 0, 0, false);
        EXPECT_EQ(rep->getCount(), 1);
        EXPECT_EQ(source.topLevelReps().size(), 1u);
    }
}

TEST_F(CardDataSourceTest, CopyModeHangsSecondCopiesUnderTheFirst)
{
    RecordingCardSource source;
    source.addElement(mBeta, 0, 0, false);
    // With mBeta again as the second argument and 2 as the third, the new entry becomes a
    // secondary child of the first one. With zeros there, as in the add before, it is a top-level
    // entry.
    source.addElement(mBeta, mBeta, 2, false);
    source.addElement(mBeta, mBeta, 2, false);
    HVCardRep* first = source.getRepForDataID(mBeta);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(source.topLevelReps(), std::vector<HVCardRep*>{first});
    // The list is copied, so both pointers stay at hand when the removals below change the
    // children of the first.
    const std::vector<HVCardRep*> copies = first->getSecondaryChildren();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0]->getElementID(), first->getElementID());
    EXPECT_NE(copies[0]->getElementID(), copies[1]->getElementID());
    EXPECT_EQ(copies[0]->getParent(), first);
    std::vector<int> sprites;
    source.getSpriteElementIDs(sprites);
    EXPECT_EQ(sprites, (std::vector<int>{first->getElementID(), copies[0]->getElementID(), copies[1]->getElementID()}));

    // Removing a copy unhooks it from the first; removing the first leaves
    // no copy pointing at it.
    source.removeElement(copies[1]->getElementID(), false);
    EXPECT_EQ(first->getSecondaryChildren().size(), 1u);
    source.removeElement(first->getElementID(), false);
    EXPECT_TRUE(source.topLevelReps().empty());
    // The remaining copy has lost its parent, yet it does not move up into the listing, which
    // stays empty. The lookup by data id now answers with this copy.
    EXPECT_EQ(source.getRepForElement(copies[0]->getElementID())->getParent(), nullptr);
    EXPECT_EQ(source.getRepForDataID(mBeta), copies[0]);
}

TEST_F(CardDataSourceTest, MarksMoveOnlyWhereTheyChange)
{
    RecordingCardSource source;
    for (const int id : {mAlpha, mBeta, mGamma})
        source.addElement(id, 0, 0, false);
    const int alpha = source.getRepForDataID(mAlpha)->getElementID();
    const int beta = source.getRepForDataID(mBeta)->getElementID();
    const int gamma = source.getRepForDataID(mGamma)->getElementID();
    // Set directly on the representation, with no update recorded. The 7 must outlast the steps
    // below, because setMarkedElements() clears just the mark it is called with, here 3.
    source.getRepForElement(gamma)->setMark(7);

    struct Step {
        std::vector<int> marked;
        int mark;
        std::vector<int> expectedMarks;
        std::vector<int> updated;
    };
    // The steps build on each other, so their order matters. In the second, beta already has mark
    // 3 and gets no update, while alpha goes from 3 back to 0 and gets one. The last repeats the
    // third and must change nothing.
    const Step steps[] = {
        {{alpha, beta}, 3, {3, 3, 7}, {alpha, beta}},
        {{beta}, 3, {0, 3, 7}, {alpha}},
        {{}, 3, {0, 0, 7}, {beta}},
        {{}, 3, {0, 0, 7}, {}},
    };
    for (const Step& step : steps) {
        source.updates.clear();
        source.setMarkedElements(step.marked, step.mark);
        std::vector<int> marks;
        for (const int id : {alpha, beta, gamma})
            marks.push_back(source.getRepForElement(id)->getMark());
        EXPECT_EQ(marks, step.expectedMarks);
        std::vector<int> updated;
        for (const auto& [id, key] : source.updates) {
            EXPECT_EQ(key, 4084);
            updated.push_back(id);
        }
        EXPECT_EQ(updated, step.updated);
    }
}

// A card sprite that notes which of its refreshes ran.
class UpdateHookSprite : public HVCardSprite
{
public:
    UpdateHookSprite(HVCanvasContainer* container, HVCardDataSource* source, int elementId,
                     std::vector<std::string>& log)
        : HVCardSprite(container, source, elementId), mLog(log)
    {
    }
    // None of these overrides calls the base class, so the log shows which refresh was chosen
    // while no real one runs.
    void updateQuantity(bool repaintNow) override { mLog.push_back("quantity"); }
    void updateHighlight() override { mLog.push_back("highlight"); }
    void updateTokens() override { mLog.push_back("tokens"); }
    void updateRotation() override { mLog.push_back("rotation"); }
    void updateMask() override { mLog.push_back("mask"); }

private:
    // Refers to the helper's log, so the helper must outlive the sprites it makes.
    std::vector<std::string>& mLog;
};

// Makes those sprites, and notes the element refreshes it is told of.
class SpriteHookHelper : public ArchetypeHelper
{
public:
    HVCanvasItem* createCardSprite(HVCanvasContainer* container, int elementId) override
    {
        return new UpdateHookSprite(container, static_cast<HVCardDataSource*>(getDataSource()), elementId, log);
    }
    QSize getCardSize(HVCardRep*) override { return {60, 80}; }
    // Goes into the same log as the sprites' entries, which makes the order of the two visible.
    void updateCanvasElement(int elementId, int key) override { log.push_back("helper " + std::to_string(key)); }
    std::vector<std::string> log;
};

// Each key of a card's change runs its own refresh of the card's sprite,
// after the helper heard of it; an element without a sprite refreshes
// nothing.
TEST_F(CardDataSourceTest, EachChangeOfACardRunsItsSpritesRefresh)
{
    testApplication();
    HVCardDataSource source(nullptr);
    auto* helper = new SpriteHookHelper;
    source.setHelper(helper);
    source.addElement(mAlpha, 0, 0, false);
    const int alpha = source.getRepForDataID(mAlpha)->getElementID();
    HVCanvasContainer view(nullptr);
    // The canvas is built, given the source and rebuilt, and the pending events are processed, so
    // that the sprite exists before the keys are tried. Without a sprite each case would log the
    // helper's entry alone.
    view.buildCanvas();
    view.setDataSource(&source);
    view.rebuild();
    QCoreApplication::processEvents();
    ASSERT_NE(dynamic_cast<UpdateHookSprite*>(source.spriteForElement(alpha)), nullptr);
    // A null refresh means that the key, here 4006, is reported to the helper but runs none of the
    // sprite's refreshes.
    const struct {
        int key;
        const char* refresh;
    } cases[] = {{4039, "quantity"}, {4084, "highlight"}, {4085, "tokens"}, {4089, "rotation"}, {4092, "mask"},
                 {4006, nullptr}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.key);
        helper->log.clear();
        source.updateCanvasElement(alpha, each.key);
        std::vector<std::string> expected{"helper " + std::to_string(each.key)};
        if (each.refresh)
            expected.push_back(each.refresh);
        EXPECT_EQ(helper->log, expected);
    }
    helper->log.clear();
    // The source holds a single element, so alpha + 1 names none; the helper is told all the same.
    source.updateCanvasElement(alpha + 1, 4039);
    EXPECT_EQ(helper->log, std::vector<std::string>{"helper 4039"});
    view.setDataSource(nullptr);
}

TEST_F(CardDataSourceTest, CardSizeWithoutHelperIsAThousandSquare)
{
    RecordingCardSource source;
    source.setHelper(nullptr);
    HVCardRep rep(1);
    EXPECT_EQ(source.getCardSize(&rep), QSize(1000, 1000));
}

TEST_F(CardDataSourceTest, SortsArchetypesByTheCriteria)
{
    RecordingCardSource source;
    // Beta, Gamma, Alpha is neither ascending nor descending, so both sorts have something to
    // move. The second argument of sort() gives the direction, with true for ascending.
    for (const int id : {mBeta, mGamma, mAlpha})
        source.addElement(id, 0, 0, false);
    source.sort(Archetype::kTitleKey, false, true);
    EXPECT_EQ(topLevelArchetypes(source), (std::vector<int>{mGamma, mBeta, mAlpha}));
    source.sort(Archetype::kTitleKey, true, true);
    EXPECT_EQ(topLevelArchetypes(source), (std::vector<int>{mAlpha, mBeta, mGamma}));
}

// Sorting by archetype: a second top-level entry of one archetype leaves
// the list with a debug line, and an entry of an unknown archetype is the
// assertion "arch".
TEST_F(CardDataSourceTest, SortingListsAnArchetypeOnceAndNeedsItKnown)
{
    RecordingCardSource source;
    for (const int id : {mBeta, mAlpha, mAlpha})
        source.addElement(id, 0, 0, false);
    ASSERT_EQ(source.topLevelReps().size(), 3u);
    // Both are fetched before the sort, which drops an entry. The Alpha at index 1 must stay and
    // the later one at index 2 must go.
    HVCardRep* beta = source.topLevelReps()[0];
    HVCardRep* firstAlpha = source.topLevelReps()[1];
    MessageCapture log;
    source.sort(Archetype::kTitleKey, true, true);
    EXPECT_EQ(source.topLevelReps(), (std::vector<HVCardRep*>{firstAlpha, beta}));
    EXPECT_TRUE(log.contains("tried to insert duplicate arch: " + std::to_string(mAlpha)));

    // Added with the sort set, the entry is sorted at once.
    EXPECT_HV_ASSERT(source.addElement(CardCatalog::idOf(9, 9), 0, 0, false), "arch");
}

// Game elements sort by their own properties.
class GameElementSource : public HVCardDataSource
{
public:
    explicit GameElementSource(Game* game) : HVCardDataSource(nullptr), mGame(game) {}
    // Uses the data id as the element id, so a card in the game and its entry in the source share
    // one number.
    int nextSpriteID(int dataId) override { return dataId; }
    HVCardRep* makeCardRep(int elementId, int dataId) override
    {
        // No archetype id is set here: the entry has to reach its archetype through the game and
        // the data id.
        auto* rep = new HVCardRep(elementId);
        rep->setGame(mGame);
        rep->setGameElement(true);
        rep->setDataID(dataId);
        registerRep(elementId, dataId, rep);
        return rep;
    }

private:
    // Borrowed: the game must outlive the source, which the test ensures by declaring the game
    // first.
    Game* mGame;
};

TEST_F(CardDataSourceTest, SortsGameElementsByTheirCards)
{
    RulesTestGame game;
    std::vector<int> elements;
    for (const int id : {mGamma, mAlpha, mBeta}) {
        Card* card = game.addCard(1);
        card->setArchetypeID(id);
        elements.push_back(card->getElementID());
    }
    GameElementSource source(&game);
    for (const int element : elements)
        source.addElement(element, 0, 0, false);
    source.sort(Archetype::kTitleKey, true, true);
    // An entry has to show no archetype id of its own and still lead to the card's archetype.
    // Otherwise -1 goes into the list and the comparison fails.
    std::vector<int> sorted;
    for (HVCardRep* rep : source.topLevelReps())
        sorted.push_back(rep->getArchetypeID() == 0 ? rep->getArchetype()->getArchetypeID() : -1);
    EXPECT_EQ(sorted, (std::vector<int>{mAlpha, mBeta, mGamma}));
}

} // namespace
