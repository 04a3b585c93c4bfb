#pragma once

#include "common/ui/hvscreen.h"

// The screen of one lobby: its matches and its chat.
class HVLobbyScreen : public HVScreen
{
    Q_OBJECT

public:
    // The entry that shows a lobby again: kind 3 with the lobby's id.
    static constexpr int kHistoryKind = 3;

    HVLobbyScreen(QWidget* parent, const char* name, int lobbyId, Qt::WindowFlags flags = {});

    int lobbyId() const { return mLobbyID; }
    bool historyEntry(ScreenHistoryEntry& entry) const override;

private:
    int mLobbyID;
};
