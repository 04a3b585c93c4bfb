/*
 * Checks the stored form of campaigns and their scenarios, and the campaign file the tree keeps.
 * One campaign built in code and one hand-written byte table describe the same record, so writing
 * is compared with the table and reading starts from it. Older versions, cut-off records and a
 * wrong nested class are then fed to the same reader. The tree tests go through the file under the
 * fixture's data directory, either saved by the tree or written raw to plant damage.
 */
#include "common/all/binarystream.h"
#include "gamerecordfixture.h"
#include "rules/property/vxcampaign.h"
#include "rules/property/vxcampaignscenario.h"
#include "rules/property/vxcampaigntree.h"
#include "testsupport/streambytes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Campaign 7, "Rise", with its scenario 1 "One" driven by the script
// "RiseOne".
std::unique_ptr<VXCampaign> riseCampaign()
{
    // The ID, texts and account key set here must match kRiseBytes. The enabled flag is left at
    // its default, which the table stores as 1.
    auto campaign = std::make_unique<VXCampaign>();
    campaign->setID(7);
    campaign->setTitle("Rise");
    campaign->setImageName("r");
    campaign->setDescription("D");
    campaign->setAccountKey(20500);
    auto* scenario = new VXCampaignScenario;
    scenario->setID(1);
    scenario->setTitle("One");
    scenario->setMainControllerScript("Go");
    scenario->setPrologue("P");
    campaign->addScenario(scenario);
    return campaign;
}

// An integer too big for one byte keeps its lowest four bits in the first byte's low half, and the
// rest follows low byte first: 0x44, 0xe8, 0x04 is 0x04e8 * 16 + 4 = 20100. A text is its length,
// its characters and a zero, so an empty one takes two bytes. Other tests index into this table:
// the scenario fills bytes 19 to 40.
const Bytes kRiseBytes{
    0x44, 0xe8, 0x04, 0x03,                   // class 20100, version 3
    0x07, 0x01,                               // ID, enabled
    0x04, 'R', 'i', 's', 'e', 0x00,           // title
    0x01, 'r', 0x00, 0x01, 'D', 0x00,         // picture, description
    0x01,                                     // one scenario:
    0x45, 0xe8, 0x04, 0x02,                   // class 20101, version 2
    0x01, 0x03, 'O', 'n', 'e', 0x00,          // ID, title
    0x00, 0x00, 0x00, 0x00,                   // picture, description
    0x02, 'G', 'o', 0x00, 0x01, 'P', 0x00,    // script, prologue
    0x00,                                     // spare
    0x44, 0x01, 0x05, 0x00,                   // account key 20500, spare
};

class VXCampaignTest : public GameRecordTest
{
protected:
    std::string campaignFile() const { return mData.path() + "/data/campaign.dat"; }

    // Replaces the campaign file with raw bytes. An ASSERT that fails in here leaves just this
    // helper, and the calling test runs on.
    void writeFile(const Bytes& bytes) const
    {
        ASSERT_TRUE(QDir(QString::fromStdString(mData.path())).mkpath("data"));
        QFile file(QString::fromStdString(campaignFile()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
};

TEST_F(VXCampaignTest, ACampaignIsStoredWithItsScenariosAndReadsBackEqual)
{
    EXPECT_EQ(archiveBytes(*riseCampaign()), kRiseBytes);
    BinaryStream stream;
    load(stream, kRiseBytes);
    VXCampaign read;
    // Cleared first, so that the comparison below shows the flag came from the stored 1 and not
    // from the default.
    read.setEnabled(false);
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_FALSE(stream.hasMoreData());
    EXPECT_EQ(archiveBytes(read), kRiseBytes);
    ASSERT_EQ(read.getScenarios().size(), 1u);
    EXPECT_EQ(read.getScenarios()[0]->getPrologue(), "P");
    EXPECT_EQ(read.getAccountKey(), 20500);
}

TEST_F(VXCampaignTest, FirstVersionsHaveNoAccountKeyNorPrologueNorSpareIntegers)
{
    const Bytes firstVersions{
        0x44, 0xe8, 0x04, 0x01, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
        0x45, 0xe8, 0x04, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 'G', 'o', 0x00,
    };
    BinaryStream stream;
    load(stream, firstVersions);
    VXCampaign read;
    // Version 1 stores no account key, so the reader must leave this value alone; 3 would be lost
    // if it reset the field.
    read.setAccountKey(3);
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_FALSE(stream.hasMoreData());
    EXPECT_FALSE(read.isEnabled());
    EXPECT_EQ(read.getAccountKey(), 3);
    ASSERT_NE(read.getScenario(2), nullptr);
    EXPECT_EQ(read.getScenario(2)->getMainControllerScript(), "Go");
    EXPECT_EQ(read.getScenario(2)->getPrologue(), "");
}

TEST_F(VXCampaignTest, EveryShortReadAndAScenarioOfAnotherClassFail)
{
    // Tries each proper prefix, 0 to 44 bytes. The full 45 are excluded because they read
    // successfully.
    for (size_t length = 0; length < kRiseBytes.size(); ++length) {
        BinaryStream stream;
        load(stream, Bytes(kRiseBytes.begin(), kRiseBytes.begin() + static_cast<std::ptrdiff_t>(length)));
        VXCampaign read;
        EXPECT_FALSE(read.reconstructComponentFromData(stream)) << length << " bytes";
    }
    // The scenario's place holds a campaign.
    Bytes nested = kRiseBytes;
    // Byte 19 starts the scenario's class number: 0x45 to 0x44 turns 20101 into 20100.
    nested[19] = 0x44;
    BinaryStream stream;
    load(stream, nested);
    VXCampaign read;
    EXPECT_FALSE(read.reconstructComponentFromData(stream));
}

TEST_F(VXCampaignTest, TheTreeSavesAndLoadsTheCampaignFile)
{
    VXCampaignTree tree;
    tree.addCampaign(riseCampaign().release());
    auto* second = new VXCampaign;
    second->setID(8);
    // Both scenarios get ID 1, so the lookup by ID below has a duplicate to settle: the one added
    // first is returned.
    for (const char* title : {"First", "Second"}) {
        auto* scenario = new VXCampaignScenario;
        scenario->setID(1);
        scenario->setTitle(title);
        second->addScenario(scenario);
    }
    tree.addCampaign(second);
    ASSERT_TRUE(tree.save());

    VXCampaignTree loaded;
    ASSERT_TRUE(loaded.load());
    ASSERT_EQ(loaded.getCampaigns().size(), 2u);
    EXPECT_EQ(archiveBytes(*loaded.getCampaigns()[0]), kRiseBytes);
    ASSERT_NE(loaded.getScenario(8, 1), nullptr);
    EXPECT_EQ(loaded.getScenario(8, 1)->getTitle(), "First");
    EXPECT_EQ(loaded.getScenario(7, 2), nullptr);
    EXPECT_EQ(loaded.getScenario(9, 1), nullptr);
    EXPECT_EQ(loaded.getCampaign(9), nullptr);
}

TEST_F(VXCampaignTest, LoadingFailsOnAMissingFileOrADamagedRecordAndKeepsWhatWasRead)
{
    VXCampaignTree missing;
    EXPECT_FALSE(missing.load());

    // A lone zero is a campaign count of 0, which is a valid file and not a failure.
    writeFile({0x00});
    VXCampaignTree empty;
    EXPECT_TRUE(empty.load());
    EXPECT_TRUE(empty.getCampaigns().empty());

    // Two campaigns announced; the second is a scenario.
    const Bytes scenario(kRiseBytes.begin() + 19, kRiseBytes.begin() + 41);
    writeFile(Bytes{0x02} + kRiseBytes + scenario);
    VXCampaignTree damaged;
    EXPECT_FALSE(damaged.load());
    ASSERT_EQ(damaged.getCampaigns().size(), 1u);
    EXPECT_EQ(damaged.getCampaigns()[0]->getID(), 7);
}

TEST_F(VXCampaignTest, ASaveThatCannotWriteIsLoggedAndChangesNothing)
{
    // The file's place is taken by a directory that holds something.
    const QString file = QString::fromStdString(campaignFile());
    // A directory with content can't be replaced by a file, which makes the save fail whatever the
    // user's rights are.
    ASSERT_TRUE(QDir().mkpath(file + "/kept"));
    VXCampaignTree tree;
    EXPECT_FALSE(tree.save());
    EXPECT_TRUE(QDir(file + "/kept").exists());
    EXPECT_NE(mLogs.read("hv_error.log").find("Couldn't save the campaigns to "), std::string::npos);
}

} // namespace
