/*
 * Checks the source that lists a room's matches and feeds them to a table, a canvas and an info
 * dialog. Matches are created as children of the room, and the room's signals tell the source what
 * changed; some changes show at once, others wait for the next pass of the event loop. Which
 * matches are visible and how they are sorted comes from the account's settings, so several tests
 * write those first. Cells are addressed by a property key rather than by column number.
 */
#include "common/kernel/hvlobbydatasource.h"
#include "common/kernel/hvsettingsobserver.h"
#include "common/ui/hvscreen.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvuserlistview.h"
#include "lobbysourcefixture.h"
#include "testsupport/assertions.h"

#include <QPushButton>

#include <functional>
#include <utility>

namespace {

// Records the single-element updates the source makes.
class RecordingLobbySource : public HVLobbyDataSource
{
public:
    using HVLobbyDataSource::HVLobbyDataSource;
    // Notes the call and passes it on, so the source still does its usual work while it is
    // watched.
    void updateElement(int elementId, int key) override
    {
        mUpdates.emplace_back(elementId, key);
        HVLobbyDataSource::updateElement(elementId, key);
    }
    // Pairs of element ID and column key, in the order of the calls.
    std::vector<std::pair<int, int>> mUpdates;
};

class LobbySourceTest : public LobbySourceFixture
{
protected:
    // A source of the room shown in a table that has been filled.
    std::unique_ptr<HVLobbyDataSource> tableSource(HVTableContainer& tables, int32_t lobbyID = kRoomID)
    {
        // The room is set before the table gets the source, and the events are processed so that
        // the table is filled on return. The table is given a bare pointer while the caller owns
        // the source. Callers declare the container first, so the source is destroyed before it.
        auto source = std::make_unique<HVLobbyDataSource>(nullptr, "lobbySource");
        source->setData(lobbyID);
        tables.setDataSource(source.get());
        tables.rebuild();
        processEvents();
        return source;
    }
};

TEST_F(LobbySourceTest, ColumnsKeysAndAlignments)
{
    const struct {
        const char* header;
        int key;
        int alignment;
    } columns[] = {
        {"ID#", 4018, 68},  {"Status", 4019, 68},    {"Title", 4006, 65},  {"Play Format", 4020, 68},
        {"Cur #", 4021, 68}, {"Max #", 4022, 68},    {"Type", 4023, 68},   {"Observers", 4012, 68},
        {"Host", 4024, 65}, {"Time", 4025, 68},      {"Password", 4026, 68}, {"Buddy", 4014, 68},
        {"Guild", 4015, 68},
    };
    HVTableContainer tables(nullptr);
    auto source = tableSource(tables);
    HVTable* table = tables.table();
    ASSERT_EQ(table->columnCount(), 13);
    // Moving a column in the header leaves the keys where they were.
    source->handleColumnMoved(0, 0, 5);
    // Checks the mapping in both directions, so that a key leads back to the column it came from
    // even after the header was rearranged.
    for (int column = 0; column < 13; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(table->horizontalHeaderItem(column)->text(), columns[column].header);
        EXPECT_EQ(source->keyForColumn(column), columns[column].key);
        EXPECT_EQ(source->columnForKey(columns[column].key), column);
        EXPECT_EQ(source->cellAlignment(columns[column].key), columns[column].alignment);
    }
    // Columns past either end give key 0. Key 4027 has a text, checked in the next test, but no
    // column, so its column is -1 and its alignment falls back to 65.
    EXPECT_EQ(source->keyForColumn(13), 0);
    EXPECT_EQ(source->keyForColumn(-1), 0);
    EXPECT_EQ(source->columnForKey(4027), -1);
    EXPECT_EQ(source->cellAlignment(4027), 65);
}

TEST_F(LobbySourceTest, MatchTexts)
{
    account(71, "Orla Vance");
    account(72, "Bram");
    account(73, "Cato");
    // The returned functions capture by value, because they are stored in the table of cases and
    // run long after the arguments given here are gone.
    const auto players = [](std::vector<int32_t> ids, std::vector<int32_t> observers) {
        return [=](Match& m) {
            for (int32_t id : ids)
                m.addMember(id, kPlayerRole);
            for (int32_t id : observers)
                m.addMember(id, kObserverRole);
        };
    };
    const auto property = [](int32_t key, ValueData value) {
        return [=](Match& m) { m.setFirstSetProperty(key, value); };
    };
    const auto nothing = [](Match&) {};
    // A count lists observers in brackets only if there are some: three players and two observers
    // give "3 (2)", one player alone gives "1". A time of 0 reads like no time at all. A type of 0
    // is "Invalid", while 7, outside the known types, is empty like an unset one. One list under
    // 4005 can answer several columns: {4, 2} gives "Yes" for both 4015 and 4026.
    const struct {
        int key;
        std::function<void(Match&)> setup;
        const char* expected;
    } cases[] = {
        {4019, nothing, "Waiting"},
        {4019, [](Match& m) { m.setStarted(true); }, "Started"},
        {4025, nothing, "No"},
        {4025, property(4017, integerValue(0)), "No"},
        {4025, property(4017, integerValue(45)), "45"},
        {4023, nothing, ""},
        {4023, property(4007, integerValue(0)), "Invalid"},
        {4023, property(4007, integerValue(1)), "Constructed"},
        {4023, property(4007, integerValue(2)), "Sealed"},
        {4023, property(4007, integerValue(3)), "Booster"},
        {4023, property(4007, integerValue(4)), "Other"},
        {4023, property(4007, integerValue(7)), ""},
        {4020, property(4009, integerValue(1)), "Standard"},
        {4020, property(4009, integerValue(2)), "Invalid"},
        {4020, nothing, ""},
        {4021, players({71, 72, 73}, {74, 75}), "3 (2)"},
        {4021, players({71}, {}), "1"},
        {4021, nothing, "0"},
        {4024, players({71, 72}, {}), "Orla Vance"},
        {4024, players({99}, {}), ""},
        {4024, nothing, ""},
        {4012, property(4005, integerListValue({3})), "Yes"},
        {4012, nothing, "No"},
        {4014, property(4005, integerListValue({1})), "Yes"},
        {4015, property(4005, integerListValue({4, 2})), "Yes"},
        {4026, property(4005, integerListValue({4, 2})), "Yes"},
        {4026, property(4005, integerListValue({1})), "No"},
        {4027, property(4010, integerValue(1)), "Single Match"},
        {4027, property(4010, integerValue(2)), "Two out of Three Match"},
        {4027, property(4010, integerValue(5)), "5"},
        {4022, property(4008, integerValue(4)), "4"},
        {4006, nothing, "Friday Duels"},
    };
    HVLobbyDataSource source(nullptr, "lobbySource");
    int32_t groupID = 500;
    for (const auto& each : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(each.key).arg(each.expected).toStdString());
        // Each case gets a match with an ID of its own, so no property or member of an earlier
        // case can leak into it.
        Match* match = child<Match>(++groupID, Lobby::kMatchType, "Friday Duels");
        each.setup(*match);
        EXPECT_EQ(source.getElementText(groupID, each.key), each.expected);
    }
    // An unknown match gives an empty text, whereas passing a null lobby breaks a precondition and
    // must raise the assertion.
    EXPECT_EQ(source.getElementText(9999, 4019), "");
    EXPECT_HV_ASSERT(source.lobbyText(nullptr, 4006), "lobby");
}

TEST_F(LobbySourceTest, TheIDCarriesTheServerOfAForeignMatch)
{
    setServerRegion(1);
    HVLobbyDataSource source(nullptr, "lobbySource");
    // The server's number sits in the bits from 29 upwards and the match's own number below them.
    // (2 << 29) | 812 is 1073742636, and the text shows 812 with the server's suffix. The second
    // match has no server bits and shows its bare number.
    const int32_t foreign = (2 << 29) | 812;
    child<Match>(foreign, Lobby::kMatchType);
    child<Match>(813, Lobby::kMatchType);
    EXPECT_EQ(source.getElementText(foreign, 4018), "812-DE");
    EXPECT_EQ(source.getElementText(813, 4018), "813");
}

TEST_F(LobbySourceTest, OtherServersMatchesHideWhileThePreferenceIsOff)
{
    setServerRegion(1);
    const int32_t foreign = (2 << 29) | 7;
    // This ID carries our own region, 1, while match 5 carries none. Both count as ours and stay
    // visible.
    const int32_t ours = (1 << 29) | 8;
    child<Match>(5, Lobby::kMatchType, "a");
    child<Match>(foreign, Lobby::kMatchType, "b");
    child<Match>(ours, Lobby::kMatchType, "c");
    mSettings.settings().writeAccountEntry("/prefs/crossweaveMatches", false);
    HVTableContainer tables(nullptr);
    auto source = tableSource(tables);
    EXPECT_EQ(columnTexts(*tables.table(), 2), QStringList({"a", "c"}));
    std::vector<int> ids;
    source->getSpriteElementIDs(ids);
    EXPECT_EQ(ids, std::vector<int>({5, ours}));
    EXPECT_FALSE(source->isElementVisible(foreign));

    mSettings.settings().writeAccountEntry("/prefs/crossweaveMatches", true);
    // The source already exists when the preference changes, so it has to be told. The table shows
    // the foreign match right after the notice, without a pass of the event loop.
    HVSettingsObserver::instance()->notifyPreferencesUpdated();
    EXPECT_EQ(columnTexts(*tables.table(), 2), QStringList({"a", "b", "c"}));
    ids.clear();
    source->getAllElementIDs(ids);
    EXPECT_EQ(ids, std::vector<int>({5, foreign, ours}));
}

TEST_F(LobbySourceTest, TheSortIsKeptPerLobbyAndAccount)
{
    registered(4);
    // The IDs are computed from the titles to be distinct: beta gets 640, Alpha 652 and gamma 655.
    // Their order differs from the alphabetical one, so a table sorted by ID would not pass for
    // one sorted by title.
    for (const char* title : {"beta", "Alpha", "gamma"})
        child<Match>(600 + static_cast<int>(std::string(title).size()) * 10 + title[0] % 7, Lobby::kMatchType,
                     title);
    {
        // The table and source live only in this block. The later ones are new and can know the
        // sort only from the settings.
        HVTableContainer tables(nullptr);
        auto source = tableSource(tables);
        // A click on the "Title" header, then one more that turns it round.
        source->sortByColumn(2, true, true);
        EXPECT_EQ(columnTexts(*tables.table(), 2), QStringList({"Alpha", "beta", "gamma"}));
        source->sortByColumn(2, false, true);
        EXPECT_EQ(columnTexts(*tables.table(), 2), QStringList({"gamma", "beta", "Alpha"}));
    }
    // The file keeps the direction as a number, which is how it is read
    // back after a restart.
    EXPECT_EQ(mSettings.settings().readAccountEntry("/lobby3/sortDir/"), QString("0"));
    // The column is kept by its key, 4006, and not by its position, 2.
    EXPECT_EQ(mSettings.settings().readAccountNumEntry("/lobby3/sortKey/", -1), 4006);
    // The settings are written out and their instance dropped, so the cases below read back what
    // was stored and not what was still in memory.
    HVSettings::syncInstance();
    HVSettings::deleteInstance();
    // The V in the header marks a descending sort. Another account in the same room and the same
    // account in another lobby show the plain header, since neither has a sort of its own.
    const struct {
        int32_t account;
        int32_t lobby;
        const char* header;
        QStringList titles;
    } cases[] = {
        {kMe, kRoomID, "Title V", {"gamma", "beta", "Alpha"}},
        {kMe + 1, kRoomID, "Title", {}},
        {kMe, 4, "Title", {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.header);
        HVSettings::setAccountID(each.account);
        HVTableContainer tables(nullptr);
        auto source = tableSource(tables, each.lobby);
        EXPECT_EQ(tables.table()->horizontalHeaderItem(2)->text(), each.header);
        // An empty list means that the rows are not compared, only the header.
        if (!each.titles.isEmpty()) {
            EXPECT_EQ(columnTexts(*tables.table(), 2), each.titles);
        }
    }
    // Back to the first account, whose stored sort is by title. Sorting by the fifth column
    // replaces it: the next table has the ascending mark there and none on the title.
    HVSettings::setAccountID(kMe);
    {
        HVTableContainer tables(nullptr);
        auto source = tableSource(tables);
        source->sortByColumn(4, true, true);
    }
    HVTableContainer tables(nullptr);
    auto source = tableSource(tables);
    EXPECT_EQ(tables.table()->horizontalHeaderItem(2)->text(), "Title");
    EXPECT_EQ(tables.table()->horizontalHeaderItem(4)->text(), "Cur # ^");
}

TEST_F(LobbySourceTest, ABurstOfParticipantChangesRefreshesEachMatchOnce)
{
    setServerRegion(1);
    mSettings.settings().writeAccountEntry("/prefs/crossweaveMatches", false);
    child<Match>(11, Lobby::kMatchType);
    child<Match>(12, Lobby::kMatchType);
    Match* leaving = child<Match>(13, Lobby::kMatchType);
    const int32_t foreign = (2 << 29) | 14;
    child<Match>(foreign, Lobby::kMatchType);
    RecordingLobbySource source(nullptr, "lobbySource");
    source.setData(kRoomID);
    // Seven signals for four matches. They are only collected here, and the event loop then makes
    // one update each for 11 and 12, in the order they were first named. The foreign match is
    // hidden and 13 is gone by then, so neither is updated.
    for (const int32_t id : {11, 12, 11, foreign, 13, 12, 11})
        mRoom->emitUpdateParticipantsFor(id);
    EXPECT_TRUE(source.mUpdates.empty());
    // The match is deleted while its update is still pending, so the source has to look the ID up
    // again when the update is made.
    delete leaving;
    processEvents();
    EXPECT_EQ(source.mUpdates, (std::vector<std::pair<int, int>>{{11, 4021}, {12, 4021}}));
    source.mUpdates.clear();
    // A signal after the flush has to schedule a new pass, and that pass must not repeat match 11
    // from the last one.
    mRoom->emitUpdateParticipantsFor(12);
    processEvents();
    EXPECT_EQ(source.mUpdates, (std::vector<std::pair<int, int>>{{12, 4021}}));
}

TEST_F(LobbySourceTest, EachVisibleMatchGetsATileOnTheCanvas)
{
    setServerRegion(1);
    mSettings.settings().writeAccountEntry("/prefs/crossweaveMatches", false);
    child<Match>(51, Lobby::kMatchType, "a");
    child<Match>((2 << 29) | 52, Lobby::kMatchType, "b");
    child<Match>(53, Lobby::kMatchType, "c");
    HVLobbyDataSource source(nullptr, "lobbySource");
    source.setData(kRoomID);
    HVCanvasContainer canvas(nullptr);
    canvas.buildCanvas();
    canvas.setScale(1.0f);
    canvas.setLayoutStrategy(HVDataSource::kFlowLayout);
    canvas.resize(600, 400);
    canvas.show();
    canvas.setDataSource(&source);
    canvas.rebuild();
    processEvents();
    // Only the visible matches have tiles, each of the same fixed size. The foreign match between
    // them is hidden by the preference and has none.
    for (const int32_t id : {51, 53}) {
        HVCanvasItem* tile = source.spriteForElement(id);
        ASSERT_NE(tile, nullptr) << id;
        EXPECT_EQ(tile->rtti(), 1003);
        EXPECT_EQ(tile->getRect().size(), QSize(169, 174));
    }
    EXPECT_EQ(source.spriteForElement((2 << 29) | 52), nullptr);
    // The canvas lets go of the source while both still exist.
    canvas.setDataSource(nullptr);
}

TEST_F(LobbySourceTest, MatchStateAndNewMatchesRefreshTheTable)
{
    Match* match = child<Match>(21, Lobby::kMatchType, "x");
    HVTableContainer tables(nullptr);
    auto source = tableSource(tables);
    EXPECT_EQ(columnTexts(*tables.table(), 1), QStringList({"Waiting"}));
    match->setStarted(true);
    // The signal names the match, and its cell is read again before the call returns, so no events
    // are processed before the check.
    mRoom->emitUpdateMatchState(21);
    EXPECT_EQ(columnTexts(*tables.table(), 1), QStringList({"Started"}));
    // A new match reaches the table in the next pass of the event loop.
    child<Match>(22, Lobby::kMatchType, "y");
    mRoom->emitUpdateChildren();
    EXPECT_EQ(columnTexts(*tables.table(), 2), QStringList({"x"}));
    processEvents();
    EXPECT_EQ(columnTexts(*tables.table(), 2), QStringList({"x", "y"}));
}

TEST_F(LobbySourceTest, TheSummaryCountsMatchesAndUsers)
{
    child<Match>(31, Lobby::kMatchType);
    child<Match>(32, Lobby::kMatchType);
    // A tournament counts as a match here, so the room reaches 3 with the two matches above. Its
    // two users are members with different roles.
    child(33, Lobby::kFirstTournamentType);
    mRoom->addMember(71, kGeneralRole);
    mRoom->addMember(72, kModeratorRole);
    Lobby* league = registered(8, Lobby::kLeagueType);
    league->setFirstSetProperty(Lobby::kTitleKey, stringValue("Spring League"));
    league->addMember(71, kPlayerRole);
    Lobby* untitled = registered(9, Lobby::kLeagueType);
    // A title that is stored as a number is not used, and the summary starts with the counts.
    untitled->setFirstSetProperty(Lobby::kTitleKey, integerValue(5));
    // The title comes from the service: the match panel's title shows its
    // brackets, it reads no tags of it.
    registered(10, Lobby::kLeagueType)->setFirstSetProperty(Lobby::kTitleKey, stringValue("<i>Cup</i>"));
    const struct {
        int32_t lobby;
        const char* summary;
    } cases[] = {
        {kRoomID, "Matches: 3 Users: 2"},
        {8, "Spring League: Matches: 0 Users: 1"},
        {9, "Matches: 0 Users: 0"},
        {10, "&lt;i&gt;Cup&lt;/i&gt;: Matches: 0 Users: 0"},
    };
    for (const auto& each : cases) {
        HVLobbyDataSource source(nullptr, "lobbySource");
        QString summary;
        // Connected before setData, because that call already emits the summary and a later
        // connection would miss it.
        QObject::connect(&source, &HVDataSource::summaryTextChanged, [&](const QString& text) { summary = text; });
        source.setData(each.lobby);
        EXPECT_EQ(summary, each.summary);
    }
    HVLobbyDataSource source(nullptr, "lobbySource");
    QString summary;
    QObject::connect(&source, &HVDataSource::summaryTextChanged, [&](const QString& text) { summary = text; });
    source.setData(kRoomID);
    child<Match>(34, Lobby::kMatchType);
    mRoom->emitUpdateChildren();
    // The summary follows the signal at once, although the table's rows wait for the event loop.
    EXPECT_EQ(summary, "Matches: 4 Users: 2");
}

TEST_F(LobbySourceTest, MatchInfoEscapesWhatItPutsIntoMarkup)
{
    account(71, "Orla <Vance>");
    account(72, "Bram");
    account(73, "Cato & Co");
    Match* match = child<Match>(41, Lobby::kMatchType, "Duel <b>& friends</b>");
    match->setFirstSetProperty(4009, integerValue(1));
    match->setFirstSetProperty(4010, integerValue(2));
    match->setFirstSetProperty(4017, integerValue(30));
    match->setFirstSetProperty(4007, integerValue(2));
    // The entries 3 and 2 become the two parts of the "Special" line, in that order.
    match->setFirstSetProperty(4005, integerListValue({3, 2}));
    match->addMember(71, kPlayerRole);
    match->addMember(72, kPlayerRole);
    match->addMember(73, kObserverRole);
    HVLobbyDataSource source(nullptr, "lobbySource");
    source.createGetElementInfoDialog(41);
    HVGenericDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogTitle(), "Match Info");
    // The angle brackets of the title are escaped so that they show as text between the label's
    // own bold tags. The ampersand is left as it is.
    EXPECT_EQ(dialog->findChild<HVLabel*>("infoLabel")->text(),
              "<b>Title</b>: Duel &lt;b&gt;& friends&lt;/b&gt;\n"
              "<b>Format</b>: Standard\n"
              "<b>Match Structure</b>: Two out of Three Match\n"
              "<b>Timed</b>: 30\n"
              "<b>Game Type</b>: Sealed\n"
              "<b>Special</b>: Allow Observers, Password Protected\n"
              "\n<b>Players</b>:\n");
    // Six lines, a blank one and the players' heading, at the dialog's width.
    EXPECT_EQ(drawnLines(*dialog->findChild<HVLabel*>("infoLabel"), 400), 7);
    auto* players = dialog->findChild<HVUserListView*>("userList");
    auto* observers = dialog->findChild<HVUserListView*>("obsList");
    ASSERT_NE(players, nullptr);
    ASSERT_NE(observers, nullptr);
    // The user lists show the names as they are, without escaping, so "Orla <Vance>" keeps its
    // brackets here.
    EXPECT_EQ(rowTexts(*players, 1), QStringList({"Orla <Vance>", "Bram"}));
    EXPECT_EQ(rowTexts(*observers, 1), QStringList({"Cato & Co"}));
    EXPECT_FALSE(players->showsStatusColours());
    EXPECT_EQ(players->height(), 100);
    closeDialogs();

    // A match without observers and without the list under 4005 gets neither an observer list nor
    // a "Special" line.
    Match* quiet = child<Match>(42, Lobby::kMatchType, "Quiet");
    quiet->addMember(72, kPlayerRole);
    source.createGetElementInfoDialog(42);
    dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<HVUserListView*>("obsList"), nullptr);
    EXPECT_FALSE(dialog->findChild<HVLabel*>("infoLabel")->text().contains("Special"));
    closeDialogs();

    // An ID that belongs to no match opens no dialog at all.
    source.createGetElementInfoDialog(4242);
    EXPECT_TRUE(openDialogs().empty());
}

TEST_F(LobbySourceTest, TheMatchInfoBelongsToItsScreenAndIsCentredOverIt)
{
    child<Match>(44, Lobby::kMatchType, "x");
    HVScreen screen(nullptr, "lobbyScreen");
    screen.resize(1024, 768);
    // With the screen at the origin, the dialog's position can be compared with the plain centring
    // sum, without an offset.
    screen.move(0, 0);
    HVLobbyDataSource source(nullptr, "lobbySource");
    source.setOwnerScreen(&screen);
    source.createGetElementInfoDialog(44);
    HVGenericDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &screen);
    // Half of the space left over goes to each side: a dialog 400 wide would stand at x = 312 on
    // this screen of 1024.
    const QSize size = dialog->sizeHint();
    EXPECT_EQ(dialog->pos(), QPoint((1024 - size.width()) / 2, (768 - size.height()) / 2));

    // A widget larger than the screen goes to its corner.
    QWidget large(&screen, Qt::Window);
    // Centring alone would give (1024 - 1200) / 2 = -88 and (768 - 900) / 2 = -66, which would
    // push the top left corner off the screen. Negative positions are therefore raised to 0.
    large.setFixedSize(1200, 900);
    screen.centerWidget(&large, false);
    EXPECT_EQ(large.pos(), QPoint(0, 0));
    closeDialogs();
}

TEST_F(LobbySourceTest, AClickOnOkClosesTheMatchInfo)
{
    child<Match>(43, Lobby::kMatchType, "x");
    HVLobbyDataSource source(nullptr, "lobbySource");
    source.createGetElementInfoDialog(43);
    HVGenericDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    auto* ok = dialog->findChild<QPushButton*>("leftbutton");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(dialog->findChild<QPushButton*>("closebutton")->isVisible());
    // Without a skin the button has no face, and so no size, to press.
    ok->setFixedSize(40, 20);
    click(*ok);
    // The click itself has to close the dialog, so closeDialogs is not called here.
    EXPECT_TRUE(openDialogs().empty());
}

} // namespace
