#include "bundledloopbackfixture.h"
#include "rules/networking/game_command/vxgamecommand_queuedcommand.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The cards of the seat's hand on the game.
CardList seatsHandCards(VXGame& game, int32_t seat)
{
    CardList hand;
    game.getPlayer(seat)->getPlayArea()->getHand()->collectContainedCards(hand);
    return hand;
}

// The seat's cards that lie in the game's black hole, by element id.
std::vector<int32_t> seatsCardsInTheBlackHole(VXGame& game, int32_t seat)
{
    CardList held;
    game.getBlackHole()->collectContainedCards(held);
    std::vector<int32_t> ditched;
    for (const Card* card : held) {
        if (card->getPlayerID() == seat)
            ditched.push_back(card->getElementID());
    }
    return ditched;
}

// A ditch order of the seat for the card, sent from the client as the
// seat's own message, past the client's own check: what a client built
// otherwise could send.
void sendDitchOrder(VXGame& client, int32_t seat, int32_t cardID)
{
    auto* order = new QueuedCommand_PlayCard;
    order->setGame(&client);
    order->setPlayerID(seat);
    order->setParameters(cardID, QueuedCommand_PlayCard::kDitchActionID, 0, client.getBlackHoleID(), 0);
    auto* command = new VXGameCommand_QueuedCommand(&client);
    command->setPlayerID(seat);
    command->setQueuedCommand(order);
    client.sendGameCommand(seat, command);
}

using DitchLoopbackTest = BundledLoopbackTest;

// The client's seat ditches a card through its own drop, then sends two
// more ditch orders of the same turn past its client's check. The
// authority takes the first and refuses the others, which change nothing:
// the seat's orders, its count of queued ditches and both cards stay; once
// the turn is deployed the first card alone lies in the black hole, on both
// games alike.
TEST_F(DitchLoopbackTest, ASeatsSecondAndThirdDitchOfATurnAreRefusedAtTheAuthority)
{
    VXGame& authority = mMatch->authority();
    VXGame& client = mMatch->client();
    const int32_t seat = LoopbackMatch::kClientSeat;
    const CardList hand = seatsHandCards(client, seat);
    ASSERT_GE(hand.size(), 3u);
    const int32_t first = hand[0]->getElementID();
    const int32_t second = hand[1]->getElementID();
    const int32_t third = hand[2]->getElementID();

    ASSERT_TRUE(client.ditchCard(seat, first, false));
    ASSERT_TRUE(mMatch->deliverAll());
    const auto& queued = ordersStateOf(authority)->getQueuedCommands();
    ASSERT_TRUE(queued.contains(seat));
    const size_t ordersTaken = queued.at(seat).size();
    ASSERT_GE(ordersTaken, 1u);
    Card* holder = authority.getPlayer(seat)->getHolderCard();
    EXPECT_EQ(holder->getIntegerProperty(QueuedCommand_PlayCard::kDitchCountKey), 1);

    sendDitchOrder(client, seat, second);
    sendDitchOrder(client, seat, third);
    ASSERT_TRUE(mMatch->deliverAll());
    EXPECT_EQ(queued.at(seat).size(), ordersTaken) << "no refused ditch joins the seat's orders";
    EXPECT_EQ(holder->getIntegerProperty(QueuedCommand_PlayCard::kDitchCountKey), 1);
    std::vector<int32_t> ditchesQueued;
    for (const QueuedCommand* order : queued.at(seat)) {
        if (const auto* play = dynamic_cast<const QueuedCommand_PlayCard*>(order); play && play->ditchedCardID())
            ditchesQueued.push_back(play->ditchedCardID());
    }
    EXPECT_EQ(ditchesQueued, std::vector<int32_t>{first});
    for (const int32_t refused : {second, third})
        EXPECT_EQ(authority.getPlayElement(refused)->getContainingElement(),
                  authority.getPlayer(seat)->getPlayArea()->getHand());

    ASSERT_NO_FATAL_FAILURE(playToTheNextPlanning());
    for (VXGame* game : {&authority, &client}) {
        SCOPED_TRACE(game == &authority ? "authority" : "client");
        EXPECT_EQ(seatsCardsInTheBlackHole(*game, seat), std::vector<int32_t>{first});
    }
    EXPECT_EQ(mMatch->firstDifference(), "");
}

} // namespace
