/*
 * Checks the texts, Info dialogs and canvas tiles that two data sources make from lobby elements.
 * A test builds matches or tournaments as children in the fixture, sets numbered properties on
 * them, and asks a source for the text of an element by group ID and key. The dialog tests open an
 * Info dialog through the source, read its labels and lists by object name, and close it before
 * opening the next. The two sources read the same property numbers differently, so their tables of
 * expected texts are kept apart and must not be merged.
 */
#include "client/kernel/vxlobbydatasource.h"
#include "client/kernel/vxstyle.h"
#include "client/kernel/vxtournamentdatasource.h"
#include "common/kernel/lobbysourcefixture.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvuserlistview.h"
#include "rules/property/vxmapdb.h"
#include "testsupport/assertions.h"
#include "testsupport/bundledcontent.h"
#include "testsupport/contexttranslator.h"
#include "testsupport/inkrect.h"
#include "testsupport/messagecapture.h"
#include "testsupport/screenshot.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QImage>

#include <functional>

namespace {

// The one map ID the database can resolve here; the tables use it for the found case and 4 for the
// missing one.
constexpr int32_t kKnownMap = 10777;

// Adds one known map to the lobby fixture. Its name holds angle brackets, so a test can tell plain
// text, where they stay as they are, from label markup, where they must be escaped.
class VXLobbySourceTest : public LobbySourceFixture
{
protected:
    void SetUp() override
    {
        LobbySourceFixture::SetUp();
        auto* map = new Map;
        map->setID(kKnownMap);
        map->setName("Twin <Rings>");
        VXMapDB::instance().addToCache(map);
    }
    void TearDown() override
    {
        // The map sits in a shared instance that outlives the test, so it is taken out here,
        // before the base fixture goes, or later tests would still find it.
        VXMapDB::instance().removeMap(kKnownMap);
        LobbySourceFixture::TearDown();
    }

    // A match whose first property set holds the values.
    Match* match(int32_t groupID, const std::vector<std::pair<int32_t, ValueData>>& values,
                 const std::string& title = "Friday Duels")
    {
        // The default title is what the row for key 4006 expects, so changing it breaks that row.
        // With an empty list no property is set, which is how the absent-value rows are made.
        Match* lobby = child<Match>(groupID, Lobby::kMatchType, title);
        for (const auto& [key, value] : values)
            lobby->setFirstSetProperty(key, value);
        return lobby;
    }
};

TEST_F(VXLobbySourceTest, MatchTextsOfTheGame)
{
    // Each row sets the values on a fresh match and asks for the text of key. The key asked for
    // can differ from the property read: 4020 reads 4009, 4025 reads 627 and 4027 reads 4010. For
    // 627, 1030 gives 1030 - 1000 = 30 seconds per turn, yet 1000 and 2000 themselves count as
    // minutes; 2001 to 2003 have fixed texts, and 2004 or a negative gives an empty one. An absent
    // 4009 gives an empty text but 0 gives Invalid. A map ID held as a string is not found, even
    // with the right digits.
    const struct {
        int key;
        std::vector<std::pair<int32_t, ValueData>> values;
        const char* expected;
    } cases[] = {
        {4019, {}, "Waiting"},
        {4020, {}, ""},
        {4020, {{4009, integerValue(0)}}, "Invalid"},
        {4020, {{4009, integerValue(1)}}, "Standard"},
        {4020, {{4009, integerValue(20001)}}, "Firstlight Block"},
        {4020, {{4009, integerValue(20005)}}, "Invalid"},
        {4025, {}, "No"},
        {4025, {{627, integerValue(0)}}, "No"},
        {4025, {{627, integerValue(1030)}}, "30s per Turn"},
        {4025, {{627, integerValue(1001)}}, "1s per Turn"},
        {4025, {{627, integerValue(45)}}, "45m Chess Clock"},
        {4025, {{627, integerValue(1000)}}, "1000m Chess Clock"},
        {4025, {{627, integerValue(2000)}}, "2000m Chess Clock"},
        {4025, {{627, integerValue(2001)}}, "70s/15s/5m Tourney Clock"},
        {4025, {{627, integerValue(2002)}}, "85s/25s/4m Tourney Clock"},
        {4025, {{627, integerValue(2003)}}, "90s/30s/4m Tourney Clock"},
        {4025, {{627, integerValue(2004)}}, ""},
        {4025, {{627, integerValue(-5)}}, ""},
        {24053, {}, ""},
        {24053, {{24053, integerValue(kKnownMap)}}, "Twin <Rings>"},
        {24053, {{24053, integerValue(4)}}, "Unknown"},
        {24053, {{24053, stringValue("10777")}}, "Unknown"},
        {24069, {{24069, integerValue(12)}}, "12"},
        {4027, {{4010, integerValue(2)}}, "Two out of Three Match"},
        {4006, {}, "Friday Duels"},
    };
    VXLobbyDataSource source(nullptr, nullptr);
    int32_t groupID = 500;
    for (const auto& each : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(each.key).arg(each.expected).toStdString());
        // The ID is raised before use, so the first row gets 501 and no row sees properties left
        // by an earlier one.
        match(++groupID, each.values);
        EXPECT_EQ(source.getElementText(groupID, each.key), each.expected);
    }
    // Started is a state of the match and not a property, so it cannot be a row of the table.
    match(++groupID, {})->setStarted(true);
    EXPECT_EQ(source.getElementText(groupID, 4019), "Started");
    // A map the database lacks is written to the debug output by its value.
    for (const auto& [map, line] : {std::pair{integerValue(4), "couldn't get map 4"},
                                    std::pair{stringValue("10777"), "couldn't get map 10777"}}) {
        match(++groupID, {{24053, map}});
        // The capture begins after the match is built, and comparing with a list of one line also
        // fails if the message is written twice.
        MessageCapture messages;
        source.getElementText(groupID, 24053);
        EXPECT_EQ(messages.texts(), std::vector<std::string>{line});
    }
    // A null lobby is a broken precondition: it must raise the assertion, not yield an empty text.
    EXPECT_HV_ASSERT(source.lobbyText(nullptr, 4020), "lobby");
}

TEST_F(VXLobbySourceTest, TournamentFormatsAndClocks)
{
    // The same keys as for matches, with other codes and limits. Format 20005 is Standard here but
    // Invalid for a match, Firstlight Block is 20006 instead of 20001, and an absent format reads
    // Invalid instead of empty. Seconds start at 1000, which gives 0 sec, while 999 is still
    // minutes. A clock stored as a string is shown unchanged.
    const struct {
        int key;
        std::vector<std::pair<int32_t, ValueData>> values;
        const char* expected;
    } cases[] = {
        {4020, {}, "Invalid"},
        {4020, {{4009, integerValue(1)}}, "Standard"},
        {4020, {{4009, integerValue(20005)}}, "Standard"},
        {4020, {{4009, integerValue(20006)}}, "Firstlight Block"},
        {4020, {{4009, integerValue(20007)}}, "Emberline Block"},
        {4020, {{4009, integerValue(20008)}}, "Starters Only"},
        {4020, {{4009, integerValue(20009)}}, "Invalid"},
        {4025, {{627, integerValue(1000)}}, "0 sec classic clock"},
        {4025, {{627, integerValue(1030)}}, "30 sec classic clock"},
        {4025, {{627, integerValue(999)}}, "999 minute chess clock"},
        {4025, {}, "No"},
        {4025, {{627, stringValue("soon")}}, "soon"},
    };
    VXTournamentDataSource source(nullptr, nullptr);
    int32_t groupID = 700;
    for (const auto& each : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(each.key).arg(each.expected).toStdString());
        Lobby* tournament = child(++groupID, Lobby::kFirstTournamentType, "Cup");
        for (const auto& [key, value] : each.values)
            tournament->setFirstSetProperty(key, value);
        EXPECT_EQ(source.getElementText(groupID, each.key), each.expected);
    }
    // Other texts stay the platform's.
    HVTournamentDataSource platform(nullptr, nullptr);
    // groupID still names the last tournament of the table. The expected texts come from the base
    // class at run time, so this holds whatever its wording is.
    for (const int key : {4018, 4031, 4021, 4022})
        EXPECT_EQ(source.getElementText(groupID, key), platform.getElementText(groupID, key)) << key;

    // The Tournament Info shows the game's format and clock.
    Lobby* cup = child(++groupID, Lobby::kFirstTournamentType, "Cup");
    cup->setFirstSetProperty(4009, integerValue(20006));
    cup->setFirstSetProperty(627, integerValue(1030));
    source.createGetElementInfoDialog(groupID);
    HVGenericDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    const QString info = dialog->findChild<HVLabel*>("infoLabel")->text();
    EXPECT_TRUE(info.contains("<b>Format</b>: Firstlight Block\n")) << info.toStdString();
    EXPECT_TRUE(info.contains("<b>Timed</b>: 30 sec classic clock\n")) << info.toStdString();
    // The first dialog must be gone before the next is opened, since onlyDialog is asked again
    // below.
    closeDialogs();

    // In the client's style, faces and skin, its last line, the entry
    // limits, stands whole in its label.
    ASSERT_TRUE(useBundledPicturesAndFaces(VEXHALL_BUNDLED_STORES));
    VXStyle style;
    cup->setEntryLimits({"Restricted", "At least 3 active premier points"});
    source.createGetElementInfoDialog(groupID);
    dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    // Qt does layout through posted events, and handling one can post another, so a few passes run
    // before the label's height is read.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    auto* label = dialog->findChild<HVLabel*>("infoLabel");
    ASSERT_TRUE(label->text().endsWith("<b>Limits:</b>: Restricted, At least 3 active premier points.\n"))
        << label->text().toStdString();
    // Lays the text out again with the label's own font, alignment and width, in a height of 1000
    // that leaves room for the lines to run past the label.
    const QRect laid = HVTextEngine::instance()->boundingRect(label->text(), label->fontSize(), label->fontFace(),
                                                           label->textAlignment(), QRect(0, 0, label->width(), 1000));
    // QRect's bottom is the last row inside the rectangle, hence the 1: text laid from 0 to 119
    // needs a height of 120.
    EXPECT_GE(label->height(), laid.bottom() + 1) << "the last line is cut";
    const QImage shown = label->grab().toImage();
    const QRect ink = inkAgainstCorner(shown);
    ASSERT_FALSE(ink.isEmpty()) << "no text written";
    // A label that is tall enough may still not have painted its last line, so the pixels are
    // checked too. With a laid bottom of 119 the lowest ink must reach row 115 or below.
    EXPECT_GE(ink.bottom(), laid.bottom() - 4) << "the limits' line is not drawn";
    EXPECT_TRUE(saveScreenshot(dialog->window()->grab().toImage(), "tournament_info_limits"));
    closeDialogs();
}

// The Match Info's title, special words and observers' heading are the game's
// texts; the dialog is unnamed and its lists take the room left.
TEST_F(VXLobbySourceTest, MatchInfoTextsAreTheGamesAndItsListsStretch)
{
    account(71, "Orla");
    account(73, "Cato");
    Match* duel = match(41, {{4005, integerListValue({3, 2})}}, "Duel");
    duel->addMember(71, kPlayerRole);
    duel->addMember(73, kObserverRole);
    match(42, {}, "Open")->setStarted(true);
    VXLobbyDataSource source(nullptr, nullptr);
    {
        // The translator puts the translation context before each text, which shows the class a
        // text comes from: Waiting is looked up under the game's class, Started under the
        // platform's. The dialog is built inside this block, and its labels keep the marked texts
        // after the translator is gone.
        ContextTranslator translator;
        source.createGetElementInfoDialog(41);
        EXPECT_EQ(source.getElementText(41, 4019), "VXLobbyDataSource|Waiting");
        EXPECT_EQ(source.getElementText(42, 4019), "HVLobbyDataSource|Started");
    }
    HVGenericDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->objectName().isEmpty());
    const QString info = dialog->findChild<HVLabel*>("infoLabel")->text();
    EXPECT_TRUE(info.contains("VXLobbyDataSource|Allow Observers")) << info.toStdString();
    EXPECT_EQ(dialog->findChild<HVLabel*>("observersLabel")->text(), "<b>VXLobbyDataSource|Observers: </b>");
    EXPECT_EQ(dialog->dialogTitle(), QString("VXLobbyDataSource|Match Info"));
    for (const char* name : {"userList", "obsList"}) {
        auto* list = dialog->findChild<HVUserListView*>(name);
        ASSERT_NE(list, nullptr) << name;
        auto* column = qobject_cast<QBoxLayout*>(list->parentWidget()->layout());
        ASSERT_NE(column, nullptr);
        // indexOf gives -1 if the list is not directly in this layout, and stretch then returns
        // -1, so a list moved elsewhere fails here as well.
        EXPECT_EQ(column->stretch(column->indexOf(list)), 1) << name;
    }
    closeDialogs();
}

TEST_F(VXLobbySourceTest, MatchInfoWithMapTurnAndObservers)
{
    account(71, "Orla <Vance>");
    account(72, "Bram");
    account(73, "Cato & Co");
    // The title carries markup and the names carry angle brackets and an ampersand. The info label
    // must show them escaped, while the list rows below keep the raw characters.
    Match* full = match(41,
                        {{4009, integerValue(1)},
                         {4010, integerValue(1)},
                         {627, integerValue(1030)},
                         {4007, integerValue(1)},
                         {4005, integerListValue({3, 2})},
                         {24053, integerValue(kKnownMap)},
                         {24069, integerValue(7)}},
                        "<font size=\"40\">Duel</font>");
    account(74, "zora");
    account(75, "Abel");
    full->addMember(71, kPlayerRole);
    full->addMember(72, kPlayerRole);
    // Observers join as zora, Cato, Abel, so the sorted result cannot come from the order of
    // joining. The players join as Orla, Bram, which sorting would reverse.
    full->addMember(74, kObserverRole);
    full->addMember(73, kObserverRole);
    full->addMember(75, kObserverRole);
    VXLobbyDataSource source(nullptr, nullptr);
    source.createGetElementInfoDialog(41);
    HVGenericDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogTitle(), "Match Info");
    EXPECT_EQ(dialog->findChild<HVLabel*>("infoLabel")->text(),
              "<b>Title</b>: &lt;font size=\"40\"&gt;Duel&lt;/font&gt;\n"
              "<b>Format</b>: Standard\n"
              "<b>Match Structure</b>: Single Match\n"
              "<b>Timed</b>: 30s per Turn\n"
              "<b>Game Type</b>: Constructed\n"
              "<b>Map</b>: Twin &lt;Rings&gt;\n"
              "<b>Turn</b>: 7\n"
              "<b>Special</b>: Allow Observers, Password Protected\n"
              "\n<b>Players</b>:\n");
    auto* players = dialog->findChild<HVUserListView*>("userList");
    auto* observers = dialog->findChild<HVUserListView*>("obsList");
    ASSERT_NE(players, nullptr);
    ASSERT_NE(observers, nullptr);
    // The players keep the match's order, the observers are sorted by name.
    EXPECT_EQ(rowTexts(*players, 1), QStringList({"Orla <Vance>", "Bram"}));
    EXPECT_EQ(rowTexts(*observers, 1), QStringList({"Abel", "Cato & Co", "zora"}));
    EXPECT_NE(dialog->findChild<HVLabel*>("observersLabel"), nullptr);
    closeDialogs();

    // A match with few properties: the Map and Turn lines are left out, while Format, Match
    // Structure and Game Type stay with an empty value and Timed reads No.
    match(42, {{4005, integerListValue({1, 4})}}, "Quiet")->addMember(72, kPlayerRole);
    source.createGetElementInfoDialog(42);
    dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<HVLabel*>("infoLabel")->text(),
              "<b>Title</b>: Quiet\n"
              "<b>Format</b>: \n"
              "<b>Match Structure</b>: \n"
              "<b>Timed</b>: No\n"
              "<b>Game Type</b>: \n"
              "<b>Special</b>: Buddies Only, Guild Only\n"
              "\n<b>Players</b>:\n");
    // With observers neither allowed nor present, the list and its heading are not created at all,
    // so looking them up gives null.
    EXPECT_EQ(dialog->findChild<HVUserListView*>("obsList"), nullptr);
    EXPECT_EQ(dialog->findChild<HVLabel*>("observersLabel"), nullptr);
    closeDialogs();

    // No match was made with this ID, so the request must open nothing.
    source.createGetElementInfoDialog(4242);
    EXPECT_TRUE(openDialogs().empty());
}

TEST_F(VXLobbySourceTest, TheCanvasGetsTheGamesTiles)
{
    match(51, {});
    VXLobbyDataSource source(nullptr, nullptr);
    source.setData(kRoomID);
    HVCanvasContainer canvas(nullptr);
    canvas.buildCanvas();
    // Scale and canvas size are fixed before the rebuild, so that the tile can be compared with a
    // size in pixels.
    canvas.setScale(1.0f);
    canvas.setLayoutStrategy(HVDataSource::kFlowLayout);
    canvas.resize(600, 400);
    canvas.show();
    canvas.setDataSource(&source);
    canvas.rebuild();
    processEvents();
    HVCanvasItem* tile = source.spriteForElement(51);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->rtti(), 20003);
    EXPECT_EQ(tile->getRect().size(), QSize(225, 87));
    // Detaches the canvas while both objects still exist.
    canvas.setDataSource(nullptr);
}

} // namespace
