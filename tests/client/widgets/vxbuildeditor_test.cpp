/*
 * Checks how a star system panel's build editors order units, show what is queued and lay out a
 * unit's stats. A click on plus or minus ends as an order in ProductionGame, which changes nothing
 * by itself; the count in the editor moves when the test posts the game's answer. Tests therefore
 * play both sides: click, read the orders with takeOrders, then call answer and look at the editor
 * again.
 */
#include "starsystemboard.h"

#include <QGridLayout>
#include <QImage>

namespace {

// The editors of an industrial planet of the viewer (seat 1) in peace:
// citizen, scout and an empty cruiser editor (the race has no cruiser).
class BuildEditorTest : public StarSystemBoardTest
{
protected:
    // The base class defines the units and enters the planning phase first, so the panel opens
    // with its editors filled and their buttons working.
    void SetUp() override
    {
        StarSystemBoardTest::SetUp();
        mSystem = starSystem();
        mSystemID = mSystem->getElementID();
        open(mSystem);
    }

    // The target must have its buttons; an editor without a unit has none.
    void click(VXBuildEditor* target, bool plus)
    {
        QTest::mouseClick(plus ? target->getPlusButton() : target->getMinusButton(), Qt::LeftButton);
    }
    // The game's answer: the new queue of the key.
    void answer(int key, int count) { post(20032, mSystemID, key, count); }
    // Swapping empties the record, so each call returns the orders made since the last one.
    std::vector<std::tuple<int, int, int, int>> takeOrders()
    {
        std::vector<std::tuple<int, int, int, int>> orders;
        orders.swap(game()->orders);
        return orders;
    }
    // The leading 1 is the viewer's player id.
    std::tuple<int, int, int, int> order(int key, int count) const { return {1, mSystemID, key, count}; }

    // The texts of the editor's grid by (row, column).
    using Cells = std::map<std::pair<int, int>, std::string>;
    // Maps each label's text to the cell where it starts; spans are dropped and items that are not
    // labels are left out. An editor without a grid gives an empty map.
    static Cells cellsOf(VXBuildEditor* target)
    {
        Cells cells;
        auto* grid = target->findChild<QGridLayout*>();
        for (int i = 0; grid && i < grid->count(); ++i) {
            auto* label = qobject_cast<HVLabel*>(grid->itemAt(i)->widget());
            if (!label)
                continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            cells[{row, column}] = label->text().toStdString();
        }
        return cells;
    }

    VXPlaymatNode* mSystem = nullptr;
    int mSystemID = 0;
};

} // namespace

TEST_F(BuildEditorTest, PlusAsksForOneMoreThanTheGameReportedAndMinusOneLess)
{
    VXBuildEditor* scouts = editor(VXBuildEditor::kScoutQueueKey);
    ASSERT_NE(scouts, nullptr);
    ASSERT_NE(scouts->getPlusButton(), nullptr);
    ASSERT_TRUE(scouts->getPlusButton()->isEnabled());
    // Nothing queued: minus asks nothing; three quick clicks before the
    // game answers each ask for one.
    click(scouts, false);
    EXPECT_TRUE(takeOrders().empty());
    for (int i = 0; i < 3; ++i)
        click(scouts, true);
    // All three orders ask for 1, because the editor adds to the last count the game reported,
    // still 0, and not to its own earlier clicks.
    const auto one = order(VXBuildEditor::kScoutQueueKey, 1);
    EXPECT_EQ(takeOrders(), (std::vector{one, one, one}));
    answer(VXBuildEditor::kScoutQueueKey, 2);
    click(scouts, true);
    click(scouts, false);
    // With 2 reported, plus asks for 3 and minus for 1. Minus does not start from 3, since the
    // plus before it has not been answered.
    EXPECT_EQ(takeOrders(), (std::vector{order(VXBuildEditor::kScoutQueueKey, 3),
                                         order(VXBuildEditor::kScoutQueueKey, 1)}));
}

TEST_F(BuildEditorTest, TheBadgeChangesOnlyOnTheGamesAnswerForItsSystemAndClass)
{
    VXBuildEditor* citizens = editor(VXBuildEditor::kCitizenQueueKey);
    ASSERT_NE(citizens, nullptr);
    HVLabel* badge = citizens->getCountLabel();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    click(citizens, true);
    EXPECT_EQ(takeOrders(), (std::vector{order(VXBuildEditor::kCitizenQueueKey, 1)}));
    // The order has gone out, yet the count stays 0 and the badge hidden until the answer comes.
    EXPECT_EQ(citizens->getCount(), 0);
    EXPECT_FALSE(badge->isVisible());
    // Answers for another class or another system are not this editor's.
    answer(VXBuildEditor::kScoutQueueKey, 4);
    post(20032, mSystemID + 1000, VXBuildEditor::kCitizenQueueKey, 4);
    EXPECT_EQ(citizens->getCount(), 0);
    EXPECT_FALSE(badge->isVisible());
    answer(VXBuildEditor::kCitizenQueueKey, 1);
    EXPECT_EQ(citizens->getCount(), 1);
    ASSERT_TRUE(badge->isVisible());
    // A white number in a black box framed in white, over the portrait.
    const QImage look = badge->grab().toImage();
    // Leaves out the one-pixel white frame, so the white counted below belongs to the number.
    const QRect inside = look.rect().adjusted(1, 1, -1, -1);
    int white = 0, black = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = look.pixelColor(x, y);
            // The lightness limit also takes in the softened edges of the digit, while black must
            // match exactly.
            white += pixel.lightness() > 200;
            black += pixel == QColor(Qt::black);
        }
    }
    EXPECT_GT(white, 3);
    EXPECT_GT(black, white);
    EXPECT_EQ(look.pixelColor(0, 0), QColor(Qt::white));
    const QImage portrait = citizens->findChild<HVLabel*>("buildPortrait")->grab().toImage();
    EXPECT_EQ(portrait.size(), QSize(VXBuildEditor::kPortraitSize, VXBuildEditor::kPortraitSize));
    // The portrait was filled with one colour, so a single pixel near its corner is enough to
    // recognise it.
    EXPECT_EQ(portrait.pixelColor(2, 2), kPortraitColour);
    // Back to none hides the badge.
    answer(VXBuildEditor::kCitizenQueueKey, 0);
    EXPECT_FALSE(badge->isVisible());
}

TEST_F(BuildEditorTest, BothButtonsWorkOnlyInThePlanningPhase)
{
    VXBuildEditor* citizens = editor(VXBuildEditor::kCitizenQueueKey);
    ASSERT_NE(citizens, nullptr);
    ASSERT_NE(citizens->getPlusButton(), nullptr);
    // One citizen is queued so that minus has something to take away: in the planning phase the
    // two clicks then give two orders, for 2 and for 0.
    answer(VXBuildEditor::kCitizenQueueKey, 1);
    const struct
    {
        const char* name;
        int phase;
        bool enabled;
    } cases[] = {{"combat", VXGameDataSource::kCombatPhase, false},
                 {"deployment", VXGameDataSource::kDeployPhase, false},
                 {"planning", VXGameDataSource::kPlanningPhase, true}};
    // The same open panel goes through the phases, so its buttons must follow each change.
    // Planning comes last and shows that they are enabled again after being disabled.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        post(115, entry.phase, 2);
        EXPECT_EQ(citizens->getPlusButton()->isEnabled(), entry.enabled);
        EXPECT_EQ(citizens->getMinusButton()->isEnabled(), entry.enabled);
        // Clicking the disabled buttons too shows that no order leaves the editor, beyond what
        // isEnabled reports.
        click(citizens, true);
        click(citizens, false);
        EXPECT_EQ(takeOrders().size(), entry.enabled ? 2u : 0u);
    }
}

TEST_F(BuildEditorTest, AClassWithoutAUnitOfTheRaceGivesAnEmptyEditor)
{
    VXBuildEditor* cruisers = editor(VXBuildEditor::kCruiserQueueKey);
    ASSERT_NE(cruisers, nullptr);
    // Archetype 0 means that no unit was found. The editor still exists under its key but holds no
    // widgets and no layout.
    EXPECT_EQ(cruisers->getArchetypeID(), 0);
    EXPECT_EQ(cruisers->getPlusButton(), nullptr);
    EXPECT_EQ(cruisers->getMinusButton(), nullptr);
    EXPECT_TRUE(cruisers->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(cruisers->layout(), nullptr);
    // The scout editor of the same panel did find its unit, so the empty one is due to the missing
    // cruiser.
    EXPECT_EQ(editor(VXBuildEditor::kScoutQueueKey)->getArchetypeID(), mScout);
}

TEST_F(BuildEditorTest, TheStatsFillRowsInOrderAndSkipEmptyOnes)
{
    // The node's cost attributes, with card effects included.
    VXCard* card = mSystem->getCard();
    // The first value appears as the scout's cost, the second as the citizen's.
    card->setProperty(20721, integerValue(4));
    card->setProperty(20720, integerValue(2));
    // Opening again builds a new panel with these costs and destroys the old one, so editors must
    // be looked up after this.
    open(mSystem);
    // Names stand in columns 0 and 3 with their values in 1 and 4, two stats to a row at most. The
    // scout has beam 2, missile 0, cannon 1 and torpedo 0, so beam and cannon share row 2; its
    // influence of 0 is left out.
    const struct
    {
        int key;
        Cells cells;
    } cases[] = {
        {VXBuildEditor::kScoutQueueKey,
         {{{0, 0}, "Human Scout"},
          {{1, 0}, "Cost"}, {{1, 1}, "4"},
          {{2, 0}, "Beam"}, {{2, 1}, "2"}, {{2, 3}, "Cannon"}, {{2, 4}, "1"},
          {{3, 0}, "Shields"}, {{3, 1}, "1"}, {{3, 3}, "Hull"}, {{3, 4}, "3"},
          {{4, 0}, "Jump"}, {{4, 1}, "2"}}},
        // No weapons and no defence: jump and influence move up under the
        // cost.
        {VXBuildEditor::kCitizenQueueKey,
         {{{0, 0}, "Human Citizen"},
          {{1, 0}, "Cost"}, {{1, 1}, "2"},
          {{2, 0}, "Jump"}, {{2, 1}, "1"}, {{2, 3}, "Influence"}, {{2, 4}, "1"}}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.key);
        VXBuildEditor* target = editor(entry.key);
        ASSERT_NE(target, nullptr);
        // The height is the same for the scout's five rows and the citizen's three.
        EXPECT_EQ(target->height(), VXBuildEditor::kEditorHeight);
        EXPECT_EQ(cellsOf(target), entry.cells);
    }
}
