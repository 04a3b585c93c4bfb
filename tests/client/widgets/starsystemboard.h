#pragma once

#include "../kernel/fleetboard.h"

#include "client/widgets/vxbuildeditor.h"
#include "client/widgets/vxstarsystemdisplay.h"
#include "common/widgets/hvpushbutton.h"

#include <QLayout>
#include <QScrollArea>
#include <QTest>

#include <tuple>

// A match that writes down the production orders the board asks for and
// answers nothing: the queue changes only when the test posts the game's
// answer.
class ProductionGame : public VXGame
{
public:
    bool changeProduction(int32_t playerID, int32_t cardID, int32_t type, int32_t number) override
    {
        orders.emplace_back(playerID, cardID, type, number);
        return true;
    }

    std::vector<std::tuple<int, int, int, int>> orders;
};

// The board of the fleet tests in the planning phase, with the standard
// units of the seats' race (Human) for citizens, scouts and bombers but no
// cruiser, their portrait, the buttons' faces and the panels' pictures, and
// star systems of the galaxy's cards that a panel of the game data source's
// factory shows.
class StarSystemBoardTest : public FleetBoardTest
{
protected:
    static constexpr int kHumanRace = 20021;
    static inline const QColor kBarColour{30, 90, 150};
    static inline const QColor kPortraitColour{0, 160, 60};
    static inline const QColor kButtonColour{220, 220, 220};

    void SetUp() override
    {
        FleetBoardTest::SetUp();
        writePictureStore(mPictures->path() + "/odbs/panelimages",
                          {{"bar_planet_0", {{240, 600}, kBarColour}},
                           {"less", {{16, 16}, kButtonColour}},
                           {"more", {{16, 16}, kButtonColour}}});
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("panelimages", HVPixmapFactory::kGeneralImage));
        // The units' portrait: the race's picture, as no unit has its own.
        QPixmap portrait(24, 24);
        portrait.fill(kPortraitColour);
        HVMimeSourceFactory::setPixmap("small_human", portrait);
        mCitizen = standardUnit(20027, "Human Citizen", "Human_Citizen", {0, 0, 0, 0, 0, 0, 1, 1});
        mScout = standardUnit(20031, "Human Scout", "human_scout", {2, 0, 1, 0, 1, 3, 2, 0});
        mBomber = standardUnit(20034, "Human Bomber", "human_bomber", {0, 0, 0, 4, 0, 5, 0, 0});
        // The seats find their standard units through the store's index,
        // which a save brings up to date.
        ASSERT_TRUE(ArchetypeDB::instance().save());
        post(115, VXGameDataSource::kPlanningPhase, 1);
    }

    void TearDown() override
    {
        mPanel.reset();
        HVMimeSourceFactory::setPixmap("small_human", QPixmap());
        FleetBoardTest::TearDown();
    }

    VXGame* makeGame() override { return new ProductionGame; }
    ProductionGame* game() const { return static_cast<ProductionGame*>(mGame); }

    // The stats of a unit, in the editor's order: weapons, defence, jump
    // and influence.
    struct Stats
    {
        int beam, missile, cannon, torpedo, shields, hull, jump, influence;
    };
    // A standard unit of the seats' race of the class.
    static int standardUnit(int unitClass, const char* title, const char* portrait, const Stats& stats)
    {
        return define(9200 + unitClass, {{Card::kKeywordsKey, integerListValue({20080})},
                                         {105, integerValue(unitClass)},
                                         {VXPlayer::kRaceKey, integerValue(kHumanRace)},
                                         {Card::kTitleKey, stringValue(title)},
                                         {300, stringValue(portrait)},
                                         {20659, integerValue(stats.beam)},
                                         {20658, integerValue(stats.missile)},
                                         {20660, integerValue(stats.cannon)},
                                         {20657, integerValue(stats.torpedo)},
                                         {20654, integerValue(stats.shields)},
                                         {20650, integerValue(stats.hull)},
                                         {20656, integerValue(stats.jump)},
                                         {20640, integerValue(stats.influence)}});
    }

    // A star system card of the type owned and controlled by the player
    // ids (-1: not set), shown on the board.
    VXPlaymatNode* starSystem(int type = VXCard::kIndustrialSystem, int owner = 1, int controller = 1)
    {
        VXCard* card = addSystem(0, 0, 0, type);
        // The race whose units the system builds.
        card->setProperty(20813, integerValue(kHumanRace));
        const int id = card->getElementID();
        post(20015, id, "Tarsis", "planet_0", 100, 100, type);
        if (owner != -1)
            post(20023, id, owner);
        if (controller != -1)
            post(20024, id, controller);
        return mSource->getStarSystem(id);
    }
    // The panel of the factory for the system, shown.
    VXStarSystemDisplay* open(const VXPlaymatNode* system)
    {
        mPanel.reset(mSource->createElementDisplay(system->getElementID(), nullptr));
        mPanel->resize(240, 600);
        mPanel->show();
        QCoreApplication::processEvents();
        auto* panel = qobject_cast<VXStarSystemDisplay*>(mPanel.get());
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // The column the panel's build editors stand in, under its lines; null
    // in a panel without editors.
    QLayout* editorColumn() const
    {
        const auto* scroll = mPanel->findChild<QScrollArea*>("buildEditorScroll");
        return scroll && scroll->widget() ? scroll->widget()->layout() : nullptr;
    }
    // The panel's build editors in layout order.
    std::vector<VXBuildEditor*> editors() const
    {
        std::vector<VXBuildEditor*> found;
        QLayout* column = editorColumn();
        for (int i = 0; column && i < column->count(); ++i)
            if (auto* editor = qobject_cast<VXBuildEditor*>(column->itemAt(i)->widget()))
                found.push_back(editor);
        return found;
    }
    VXBuildEditor* editor(int key) const
    {
        for (VXBuildEditor* each : editors())
            if (each->getBuildKey() == key)
                return each;
        return nullptr;
    }
    HVLabel* line(const char* name) const { return mPanel->findChild<HVLabel*>(name); }

    int mCitizen = 0;
    int mScout = 0;
    int mBomber = 0;
    std::unique_ptr<VXElementDisplay> mPanel;
};
