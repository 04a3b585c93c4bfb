#include "common/game/card.h"
#include "common/networking/game_command/gamecommand_discardcard.h"
#include "common/networking/game_command/gamecommand_endobservermode.h"
#include "common/networking/game_command/gamecommand_replacecard.h"
#include "rules/networking/game_command/vxgamecommand_map.h"
#include "rules/networking/game_command/vxgamecommand_queuedcommandmap.h"
#include "rules/networking/game_command/vxgamecommand_sendvotes.h"
#include "rules/networking/game_command/vxgamecommand_setupgame.h"
#include "rules/property/map.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "rules/state/allcomponentfactories.h"
#include "testsupport/loopbackmatch.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/processstateguard.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr int32_t kSeatMessagesMapID = 7;
constexpr int32_t kForeignMapID = 4242;
constexpr int32_t kControllerKey = VXCard::kControllerKey;
// The homeworlds' definition, which the match's standings store.
constexpr int32_t kSeatCardArchetypeID = 1000000 + LoopbackMatch::kHomeworldCardNumber;

// Both games of a loopback match in turn 1 with the seats' standings, seat
// 1's planet in play on both and a card of seat 2 bearing another.
class SeatMessageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessStateGuard::keepRegistrations();
        registerAllComponentFactories();
        setTestNetworkDefaults();
        startMatch();
    }

    // A fresh match, so that each case meets the match untouched.
    void startMatch()
    {
        mMatch.reset();
        mMatch.emplace();
        mMatch->startTurn(1);
        // The definitions stay in the store from the first match on.
        if (!ArchetypeDB::instance().getArchetype(kSeatCardArchetypeID))
            mMatch->giveStandings();
        for (VXGame* game : {&mMatch->authority(), &mMatch->client()}) {
            game->setMatchID(game->getGameID());
            game->setMapID(kSeatMessagesMapID);
        }
        mPlanet = mMatch->addCard(1, kSeatCardArchetypeID, 0)->getElementID();
        mBearer = mMatch->addCard(2, kSeatCardArchetypeID, 0)->getElementID();
        mBorne = mMatch->addCard(2, kSeatCardArchetypeID, mBearer)->getElementID();
    }

    std::string matchLog(const VXGame& game) const
    {
        return mDirectory.read("hv_game_" + std::to_string(game.getMatchID()) + ".log");
    }

    // Where the card of the id is on the game: its holder's id, 0 for none.
    static int32_t holderOf(VXGame& game, int32_t elementID)
    {
        const PlayElement* holder = game.getPlayElement(elementID)->getContainingElement();
        return holder ? holder->getElementID() : 0;
    }

    TemporaryWorkingDirectory mDirectory;
    std::optional<LoopbackMatch> mMatch;
    int32_t mPlanet = 0;
    int32_t mBearer = 0;
    int32_t mBorne = 0;
};

// Messages that only the authority or the service sends, handed in by seat
// 2: the authority refuses each in its execution, with a line in its match
// log, and its match stays as it was.
TEST_F(SeatMessageTest, TheAuthorityRefusesItsOwnMessagesFromASeat)
{
    const struct {
        const char* name;
        std::function<GameCommand*(VXGame& client)> make;
    } cases[] = {
        // Seat 1's orders, made by seat 2: its planet handed to seat 2.
        {"VXGameCommand_QueuedCommandMap",
         [this](VXGame& client) -> GameCommand* {
             auto* order = new QueuedCommand_ChangeProduction;
             order->setGame(&client);
             order->setPlayerID(1);
             order->setParameters(mPlanet, kControllerKey,
                                  client.getPlayer(2)->getHolderCard()->getElementID());
             auto* command = new VXGameCommand_QueuedCommandMap(&client);
             command->setQueuedCommands({{1, {order}}});
             delete order;
             return command;
         }},
        // A second set-up in the middle of the match, on a map no store has.
        {"VXGameCommand_SetupGame",
         [](VXGame& client) -> GameCommand* {
             auto* command = new VXGameCommand_SetupGame(&client);
             command->setMapID(kForeignMapID);
             return command;
         }},
        {"GameCommand_ReplaceCard",
         [this](VXGame& client) -> GameCommand* {
             auto* command = new GameCommand_ReplaceCard(&client);
             command->setupCard(dynamic_cast<Card*>(client.getPlayElement(mBorne)));
             command->setTargetCardID(mPlanet);
             return command;
         }},
        // The end of an observer's catch-up, which would reset the queue mode.
        {"GameCommand_EndObserverMode",
         [](VXGame& client) -> GameCommand* { return new GameCommand_EndObserverMode(&client); }},
        // Council votes placing seat 2's card for seat 1.
        {"VXGameCommand_SendVotes",
         [this](VXGame& client) -> GameCommand* {
             auto* command = new VXGameCommand_SendVotes(&client);
             command->setVotes({{1, {{1, {mBearer}}}}});
             return command;
         }},
        // A map no store has.
        {"VXGameCommand_Map",
         [](VXGame& client) -> GameCommand* {
             Map map;
             map.setID(kForeignMapID);
             auto* command = new VXGameCommand_Map(&client);
             command->setMap(&map);
             return command;
         }},
    };
    for (const auto& message : cases) {
        SCOPED_TRACE(message.name);
        startMatch();
        VXGame& authority = mMatch->authority();
        VXGame& client = mMatch->client();
        // A queue mode of its own, which the end of a catch-up would reset.
        const int32_t queueMode = 2;
        authority.setQueueMode(queueMode);
        GameCommand* command = message.make(client);
        command->setPlayerID(LoopbackMatch::kClientSeat);
        client.sendGameCommand(LoopbackMatch::kClientSeat, command);
        ASSERT_TRUE(mMatch->deliverAll());
        EXPECT_TRUE(static_cast<VXGameTurn*>(authority.getCurrentTurn())->getQueuedCommandListMap().empty());
        EXPECT_EQ(authority.getMyPlayerID(), LoopbackMatch::kAuthoritySeat);
        EXPECT_EQ(authority.getMapID(), kSeatMessagesMapID);
        EXPECT_EQ(authority.getPlayers().size(), 2u);
        EXPECT_EQ(holderOf(authority, mBorne), mBearer);
        EXPECT_EQ(holderOf(authority, mPlanet), 0);
        EXPECT_EQ(authority.getQueueMode(), queueMode);
        EXPECT_NE(matchLog(authority).find(std::string("# ") + message.name + " from player 2 refused"),
                  std::string::npos);
    }
}

// A replacement the authority sends that would make a card hold itself:
// the borne card named to replace its bearer, and the bearer to replace the
// card it bears. The seat refuses it and keeps both where they were.
TEST_F(SeatMessageTest, AReplacementAlongABearerChainIsRefused)
{
    VXGame& authority = mMatch->authority();
    VXGame& client = mMatch->client();
    client.setLoggingEnabled(true);
    for (const auto& [replacement, replaced] : {std::pair{mBorne, mBearer}, std::pair{mBearer, mBorne}}) {
        SCOPED_TRACE(replacement);
        auto* command = new GameCommand_ReplaceCard(&authority);
        command->setPlayerID(LoopbackMatch::kClientSeat);
        command->setupCard(dynamic_cast<Card*>(authority.getPlayElement(replacement)));
        command->setTargetCardID(replaced);
        authority.sendCommandToPlayer(LoopbackMatch::kClientSeat, command);
        ASSERT_TRUE(mMatch->deliverAll());
        EXPECT_EQ(holderOf(client, mBorne), mBearer);
        EXPECT_EQ(holderOf(client, mBearer), 0);
        EXPECT_NE(matchLog(client).find("refused: one bears the other"), std::string::npos);
    }
}

// A replacement naming the same card as the new one and the target: the card
// is introduced and stays where it was, with the card it bears, instead of
// being discarded as its own target.
TEST_F(SeatMessageTest, ACardNamedToReplaceItselfKeepsItsPlace)
{
    VXGame& authority = mMatch->authority();
    VXGame& client = mMatch->client();
    auto* command = new GameCommand_ReplaceCard(&authority);
    command->setPlayerID(LoopbackMatch::kClientSeat);
    command->setupCard(dynamic_cast<Card*>(authority.getPlayElement(mBearer)));
    command->setTargetCardID(mBearer);
    authority.sendCommandToPlayer(LoopbackMatch::kClientSeat, command);
    ASSERT_TRUE(mMatch->deliverAll());
    EXPECT_EQ(holderOf(client, mBearer), 0);
    EXPECT_EQ(holderOf(client, mBorne), mBearer);
}

// The authority's discard of seat 2's card, which bears another: on the
// seat, the game layer's card and the card it bears go to seat 2's discard
// pile, where the authority put them.
TEST_F(SeatMessageTest, AReportedDiscardPutsTheCardWhereTheAuthorityPutIt)
{
    VXGame& authority = mMatch->authority();
    VXGame& client = mMatch->client();
    auto* discarded = dynamic_cast<Card*>(authority.getPlayElement(mBearer));
    ASSERT_TRUE(discarded->moveToDiscardPile());
    auto* command = new GameCommand_DiscardCard(&authority);
    command->setupCard(discarded);
    command->setPlayerID(LoopbackMatch::kClientSeat);
    authority.sendCommandToPlayer(LoopbackMatch::kClientSeat, command);
    ASSERT_TRUE(mMatch->deliverAll());
    const int32_t pileID = client.getPlayer(LoopbackMatch::kClientSeat)->getPlayArea()->getDiscardPile()->getElementID();
    for (const int32_t card : {mBearer, mBorne}) {
        SCOPED_TRACE(card);
        EXPECT_EQ(holderOf(authority, card), pileID);
        EXPECT_EQ(holderOf(client, card), pileID);
    }
}

} // namespace
