/*
 * Checks how the match dialog presents a match: the texts and items of its drop-downs, the access
 * rows and the player seats. The fixture writes a small map store, puts a test main window in the
 * global pointer and registers a match with LobbyService; openDialog() then sets properties on
 * that match and builds the dialog, which is given just the match's id. Properties must therefore
 * be set before the dialog is built, and they stay on the match until removed. The tests find the
 * widgets by object name.
 */
#include "client/ui/vxmatchdialog.h"
#include "client/widgets/vxmatchplayer.h"
#include "client/widgets/vxmatchplayerbox.h"
#include "common/lobby/match.h"
#include "common/ui/dialogfixture.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "rules/property/propertyfactories.h"
#include "rules/property/vxmapdb.h"
#include "testsupport/contexttranslator.h"
#include "testsupport/matchrecords.h"
#include "testsupport/testmainwindow.h"
#include "testsupport/values.h"

#include <QPointer>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Serves as the match's group id and as the id handed to the dialog, so the two must agree.
constexpr int kLaunchMatch = 41;

// Match 41 with the user as a player over a main window, and a map store
// of two playable maps around a tutorial map.
class VXMatchDialogTest : public LobbyDialogTest
{
protected:
    void SetUp() override
    {
        LobbyDialogTest::SetUp();
        registerPropertyFactories();
        // Drops a store left by an earlier test, so the next use of the map store starts from the
        // records written below.
        VXMapDB::destroyInstance();
        MatchRecords records;
        // The brackets in the third name show that a map's name reaches the drop-down as plain
        // text and is not taken for markup.
        for (const auto& [id, name, tutorial] : {std::tuple{10001, "Twin Rings", false},
                                                 std::tuple{10002, "First Steps", true},
                                                 std::tuple{10003, "Deep <Reach>", false}}) {
            Map& map = records.addMap(id, 2);
            map.setName(name);
            map.setTutorialMap(tutorial);
        }
        // write() answers with an error text; an empty one means the store was written.
        ASSERT_EQ(records.write(), "");
        // The main window pointer is global, so the former value is kept for TearDown() to put
        // back.
        mFormerWindow = sMainWindow;
        mWindow = std::make_unique<TestMainWindow>(nullptr, "mainWindow", false);
        sMainWindow = mWindow.get();
        mMatch = std::make_unique<Match>();
        mMatch->setGroupID(kLaunchMatch);
        mMatch->setLobbyType(Lobby::kMatchType);
        // The service gets a bare pointer while the fixture keeps ownership, so the match must be
        // removed from the service before it is destroyed.
        LobbyService::instance()->addLobby(mMatch.get());
        mMatch->addMember(kUser, kPlayerRole);
    }

    void TearDown() override
    {
        // Dialogs go first, while the window that is their parent and the match they show still
        // exist.
        deleteOpenDialogs();
        mWindow.reset();
        sMainWindow = mFormerWindow;
        LobbyService::instance()->removeLobby(mMatch.get());
        mMatch.reset();
        VXMapDB::destroyInstance();
        LobbyDialogTest::TearDown();
    }

    // Adds to the properties the match already has, so a caller opening several dialogs must
    // remove old ones itself. The QPointer turns null once the dialog is deleted, by the test or
    // by TearDown().
    QPointer<VXMatchDialog> openDialog(const std::vector<std::pair<int, ValueData>>& properties)
    {
        for (const auto& [key, value] : properties)
            mMatch->setFirstSetProperty(key, value);
        QPointer<VXMatchDialog> dialog = new VXMatchDialog(mWindow.get(), "matchDialog", kLaunchMatch);
        dialog->buildFrame();
        dialog->show();
        return dialog;
    }

    // Gives null when the dialog has no drop-down of that name.
    static HVDropDownButton* drop(const VXMatchDialog& dialog, const char* name)
    {
        return dialog.findChild<HVDropDownButton*>(name);
    }

    // The items as "text:value", in order.
    static QStringList itemsOf(const HVDropDownButton& button)
    {
        QStringList items;
        for (const HVInternalMenuItem& item : button.items())
            items.append(QString("%1:%2").arg(item.mText).arg(item.mValue));
        return items;
    }

    HVMainWindow* mFormerWindow = nullptr;
    std::unique_ptr<TestMainWindow> mWindow;
    std::unique_ptr<Match> mMatch;
};

TEST_F(VXMatchDialogTest, TheConfigurationShowsTheMatchsSettings)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, ValueData>> properties;
        // Expected text by the drop-down's object name.
        std::map<std::string, QString> shown;
    };
    // Key 4017 turns the clock on and 627 holds its code. Code 1090 is a listed clock and shows
    // "90s per Turn", 1120 is not and shows "Custom (1120)", and 45 shows "No Time Limit" because
    // 4017 is 0. A missing value and a zero can differ: without 4009 the format is "Standard",
    // with 0 it is "Invalid", while the map is "Random" either way.
    const Case cases[] = {
        {"nothing set",
         {},
         {{"gameTypeDrop", "Constructed"}, {"numOfPlayersDrop", "Two"}, {"playFormatDrop", "Standard"},
          {"matchStructDrop", "Single Game"}, {"map", "Random"}, {"timeLimitDrop", "No Time Limit"}}},
        {"a custom format and clock",
         {{4007, integerValue(2)}, {4008, integerValue(4)}, {4009, integerValue(20005)}, {4010, integerValue(2)},
          {24053, integerValue(10003)}, {4017, integerValue(1)}, {627, integerValue(1120)}},
         {{"gameTypeDrop", "Sealed Deck"}, {"numOfPlayersDrop", "Four"}, {"playFormatDrop", "Custom"},
          {"matchStructDrop", "Two out of Three"}, {"map", "Deep <Reach>"}, {"timeLimitDrop", "Custom (1120)"}}},
        {"the game's format and a tourney clock",
         {{4007, integerValue(3)}, {4009, integerValue(20008)}, {24053, integerValue(0)}, {4017, integerValue(1)},
          {627, integerValue(2002)}},
         {{"gameTypeDrop", "Booster Draft"}, {"numOfPlayersDrop", "Two"}, {"playFormatDrop", "Starters Only"},
          {"matchStructDrop", "Single Game"}, {"map", "Random"}, {"timeLimitDrop", "85s/25s/4m Tourney Clock"}}},
        {"untimed whatever the code",
         {{4009, integerValue(0)}, {4017, integerValue(0)}, {627, integerValue(45)}},
         {{"gameTypeDrop", "Constructed"}, {"numOfPlayersDrop", "Two"}, {"playFormatDrop", "Invalid"},
          {"matchStructDrop", "Single Game"}, {"map", "Random"}, {"timeLimitDrop", "No Time Limit"}}},
        {"timed with a listed code",
         {{4017, integerValue(1)}, {627, integerValue(1090)}},
         {{"gameTypeDrop", "Constructed"}, {"numOfPlayersDrop", "Two"}, {"playFormatDrop", "Standard"},
          {"matchStructDrop", "Single Game"}, {"map", "Random"}, {"timeLimitDrop", "90s per Turn"}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Without this a case would inherit from the one before: the fourth leaves out 4007, which
        // the third set to 3, and would show "Booster Draft" instead of "Constructed".
        for (const int key : {4007, 4008, 4009, 4010, 24053, 4017, 627})
            mMatch->removeFirstSetProperty(key);
        QPointer<VXMatchDialog> dialog = openDialog(each.properties);
        ASSERT_FALSE(dialog.isNull());
        std::map<std::string, QString> shown;
        for (const auto& [name, text] : each.shown) {
            HVDropDownButton* button = drop(*dialog, name.c_str());
            ASSERT_NE(button, nullptr) << name;
            shown[name] = button->text();
        }
        // Comparing the whole maps reports all the drop-downs of a case in one failure.
        EXPECT_EQ(shown, each.shown);
        delete dialog.data();
    }
}

TEST_F(VXMatchDialogTest, TheItemsOfferTheGamesFormatsMapsAndClocks)
{
    // Format 20005 puts the "Custom" entry into the list, where it is expected first.
    QPointer<VXMatchDialog> dialog = openDialog({{4009, integerValue(20005)}});
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(itemsOf(*drop(*dialog, "playFormatDrop")),
              QStringList({"Custom:20005", "Invalid:0", "Standard:1", "Firstlight Block:20001",
                           "Emberline Block:20002", "Highlander:20003", "Common Ground:20004",
                           "Starters Only:20008"}));
    // No tutorial map, in the store's order after "Random".
    EXPECT_EQ(itemsOf(*drop(*dialog, "map")), QStringList({"Random:0", "Twin Rings:10001", "Deep <Reach>:10003"}));
    EXPECT_EQ(itemsOf(*drop(*dialog, "numOfPlayersDrop")), QStringList({"Two:2", "Three:3", "Four:4"}));
    const HVDropDownButton* clock = drop(*dialog, "timeLimitDrop");
    // The values follow the texts: a chess clock's is its minutes, as 45 for 45m, and a per-turn
    // clock's is 1000 plus its seconds, as 1150 for 150s.
    EXPECT_EQ(itemsOf(*clock),
              QStringList({"No Time Limit:0", "20m Chess Clock:20", "30m Chess Clock:30", "45m Chess Clock:45",
                           "60m Chess Clock:60", "90s per Turn:1090", "150s per Turn:1150", "200s per Turn:1200",
                           "70s/15s/5m Tourney Clock:2001", "85s/25s/4m Tourney Clock:2002",
                           "90s/30s/4m Tourney Clock:2003"}));
    std::vector<bool> enabled;
    for (const HVInternalMenuItem& item : clock->items())
        enabled.push_back(item.mEnabled);
    // Of the eleven clocks just the three tourney ones can be chosen. The others stay listed, and
    // a match that carries one still shows its text, as code 1090 does in the test above.
    EXPECT_EQ(enabled, std::vector<bool>({false, false, false, false, false, false, false, false, true, true, true}));
    for (const char* name : {"gameTypeDrop", "numOfPlayersDrop", "playFormatDrop", "matchStructDrop", "map"})
        EXPECT_EQ(drop(*dialog, name)->width(), 150) << name;
    EXPECT_EQ(dialog->findChild<HVLabel*>("mapLabel")->text(), "<b>Map</b>");
}

TEST_F(VXMatchDialogTest, AccessRowsFollowTheOptionsInTheirOrder)
{
    // Option 3 alone brings the observer row, yet with {3, 4, 1} that row is expected last, so the
    // order on screen is not the order of the list. Option 2 brings no row.
    const struct {
        IntegerList options;
        std::vector<const char*> rows;
    } cases[] = {
        {{2}, {}},
        {{3, 4, 1}, {"buddyLabel", "guildLabel", "observerLabel"}},
        {{3}, {"observerLabel"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::PrintToString(each.options));
        QPointer<VXMatchDialog> dialog = openDialog({{4005, integerListValue(each.options)}});
        ASSERT_FALSE(dialog.isNull());
        std::vector<std::pair<int, std::string>> shown;
        for (const char* name : {"buddyLabel", "guildLabel", "observerLabel"}) {
            // A missing label is left out rather than failing here, so the comparison below
            // catches missing and surplus rows alike. Heights are taken in the dialog's
            // coordinates, which makes labels with different parents comparable.
            if (auto* label = dialog->findChild<HVLabel*>(name))
                shown.emplace_back(label->mapTo(dialog.data(), QPoint()).y(), name);
        }
        // Sorts by height first, giving the rows from top to bottom.
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> rows;
        for (const auto& [y, name] : shown)
            rows.push_back(name);
        EXPECT_EQ(rows, std::vector<std::string>(each.rows.begin(), each.rows.end()));
        // The clock icon is there whatever the access options are.
        EXPECT_NE(dialog->findChild<HVLabel*>("clockIcon"), nullptr);
        delete dialog.data();
    }
}

// The access rows and a custom clock are the game dialog's own texts.
TEST_F(VXMatchDialogTest, AccessRowsAndACustomClockAreTheGamesTexts)
{
    // Must exist before the dialog is built, so that the dialog's texts pass through it. It puts
    // the translation context before the text, which tells the dialog's own texts from those of
    // another class.
    ContextTranslator translator;
    QPointer<VXMatchDialog> dialog =
        openDialog({{4005, integerListValue({3, 4, 1})}, {4017, integerValue(1)}, {627, integerValue(1120)}});
    ASSERT_FALSE(dialog.isNull());
    const struct
    {
        const char* label;
        const char* text;
    } rows[] = {{"buddyLabel", "VXMatchDialog|Buddy List Only"},
                {"guildLabel", "VXMatchDialog|Guild Only"},
                {"observerLabel", "VXMatchDialog|Allow Observers"}};
    for (const auto& row : rows) {
        auto* label = dialog->findChild<HVLabel*>(row.label);
        ASSERT_NE(label, nullptr) << row.label;
        // Checks for a part of the text, as the label may hold more than the translated words.
        EXPECT_TRUE(label->text().contains(row.text)) << label->text().toStdString();
    }
    EXPECT_EQ(drop(*dialog, "timeLimitDrop")->text(), "VXMatchDialog|Custom (1120)");
    delete dialog.data();
}

TEST_F(VXMatchDialogTest, TheSeatsAreTheGames)
{
    QPointer<VXMatchDialog> dialog = openDialog({});
    ASSERT_FALSE(dialog.isNull());
    // The cast checks the concrete type: the box, and below the seat, must be the game's own
    // classes.
    auto* box = dynamic_cast<VXMatchPlayerBox*>(dialog->playerBox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), "playerBox");
    // The dialog hands its participants to the box.
    dialog->addPlayer(kUser, kLaunchMatch);
    // Asked for after addPlayer(), which passes the user and the match's id; a null seat means the
    // box did not take the player.
    auto* seat = dynamic_cast<VXMatchPlayer*>(box->seatOf(kUser));
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->size(), QSize(330, 72));
}

} // namespace
