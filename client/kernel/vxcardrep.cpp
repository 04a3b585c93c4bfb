#include "client/kernel/vxcardrep.h"

#include "client/kernel/vxgamedatasource.h"

VXCardRep::VXCardRep(int elementID) : HVCardRep(elementID) {}

void VXCardRep::setGameDataSource(VXGameDataSource* dataSource)
{
    mGameDataSource = dataSource;
}

VXGameDataSource* VXCardRep::getGameDataSource() const
{
    return static_cast<VXGameDataSource*>(mGameDataSource.data());
}
