/*
 * Leaves the verdict on a deck to VXDeckCheck, naming itself as caller.
 */
#include "client/ui/vxjoingamedialog.h"

#include "client/ui/vxdeckcheck.h"

bool VXJoinGameDialog::validateDeck(Deck* deck)
{
    return VXDeckCheck::acceptDeck(this, deck, "VXJoinGameDialog");
}

#include "moc_vxjoingamedialog.cpp"
