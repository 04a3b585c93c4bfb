/*
 * Checks the tournament lobby commands by passing filled commands through the archive and
 * executing what comes out. The effects are looked up in ClientApplication, the Lobby, the deck
 * file and the DeckDB cache, and in the posted display actions. Those actions stay until
 * clearPosted(), so a test that executes several commands clears them before it expects a fresh
 * list. A received deck is stored under a name made from the tournament ID: a deck sent as "built"
 * for tournament 5 becomes "t5".
 */
#include "common/networking/lobby_command/lobbycommand_selecttournamentdeck.h"
#include "common/networking/lobby_command/lobbycommand_settournament.h"
#include "common/networking/lobby_command/lobbycommand_starttournamentround.h"
#include "common/networking/lobby_command/lobbycommand_updatetournament.h"
#include "poolcommandfixture.h"
#include "testsupport/assertions.h"

#include <QFile>

namespace {

using Bytes = std::vector<uint8_t>;

// Adds deck helpers to the pool fixture. They are static and keep nothing themselves;
// storedNotices() reads the same posted actions that the tests clear.
class TournamentCommandTest : public PoolCommandTest
{
protected:
    // A received deck command for the tournament carrying the deck.
    static std::unique_ptr<LobbyCommand_SelectTournamentDeck> deckCommand(int32_t tournamentID, const Deck& deck,
                                                                          bool overwrite = true)
    {
        LobbyCommand_SelectTournamentDeck sent;
        // setDeck() zeroes the instance numbers in the deck it is given, so a clone takes that
        // change instead of the caller's const deck. The clone may go at the end of this function
        // because the command holds a deck of its own.
        const std::unique_ptr<Deck> carried(deck.clone());
        sent.setDeck(carried.get());
        sent.setTournamentID(tournamentID);
        sent.setGroupID(60);
        sent.setOverwrite(overwrite);
        return arrived(sent);
    }

    // Picks the actions of type 124 and returns their first two arguments, the deck ID and the
    // file path. Nothing is removed, so notices of earlier commands show up again unless they were
    // cleared.
    static std::vector<std::pair<std::string, std::string>> storedNotices()
    {
        std::vector<std::pair<std::string, std::string>> notices;
        for (const DisplayAction* action : posted()) {
            if (action->getType() == 124)
                notices.emplace_back(action->getArg(0).getValueAsString(), action->getArg(1).getValueAsString());
        }
        return notices;
    }
};

// The pointer to member chooses the field, and the order of the standings is kept. The lobby's
// standings can then be compared with the parallel lists that the action carries.
std::vector<int32_t> column(const std::vector<LobbyStanding>& standings, int32_t LobbyStanding::*field)
{
    std::vector<int32_t> values;
    for (const LobbyStanding& standing : standings)
        values.push_back(standing.*field);
    return values;
}

TEST_F(TournamentCommandTest, EveryTournamentClassRoundTripsAndFailsWhenCut)
{
    LobbyCommand_SetTournament tournament;
    tournament.setAccountID(5);
    tournament.setTournamentID(9);
    tournament.setRound(2);
    tournament.setTimer(300);
    tournament.setGroupID(60);
    LobbyCommand_StartTournamentRound round;
    round.setTournamentID(9);
    round.setRound(3);
    LobbyCommand_UpdateTournament update;
    update.setGroupID(60);
    update.setTournamentID(9);
    update.addStanding(7, 0, 3);
    update.addStanding(4, -1, 3);
    update.setRound(2);
    update.setSubState(1);
    LobbyCommand_SelectTournamentDeck deck;
    const auto built = makeDeck("built", {{1005, 7}});
    deck.setDeck(built.get());
    deck.setTournamentID(9);
    deck.setGroupID(60);
    deck.setOverwrite(false);
    // Covers a command that carries no deck, which has its own form in the stream.
    const LobbyCommand_SelectTournamentDeck fresh;
    for (const NetworkCommand* command :
         std::initializer_list<const NetworkCommand*>{&tournament, &round, &update, &deck, &fresh}) {
        expectRoundTrip(*command);
    }

    // The second argument of headers() is the command's version. Version 2 ends with the lobby's
    // group ID after the timer.
    EXPECT_EQ(archiveBytes(tournament), (headers(299, 2, 3) + Bytes{0x05, 0x09, 0x02} + compactInteger(300)
                                        + compactInteger(60)));
    EXPECT_EQ(archiveBytes(round), (headers(300, 1, 3) + Bytes{0x00, 0x09, 0x03}));
    // After tournament 9 come the count of 2 and then account, opponent and points for each
    // standing: 7, 0, 3 and 4, -1, 3. The 2 that follows them is the round and the final 1 the sub
    // state.
    EXPECT_EQ(archiveBytes(update), (headers(293, 1, 3) + Bytes{0x00} + compactInteger(60)
                                    + Bytes{0x09, 0x02, 0x07, 0x00, 0x03, 0x04} + compactInteger(-1)
                                    + Bytes{0x03, 0x02, 0x01}));
    // The deck ID comes first as a string, then a 0 meaning that a deck follows, then the deck
    // itself. Its card is expected as {1005, 0} because setDeck() cleared the 7.
    EXPECT_EQ(archiveBytes(deck), (headers(307, 1, 3) + Bytes{0x00, 0x05, 'b', 'u', 'i', 'l', 't', 0x00, 0x00}
                                  + archiveBytes(*makeDeck("built", {{1005, 0}})) + Bytes{0x09}
                                  + compactInteger(60) + Bytes{0x00}));
    // In order: account 0, an empty deck ID as length 0 and closing zero, 1 for the absent deck,
    // tournament 0, group 0 and the default overwrite of 1.
    EXPECT_EQ(archiveBytes(fresh), (headers(307, 1, 3) + Bytes{0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01}));
    EXPECT_TRUE(fresh.getOverwrite());

    EXPECT_EQ(describedText(tournament), "SetTournament Lobby Command\nAccountID: 5\n");
    EXPECT_EQ(describedText(update), "UpdateTournament Lobby Command\nAccountID: 0\nGroup ID: 60\n"
                                     "Tournament ID: 9\nRound: 2\nSubState: 1\n");
    EXPECT_EQ(describedText(deck), "Select Deck Tournament Lobby Command\nAccountID: 0\nDeckID: built\n");
}

TEST_F(TournamentCommandTest, TheTournamentStateGoesToTheApplication)
{
    // The command carries a group ID but no lobby type, so the lobby has to exist before execute()
    // for the type to be found.
    addLobby(60, Lobby::kFirstTournamentType);
    LobbyCommand_SetTournament tournament;
    tournament.setTournamentID(9);
    tournament.setRound(2);
    tournament.setTimer(300);
    tournament.setGroupID(60);
    EXPECT_TRUE(arrived(tournament)->execute());
    ClientApplication* application = ClientApplication::instance();
    EXPECT_EQ(application->getTournamentID(), 9);
    EXPECT_EQ(application->getTournamentRound(), 2);
    EXPECT_EQ(application->getTournamentTimerSeconds(), 300);
    EXPECT_EQ(application->getTournamentLobbyType(), Lobby::kFirstTournamentType);
    // Being an ASSERT, this also keeps front() below from running on an empty list.
    ASSERT_EQ(postedTypes(), std::vector<int32_t>{76});
    const DisplayAction& info = *posted().front();
    ASSERT_EQ(info.getNumArgs(), 4u);
    // The lobby is the second argument here, whereas in the stream it comes last, after round and
    // timer.
    EXPECT_EQ(info.getArg(0).getValueAsInteger(), 9);
    EXPECT_EQ(info.getArg(1).getValueAsInteger(), 60);
    EXPECT_EQ(info.getArg(2).getValueAsInteger(), 2);
    EXPECT_EQ(info.getArg(3).getValueAsInteger(), 300);

    // A sender of version 1 names no lobby.
    const auto older = readAs(299, headers(299, 1, 3) + Bytes{0x00, 0x09, 0x03, 0x00});
    ASSERT_NE(older, nullptr);
    // The absent field reads as 0. The cast relies on readAs() having built the class that belongs
    // to type 299.
    EXPECT_EQ(static_cast<const LobbyCommand_SetTournament&>(*older).getGroupID(), 0);
    EXPECT_TRUE(older->execute());
    // Lobby 60 still exists, yet its ID and type are replaced by 0 rather than kept from the
    // earlier command.
    EXPECT_EQ(application->getTournamentLobbyID(), 0);
    EXPECT_EQ(application->getTournamentLobbyType(), 0);

    LobbyCommand_StartTournamentRound round;
    round.setTournamentID(9);
    round.setRound(3);
    // Without this the notice of type 76 would still be in the list and the next comparison would
    // fail.
    clearPosted();
    EXPECT_TRUE(arrived(round)->execute());
    ASSERT_EQ(postedTypes(), std::vector<int32_t>{78});
    EXPECT_EQ(posted().front()->getArg(0).getValueAsInteger(), 9);
    EXPECT_EQ(posted().front()->getArg(1).getValueAsInteger(), 3);
}

TEST_F(TournamentCommandTest, StandingsAreOrderedByPointsInTheNoticeAndTheLobby)
{
    Lobby& lobby = addLobby(60, Lobby::kFirstTournamentType);
    int participantUpdates = 0;
    // The signal is overloaded, so qOverload picks the version with an int. Its value is ignored
    // and only the emission is counted.
    QObject::connect(&lobby, qOverload<int>(&Lobby::updateParticipants), [&](int) { ++participantUpdates; });
    LobbyCommand_UpdateTournament update;
    update.setGroupID(60);
    update.setTournamentID(9);
    update.addStanding(7, 0, 3);
    update.addStanding(9, 12, 5);
    update.addStanding(4, -1, 3);
    update.setRound(2);
    update.setSubState(1);
    EXPECT_TRUE(arrived(update)->execute());

    // Points run from high to low. Accounts 7, 9, 4 are sent with 3, 5, 3, so 9 moves to the
    // front, and the tie at 3 leaves 7 ahead of 4 as sent. The opponents have to move along with
    // their accounts.
    const std::vector<int32_t> accounts{9, 7, 4};
    const std::vector<int32_t> opponents{12, 0, -1};
    const std::vector<int32_t> points{5, 3, 3};
    ASSERT_EQ(postedTypes(), std::vector<int32_t>{72});
    const DisplayAction& shown = *posted().front();
    ASSERT_EQ(shown.getNumArgs(), 7u);
    EXPECT_EQ(shown.getArg(0).getValueAsInteger(), 60);
    EXPECT_EQ(shown.getArg(1).getValueAsInteger(), 9);
    EXPECT_EQ(shown.getArg(2).getValueAsInteger(), 2);
    EXPECT_EQ(shown.getArg(3).getValueAsIntegerList(), accounts);
    EXPECT_EQ(shown.getArg(4).getValueAsIntegerList(), opponents);
    EXPECT_EQ(shown.getArg(5).getValueAsIntegerList(), points);
    EXPECT_EQ(shown.getArg(6).getValueAsInteger(), 1);
    EXPECT_EQ(column(lobby.getStandings(), &LobbyStanding::accountID), accounts);
    EXPECT_EQ(column(lobby.getStandings(), &LobbyStanding::firstValue), opponents);
    EXPECT_EQ(column(lobby.getStandings(), &LobbyStanding::secondValue), points);
    EXPECT_EQ(lobby.getTournamentRound(), 2);
    EXPECT_EQ(lobby.getSubState(), 1);
    // The exact number of signals is left open, so an additional update does not fail the test.
    EXPECT_GE(participantUpdates, 1);

    // An unknown lobby still gets the notice.
    update.setGroupID(61);
    clearPosted();
    EXPECT_TRUE(update.execute());
    EXPECT_EQ(postedTypes(), std::vector<int32_t>{72});
    // Executing the command does not create the lobby it names.
    EXPECT_EQ(LobbyService::instance()->getLobby(61), nullptr);
}

TEST_F(TournamentCommandTest, AReceivedDeckBecomesTheTournamentDeckFile)
{
    const std::string path = DeckDB::tournamentDeckPath(5);
    const auto deck = makeDeck("built", {{1005, 7}, {1006, 2}});
    EXPECT_TRUE(deckCommand(5, *deck)->execute());

    const std::unique_ptr<Deck> written = deckInFile(path);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->getDeckID(), "t5");
    // Card IDs and their order survive, while the instance numbers 7 and 2 both become 0.
    EXPECT_EQ(written->getCards(), (Deck::CardPairs{{1005, 0}, {1006, 0}}));
    const Deck* cached = DeckDB::instance()->getCachedDeck("t5");
    ASSERT_NE(cached, nullptr);
    // Comparing the archives covers the whole deck, its ID included, so the cache and the file
    // cannot drift apart unnoticed.
    EXPECT_EQ(archiveBytes(*cached), archiveBytes(*written));
    EXPECT_EQ(storedNotices(), (std::vector<std::pair<std::string, std::string>>{{"t5", path}}));
}

TEST_F(TournamentCommandTest, AnExistingDeckFileIsReplacedOnlyWhenOverwriting)
{
    const std::string path = DeckDB::tournamentDeckPath(5);
    writeTournamentDeck(5, *makeDeck("t5", {{1002, 0}}));
    // The pass with false has to come first: it expects card 1002 from the file written above,
    // which the overwriting pass then replaces with 1005.
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        clearPosted();
        EXPECT_TRUE(deckCommand(5, *makeDeck("built", {{1005, 7}}), overwrite)->execute());
        const Deck::CardPairs expected = overwrite ? Deck::CardPairs{{1005, 0}} : Deck::CardPairs{{1002, 0}};
        ASSERT_NE(deckInFile(path), nullptr);
        EXPECT_EQ(deckInFile(path)->getCards(), expected);
        // The notice appears in both passes, so it does not prove that the file was written by
        // this command.
        EXPECT_EQ(storedNotices(), (std::vector<std::pair<std::string, std::string>>{{"t5", path}}));
    }
    // The overwriting deck also replaced the one cached before.
    EXPECT_TRUE(deckCommand(5, *makeDeck("again", {{1006, 1}}))->execute());
    ASSERT_NE(DeckDB::instance()->getCachedDeck("t5"), nullptr);
    EXPECT_EQ(DeckDB::instance()->getCachedDeck("t5")->getCards(), (Deck::CardPairs{{1006, 0}}));
}

// In both cases execute() still returns true, so the absence of a notice, a cached deck and a file
// is what shows that nothing was stored.
TEST_F(TournamentCommandTest, NoDeckOrAnUnwritableFileStoresAndShowsNothing)
{
    EXPECT_TRUE(arrived(LobbyCommand_SelectTournamentDeck())->execute());
    EXPECT_TRUE(posted().empty());
    // The tournament ID was never set, so a deck stored by mistake would be found under 0, with
    // the ID "t0".
    EXPECT_EQ(deckInFile(DeckDB::tournamentDeckPath(0)), nullptr);
    EXPECT_EQ(DeckDB::instance()->getCachedDeck("t0"), nullptr);

    // A plain file stands where the tournament directory belongs.
    DeckDB::instance();
    // QFile creates no missing directories, so data/decks must already exist for this to open.
    // With a file of that name in the way, no deck file can be placed below it.
    QFile blocker(QString::fromStdString(mData.path() + "/data/decks/tournament"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(deckCommand(5, *makeDeck("built", {{1005, 7}}))->execute());
    EXPECT_TRUE(posted().empty());
    // A failed write leaves no deck in the cache either, so the cache does not offer one that has
    // no file behind it.
    EXPECT_EQ(DeckDB::instance()->getCachedDeck("t5"), nullptr);
    // The failed write is reported in the error log; find() would return npos if the message were
    // absent.
    EXPECT_NE(mLogs.read("hv_error.log").find("Couldn't write the tournament deck file"), std::string::npos);
}

// setDeck() has a side effect on its argument: the caller's own deck changes from {1005, 7} to
// {1005, 0}. Code that still needs the instance numbers must pass a clone.
TEST_F(TournamentCommandTest, SettingADeckClearsTheCallersInstanceNumbers)
{
    LobbyCommand_SelectTournamentDeck command;
    EXPECT_EQ(command.getDeck(), nullptr);
    const auto deck = makeDeck("built", {{1005, 7}});
    command.setDeck(deck.get());
    EXPECT_EQ(deck->getCards(), (Deck::CardPairs{{1005, 0}}));
    EXPECT_EQ(command.getDeckID(), "built");
    ASSERT_NE(command.getDeck(), nullptr);
    // The command keeps a separate object, so the caller's deck and the command's deck have
    // independent lifetimes.
    EXPECT_NE(command.getDeck().get(), deck.get());
    // A null deck breaks a precondition. A command without a deck is made by not calling setDeck()
    // at all.
    EXPECT_HV_ASSERT(command.setDeck(nullptr), "deck");
}

} // namespace
