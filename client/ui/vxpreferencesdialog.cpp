/*
 * Supplies the client's own parts of the preferences dialog: its four tabs, the list of avatars to
 * choose from, the filler pictures and the look of the boxes. avatarNames walks the archetype
 * index, keeps what isAvatar accepts, and adds the avatars tied to the current account. The pages
 * themselves come from inherited methods that createPages calls with the tab indexes.
 */
#include "client/ui/vxpreferencesdialog.h"

#include "common/all/valuedata.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvroundedframebox.h"

#include <QBoxLayout>

#include <vector>

namespace {

constexpr int kPrefsBoxTitleSize = 18;
constexpr int kPrefsBoxTitleFace = 2;
constexpr int kLastAvatarSet = 2;

// The accounts that may wear an avatar of their own.
struct AccountAvatar
{
    int accountId;
    const char* avatar;
};
constexpr AccountAvatar kAccountAvatars[] = {
    {22027, "assassin"},
    {22124, "100000239"},
    {35769, "100000202"},
};

} // namespace

// Level -1 makes an avatar whatever the set. Otherwise the set must be an integer from 0 to 2 and
// the level at most 0: level 0 in set 2 passes, while level 1 in set 2 and level 0 in set 3 do
// not. A missing or non-integer level counts as kNoAvatarLevel.
bool VXPreferencesDialog::isAvatar(const Archetype& archetype)
{
    ValueData value;
    const int level =
        archetype.getProperty(kAvatarLevelKey, value) && value.isIntegerValue() ? value.getValueAsInteger()
                                                                                   : kNoAvatarLevel;
    if (level == -1)
        return true;
    ValueData set;
    if (!archetype.getProperty(Archetype::kSetKey, set) || !set.isIntegerValue())
        return false;
    const int setNumber = set.getValueAsInteger();
    return setNumber >= 0 && setNumber <= kLastAvatarSet && level <= 0;
}

void VXPreferencesDialog::createPages()
{
    // The numbers given to the pages are the positions of the tabs added here, so a tab inserted
    // or moved needs its page's number changed too.
    HVContainerBG* panel = containerBG();
    panel->addTab(tr("Account Info"));
    panel->addTab(tr("Display && Sound"));
    panel->addTab(tr("Deck Builder"));
    panel->addTab(tr("Buddy / Ignore"));
    createAccountPage(0);
    createDisplayPage(1);
    createDeckBuilderPage(2);
    createBuddyPage(3);
}

void VXPreferencesDialog::createButtons(QWidget* buttonBar, QBoxLayout* layout)
{
    // The base class has to run first, as it creates the button that is then looked up by name.
    HVPreferencesDialog::createButtons(buttonBar, layout);
    if (auto* accept = buttonBar->findChild<HVPushButton*>("acceptButton"))
        accept->setPixmapName("button_huge");
}

QStringList VXPreferencesDialog::avatarNames() const
{
    ArchetypeDB& archetypes = ArchetypeDB::instance();
    std::vector<int32_t> ids;
    archetypes.listIndexEntries(ids);
    QStringList names;
    for (const int32_t id : ids) {
        const Archetype* archetype = archetypes.getArchetype(id);
        if (!archetype || !isAvatar(*archetype))
            continue;
        ValueData icon;
        // An archetype without a usable icon name is left out, so no blank entry gets into the
        // list.
        if (archetype->getProperty(Archetype::kTitleFallbackKey, icon) && icon.isStringValue() && !icon.getValueAsString().empty())
            names.append(QString::fromStdString(icon.getValueAsString()));
    }
    // These come after the archetypes' avatars. The whole table is searched, so an account with
    // several rows would get each of them.
    for (const AccountAvatar& own : kAccountAvatars)
        if (HVSettings::getAccountID() == own.accountId)
            names.append(own.avatar);
    // Callers always get at least one name.
    if (names.isEmpty())
        names.append(kFallbackAvatar);
    return names;
}

void VXPreferencesDialog::fillerPixmaps(QPixmap& left, QPixmap& middle, QPixmap& right)
{
    HVPaintUtils::getPixmap("filler_left", HVPixmapFactory::kSkinImage, left, this);
    HVPaintUtils::getPixmap("filler_middle", HVPixmapFactory::kSkinImage, middle, this);
    HVPaintUtils::getPixmap("filler_right", HVPixmapFactory::kSkinImage, right, this);
}

void VXPreferencesDialog::styleBox(HVRoundedFrameBox* box, int titleAlignment)
{
    box->setTitleSize(kPrefsBoxTitleSize);
    box->setTitleColor(Qt::black);
    box->setTitleFace(kPrefsBoxTitleFace);
    // The caller chooses only the horizontal alignment; the vertical centring is added here.
    box->setTitleAlignment(titleAlignment | Qt::AlignVCenter);
}

#include "moc_vxpreferencesdialog.cpp"
