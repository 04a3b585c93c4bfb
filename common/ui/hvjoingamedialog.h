#pragma once

#include "common/widgets/hvcreategamedialog.h"

// Asks what the user needs to join an open match of the lobby.
class HVJoinGameDialog : public HVCreateGameDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 400;

    HVJoinGameDialog(QWidget* parent, const char* name, int matchId);

    int matchID() const { return mMatchID; }

private:
    int mMatchID;
};
