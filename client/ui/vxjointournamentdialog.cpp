/*
 * Hands the deck to VXDeckCheck, which decides for the tournament dialog too.
 */
#include "client/ui/vxjointournamentdialog.h"

#include "client/ui/vxdeckcheck.h"

bool VXJoinTournamentDialog::validateDeck(Deck* deck)
{
    return VXDeckCheck::acceptDeck(this, deck, "VXJoinTournamentDialog");
}

#include "moc_vxjointournamentdialog.cpp"
