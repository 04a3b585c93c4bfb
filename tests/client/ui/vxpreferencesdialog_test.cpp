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
#include "testsupport/values.h"

#include <QButtonGroup>
#include <QTabBar>

#include <gtest/gtest.h>

#include <optional>

namespace {

// What an archetype of the catalogue carries for the avatar rules.
struct AvatarCard
{
    std::optional<ValueData> level;
    std::optional<ValueData> set;
    std::string icon;
};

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

TEST(VXPreferencesAvatarTest, LevelMinusOneOrAtMostZeroInTheFirstThreeSets)
{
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
        HVSettings::setAccountID(mFormerAccount);
        ShellTest::TearDown();
    }
    // The catalogue of the cards, saved and opened again.
    static void writeCatalogue(const std::vector<AvatarCard>& cards)
    {
        registerCoreFactories();
        registerRecordFactories();
        ArchetypeDB::destroyInstance();
        for (size_t index = 0; index < cards.size(); ++index)
            ArchetypeDB::instance().addToCache(avatarCard(3000000 + static_cast<int32_t>(index), cards[index]).release());
        ASSERT_TRUE(ArchetypeDB::instance().save());
        ArchetypeDB::destroyInstance();
    }

    int mFormerAccount = 0;
};

TEST_F(VXPreferencesTest, TheCatalogueAvatarsThenTheAccountsOwnElseHuman)
{
    const std::vector<AvatarCard> catalogue = {
        {integerValue(-1), std::nullopt, "first"},
        {integerValue(0), integerValue(1), "second"},
        {integerValue(0), integerValue(5), "otherSet"},
        {std::nullopt, integerValue(0), "noLevel"},
        {integerValue(-1), std::nullopt, ""},
    };
    const std::vector<AvatarCard> plain(catalogue.size(), AvatarCard{std::nullopt, std::nullopt, "plain"});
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
    ASSERT_NE(qobject_cast<VXPreferencesDialog*>(dialog), nullptr);
    EXPECT_EQ(dialog->objectName(), "prefDialog");
    EXPECT_EQ(dialog->size(), QSize(700, 420));
    QTabBar* tabs = dialog->containerBG()->tabBar();
    ASSERT_NE(tabs, nullptr);
    QStringList labels;
    for (int index = 0; index < tabs->count(); ++index)
        labels << tabs->tabText(index);
    EXPECT_EQ(labels, QStringList({"Account Info", "Display && Sound", "Deck Builder", "Buddy / Ignore"}))
        << labels.join(", ").toStdString();
    QWidget* shown = dialog->containerBG()->visibleWidgetInStack();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->findChild<QWidget*>("accountInfoBox"), nullptr);
    EXPECT_NE(dialog->avatarLabel(), nullptr) << "the avatar box stands on the account page";
    for (const char* absent : {"languageLabel", "verboseGroup", "cardSizeGroup", "crossweaveMatches"})
        EXPECT_EQ(dialog->findChild<QObject*>(absent), nullptr) << absent;
}

} // namespace
