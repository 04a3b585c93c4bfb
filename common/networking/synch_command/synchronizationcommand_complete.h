#pragma once

#include "common/networking/synch_command/synchronizationcommand.h"

// The end of a synchronisation or of a delivery. The client sends one with
// delivery id 0 when its collection already agrees with the service; the
// service sends one to end each transfer.
class SynchronizationCommand_Complete : public SynchronizationCommand
{
public:
    static constexpr int32_t kClassID = 86;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    // The delivery id came with version 2.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SynchronizationCommand_Complete"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<SynchronizationCommand_Complete>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Complete Synchronization Command"; }

    int32_t getDeliveryID() const { return mDeliveryID; }
    void setDeliveryID(int32_t deliveryID) { mDeliveryID = deliveryID; }

private:
    int32_t mDeliveryID = 0;
};
