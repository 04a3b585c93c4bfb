#include "common/widgets/hvcontainer.h"

#include "common/kernel/hvdatasource.h"

bool HVContainer::acceptDrop(int element, HVContainer* source, const QPoint& point, int* index)
{
    *index = dropElementAt(point);
    HVDataSource* dataSource = containerDataSource();
    return dataSource && dataSource->acceptDrop(element, this, source, point, index);
}
