/*
 * Checks what HVCardRep answers about a card and how it keeps its parent and child links. Facts
 * such as title, collector number and pack limit come from an archetype registered in a
 * CardCatalog, found either by the ID stored on the entry or through an element of a game. The
 * link tests move one child between lists and parents, then destroy entries, to show that both
 * ends of a link stay in step.
 */
#include "cardcatalog.h"
#include "common/game/card.h"
#include "common/kernel/hvcardrep.h"
#include "testsupport/rulestestgame.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CardRepTest, AnUnknownArchetypeAnswersNothing)
{
    CardCatalog catalog;
    HVCardRep rep(5);
    rep.setArchetypeID(9000001);
    ValueData value;
    // Both start at -1, so the zeros expected below prove that a failed getCollectorInfo still
    // resets its outputs.
    int set = -1;
    int number = -1;
    QString rarity;
    EXPECT_EQ(rep.getArchetype(), nullptr);
    EXPECT_FALSE(rep.getProperty(Archetype::kTitleKey, value));
    EXPECT_FALSE(rep.getCollectorInfo(set, rarity, number));
    EXPECT_EQ(set, 0);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(rep.getCollectorNumber(), QString());
    EXPECT_FALSE(rep.isProduct());
    EXPECT_FALSE(rep.hasKeyword(1));
    EXPECT_EQ(rep.getMaxOpenCount(), 0);
    EXPECT_EQ(rep.getDisplayName(0), QString());
}

TEST(CardRepTest, CardFactsComeFromTheArchetype)
{
    CardCatalog catalog;
    struct Case {
        int category;
        bool product;
        bool openable;
        int maxOpen;
    };
    // Category 1 is no product, 2 and 3 can be opened with limits of 5 and 3, and 4 is a product
    // that cannot be opened, so its limit stays 0.
    const Case cases[] = {{1, false, false, 0}, {2, true, true, 5}, {3, true, true, 3}, {4, true, false, 0}};
    int number = 1;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.category);
        HVCardRep rep(1);
        // The running number gives each case an archetype of its own within set 3.
        rep.setArchetypeID(catalog.add({3, number++, "Pack", 2, false, false, each.category}));
        EXPECT_EQ(rep.isProduct(), each.product);
        EXPECT_EQ(rep.isOpenable(), each.openable);
        EXPECT_EQ(rep.getMaxOpenCount(), each.maxOpen);
    }
    HVCardRep rep(1);
    // Set 3, number 1 is the entry added for the first case. Its collector number strings together
    // the 3, the 2 given as the fourth value and the 1.
    rep.setArchetypeID(CardCatalog::idOf(3, 1));
    EXPECT_EQ(rep.getCollectorNumber(), QString("321"));
    EXPECT_EQ(HVCardRep::productWord(1), QString("pack"));
    EXPECT_EQ(HVCardRep::productWord(2), QString("packs"));
}

// Two archetypes tell the sources apart: the entry stores one, the card in the game carries the
// other, and the card's must win once the entry is marked as a game element.
TEST(CardRepTest, AGameElementTakesItsArchetypeFromTheElement)
{
    RulesTestGame game;
    CardCatalog catalog;
    const int stale = catalog.add({1, 1, "Stale"});
    const int played = catalog.add({1, 2, "Played"});
    Card* card = game.addCard(1);
    card->setArchetypeID(played);

    HVCardRep rep(card->getElementID());
    rep.setArchetypeID(stale);
    rep.setDataID(card->getElementID());
    rep.setGame(&game);
    rep.setGameElement(true);
    EXPECT_EQ(rep.getElement(), card);
    ASSERT_NE(rep.getArchetype(), nullptr);
    EXPECT_EQ(rep.getArchetype()->getArchetypeID(), played);
    EXPECT_EQ(rep.getDataID(), card->getElementID());
    ValueData title;
    ASSERT_TRUE(rep.getProperty(Archetype::kTitleKey, title));
    EXPECT_EQ(title.getValueAsString(), "Played");

    HVCardRep missing(1);
    missing.setGame(&game);
    missing.setGameElement(true);
    missing.setDataID(424242);
    EXPECT_EQ(missing.getElement(), nullptr);
    EXPECT_FALSE(missing.getProperty(Archetype::kTitleKey, title));
    // Without its element the entry falls back to the archetype stored on it;
    // the element-backed property answer still needs the element.
    EXPECT_EQ(missing.getArchetype(), nullptr);
    missing.setArchetypeID(stale);
    ASSERT_NE(missing.getArchetype(), nullptr);
    EXPECT_EQ(missing.getArchetype()->getArchetypeID(), stale);
    EXPECT_FALSE(missing.getProperty(Archetype::kTitleKey, title));
}

TEST(CardRepTest, ChildrenOfEachKindAreListedOnce)
{
    HVCardRep parent(1);
    HVCardRep other(2);
    HVCardRep child(3);
    struct Step {
        HVCardRep* to;
        int kind;
        size_t primary;
        size_t secondary;
        HVCardRep* parent;
    };
    // The sizes are those of parent's lists, even when the call goes to other. Repeating kind 1
    // adds no second entry, kind 2 lists the child as secondary too, and kind 3 then changes
    // nothing. Adding the child to other empties both of parent's lists, because a child has one
    // parent at a time.
    const Step steps[] = {
        {&parent, 1, 1, 0, &parent}, {&parent, 1, 1, 0, &parent}, {&parent, 2, 1, 1, &parent},
        {&parent, 3, 1, 1, &parent}, {&other, 2, 0, 0, &other},
    };
    for (const Step& step : steps) {
        step.to->addChild(&child, step.kind);
        EXPECT_EQ(parent.getPrimaryChildren().size(), step.primary);
        EXPECT_EQ(parent.getSecondaryChildren().size(), step.secondary);
        EXPECT_EQ(child.getParent(), step.parent);
    }
    EXPECT_EQ(other.getSecondaryChildren(), std::vector<HVCardRep*>{&child});
    // The child is only in other's secondary list, so removing it as kind 1 keeps the link.
    // Removal without a kind takes it out and clears its parent.
    other.removeChild(&child, 1);
    EXPECT_EQ(child.getParent(), &other);
    other.removeChild(&child);
    EXPECT_EQ(child.getParent(), nullptr);
    EXPECT_TRUE(other.getSecondaryChildren().empty());

    // The result tells whether the mark changed, so setting the same value again gives false.
    EXPECT_TRUE(child.setMark(2));
    EXPECT_FALSE(child.setMark(2));
}

TEST(CardRepTest, DestroyingEitherSideLeavesNoDanglingLink)
{
    // Heap ownership lets the test pick the order of destruction. The secondary child goes first
    // and must leave the parent's list; then the parent goes and must clear the pointer in the
    // child that outlives it.
    auto parent = std::make_unique<HVCardRep>(1);
    auto child = std::make_unique<HVCardRep>(2);
    auto copy = std::make_unique<HVCardRep>(3);
    parent->addChild(child.get(), 1);
    parent->addChild(copy.get(), 2);
    copy.reset();
    EXPECT_TRUE(parent->getSecondaryChildren().empty());
    parent.reset();
    EXPECT_EQ(child->getParent(), nullptr);
}

} // namespace
