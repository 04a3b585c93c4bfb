/*
 * Checks which archetypes count as avatars, which avatar names an account is offered, and how the
 * preferences dialog is laid out and dressed. The avatar tests build archetypes from a level, a
 * set and an icon; for the name list these are saved to the store and the database instance is
 * dropped, so that the dialog works from what was saved. The dialog tests open it through the main
 * window and look up its parts by object name. The account ID and the archetype database are
 * shared by the whole process, so the fixture restores the first and the helpers destroy the
 * second.
 */
#include "shellfixture.h"

#include "client/ui/vxmainwindow.h"
#include "client/ui/vxpreferencesdialog.h"
#include "common/all/corefactories.h"
#include "common/kernel/hvsettings.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/property/recordfactories.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvroundedframebox.h"
#include "testsupport/values.h"

#include <QButtonGroup>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// What an archetype of the catalogue carries for the avatar rules.
struct AvatarCard
{
    // An empty optional means that the property is not written at all, which the avatar rule
    // treats differently from a value of 0.
    std::optional<ValueData> level;
    std::optional<ValueData> set;
    std::string icon;
};

// Builds an archetype that the caller owns. The level and the set are written just when given, the
// icon even when it is empty.
std::unique_ptr<Archetype> avatarCard(int32_t id, const AvatarCard& card)
{
    auto archetype = std::make_unique<Archetype>();
    archetype->setArchetypeID(id);
    auto data = std::make_unique<FormatSpecificData>();
    data->setProperty(Archetype::kTitleKey, stringValue("Card " + std::to_string(id)));
    if (card.level)
        data->setProperty(VXPreferencesDialog::kAvatarLevelKey, *card.level);
    if (card.set)
        data->setProperty(Archetype::kSetKey, *card.set);
    // The text stored under this key is what avatarNames() gives back for an avatar, as "first"
    // and "second" show below.
    data->setProperty(Archetype::kTitleFallbackKey, stringValue(card.icon));
    archetype->setFormatSpecificData(std::move(data));
    return archetype;
}

// The avatars the game offers, readable by the tests.
class OpenPreferencesDialog : public VXPreferencesDialog
{
public:
    using VXPreferencesDialog::VXPreferencesDialog;
    using VXPreferencesDialog::avatarNames;
};

// Level -1 needs no set. Any other level must be 0 or less and come with an integer set from 0 to
// 2: level -5 in set 0 passes, level 0 in set 3 or in set -1 does not. A set stored as text does
// not count, even when it reads "1".
TEST(VXPreferencesAvatarTest, LevelMinusOneOrAtMostZeroInTheFirstThreeSets)
{
    // The icon is the same "x" throughout, so the level and the set alone decide the outcome.
    const struct {
        const char* name;
        AvatarCard card;
        bool avatar;
    } cases[] = {
        {"level -1 without a set", {integerValue(-1), std::nullopt, "x"}, true},
        {"level 0 in set 2", {integerValue(0), integerValue(2), "x"}, true},
        {"level -5 in set 0", {integerValue(-5), integerValue(0), "x"}, true},
        {"level 0 in set 3", {integerValue(0), integerValue(3), "x"}, false},
        {"level 0 in set -1", {integerValue(0), integerValue(-1), "x"}, false},
        {"level 1 in set 0", {integerValue(1), integerValue(0), "x"}, false},
        {"no level in set 0", {std::nullopt, integerValue(0), "x"}, false},
        {"level 0 without a set", {integerValue(0), std::nullopt, "x"}, false},
        {"level 0 in a set of text", {integerValue(0), stringValue("1"), "x"}, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(VXPreferencesDialog::isAvatar(*avatarCard(1, each.card)), each.avatar) << each.name;
}

// Keeps the account ID from before the test, because the tests replace it through a static setter
// and it would otherwise leak into the tests that follow.
class VXPreferencesTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        mFormerAccount = HVSettings::getAccountID();
    }
    void TearDown() override
    {
        // The account goes back before the base fixture comes down, the reverse of the order in
        // SetUp().
        HVSettings::setAccountID(mFormerAccount);
        ShellTest::TearDown();
    }
    // The catalogue of the cards, saved and opened again.
    static void writeCatalogue(const std::vector<AvatarCard>& cards)
    {
        registerCoreFactories();
        registerRecordFactories();
        // Starts from a fresh instance, so that archetypes cached earlier are not saved along with
        // these cards.
        ArchetypeDB::destroyInstance();
        // The IDs count up from 3000000 by position, so two lists of equal length write the same
        // IDs. release() hands each archetype over to the database.
        for (size_t index = 0; index < cards.size(); ++index)
            ArchetypeDB::instance().addToCache(avatarCard(3000000 + static_cast<int32_t>(index), cards[index]).release());
        ASSERT_TRUE(ArchetypeDB::instance().save());
        // Without this the next instance() would still hold the cached objects, and the test would
        // not show that the saved records can be read.
        ArchetypeDB::destroyInstance();
    }

    int mFormerAccount = 0;
};

TEST_F(VXPreferencesTest, TheCatalogueAvatarsThenTheAccountsOwnElseHuman)
{
    // Two of the five give a name. "otherSet" fails because set 5 is out of range and "noLevel"
    // because it has no level. The last one passes the level rule but has an empty icon, so it
    // adds nothing to the list.
    const std::vector<AvatarCard> catalogue = {
        {integerValue(-1), std::nullopt, "first"},
        {integerValue(0), integerValue(1), "second"},
        {integerValue(0), integerValue(5), "otherSet"},
        {std::nullopt, integerValue(0), "noLevel"},
        {integerValue(-1), std::nullopt, ""},
    };
    // As many cards as in the catalogue, none with a level, so that each avatar record saved in an
    // earlier round is overwritten by one that is no avatar.
    const std::vector<AvatarCard> plain(catalogue.size(), AvatarCard{std::nullopt, std::nullopt, "plain"});
    // Catalogue names come first and the account's own name after them. "human" stands in just
    // when both are missing: account 10 gets it with the plain cards but not with the catalogue.
    const struct {
        const char* name;
        bool withAvatars;
        int account;
        QStringList avatars;
    } cases[] = {
        {"catalogue", true, 10, {"first", "second"}},
        {"catalogue and account", true, 22124, {"first", "second", "100000239"}},
        {"nothing", false, 10, {"human"}},
        {"only the account", false, 22027, {"assassin"}},
        {"only the other account", false, 35769, {"100000202"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The same ids each time: the store keeps the records written before.
        writeCatalogue(each.withAvatars ? catalogue : plain);
        // The account is set before the dialog exists, so the dialog cannot have seen the one from
        // the round before.
        HVSettings::setAccountID(each.account);
        OpenPreferencesDialog dialog(nullptr, "prefDialog");
        EXPECT_EQ(dialog.avatarNames(), each.avatars);
        ArchetypeDB::destroyInstance();
    }
}

TEST_F(VXPreferencesTest, TheWindowOpensTheGamesFourPagesAt700By420)
{
    showWatchedScreen();
    HVPreferencesDialog* dialog = mWindow->showPreferences();
    // showPreferences() returns the base type; the cast proves that the window made the game's own
    // dialog.
    ASSERT_NE(qobject_cast<VXPreferencesDialog*>(dialog), nullptr);
    EXPECT_EQ(dialog->objectName(), "prefDialog");
    EXPECT_EQ(dialog->size(), QSize(700, 420));
    QTabBar* tabs = dialog->containerBG()->tabBar();
    ASSERT_NE(tabs, nullptr);
    QStringList labels;
    for (int index = 0; index < tabs->count(); ++index)
        labels << tabs->tabText(index);
    // A doubled ampersand is how Qt writes a plain one in a tab label, since a single one marks a
    // shortcut. tabText() returns the text as it was set, so the doubled form is expected here.
    EXPECT_EQ(labels, QStringList({"Account Info", "Display && Sound", "Deck Builder", "Buddy / Ignore"}))
        << labels.join(", ").toStdString();
    // The page visible right after opening must be the account page, without a click on a tab.
    QWidget* shown = dialog->containerBG()->visibleWidgetInStack();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->findChild<QWidget*>("accountInfoBox"), nullptr);
    EXPECT_NE(dialog->avatarLabel(), nullptr) << "the avatar box stands on the account page";
    // Looked up as QObject, so that an object that is not a widget, such as a button group, would
    // be found too.
    for (const char* absent : {"languageLabel", "verboseGroup", "cardSizeGroup", "crossweaveMatches"})
        EXPECT_EQ(dialog->findChild<QObject*>(absent), nullptr) << absent;
}

// The game's pieces dress the dialog: "Accept Changes" wears the huge
// button, the filler strip the game's square-ended pieces, and every box
// title is written in face 2 at 18 points, black, centred on its line.
TEST_F(VXPreferencesTest, TheAcceptButtonFillersAndBoxTitlesWearTheGamesStyle)
{
    // Unlike the fixture's button colour, so the two kinds of button can be told apart by one
    // pixel.
    const QColor huge(180, 40, 160);
    // The rounded left piece has a colour of its own: if the left filler wore it, the comparison
    // with "filler_left" would fail.
    const std::map<std::string, QColor> fillers = {{"filler_left", QColor(10, 160, 30)},
                                                    {"filler_left_rounded", QColor(90, 90, 90)},
                                                    {"filler_middle", QColor(30, 60, 190)},
                                                    {"filler_right", QColor(200, 120, 10)}};
    // The button's face in each state (it is disabled until a change).
    std::map<std::string, SolidPicture> pieces;
    // The four states share one colour, so the check holds whichever state the button is in.
    for (const char* state : {"", "_over", "_down", "_disabled"})
        pieces[std::string("button_huge") + state] = {{160, 24}, huge};
    for (const auto& [name, colour] : fillers)
        pieces[name] = {{12, 20}, colour};
    writePictureStore(mData.path() + "/odbs/prefskin", pieces);
    // The skin pieces are registered before the dialog is opened, so they are there when its parts
    // are dressed.
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("prefskin", HVPixmapFactory::kSkinImage));
    showWatchedScreen();
    HVPreferencesDialog* dialog = mWindow->showPreferences();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto* accept = dialog->findChild<HVPushButton*>("acceptButton");
    ASSERT_NE(accept, nullptr);
    ASSERT_FALSE(accept->facePixmap().isNull());
    EXPECT_EQ(shellPixel(accept->facePixmap().toImage(), QPoint(2, 2)), huge);
    // Its neighbours keep the large button.
    auto* reset = dialog->findChild<HVPushButton*>("resetButton");
    ASSERT_NE(reset, nullptr);
    // The reset button still shows the fixture's colour, which proves that the huge face was not
    // given to all buttons.
    EXPECT_EQ(shellPixel(reset->facePixmap().toImage(), QPoint(2, 2)), shellskin::kButton);
    const std::pair<const char*, const char*> strip[] = {
        {"advfillerleft", "filler_left"}, {"advfillermiddle", "filler_middle"}, {"advfillerright", "filler_right"}};
    for (const auto& [label, piece] : strip) {
        auto* filler = dialog->findChild<HVLabel*>(label);
        ASSERT_NE(filler, nullptr) << label;
        ASSERT_FALSE(filler->pixmap().isNull()) << label;
        EXPECT_EQ(shellPixel(filler->pixmap().toImage(), QPoint(1, 1)), fillers.at(piece)) << label;
    }
    const QList<HVRoundedFrameBox*> boxes = dialog->findChildren<HVRoundedFrameBox*>();
    // With no boxes the loop below would pass without checking anything.
    ASSERT_FALSE(boxes.isEmpty());
    for (const HVRoundedFrameBox* box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->titleSize(), 18);
        EXPECT_EQ(box->titleFace(), 2);
        EXPECT_EQ(box->titleColor(), QColor(Qt::black));
        // The mask leaves the horizontal flags out of the comparison; the vertical centring alone
        // is required.
        EXPECT_EQ(box->titleAlignment() & Qt::AlignVCenter, Qt::AlignVCenter);
    }
}

} // namespace
