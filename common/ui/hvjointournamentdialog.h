#pragma once

#include "common/ui/hvjoingamedialog.h"

// The join dialog of a tournament queue.
class HVJoinTournamentDialog : public HVJoinGameDialog
{
    Q_OBJECT

public:
    HVJoinTournamentDialog(QWidget* parent, const char* name, int groupId) : HVJoinGameDialog(parent, name, groupId) {}
};
