#pragma once

#include "common/all/persistentcomponent.h"
#include "rules/property/vxcampaignscenario.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A sequence of scenarios played against the computer, with the texts and
// picture of the campaign screens. The player's progress is kept in the
// account under the campaign's account key. The campaign owns its
// scenarios.
class VXCampaign : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 20100;
    using Scenarios = std::vector<std::unique_ptr<VXCampaignScenario>>;

    VXCampaign() = default;
    VXCampaign(const VXCampaign&) = delete;
    VXCampaign& operator=(const VXCampaign&) = delete;

    int32_t getClassID() const override { return kClassID; }
    // Version 1 has no account key, version 2 not the spare integer after
    // it. A scenario of another class fails the read.
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCampaign"; }

    int32_t getID() const { return mID; }
    void setID(int32_t id) { mID = id; }
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    const std::string& getTitle() const { return mTitle; }
    void setTitle(const std::string& title) { mTitle = title; }
    const std::string& getImageName() const { return mImageName; }
    void setImageName(const std::string& imageName) { mImageName = imageName; }
    const std::string& getDescription() const { return mDescription; }
    void setDescription(const std::string& description) { mDescription = description; }
    int32_t getAccountKey() const { return mAccountKey; }
    void setAccountKey(int32_t accountKey) { mAccountKey = accountKey; }

    // In play order.
    const Scenarios& getScenarios() const { return mScenarios; }
    // Takes ownership.
    void addScenario(VXCampaignScenario* scenario) { mScenarios.emplace_back(scenario); }
    // The first scenario of the id; null when there is none.
    VXCampaignScenario* getScenario(int32_t id) const;

private:
    int32_t mID = 0;
    bool mEnabled = true;
    std::string mTitle;
    std::string mImageName;
    std::string mDescription;
    Scenarios mScenarios;
    int32_t mAccountKey = 0;
};
