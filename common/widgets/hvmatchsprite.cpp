#include "common/widgets/hvmatchsprite.h"

HVMatchSprite::HVMatchSprite(HVCanvasContainer* container, HVDataSource* dataSource, int groupId)
    : HVCanvasItem(container, dataSource, groupId)
{
}
