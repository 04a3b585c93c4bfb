#include "client/widgets/vxfleetdisplay.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatfleet.h"

bool VXFleetDisplay::canDragElement(int elementID)
{
    VXGameDataSource* source = getDataSource();
    if (!source || source->isUIInteractionDisabled())
        return false;
    if (VXPlaymatEntity* unit = source->getEntity(elementID)) {
        if (unit->getDisplayPlayerID() != source->getMyPlayerID())
            return false;
        setSelectedEntity(elementID);
        return true;
    }
    VXPlaymatFleet* fleet = source->getFleet(elementID);
    return fleet && fleet->getDisplayPlayerID() == source->getMyPlayerID();
}

bool VXFleetDisplay::acceptsDrop(int elementID, const QObject* destination, const QObject* source) const
{
    VXGameDataSource* board = getDataSource();
    if (!board || board->isUIInteractionDisabled() || destination == source)
        return false;
    return board->getEntity(elementID) || board->getFleet(elementID);
}
