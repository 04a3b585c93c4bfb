#pragma once

#include "common/widgets/hvcanvascontainer.h"

// The unit canvas of one fleet row: a drop on its empty part counts as a
// drop on the default element, the row's fleet.
class VXFleetCanvasContainer : public HVCanvasContainer
{
    Q_OBJECT

public:
    using HVCanvasContainer::HVCanvasContainer;

    void setDefaultElementID(int elementID) { mDefaultElementID = elementID; }
    int getDefaultElementID() const { return mDefaultElementID; }
    int dropElementAt(const QPoint& point) const override;

private:
    int mDefaultElementID = -1;
};
