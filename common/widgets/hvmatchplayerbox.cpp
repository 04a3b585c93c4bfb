/*
 * Keeps the column of seats for one match and passes traffic between the seats, the match and the
 * server. buildBox() makes the scrolling column and setMatch() subscribes to the match; both come
 * before addPlayer(), which checks the match ID and inserts into the column's layout. What the
 * match reports goes to the seats through mPlayerWidgetMap, the local player's choices go out as
 * match commands, and clock times arrive as display action events caught by a filter on the
 * application.
 */
#include "common/widgets/hvmatchplayerbox.h"

#include "common/all/exception.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvstyle.h"
#include "common/lobby/match.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/match_command/matchcommand_selectstartposition.h"
#include "common/networking/match_command/matchcommand_setbid.h"
#include "common/networking/match_command/matchcommand_setready.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvmatchplayer.h"
#include "common/widgets/hvwidgetutils.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kScrollWidth = 350;
constexpr int kSeatColumnWidth = 375;

} // namespace

HVMatchPlayerBox::HVMatchPlayerBox(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(name);
}

HVMatchPlayerBox::~HVMatchPlayerBox()
{
    // qApp is null once the application object is gone.
    if (qApp)
        qApp->removeEventFilter(this);
}

HVMatchPlayer* HVMatchPlayerBox::createPlayer(QWidget* parent, int accountId)
{
    return new HVMatchPlayer(parent, "hvMatchPlayer", accountId);
}

void HVMatchPlayerBox::buildBox()
{
    // mScrollWidget marks a built box, so a second call does nothing.
    if (mScrollWidget)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const int height = boxHeight();
    auto* view = new QScrollArea(this);
    view->setObjectName("scrollView");
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFixedSize(kScrollWidth, height);
    view->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    layout->addWidget(view);
    mScrollWidget = new QWidget(view->viewport());
    mScrollWidget->setObjectName("scrollWidget");
    if (HVStyle* style = HVStyle::instance()) {
        style->drawScrollBarTrack(view);
        HVWidgetUtils::setBackgroundPixmap(mScrollWidget, style->parchmentPixmap(mScrollWidget));
    }
    mScrollWidget->setFixedWidth(kSeatColumnWidth);
    mScrollWidget->setMinimumHeight(height);
    auto* seats = new QVBoxLayout(mScrollWidget);
    seats->setContentsMargins(5, 5, 5, 5);
    seats->setSpacing(5);
    // The stretching filler takes up the spare height and stays last, since addPlayer() inserts
    // seats ahead of it.
    auto* filler = new QWidget(mScrollWidget);
    filler->setObjectName("fillerWidget");
    seats->addWidget(filler, 1, Qt::AlignTop);
    view->setWidget(mScrollWidget);
    if (qApp)
        qApp->installEventFilter(this);
}

void HVMatchPlayerBox::setMatch(int matchId)
{
    // The ID is kept even if the match isn't found; in that case nothing gets connected.
    mMatchID = matchId;
    Match* match = LobbyService::instance()->getMatch(matchId);
    if (!match) {
        qWarning("couldn't get match: %d", matchId);
        return;
    }
    connect(match, &Match::receiveReady, this, &HVMatchPlayerBox::setReady);
    connect(match, &Match::receiveBid, this, &HVMatchPlayerBox::setBid);
    connect(match, &Match::receiveSeatSelections, this, &HVMatchPlayerBox::setSeatSelections);
    connect(match, &Match::receiveSeatSelection, this, &HVMatchPlayerBox::setPosition);
    connect(match, &Match::receiveSetMatchState, this, &HVMatchPlayerBox::setMatchState);
    connect(match, &Match::bidPlaced, this, &HVMatchPlayerBox::bidPlaced);
    // A box opened in the middle of a match takes over the state reached, and addPlayer() applies
    // it to new seats.
    mMatchState = match->getMatchState();
}

std::vector<int> HVMatchPlayerBox::players() const
{
    std::vector<int> accounts;
    if (!mScrollWidget)
        return accounts;
    QLayout* seats = mScrollWidget->layout();
    // Walking the layout gives the accounts in the order shown, not the map's. The cast yields
    // null for the filler, which is skipped.
    for (int index = 0; index < seats->count(); ++index) {
        if (auto* seat = qobject_cast<HVMatchPlayer*>(seats->itemAt(index)->widget()))
            accounts.push_back(seat->accountID());
    }
    return accounts;
}

HVMatchPlayer* HVMatchPlayerBox::seatOf(int accountId) const
{
    const auto found = mPlayerWidgetMap.find(accountId);
    return found == mPlayerWidgetMap.end() ? nullptr : found->second;
}

bool HVMatchPlayerBox::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the events of the application's other objects too, so whatever isn't a clock
    // action goes on to the base class. The type check also makes the cast below valid.
    if (event->type() != HVDisplayActionEvent::kType)
        return QWidget::eventFilter(watched, event);
    const DisplayAction* action = static_cast<HVDisplayActionEvent*>(event)->displayAction();
    if (!action || (action->getType() != kMaxTimeAction && action->getType() != kCurTimeAction))
        return QWidget::eventFilter(watched, event);
    // A missing or mistyped argument fails its typed read: the action is
    // logged with the assertion's expression and consumed, never carried into
    // the event loop.
    try {
        deliverClock(*action);
    } catch (Exception* thrown) {
        qWarning("HVMatchPlayerBox: display action %d failed: %s", action->getType(), thrown->getExpression().c_str());
        // The exception is thrown as a pointer, so the handler has to delete it.
        delete thrown;
    }
    return true;
}

void HVMatchPlayerBox::deliverClock(const DisplayAction& action)
{
    const int matchId = argInt(action, 0);
    const int time = argInt(action, 2);
    // The arguments are read before this test, so a bad one raises the exception whichever match
    // it names. Times for other matches are dropped.
    if (matchId != mMatchID)
        return;
    if (action.getType() == kMaxTimeAction)
        emit setMaxTime(time);
    else
        emit setCurTime(time);
}

void HVMatchPlayerBox::addPlayer(int accountId, int matchId)
{
    if (matchId != mMatchID)
        return;
    if (const Match* match = LobbyService::instance()->getMatch(matchId)) {
        // Observers get no seat. When the match isn't found the role can't be checked, and the
        // seat is added.
        if (match->getRoleOfAccount(accountId) == kObserverRole)
            return;
    }
    // Requires buildBox() and keeps one seat per account, so a repeated call changes nothing.
    if (!mScrollWidget || seatOf(accountId))
        return;
    HVMatchPlayer* seat = createPlayer(mScrollWidget, accountId);
    // Comes before setMatchState(), which fills the layouts made here.
    seat->buildSeat();
    auto* seats = static_cast<QVBoxLayout*>(mScrollWidget->layout());
    // The new seat isn't in the map yet, so the map's size is the index behind the last seat: with
    // two seats present the third goes to index 2, ahead of the filler.
    seats->insertWidget(int(mPlayerWidgetMap.size()), seat, 0, Qt::AlignTop);
    mPlayerWidgetMap[accountId] = seat;
    // State 0 has no case in the seat's setMatchState() and would only log a warning; the seat
    // then keeps the ready row from buildSeat().
    if (mMatchState != 0)
        seat->setMatchState(mMatchState);
    seat->show();
    // The scroll area isn't set to resize its widget, so the column must grow by itself for the
    // new seat.
    mScrollWidget->adjustSize();
    connect(seat, &HVMatchPlayer::buttonToggledSignal, this, &HVMatchPlayerBox::buttonToggled);
    connect(seat, &HVMatchPlayer::bidSet, this, &HVMatchPlayerBox::setBid);
    connect(seat, &HVMatchPlayer::seatSelected, this, &HVMatchPlayerBox::setPosition);
    connect(this, &HVMatchPlayerBox::setMaxTime, seat, &HVMatchPlayer::setMaxTime);
    connect(this, &HVMatchPlayerBox::setCurTime, seat, &HVMatchPlayer::setCurTime);
    // The seat is complete by now; only the request for attention depends on the account.
    if (!ClientApplication::instance()->getCurrentAccount()) {
        qWarning("Couldn't get myAccount in addPlayer");
        return;
    }
    if (accountId != HVSettings::getAccountID() && sMainWindow)
        sMainWindow->requestAttention(0);
}

void HVMatchPlayerBox::removePlayer(int accountId, int matchId)
{
    // A different match ID is treated like an account without a seat.
    HVMatchPlayer* seat = matchId == mMatchID ? seatOf(accountId) : nullptr;
    if (!seat)
        return;
    seat->hide();
    // Without its parent the seat leaves the column's layout at once, so players() stops listing
    // it before the deferred deletion.
    seat->setParent(nullptr);
    seat->deleteLater();
    mPlayerWidgetMap.erase(accountId);
}

void HVMatchPlayerBox::setMatchState(int state)
{
    // Kept for seats that are added later.
    mMatchState = state;
    for (const auto& [account, seat] : mPlayerWidgetMap) {
        if (seat)
            seat->setMatchState(state);
        else
            qWarning("matchPlayer is Null");
    }
}

void HVMatchPlayerBox::setReady(int accountId, bool ready)
{
    // The map is searched directly, not through seatOf(), so the log can tell an unknown account
    // from a null seat.
    const auto found = mPlayerWidgetMap.find(accountId);
    if (found == mPlayerWidgetMap.end()) {
        qWarning("couldn't find %d in mPlayerWidgetMap", accountId);
        return;
    }
    if (!found->second) {
        qWarning("couldn't get matchPlayer %d", accountId);
        return;
    }
    found->second->setReady(accountId, ready);
}

void HVMatchPlayerBox::buttonToggled(int accountId, bool ready)
{
    // Readiness can change in states 0 and 1; a click that comes once bidding has started is
    // dropped.
    if (mMatchState > 1) {
        qWarning("got buttonToggled in matchstate: %d", mMatchState);
        return;
    }
    MatchCommand_SetReady command;
    command.setAccountID(HVSettings::getAccountID());
    command.setMatchID(mMatchID);
    command.setReady(ready);
    ClientApplication::instance()->sendCommand(&command);
}

void HVMatchPlayerBox::setBid(int accountId, int bid)
{
    HVMatchPlayer* seat = seatOf(accountId);
    // Both the seats' bidSet and the match's receiveBid end here, and the account decides the
    // direction: the local account's bid is sent as a command and shown, another's is only passed
    // to its seat.
    if (accountId == HVSettings::getAccountID()) {
        MatchCommand_SetBid command;
        command.setAccountID(accountId);
        command.setMatchID(mMatchID);
        command.setBid(bid);
        ClientApplication::instance()->sendCommand(&command);
        if (seat)
            seat->showBid();
    } else if (seat) {
        seat->setBid(accountId, bid);
    }
}

void HVMatchPlayerBox::setPosition(int accountId, int seat)
{
    // As with bids, only the local account's choice is sent out.
    if (accountId == HVSettings::getAccountID()) {
        MatchCommand_SelectStartPosition command;
        command.setAccountID(accountId);
        command.setMatchID(mMatchID);
        command.setSelectedPosition(seat);
        ClientApplication::instance()->sendCommand(&command);
    }
    if (HVMatchPlayer* player = seatOf(accountId))
        player->setSeatSelection(accountId, seat);
}

void HVMatchPlayerBox::setSeatSelections(int accountId, IntegerList seats)
{
    for (const auto& [account, seat] : mPlayerWidgetMap)
        seat->setSeatSelections(accountId, seats);
}

void HVMatchPlayerBox::bidPlaced(int accountId)
{
    // A bid from an account without a seat here is ignored.
    if (HVMatchPlayer* seat = seatOf(accountId))
        seat->showBidPlaced(accountId);
}

#include "moc_hvmatchplayerbox.cpp"
