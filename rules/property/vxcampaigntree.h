#pragma once

#include "rules/property/vxcampaign.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Every campaign of the client, kept in "data/campaign.dat" of the data
// directory: the count, then each campaign with its scenarios. The tree
// owns its campaigns.
class VXCampaignTree
{
public:
    using Campaigns = std::vector<std::unique_ptr<VXCampaign>>;

    VXCampaignTree() = default;
    VXCampaignTree(const VXCampaignTree&) = delete;
    VXCampaignTree& operator=(const VXCampaignTree&) = delete;

    // The campaign file in the current data directory.
    static std::string filePath();

    // Appends the file's campaigns in file order. False when the file cannot
    // be read or a record is damaged or no campaign; the campaigns read
    // before it stay.
    bool load();
    // Replaces the file through a temporary file, so that a failed save
    // leaves the old file as it was; false, logged, on failure.
    bool save() const;

    // The first campaign of the id; null when none.
    VXCampaign* getCampaign(int32_t id) const;
    // Null when either is missing.
    VXCampaignScenario* getScenario(int32_t campaignID, int32_t scenarioID) const;
    const Campaigns& getCampaigns() const { return mCampaigns; }
    // Takes ownership.
    void addCampaign(VXCampaign* campaign) { mCampaigns.emplace_back(campaign); }

private:
    Campaigns mCampaigns;
};
