#include "client/widgets/vxdeckstatistics.h"
#include "common/property/deck.h"
#include "common/property/formatspecificdata.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvinternalmenuitem.h"
#include "common/widgets/hvradiobutton.h"
#include "deckdialogs.h"
#include "testsupport/scripteddeckrules.h"
#include "rules/all/enumnames.h"
#include "testsupport/values.h"

#include <QSpinBox>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kOrderKey = 20618;
constexpr int kMindKey = 20612;
constexpr int kRaceKey = 102;
constexpr int kCardTypeKey = 28;
constexpr int kThrass = 20024;
constexpr int kShip = 20015;

// The statistics page on its panel, as the deck builder opens it.
class GameDeckStatisticsTest : public DeckDialogTest
{
protected:
    void SetUp() override
    {
        DeckDialogTest::SetUp();
        // The grouping of the platform's deck rules, without their lists.
        ScriptedDeckRules::install();
        mPanel = std::make_unique<HVContainerBG>(nullptr, "panel");
        mPanel->build();
        mPanel->createTabBar();
    }
    void TearDown() override
    {
        mPanel.reset();
        DeckBuilderUtilities::destroyInstance();
        DeckDialogTest::TearDown();
    }

    // A card of the integer properties; its id.
    int card(int number, std::initializer_list<std::pair<int, int>> properties)
    {
        std::unique_ptr<Archetype> archetype = CardCatalog::makeArchetype({1, number, "Card"});
        for (const auto& [key, value] : properties)
            archetype->getFormatSpecificData()->setProperty(key, integerValue(value));
        const int id = archetype->getArchetypeID();
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.release()));
        return id;
    }
    VXDeckStatistics& open(const std::vector<std::pair<int, int>>& copies)
    {
        for (const auto& [id, count] : copies)
            for (int copy = 0; copy < count; ++copy)
                mDeck.addCard(id);
        mPage = new VXDeckStatistics(mPanel.get(), "statistics");
        mPage->setContainer(mPanel.get());
        mPage->build(&mDeck);
        mPanel->addWidgetToStack(mPage, 0);
        mPanel->setActiveWidgetInStack(0);
        mPanel->resize(700, 600);
        mPanel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(mPanel.get()));
        return *mPage;
    }
    // The entries as "name=value".
    static QStringList texts(const HVStatisticsEntryList& entries)
    {
        QStringList result;
        for (const auto& entry : entries)
            result << QString("%1=%2").arg(entry->name).arg(entry->value);
        return result;
    }
    std::vector<unsigned> turnValues() const
    {
        HVStatisticsEntryList entries;
        mPage->buildTurnEntries(entries);
        std::vector<unsigned> values;
        for (const auto& entry : entries)
            values.push_back(entry->value);
        return values;
    }
    void showTab(int tab) { mPanel->setCurrentTab(tab); }
    void uncheck(const char* box)
    {
        auto* check = mPage->findChild<HVCheckBox*>(box);
        ASSERT_NE(check, nullptr) << box;
        ASSERT_TRUE(check->isVisible()) << box;
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        ASSERT_FALSE(check->isChecked()) << box;
    }
    void chooseQuantity(int quantity)
    {
        auto* radio = mPage->findChild<HVRadioButton*>("quantityCS");
        ASSERT_NE(radio, nullptr);
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
        mPage->findChild<QSpinBox*>("quantitySpinBox")->setValue(quantity);
    }
    void setTurnOption(const char* name, int value)
    {
        auto* box = mPage->findChild<QSpinBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        box->setValue(value);
    }

    std::unique_ptr<HVContainerBG> mPanel;
    Deck mDeck;
    VXDeckStatistics* mPage = nullptr;
};

TEST_F(GameDeckStatisticsTest, TheTechCostAddsTheCheckedTechs)
{
    const int cruiser = card(1, {{kOrderKey, 3}, {kMindKey, 2}});
    const int dreadnought = card(2, {{kOrderKey, 8}, {kMindKey, 6}});
    // Techs that sum below 0 count under their own cost.
    const int rebate = card(3, {{kOrderKey, 2}, {kMindKey, -3}});
    VXDeckStatistics& page = open({{cruiser, 2}, {dreadnought, 1}, {rebate, 1}});
    EXPECT_EQ(mPanel->currentTab(), page.raceTab());
    showTab(page.techCostTab());
    EXPECT_EQ(texts(page.techCostEntries()), (QStringList{"Cost -1=1", "Cost 5=2", "Cost 12+=1"}));
    uncheck("mindCheckBox");
    EXPECT_EQ(texts(page.techCostEntries()), (QStringList{"Cost 2=1", "Cost 3=2", "Cost 8=1"}));
    for (const char* box : {"orderCheckBox", "lifeCheckBox", "cyberCheckBox", "entropyCheckBox"})
        uncheck(box);
    EXPECT_EQ(texts(page.techCostEntries()), QStringList{"Cost 0=4"});
}

TEST_F(GameDeckStatisticsTest, PiesCountByRaceAndTypeLargestFirst)
{
    const int zeroTech = card(1, {{kRaceKey, 0}, {kCardTypeKey, kShip}});
    const int thrass = card(2, {{kRaceKey, kThrass}, {kCardTypeKey, kShip}});
    VXDeckStatistics& page = open({{zeroTech, 1}, {thrass, 3}});
    ASSERT_EQ(page.raceEntries().size(), 2u);
    EXPECT_EQ(page.raceEntries()[0]->value, 3u);
    EXPECT_EQ(page.raceEntries()[0]->colour, VXDeckStatistics::gameColour(8));
    EXPECT_EQ(texts(page.raceEntries()).last(), "Zero Tech=1");
    ASSERT_EQ(page.cardTypeEntries().size(), 1u);
    EXPECT_EQ(page.cardTypeEntries()[0]->value, 4u);
    EXPECT_EQ(page.cardTypeEntries()[0]->colour, VXDeckStatistics::gameColour(1));
    // The race pie is drawn at once; the tech boxes only show with costs.
    EXPECT_FALSE(page.chartLabel()->pixmap().isNull());
    EXPECT_FALSE(page.techBox(0)->isVisible());
}

// Cards without a race stand in no slice: not even "Zero Tech", which is
// the race value 0 a card carries.
TEST_F(GameDeckStatisticsTest, CardsWithoutARaceLeaveTheRacePieEmpty)
{
    const int raceless = card(1, {{kCardTypeKey, kShip}});
    VXDeckStatistics& page = open({{raceless, 3}});
    EXPECT_EQ(mPanel->currentTab(), page.raceTab());
    EXPECT_TRUE(page.raceEntries().empty()) << texts(page.raceEntries()).join(", ").toStdString();
    EXPECT_EQ(texts(page.cardTypeEntries()).size(), 1);
}

TEST_F(GameDeckStatisticsTest, ThreeWantedOfFortyAreDrawnInitiallyAtThirtyNineAndAHalfPercent)
{
    const int wanted = card(1, {});
    const int other = card(2, {});
    VXDeckStatistics& page = open({{wanted, 3}, {other, 37}});
    showTab(page.chanceTabID());
    chooseQuantity(3);
    HVStatisticsEntryList entries;
    page.buildTurnEntries(entries);
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries[0]->name, "Initial");
    EXPECT_EQ(entries[0]->value, 395u);
    EXPECT_EQ(entries[1]->name, "Turn 2");
    EXPECT_FALSE(page.chartLabel()->pixmap().isNull());
}

TEST_F(GameDeckStatisticsTest, TheHandLimitDecidesWhatEachTurnDraws)
{
    const int wanted = card(1, {});
    const int other = card(2, {});
    open({{wanted, 3}, {other, 37}});
    showTab(mPage->chanceTabID());
    chooseQuantity(3);
    // Hand 6, one drawn and one used: after the six of the first turn each
    // turn draws one card from what is left.
    std::vector<unsigned> drawsOne;
    for (int left = 34; left > 23; --left)
        drawsOne.push_back(VXDeckStatistics::chanceToDraw(3, left, 1));
    std::vector<unsigned> values = turnValues();
    ASSERT_EQ(values.size(), 12u);
    EXPECT_EQ(std::vector<unsigned>(values.begin() + 1, values.end()), drawsOne);
    // Hand 4: five in hand after the first turn; turns 2 and 3 draw nothing
    // until the hand is under four.
    setTurnOption("maxHandSizeSpinBox", 4);
    values = turnValues();
    EXPECT_EQ(values[1], 0u);
    EXPECT_EQ(values[2], 0u);
    EXPECT_EQ(values[3], unsigned(VXDeckStatistics::chanceToDraw(3, 34, 1)));
    // More drawn per turn than the hand has room for: only the room.
    setTurnOption("drawnPerTurnSpinBox", 3);
    values = turnValues();
    EXPECT_EQ(values[3], unsigned(VXDeckStatistics::chanceToDraw(3, 34, 1)));
    // Two used per turn: four in hand after the first turn, two after the
    // second, which draws nothing; the third fills the hand with two.
    setTurnOption("usedPerTurnSpinBox", 2);
    values = turnValues();
    EXPECT_EQ(values[1], 0u);
    EXPECT_EQ(values[2], unsigned(VXDeckStatistics::chanceToDraw(3, 34, 2)));
}

} // namespace

// In the default card-type mode the chance is that of the first card type
// the drop-down lists, in card-type id order; the rarity pie lists the
// rarities in id order, coloured by their place, whatever their counts.
TEST_F(GameDeckStatisticsTest, TheCardTypeChanceAndTheRarityPieFollowTheDeck)
{
    constexpr int kZap = 20016;
    constexpr int kCommon = 20008;
    constexpr int kRare = 20010;
    const int zap = card(1, {{kCardTypeKey, kZap}, {Archetype::kRarityKey, kCommon}});
    const int ship = card(2, {{kCardTypeKey, kShip}, {Archetype::kRarityKey, kRare}});
    const int otherShip = card(3, {{kCardTypeKey, kShip}, {Archetype::kRarityKey, kRare}});
    VXDeckStatistics& page = open({{zap, 3}, {ship, 4}, {otherShip, 5}});
    showTab(page.chanceTabID());
    auto* dropDown = page.findChild<HVDropDownButton*>("csDropDown");
    ASSERT_NE(dropDown, nullptr);
    std::vector<std::pair<QString, int>> items;
    for (const HVInternalMenuItem& item : dropDown->items())
        items.emplace_back(item.mText, item.mValue);
    EXPECT_EQ(items, (std::vector<std::pair<QString, int>>{{QString::fromStdString(getCardTypeName(kShip)), kShip},
                                                           {QString::fromStdString(getCardTypeName(kZap)), kZap}}));
    EXPECT_EQ(dropDown->selectedValue(), kShip);
    ASSERT_FALSE(turnValues().empty());
    EXPECT_EQ(turnValues().front(), unsigned(HVDeckStatistics::chanceToDraw(9, 12, 6)));
    EXPECT_NE(HVDeckStatistics::chanceToDraw(9, 12, 6), HVDeckStatistics::chanceToDraw(3, 12, 6));

    const HVStatisticsEntryList& rarities = page.rarityEntries();
    ASSERT_EQ(rarities.size(), 2u);
    EXPECT_EQ(texts(rarities), (QStringList{QString::fromStdString(getRarityName(kCommon)) + "=3",
                                            QString::fromStdString(getRarityName(kRare)) + "=9"}));
    EXPECT_EQ(rarities[0]->colour, VXDeckStatistics::gameColour(0));
    EXPECT_EQ(rarities[1]->colour, VXDeckStatistics::gameColour(1));
}
