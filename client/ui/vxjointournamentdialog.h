#pragma once

#include "common/ui/hvjointournamentdialog.h"

// The game's dialog for joining a tournament queue: the deck brought must be
// one of the game's decks, with a race.
class VXJoinTournamentDialog : public HVJoinTournamentDialog
{
    Q_OBJECT

public:
    VXJoinTournamentDialog(QWidget* parent, const char* name, int groupId)
        : HVJoinTournamentDialog(parent, name, groupId)
    {
    }

    bool validateDeck(Deck* deck) override;
};
