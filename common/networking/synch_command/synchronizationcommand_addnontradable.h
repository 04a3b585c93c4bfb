#pragma once

#include "common/networking/synch_command/nontradablemarkscommand.h"

// The service marks instances of an account's collection as not tradable; an
// instance listed twice is marked twice.
class SynchronizationCommand_AddNonTradable : public NonTradableMarksCommand
{
public:
    static constexpr int32_t kClassID = 301;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    std::string getClassName() const override { return "SynchronizationCommand_AddNonTradable"; }
    NetworkCommand* clone() const override { return cloneAs<SynchronizationCommand_AddNonTradable>(); }

protected:
    void mark(CollectionItem& item, const InstanceID& instance) const override;
};
