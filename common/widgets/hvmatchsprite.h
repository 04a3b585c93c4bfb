#pragma once

#include "common/widgets/hvcanvasitem.h"

// The tile of one match on a lobby's canvas; its element is the match's
// group id. The tile is 169 x 174 pixels whatever the match.
class HVMatchSprite : public HVCanvasItem
{
public:
    static constexpr int kRtti = 1003;

    HVMatchSprite(HVCanvasContainer* container, HVDataSource* dataSource, int groupId);

    int rtti() const override { return kRtti; }
    QSize baseSize() const override { return QSize(169, 174); }
};
