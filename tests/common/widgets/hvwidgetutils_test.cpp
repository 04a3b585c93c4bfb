/*
 * Tests the two tables shown before entering a tournament: the entry fee with required and owned
 * quantities, and the choice between several entries. The fixture writes the requirements into
 * numbered properties of a lobby, calls HVWidgetUtils to add a table to a panel's layout, and
 * finds the table again by its object name. Expected values follow from a small collection that
 * owns two of 1001, none of 1002 and one of 1003. Some checks read pixels, as the colour and font
 * size of a row matter on screen.
 */
#include "common/lobby/lobbyfixture.h"
#include "common/property/collectiondata.h"
#include "common/property/collectionitem.h"
#include "common/kernel/hvsettings.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlistview.h"
#include "common/widgets/hvlistviewitem.h"
#include "common/widgets/hvwidgetutils.h"
#include "testsupport/inkrect.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarysettings.h"
#include "testsupport/values.h"

#include <QImage>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class EntryTablesTest : public LobbyFixture
{
protected:
    void SetUp() override
    {
        LobbyFixture::SetUp();
        mPanel = std::make_unique<QWidget>();
        mLayout = new QVBoxLayout(mPanel.get());
        mLobby = registered(90, Lobby::kTournamentKindType);
        mLobby->setFirstSetProperty(Lobby::kTitleKey, stringValue("Cup"));
        for (const auto& [archetype, owned] : {std::pair{1001, 2}, {1002, 0}, {1003, 1}})
            mCollection.itemFor(archetype).setQuantityOwned(owned);
    }

    // Property 4055 lists the archetypes and 4056 the quantities, paired by position. The flag
    // starts as false, so a true result must have been written by the call itself.
    bool feeTable(const IntegerList& archetypes, const IntegerList& quantities)
    {
        mLobby->setFirstSetProperty(4055, integerListValue(archetypes));
        mLobby->setFirstSetProperty(4056, integerListValue(quantities));
        bool ownsAll = false;
        HVWidgetUtils::tournamentEntryFeeTable(mPanel.get(), mLayout, "Fee", &mCollection, mLobby, ownsAll);
        return ownsAll;
    }

    QTreeWidget* list(const char* name) const { return mPanel->findChild<QTreeWidget*>(name); }

    // Each choice in property 4057 is a list of archetypes. The string between the two lists is no
    // such list and must be passed over: what remains are the three rows 1001, 1002 and 1003.
    void choiceTable(const CollectionData* collection)
    {
        ValueData choices;
        choices.ensureValueDataList();
        for (const ValueData& each :
             {integerListValue({1001, 1002}), stringValue("skipped"), integerListValue({1003})})
            choices.getValueAsValueDataList().push_back(std::make_unique<ValueData>(each));
        mLobby->setFirstSetProperty(4057, choices);
        HVWidgetUtils::tournamentEntryChoiceTable(mPanel.get(), mLayout, "Choose", collection, mLobby);
    }

    static QStringList column(const QTreeWidget& list, int column)
    {
        QStringList texts;
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            texts.append(list.topLevelItem(row)->text(column));
        return texts;
    }

    // The row drawn in red on screen.
    static bool drawnRed(QTreeWidget& list, int row)
    {
        const QImage image = list.viewport()->grab().toImage();
        const QRect area = list.visualItemRect(list.topLevelItem(row));
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                // The grabbed image can have more pixels than the widget has units on a scaled
                // display, so coordinates are converted by the ratio of the sizes.
                const QColor pixel = image.pixelColor(x * image.width() / list.viewport()->width(),
                                                      y * image.height() / list.viewport()->height());
                if (pixel.red() > 150 && pixel.green() < 90 && pixel.blue() < 90)
                    return true;
            }
        }
        return false;
    }

    // Members are built in this order and destroyed in reverse, so the application and the
    // settings exist before the panel and outlast it.
    QApplication& mApplication = testApplication();
    TemporarySettings mSettings;
    std::unique_ptr<QWidget> mPanel;
    // Belongs to mPanel; whoever replaces the panel must replace this pointer too.
    QVBoxLayout* mLayout = nullptr;
    Lobby* mLobby = nullptr;
    CollectionData mCollection;
};

TEST_F(EntryTablesTest, TheFeeTableShowsWhatIsRequiredAndWhatIsOwned)
{
    // Three archetypes but two quantities: the third has no partner and gets no row. Two of 1001
    // are owned and two required, but none of 1002 where one is, so the result is false and the
    // second row is red.
    EXPECT_FALSE(feeTable({1001, 1002, 1003}, {2, 1}));
    QTreeWidget* fees = list("entryFeeList");
    ASSERT_NE(fees, nullptr);
    ASSERT_NE(mPanel->findChild<HVLabel*>("entryFeeLabel"), nullptr);
    EXPECT_EQ(mPanel->findChild<HVLabel*>("entryFeeLabel")->text(), "Fee");
    EXPECT_EQ(fees->headerItem()->text(0), "Required");
    EXPECT_EQ(column(*fees, 0), QStringList({"2", "1"}));
    EXPECT_EQ(column(*fees, 1), QStringList({"2", "0"}));
    EXPECT_EQ(column(*fees, 2), QStringList({"Unknown", "Unknown"}));
    EXPECT_EQ(fees->height(), 75);
    mPanel->resize(400, 300);
    mPanel->show();
    EXPECT_FALSE(drawnRed(*fees, 0));
    EXPECT_TRUE(drawnRed(*fees, 1));
}

// Each row is compared on its own and not added up: the last case asks for 1 + 2 + 1 of 1001 with
// two owned and still passes. The height is 25 for each row plus another 25, so one row gives 50,
// but six rows stop at 160 instead of 175.
TEST_F(EntryTablesTest, OwningExactlyWhatIsRequiredPasses)
{
    const struct {
        IntegerList archetypes;
        IntegerList quantities;
        bool ownsAll;
        int height;
    } cases[] = {
        {{1001}, {2}, true, 50},
        {{1001}, {3}, false, 50},
        {{1001, 1003, 1001, 1003, 1001, 1003}, {1, 1, 2, 1, 1, 1}, true, 160},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.quantities.size());
        // A new panel for each case, because the search by name returns the first table and would
        // keep finding the one from the case before.
        mPanel = std::make_unique<QWidget>();
        mLayout = new QVBoxLayout(mPanel.get());
        EXPECT_EQ(feeTable(each.archetypes, each.quantities), each.ownsAll);
        ASSERT_NE(list("entryFeeList"), nullptr);
        EXPECT_EQ(list("entryFeeList")->height(), each.height);
    }
}

TEST_F(EntryTablesTest, WithoutRequirementsNothingIsAdded)
{
    EXPECT_TRUE(feeTable({}, {1}));
    EXPECT_TRUE(feeTable({1001}, {}));
    // A plain integer in place of a list counts as no requirement, just like an empty list.
    mLobby->setFirstSetProperty(4056, integerValue(1));
    bool ownsAll = false;
    HVWidgetUtils::tournamentEntryFeeTable(mPanel.get(), mLayout, "Fee", &mCollection, mLobby, ownsAll);
    EXPECT_TRUE(ownsAll);
    HVWidgetUtils::tournamentEntryChoiceTable(mPanel.get(), mLayout, "Choose", &mCollection, mLobby);
    // Covers all the calls above, since they share one layout: neither a label nor a table may
    // have been added by any of them.
    EXPECT_EQ(mLayout->count(), 0);
}

TEST_F(EntryTablesTest, TheChoiceTableListsEveryChoice)
{
    // Without a collection the table is still built, with nothing owned in each row.
    choiceTable(nullptr);
    QTreeWidget* options = list("entryChoiceList");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(column(*options, 0), QStringList({"0", "0", "0"}));
    choiceTable(&mCollection);
    // The first table is still in the panel; children are found in the order they were added, so
    // the newest is the last.
    options = mPanel->findChildren<QTreeWidget*>("entryChoiceList").last();
    EXPECT_EQ(column(*options, 0), QStringList({"2", "0", "1"}));
    EXPECT_EQ(options->height(), 100);
    // Row 1 is 1002, which is not owned and therefore red; row 0 with two owned stays black.
    const auto* missing = static_cast<HVListViewItem*>(options->topLevelItem(1));
    EXPECT_EQ(missing->textColor(), QColor(Qt::red));
    EXPECT_EQ(static_cast<HVListViewItem*>(options->topLevelItem(0))->textColor(), QColor(Qt::black));
}

// Both tables are the client's lists and draw their rows in the font size
// the player chose.
TEST_F(EntryTablesTest, BothTablesDrawTheirRowsInTheChosenFontSize)
{
    std::map<std::string, std::vector<int>> inkHeights;
    for (const int size : {8, 16}) {
        // Written before the tables are built, and the panel is new for each size, so no table of
        // the smaller size is measured twice.
        HVSettings::instance()->writeAccountEntry("/font/size", size);
        mPanel = std::make_unique<QWidget>();
        mLayout = new QVBoxLayout(mPanel.get());
        feeTable({1001}, {2});
        choiceTable(&mCollection);
        mPanel->resize(400, 400);
        mPanel->show();
        for (const char* name : {"entryFeeList", "entryChoiceList"}) {
            SCOPED_TRACE(name);
            auto* table = qobject_cast<HVListView*>(list(name));
            ASSERT_NE(table, nullptr);
            const QRect row = table->visualItemRect(table->topLevelItem(0));
            const QRect ink = inkAgainstCorner(table->viewport()->grab().toImage().copy(row));
            ASSERT_TRUE(ink.isValid());
            inkHeights[name].push_back(ink.height());
        }
    }
    for (const auto& [name, heights] : inkHeights) {
        SCOPED_TRACE(name);
        // From size 8 to 16 the ink should about double; asking for more than one and a half times
        // allows for rounding to whole pixels. Index 0 is size 8, index 1 size 16.
        EXPECT_GT(heights[1], heights[0] * 3 / 2);
    }
}

} // namespace
