#pragma once

#include "client/kernel/vxplaymatbase.h"

// A unit of the match, kept by element id while it is on the board; the
// fleet lists and the battle view show it.
class VXPlaymatEntity : public VXPlaymatBase
{
    Q_OBJECT

public:
    using VXPlaymatBase::VXPlaymatBase;
};
