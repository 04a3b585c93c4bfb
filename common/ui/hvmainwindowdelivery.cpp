/*
 * Carries a delivery of new items from its announcement to the window that lists them.
 * announceDelivery records the pending delivery and finishDelivery later fetches its instances
 * from the SynchronizationService by the recorded id, while deliverItems finds them in the action
 * itself. Both paths turn the instances into archetype ids for presentDelivery and then emit
 * addInstances with the instances themselves.
 */
#include "common/ui/hvmainwindow.h"

#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/synchronization/synchronizationservice.h"
#include "common/widgets/hvdeliverywindow.h"

namespace {

// Where the delivery window opens in compact mode.
constexpr int kCompactDeliveryX = 25;
constexpr int kCompactDeliveryY = 25;

// Keeps one entry per instance in list order, duplicates included: instances of archetypes 7, 7
// and 9 give {7, 7, 9}.
std::vector<int> archetypesOf(const InstanceIDList& instances)
{
    std::vector<int> archetypes;
    archetypes.reserve(instances.size());
    for (const InstanceID& instance : instances)
        archetypes.push_back(instance.getArchetypeID());
    return archetypes;
}

} // namespace

void HVMainWindow::showDeliveryWindow()
{
    mDeliveryWindow = new HVDeliveryWindow(this, "deliveryWindow");
    mDeliveryWindow->buildFrame();
}

void HVMainWindow::announceDelivery(const DisplayAction& action)
{
    const int id = argInt(action, 0);
    const int steps = argInt(action, 1);
    const bool silent = argBool(action, 2);
    const int transaction = argInt(action, 3);
    const QString kind = argText(action, 4);
    const int related = argInt(action, 5);
    const int order = argInt(action, 6);
    // There is a single record, so a new announcement replaces one that has not finished yet.
    mDelivery = PendingDelivery{true, id, silent, transaction, kind, related, order};
    if (!silent)
        showProgress(tr("Please wait while your product is delivered."), steps);
}

void HVMainWindow::finishDelivery()
{
    // Comes before the pending check, so a progress dialog opened for a collection synchronization
    // is closed here too.
    closeProgress();
    if (!mDelivery.pending)
        return;
    SynchronizationService* service = SynchronizationService::instance();
    InstanceIDList instances;
    if (service->getDeliveredInstances(mDelivery.id, instances)) {
        // A silent delivery skips only the window; addInstances is still emitted for it.
        if (!mDelivery.silent)
            presentDelivery(archetypesOf(instances), mDelivery.transaction, mDelivery.kind, mDelivery.relatedId,
                            mDelivery.purchaseOrder);
        emit addInstances(instances);
    }
    service->forgetDelivery(mDelivery.id);
    mDelivery = PendingDelivery();
}

void HVMainWindow::deliverItems(const DisplayAction& action)
{
    const int transaction = argInt(action, 0);
    const QString kind = argText(action, 1);
    const InstanceIDList& instances = action.getArg(2).getValueAsInstanceIDList();
    // The action carries one number for the purchase, which serves as transaction, related id and
    // purchase order alike.
    presentDelivery(archetypesOf(instances), transaction, kind, transaction, transaction);
    emit addInstances(instances);
}

void HVMainWindow::presentDelivery(const std::vector<int>& archetypes, int transaction, const QString& kind,
                                   int relatedId, int purchaseOrder)
{
    if (!mDeliveryWindow)
        showDeliveryWindow();
    mDeliveryWindow->addDelivery(archetypes, transaction, kind, relatedId, purchaseOrder);
    if (mCompactMode)
        placeWidget(mDeliveryWindow, kCompactDeliveryX, kCompactDeliveryY);
    else
        centerWidget(mDeliveryWindow, false);
    if (mDeliveryWindow->isHidden())
        mDeliveryWindow->show();
}
