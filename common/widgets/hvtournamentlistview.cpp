/*
 * Extends the user list with two columns, the points and either the pairing or the final place,
 * both read from the lobby's standings. A tournament round of -1 means that the tournament is
 * over, and it switches both the header and the cell texts. The base class fills its own columns
 * first, and the two cells are then written behind the name column.
 */
#include "common/widgets/hvtournamentlistview.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/widgets/hvuserlistviewitem.h"

namespace {

// Negative values are special pairings, such as -1 for "Bye", and a positive value is the
// opponent's account id. Zero and other negative values give an empty text.
QString pairingText(int32_t opponent)
{
    switch (opponent) {
    case -1:
        return HVTournamentListView::tr("Bye");
    case -2:
        return HVTournamentListView::tr("Invalid Deck");
    case -3:
        return HVTournamentListView::tr("Dropped");
    default:
        break;
    }
    if (opponent <= 0)
        return QString();
    const Account* account = AccountRegistry::instance()->find(opponent);
    // An opponent the registry does not know still counts as being played, only without a name.
    return HVTournamentListView::tr("Playing %1")
        .arg(account ? QString::fromStdString(account->getDisplayName()) : QString());
}

} // namespace

HVTournamentListView::HVTournamentListView(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : HVUserListView(parent, name, flags)
{
}

void HVTournamentListView::applyFontSize()
{
    HVUserListView::applyFontSize();
    const Lobby* lobby = LobbyService::instance()->getLobby(lobbyId());
    const bool finished = lobby && lobby->getTournamentRound() == -1;
    QStringList labels;
    for (int column = 0; column < columnCount(); ++column)
        labels.append(headerItem()->text(column));
    labels << tr("Points") << (finished ? tr("Standings") : tr("Status"));
    setHeaderLabels(labels);
    setShowStatusColours(false);
}

void HVTournamentListView::updateAccount(int accountId)
{
    // Leaves before itemForAccount() below, which would otherwise add a blank row for an unknown
    // account.
    if (!AccountRegistry::instance()->find(accountId))
        return;
    // Without a lobby the row shows "0" points and an empty status.
    QString points = "0";
    QString status;
    if (const Lobby* lobby = LobbyService::instance()->getLobby(lobbyId())) {
        const auto [opponent, score] = lobby->getStandingsEntry(accountId);
        points = QString::number(score);
        status = lobby->getTournamentRound() == -1 ? QString::number(lobby->getStandingsPosition(accountId))
                                                   : pairingText(opponent);
    }
    // Makes the row if needed, so the lookup after it finds the existing one.
    HVUserListView::updateAccount(accountId);
    HVListViewItem* row = itemForAccount(accountId);
    // The points and the status follow the name column wherever the icon
    // and portrait flags put it: at fixed columns 3 and 4 a list without a
    // portrait would show the points under "Status" and the status under no
    // header at all.
    const int pointsColumn = nameColumn() + 1;
    row->setText(pointsColumn, points);
    row->setText(pointsColumn + 1, status);
}

#include "moc_hvtournamentlistview.cpp"
