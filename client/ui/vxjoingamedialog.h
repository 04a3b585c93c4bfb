#pragma once

#include "common/ui/hvjoingamedialog.h"

// The game's dialog for joining an open match of the lobby: the deck brought must be one of the
// game's decks, with a race.
class VXJoinGameDialog : public HVJoinGameDialog
{
    Q_OBJECT

public:
    VXJoinGameDialog(QWidget* parent, const char* name, int matchId) : HVJoinGameDialog(parent, name, matchId) {}

    bool validateDeck(Deck* deck) override;
};
