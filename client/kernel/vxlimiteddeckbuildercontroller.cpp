/*
 * Offers the deck builder one online collection entry named after the tournament the client
 * application reports, so tournament 57 gives limitedCollection-57 and pools of different
 * tournaments get different names.
 */
#include "client/kernel/vxlimiteddeckbuildercontroller.h"

#include "common/client/clientapplication.h"

#include <QCoreApplication>

VXLimitedDeckBuilderController::VXLimitedDeckBuilderController(QObject* parent, const char* name)
    : VXDeckBuilderController(parent, name)
{
}

void VXLimitedDeckBuilderController::addOwnCollection()
{
    addCollectionEntry(QCoreApplication::translate("VXLimitedDeckBuilderController", "Collection"),
                       HVDeckBuilderEntry::kOnline,
                       QString("limitedCollection-%1").arg(ClientApplication::instance()->getTournamentID()));
}

#include "moc_vxlimiteddeckbuildercontroller.cpp"
