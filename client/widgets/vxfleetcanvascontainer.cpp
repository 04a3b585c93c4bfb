/*
 * Turns a drop that hits no element into one on the default element.
 */
#include "client/widgets/vxfleetcanvascontainer.h"

int VXFleetCanvasContainer::dropElementAt(const QPoint& point) const
{
    const int element = HVCanvasContainer::dropElementAt(point);
    return element == -1 ? mDefaultElementID : element;
}

#include "moc_vxfleetcanvascontainer.cpp"
