/*
 * Pins down the binary form of lobbies and matches and checks that it can be read back, also from
 * older versions and cut-off input. Writing goes through archiveBytes. Reading uses
 * reconstructComponentFromData on an existing object, or readComponent, which creates the class
 * named by the header and therefore needs the factories registered in SetUp. Writing is not free
 * of side effects: it may first fetch the lobby's deck from the deck store.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/all/propertyset.h"
#include "common/lobby/match.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/property/recordfactories.h"
#include "lobbyfixture.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/values.h"

namespace {

class LobbyArchiveTest : public LobbyFixture
{
protected:
    void SetUp() override
    {
        LobbyFixture::SetUp();
        registerRecordFactories();
    }
};

// Header 103 version 3, five absent sets, the role lists (one player, 7), the
// container 5, the group 9, the type 1, no deck, round 2 and sub-state 1.
const std::vector<uint8_t> kLobbyBytes = {0x27, 0x06, 0x03, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x01, 0x07, 0x00,
                                          0x00, 0x00, 0x05, 0x09, 0x01, 0x01, 0x02, 0x01};

// The setters run in another order than the bytes: the container is set after the group id and
// written before it.
TEST_F(LobbyArchiveTest, WritesItsFieldsInOrder)
{
    Lobby lobby;
    lobby.setGroupID(9);
    lobby.setContainingGroupID(5);
    lobby.addMember(7, kPlayerRole);
    lobby.setTournamentRound(2);
    lobby.setSubState(1);
    EXPECT_EQ(archiveBytes(lobby), kLobbyBytes);
}

TEST_F(LobbyArchiveTest, AMatchWrapsTheLobbyBlockAndAddsItsGameID)
{
    Match match;
    match.setGroupID(9);
    match.setGameID(18);
    // Neither the started flag nor the match state is archived, so the match read back has false
    // and 0 although this one has true and 3.
    match.setStarted(true);
    match.setMatchState(3);
    const std::vector<uint8_t> expected = {0x28, 0x06, 0x03, 0x28, 0x06, 0x03, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00,
                                           0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x02, 0x01, 0x00, 0x00, 0x22, 0x01};
    ASSERT_EQ(archiveBytes(match), expected);
    BinaryStream stream;
    load(stream, expected);
    std::unique_ptr<Lobby> read;
    // The pointer is declared as Lobby, and the header decides that a Match is created.
    ASSERT_TRUE(readComponent(stream, read));
    auto* readMatch = dynamic_cast<Match*>(read.get());
    ASSERT_NE(readMatch, nullptr);
    EXPECT_EQ(readMatch->getGameID(), 18);
    EXPECT_EQ(readMatch->getLobbyType(), Lobby::kMatchType);
    EXPECT_FALSE(readMatch->isStarted());
    EXPECT_EQ(readMatch->getMatchState(), 0);
}

TEST_F(LobbyArchiveTest, RoundTripsItsSetsRolesAndDeck)
{
    Lobby lobby;
    lobby.setGroupID(12);
    lobby.setLobbyType(6);
    lobby.setFirstSetProperty(4006, stringValue("Open"));
    lobby.setProperty(4, 4008, integerValue(6));
    lobby.addMember(1, kStaffRole);
    lobby.addMember(2, kObserverRole);
    auto deck = std::make_unique<Deck>();
    deck->setDeckID("d-1");
    lobby.setDeck(std::move(deck));
    BinaryStream stream;
    load(stream, archiveBytes(lobby));
    Lobby read;
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    // Writing the copy again compares every archived field at once, including those not checked
    // below.
    EXPECT_EQ(archiveBytes(read), archiveBytes(lobby));
    EXPECT_EQ(read.getRoleMembers(kStaffRole), std::vector<int32_t>{1});
    ASSERT_NE(read.getDeck(), nullptr);
    EXPECT_EQ(read.getDeck()->getDeckID(), "d-1");
    EXPECT_TRUE(read.hasProperty(4, 4008));
    EXPECT_EQ(read.getPropertySet(2), nullptr);
}

TEST_F(LobbyArchiveTest, OlderVersionsKeepTheDeckRoundAndSubState)
{
    for (const uint8_t version : {uint8_t{1}, uint8_t{2}}) {
        // Cuts off the deck mark, the round and the sub-state, which leaves the layout of version
        // 1. Version 2 gets the deck mark back.
        std::vector<uint8_t> bytes(kLobbyBytes.begin(), kLobbyBytes.end() - 3);
        bytes[2] = version;
        if (version == 2)
            bytes.push_back(0x01);
        Lobby lobby;
        // The lobby holds values beforehand, so a field missing from the older form shows up as
        // unchanged.
        lobby.setDeck(std::make_unique<Deck>());
        lobby.setTournamentRound(4);
        lobby.setSubState(5);
        BinaryStream stream;
        load(stream, bytes);
        ASSERT_TRUE(lobby.reconstructComponentFromData(stream)) << int(version);
        // Version 1 says nothing about a deck and the old one stays. Version 2 states that there
        // is none, so the deck is dropped.
        EXPECT_EQ(lobby.getDeck() != nullptr, version == 1);
        EXPECT_EQ(lobby.getTournamentRound(), 4);
        EXPECT_EQ(lobby.getSubState(), 5);
        EXPECT_EQ(lobby.getGroupID(), 9);
    }
}

TEST_F(LobbyArchiveTest, FailsOnEveryTruncation)
{
    // All lengths from 0 to 19 of the 20 bytes must fail. Length 17 ends where version 1 would,
    // but the header still says 3.
    for (size_t length = 0; length < kLobbyBytes.size(); ++length) {
        BinaryStream stream;
        load(stream, std::vector<uint8_t>(kLobbyBytes.begin(), kLobbyBytes.begin() + static_cast<long>(length)));
        Lobby lobby;
        EXPECT_FALSE(lobby.reconstructComponentFromData(stream)) << length;
    }
}

TEST_F(LobbyArchiveTest, FetchesItsDeckOnlyByStoreKey)
{
    const TemporaryDataDirectory dataDirectory;
    const TemporaryLogDirectory logs;
    auto* stored = new Deck;
    stored->setDeckID("tourney-deck");
    ASSERT_TRUE(DeckDB::instance()->cacheDeck(stored));
    Lobby byKey;
    byKey.setFirstSetProperty(4016, stringValue("tourney-deck"));
    // Called for its side effect: writing a lobby that names a deck in 4016 fetches that deck.
    archiveBytes(byKey);
    ASSERT_NE(byKey.getDeck(), nullptr);
    // The lobby gets a deck of its own, separate from the one in the store.
    EXPECT_NE(byKey.getDeck(), stored);
    EXPECT_EQ(byKey.getDeck()->getDeckID(), "tourney-deck");

    Lobby byPath;
    // A path is not a store key. It is refused with a log entry, and the lobby stays without a
    // deck.
    byPath.setFirstSetProperty(4016, stringValue("/etc/passwd"));
    archiveBytes(byPath);
    EXPECT_EQ(byPath.getDeck(), nullptr);
    EXPECT_NE(logs.read("hv_error.log").find("Refused a deck id"), std::string::npos);
    // The lobby fixture does not clear the deck store, so it is done here, while the temporary
    // data directory still exists.
    DeckDB::destroyInstance();
}

} // namespace
