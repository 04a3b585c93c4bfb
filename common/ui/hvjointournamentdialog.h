#pragma once

#include "common/ui/hvjoingamedialog.h"

// The join dialog of a tournament queue: the tournament's title, its entry
// requirements, the starter of a sealed tournament and the deck when the
// tournament needs one.
class HVJoinTournamentDialog : public HVJoinGameDialog
{
    Q_OBJECT

public:
    HVJoinTournamentDialog(QWidget* parent, const char* name, int groupId) : HVJoinGameDialog(parent, name, groupId)
    {
    }

    void buildContents() override;
    // The lobby's own answer; a deck without a lobby.
    bool requiresDeck() override;
};
