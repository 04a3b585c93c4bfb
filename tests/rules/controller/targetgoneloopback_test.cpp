#include "bundledloopbackfixture.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxplayer.h"
#include "tools/content/rulescontent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A race's Ion Lance V, the fifth of its deck cards: 5 damage to a ship,
// more than a scout's shields and hull.
constexpr size_t kIonLanceVIndex = 4;

// The seat's scout in play on the game, 0 when it has none.
int32_t scoutOf(VXGame& game, int32_t seat)
{
    const int32_t scout = static_cast<VXPlayer*>(game.getPlayer(seat))->getScoutArchetypeID();
    int32_t found = 0;
    game.forEachPlayElement([&](PlayElement* element) {
        const auto* card = dynamic_cast<const VXCard*>(element);
        if (found == 0 && card && card->isInPlay() && card->getPlayerID() == seat && card->getArchetypeID() == scout)
            found = card->getElementID();
    });
    return found;
}

std::string markupOf(VXGame& game, int32_t elementID)
{
    std::string markup;
    return dynamic_cast<VXCard*>(game.getPlayElement(elementID))->getNameMarkup(markup);
}

using TargetGoneLoopbackTest = BundledLoopbackTest;

// Each seat orders two Ion Lance V onto the other seat's scout, the
// authority's seat on its game and the client's on its own, as their drops
// do. At the deploy the first lance destroys the scout and is discarded;
// the second finds its target out of play and goes back to its player's
// hand instead of staying set aside in no pile and no hand. Each game
// tells its seat why, and both games end alike.
TEST_F(TargetGoneLoopbackTest, ACardWhoseTargetDiedFirstGoesBackToItsPlayersHand)
{
    VXGame& authority = mMatch->authority();
    const int32_t seats[] = {LoopbackMatch::kAuthoritySeat, LoopbackMatch::kClientSeat};
    const int32_t races[] = {RulesContent::kHumanRace, RulesContent::kComputerRace};
    struct Orders
    {
        int32_t target = 0;
        int32_t first = 0;
        int32_t second = 0;
    } orders[2];
    for (int32_t index = 0; index < 2; ++index) {
        const int32_t seat = seats[index];
        VXGame& game = seat == LoopbackMatch::kAuthoritySeat ? authority : mMatch->client();
        Orders& order = orders[index];
        order.target = scoutOf(authority, seats[1 - index]);
        ASSERT_NE(order.target, 0) << "seat " << seats[1 - index] << " starts with a scout";
        const int32_t lance = RulesContent::deckCards(races[index]).at(kIonLanceVIndex);
        order.first = mMatch->addCard(seat, lance, true);
        order.second = mMatch->addCard(seat, lance, true);
        std::string name;
        ASSERT_TRUE(dynamic_cast<Card*>(game.getPlayElement(order.first))->getName(name).ends_with(" Ion Lance V"))
            << name;
        // Tech enough for both.
        const int32_t holder = game.getPlayer(seat)->getHolderCard()->getElementID();
        for (const int32_t tech : {VXCard::kOrderKey, VXCard::kLifeKey, VXCard::kCyberKey, VXCard::kMindKey})
            mMatch->setProperty(holder, tech, integerValueOf(10));
        for (const int32_t card : {order.first, order.second}) {
            ASSERT_TRUE(game.cardPlayed(seat, card, false, false));
            ASSERT_TRUE(game.cardSelected(seat, order.target, false, false));
            ASSERT_TRUE(mMatch->deliverAll());
        }
    }

    ASSERT_NO_FATAL_FAILURE(playToTheNextPlanning(0));
    EXPECT_EQ(mMatch->firstDifference(), "");
    for (VXGame* game : {&authority, &mMatch->client()}) {
        SCOPED_TRACE(game == &authority ? "authority" : "client");
        const int32_t own = game == &authority ? LoopbackMatch::kAuthoritySeat : LoopbackMatch::kClientSeat;
        for (int32_t index = 0; index < 2; ++index) {
            SCOPED_TRACE(seats[index]);
            const Orders& order = orders[index];
            PlayerPlayArea* area = game->getPlayer(seats[index])->getPlayArea();
            EXPECT_FALSE(dynamic_cast<Card*>(game->getPlayElement(order.target))->isInPlay()) << "the scout died";
            EXPECT_EQ(game->getPlayElement(order.first)->getContainingElement(), area->getDiscardPile());
            EXPECT_EQ(game->getPlayElement(order.second)->getContainingElement(), area->getHand());
            const std::string actor =
                seats[index] == own ? "You try" : game->getPlayer(seats[index])->getNameMarkup() + " tries";
            const std::string told = actor + " to deploy " + markupOf(*game, order.second) + ", but its target "
                                     + markupOf(*game, order.target) + " is no longer in play (card returns to hand).";
            const std::vector<std::string>& texts = mShownTexts[game->getGameID()];
            EXPECT_NE(std::find(texts.begin(), texts.end(), told), texts.end()) << told;
        }
    }
}

} // namespace
