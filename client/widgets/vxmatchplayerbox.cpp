/*
 * Makes the match dialog's seat box create the game's own seat widgets, each owned by the given
 * parent.
 */
#include "client/widgets/vxmatchplayerbox.h"

#include "client/widgets/vxmatchplayer.h"

VXMatchPlayerBox::VXMatchPlayerBox(QWidget* parent, const char* name) : HVMatchPlayerBox(parent, name)
{
}

HVMatchPlayer* VXMatchPlayerBox::createPlayer(QWidget* parent, int accountId)
{
    return new VXMatchPlayer(parent, "hvMatchPlayer", accountId);
}

#include "moc_vxmatchplayerbox.cpp"
