/*
 * Shows a room's chat, offers a line to type in and can list the room's members. buildPanel has to
 * run before a line can be shown: it creates the children and connects the panel to its lobby, the
 * main window, the settings and the event sink. Incoming text is XML and goes from
 * internalTextReceived through showElements to showChat, showEmote or parseWhisper, which escape
 * it, wrap it in the panel's own markup and pass it on to appendLine. Status changes go from
 * changeLobbyStatus through lobbyStatusText to appendLine.
 */
#include "common/widgets/hvchatpanel.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/account/serverqualifiedid.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsettingsobserver.h"
#include "common/kernel/hvstyle.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvchattext.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvuserlistview.h"
#include "common/widgets/hvwidgetutils.h"

#include <QDomDocument>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kInputHeight = 18;
constexpr int kInputMaxLength = 512;
constexpr int kMiddleTileWidth = 64;
// Chat of other regional servers may be blocked in the general rooms only.
constexpr int kLastGeneralRoom = 50;
// Key of the account's value that holds the lobby id of its league room.
constexpr int kLeagueRoomKey = 4030;
// Key of the league lobby's value that holds the room number put into the status line.
constexpr int kRoomNumberKey = 4064;

// The context is named by hand, since a free function has no tr of its own.
QString chatPanelTr(const char* text)
{
    return QCoreApplication::translate("HVChatPanel", text);
}

} // namespace

HVChatPanel::HVChatPanel(QWidget* parent, const char* name, int lobbyId) : QFrame(parent), mLobbyId(lobbyId)
{
    if (name)
        setObjectName(name);
}

// The child widgets are deleted by the base class after this body, so mChatText is still valid
// here; it is null when buildPanel never ran.
HVChatPanel::~HVChatPanel()
{
    if (mChatText)
        mChatText->clear();
}

// Builds the panel once: mChatText doubles as the mark that it is done, so a second call adds
// neither widgets nor connections. The font size key, the default font size and the user list
// switch are read here and should be set before.
void HVChatPanel::buildPanel()
{
    if (mChatText)
        return;
    // Reads the blocking preference before any text source is connected, so that the first line
    // received is already judged by it.
    handlePreferencesUpdated();
    connect(HVSettingsObserver::instance(), &HVSettingsObserver::preferencesUpdated, this,
            &HVChatPanel::handlePreferencesUpdated);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(5);
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    outer->addLayout(column, 1);

    mChatText = new HVChatText(this, "chatText");
    if (!mFontSizeKey.isEmpty())
        mChatText->setFontSizeKey(mFontSizeKey);
    if (mDefaultFontSize != 0)
        mChatText->setDefaultFontSize(mDefaultFontSize);
    mChatText->initialize();
    mChatText->setReadOnly(true);
    column->addWidget(mChatText);
    connect(mChatText, &HVTextEdit::linkClicked, this, &HVChatPanel::linkClicked);

    buildInputRow(column);
    if (mShowUserList)
        buildUserList(outer);
    connect(mInputLine, &QLineEdit::returnPressed, this, &HVChatPanel::lineEntered);
    connectLobby();
    // Notices reach the sink as events, not as signals; eventFilter picks them out there.
    if (sEventSink)
        sEventSink->installEventFilter(this);
    if (HVStyle* style = HVStyle::instance()) {
        style->polishWidget(mChatText);
        style->polishWidget(mInputLine);
        if (mUserList)
            style->polishWidget(mUserList);
    }
    // Focus given to the panel goes to the input line, so that typing works at once.
    setFocusProxy(mInputLine);
}

// Lays out a left cap, a stretching middle and a right cap, with the input line inside the middle
// label. Spacing and line need 4 + 18 + 3 = 25 pixels of height, 18 being kInputHeight. Without a
// middle picture the label gets no background but still carries the line.
void HVChatPanel::buildInputRow(QVBoxLayout* column)
{
    mInputRow = new QHBoxLayout();
    mInputRow->setContentsMargins(0, 0, 0, 0);
    mInputRow->setSpacing(0);
    column->addLayout(mInputRow);
    QPixmap left;
    QPixmap middle;
    QPixmap right;
    HVPaintUtils::getPixmap("chat_left", 1, left, this);
    HVPaintUtils::getPixmap("chat_middle", 1, middle, this);
    HVPaintUtils::getPixmap("chat_right", 1, right, this);

    auto* leftLabel = new QLabel(this);
    leftLabel->setPixmap(left);
    mInputRow->addWidget(leftLabel);
    auto* middleLabel = new HVLabel(this, "chatMiddle");
    if (!middle.isNull()) {
        QPixmap tiled;
        HVPaintUtils::tilePixmap(middle, tiled, kMiddleTileWidth, middle.height());
        // The skinned label paints its background itself: the tile is its
        // own, from its own corner, so that the field's rims lie where the
        // picture draws them.
        HVWidgetUtils::setBackgroundPixmap(middleLabel, tiled, HVWidgetUtils::BackgroundOrigin::Widget);
    }
    mInputRow->addWidget(middleLabel, 1);
    auto* inside = new QVBoxLayout(middleLabel);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(0);
    inside->addSpacing(4);
    mInputLine = new HVLineEdit(middleLabel, "inputWidget");
    inside->addWidget(mInputLine);
    inside->addSpacing(3);
    auto* rightLabel = new QLabel(this);
    rightLabel->setPixmap(right);
    mInputRow->addWidget(rightLabel);

    if (!mFontSizeKey.isEmpty())
        mInputLine->setFontSizeKey(mFontSizeKey);
    if (mDefaultFontSize != 0)
        mInputLine->setDefaultFontSize(mDefaultFontSize);
    mInputLine->setFixedHeight(kInputHeight);
    mInputLine->setFrame(false);
    mInputLine->setMaxLength(kInputMaxLength);
    mInputLine->applyFontSize();
}

void HVChatPanel::buildUserList(QHBoxLayout* outer)
{
    mUserList = new HVUserListView(this, "userListWidget");
    mUserList->setLobbyId(mLobbyId);
    mUserList->setShowStatusIcon(true);
    mUserList->applyFontSize();
    // Fills the list now; later changes come through the lobby's signal set up in connectLobby,
    // which buildPanel calls after this.
    updateUserListText();
    mUserListLayout = new QVBoxLayout();
    mUserListLayout->setContentsMargins(0, 0, 0, 0);
    mUserListLayout->setSpacing(0);
    mUserListLayout->addWidget(mUserList);
    outer->addLayout(mUserListLayout);
}

// Lobby and main window are each optional. Without the lobby the member list gets no update
// signal; without the main window no status changes arrive.
void HVChatPanel::connectLobby()
{
    if (Lobby* lobby = LobbyService::instance()->getLobby(mLobbyId)) {
        // The signal is overloaded; the empty qOverload picks the form without arguments, which
        // fits the slot.
        connect(lobby, qOverload<>(&Lobby::updateParticipants), this, &HVChatPanel::updateUserListText);
        connect(lobby, &Lobby::receiveText, this, &HVChatPanel::internalTextReceived);
    }
    if (sMainWindow) {
        connect(sMainWindow, &HVMainWindow::changeLobbyStatus, this, &HVChatPanel::changeLobbyStatus);
        connect(sMainWindow, &HVMainWindow::receiveText, this, &HVChatPanel::internalTextReceived);
    }
}

// Takes a list made elsewhere, and only while the panel has none, so it excludes a list built by
// buildUserList. The list is filled at once, but neither put into a layout nor given the lobby id
// here.
void HVChatPanel::setUserListWidget(HVUserListView* list)
{
    hv_assert_quoted(mUserList == nullptr, "NULL == this->userListWidget");
    mUserList = list;
    updateUserListText();
}

void HVChatPanel::clearChat()
{
    if (mChatText)
        mChatText->clear();
}

void HVChatPanel::scrollToBottom()
{
    if (mChatText)
        mChatText->verticalScrollBar()->setValue(mChatText->verticalScrollBar()->maximum());
}

// Adds the other view's lines after those already shown. An HVTextEdit hands over its lines with
// their markup, so they are appended as they are; any other view yields plain text, which has to
// be escaped or its special characters would be read as markup. Does nothing before buildPanel or
// for a null view.
void HVChatPanel::copyChatHistory(QTextEdit* view)
{
    if (!mChatText || !view)
        return;
    if (auto* chat = qobject_cast<HVTextEdit*>(view)) {
        for (const QString& line : chat->lines())
            mChatText->append(line);
    } else {
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
            mChatText->append(escapeMarkup(block.text()));
    }
    // Runs from the event loop, when the scroll range can have grown with the new lines. With the
    // panel as context, the call is dropped if the panel is deleted first.
    QTimer::singleShot(0, this, &HVChatPanel::scrollToBottom);
}

void HVChatPanel::hideUserListHeader()
{
    if (mUserList)
        mUserList->hideHeader();
}

void HVChatPanel::removeFrames()
{
    // A frame style is a shape combined with a shadow. Passing the shadow alone leaves the shape
    // at 0, which is no frame, and keeps the shadow setting.
    if (mUserList)
        mUserList->setFrameStyle(mUserList->frameShadow());
    if (mChatText)
        mChatText->setFrameStyle(mChatText->frameShadow());
    setFrameStyle(frameShadow());
}

// Takes the line as markup, so text from accounts has to be escaped before it gets here. A line
// that comes before buildPanel is dropped.
void HVChatPanel::appendLine(const QString& line)
{
    if (mChatText)
        mChatText->append(line);
}

void HVChatPanel::showError(const QString& text)
{
    appendLine(QString("<errortag>* %1</errortag>").arg(text));
}

void HVChatPanel::showInfo(const QString& text)
{
    appendLine(QString("<info>* %1</info>").arg(text));
}

void HVChatPanel::showChatLine(const QString& text)
{
    appendLine(QString("<chattext>%1</chattext>").arg(text));
}

// An unknown account gives an empty name, and callers still show their line with it.
QString HVChatPanel::getAccountNameForID(int accountId)
{
    const Account* account = AccountRegistry::instance()->find(accountId);
    if (!account) {
        qDebug("HVChatPanel::getAccountNameForID(): Couldn't find account for %d", accountId);
        return QString();
    }
    return QString::fromStdString(account->getDisplayName());
}

QString HVChatPanel::escapeMarkup(const QString& text)
{
    QString escaped = text;
    // The ampersand must go first: a < b becomes a &lt; b, but replaced last it would also hit the
    // new entity and give a &amp;lt; b. Quotes are left alone, so the result suits text, not
    // attribute values.
    escaped.replace("&", "&amp;").replace(">", "&gt;").replace("<", "&lt;");
    return escaped;
}

// Blocks a sender only when all four conditions hold: the room is a general one, the preference is
// off, the sender's server number is known (not 0) and it differs from the client's region. In
// lobby 50 such a sender is hidden, in lobby 51 shown.
bool HVChatPanel::isForeignChatBlocked(int accountId) const
{
    const int server = getServerNumber(accountId);
    return mLobbyId <= kLastGeneralRoom && mForeignChatBlocked && server != 0 &&
           server != ClientApplication::instance()->getServerRegion();
}

void HVChatPanel::handlePreferencesUpdated()
{
    // The entry says that foreign chat is allowed, the member that it is blocked, hence the
    // negation. Without an entry the default true blocks nothing.
    mForeignChatBlocked = !HVSettings::instance()->readAccountBoolEntry("/prefs/crossweaveChat", true);
}

bool HVChatPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The type must be checked before the cast below, since the filter sees every event of the
    // sink.
    if (event->type() == HVDisplayActionEvent::kType) {
        const DisplayAction* action = static_cast<HVDisplayActionEvent*>(event)->displayAction();
        if (action && action->getType() == kNoticeAction) {
            // The notice's arguments come from the service: typed access to
            // a missing or wrongly typed one would throw out of the event
            // loop, so such a notice is logged and dropped.
            if (action->hasArg(3) && action->getArg(1).isStringValue() && action->getArg(3).isIntegerValue())
                internalTextReceived(0, 0, argText(*action, 1), 0, argInt(*action, 3));
            else
                qWarning("HVChatPanel::eventFilter(): display action 15 with wrongly typed arguments");
        }
        // Returning false lets the event go on to the sink and its other filters, also when the
        // notice was shown here.
        return false;
    }
    return QFrame::eventFilter(watched, event);
}

void HVChatPanel::setTextStyleSheet(const HVTextStyleSheet* sheet)
{
    if (!mChatText)
        return;
    // The lines are copied before the text is cleared, then replayed so that old lines take on the
    // new sheet too.
    const QStringList lines = mChatText->lines();
    mChatText->setMarkupSheet(sheet);
    mChatText->clear();
    mChatText->replayLines(lines);
}

void HVChatPanel::textReceived(const QString& text)
{
    appendLine(text);
}

void HVChatPanel::updateUserListText()
{
    if (!mUserList)
        return;
    // Builds the list afresh at each call, so accounts that left disappear; when the lobby is not
    // found the list stays empty.
    mUserList->clear();
    std::vector<int32_t> members;
    if (const Lobby* lobby = LobbyService::instance()->getLobby(mLobbyId))
        lobby->getAllMembers(members);
    mUserList->setAccounts(std::vector<int>(members.begin(), members.end()));
}

// Reads the text as XML and shows its elements. A chat element with "hi &amp; bye" is decoded by
// the parser to "hi & bye", escaped again by showChat and appended after the sender's name. Sender
// 0 stands for the system.
void HVChatPanel::internalTextReceived(int lobbyId, int targetId, const QString& text, int kind, int senderId)
{
    QDomDocument document("xmtText");
    // Text that is not well-formed XML is dropped without a line.
    if (!document.setContent(text, true))
        return;
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull() || element.tagName() != "textdisplay") {
            // Only the system's own notices keep their markup.
            appendLine(senderId == 0 ? text : escapeMarkup(text));
            continue;
        }
        const bool whispered = showElements(element, targetId, senderId);
        // Own whispers come through here as well and must not call for attention.
        if (whispered && senderId != ClientApplication::instance()->getCurrentAccountID() && sMainWindow)
            sMainWindow->requestAttention(0);
    }
}

// Shows the children in their order and returns whether at least one was a whisper, which the
// caller needs for the attention request. Nodes that are not elements, such as white space between
// tags, are skipped. An element of another name is shown as plain escaped text without a sender.
bool HVChatPanel::showElements(const QDomElement& display, int targetId, int senderId)
{
    bool whispered = false;
    for (QDomNode node = display.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull())
            continue;
        const QString tag = element.tagName();
        if (tag == "chat") {
            showChat(element, targetId, senderId);
        } else if (tag == "emote") {
            showEmote(element, senderId);
        } else if (tag == "whisper") {
            parseWhisper(element, targetId, senderId);
            whispered = true;
        } else {
            appendLine(escapeMarkup(element.text()));
        }
    }
    return whispered;
}

// A target other than 0 adds the addressee's name to the line. A blocked sender leaves no trace in
// the chat.
void HVChatPanel::showChat(const QDomElement& element, int targetId, int senderId)
{
    if (isForeignChatBlocked(senderId))
        return;
    const QString sender = escapeMarkup(getAccountNameForID(senderId));
    const QString text = escapeMarkup(element.text());
    if (targetId != 0) {
        // The call with several arguments fills the places in one pass, so a "%1" or "%3" typed by
        // a player stays as typed. Chained calls would replace it.
        showChatLine(chatPanelTr("<bluetag>%1</bluetag> <greentag>(to %2)</greentag>: %3")
                         .arg(sender, escapeMarkup(getAccountNameForID(targetId)), text));
    } else {
        showChatLine(chatPanelTr("<bluetag>%1</bluetag>: %2").arg(sender, text));
    }
}

// Obeys the same block as showChat, but sets the text straight after the name, without a colon,
// and so has no words to translate.
void HVChatPanel::showEmote(const QDomElement& element, int senderId)
{
    if (isForeignChatBlocked(senderId))
        return;
    showChatLine(QString("<bluetag>%1</bluetag> %2")
                     .arg(escapeMarkup(getAccountNameForID(senderId)), escapeMarkup(element.text())));
}

// Words the line from the reader's side: an own whisper names the target, any other the sender.
// Without a current account each whisper is worded as received. The block on foreign chat is not
// applied to whispers.
void HVChatPanel::parseWhisper(const QDomElement& element, int targetId, int senderId)
{
    const Account* me = ClientApplication::instance()->getCurrentAccount();
    if (!me)
        qDebug("Couldn't get myAccount in parseWhisper");
    const QString text = escapeMarkup(element.text());
    if (me && senderId == ClientApplication::instance()->getCurrentAccountID()) {
        showChatLine(chatPanelTr("<bluetag>You</bluetag> whisper to <bluetag>%1</bluetag>, <greentag>%2</greentag>")
                         .arg(escapeMarkup(getAccountNameForID(targetId)), text));
    } else {
        showChatLine(chatPanelTr("<bluetag>%1</bluetag> whispers to <bluetag>you</bluetag>, <greentag>%2</greentag>")
                         .arg(escapeMarkup(getAccountNameForID(senderId)), text));
    }
}

// The main window reports changes of accounts in any room, so those that are not members of this
// lobby are passed over.
void HVChatPanel::changeLobbyStatus(int accountId, int status, bool quiet)
{
    const Lobby* lobby = LobbyService::instance()->getLobby(mLobbyId);
    if (!lobby || !lobby->hasMember(accountId))
        return;
    const bool shown = HVSettings::instance()->readAccountBoolEntry("/prefs/lobbyMessages", true);
    // The preference, the quiet flag and the reader's own account only hold back the line; the
    // entry in the user list is updated in any case.
    if (shown && !quiet && accountId != HVSettings::getAccountID())
        appendLine(QString("<lobbymsg>* %1</lobbymsg>").arg(lobbyStatusText(accountId, status)));
    if (mUserList)
        mUserList->updateAccount(accountId);
}

QString HVChatPanel::lobbyStatusText(int accountId, int status) const
{
    const Account* account = AccountRegistry::instance()->find(accountId);
    // Falls back to the id as the name, so account 1234 without a record reads "1234". The name is
    // escaped here because the caller puts the sentence into markup.
    const QString name =
        escapeMarkup(account ? QString::fromStdString(account->getDisplayName()) : QString::number(accountId));
    if (status == 8 || status == 9) {
        ValueData room;
        ValueData number;
        const Lobby* league = nullptr;
        // The room number takes two lookups: the account's value gives the lobby id, that lobby's
        // value the number. When either is missing or not an integer, the sentence without a
        // number is used.
        if (account && account->getSortValue(kLeagueRoomKey, room) && room.isIntegerValue())
            league = LobbyService::instance()->getLobby(room.getValueAsInteger());
        if (league && league->getSortValue(kRoomNumberKey, number) && number.isIntegerValue()) {
            const QString text = status == 8 ? chatPanelTr("%2 enters league room %1.")
                                             : chatPanelTr("%2 enters league room %1 as an observer.");
            // The number fills %1 and the name %2, so status 8 with number 3 reads "Fox enters
            // league room 3." for an account named Fox.
            return text.arg(QString::number(number.getValueAsInteger()), name);
        }
        return (status == 8 ? chatPanelTr("%1 enters a league room.")
                            : chatPanelTr("%1 enters a league room as an observer."))
            .arg(name);
    }
    // Statuses 8 and 9 have returned above; a status without a sentence here gives the bare name.
    switch (status) {
    case 1: return chatPanelTr("%1 has left.").arg(name);
    case 2: return chatPanelTr("%1 has arrived.").arg(name);
    case 3: return chatPanelTr("%1 is away.").arg(name);
    case 4: return chatPanelTr("%1 has joined a match.").arg(name);
    case 5: return chatPanelTr("%1 started a game.").arg(name);
    case 6: return chatPanelTr("%1 enters the Deck Builder.").arg(name);
    case 7: return chatPanelTr("%1 starts a trade.").arg(name);
    default: return name;
    }
}

#include "moc_hvchatpanel.cpp"
