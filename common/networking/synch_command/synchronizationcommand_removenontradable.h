#pragma once

#include "common/networking/synch_command/nontradablemarkscommand.h"

// The service takes one not-tradable mark off each listed instance of an
// account's collection.
class SynchronizationCommand_RemoveNonTradable : public NonTradableMarksCommand
{
public:
    static constexpr int32_t kClassID = 302;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    std::string getClassName() const override { return "SynchronizationCommand_RemoveNonTradable"; }
    NetworkCommand* clone() const override { return cloneAs<SynchronizationCommand_RemoveNonTradable>(); }

protected:
    void mark(CollectionItem& item, const InstanceID& instance) const override;
};
