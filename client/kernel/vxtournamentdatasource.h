#pragma once

#include "common/kernel/hvtournamentdatasource.h"

// The tournaments of the tournament lobby with the game's play formats and
// clocks, in the table and in the Tournament Info dialog.
class VXTournamentDataSource : public HVTournamentDataSource
{
    Q_OBJECT

public:
    VXTournamentDataSource(QObject* parent, const char* name);

    QString lobbyText(Lobby* lobby, int key) override;
};
