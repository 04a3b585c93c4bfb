#pragma once

#include "common/all/persistentcomponent.h"

#include <cstdint>
#include <vector>

// The identity of one owned card instance: its archetype, its printing series
// and its running number within the archetype. Copied, compared and stored by
// value; equality is the only comparison.
class InstanceID : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 350;

    InstanceID() = default;
    InstanceID(int32_t archetypeID, int32_t instanceNumber);
    InstanceID(int32_t archetypeID, int32_t seriesID, int32_t instanceNumber);
    InstanceID(const InstanceID& other) = default;
    InstanceID& operator=(const InstanceID& other) = default;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "InstanceID"; }

    int32_t getArchetypeID() const { return mArchetypeID; }
    void setArchetypeID(int32_t archetypeID) { mArchetypeID = archetypeID; }
    int32_t getSeriesID() const { return mSeriesID; }
    void setSeriesID(int32_t seriesID) { mSeriesID = seriesID; }
    int32_t getInstanceNumber() const { return mInstanceNumber; }
    void setInstanceNumber(int32_t instanceNumber) { mInstanceNumber = instanceNumber; }

    bool operator==(const InstanceID& other) const;

private:
    int32_t mArchetypeID = 0;
    int32_t mSeriesID = 0;
    int32_t mInstanceNumber = 0;
};

// Archived as a count followed by complete instance-id objects, each with its
// own header (ContainerWriter/ContainerReader of streamelements.h).
using InstanceIDList = std::vector<InstanceID>;
