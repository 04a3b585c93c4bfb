#pragma once

#include "common/widgets/hvcategorylist.h"
#include "rules/property/vxcampaigntree.h"

#include <cstdint>

class VXCampaign;
class VXCampaignScenario;

// The campaigns, or the scenarios of one campaign, as tiles for the campaign
// dialog. It owns its own copy of the campaign file. A scenario tile is
// enabled only once the player's progress reaches it; the progress is kept
// on the account and mirrored in the settings, and the list brings the two
// into step whenever it asks.
class VXCampaignList : public HVCategoryList
{
    Q_OBJECT

public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 388;
    static constexpr int kContentWidth = 445;
    static constexpr int kTileWidth = 430;
    // No scenario can be started this close to the end of a tournament's
    // timer.
    static constexpr int32_t kTournamentCutoffSeconds = 30;

    VXCampaignList(QWidget* parent, const char* name);

    // 0 lists the campaigns, another id the scenarios of that campaign; read
    // by the next populate.
    void setCampaignID(int32_t campaignID) { mCampaignID = campaignID; }
    int32_t getCampaignID() const { return mCampaignID; }
    // Loads the campaign file and adds the tiles, the first one selected. A
    // file that cannot be read whole is reported in an error box naming it,
    // and the list stays empty.
    void populate();

    VXCampaign* getCampaign(int32_t campaignID) const;
    VXCampaignScenario* getScenario(int32_t campaignID, int32_t scenarioID) const;
    // Whether the player's progress in the campaign of the key reaches the
    // scenario number: the last scenario won plus one.
    static bool isScenarioAvailable(int32_t accountKey, int32_t scenarioNumber);

protected:
    HVCategoryLabel* createLabel(int id) override;

private:
    void reportUnreadableFile();

    std::unique_ptr<VXCampaignTree> mCampaignTree;
    int32_t mCampaignID = 0;
};
