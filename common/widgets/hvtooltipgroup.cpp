/*
 * Sets up a tip group, named only when a name is given.
 */
#include "common/widgets/hvtooltipgroup.h"

HVToolTipGroup::HVToolTipGroup(QObject* parent, const char* name) : QObject(parent)
{
    if (name)
        setObjectName(name);
}

#include "moc_hvtooltipgroup.cpp"
