#include "common/ui/hvlobbyscreen.h"

#include "common/ui/screenhistoryentry.h"

HVLobbyScreen::HVLobbyScreen(QWidget* parent, const char* name, int lobbyId, Qt::WindowFlags flags)
    : HVScreen(parent, name, flags), mLobbyID(lobbyId)
{
}

bool HVLobbyScreen::historyEntry(ScreenHistoryEntry& entry) const
{
    entry = ScreenHistoryEntry(kHistoryKind, mLobbyID, QString());
    return true;
}
