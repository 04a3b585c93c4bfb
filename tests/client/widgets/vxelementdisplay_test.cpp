/*
 * Checks the panels for a player, the galaxy and a black hole, both by the labels and layouts
 * inside them and by the pixels they draw. Each panel is given its data source first and its
 * element second, and only then are its children looked up or its picture grabbed. One fixture
 * drops the shared text engine, pixmap factory and pixmap cache after each test; the other writes
 * bars in plain colours, so that a single pixel tells which picture a panel laid.
 */
#include "../kernel/fleetboard.h"

#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxstyle.h"
#include "client/widgets/vxblackholedisplay.h"
#include "client/widgets/vxgalaxydisplay.h"
#include "client/widgets/vxmodificationlist.h"
#include "client/widgets/vxplayerdisplay.h"

#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "testsupport/bundledcontent.h"
#include "testsupport/cuttexts.h"
#include "testsupport/inkrect.h"
#include "testsupport/screenshot.h"
#include "testsupport/values.h"

#include <QImage>
#include <QLayout>
#include <QPixmapCache>
#include <QTest>

#include <functional>

namespace {

class ElementDisplayTest : public BoardTest
{
protected:
    void TearDown() override
    {
        // Objects waiting in deleteLater are destroyed here, while the text engine and the pixmap
        // factory still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The bundled faces and pictures a test registered go with it.
        HVTextEngine::deleteInstance();
        HVPixmapFactory::deleteInstance();
        // This cache belongs to the whole process, so a pixmap left in it could be found under the
        // same key by a later test.
        QPixmapCache::clear();
        BoardTest::TearDown();
    }

    // Returns the panel unshown, with the source set before the element. A player's name has to be
    // set before this call for the tests below, which read the title from the new panel; a test
    // that needs a window on screen shows it itself.
    std::unique_ptr<VXPlayerDisplay> playerPanel(int elementID)
    {
        auto panel = std::make_unique<VXPlayerDisplay>(nullptr, "ElementID_Display", Qt::WindowFlags());
        panel->setDataSource(mSource.get());
        panel->setElement(elementID);
        panel->resize(235, 300);
        return panel;
    }
};

} // namespace

TEST_F(ElementDisplayTest, ThePlayerTitleFitsTheNameLength)
{
    // The length that counts is that of the typed name. 7 characters keep size 18 and 10 already
    // drop to 14; 15 still fit whole, while 20 are cut to 12 and three dots, again 15. The
    // marked-up name has 10 typed characters but 22 once escaped, and it is not cut, so the
    // escaping does not count towards the limit.
    const struct
    {
        QString name;
        QString shown;
        int fontSize;
        int height;
    } cases[] = {
        {"Ann", "Ann", 18, 19},
        {"Commodore Bea", "Commodore Bea", 14, 15},
        {"Admiral Cassius", "Admiral Cassius", 14, 15},
        {"Grand Admiral Dorian", "Grand Admira...", 14, 15},
        // Markup in a name is shown as the characters typed.
        {"<b>Eve</b>", "&lt;b&gt;Eve&lt;/b&gt;", 14, 15},
        {"Cy & Co", "Cy & Co", 18, 19},
    };
    VXPlaymatPlayer* player = mSource->createPlayer(900, 1);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name.toStdString());
        player->setPlayerName(entry.name);
        // A new panel for each name: the test covers the title a panel is built with, not a rename
        // under an open panel.
        std::unique_ptr<VXPlayerDisplay> panel = playerPanel(900);
        auto* title = panel->findChild<HVLabel*>("playerTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), entry.shown);
        EXPECT_EQ(title->fontSize(), entry.fontSize);
        EXPECT_EQ(title->height(), entry.height);
        EXPECT_EQ(title->textColor(), QColor(Qt::white));
    }
}

// Under the game's style the title is drawn by the text engine in the
// bundled face: a name with "&" or angle brackets shows the characters
// typed, as wide as the engine writes them, and no entity's letters.
TEST_F(ElementDisplayTest, ThePlayerTitleIsDrawnAsTyped)
{
    ASSERT_TRUE(useBundledPicturesAndFaces(VEXHALL_BUNDLED_STORES));
    // Not passed to any call below; it is declared outside the loop and so outlives every panel.
    VXStyle style;
    const struct
    {
        QString typed;
        // The engine's markup of the characters typed.
        QString written;
        int fontSize;
    } cases[] = {
        {"Cy & Co", "Cy & Co", 18},
        {"Di \"Q\"", "Di \"Q\"", 18},
        {"<b>Eve</b>", "&lt;b&gt;Eve&lt;/b&gt;", 14},
    };
    VXPlaymatPlayer* player = mSource->createPlayer(900, 1);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.typed.toStdString());
        player->setPlayerName(entry.typed);
        std::unique_ptr<VXPlayerDisplay> panel = playerPanel(900);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        auto* title = panel->findChild<HVLabel*>("playerTitle");
        ASSERT_NE(title, nullptr);
        const QImage shown = title->grab().toImage();
        const QRect ink = inkAgainstCorner(shown);
        // An empty rectangle means nothing was drawn, which is reported here before the widths are
        // compared.
        ASSERT_FALSE(ink.isEmpty());
        // The expected width comes from the same characters at the same size in the label's own
        // font, with 3 pixels of slack. If entities were shown by their letters, the 10 characters
        // of the marked-up name would become 22 and run far past that.
        const int written = writtenWidth(entry.written, true, entry.fontSize, 1, title->font());
        EXPECT_NEAR(ink.width(), written, 3) << "written " << written;
        if (entry.typed.startsWith("Cy")) {
            EXPECT_TRUE(saveScreenshot(panel->grab().toImage(), "player_panel_ampersand_title"));
        }
    }
}

TEST_F(ElementDisplayTest, APanelEndsWithTheModificationListOverBlack)
{
    // This test creates no player 901. The panel then has no title, but it still ends with a
    // modification list that carries the element id.
    std::unique_ptr<VXPlayerDisplay> panel = playerPanel(901);
    EXPECT_EQ(panel->findChild<HVLabel*>("playerTitle"), nullptr);
    VXModificationList* list = panel->getModificationList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), "relatedElementList");
    EXPECT_EQ(list->getElementID(), 901);
    QLayout* column = panel->layout();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->itemAt(column->count() - 1)->widget(), list);
    // The list's height is read only after the panel is shown and the pending events, layout among
    // them, are processed.
    panel->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(list->height(), VXElementDisplay::kModificationListHeight);
    const QImage look = panel->grab().toImage();
    EXPECT_EQ(QColor(look.pixel(100, 50)), QColor(Qt::black));
    EXPECT_EQ(QColor(look.pixel(5, 5)), QColor(Qt::black));
}

TEST_F(ElementDisplayTest, TheGalaxyPanelNamesTheGalaxyWhenItHasAName)
{
    VXCard* galaxy = addCard(0, define(600, {}));
    mGame->setGalaxyID(galaxy->getElementID());
    const struct
    {
        const char* name;
        ValueData value;
        bool named;
    } cases[] = {{"a name", stringValue("Andromeda"), true}, {"a number", integerValue(5), false}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Only a string counts as a name: the integer 5 must leave the label out, not show as "5".
        galaxy->setProperty(VXGalaxyDisplay::kGalaxyNameKey, entry.value);
        VXGalaxyDisplay panel(nullptr, "ElementID0_Display", Qt::WindowFlags());
        panel.setDataSource(mSource.get());
        // The galaxy panel is opened with element 0, not with the galaxy card's own id; the name
        // is still the one set on the card given to setGalaxyID.
        panel.setElement(0);
        auto* title = panel.findChild<HVLabel*>("galaxyTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "THE GALAXY");
        EXPECT_EQ(title->fontSize(), 24);
        auto* name = panel.findChild<HVLabel*>("galaxyName");
        ASSERT_EQ(name != nullptr, entry.named);
        if (name) {
            EXPECT_EQ(name->text(), "Andromeda");
        }
        // The heading's column, then the stretch and the modification list.
        auto* column = panel.layout()->itemAt(0)->layout();
        ASSERT_NE(column, nullptr);
        // Without a name the column has 2 items, and the spacer at index 1 is 40 high. A name adds
        // two items and halves that spacer to 20.
        EXPECT_EQ(column->count(), entry.named ? 4 : 2);
        EXPECT_EQ(column->itemAt(1)->spacerItem()->sizeHint().height(), entry.named ? 20 : 40);
    }
}

TEST_F(ElementDisplayTest, TheBlackHolePanelStatesItsRule)
{
    VXBlackHoleDisplay panel(nullptr, "ElementID5_Display", Qt::WindowFlags());
    panel.setDataSource(mSource.get());
    // The test puts no element 5 on the board, and the title and rule are expected all the same.
    panel.setElement(5);
    auto* title = panel.findChild<HVLabel*>("blackHoleTitle");
    auto* rule = panel.findChild<HVLabel*>("blackHoleText");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(title->text(), "Black Hole");
    EXPECT_TRUE(rule->text().startsWith("You may discard one card per turn"));
    EXPECT_EQ(rule->width(), VXBlackHoleDisplay::kRuleTextWidth);
    EXPECT_EQ(rule->textAlignment(), 2053);
}

namespace {

// The board of the fleet tests, whose seats were shown with the race word
// "human", and the panels' pictures in plain colours.
class PanelPictureTest : public FleetBoardTest
{
protected:
    // The three colours differ from each other and from black, so one sampled pixel is enough to
    // name the bar.
    static inline const QColor kGalaxyBar{20, 60, 140};
    static inline const QColor kBlackHoleBar{120, 20, 120};
    static inline const QColor kRaceBar{20, 140, 60};

    void SetUp() override
    {
        // The base runs first because mPictures, used next for the store's path, comes from it.
        FleetBoardTest::SetUp();
        writePictureStore(mPictures->path() + "/odbs/barimages",
                          {{"bar_galaxy", {{100, 80}, kGalaxyBar}},
                           {"bar_black_hole", {{100, 80}, kBlackHoleBar}},
                           {"bar_human", {{100, 80}, kRaceBar}}});
        // Registered once the store is written. A failure here is fatal, and the test body is then
        // skipped.
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("barimages", HVPixmapFactory::kGeneralImage));
    }
};

} // namespace

// Each panel lays its own picture from its top left corner and is black
// where the picture does not reach; a player's panel shows the bar of the
// race word its sprite was made with.
TEST_F(PanelPictureTest, EachPanelShowsItsOwnBarOverBlack)
{
    system(51, 300, 100, VXPlaymatBase::kBlackHoleType);
    // A player's panel is opened by the element id of the player's holder card, not by the player
    // number 1.
    const int seat = mGame->getPlayer(1)->getHolderCard()->getElementID();
    const struct
    {
        const char* name;
        // Each call returns a new panel that the caller owns; the loop puts it in a unique_ptr, so
        // it is gone before the next case.
        std::function<VXElementDisplay*()> make;
        int elementID;
        QColor bar;
    } cases[] = {
        {"galaxy", [] { return new VXGalaxyDisplay(nullptr, "ElementID0_Display", {}); }, 0, kGalaxyBar},
        {"black hole", [] { return new VXBlackHoleDisplay(nullptr, "ElementID51_Display", {}); }, 51, kBlackHoleBar},
        {"player", [] { return new VXPlayerDisplay(nullptr, "ElementID_Display", {}); }, seat, kRaceBar},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::unique_ptr<VXElementDisplay> panel(entry.make());
        panel->setDataSource(mSource.get());
        panel->setElement(entry.elementID);
        // Larger than the 100 by 80 pictures, so the panel has an area they cannot reach: (1, 78)
        // falls just inside the picture's lower edge and (232, 250) well outside it.
        panel->resize(235, 300);
        const QImage shown = panel->grab().toImage();
        ASSERT_FALSE(shown.isNull());
        // Left of every text, inside the picture; and right of every text,
        // below the picture and above the modification list.
        EXPECT_EQ(shown.pixelColor(1, 78).name(), entry.bar.name());
        EXPECT_EQ(shown.pixelColor(232, 250).name(), QColor(Qt::black).name());
    }
}
