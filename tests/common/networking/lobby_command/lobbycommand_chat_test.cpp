/*
 * Follows chat texts, pings, notices, service errors and tournament standings from their fields to
 * the wire and on to what the user sees. The fixture listens to the room's receiveText signal and
 * keeps each chat line in mHeard, while everything meant for the panel arrives as an action read
 * through takeActionTexts(). Early tests fix descriptions and exact bytes, including an older
 * ping; the later ones execute commands and check which of the two routes was taken. The standings
 * test also looks at what the lobby and the application store.
 */
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobby_command/lobbycommand_concede.h"
#include "common/networking/lobby_command/lobbycommand_displaystats.h"
#include "common/networking/lobby_command/lobbycommand_gameserviceerror.h"
#include "common/networking/lobby_command/lobbycommand_infoenummessage.h"
#include "common/networking/lobby_command/lobbycommand_sendping.h"
#include "common/networking/lobby_command/lobbycommand_sendpingdenial.h"
#include "common/networking/lobby_command/lobbycommand_sendtext.h"
#include "common/networking/lobby_command/lobbycommand_setflag.h"
#include "common/networking/lobbyservice.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"
#include "common/networking/commandarchive.h"
#include "common/networking/lobby_command/lobbycommandfixture.h"

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The room's chat lines are kept, each as its five values.
class ChatCommandTest : public LobbyCommandTest
{
protected:
    void SetUp() override
    {
        LobbyCommandTest::SetUp();
        // The base SetUp must have made the room before this connection. The lambda writes through
        // this, so the room may emit the signal only while the fixture is alive.
        QObject::connect(mRoom.get(), &Lobby::receiveText,
            [this](int groupID, int targetID, const QString& text, int disposition, int senderID) {
                mHeard.push_back(std::to_string(groupID) + " " + std::to_string(targetID) + " " + text.toStdString()
                                 + " " + std::to_string(disposition) + " " + std::to_string(senderID));
            });
    }

    // Holds group, target, text, disposition and sender, separated by spaces. A test with several
    // cases has to clear it between them.
    std::vector<std::string> mHeard;
};

TEST_F(ChatCommandTest, EveryCommandRoundTripsAndDescribesItself)
{
    LobbyCommand_SendText text;
    text.setAccountID(8);
    text.setGroupID(kRoomID);
    text.setTargetUserID(9);
    text.setTextDisposition(LobbyCommand_SendText::kWhisperDisposition);
    // The markup must come out of the description as it went in, neither stripped nor escaped.
    text.setText("<b>psst</b>");
    LobbyCommand_SendPing ping;
    ping.setTargetUserID(9);
    ping.setGroupID(kRoomID);
    LobbyCommand_SendPingDenial denial;
    denial.setTargetUserID(9);
    denial.setReason("busy");
    LobbyCommand_SetFlag flag;
    flag.setFlag(3);
    // A value reads whatever it holds up to the end of the bytes, so only a
    // notice without arguments fails at every cut.
    LobbyCommand_InfoEnumMessage info;
    info.setMessage(5);
    LobbyCommand_GameServiceError error;
    error.setGroupID(70);
    error.setType(LobbyCommand_GameServiceError::kLoginError);
    error.setExplanation("refused");
    LobbyCommand_DisplayStats stats;
    stats.setGroupID(60);
    stats.setTournamentID(4);
    stats.setRound(2);
    // Player, opponent and points. The second row has -1 for the opponent, so the round trip
    // covers a negative number.
    stats.addStanding(8, 9, 3);
    stats.addStanding(9, -1, 6);
    stats.setMessage(19);
    stats.setDuration(120);
    stats.setMessageArg("2");
    LobbyCommand_Concede concede;
    concede.setAccountID(kMe);
    // Some descriptions leave fields out: the flag's value and the standings do not appear, so for
    // these the round trip is the check. The notice, the error and the statistics end without a
    // line break.
    const struct {
        const NetworkCommand& command;
        std::string text;
    } cases[] = {
        {text, "Send Text Lobby Command\nAccountID: 8\nGroupID: 7\nTarget User ID: 9\nText disposition: 3\n"
               "Text: <b>psst</b>\n"},
        {ping, "Send Ping Status Lobby Command\nAccountID: 0\nTarget User ID: 9\nGroup ID: 7\n"},
        {denial, "Send Ping Denial Status Lobby Command\nAccountID: 0\nTarget User ID: 9\nReason: busy\n"},
        {flag, "Set Flag Lobby Command\nAccountID: 0\n"},
        {info, "Info message Enum display Lobby Command\nAccountID: 0\nMessage: 5\nArg1: (null)\nArg2: (null)"},
        {error, "GameServiceError Lobby Command\nAccountID: 0\nGroupID: 70\nExplanation: refused\n"
                "Type of Error: Game Service Login Error"},
        {stats, "DisplayStats Lobby Command\nAccountID: 0\nGroup ID: 60\nTournament ID: 4\nRound : 2\nMessage: 19\n"
                "Duration : 120\n2"},
        {concede, "Concede Lobby Command\nAccountID: 5\n"},
    };
    for (const auto& [command, described] : cases) {
        expectRoundTrip(command);
        EXPECT_EQ(describedText(command), described);
    }
}

// After the three headers and the account id (here 5), each class's fields
// in the order of the wire; a read of those bytes writes them again.
TEST_F(ChatCommandTest, EachNoticeIsItsBytesOnTheWire)
{
    LobbyCommand_SendText text;
    text.setGroupID(7);
    text.setTargetUserID(9);
    text.setTextDisposition(LobbyCommand_SendText::kWhisperDisposition);
    text.setText("hi");
    LobbyCommand_SendPingDenial denial;
    denial.setTargetUserID(9);
    denial.setReason("no");
    LobbyCommand_SetFlag flag;
    flag.setFlag(3);
    LobbyCommand_InfoEnumMessage info;
    info.setMessage(6);
    LobbyCommand_GameServiceError error;
    error.setGroupID(7);
    error.setType(LobbyCommand_GameServiceError::kLoginError);
    error.setExplanation("x");
    LobbyCommand_DisplayStats stats;
    stats.setGroupID(6);
    stats.setTournamentID(4);
    stats.setRound(2);
    stats.addStanding(8, 9, 3);
    stats.setMessage(5);
    stats.setDuration(7);
    stats.setMessageArg("a");
    LobbyCommand_Concede concede;
    // The references are not const, because the loop gives the commands their account just before
    // writing.
    const struct {
        LobbyCommand& command;
        std::vector<uint8_t> fields;
    } cases[] = {
        // Group 7, target 9, disposition 3, the text.
        {text, {0x07, 0x09, 0x03, 0x02, 'h', 'i', 0x00}},
        {denial, {0x09, 0x02, 'n', 'o', 0x00}},
        {flag, {0x03}},
        // Notice 6, both arguments absent.
        {info, {0x06, 0x01, 0x01}},
        {error, {0x07, 0x03, 0x01, 'x', 0x00}},
        // Group 6, tournament 4, round 2, one standing (8 against 9, 3
        // points), notice 5, 7 seconds, the notice's argument.
        {stats, {0x06, 0x04, 0x02, 0x01, 0x08, 0x09, 0x03, 0x05, 0x07, 0x01, 'a', 0x00}},
        {concede, {0x00}},
    };
    for (const auto& [command, fields] : cases) {
        command.setAccountID(kMe);
        // The class supplies its own id for the headers, so a row lists just the bytes behind the
        // account. Strings are length, characters and a closing zero.
        expectWrittenAs(command, headers(command.getClassID(), 1, 3) + std::vector<uint8_t>{0x05} + fields);
    }
}

TEST_F(ChatCommandTest, PingsCarryTheirGroupFromTheSecondVersion)
{
    LobbyCommand_SendPing ping;
    ping.setAccountID(kMe);
    ping.setTargetUserID(9);
    ping.setGroupID(kRoomID);
    // Account 5, target 9, then group 7 as the field that version 2 adds.
    EXPECT_EQ(archiveBytes(ping), (headers(280, 2, 3) + std::vector<uint8_t>{0x05, 0x09, 0x07}));
    // The same bytes without the group, under version 1 headers. The missing group must read as 0
    // and not as an error.
    const std::unique_ptr<NetworkCommand> older = readAs(280, headers(280, 1, 3) + std::vector<uint8_t>{0x05, 0x09});
    ASSERT_NE(older, nullptr);
    const auto& read = dynamic_cast<const LobbyCommand_SendPing&>(*older);
    EXPECT_EQ(read.getTargetUserID(), 9);
    EXPECT_EQ(read.getGroupID(), 0);
}

TEST_F(ChatCommandTest, TextsGoToTheirGroupUnlessIgnoredAndNoticesToThePanel)
{
    // Account 9 is ignored from here on; its row below repeats the first one but for the sender.
    LobbyService::instance()->addIgnore(9);
    // Say, emote and notice show up as 1, 2 and 0 in the lines. An ignored sender and an unknown
    // group both end in silence, and execute() still returns true for them. A notice skips the
    // room's signal and becomes an action instead.
    const struct {
        int32_t sender;
        int32_t groupID;
        int32_t disposition;
        std::vector<std::string> heard;
        std::vector<std::string> actions;
    } cases[] = {
        {8, kRoomID, LobbyCommand_SendText::kSayDisposition, {"7 0 hi 1 8"}, {}},
        {8, kRoomID, LobbyCommand_SendText::kEmoteDisposition, {"7 0 hi 2 8"}, {}},
        {9, kRoomID, LobbyCommand_SendText::kSayDisposition, {}, {}},
        {8, 404, LobbyCommand_SendText::kWhisperDisposition, {}, {}},
        {8, kRoomID, LobbyCommand_SendText::kNoticeDisposition, {}, {"15 0 hi 0 8"}},
    };
    for (const auto& [sender, groupID, disposition, lines, actions] : cases) {
        SCOPED_TRACE(disposition);
        // The fixture's list outlives a case, so a line heard in one row would otherwise count in
        // the next.
        mHeard.clear();
        LobbyCommand_SendText text;
        text.setAccountID(sender);
        text.setGroupID(groupID);
        text.setTextDisposition(disposition);
        text.setText("hi");
        EXPECT_TRUE(text.execute());
        EXPECT_EQ(mHeard, lines);
        EXPECT_EQ(takeActionTexts(), actions);
    }
}

// Chat travels as 8-bit Latin-1: an e with acute is the one byte 0xE9 both
// ways, and a character Latin-1 lacks goes as a character reference.
TEST_F(ChatCommandTest, TextTravelsAsLatin1)
{
    // Behind the headers come sender 8, the room, target 0, disposition 1 and length 3. The length
    // counts Latin-1 characters: the same word takes five bytes in UTF-8.
    const std::vector<uint8_t> bytes = headers(LobbyCommand_SendText::kClassID, 1, 3) + compactInteger(8)
                                       + compactInteger(kRoomID) + compactInteger(0) + compactInteger(1)
                                       + compactInteger(3) + std::vector<uint8_t>{0xE9, 't', 0xE9, 0x00};
    LobbyCommand_SendText sent;
    sent.setAccountID(8);
    sent.setGroupID(kRoomID);
    sent.setTextDisposition(LobbyCommand_SendText::kSayDisposition);
    // The letter t may follow the escape \xA9 directly because it is no hex digit; a letter from a
    // to f would be read as part of the escape.
    sent.setMarkup(QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(archiveBytes(sent), bytes);
    // U+0416 becomes &#1046;. The emoji is U+1F600, two units in a QString, and must give the
    // single reference &#128512;. The &amp;#1046; that was already escaped stays as it is, so it
    // cannot be mistaken for a reference.
    sent.setMarkup(QString::fromUtf8("<chat>\xD0\x96 \xF0\x9F\x98\x80 &amp;#1046;</chat>"));
    EXPECT_EQ(sent.getText(), "<chat>&#1046; &#128512; &amp;#1046;</chat>");

    const std::unique_ptr<NetworkCommand> received = readAs(LobbyCommand_SendText::kClassID, bytes);
    ASSERT_NE(received, nullptr);
    EXPECT_TRUE(received->execute());
    // toStdString() gives UTF-8, so the single byte 0xE9 from the wire is heard as the two bytes
    // 0xC3, 0xA9.
    EXPECT_EQ(mHeard, (std::vector<std::string>{"7 0 \xC3\xA9t\xC3\xA9 1 8"}));
    // The received object is used again with another disposition, which shows that the route to
    // the panel decodes the text in the same way.
    auto& notice = static_cast<LobbyCommand_SendText&>(*received);
    notice.setTextDisposition(LobbyCommand_SendText::kNoticeDisposition);
    EXPECT_TRUE(notice.execute());
    EXPECT_EQ(takeActionTexts(), (std::vector<std::string>{"15 0 \xC3\xA9t\xC3\xA9 0 8"}));
}

TEST_F(ChatCommandTest, PingsAndDenialsAreShown)
{
    LobbyCommand_SendPing ping;
    ping.setAccountID(8);
    ping.setTargetUserID(kMe);
    EXPECT_TRUE(ping.execute());
    LobbyCommand_SendPingDenial denial;
    denial.setAccountID(8);
    denial.setTargetUserID(kMe);
    denial.setReason("away");
    EXPECT_TRUE(denial.execute());
    // The ping's action names the sender 8; the denial's adds the target 5 and the reason.
    EXPECT_EQ(takeActionTexts(), (std::vector<std::string>{"59 8", "61 8 5 away"}));

    // A reason of 5000 characters must be described in full, without being cut at some buffer
    // size.
    const std::string reason(5000, 'r');
    denial.setReason(reason);
    EXPECT_NE(describedText(denial).find("Reason: " + reason + "\n"), std::string::npos);
}

TEST_F(ChatCommandTest, NoticesNameTheCurrentLobbyAndKeepTheirArgumentsInOrder)
{
    LobbyCommand_InfoEnumMessage notice;
    notice.setMessage(14);
    // The second argument is set without the first. The action closes the gap, giving "14 3", and
    // once the first is set they appear in order as "14 Ann 3".
    notice.setArg2(3);
    EXPECT_TRUE(notice.execute());
    notice.setArg1("Ann");
    EXPECT_TRUE(notice.execute());
    EXPECT_EQ(takeActionTexts(), (std::vector<std::string>{"97 7 14 3", "97 7 14 Ann 3"}));

    // The 7 in the actions above is the current lobby's id. With no current lobby the notice still
    // succeeds but posts nothing.
    ClientApplication::instance()->clearLobbyIfCurrent(mRoom.get());
    EXPECT_TRUE(notice.execute());
    EXPECT_TRUE(takeActionTexts().empty());
}

TEST_F(ChatCommandTest, ANoticeWithAnArgumentNoActionCarriesPostsNothing)
{
    // An argument that holds a list can be archived and read, but no action takes it.
    ValueData list;
    list.ensureValueDataList();
    // The notice is put together from bytes: account 5, notice 6, 0x00 for a first argument that
    // is present, the list, and 0x01 for an absent second one.
    const std::unique_ptr<NetworkCommand> notice = readAs(296,
        headers(296, 1, 3) + std::vector<uint8_t>{0x05, 0x06, 0x00} + archiveBytes(list) + std::vector<uint8_t>{0x01});
    ASSERT_NE(notice, nullptr);
    TemporaryLogDirectory logs;
    // The failure must come before anything is posted, so that no action with a missing argument
    // gets out.
    EXPECT_FALSE(notice->executeSafely());
    EXPECT_TRUE(takeActionTexts().empty());
}

TEST_F(ChatCommandTest, NoticeArgumentsAreReplacedOnReadAndCopiedIntoClones)
{
    LobbyCommand_InfoEnumMessage both;
    both.setMessage(5);
    both.setArg1(8);
    both.setArg2("three");
    // An integer and a string are used together, so the description shows that both kinds come
    // back with their type.
    const std::unique_ptr<NetworkCommand> bothRead = readAs(296, archiveBytes(both));
    ASSERT_NE(bothRead, nullptr);
    EXPECT_EQ(describedText(*bothRead), "Info message Enum display Lobby Command\nAccountID: 0\nMessage: 5\n"
                                        "Arg1: (value integer 8)\nArg2: (value string \"three\")");

    LobbyCommand_InfoEnumMessage sent;
    sent.setArg2(3);
    LobbyCommand_InfoEnumMessage held;
    // This argument is there to be overwritten: the bytes read next mark the first argument as
    // absent, so it must become null and not keep "stale".
    held.setArg1("stale");
    BinaryStream stream;
    load(stream, archiveBytes(sent));
    ASSERT_TRUE(held.reconstructComponentFromData(stream));
    EXPECT_EQ(held.getArg1(), nullptr);
    ASSERT_NE(held.getArg2(), nullptr);
    EXPECT_EQ(held.getArg2()->getValueAsInteger(), 3);
    const std::unique_ptr<NetworkCommand> copy(held.clone());
    const auto& cloned = dynamic_cast<const LobbyCommand_InfoEnumMessage&>(*copy);
    EXPECT_EQ(cloned.getArg1(), nullptr);
    ASSERT_NE(cloned.getArg2(), nullptr);
    // Unequal pointers with equal content show that the clone has a value of its own, independent
    // of the lifetime of held.
    EXPECT_NE(cloned.getArg2(), held.getArg2());
    EXPECT_EQ(cloned.getArg2()->getValueAsInteger(), 3);
}

TEST_F(ChatCommandTest, StandingsAreShownAndStoredByPointsKeepingTies)
{
    Lobby tournament;
    tournament.setGroupID(60);
    tournament.setLobbyType(6);
    // Registered by address, so tournament must outlive the commands that are executed below.
    LobbyService::instance()->addLobby(&tournament);
    std::vector<int> roundsSignalled;
    // The signal is overloaded, so qOverload<int> is needed to pick the form that carries just the
    // group.
    QObject::connect(&tournament, qOverload<int>(&Lobby::changeTournamentStatus),
        [&roundsSignalled](int groupID) { roundsSignalled.push_back(groupID); });
    LobbyCommand_DisplayStats stats;
    stats.setGroupID(60);
    stats.setTournamentID(4);
    stats.setRound(2);
    stats.setMessage(19);
    stats.setDuration(120);
    // Players a to d with points 5, 9, 5 and 7.
    stats.addStanding(21, 22, 5);
    stats.addStanding(22, 21, 9);
    stats.addStanding(23, -1, 5);
    stats.addStanding(24, 0, 7);
    EXPECT_TRUE(stats.execute());
    // The three lists are players, opponents and points, sorted together from most points to
    // fewest: 22 with 9, 24 with 7, then 21 and 23 with 5 each. The tie keeps the order in which
    // the standings were added.
    EXPECT_EQ(takeActionTexts(),
        (std::vector<std::string>{"71 60 4 2 19 [22,24,21,23] [21,0,22,-1] [9,7,5,5]", "76 4 60 2 120"}));
    EXPECT_EQ(tournament.getRankedPlayers(), (std::vector<int32_t>{22, 24, 21, 23}));
    // The lobby's entry for a player pairs opponent and points, so sorting must not have separated
    // them: 23 still has -1 and 5.
    EXPECT_EQ(tournament.getStandingsEntry(23), (std::pair<int32_t, int32_t>{-1, 5}));
    EXPECT_EQ(tournament.getTournamentRound(), 2);
    EXPECT_EQ(roundsSignalled, (std::vector<int>{60}));
    ClientApplication* application = ClientApplication::instance();
    // The application keeps tournament, lobby and remaining seconds apart from the lobby object,
    // so they are checked on their own.
    EXPECT_EQ(application->getTournamentID(), 4);
    EXPECT_EQ(application->getTournamentLobbyID(), 60);
    EXPECT_EQ(application->getTournamentTimerSeconds(), 120);

    stats.setMessageArg("3");
    // Group 404 has no lobby to store the standings in, yet they are still shown. The notice's
    // argument comes last in the action.
    stats.setGroupID(404);
    EXPECT_TRUE(stats.execute());
    const std::vector<std::string> withArgument = takeActionTexts();
    // front() on an empty vector is undefined, so the test has to stop here if nothing was posted.
    ASSERT_FALSE(withArgument.empty());
    EXPECT_EQ(withArgument.front(), "71 404 4 2 19 [22,24,21,23] [21,0,22,-1] [9,7,5,5] 3");
    EXPECT_EQ(tournament.getTournamentRound(), 2);
}

TEST_F(ChatCommandTest, ServiceErrorsNeedTheirGroup)
{
    Lobby match;
    match.setGroupID(70);
    // Makes group 70 known to the service; without it the error below would fail as it does for
    // 404.
    LobbyService::instance()->addLobby(&match);
    LobbyCommand_GameServiceError error;
    error.setGroupID(70);
    error.setType(LobbyCommand_GameServiceError::kConnectionLostError);
    error.setExplanation("gone");
    EXPECT_TRUE(error.execute());
    // Group 70, type 4 for the lost connection, then the explanation.
    EXPECT_EQ(takeActionTexts(), (std::vector<std::string>{"26 70 4 gone"}));

    TemporaryLogDirectory logs;
    // Here an unknown group is a failure, unlike a chat text, which is dropped and still counts as
    // success.
    error.setGroupID(404);
    EXPECT_FALSE(error.executeSafely());
    EXPECT_TRUE(takeActionTexts().empty());
    // The first element spells out its type because the bare braces after it cannot supply one. 9
    // is no known type and must still give a readable line.
    for (const auto& [type, line] : {std::pair<int32_t, const char*>{2, "Connection Error"}, {4, "Game Lost Service Error"},
             {9, "INVALID Error"}}) {
        error.setType(type);
        const std::string text = describedText(error);
        // The type line ends the description without a line break, so the part from the last '\n'
        // onwards is exactly that line.
        EXPECT_EQ(text.substr(text.rfind('\n')), std::string("\nType of Error: ") + line);
    }
}

} // namespace
