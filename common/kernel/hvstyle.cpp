#include "common/kernel/hvstyle.h"

#include <QStyleFactory>

HVStyle* HVStyle::sInstance = nullptr;

HVStyle::HVStyle() : QProxyStyle(QStyleFactory::create("Windows"))
{
    sInstance = this;
}

HVStyle::~HVStyle()
{
    if (sInstance == this)
        sInstance = nullptr;
}
