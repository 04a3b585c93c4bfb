#include "starsystemboard.h"

#include "client/kernel/vxplaymatplayer.h"
#include "testsupport/cuttexts.h"
#include "testsupport/screenshot.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>

#include <set>

namespace {

class StarSystemDisplayTest : public StarSystemBoardTest
{
protected:
    // The build-queue keys of the panel's editors in layout order, with the
    // gap that the laid-out column leaves above each shown one (from the
    // shown editor before it, the first from the column's top; -1 for a
    // hidden editor) and whether it is shown.
    struct EditorSlot
    {
        int key;
        int gap;
        bool shown;
        bool operator==(const EditorSlot& other) const
        {
            return key == other.key && gap == other.gap && shown == other.shown;
        }
        friend std::ostream& operator<<(std::ostream& out, const EditorSlot& slot)
        {
            return out << "{" << slot.key << ", gap " << slot.gap << (slot.shown ? ", shown}" : ", hidden}");
        }
    };
    std::vector<EditorSlot> editorSlots() const
    {
        QCoreApplication::processEvents();
        std::vector<EditorSlot> found;
        int above = 0;
        for (const VXBuildEditor* editor : editors()) {
            const bool shown = editor->isVisible();
            found.push_back({editor->getBuildKey(), shown ? editor->y() - above : -1, shown});
            if (shown)
                above = editor->geometry().bottom() + 1;
        }
        return found;
    }
    // The number of pixels of the image that are about the colour.
    static int pixelsNear(const QImage& image, const QColor& colour)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                count += std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                             + std::abs(pixel.blue() - colour.blue())
                         < 30;
            }
        return count;
    }
};

constexpr int kPanelCitizen = VXBuildEditor::kCitizenQueueKey;
constexpr int kPanelScout = VXBuildEditor::kScoutQueueKey;
constexpr int kPanelCruiser = VXBuildEditor::kCruiserQueueKey;
constexpr int kPanelBomber = VXBuildEditor::kBomberQueueKey;

} // namespace

TEST_F(StarSystemDisplayTest, TheProductionLineShowsFreeBuildPointsAndSignedProduction)
{
    VXPlaymatNode* system = starSystem();
    const int id = system->getElementID();
    VXStarSystemDisplay* panel = open(system);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(line("starSystemTitle")->text(), "Tarsis");
    EXPECT_EQ(line("starSystemTitle")->fontSize(), 13);
    const struct
    {
        int points;
        int production;
        const char* text;
    } cases[] = {{5, 3, "Build Points: 5 (+3 per turn)"},
                 {5, -2, "Build Points: 5 (-2 per turn)"},
                 {0, 0, ""},
                 {0, 4, "Build Points: 0 (+4 per turn)"}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        // The free points live on the system's card; the game's reports make
        // the panel read them again.
        system->getCard()->setProperty(VXStarSystemDisplay::kTemporaryBuildPointsKey, integerValue(entry.points));
        post(20020, id, entry.points, false);
        post(20021, id, entry.production);
        EXPECT_EQ(line("starSystemProduction")->text(), entry.text);
    }
}

// The open panel of a system tells what it yields a turn as the match
// counts it: half its production and culture while blockaded, none while
// nobody holds it, where the whole numbers stood; a blockade and a change of
// holder rewrite the lines, each drawn whole within the panel. The
// blockaded panel is written as star_system_blockaded.png.
TEST_F(StarSystemDisplayTest, TheProductionAndCultureLinesTellWhatABlockadedOrUnheldSystemYields)
{
    VXPlaymatNode* system = starSystem();
    const int id = system->getElementID();
    system->getCard()->setProperty(VXStarSystemDisplay::kTemporaryBuildPointsKey, integerValue(12));
    open(system);
    post(20020, id, 12, false);
    post(20021, id, 5);
    post(20022, id, 3);
    const struct
    {
        const char* name;
        int controller;
        bool blockaded;
        const char* production;
        const char* culture;
    } cases[] = {
        {"held", 1, false, "Build Points: 12 (+5 per turn)", "Culture (Destiny Per Turn): 3"},
        {"blockaded", 1, true, "Build Points: 12 (+2 per turn, halved)",
         "Culture (Destiny Per Turn): 1, halved"},
        {"nobody's", 7, true, "Build Points: 12 (+5 per turn if held)", "Culture (Destiny Per Turn): 3 if held"},
        {"held again", 1, false, "Build Points: 12 (+5 per turn)", "Culture (Destiny Per Turn): 3"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        post(20024, id, entry.controller);
        post(20016, id, entry.blockaded);
        EXPECT_EQ(line("starSystemProduction")->text(), entry.production);
        EXPECT_EQ(line("starSystemCulture")->text(), entry.culture);
        QCoreApplication::processEvents();
        // No line widens the panel beyond the side column's room.
        EXPECT_EQ(mPanel->width(), 240);
        int checked = 0;
        EXPECT_EQ(cutTexts(*mPanel, checked), "");
        EXPECT_GE(checked, 3);
        if (std::string(entry.name) == "blockaded") {
            EXPECT_TRUE(saveScreenshot(mPanel->grab().toImage(), "star_system_blockaded"));
        }
    }
}

TEST_F(StarSystemDisplayTest, CultureAndArtifactLines)
{
    VXPlaymatNode* system = starSystem();
    const int id = system->getElementID();
    open(system);
    EXPECT_EQ(line("starSystemCulture")->text(), "");
    EXPECT_EQ(line("starSystemArtifactTech")->text(), "");
    post(20022, id, 3);
    EXPECT_EQ(line("starSystemCulture")->text(), "Culture (Destiny Per Turn): 3");
    const struct
    {
        IntegerList techs;
        const char* text;
    } cases[] = {
        {{20004}, "Artifact: <img src=\"small_icon_cyber\" offset=\"2\"> "},
        {{20002, 20006, 20003},
         "Artifacts: <img src=\"small_icon_life\" offset=\"2\"> <img src=\"small_icon_order\" offset=\"2\"> "
         "<img src=\"small_icon_mind\" offset=\"2\"> "},
        {{}, ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        post(20027, id, entry.techs);
        EXPECT_EQ(line("starSystemArtifactTech")->text(), entry.text);
    }
}

TEST_F(StarSystemDisplayTest, TheControllerLineNamesThePlayerInTheirColour)
{
    mSource->getPlayerByPlayerID(2)->setPlayerName("<b>Bob</b>");
    const struct
    {
        const char* name;
        int controller;
        const char* text;
        QColor colour;
    } cases[] = {
        {"a seat", 1, "Controller: Ann", mSource->getPlayerColorForID(1)},
        // A name's markup is shown as typed.
        {"a marked-up name", 2, "Controller: &lt;b&gt;Bob&lt;/b&gt;", mSource->getPlayerColorForID(2)},
        {"no player", 7, "Controller: Nobody", Qt::white},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        open(starSystem(VXCard::kIndustrialSystem, entry.controller, entry.controller));
        HVLabel* controller = line("starSystemController");
        EXPECT_EQ(controller->text(), entry.text);
        EXPECT_EQ(controller->textColor(), entry.colour);
        // What the player sees: the text drawn in the colour.
        EXPECT_GT(pixelsNear(controller->grab().toImage(), entry.colour), 10);
    }
}

TEST_F(StarSystemDisplayTest, AnOwnerOtherThanTheControllerIsTold)
{
    VXPlaymatNode* system = starSystem(VXCard::kIndustrialSystem, 1, 2);
    const int id = system->getElementID();
    open(system);
    HVLabel* controller = line("starSystemController");
    EXPECT_EQ(controller->text(), "Controller: Bob");
    post(20023, id, 3);
    EXPECT_EQ(controller->text(), "Controlled by Bob!");
    EXPECT_EQ(controller->textColor(), mSource->getPlayerColorForID(2));
    // Owner and controller agree again: either change names the
    // controller.
    post(20023, id, 2);
    EXPECT_EQ(controller->text(), "Controller: Bob");
    post(20024, id, 1);
    EXPECT_EQ(controller->text(), "Controller: Ann");
    // A controller without a player is nobody's to tell.
    post(20024, id, 7);
    EXPECT_EQ(controller->text(), "Controller: Nobody");
    post(20023, id, 3);
    EXPECT_EQ(controller->text(), "");
}

// A system taken from Ann by Bob, whichever of its controller and owner the
// match changes first: the open panel's line names Bob, in his colour.
TEST_F(StarSystemDisplayTest, ATakenSystemsLineNamesItsNewController)
{
    const struct
    {
        const char* name;
        int first, second;
    } cases[] = {{"controller first", 20024, 20023}, {"owner first", 20023, 20024}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        VXPlaymatNode* system = starSystem(VXCard::kIndustrialSystem, 1, 1);
        open(system);
        HVLabel* controller = line("starSystemController");
        ASSERT_EQ(controller->text(), "Controller: Ann");
        post(entry.first, system->getElementID(), 2);
        post(entry.second, system->getElementID(), 2);
        EXPECT_EQ(controller->text(), "Controller: Bob");
        const QColor bob = mSource->getPlayerColorForID(2);
        EXPECT_EQ(controller->textColor(), bob);
        EXPECT_GT(pixelsNear(controller->grab().toImage(), bob), 10);
    }
}

TEST_F(StarSystemDisplayTest, EditorsStandInClassOrderSpacedByTheWarStateAtBuilding)
{
    // A cruiser to build, so that every class has an editor.
    standardUnit(20032, "Human Cruiser", "human_cruiser", {3, 3, 0, 0, 2, 4, 1, 0});
    ASSERT_TRUE(ArchetypeDB::instance().save());
    const struct
    {
        const char* name;
        bool atWar;
        int spacing;
        // The panel's height: roomy, and too low for the editors and their
        // gaps, so that their column scrolls.
        int height;
    } cases[] = {{"peace", false, 20, 600}, {"war", true, 10, 600}, {"peace, low", false, 20, 300},
                 {"war, low", true, 10, 300}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        post(20031, entry.atWar);
        open(starSystem());
        mPanel->resize(mPanel->width(), entry.height);
        const int hidden = -1;
        const auto* column = mPanel->findChild<QScrollArea*>("buildEditorScroll");
        ASSERT_NE(column, nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(column->verticalScrollBar()->isVisible(), entry.height < 600);
        EXPECT_EQ(editorSlots(), (std::vector<EditorSlot>{{kPanelCitizen, entry.spacing, true},
                                                          {kPanelScout, entry.spacing, true},
                                                          {kPanelCruiser, entry.spacing, true},
                                                          {kPanelBomber, entry.atWar ? entry.spacing : hidden,
                                                           entry.atWar}}));
        // A later change of the war state shows or hides the bomber editor
        // only.
        post(20031, !entry.atWar);
        EXPECT_EQ(editorSlots(), (std::vector<EditorSlot>{{kPanelCitizen, entry.spacing, true},
                                                          {kPanelScout, entry.spacing, true},
                                                          {kPanelCruiser, entry.spacing, true},
                                                          {kPanelBomber, entry.atWar ? hidden : entry.spacing,
                                                           !entry.atWar}}));
    }
}

// The prevent keywords leave out editors and hide the bomber editor when
// the panel is built; war declared later shows it all the same.
TEST_F(StarSystemDisplayTest, PreventKeywordsLeaveOutEditorsAndWarShowsTheBomberEditor)
{
    const struct
    {
        const char* name;
        IntegerList keywords;
        std::vector<int> keys;
    } cases[] = {
        {"none", {}, {kPanelCitizen, kPanelScout, kPanelCruiser, kPanelBomber}},
        {"ships", {VXCard::kPreventBuildShipsKeyword}, {kPanelCitizen, kPanelBomber}},
        {"units", {VXCard::kPreventBuildUnitsKeyword}, {kPanelBomber}},
        {"citizens and scouts",
         {VXCard::kPreventBuildCitizenKeyword, VXCard::kPreventBuildScoutKeyword},
         {kPanelCruiser, kPanelBomber}},
        {"bombers", {VXCard::kPreventBuildBomberKeyword}, {kPanelCitizen, kPanelScout, kPanelCruiser, kPanelBomber}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        post(20031, false);
        VXPlaymatNode* system = starSystem();
        system->setProperty(VXPlaymatBase::kKeywordsKey, integerListValue(entry.keywords));
        VXStarSystemDisplay* panel = open(system);
        std::vector<int> keys;
        for (VXBuildEditor* each : editors())
            keys.push_back(each->getBuildKey());
        EXPECT_EQ(keys, entry.keys);
        ASSERT_NE(panel->getBomberEditor(), nullptr);
        EXPECT_FALSE(panel->getBomberEditor()->isVisible());
        post(20031, true);
        EXPECT_TRUE(panel->getBomberEditor()->isVisible());
    }
}

// Built during war, a planet that may not build bombers hides their
// editor; peace hides it and war shows it again.
TEST_F(StarSystemDisplayTest, AtWarABomberEditorBuiltHiddenFollowsTheWarState)
{
    post(20031, true);
    VXPlaymatNode* system = starSystem();
    system->setProperty(VXPlaymatBase::kKeywordsKey, integerListValue({VXCard::kPreventBuildBomberKeyword}));
    VXStarSystemDisplay* panel = open(system);
    ASSERT_NE(panel->getBomberEditor(), nullptr);
    EXPECT_FALSE(panel->getBomberEditor()->isVisible());
    post(20031, false);
    EXPECT_FALSE(panel->getBomberEditor()->isVisible());
    post(20031, true);
    EXPECT_TRUE(panel->getBomberEditor()->isVisible());
}

TEST_F(StarSystemDisplayTest, OnlyTheViewersIndustrialPlanetsGetEditors)
{
    const struct
    {
        const char* name;
        int type;
        int controller;
    } cases[] = {{"another seat's planet", VXCard::kIndustrialSystem, 2}, {"a non-industrial system", 20004, 1}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        post(20031, false);
        VXStarSystemDisplay* panel = open(starSystem(entry.type, entry.controller, entry.controller));
        EXPECT_TRUE(editors().empty());
        EXPECT_EQ(panel->getBomberEditor(), nullptr);
        EXPECT_NE(line("starSystemController"), nullptr);
        post(20031, true);
        EXPECT_TRUE(panel->findChildren<VXBuildEditor*>().isEmpty());
    }
}

TEST_F(StarSystemDisplayTest, OnlyItsOwnModificationUpdateRefreshesThePanel)
{
    VXPlaymatNode* system = starSystem();
    VXStarSystemDisplay* panel = open(system);
    system->getCard()->setProperty(VXPlaymatNode::kCultureKey, integerValue(4));
    emit system->modificationsUpdated(system->getElementID() + 1);
    EXPECT_EQ(line("starSystemCulture")->text(), "");
    emit system->modificationsUpdated(system->getElementID());
    EXPECT_EQ(line("starSystemCulture")->text(), "Culture (Destiny Per Turn): 4");
    EXPECT_EQ(panel->getModificationList()->getElementID(), system->getElementID());
}

TEST_F(StarSystemDisplayTest, ThePanelShowsTheSystemsBarAndTheEditorsDarkenIt)
{
    VXStarSystemDisplay* panel = open(starSystem());
    const QImage look = panel->grab().toImage();
    // Below the lines, left of the editors: the bar picture.
    VXBuildEditor* citizens = editor(kPanelCitizen);
    ASSERT_NE(citizens, nullptr);
    const QRect place(citizens->mapTo(panel, QPoint(0, 0)), citizens->size());
    const QPoint gap(2, place.y() - 5);
    EXPECT_EQ(look.pixelColor(gap), kBarColour);
    // In an editor's empty corner, under its mask.
    const QPoint corner = place.bottomRight() - QPoint(2, 2);
    EXPECT_EQ(look.pixelColor(corner), skin::kBlank);
    // And the click that the panel relays reaches the game for the viewer.
    QTest::mouseClick(citizens->getPlusButton(), Qt::LeftButton);
    EXPECT_EQ(game()->orders,
              (std::vector<std::tuple<int, int, int, int>>{{1, citizens->getElementID(), kPanelCitizen, 1}}));
}

// At war in a panel too low for the four editors, their column scrolled
// to its head, its middle and its foot: a click that the window routes to
// the "+" under the pointer, where the panel shows that editor's button,
// asks for one unit more of that editor's class; the foot is written
// beside the test's output as star_system_editors_scrolled.png.
TEST_F(StarSystemDisplayTest, AClickInTheScrolledColumnActsOnTheEditorUnderThePointer)
{
    standardUnit(20032, "Human Cruiser", "human_cruiser", {3, 3, 0, 0, 2, 4, 1, 0});
    ASSERT_TRUE(ArchetypeDB::instance().save());
    post(20031, true);
    VXStarSystemDisplay* panel = open(starSystem());
    panel->resize(240, 300);
    QCoreApplication::processEvents();
    auto* column = panel->findChild<QScrollArea*>("buildEditorScroll");
    ASSERT_NE(column, nullptr);
    QScrollBar* bar = column->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    std::set<int> clicked;
    for (const int position : {0, bar->maximum() / 2, bar->maximum()}) {
        SCOPED_TRACE(position);
        bar->setValue(position);
        QCoreApplication::processEvents();
        const QImage look = panel->grab().toImage();
        const QRect view(column->viewport()->mapTo(panel, QPoint(0, 0)), column->viewport()->size());
        for (VXBuildEditor* each : editors()) {
            HVPushButton* plus = each->getPlusButton();
            const QPoint at = plus->mapTo(panel, plus->rect().center());
            if (!view.contains(at))
                continue;
            SCOPED_TRACE(each->getBuildKey());
            EXPECT_EQ(look.pixelColor(at), kButtonColour);
            game()->orders.clear();
            QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, at);
            EXPECT_EQ(game()->orders, (std::vector<std::tuple<int, int, int, int>>{
                                          {1, each->getElementID(), each->getBuildKey(), 1}}));
            clicked.insert(each->getBuildKey());
        }
        EXPECT_EQ(bar->value(), position) << "the click scrolled nothing";
    }
    EXPECT_EQ(clicked, (std::set<int>{kPanelCitizen, kPanelScout, kPanelCruiser, kPanelBomber}));
    EXPECT_TRUE(saveScreenshot(panel->grab().toImage(), "star_system_editors_scrolled"));
}
