/*
 * Checks how a tournament data source turns lobbies into table cells, summary texts and
 * information dialogs. The tests build lobbies under the fixture's room, set numbered properties,
 * standings or members on them, and then ask the source for a text by lobby id and key, or show it
 * through a table container. What a key yields depends on the lobby type: type 5 lobbies read as
 * gathering ones and take their people from the members, while types 6 to 8 take them from the
 * standings. Tests that need rows or change signals must call setData with the room first; plain
 * text lookups work without it.
 */
#include "common/kernel/hvtournamentdatasource.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/property/collectionitem.h"
#include "common/widgets/hvtournamentlistview.h"
#include "lobbysourcefixture.h"
#include "testsupport/assertions.h"

#include <string>
#include <utility>

namespace {

// Notes each element update and then passes it on to the base class, so the source behaves as
// usual while a test can compare the exact order of updates.
class RecordingTournamentSource : public HVTournamentDataSource
{
public:
    using HVTournamentDataSource::HVTournamentDataSource;
    void updateElement(int elementId, int key) override
    {
        mUpdates.emplace_back(elementId, key);
        HVTournamentDataSource::updateElement(elementId, key);
    }
    std::vector<std::pair<int, int>> mUpdates;
};

class TournamentSourceTest : public LobbySourceFixture
{
protected:
    // A tournament of the type with the standings (account, state, points).
    Lobby* tournament(int32_t groupID, int32_t type, const std::vector<LobbyStanding>& standings = {})
    {
        // With 4007 and 4009 both at 1 the title reads "Cup Constructed Standard (1 vs. 1)"; tests
        // overwrite these properties to reach the other wordings.
        Lobby* lobby = child(groupID, type, "Cup");
        lobby->setFirstSetProperty(4007, integerValue(1));
        lobby->setFirstSetProperty(4009, integerValue(1));
        lobby->setStandings(standings);
        return lobby;
    }

    // Built without a parent, so it belongs to the test object and is still alive while TearDown
    // closes the dialogs it opened.
    HVTournamentDataSource mSource{nullptr, "tournamentSource"};
};

TEST_F(TournamentSourceTest, ColumnsKeysAndAlignments)
{
    const struct {
        const char* header;
        int key;
        int alignment;
    } columns[] = {
        {"ID#", 4018, 68},        {"Title", 4031, 65},           {"Status", 4028, 68},    {"Cur #", 4021, 68},
        {"Max #", 4022, 68},      {"Time", 4025, 68},            {"K", 4047, 68},         {"Prize Pool", 4048, 68},
        {"Prize Structure", 4049, 68}, {"Structure", 4051, 68}, {"Rounds", 4050, 68},    {"Participants", 4058, 65},
    };
    // The source gets its room before the container takes it over, so the header is built from a
    // source that already has its data.
    mSource.setData(kRoomID);
    HVTableContainer tables(nullptr);
    tables.setDataSource(&mSource);
    ASSERT_EQ(tables.table()->columnCount(), 12);
    for (int column = 0; column < 12; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(tables.table()->horizontalHeaderItem(column)->text(), columns[column].header);
        EXPECT_EQ(mSource.keyForColumn(column), columns[column].key);
        EXPECT_EQ(mSource.columnForKey(columns[column].key), column);
        EXPECT_EQ(mSource.cellAlignment(columns[column].key), columns[column].alignment);
    }
    // The two lookups fail differently: a column past the last one gives key 0, while a key
    // without a column gives -1, as 0 is a real column there.
    EXPECT_EQ(mSource.keyForColumn(12), 0);
    EXPECT_EQ(mSource.columnForKey(4019), -1);
    // Keys that have no column still get an alignment, the same 65 that the title and participants
    // columns use.
    EXPECT_EQ(mSource.cellAlignment(4006), 65);
    EXPECT_EQ(mSource.cellAlignment(4052), 65);
}

TEST_F(TournamentSourceTest, StatusByTypeAndPhase)
{
    // Type 5 waits whatever its phase and round say. Type 6 goes by the round alone, where -1
    // means finished. Types 7 and 8 go by the phase first: up to 0 is previewing, 1 to 3 drafting,
    // 4 deck building, and at 5 the round decides, so {7, 5, 3} gives "Round 3" and {8, 5, -1}
    // gives "Finished".
    const struct {
        int32_t type;
        int32_t phase;
        int32_t round;
        const char* status;
    } cases[] = {
        {5, 6, 3, "Waiting"},   {6, 0, 2, "Round 2"},    {6, 0, -1, "Finished"},  {8, 0, 1, "Previewing"},
        {7, -1, 1, "Previewing"}, {7, 1, 1, "Drafting"}, {7, 2, 1, "Drafting"},   {8, 3, 0, "Drafting"},
        {7, 4, 1, "Deck building"}, {7, 5, 3, "Round 3"}, {8, 5, -1, "Finished"},
    };
    int32_t groupID = 700;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.status);
        // Counting up before use gives each case a lobby id of its own, from 701 to 711, since the
        // earlier lobbies stay registered during the loop.
        Lobby* lobby = tournament(++groupID, each.type);
        lobby->setSubState(each.phase);
        lobby->setTournamentRound(each.round);
        EXPECT_EQ(mSource.getElementText(groupID, 4028), each.status);
    }
}

TEST_F(TournamentSourceTest, TitlesIndentRunningTournaments)
{
    // Type 5 stands flush left, while types 6 and 7 get six leading spaces.
    tournament(801, 5);
    tournament(802, 6);
    // An empty title must not leave its separating space behind, and 4007 at 3 adds no game type
    // word, so what remains is "Standard (1 vs. 1)".
    Lobby* draft = tournament(803, 5);
    draft->setFirstSetProperty(4007, integerValue(3));
    draft->setFirstSetProperty(Lobby::kTitleKey, stringValue(""));
    Lobby* sealed = tournament(804, 7);
    sealed->setFirstSetProperty(4007, integerValue(2));
    sealed->setFirstSetProperty(4009, integerValue(2));
    const struct {
        int32_t groupID;
        const char* title;
    } cases[] = {
        {801, "Cup Constructed Standard (1 vs. 1)"},
        {802, "      Cup Constructed Standard (1 vs. 1)"},
        {803, "Standard (1 vs. 1)"},
        {804, "      Cup Sealed Invalid (1 vs. 1)"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(mSource.getElementText(each.groupID, 4031), each.title) << each.groupID;
}

TEST_F(TournamentSourceTest, ParticipantsWithPointsAndPairings)
{
    // Account 99 is deliberately not set up, which shows what becomes of a participant whose name
    // is unknown.
    account(71, "A");
    account(72, "B");
    account(73, "C");
    account(74, "D");
    account(75, "E");
    tournament(811, 6, {{71, 72, 10}, {72, 71, 8}});
    // The second number of a standing is the opponent's account when positive; -1 reads as a bye,
    // -2 as an invalid deck, -3 as dropped, and 0 adds nothing after the points. Account 99 keeps
    // its place with an empty name, which leaves two spaces before "(2pts.)".
    tournament(812, 7, {{73, -1, 6}, {74, -2, 3}, {75, -3, 1}, {71, 0, 0}, {99, 0, 2}});
    // The standing given here must not show, because a gathering tournament lists its members
    // instead. The nameless 99 is left out of the text but still counted: players 73 and 99 with
    // observer 74 give "C, D" and "2 (1)".
    Lobby* gathering = tournament(813, 5, {{71, 72, 10}});
    gathering->addMember(73, kPlayerRole);
    gathering->addMember(99, kPlayerRole);
    gathering->addMember(74, kObserverRole);
    const struct {
        int32_t groupID;
        const char* participants;
        const char* count;
    } cases[] = {
        {811, "A (10pts. playing B), B (8pts. playing A), ", "2"},
        {812, "C (6pts. Bye), D (3pts. Invalid Deck), E (1pts. Dropped), A (0pts.),  (2pts.), ", "5"},
        {813, "C, D", "2 (1)"},
    };
    // For running tournaments the count is the number of standings, nameless ones included, so 812
    // gives 5. Their text also ends with a separator, which the member list of 813 does not.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.groupID);
        EXPECT_EQ(mSource.getElementText(each.groupID, 4058), each.participants);
        EXPECT_EQ(mSource.getElementText(each.groupID, 4021), each.count);
    }
}

TEST_F(TournamentSourceTest, TextsTheTournamentChanges)
{
    // A tournament shows property 4053 as its ID and stays blank without it, as 822 does; the
    // plain room 823 shows its lobby id instead.
    Lobby* running = tournament(821, 6);
    running->setFirstSetProperty(4053, integerValue(77));
    running->setFirstSetProperty(4051, stringValue("swiss rounds"));
    Lobby* booster = tournament(822, 8);
    booster->setFirstSetProperty(4007, integerValue(3));
    // The first letter of 4051 is raised to a capital, so an empty value is the edge case: there
    // is no letter to raise and the text has to stay empty.
    Lobby* room = child(823, Lobby::kGeneralRoomType, "Room");
    room->setFirstSetProperty(4051, stringValue(""));
    const struct {
        int32_t groupID;
        int key;
        const char* text;
    } cases[] = {
        {821, 4018, "77"},         {822, 4018, ""},          {823, 4018, "823"}, {821, 4051, "Swiss rounds"},
        {823, 4051, ""},           {821, 4023, "Constructed"}, {822, 4023, ""},  {821, 4019, "Waiting"},
        {821, 4006, "Cup"},
    };
    // Key 4019 has no column but still has a text of its own: "Waiting" for 821, where the status
    // key 4028 would give "Round 0" for a type 6 lobby in round 0.
    for (const auto& each : cases)
        EXPECT_EQ(mSource.getElementText(each.groupID, each.key), each.text) << each.groupID << " " << each.key;
    EXPECT_HV_ASSERT(mSource.lobbyText(nullptr, 4028), "lobby");
}

TEST_F(TournamentSourceTest, TheTableListsTournamentsOnlyAndCountsUsers)
{
    account(71, "A");
    tournament(831, 6, {{71, 0, 4}});
    tournament(832, 5);
    // The match is filed under the same room as the two tournaments, yet the column checks below
    // expect two rows.
    child<Match>(833, Lobby::kMatchType, "a match");
    mRoom->addMember(71, kGeneralRole);
    QString summary;
    // Connected before setData because the first summary is sent during that call; a later
    // connection would miss "Users: 1".
    QObject::connect(&mSource, &HVDataSource::summaryTextChanged, [&](const QString& text) { summary = text; });
    mSource.setData(kRoomID);
    EXPECT_EQ(summary, "Users: 1");
    HVTableContainer tables(nullptr);
    tables.setDataSource(&mSource);
    tables.rebuild();
    processEvents();
    EXPECT_EQ(columnTexts(*tables.table(), 2), QStringList({"Round 0", "Waiting"}));
    EXPECT_EQ(columnTexts(*tables.table(), 11), QStringList({"A (4pts.), ", ""}));

    // The table is read again without running the event loop, so a round change has to reach the
    // status cell at once, unlike the participant changes that are gathered up for later.
    LobbyService::instance()->getLobby(831)->setTournamentRound(-1);
    EXPECT_EQ(columnTexts(*tables.table(), 2), QStringList({"Finished", "Waiting"}));

    // The count follows the room's members as they come and go.
    mRoom->addMember(72, kGeneralRole);
    mRoom->emitUpdateParticipants();
    EXPECT_EQ(summary, "Users: 2");
    // Observers count as users too, and this time the change is announced through the children
    // signal, which has to refresh the count just as the participants signal does.
    mRoom->addMember(73, kObserverRole);
    mRoom->emitUpdateChildren();
    EXPECT_EQ(summary, "Users: 3");
}

TEST_F(TournamentSourceTest, AnUnknownLobbyIsRefused)
{
    // No lobby is registered under 4711, so setData has to stop at its assertion rather than go on
    // without a room.
    EXPECT_HV_ASSERT(mSource.setData(4711), "lobby");
}

TEST_F(TournamentSourceTest, ParticipantChangesAreCoalesced)
{
    tournament(841, 5);
    tournament(842, 6);
    Lobby* gone = tournament(843, 6);
    RecordingTournamentSource source(nullptr, "tournamentSource");
    source.setData(kRoomID);
    // Five signals name three lobbies. Repeats must collapse into one entry at the place of the
    // first mention, which leaves 842, 841, 843.
    for (const int32_t id : {842, 841, 842, 843, 841})
        mRoom->emitUpdateParticipantsFor(id);
    // Deleted while its update is still pending: the deferred pass has to skip 843, which is why
    // that id is absent from the expected list.
    delete gone;
    // Nothing may be updated inside the signal itself; the work waits for the event loop. In the
    // first pass the running 842 refreshes 4058 alone, while the gathering 841 refreshes 4021 as
    // well. The second pass then refreshes 4021 for both.
    EXPECT_TRUE(source.mUpdates.empty());
    processEvents();
    // The participants pass, then the user-info pass of the lobby source.
    EXPECT_EQ(source.mUpdates,
              (std::vector<std::pair<int, int>>{{842, 4058}, {841, 4021}, {841, 4058}, {842, 4021}, {841, 4021}}));
}

TEST_F(TournamentSourceTest, TournamentInfoOfARunningTournament)
{
    // The angle brackets would be taken for markup in rich text, so this name shows that the
    // player list gives it back unchanged.
    account(71, "Ann <1>");
    account(72, "Bo");
    Lobby* lobby = tournament(851, 6, {{71, 72, 10}, {72, -2, 8}});
    lobby->setFirstSetProperty(Lobby::kTitleKey, stringValue("Cup & Co"));
    lobby->setFirstSetProperty(4010, integerValue(1));
    lobby->setFirstSetProperty(4050, integerValue(5));
    lobby->setFirstSetProperty(4005, integerListValue({1, 4}));
    mSource.createGetElementInfoDialog(851);
    HVGenericDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogTitle(), "Tournament Info");
    // Kept for the next dialog, whose text must be this one plus the limits line. The wide gap
    // after the title label is one space followed by the six-space indent of a running tournament.
    const QString withoutLimits = dialog->findChild<HVLabel*>("infoLabel")->text();
    EXPECT_EQ(withoutLimits,
              "<b>Title</b>:       Cup & Co Constructed Standard (1 vs. 1)\n"
              "<b>Format</b>: Standard\n"
              "<b>Match Structure</b>: Single Match\n"
              "<b>Rounds</b>: 5\n"
              "<b>Timed</b>: No\n"
              "<b>Game Type</b>: Constructed\n"
              "<b>Special</b>: Buddies Only\n");
    ASSERT_NE(dialog->findChild<HVLabel*>("players"), nullptr);
    auto* list = dialog->findChild<HVTournamentListView*>("userList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->height(), 190);
    EXPECT_EQ(list->headerItem()->text(3), "Status");
    EXPECT_EQ(rowTexts(*list, 1), QStringList({"Ann <1>", "Bo"}));
    EXPECT_EQ(rowTexts(*list, 2), QStringList({"10", "8"}));
    EXPECT_EQ(rowTexts(*list, 3), QStringList({"Playing Bo", "Invalid Deck"}));
    // The dialog has to be gone before the next one opens, since onlyDialog returns null when two
    // are visible.
    closeDialogs();

    // The entry limits, when there are any, close the text.
    lobby->setEntryLimits({"Restricted", "At least 3 active premier points"});
    mSource.createGetElementInfoDialog(851);
    dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<HVLabel*>("infoLabel")->text(),
              withoutLimits + "<b>Limits:</b>: Restricted, At least 3 active premier points.\n");
    closeDialogs();

    // Round -1 ends the tournament. The fourth column then changes from the pairing to the place,
    // so 10 points give "1" and 8 points give "2".
    lobby->setTournamentRound(-1);
    mSource.createGetElementInfoDialog(851);
    dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    list = dialog->findChild<HVTournamentListView*>("userList");
    EXPECT_EQ(list->headerItem()->text(3), "Standings");
    EXPECT_EQ(rowTexts(*list, 3), QStringList({"1", "2"}));
}

// The entry fee's counts are those of the user's collection, whose
// reference the dialog gives back once it has them.
TEST_F(TournamentSourceTest, TournamentInfoOfAGatheringTournamentShowsItsEntryFee)
{
    account(71, "Ann");
    account(72, "Bo");
    // The collection below carries the current account's number both as its id and as its owner,
    // which ties it to the user whose copies the dialog shows.
    ClientApplication::instance()->setCurrentAccount(kMe);
    auto* owned = new CollectionData;
    owned->setCollectionID(std::to_string(kMe));
    owned->setOwnerAccountID(kMe);
    owned->itemFor(1001).setQuantityOwned(1);
    ASSERT_TRUE(CollectionDB::instance()->addToCache(owned));
    Lobby* lobby = tournament(861, 5);
    // The card of the fee is the one the user holds a single copy of. The 2 set under 4056 differs
    // from that on purpose, so a "1" in the list can come from the collection alone.
    lobby->setFirstSetProperty(4055, integerListValue({1001}));
    lobby->setFirstSetProperty(4056, integerListValue({2}));
    lobby->addMember(71, kPlayerRole);
    lobby->addMember(72, kPlayerRole);
    mSource.createGetElementInfoDialog(861);
    HVGenericDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    // Both kinds of list are named "userList", so the class tells them apart: a gathering
    // tournament shows its members in a plain user list, without points or pairings.
    EXPECT_EQ(dialog->findChild<HVTournamentListView*>("userList"), nullptr);
    auto* list = dialog->findChild<HVUserListView*>("userList");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->showsStatusColours());
    EXPECT_EQ(rowTexts(*list, 1), QStringList({"Ann", "Bo"}));
    auto* fee = dialog->findChild<QTreeWidget*>("entryFeeList");
    ASSERT_NE(fee, nullptr);
    EXPECT_EQ(rowTexts(*fee, 1), QStringList{"1"}) << "the user's copies";
    EXPECT_EQ(owned->getReferenceCount(), 1) << "the dialog gave its reference back";
    // Gives up the last counted reference, so the pointer must not be used after this line.
    EXPECT_TRUE(CollectionDB::instance()->releaseCollection(owned));
    EXPECT_EQ(dialog->findChild<QTreeWidget*>("entryChoiceList"), nullptr);
    closeDialogs();

    // A lobby that is no tournament still gets its dialog from this source, under the match title.
    Match* match = child<Match>(862, Lobby::kMatchType, "just a match");
    match->addMember(72, kPlayerRole);
    mSource.createGetElementInfoDialog(862);
    dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogTitle(), "Match Info");
}

} // namespace
