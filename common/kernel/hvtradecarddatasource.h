#pragma once

#include "common/kernel/hvcmcarddatasource.h"
#include "common/property/instanceid.h"

#include <QPointer>

#include <map>
#include <vector>

// A binder source of the trade screen that also knows the card instances
// behind each card it shows, per archetype in the order they came, so that
// a trade can move and name single instances. Filled from its collection it
// lists only the tradable instances. In compare mode it shows its partner's
// numbers (what the player has and wants) beside its own.
class HVTradeCardDataSource : public HVCMCardDataSource
{
    Q_OBJECT

public:
    HVTradeCardDataSource(QObject* parent, const QString& name);

    void setPartner(HVTradeCardDataSource* partner) { mPartner = partner; }
    void setCompareMode(bool on) { mCompareMode = on; }
    bool isCompareMode() const { return mCompareMode; }

    // A copy of the archetype's instances; an archetype without an entry
    // gets an empty one.
    InstanceIDList getInstances(int32_t archetypeId);
    void addInstance(const InstanceID& instance);
    // Removes the first equal instance; an emptied entry goes.
    void removeInstance(const InstanceID& instance);
    // The archetypes with an entry, in ascending order.
    std::vector<int32_t> instanceArchetypes() const;
    // The count of the partner's card for the element, 0 without one.
    int partnerCount(int elementId);
    // Wanted minus owned of the partner's item for the element's card.
    int partnerWanted(int elementId);

    void dataChanged() override;
    QString getElementText(int elementId, int key) override;
    void registerRep(int elementId, int dataId, HVCardRep* rep) override;
    int ownedQuantity(int elementId) override;

private:
    std::map<int32_t, InstanceIDList> mInstances;
    bool mCompareMode = false;
    QPointer<HVTradeCardDataSource> mPartner;
};
