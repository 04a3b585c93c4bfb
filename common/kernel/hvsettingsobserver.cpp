/*
 * Hands out the shared observer, which lives until the program exits.
 */
#include "common/kernel/hvsettingsobserver.h"

HVSettingsObserver* HVSettingsObserver::instance()
{
    static HVSettingsObserver observer;
    return &observer;
}

#include "moc_hvsettingsobserver.cpp"
