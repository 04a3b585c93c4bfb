/*
 * Checks which campaigns and scenarios VXCampaignList offers, from the rule for a single scenario
 * up to the list as it is shown. The rule is run over a table: each row prepares the settings, an
 * account and the tournament state, calls isScenarioAvailable once, and compares the answer and
 * what the call left behind. Further tests write a campaign file, populate lists from it and read
 * the outcome from the tiles. One of them plays through the controller, whose recorded win has to
 * reach a list populated afterwards; the last looks at pixels alone.
 */
#include "campaignfixture.h"

#include "client/widgets/vxmaplist.h"
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/kernel/hvsettings.h"
#include "common/networking/networkcommand.h"
#include "common/widgets/hvcategorylabel.h"
#include "common/widgets/hvlabel.h"
#include "testsupport/values.h"

#include <QFile>

namespace {

// The settings, the account registry and the client application are all given this one ID, so that
// the progress check compares two records of the same account.
constexpr int32_t kListAccountID = 4343;

// Which tiles of the list are enabled, in order.
std::vector<bool> enabledTiles(const VXCampaignList& list)
{
    std::vector<bool> enabled;
    for (const HVCategoryLabel* label : list.labels())
        enabled.push_back(label->isEnabled());
    return enabled;
}

} // namespace

// The progress check: the tournament rule, key 0, and the settings and the
// account brought into step, the higher value standing for both.
TEST_F(CampaignTest, AScenarioIsAvailableUpToTheLastWonPlusOne)
{
    // Progress is prepared and read back under this key in every row, even where the call itself
    // is given key 0. Those rows thus also show that key 0 leaves the stored progress alone.
    constexpr int32_t kKey = VXMainController::kRebelProgressKey;
    // The fields up to account are the state before the call, key and scenario are its arguments,
    // and the rest is what must hold afterwards. A row that expects accountAfter to be -1 wants no
    // property created on the account.
    const struct {
        const char* name;
        bool loggedIn;
        int32_t tournamentSeconds; // 0: no tournament
        int32_t key;
        int32_t setting;
        int32_t account; // -1: no property
        int32_t scenario;
        bool available;
        int32_t settingAfter;
        int32_t accountAfter;
        bool sent;
    } cases[] = {
        {"key 0 opens everything", true, 0, 0, 0, -1, 9, true, 0, -1, false},
        {"the first scenario is open", true, 0, kKey, 0, -1, 1, true, 0, -1, false},
        {"the second waits for the first", true, 0, kKey, 0, -1, 2, false, 0, -1, false},
        {"a tournament's last 30 seconds", true, 29, 0, 0, -1, 1, false, 0, -1, false},
        {"a tournament with time left", true, 31, kKey, 0, -1, 1, true, 0, -1, false},
        {"progress only in the settings goes to the account", true, 0, kKey, 2, -1, 3, true, 2, 2, true},
        {"progress only on the account goes to the settings", true, 0, kKey, 0, 2, 3, true, 2, 2, false},
        {"both agree", true, 0, kKey, 2, 2, 4, false, 2, 2, false},
        {"logged out, the settings decide", false, 0, kKey, 1, 5, 2, true, 1, 5, false},
        {"logged out, beyond the settings", false, 0, kKey, 1, 5, 3, false, 1, 5, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const QString setting = VXMainController::campaignProgressSetting(kKey);
        // The settings' account is chosen before the entry is written, so that the write and the
        // later read concern the same account.
        HVSettings::setAccountID(kListAccountID);
        HVSettings::instance()->writeAccountEntry(setting, static_cast<int>(each.setting));
        // Removing the account first gives each row one without properties. Otherwise a value
        // synchronized in an earlier row could stand in for the -1 of a later one, and the result
        // would depend on the order of the table.
        AccountRegistry::instance()->remove(kListAccountID);
        Account* account = AccountRegistry::instance()->findOrCreate(kListAccountID);
        if (each.account >= 0)
            account->setProperty(kKey, integerValue(each.account));
        if (each.loggedIn)
            ClientApplication::instance()->setCurrentAccount(kListAccountID);
        else
            ClientApplication::instance()->clearCurrentAccount();
        // A row with 0 seconds passes 0 as the first argument too, which is the table's "no
        // tournament". The rows with 29 and 31 seconds lie on either side of the 30 second limit,
        // and the one with 29 uses key 0 to show that the limit wins over the key that opens
        // everything.
        ClientApplication::instance()->setTournamentInfo(each.tournamentSeconds ? 12 : 0, 1,
                                                         each.tournamentSeconds, 5);
        // Cleared after the preparation, so that only commands caused by the check itself are
        // counted.
        mSent.clear();
        // Worked through: settings 2 and no account property allow scenario 3, which is 2 + 1, and
        // the account receives the 2 with one command. With 2 on both sides scenario 4 is refused
        // and nothing is sent. Logged out, the account's 5 is neither used nor changed, so
        // settings 1 allow scenario 2 but not 3.
        EXPECT_EQ(VXCampaignList::isScenarioAvailable(each.key, each.scenario), each.available);
        EXPECT_EQ(HVSettings::instance()->readAccountNumEntry(setting, -1), each.settingAfter);
        ValueData stored;
        // A missing property is turned into -1, the same mark the table uses.
        EXPECT_EQ(account->getSortValue(kKey, stored) ? stored.getValueAsInteger() : -1, each.accountAfter);
        EXPECT_EQ(sentClassNames(), each.sent ? std::vector<std::string>{"AccountCommand_SetPreferences"}
                                              : std::vector<std::string>{});
        // Logging out here also means that the next row does not remove an account from the
        // registry while it is still the current one.
        ClientApplication::instance()->clearCurrentAccount();
        ClientApplication::instance()->setTournamentInfo(0, 0, 0, 0);
    }
}

// A disabled campaign is listed greyed; the first campaign is selected even
// when its tile is disabled; scenarios follow the progress.
TEST_F(CampaignTest, TheListShowsCampaignsGreyedAndScenariosByProgress)
{
    std::vector<CampaignRow> rows = standardCampaigns();
    // The swap puts the disabled campaign first, the only order in which selecting the first tile
    // and selecting the first enabled tile give different answers.
    std::swap(rows[0], rows[1]);
    writeCampaigns(rows);
    VXCampaignList campaigns(nullptr, "campaignList");
    EXPECT_EQ(campaigns.size(), QSize(460, 388));
    campaigns.populate();
    EXPECT_EQ(enabledTiles(campaigns), std::vector<bool>({false, true}));
    EXPECT_EQ(campaigns.selectedId(), kCoalitionCampaign);
    ASSERT_NE(campaigns.getScenario(kRebelCampaign, 2), nullptr);
    EXPECT_EQ(campaigns.getScenario(kRebelCampaign, 2)->getTitle(), "Second Wave");
    EXPECT_EQ(campaigns.getScenario(kRebelCampaign, 3), nullptr);
    EXPECT_EQ(campaigns.getCampaign(99), nullptr);

    VXCampaignList scenarios(nullptr, "campaignList");
    // With a campaign ID set, populate lists that campaign's scenarios instead of the campaigns.
    // No win is stored, so progress 0 enables scenario 1 and leaves scenario 2 grey.
    scenarios.setCampaignID(kRebelCampaign);
    scenarios.populate();
    ASSERT_EQ(scenarios.labels().size(), 2u);
    EXPECT_EQ(scenarios.labels()[1]->title(), "Second Wave");
    EXPECT_EQ(enabledTiles(scenarios), std::vector<bool>({true, false}));
    EXPECT_EQ(scenarios.selectedId(), 1);

    VXCampaignList unknown(nullptr, "campaignList");
    unknown.setCampaignID(99);
    unknown.populate();
    EXPECT_TRUE(unknown.labels().empty());
}

// A missing or damaged campaign file: an error box that names it, and an
// empty list, not half a tree.
TEST_F(CampaignTest, AnUnreadableCampaignFileGivesAnErrorBoxAndAnEmptyList)
{
    writeCampaigns(standardCampaigns());
    QFile file(QString::fromStdString(VXCampaignTree::filePath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read before the loop, because the first round deletes the file and the second rebuilds it
    // from this copy.
    const QByteArray whole = file.readAll();
    file.close();
    // -1 stands for a missing file; the other value cuts the last three bytes off, so the damage
    // appears only after nearly everything has been read.
    for (const int keep : {-1, int(whole.size()) - 3}) {
        SCOPED_TRACE(keep);
        if (keep < 0) {
            ASSERT_TRUE(QFile::remove(file.fileName()));
        } else {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(whole.left(keep));
            file.close();
        }
        VXCampaignList list(nullptr, "campaignList");
        list.populate();
        EXPECT_TRUE(list.labels().empty());
        // Asks the tree as well as the tiles: a reader that stopped at the cut could have kept the
        // campaigns it had read before it.
        EXPECT_EQ(list.getCampaign(kRebelCampaign), nullptr);
        auto* box = mWindow->findChild<HVGenericDialog*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(box, nullptr);
        QString shown;
        // The texts of all labels are joined, so the test does not depend on which label of the
        // box carries the file name.
        for (const HVLabel* label : box->findChildren<HVLabel*>())
            shown += label->text();
        EXPECT_NE(shown.indexOf("campaign.dat"), -1) << shown.toStdString();
        box->close();
        // The box must be gone before the next round, or findChild could return the old one and
        // hide that no new box appeared.
        flushDeletes();
    }
}

// A win that the controller records opens the next scenario of the line.
TEST_F(CampaignTest, AWinRecordedByTheControllerOpensTheNextScenario)
{
    writeCampaigns(standardCampaigns());
    VXCampaignDialog* scenarios = openScenarios(mWindow.get());
    ASSERT_NE(scenarios, nullptr);
    EXPECT_EQ(enabledTiles(*scenarios->getCampaignList()), std::vector<bool>({true, false}));
    scenarios->startScenario(1);
    ASSERT_NE(running(), nullptr);
    // The win has to be entered before the game is declared over, since the progress is recorded
    // from the result the game ends with.
    running()->setWinMapEntry(VXMainController::kHumanAccountID, 1);
    running()->setGameOver();
    // A new list is needed because the one on the open page was populated before the win. Progress
    // 1 now reaches scenario 2.
    VXCampaignList after(nullptr, "campaignList");
    after.setCampaignID(kRebelCampaign);
    after.populate();
    EXPECT_EQ(enabledTiles(after), std::vector<bool>({true, true}));
}

// Both lists stand on the picture "black", seen in their frame round their
// black content.
TEST_F(CampaignTest, TheMapAndCampaignListsStandOnThePictureBlack)
{
    const QColor picture(0, 0, 90);
    addPictures({{"black", {{4, 4}, picture}}});
    VXMapList maps(nullptr, "mapList");
    VXCampaignList campaigns(nullptr, "campaignList");
    // The casts give both pointers one type, without which the braced list could not be deduced.
    for (QWidget* list : {static_cast<QWidget*>(&maps), static_cast<QWidget*>(&campaigns)}) {
        SCOPED_TRACE(list->objectName().toStdString());
        // The list's frame is drawn in a shade of its background.
        const QImage shown = list->grab().toImage();
        // The left edge at half height lies on the frame. Its shade may be lighter or darker than
        // the picture's blue of 90, so only the hue is checked: no red, no green, some blue. Plain
        // black would fail.
        const QColor frame = shown.pixelColor(0, shown.height() / 2);
        EXPECT_TRUE(frame.red() == 0 && frame.green() == 0 && frame.blue() > 0) << frame.name().toStdString();
        EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::black));
    }
}
