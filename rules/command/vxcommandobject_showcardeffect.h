/*
 * Declares the command and the four settings that shape the display it queues. They are plain
 * values with setters, to be filled in before doCommand runs, and they travel with the command
 * through the stream.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Shows a card's effect on its target.
class VXCommandObject_ShowCardEffect : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20075;

    VXCommandObject_ShowCardEffect();
    explicit VXCommandObject_ShowCardEffect(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_ShowCardEffect"; }

    bool doCommand(CommandResult& result) override;
    // There is no card state to take back, as doCommand only queues a display.
    bool undoCommand() override { return true; }

    bool isQuickShow() const { return mQuickShow; }
    void setQuickShow(bool quickShow) { mQuickShow = quickShow; }
    int32_t getShownCardID() const { return mShownCardID; }
    void setShownCardID(int32_t shownCardID) { mShownCardID = shownCardID; }
    int32_t getDeploymentStatus() const { return mDeploymentStatus; }
    void setDeploymentStatus(int32_t deploymentStatus) { mDeploymentStatus = deploymentStatus; }
    bool isLocalPlayer() const { return mLocalPlayer; }
    void setLocalPlayer(bool localPlayer) { mLocalPlayer = localPlayer; }

private:
    bool mQuickShow = false;
    // 0 makes doCommand send the target card's ID instead.
    int32_t mShownCardID = 0;
    int32_t mDeploymentStatus = 0;
    // True unless set otherwise, so a command left at its defaults sends 3000 rather than 30000.
    bool mLocalPlayer = true;
};
