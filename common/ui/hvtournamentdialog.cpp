#include "common/ui/hvtournamentdialog.h"

#include "common/all/exception.h"
#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvlobbydatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvlobbyscreen.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvcontainerbg.h"

#include <QVBoxLayout>

namespace {

// The status the user goes back to: online.
constexpr int kQueueLeftStatus = 2;
// The lobby texts of the queue's number and title.
constexpr int kQueueNumberKey = 4018;
constexpr int kQueueTitleKey = 4031;

} // namespace

HVTournamentDialog::HVTournamentDialog(QWidget* parent, const char* name, int tournamentId)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint), mTournamentID(tournamentId)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (sEventSink)
        sEventSink->installEventFilter(this);
}

void HVTournamentDialog::buildFrame()
{
    setDialogTitle(tr("Tournament"));
    setFixedWidth(800);
    HVGenericDialog::buildFrame();
    enableCloseButton();
    enableHelpButton("tournamentwindow.");
    showQueueTitles();
    QWidget* page = mainWidget();
    setParchmentBackground(page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    auto* chat = new HVChatPanel(page, "chatPanel", mTournamentID);
    chat->buildPanel();
    layout->addWidget(chat);
    chat->setFocus();
    containerBG()->addWidgetToStack(page, 0);
    containerBG()->setActiveWidgetInStack(0);
    if (sMainWindow)
        connect(sMainWindow, &HVMainWindow::removeParticipant, this, &HVTournamentDialog::handleRemoveParticipant);
}

void HVTournamentDialog::showQueueTitles()
{
    auto* lobbyScreen = sMainWindow ? qobject_cast<HVLobbyScreen*>(sMainWindow->currentScreen()) : nullptr;
    Lobby* queue = LobbyService::instance()->getLobby(mTournamentID);
    HVLobbyDataSource* source = lobbyScreen ? lobbyScreen->dataSource() : nullptr;
    if (!queue || !source)
        return;
    containerBG()->setTitleText(tr("Tournament Queue ID: %1").arg(source->lobbyText(queue, kQueueNumberKey)));
    containerBG()->setSubTitleText(source->lobbyText(queue, kQueueTitleKey));
}

void HVTournamentDialog::leaveTournament()
{
    LobbyService::instance()->leaveLobby(mTournamentID);
    if (sMainWindow)
        sMainWindow->sendLobbyStatus(kQueueLeftStatus);
}

void HVTournamentDialog::handleCloseClick()
{
    leaveTournament();
    HVGenericDialog::handleCloseClick();
}

void HVTournamentDialog::handleRemoveParticipant(int accountId, int lobbyId)
{
    if (lobbyId != mTournamentID || accountId != HVSettings::getAccountID())
        return;
    leaveTournament();
    closeDialog();
}

bool HVTournamentDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != HVDisplayActionEvent::kType)
        return HVGenericDialog::eventFilter(watched, event);
    const DisplayAction* action = static_cast<HVDisplayActionEvent*>(event)->displayAction();
    if (!action || action->getType() != kDissolvedAction)
        return HVGenericDialog::eventFilter(watched, event);
    // A dissolution without its lobby id is logged and dropped: the
    // exception never reaches the event loop.
    try {
        if (argInt(*action, 1) == mTournamentID) {
            leaveTournament();
            closeDialog();
        }
    } catch (Exception* thrown) {
        qWarning("Display action %d failed: %s", action->getType(), thrown->getExpression().c_str());
        delete thrown;
    }
    return true;
}

#include "moc_hvtournamentdialog.cpp"
