/*
 * Shows one match before it starts and keeps its seats and launch state current. buildFrame looks
 * the match up by its id, lays out the status box, seat list, settings and chat, then connects the
 * match's signals so that later changes reach setMatchState and setSeatSelection. The match is
 * fetched from LobbyService again when it is needed instead of being kept as a pointer, because it
 * can go while the dialog is open. Player changes enter through addPlayer and removePlayer and go
 * on to the seat box as signals. A user's close and a player's removal report through leaveMatch,
 * while a match found gone just closes the dialog.
 */
#include "common/ui/hvmatchdialog.h"

#include "common/account/accountregistry.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/textcleaning.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvmatchplayerbox.h"
#include "common/widgets/hvroundedframebox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace {

constexpr int kOptionsKey = 4005;
constexpr int kGameTypeKey = 4007;
constexpr int kPlayersKey = 4008;
constexpr int kPlayFormatKey = 4009;
constexpr int kStructureKey = 4010;
constexpr int kTimedKey = 4017;
constexpr int kTimeLimitKey = 627;
constexpr int kBuddiesOnlyOption = 1;
constexpr int kObserversOption = 3;
constexpr int kGuildOnlyOption = 4;
// The statuses sent on leaving.
constexpr int kMatchLeftStatus = 2;
constexpr int kLeagueMatchLeftStatus = 8;
// Qt's alignment: centred both ways.
constexpr int kCentredTitle = 68;
// Highest state that setMatchState places in the status grid. State n belongs to row n - 1, so the
// accepted range 1 to 4 covers rows 0 to 3.
constexpr int kLaunchStates = 4;

// The match's first-set property as an integer.
bool integerProperty(const Match& match, int key, int& result)
{
    // The result is written on success only. integerPropertyOr depends on that: it puts the
    // fallback in first and ignores the return value, so a missing or non-integer property leaves
    // the fallback standing.
    ValueData value;
    if (!match.getProperty(1, key, value) || !value.isIntegerValue())
        return false;
    result = value.getValueAsInteger();
    return true;
}

// Gives the settings' drop-downs a value to select whatever the match holds. For a match without
// kPlayersKey, buildConfiguration passes 2 as the fallback and the drop-down shows "Two".
int integerPropertyOr(const Match& match, int key, int fallback)
{
    int result = fallback;
    integerProperty(match, key, result);
    return result;
}

} // namespace

// The dialog deletes itself once closed, so it must be created with new, and a pointer to it must
// not be used after the close. The constructor creates no child widgets; the pointers to them stay
// null until buildFrame runs.
HVMatchDialog::HVMatchDialog(QWidget* parent, const char* name, int matchId)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint), mMatchID(matchId)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The theme is read once, so a preference changed later does not affect a dialog that is
    // already open. An empty entry and both spellings of default leave mTheme empty, which makes
    // skinName fall back to the base class.
    const QString theme = HVSettings::instance()->readAccountEntry("/prefs/theme");
    if (!theme.isEmpty() && theme != "default" && theme != "Default")
        mTheme = theme;
}

QString HVMatchDialog::skinName() const
{
    return mTheme.isEmpty() ? HVGenericDialog::skinName() : mTheme;
}

// A match that is gone is logged and closes the dialog instead of failing
// an assertion: the seat choices arrive through the event loop, which an
// exception must never cross, and the group can go from the server while
// its dialog is being built.
Match* HVMatchDialog::liveMatch(const char* when)
{
    // The lookup goes by id on each call, so a null result reflects the service's present state.
    // By the time null is returned the dialog has already been told to close, and the caller has
    // to return without building or updating anything more.
    Match* match = LobbyService::instance()->getMatch(mMatchID);
    if (!match) {
        qWarning("HVMatchDialog: match %d is gone %s; the dialog closes.", mMatchID, when);
        mMatchGone = true;
        closeDialog();
    }
    return match;
}

// Builds from the outside in: the base frame first, because mainWidget and containerBG are used
// right after it, then the top row with seat box, status and seats, then the settings, then the
// chat. The match signals are connected last, when the labels their slots write to exist.
void HVMatchDialog::buildFrame()
{
    Match* match = liveMatch("while its dialog is built");
    if (!match)
        return;
    setFixedWidth(790);
    setMaximumHeight(620);
    setDialogTitle(tr("Game Launch"));
    HVGenericDialog::buildFrame();
    enableHelpButton("gamelobby.");
    QWidget* content = mainWidget();
    setParchmentBackground(content);
    containerBG()->addWidgetToStack(content, 0);
    containerBG()->setActiveWidgetInStack(0);
    enableCloseButton();
    setTitleText(tr("MatchID: %1").arg(QString::fromStdString(formatServerQualifiedID(mMatchID))));

    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(5, 5, 5, 5);
    outer->setSpacing(5);
    auto* top = new QWidget(content);
    top->setObjectName("topRow");
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    outer->addWidget(top);

    createPlayerBox(top);
    mPlayerBox->buildBox();
    mPlayerBox->setMatch(mMatchID);
    row->addWidget(mPlayerBox, 1, Qt::AlignLeft | Qt::AlignTop);
    row->addSpacing(25);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    row->addLayout(column);
    // addPlayer and removePlayer do not touch the seat box themselves; they emit these signals.
    // Before this point a call to them therefore changes nothing in the box.
    connect(this, &HVMatchDialog::addParticipant, mPlayerBox, &HVMatchPlayerBox::addPlayer);
    connect(this, &HVMatchDialog::removeParticipant, mPlayerBox, &HVMatchPlayerBox::removePlayer);

    mStatusFrame = new HVFrameBox(top, "statusFrameFrame", "aoverlay");
    mStatusFrame->loadPixmap("aoverlay_fill", HVPixmapFactory::kSkinImage);
    mStatusFrame->setEdgeOffsets(QRect(QPoint(0, 0), QPoint(2, 2)));
    column->addWidget(mStatusFrame, 0, Qt::AlignTop);
    // Column 0 is kept for the arrow and column 1 holds the captions. setMatchState finds this
    // grid again through the frame's layout and moves the arrow by row, so the rows of the
    // captions must stay in the order of the states.
    auto* status = new QGridLayout(mStatusFrame);
    status->setContentsMargins(17, 17, 17, 17);
    status->setSpacing(5);
    mArrowLabel = iconLabel(mStatusFrame, "arrow", "outlinearrow");
    status->addWidget(mArrowLabel, 0, 0);
    status->addWidget(captionLabel(mStatusFrame, "waitingForPlayers", tr("Waiting For Players")), 0, 1);
    status->addWidget(captionLabel(mStatusFrame, "readyToLaunch", tr("Ready To Launch")), 1, 1);

    // roundedBox hands the new frame back through this reference and returns the layout inside it,
    // so both are at hand: the frame goes into the column, the label into the layout.
    HVRoundedFrameBox* seats = nullptr;
    QVBoxLayout* seatLayout = roundedBox(top, "seatsFrame", tr("Seats"), seats);
    seatLayout->setSpacing(0);
    column->addWidget(seats, 1);
    mSeatsLabel = new HVLabel(seats, "seatsMainLabel");
    // The label must exist before this call, which writes to it. No seat has been reported yet, so
    // the text is the bare list of numbers.
    updateSeats(*match);
    seatLayout->addWidget(mSeatsLabel, 0, Qt::AlignLeft | Qt::AlignTop);
    seatLayout->addStretch(2);

    buildConfiguration(top, row);

    auto* chat = new HVChatPanel(content, "chatPanel", mMatchID);
    chat->buildPanel();
    chat->setFocus();
    outer->addWidget(chat);
    // The match is the sender, so Qt drops these connections by itself when either the match or
    // the dialog is destroyed.
    connect(match, &Match::receiveSetMatchState, this, &HVMatchDialog::setMatchState);
    connect(match, &Match::receiveSeatSelection, this, &HVMatchDialog::setSeatSelection);
}

void HVMatchDialog::createPlayerBox(QWidget* parent)
{
    mPlayerBox = new HVMatchPlayerBox(parent, "playerBox");
}

HVLabel* HVMatchDialog::iconLabel(QWidget* parent, const char* name, const char* pixmapName)
{
    auto* icon = new HVLabel(parent, name);
    QPixmap picture;
    HVPaintUtils::getPixmap(pixmapName, HVPixmapFactory::kSkinImage, picture, parent);
    icon->setPixmap(picture);
    return icon;
}

HVLabel* HVMatchDialog::captionLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new HVLabel(parent, name);
    label->setText(QString("<b>%1</b>").arg(caption));
    return label;
}

// Returns a layout that is already installed on the box, with a gap as tall as the header as its
// first entry. Widgets added to it therefore start below the title, and callers should append
// rather than insert at index 0.
QVBoxLayout* HVMatchDialog::roundedBox(QWidget* parent, const char* name, const QString& title, HVRoundedFrameBox*& box)
{
    box = new HVRoundedFrameBox(parent, name, "aoverlay_hdr");
    box->loadPixmap("aoverlay_fill", HVPixmapFactory::kSkinImage);
    box->setTitle(title);
    box->setTitleAlignment(kCentredTitle);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addSpacing(box->headerHeight());
    return layout;
}

void HVMatchDialog::addIconRow(QWidget* parent, QVBoxLayout* column, const char* iconName, const char* pixmapName,
                               const char* labelName, const QString& caption)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(iconLabel(parent, iconName, pixmapName));
    line->addWidget(captionLabel(parent, labelName, caption), 0, Qt::AlignLeft | Qt::AlignVCenter);
    line->addStretch();
    column->addLayout(line);
}

// A missing property or one that is not an integer list adds no rows. The rows appear in the order
// of the tests below, not in the order of the codes in the list, and a code listed twice still
// gives one row.
void HVMatchDialog::addAccessRows(QWidget* parent, QVBoxLayout* column, const Match& match) const
{
    ValueData options;
    if (!match.getProperty(1, kOptionsKey, options) || !options.isIntegerListValue())
        return;
    const IntegerList& codes = options.getValueAsIntegerList();
    auto has = [&codes](int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
    // metaObject() is virtual, so the text is looked up under the class of the actual object. A
    // plain tr() here would use HVMatchDialog's own context even when a derived dialog is running.
    auto gameTr = [this](const char* text) { return metaObject()->tr(text, nullptr); };
    if (has(kBuddiesOnlyOption))
        addIconRow(parent, column, "buddyIcon", "icon_buddy", "buddyLabel", gameTr("Buddy List Only"));
    if (has(kGuildOnlyOption))
        addIconRow(parent, column, "guildIcon", "icon_guild", "guildLabel", gameTr("Guild Only"));
    if (has(kObserversOption))
        addIconRow(parent, column, "observerIcon", "icon_observers", "observerLabel", gameTr("Allow Observers"));
}

// A match counts as untimed when the timed flag is missing or 0, and item 0, "Infinite", is then
// chosen. A timed match with code 45 selects "Forty-Five"; code 50 is not among the items, so
// "Custom (50)" is inserted first and then selected.
void HVMatchDialog::selectTimeLimit(HVDropDownButton* drop, const Match& match) const
{
    int timed = 0;
    int code = 0;
    if (!integerProperty(match, kTimedKey, timed) || timed == 0) {
        drop->itemSelectedNoEmission(0);
    } else if (integerProperty(match, kTimeLimitKey, code)) {
        if (!drop->hasItem(code))
            drop->insertItem(metaObject()->tr("Custom (%1)", nullptr).arg(code), code, -1, false);
        drop->itemSelectedNoEmission(code);
    }
}

// Looks the match up quietly instead of through liveMatch: when it is gone the row simply gets no
// settings frame. Each drop-down is filled first and then set to the match's value, since a value
// can be shown only once its item exists.
void HVMatchDialog::buildConfiguration(QWidget* parent, QHBoxLayout* layout)
{
    const Match* match = LobbyService::instance()->getMatch(mMatchID);
    if (!match)
        return;
    HVRoundedFrameBox* frame = nullptr;
    QVBoxLayout* column = roundedBox(parent, "configFrame", tr("Configuration"), frame);
    layout->addWidget(frame, 1);

    using Items = std::initializer_list<std::pair<int, const char*>>;
    auto dropDown = [&](const char* name, int width, Items items) {
        auto* drop = new HVDropDownButton(frame, name);
        drop->setShowSelection(true);
        drop->setFixedWidth(width);
        for (const auto& [value, text] : items)
            drop->insertItem(tr(text), value, -1, false);
        return drop;
    };
    // Selection goes through the variant without emission, because showing the match's present
    // settings is not a choice made by the user.
    auto select = [](HVDropDownButton* drop, int value) { drop->itemSelectedNoEmission(value); };
    auto captionRow = [&](const char* labelName, const QString& caption, HVDropDownButton* drop) {
        column->addWidget(captionLabel(frame, labelName, caption));
        column->addWidget(drop);
    };

    HVDropDownButton* gameType =
        dropDown("gameTypeDrop", 150, Items{{1, "Constructed"}, {2, "Sealed Deck"}, {3, "Booster Draft"}});
    select(gameType, integerPropertyOr(*match, kGameTypeKey, 1));
    captionRow("gameTypeLabel", tr("Game Type"), gameType);

    HVDropDownButton* players =
        dropDown("numOfPlayersDrop", 150, Items{{2, "Two"}, {3, "Three"}, {4, "Four"}, {5, "Five"}, {6, "Six"}});
    select(players, integerPropertyOr(*match, kPlayersKey, 2));
    captionRow("numOfPlayersLabel", tr("Number of Players"), players);

    HVDropDownButton* format = dropDown("playFormatDrop", 150, Items{{0, "Invalid"}});
    const int formatValue = integerPropertyOr(*match, kPlayFormatKey, 0);
    // The list starts with value 0 alone. A match with format 7, say, gets an item "Custom"
    // carrying 7, so the selection below has something to land on; a match without the property
    // stays on 0.
    if (!format->hasItem(formatValue))
        format->insertItem(tr("Custom"), formatValue, -1, false);
    select(format, formatValue);
    captionRow("playFormatLabel", tr("Play Format"), format);

    HVDropDownButton* structure = dropDown("matchStructDrop", 150, Items{{1, "Single Game"}, {2, "Two out of Three"}});
    select(structure, integerPropertyOr(*match, kStructureKey, 1));
    captionRow("matchStructLabel", tr("Match Structure"), structure);

    addIconRow(frame, column, "clockIcon", "icon_timed", "timeLimitLabel", tr("Time Limit"));
    HVDropDownButton* limit =
        dropDown("timeLimitDrop", 90, Items{{0, "Infinite"}, {30, "Thirty"}, {45, "Forty-Five"}, {60, "Sixty"}});
    column->addWidget(limit, 0, Qt::AlignHCenter);
    selectTimeLimit(limit, *match);
    addAccessRows(frame, column, *match);
    column->addStretch(1);
}

// Rebuilds the whole text from the player count and mSeatAccounts on each call. With 4 players and
// seat 2 taken, the lines are 1, 2 with the name, 3 and 4. Without a readable player count the
// label keeps its former text. A recorded seat above the count is not shown.
void HVMatchDialog::updateSeats(const Match& match)
{
    int seats = 0;
    if (!integerProperty(match, kPlayersKey, seats))
        return;
    // Until the first choice arrives the numbers are written without the nobr tags; after it the
    // empty seats get them as well as the taken ones.
    const bool chosen = !mSeatAccounts.empty();
    QString text;
    for (int seat = 1; seat <= seats; ++seat) {
        const auto taken = mSeatAccounts.find(seat);
        if (!chosen) {
            text += QString("%1.<br>\n").arg(seat);
        } else if (taken == mSeatAccounts.end()) {
            text += QString("<nobr>%1.</nobr><br>\n").arg(seat);
        } else {
            // The label reads the text engine's markup: a name that holds
            // markup is escaped so that it shows as the player spelt it. Only
            // its brackets are: the engine shows other entities as letters.
            const QString name = QString::fromStdString(AccountRegistry::instance()->getDisplayName(taken->second));
            // The name is filled in by the last arg call, so a name that itself contains something
            // like %1 is not taken for a place to fill.
            text += QString("<nobr>%1. %2</nobr><br>\n").arg(seat).arg(escapeEngineMarkup(name));
        }
    }
    mSeatsLabel->setText(text);
}

void HVMatchDialog::addPlayer(int accountId, int matchId)
{
    emit addParticipant(accountId, matchId);
}

// The choice is recorded before the match is looked up, and a later choice for the same seat
// replaces the earlier one. The list is then redrawn from the map, not patched line by line.
void HVMatchDialog::setSeatSelection(int accountId, int seat)
{
    mSeatAccounts[seat] = accountId;
    Match* match = liveMatch("when a seat was chosen");
    if (!match)
        return;
    updateSeats(*match);
    mSeatsLabel->repaint();
}

// Replaces the arrow instead of moving it: the old label is hidden at once because deleteLater
// removes it only when control is back in the event loop, and two arrows would show until then.
// State 2 puts the new one in row 1, beside "Ready To Launch".
void HVMatchDialog::setMatchState(int state)
{
    if (mArrowLabel) {
        mArrowLabel->hide();
        mArrowLabel->deleteLater();
    }
    auto* grid = qobject_cast<QGridLayout*>(mStatusFrame ? mStatusFrame->layout() : nullptr);
    if (!grid) {
        qWarning("Couldn't get statusLayout");
        return;
    }
    mArrowLabel = iconLabel(mStatusFrame, "arrow", "outlinearrow");
    if (state >= 1 && state <= kLaunchStates)
        grid->addWidget(mArrowLabel, state - 1, 0);
    else
        qWarning("Got unknown matchState: %d", state);
    mArrowLabel->show();
}

// In a tournament or league the loss of a player ends the match for this user too, unless the one
// who left had another role in a group that still exists. Outside them, only the removal of the
// user's own account closes the dialog. The seat box is told in either case.
void HVMatchDialog::removePlayer(int accountId, int matchId)
{
    const ClientApplication* application = ClientApplication::instance();
    if (matchId == mMatchID && (application->getTournamentID() != 0 || application->getLeagueID() != 0)) {
        const Lobby* group = LobbyService::instance()->getLobby(matchId);
        if (!group || group->getRoleOfAccount(accountId) == kPlayerRole) {
            leaveMatch();
            closeDialog();
        }
    }
    emit removeParticipant(accountId, matchId);
    if (accountId == HVSettings::getAccountID()) {
        leaveMatch();
        closeDialog();
    }
}

void HVMatchDialog::leaveMatch()
{
    LobbyService::instance()->leaveLobby(mMatchID);
    // The status depends on whether the user is in a league at this moment, and it is sent after
    // the lobby has been left. Without a main window the lobby is still left but no status goes
    // out.
    if (sMainWindow)
        sMainWindow->sendLobbyStatus(ClientApplication::instance()->getLeagueID() != 0 ? kLeagueMatchLeftStatus : kMatchLeftStatus);
}

// True only within a tournament, with the group still known and the user in a role other than
// observer. A group that is gone means there is nothing to concede, so the dialog closes without
// asking.
bool HVMatchDialog::leavingConcedes() const
{
    if (ClientApplication::instance()->getTournamentID() == 0)
        return false;
    const Lobby* group = LobbyService::instance()->getLobby(mMatchID);
    return group && group->getRoleOfAccount(HVSettings::getAccountID()) != kObserverRole;
}

void HVMatchDialog::handleCloseClick()
{
    if (leavingConcedes()) {
        auto* warning = new HVGenericDialog(this, "concedeWarning", Qt::Window | Qt::FramelessWindowHint);
        warning->setAttribute(Qt::WA_DeleteOnClose);
        warning->setDialogTitle(tr("Warning"));
        warning->buildFrame();
        warning->setModal(true);
        warning->setupMessage(tr("Leaving the bid window now will concede your game. Do you wish to concede?"),
                              tr("No"), tr("Yes"));
        // "No" keeps the user in the match, and so does a box that could not
        // run or went with this dialog (-1); "Yes" and a box closed without
        // an answer (0) concede.
        const int answer = warning->exec();
        // This return comes before any member is used, since -1 can mean that the dialog itself
        // went while the question was open.
        if (answer == 1 || answer == -1)
            return;
        // Only an explicit "Yes" marks the leave as confirmed; a box closed without an answer goes
        // on to leave without the mark. The tournament is checked again because exec runs an event
        // loop in which it can have ended.
        if (answer == 2 && ClientApplication::instance()->getTournamentID() != 0)
            ClientApplication::instance()->setLeaveConfirmed(true);
    }
    leaveMatch();
    HVGenericDialog::handleCloseClick();
}

#include "moc_hvmatchdialog.cpp"
