/*
 * Checks where VXCardRep takes its answers from, depending on what it is bound to: a bare
 * archetype, a card of a match, or a card with a display object on the board. The fixture builds
 * the match, one archetype and two cards of it; boardRep binds a representation to a card and text
 * turns a property lookup into an optional string. On the game screen the display object comes
 * before the card's own values, and without the game data source the archetype's plain properties
 * answer.
 */
#include "boardfixture.h"

#include "client/kernel/vxcardrep.h"
#include "client/kernel/vxplaymatfleet.h"
#include "rules/game/vxplayer.h"
#include "testsupport/values.h"

#include <optional>

namespace {

constexpr int kHullCurrentKey = 20649;
constexpr int kBeamKey = 20659;
constexpr int kBoardSubtitleKey = 4;

// A match with two named seats and the neutral one, and a card of each.
class CardRepTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // The seats get accounts 71, 72 and 73, and the last is the neutral one. The owner test
        // relies on this: the first player's card reads "Player 71", the neutral card has no
        // player text.
        for (int seat = 0; seat < 3; ++seat) {
            auto* player = new VXPlayer;
            player->setAccountID(71 + seat);
            player->setNeutralPlayer(seat == 2);
            mGame->addPlayer(player);
        }
        // The 410 and the closing 7 return as collector number and set in "7R410", so a change
        // here must be carried into that test.
        mArchetypeID = define(410, {{Card::kTitleKey, stringValue("Lancer")},
                                    {Archetype::kRarityKey, integerValue(20010)},
                                    {kBoardSubtitleKey, stringValue("printed")}},
                              7);
        mOwned = addCard(1, mArchetypeID);
        mNeutral = addCard(3, mArchetypeID);
    }

    // A representation as the helper makes it for the game screen.
    std::unique_ptr<VXCardRep> boardRep(Card* card, bool withSource = true)
    {
        auto rep = std::make_unique<VXCardRep>(card->getElementID());
        rep->setGame(mGame);
        rep->setGameElement(true);
        rep->setDataID(card->getElementID());
        if (withSource)
            rep->setGameDataSource(mSource.get());
        return rep;
    }

    static std::optional<std::string> text(VXCardRep& rep, int key)
    {
        // An absent property gives nullopt, a present but empty one an empty string, so a test can
        // tell the two apart.
        ValueData value;
        if (!rep.getProperty(key, value))
            return std::nullopt;
        return value.getValueAsString();
    }

    int32_t mArchetypeID = 0;
    VXCard* mOwned = nullptr;
    VXCard* mNeutral = nullptr;
};

} // namespace

TEST_F(CardRepTest, CollectionEntryReadsTheArchetypeWithTheTitleAsDisplayTitle)
{
    VXCardRep rep(5);
    rep.setArchetypeID(mArchetypeID);
    EXPECT_EQ(text(rep, VXCardRep::kDisplayTitleKey), "Lancer");
    EXPECT_EQ(text(rep, kBoardSubtitleKey), "printed");
    VXCardRep missing(6);
    EXPECT_EQ(text(missing, Card::kTitleKey), std::nullopt);
}

TEST_F(CardRepTest, CollectorInfoNamesTheRarity)
{
    VXCardRep rep(5);
    rep.setArchetypeID(mArchetypeID);
    int set = -1;
    int number = -1;
    QString rarity;
    ASSERT_TRUE(rep.getCollectorInfo(set, rarity, number));
    EXPECT_EQ(set, 7);
    EXPECT_EQ(number, 410);
    EXPECT_EQ(rarity, "R");
    EXPECT_EQ(rep.getCollectorNumber(), "7R410");

    // The variables still hold 7 and 410 from the successful call, so the zeros prove that a
    // failed call resets both numbers while it leaves the rarity text alone.
    VXCardRep none(6);
    rarity = "kept";
    EXPECT_FALSE(none.getCollectorInfo(set, rarity, number));
    EXPECT_EQ(set, 0);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(rarity, "kept");
}

TEST_F(CardRepTest, BoardCardPrefersTheDisplayObjectsValues)
{
    auto rep = boardRep(mOwned);
    // Without a display object the card's own values answer.
    ValueData hull;
    ASSERT_TRUE(rep->getProperty(kHullCurrentKey, hull));
    EXPECT_EQ(hull.getValueAsInteger(), mOwned->getAttributeValue(kHullCurrentKey, nullptr));
    EXPECT_EQ(text(*rep, kBoardSubtitleKey), "printed");

    // The display object is made under the card's own element id, which ties it to the
    // representation built earlier; no new binding is needed.
    VXPlaymatFleet* shown = mSource->createFleet(mOwned->getElementID(), 1);
    shown->setIntProperty(kHullCurrentKey, 3);
    shown->setProperty(kBoardSubtitleKey, stringValue("shown"));
    ASSERT_TRUE(rep->getProperty(kHullCurrentKey, hull));
    EXPECT_EQ(hull.getValueAsInteger(), 3);
    // A board number the object does not carry is 0, not the card's.
    ValueData beam;
    ASSERT_TRUE(rep->getProperty(kBeamKey, beam));
    EXPECT_EQ(beam.getValueAsInteger(), 0);
    EXPECT_EQ(text(*rep, kBoardSubtitleKey), "shown");
}

TEST_F(CardRepTest, BoardOwnerDisplayNameAndTarget)
{
    auto owned = boardRep(mOwned);
    auto neutral = boardRep(mNeutral);
    EXPECT_EQ(text(*owned, VXCardRep::kPlayerKey), "Player 71");
    EXPECT_EQ(text(*neutral, VXCardRep::kPlayerKey), std::nullopt);

    std::string name;
    EXPECT_EQ(text(*owned, VXCardRep::kDisplayTitleKey), mOwned->getName(name));

    // An unset target and an id that no element has both make the property absent instead of
    // empty.
    EXPECT_EQ(text(*owned, VXCardRep::kTargetKey), std::nullopt);
    owned->setTargetID(mNeutral->getElementID());
    EXPECT_EQ(text(*owned, VXCardRep::kTargetKey), mNeutral->getName(name));
    owned->setTargetID(999999);
    EXPECT_EQ(text(*owned, VXCardRep::kTargetKey), std::nullopt);
}

TEST_F(CardRepTest, BoardCardWithoutTheGameScreenReadsItsArchetypeUnmapped)
{
    auto rep = boardRep(mOwned, false);
    EXPECT_EQ(text(*rep, Card::kTitleKey), "Lancer");
    EXPECT_EQ(text(*rep, VXCardRep::kDisplayTitleKey), std::nullopt);
}
