#pragma once

#include "client/kernel/vxdeckbuildercontroller.h"

// The deck builder of a tournament's card pool: the pool as its collection
// and no Open or Save in the deck panel's bar.
class VXLimitedDeckBuilderController : public VXDeckBuilderController
{
    Q_OBJECT

public:
    VXLimitedDeckBuilderController(QObject* parent, const char* name);

    bool hasDeckFileButtons() const override { return false; }

protected:
    void addOwnCollection() override;
};
