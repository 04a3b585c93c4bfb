#pragma once

#include "common/kernel/hvlobbydatasource.h"

// The tournaments of one lobby in the tournament table, with their status,
// titles and participants, and the Tournament Info dialog. The data value
// holds the group id of the lobby whose tournaments are shown.
class HVTournamentDataSource : public HVLobbyDataSource
{
    Q_OBJECT

public:
    HVTournamentDataSource(QObject* parent, const char* name);

    // Asserts the shown lobby.
    void dataChanged() override;
    void getLayoutElementIDs(std::vector<int>& ids) override;
    int cellAlignment(int key) override;
    QString lobbyText(Lobby* lobby, int key) override;
    QString elementInfoText(Lobby* lobby) override;

public slots:
    void updateSummary() override;
    void requestUpdateParticipantsForLobbyID(int groupId);
    void updateStatusForLobbyID(int groupId);
    void createGetElementInfoDialog(int groupId) override;
    void processPendingUpdateLobbyParticipants();

protected:
    const std::vector<Column>& columns() const override;

private:
    QString statusText(const Lobby& lobby) const;
    QString titleText(Lobby* lobby);
    QString participantsText(const Lobby& lobby) const;

    std::vector<int> mPendingParticipants;
};
