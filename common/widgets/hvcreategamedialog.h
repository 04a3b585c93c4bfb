#pragma once

#include "common/ui/hvgenericdialog.h"

// The dialog that sets up a new match of a lobby, and the base of the join
// dialogs: frameless, top-level, deleted on close, titled "Create Game".
class HVCreateGameDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    HVCreateGameDialog(QWidget* parent, const char* name);

    virtual void setLobbyID(int lobbyId) { mLobbyID = lobbyId; }
    int lobbyID() const { return mLobbyID; }
    // Lays the form out; the frame is built first.
    virtual void buildContents() {}

private:
    int mLobbyID = 0;
};
