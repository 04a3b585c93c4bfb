#pragma once

#include "common/all/persistentcomponent.h"

#include <cstdint>
#include <string>

// One match of a campaign: its title, picture and description for the
// campaign screens, the prologue shown before it (empty for none) and the
// tutorial script that drives it.
class VXCampaignScenario : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 20101;

    VXCampaignScenario() = default;
    VXCampaignScenario(const VXCampaignScenario&) = delete;
    VXCampaignScenario& operator=(const VXCampaignScenario&) = delete;

    int32_t getClassID() const override { return kClassID; }
    // Version 1 has neither the prologue nor the spare integer after it.
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCampaignScenario"; }

    // Numbered in play order from 1 within the campaign.
    int32_t getID() const { return mID; }
    void setID(int32_t id) { mID = id; }
    const std::string& getTitle() const { return mTitle; }
    void setTitle(const std::string& title) { mTitle = title; }
    const std::string& getImageName() const { return mImageName; }
    void setImageName(const std::string& imageName) { mImageName = imageName; }
    const std::string& getDescription() const { return mDescription; }
    void setDescription(const std::string& description) { mDescription = description; }
    const std::string& getPrologue() const { return mPrologue; }
    void setPrologue(const std::string& prologue) { mPrologue = prologue; }
    // The name of the tutorial script's store.
    const std::string& getMainControllerScript() const { return mMainControllerScript; }
    void setMainControllerScript(const std::string& script) { mMainControllerScript = script; }

private:
    int32_t mID = 0;
    std::string mTitle;
    std::string mImageName;
    std::string mDescription;
    std::string mPrologue;
    std::string mMainControllerScript;
};
