/*
 * Carries out display actions about the session, such as buddy and ignore notices, pings,
 * standings, profiles and offers to resume a game. handleSessionAction picks the handler by type
 * number, and the handlers emit a chat line through emitInfoLine or open a dialog that is deleted
 * on close. Buddy dialogs stay in mBuddyRequestDialogs under the other party's account until an
 * answer or a notice removes them. For adjourn offers mAdjournOfferPending says whether an answer
 * is still owed; it has to be cleared before the dialog closes, because the dialog's destruction
 * sends a refusal while it is set.
 */
#include "common/ui/hvmainwindow.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/kernel/hvlaunchservice.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/textcleaning.h"
#include "common/networking/lobby_command/lobbycommand_respondaddbuddy.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvscreen.h"
#include "common/widgets/hvavatarlabel.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlistview.h"
#include "common/widgets/hvtextedit.h"
#include "common/widgets/hvtournamentlistview.h"

#include <QDate>
#include <QHeaderView>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The profile's keys.
constexpr int kRealNameKey = 4035;
constexpr int kEmailKey = 4036;
constexpr int kPersonalMessageKey = 4038;
// Pairs a row's untranslated label with the profile key of its number. The label is translated
// only when showUserInfo builds the list.
struct RatingRow {
    const char* name;
    int key;
};
// The rows appear in this order, not in key order, since showUserInfo turns the list's sorting
// off.
constexpr RatingRow kRatingRows[] = {
    {"Overall", 4040},
    {"Constructed", 4041},
    {"Sealed", 4043},
    {"Multiplayer", 4042},
};

// The standings list: 190 pixels up to eight accounts, 20 per account above
// that, at most 260.
constexpr int kStandingsRowHeight = 20;
constexpr int kStandingsRowsShown = 8;
constexpr int kStandingsMinimumHeight = 190;
constexpr int kStandingsMaximumHeight = 260;

// The name as the registry gives it, unescaped. Text that is read as markup takes it through
// accountName or boxName instead.
QString displayName(int accountId)
{
    return QString::fromStdString(AccountRegistry::instance()->getDisplayName(accountId));
}

// The account's name in the rich text of the chat lines.
QString accountName(int accountId)
{
    return displayName(accountId).toHtmlEscaped();
}

// The account's name in the engine markup of the message boxes.
QString boxName(int accountId)
{
    return escapeEngineMarkup(displayName(accountId));
}

// The profile's texts come from other accounts: escaped, so that the label
// does not read them as markup. Only their brackets are: the text engine
// shows other entities as letters.
QString profileLine(const QString& label, const QString& value)
{
    // Both values go in with a single arg call, so a "%1" or "%2" inside the profile's text is not
    // taken for a place marker.
    return QString("<b>%1:</b> %2\n").arg(label, escapeEngineMarkup(value));
}

// The profile's text under the key, when it holds one.
bool profileText(const PropertySet& profile, int key, QString& text)
{
    ValueData value;
    // A missing key and a value of another type count the same, and text is then left untouched.
    // That lets showUserInfo use one variable for several optional fields.
    if (!profile.getProperty(key, value) || !value.isStringValue())
        return false;
    text = QString::fromStdString(value.getValueAsString());
    return true;
}

// Looks texts up under the fixed context "HVMainWindow", also when the window is of a derived
// class. showUserInfo uses the runtime class name instead.
QString mwTr(const char* text)
{
    return QCoreApplication::translate("HVMainWindow", text);
}

// "1 hour" or "2 hours".
QString unitText(int count, const char* one, const char* many)
{
    // The unit texts bring their own leading space, so a count of 1 gives "1 hour". Zero takes the
    // plural, as in "0 seconds".
    return QString::number(count) + mwTr(count == 1 ? one : many);
}

} // namespace

// Returns true for each type listed here, also when the handler decides to show nothing, and false
// for other types.
bool HVMainWindow::handleSessionAction(const DisplayAction& action)
{
    switch (action.getType()) {
    case 11:
    case 12:
    case 13: {
        // The lines stand in the order of the types 11, 12 and 13, so type 12 picks index 1. A new
        // line has to keep this order, or the subtraction below picks the wrong text.
        const char* const lines[] = {"<info>* %1 is no longer your buddy</info>", "<info>* You have ignored %1</info>",
                                     "<info>* You are no longer ignoring %1</info>"};
        const char* line = lines[action.getType() - 11];
        for (int32_t account : argList(action, 0))
            emitInfoLine(QString(line).arg(accountName(account)));
        return true;
    }
    case 49: showAdjournOffer(argText(action, 0)); return true;
    case 50:
        // Cleared before the signal: closing the dialog destroys it, which calls declineAdjourn,
        // and with the flag still set that would send a refusal.
        mAdjournOfferPending = false;
        emit closeAdjourn();
        return true;
    case 59: {
        const int account = argInt(action, 0);
        // A ping from an ignored account is dropped before it can ask for attention, but still
        // counts as handled.
        if (LobbyService::instance()->isIgnored(account))
            return true;
        requestAttention(2);
        emitInfoLine(mwTr("<errortag>* %1 has pinged you!</errortag>").arg(accountName(account)));
        return true;
    }
    case 60: notifyOfIgnore(argInt(action, 0), argInt(action, 1), argBool(action, 2)); return true;
    case 62: requestAddBuddy(argInt(action, 0), argInt(action, 1)); return true;
    case 66: notifyOfBuddy(argInt(action, 0), argInt(action, 1), argBool(action, 2)); return true;
    case 71: showStandings(action); return true;
    case 75: showUserInfo(action); return true;
    case 84: showMOTD(action); return true;
    case 85: showServerTime(action); return true;
    default: return false;
    }
}

void HVMainWindow::emitInfoLine(const QString& text)
{
    // The text is passed on as it is, markup included, so callers escape names and other foreign
    // text first.
    emit receiveText(0, 0, text, 0, 0);
}

// Builds the empty frame that most dialogs here share; the caller fills and shows it.
// WA_DeleteOnClose frees it on closing, so a caller that gives up before showing it has to delete
// it itself, as requestAddBuddy does. The name matters too: notifyOfBuddy searches for an open
// dialog by it.
HVGenericDialog* HVMainWindow::sessionDialog(QWidget* parent, const char* name, const QString& title)
{
    auto* dialog = new HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->buildFrame();
    dialog->setDialogTitle(title);
    return dialog;
}

// Shows a profile from top to bottom: avatar, text lines, ratings and personal message. Optional
// fields that the profile lacks leave no empty line or box, while a missing rating is shown as 0.
void HVMainWindow::showUserInfo(const DisplayAction& action)
{
    const int accountId = argInt(action, 0);
    const PropertySet& profile = action.getArg(1).getValueAsPropertySet();
    Account* account = AccountRegistry::instance()->find(accountId);
    // The registry is only searched here, so an account it does not hold ends in a warning without
    // a dialog.
    if (!account) {
        qWarning("Couldn't get account %d in getInfo", accountId);
        return;
    }
    // The dialog's texts belong to the window class that shows it.
    const char* context = metaObject()->className();
    auto infoTr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    HVGenericDialog* dialog = sessionDialog(this, nullptr, infoTr("User Info"));
    auto* content = new QWidget(dialog);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* avatar = new HVAvatarLabel(content, "avatar");
    avatar->setAvatar(accountId, 1.0, false, 0);
    layout->addWidget(avatar, 0, Qt::AlignHCenter);

    QString info = profileLine(infoTr("User"), userInfoName(*account, profile)) + "\n";
    QString text;
    if (profileText(profile, kRealNameKey, text))
        info += profileLine(infoTr("Real Name"), text);
    if (profileText(profile, kEmailKey, text))
        info += profileLine(infoTr("Email"), text);
    // A guild id of 0 means no guild, and the line is left out.
    if (account->getGuildID() != 0)
        info += profileLine(infoTr("Guild"), QString::fromStdString(account->getGuildName()));
    auto* infoLabel = new HVLabel(content, "infoLabel");
    infoLabel->setText(info + "\n");
    layout->addWidget(infoLabel);

    auto* ratingsLabel = new HVLabel(content, "ratingsLabel");
    ratingsLabel->setText(infoTr("<b>Ratings:</b>"));
    layout->addWidget(ratingsLabel);
    auto* ratings = new HVListView(content, "ratings");
    ratings->applyFontSize();
    ratings->setHeaderLabels({"Class", "Rating"});
    ratings->setFixedSize(250, 85);
    ratings->hideHeader();
    ratings->header()->setStretchLastSection(true);
    ratings->setSortingEnabled(false);
    // Giving the list as parent appends the item and hands over its ownership, so nothing here has
    // to delete it.
    for (const RatingRow& row : kRatingRows)
        new QTreeWidgetItem(ratings, {infoTr(row.name), QString::number(profileInteger(profile, row.key))});
    layout->addWidget(ratings);

    if (profileText(profile, kPersonalMessageKey, text)) {
        auto* messageLabel = new HVLabel(content, "pmLabel");
        messageLabel->setText(infoTr("<b>Personal Message:</b>"));
        layout->addWidget(messageLabel);
        auto* message = new HVTextEdit(content, "personalMessage");
        // Set as plain text, so markup in the message is shown as typed and needs no escaping.
        message->setPlainText(text);
        message->setReadOnly(true);
        message->setFixedHeight(100);
        // The message stands on the dialog's own background: neither the
        // view nor its viewport fills with the base colour.
        message->setAutoFillBackground(false);
        message->viewport()->setAutoFillBackground(false);
        layout->addWidget(message);
    }
    dialog->enableCloseButton();
    content->setFixedWidth(userInfoWidth());
    dialog->setupOkDialog(content);
    dialog->show();
}

int HVMainWindow::profileInteger(const PropertySet& profile, int key)
{
    ValueData value;
    // The conditional applies to the whole && expression: the integer is read only when the key
    // exists and holds one, otherwise the result is 0.
    return profile.getProperty(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
}

QString HVMainWindow::userInfoName(const Account& account, const PropertySet&) const
{
    return QString::fromStdString(account.getDisplayName());
}

// Shows argument 3 of the action as rich text. Unlike the names and profile texts, it is not
// escaped, so its markup and links take effect.
void HVMainWindow::showMOTD(const DisplayAction& action)
{
    HVGenericDialog* dialog = sessionDialog(this, nullptr, mwTr("MOTD"));
    dialog->enableCloseButton();
    auto* text = new HVTextEdit(dialog, "motd");
    text->setReadOnly(true);
    text->setAcceptRichText(true);
    // HTML treats a newline as a mere space, so each one becomes a line break tag.
    text->setHtml(argText(action, 3).replace('\n', "<br>"));
    text->setMinimumSize(350, 200);
    // The launch service opens web addresses only.
    connect(text, &HVTextEdit::linkClicked, text,
            [text](const QString& address) { HVLaunchService::instance()->openURL(address, text); });
    dialog->setupOkDialog(text);
    placeWidget(dialog, 20, 20);
    dialog->show();
}

// The arguments are group, tournament, round, notice code, the list of accounts, two further lists
// and an optional name for the notice.
void HVMainWindow::showStandings(const DisplayAction& action)
{
    const int group = argInt(action, 0);
    const int tournament = argInt(action, 1);
    const int round = argInt(action, 2);
    // The notice may hold a place marker for the name in argument 7. It is filled only when both
    // are there, because QString::arg warns when it finds no marker.
    QString notice = noticeText(argInt(action, 3));
    const IntegerList& standings = argList(action, 4);
    // Read for their types only.
    argList(action, 5);
    argList(action, 6);
    // The name the server fills in is escaped, so that the heading shows
    // it as written instead of reading it as markup; only its brackets, as
    // the text engine shows other entities as letters.
    if (action.hasArg(7) && notice.contains('%'))
        notice = notice.arg(escapeEngineMarkup(argText(action, 7)));
    requestAttention(2);

    HVGenericDialog* dialog = new HVGenericDialog(this, nullptr, Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* content = new QWidget(dialog);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const QString line("<b>%1</b>: %2\n");
    QString heading = line.arg(mwTr("Tournament")).arg(tournament);
    // A round of -1 means that there is none to show, so the heading then has only the tournament
    // line.
    if (round != -1)
        heading += line.arg(mwTr("Round")).arg(round);
    auto* headingLabel = new HVLabel(content, "standingsLabel");
    headingLabel->setText(heading + "\n" + notice + "\n");
    layout->addWidget(headingLabel);

    auto* list = new HVTournamentListView(content, "userList");
    list->setLobbyId(group);
    list->applyFontSize();
    const int count = static_cast<int>(standings.size());
    // Eight accounts get 190 pixels, ten get 200, and from thirteen on the height stays at 260.
    list->setFixedHeight(count <= kStandingsRowsShown
                             ? kStandingsMinimumHeight
                             : std::min(count * kStandingsRowHeight, kStandingsMaximumHeight));
    // Goes through the standings backwards, so the first account in the action is handed to the
    // list last.
    for (auto account = standings.rbegin(); account != standings.rend(); ++account)
        list->updateAccount(*account);
    layout->addWidget(list, 1);

    dialog->setDialogTitle(mwTr("Standings"));
    dialog->buildFrame();
    content->setFixedWidth(400);
    dialog->setupOkDialog(content);
    centerWidget(dialog, true);
    dialog->show();
}

// Opens the box for whichever side of the request this account is on. The requester gets a waiting
// message with Cancel, the target a question with No and Yes. The dialog is created before the
// side is known, so the paths that show nothing delete it.
void HVMainWindow::requestAddBuddy(int requester, int target)
{
    const int me = HVSettings::getAccountID();
    HVGenericDialog* dialog = sessionDialog(this, "requestAddBuddy", mwTr("Buddy"));
    if (requester == me) {
        // The dialog's id is the other party's account, since the int signal connected below has
        // to give cancelAddBuddy that account. The same account is the key in
        // mBuddyRequestDialogs.
        dialog->setDialogID(target);
        dialog->setupOneButtonMessage(mwTr("Please wait while %1 considers your request.").arg(boxName(target)),
                                      mwTr("Cancel"));
        connect(dialog, qOverload<int>(&HVGenericDialog::leftButtonClicked), this, &HVMainWindow::cancelAddBuddy);
        mBuddyRequestDialogs[target] = dialog;
    } else if (target == me) {
        // An ignored requester is refused at once, without a box or a call for attention.
        if (LobbyService::instance()->isIgnored(requester)) {
            delete dialog;
            declineAddBuddy(requester);
            return;
        }
        requestAttention(0);
        dialog->setDialogID(requester);
        dialog->setupMessage(
            mwTr("%1 has invited you to become a buddy.\n Would you like to accept?").arg(boxName(requester)),
            mwTr("No"), mwTr("Yes"));
        connect(dialog, qOverload<int>(&HVGenericDialog::leftButtonClicked), this, &HVMainWindow::declineAddBuddy);
        connect(dialog, qOverload<int>(&HVGenericDialog::rightButtonClicked), this, &HVMainWindow::acceptAddBuddy);
        mBuddyRequestDialogs[requester] = dialog;
    } else {
        // Neither side is this account, so there is nobody to answer for and no command is sent.
        qWarning("requestAddBuddy without my userid");
        delete dialog;
        return;
    }
    centerWidget(dialog, true);
    dialog->show();
}

// Sends 1 for yes and 0 for no. Requester and target keep the roles of the original request
// whoever answers, while the account id is always the sender's own.
void HVMainWindow::respondAddBuddy(int requester, int target, int yesOrNo)
{
    LobbyCommand_RespondAddBuddy answer;
    answer.setAccountID(HVSettings::getAccountID());
    answer.setRequestingUserID(requester);
    answer.setTargetUserID(target);
    answer.setYesOrNo(yesOrNo);
    ClientApplication::instance()->sendCommand(&answer);
}

// Drops the entry for the account and closes its dialog if that is still open. The result tells
// whether there was an entry, which notifyOfBuddy uses to decide whether to try the other account.
bool HVMainWindow::forgetBuddyRequest(int accountId)
{
    const auto found = mBuddyRequestDialogs.find(accountId);
    if (found == mBuddyRequestDialogs.end())
        return false;
    // Erased first: closing may come back here.
    const QPointer<HVGenericDialog> dialog = found->second;
    mBuddyRequestDialogs.erase(found);
    // The entry can outlast its dialog, which is deleted on close; the guarded pointer is null in
    // that case.
    if (dialog)
        dialog->closeDialog();
    return true;
}

// The target's yes. The account passed in is the requester, so it goes first, and the own account
// goes in as target.
void HVMainWindow::acceptAddBuddy(int accountId)
{
    respondAddBuddy(accountId, HVSettings::getAccountID(), 1);
    forgetBuddyRequest(accountId);
}

void HVMainWindow::declineAddBuddy(int accountId)
{
    respondAddBuddy(accountId, HVSettings::getAccountID(), 0);
    forgetBuddyRequest(accountId);
}

// The requester's own withdrawal, so the roles are the reverse of declineAddBuddy. If 5 has asked
// 9, a cancel at 5 and a refusal at 9 both send requester 5, target 9 and answer 0; only the
// sender's id differs.
void HVMainWindow::cancelAddBuddy(int accountId)
{
    respondAddBuddy(HVSettings::getAccountID(), accountId, 0);
    forgetBuddyRequest(accountId);
}

// True only when one of the two is this account and the other is on its ignore list. A pair
// without this account gives false.
bool HVMainWindow::involvesIgnored(int first, int second) const
{
    const int me = HVSettings::getAccountID();
    const LobbyService* service = LobbyService::instance();
    return (me == first && service->isIgnored(second)) || (me == second && service->isIgnored(first));
}

// Turns the outcome of a request, or the end of a buddy relation, into a chat line and closes the
// matching box. The wording depends on which position this account has in the pair.
void HVMainWindow::notifyOfBuddy(int first, int second, bool accepted)
{
    const int me = HVSettings::getAccountID();
    // Silences only the chat line. The box further down is closed for ignored accounts as well.
    const bool quiet = involvesIgnored(first, second);
    QString text;
    if (me == first) {
        text = accepted ? mwTr("%1 is now your buddy.") : mwTr("%1 has declined your request to be a buddy.");
        text = text.arg(accountName(second));
    } else if (me == second) {
        // Without acceptance, an open "requestAddBuddy" box tells a withdrawn invitation from a
        // buddy relation that has ended. The check therefore has to come before forgetBuddyRequest
        // closes that box.
        if (accepted) {
            text = mwTr("You are now %1's buddy.").arg(accountName(first));
        } else if (findChild<HVGenericDialog*>("requestAddBuddy")) {
            // Looked up, not created: an unknown account stays unknown, so
            // that it is named by its id, and takes the neutral pronoun.
            Account* account = AccountRegistry::instance()->find(first);
            const QString pronoun = QString::fromStdString(account ? account->getPossessivePronoun()
                                                                   : Account().getPossessivePronoun());
            // The markers follow the order of the arguments, not of the sentence: %1 is the
            // pronoun and %2 the name.
            text = mwTr("%2 withdraws %1 invitation to be a buddy.").arg(pronoun, accountName(first));
        } else {
            text = mwTr("%1 is no longer your buddy.").arg(accountName(first));
        }
    } else {
        qWarning("got Notify of Buddy without my accountid in it.");
    }
    if (!text.isEmpty() && !quiet)
        emitInfoLine(QString("<info>* %1</info>").arg(text));
    // The box is filed under the other party, which can be either account. With the own account
    // first, no entry is found for it and the second is tried.
    if (!forgetBuddyRequest(first))
        forgetBuddyRequest(second);
}

void HVMainWindow::notifyOfIgnore(int first, int second, bool ignored)
{
    const int me = HVSettings::getAccountID();
    // One of the two must be this account, as the text below speaks to "you" and names the other
    // one.
    if (me != first && me != second) {
        qWarning("got a Notify of Ignore without my accountid");
        return;
    }
    if (involvesIgnored(first, second))
        return;
    // Names the other party, whichever position this account has in the pair.
    const QString name = accountName(me == first ? second : first);
    const QString text =
        ignored ? mwTr("You have been ignored by %1.").arg(name) : mwTr("You are no longer being ignored by %1.").arg(name);
    emitInfoLine(QString("<info>* %1</info>").arg(text));
}

// Spells out a duration, leaving out days, hours and minutes that are zero but always giving the
// seconds. 93784 becomes "1 day, 2 hours, 3 minutes, and 4 seconds", 3600 becomes "1 hour, and 0
// seconds", and 45 just "45 seconds".
QString HVMainWindow::loggedInText(int seconds)
{
    const int days = seconds / 86400;
    // % and / bind equally and run from left to right: first what is left of the day, then its
    // full hours. For 93784 that is 7384 / 3600, so 2.
    const int hours = seconds % 86400 / 3600;
    const int minutes = seconds % 3600 / 60;
    QString text;
    if (days >= 1)
        text = unitText(days, " day", " days");
    // The first tuple is written out to give the list its element type; the second pair of braces
    // is converted to it.
    for (const auto& [count, one, many] : {std::tuple{hours, " hour", " hours"}, {minutes, " minute", " minutes"}}) {
        if (count <= 0)
            continue;
        if (!text.isEmpty())
            text += ", ";
        text += unitText(count, one, many);
    }
    if (!text.isEmpty())
        text += mwTr(", and ");
    return text + unitText(seconds % 60, " second", " seconds");
}

void HVMainWindow::showServerTime(const DisplayAction& action)
{
    const QTime time(argInt(action, 0), argInt(action, 1), argInt(action, 2));
    // The date arrives as month, day and year in arguments 3, 4 and 5, while QDate wants the year
    // first.
    const QDate date(argInt(action, 5), argInt(action, 3), argInt(action, 4));
    // The server's zone text goes into a rich-text line: escaped, it is
    // shown as written.
    const QString zone = argText(action, 6).toHtmlEscaped();
    const QString duration = loggedInText(argInt(action, 7));
    // Each piece fills its own markers before they are joined. The last one has only %4, which
    // still takes the single argument, because arg replaces the lowest number present.
    emitInfoLine(mwTr("<info>* According to the server, the time is:<br>\n") +
                 mwTr("* %1 %2 %3<br>\n").arg(date.toString(Qt::TextDate), time.toString(Qt::TextDate), zone) +
                 mwTr("* You have been logged in for %4.</info>\n").arg(duration));
}

// Shared by an offer received and an offer sent. A null right text, not merely an empty one,
// selects the form with one button. The dialog hangs on the current screen when there is one,
// otherwise on the window.
HVGenericDialog* HVMainWindow::adjournDialog(const QString& text, const QString& left, const QString& right)
{
    QWidget* parent = mCurrentScreen ? static_cast<QWidget*>(mCurrentScreen) : this;
    HVGenericDialog* dialog = sessionDialog(parent, "offerAdjourn", mwTr("Resume"));
    if (right.isNull())
        dialog->setupOneButtonMessage(text, left);
    else
        dialog->setupMessage(text, left, right);
    centerWidget(dialog, true);
    dialog->show();
    // From here on an answer is owed. acceptAdjourn, declineAdjourn and action 50 each clear the
    // flag, so that no more than one answer goes out for it.
    mAdjournOfferPending = true;
    // The left button only closes the dialog. The refusal follows from its destruction, connected
    // below, which also covers closing it in another way or losing the parent screen.
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), dialog, &QWidget::close);
    connect(this, &HVMainWindow::closeAdjourn, dialog, &QWidget::close);
    connect(dialog, &QObject::destroyed, this, &HVMainWindow::declineAdjourn);
    return dialog;
}

void HVMainWindow::showAdjournOffer(const QString& message)
{
    // Without a current screen the offer is passed over: no dialog opens and no answer is sent.
    if (!mCurrentScreen)
        return;
    // The offer's text comes from the server: escaped, the box shows it as
    // written instead of reading it as markup.
    HVGenericDialog* dialog = adjournDialog(escapeEngineMarkup(message), mwTr("No"), mwTr("Yes"));
    connect(dialog, qOverload<>(&HVGenericDialog::rightButtonClicked), this, &HVMainWindow::acceptAdjourn);
}

// The waiting box on the offering side. Its Cancel takes the same way as a No, through the
// dialog's destruction to declineAdjourn.
void HVMainWindow::showAdjournOfferSent()
{
    adjournDialog(mwTr("Please wait while your opponent considers your offer to resume an adjourned game."),
                  mwTr("Cancel"), QString());
}

void HVMainWindow::acceptAdjourn()
{
    if (!mAdjournOfferPending)
        return;
    // Cleared before closeAdjourn, since closing destroys the dialog and declineAdjourn would
    // otherwise send a refusal right after the acceptance.
    mAdjournOfferPending = false;
    LobbyService::instance()->answerResumeOffer(ClientApplication::instance()->getCurrentAccountID(), true, false);
    emit closeAdjourn();
}

void HVMainWindow::declineAdjourn()
{
    // Runs on each destruction of an adjourn dialog, also after an acceptance or action 50. The
    // flag is then already clear and nothing is sent.
    if (!mAdjournOfferPending)
        return;
    mAdjournOfferPending = false;
    LobbyService::instance()->answerResumeOffer(ClientApplication::instance()->getCurrentAccountID(), false, false);
}
