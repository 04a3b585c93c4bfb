/*
 * Builds the login form and carries one login attempt from input to answer. Enter in the password
 * field and the Login button both end in startLogin, which hands the entries to the login service
 * and requests a challenge. The answer comes later as a display action event, caught by the event
 * filter that buildFrame puts on the event sink, and goes to handleLoginResult. mLoginPending
 * spans the attempt: it is set at the start, cleared by a failure and left set after a success.
 */
#include "client/ui/vxlogindialog.h"

#include "common/all/exception.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextflags.h"
#include "common/lobby/lobby.h"
#include "common/networking/login_command/logincommand_getchallenge.h"
#include "common/networking/loginservice.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/networkservice.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvnetconfigdialog.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvwidgetutils.h"
#include "platform/windowsversion.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QMessageBox>

namespace {

constexpr int kLoginGeneralLobby = 1;
constexpr int kLoginHeaderFontFace = 2;
constexpr int kLoginHeaderFontSize = 14;
constexpr int kLoginStatusHeight = 18;
constexpr int kLoginNetConfigWidth = 400;

} // namespace

// The dialog deletes itself on closing, so it has to be made with new, and a pointer to it is
// invalid afterwards.
VXLoginDialog::VXLoginDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setDraggable(false);
}

// Exact values are matched first and the ranges catch what is left: 48 gives "winXP", 5 falls to
// "win-unknown-dos", 80 to "win-unknown-nt", and 300 lies beyond both ranges. The lower range must
// be tested first, since 5 is also below 240.
std::string VXLoginDialog::osName(std::optional<int> windowsVersion)
{
    if (!windowsVersion)
        return "unknwon";
    switch (*windowsVersion) {
    case 2: return "win95";
    case 3: return "win98";
    case 4: return "winME";
    case 16: return "winNT";
    case 32: return "win2000";
    case 48: return "winXP";
    case 64: return "win2003";
    default: break;
    }
    if (*windowsVersion <= 15)
        return "win-unknown-dos";
    if (*windowsVersion <= 240)
        return "win-unknown-nt";
    return "unknwon";
}

void VXLoginDialog::buildFrame()
{
    setSlimFrame(false);
    setDialogTitle(tr("Login"));
    HVGenericDialog::buildFrame();
    setMainWidget(buildContent());
    // Needs the two edit fields, which buildContent has just created.
    setInitialFocus();
    // Without this filter the answer to a login would not reach the dialog.
    if (sEventSink)
        sEventSink->installEventFilter(this);
}

QWidget* VXLoginDialog::buildContent()
{
    HVStyle* style = HVStyle::instance();
    auto* content = new QWidget(this);
    if (style)
        HVWidgetUtils::setBackgroundPixmap(content, style->parchmentPixmap(this));
    // Without a style the form still works, with black text and no parchment.
    const QColor textColour = style ? style->defaultTextColor() : QColor(Qt::black);
    // Holds the colour by reference, which is fine as long as the lambda is not kept beyond this
    // function.
    auto makeLabel = [content, &textColour](const char* name, const QString& text) {
        auto* label = new HVLabel(content, name);
        label->setTextColor(textColour);
        label->setText(text);
        return label;
    };
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);

    HVLabel* header = makeLabel("headerLabel", tr("Welcome to Vexhall!"));
    header->setTextAlignment(kTextAlignHCenter | kTextWordBreak);
    header->setFontFace(kLoginHeaderFontFace);
    header->setFontSize(kLoginHeaderFontSize);
    layout->addWidget(header);

    // Both fields keep no input history, which matters most for the password.
    auto makeField = [content](const char* name) {
        auto* edit = new HVLineEdit(content, name);
        edit->setHistoryEnabled(false);
        edit->setMaxLength(kFieldLength);
        return edit;
    };
    auto* grid = new QGridLayout();
    grid->setColumnStretch(1, 1);
    mUserNameEdit = makeField("usernameEdit");
    // Offers the name saved by the last successful login; setInitialFocus then starts in the
    // password field.
    mUserNameEdit->setText(HVSettings::instance()->readEntry(kUserNameKey));
    connect(mUserNameEdit, &QLineEdit::returnPressed, this, &VXLoginDialog::usernameEntered);
    mPasswordEdit = makeField("passwordEdit");
    mPasswordEdit->setEchoMode(QLineEdit::Password);
    connect(mPasswordEdit, &QLineEdit::returnPressed, this, &VXLoginDialog::passwordEntered);
    grid->addWidget(makeLabel("usernameLabel", tr("User name: ")), 0, 0);
    grid->addWidget(mUserNameEdit, 0, 1);
    grid->addWidget(makeLabel("passwordLabel", tr("Password: ")), 1, 0);
    grid->addWidget(mPasswordEdit, 1, 1);
    layout->addLayout(grid);

    layout->addSpacing(10);
    auto* buttons = new QHBoxLayout();
    // Adds each button to the row as it is made, so the order of the calls below is the order from
    // left to right.
    auto makeButton = [content, buttons](const char* name, const QString& text) {
        auto* button = new HVPushButton(content, name);
        button->setPixmapName(kButtonPixmap);
        button->setText(text);
        buttons->addWidget(button);
        return button;
    };
    connect(makeButton("configurationButton", tr("Configuration")), &QAbstractButton::clicked, this,
            &VXLoginDialog::configurationPressed);
    buttons->addSpacing(20);
    connect(makeButton("loginButton", tr("Login")), &QAbstractButton::clicked, this, &VXLoginDialog::loginPressed);
    connect(makeButton("cancelButton", tr("Cancel")), &QAbstractButton::clicked, this, &QWidget::close);
    layout->addLayout(buttons);

    // Empty until a login starts. The minimum height reserves its line, so a short status text
    // does not push the form around.
    mStatusLabel = makeLabel(nullptr, QString());
    mStatusLabel->setMinimumHeight(kLoginStatusHeight);
    layout->addWidget(mStatusLabel);
    return content;
}

void VXLoginDialog::setInitialFocus()
{
    if (mUserNameEdit->text().isEmpty())
        mUserNameEdit->setFocus();
    else
        mPasswordEdit->setFocus();
}

void VXLoginDialog::usernameEntered()
{
    mPasswordEdit->setFocus();
}

void VXLoginDialog::passwordEntered()
{
    startLogin();
}

void VXLoginDialog::loginPressed()
{
    startLogin();
}

void VXLoginDialog::startLogin()
{
    // Enter and the Login button can both fire while an answer is outstanding; the second request
    // is dropped here.
    if (mLoginPending)
        return;
    mLoginPending = true;
    mStatusLabel->setText(tr("Logging in..."));
    NetworkService::instance()->prepareLogin();
    // The general lobby of an earlier session is discarded before the new login. Deleting a null
    // pointer does nothing, so no check is needed.
    delete LobbyService::instance()->getLobby(kLoginGeneralLobby);

    const std::string userName = mUserNameEdit->text().toStdString();
    LoginService* login = LoginService::instance();
    // The challenge below is given just the user name, so the password and platform have to be in
    // the service before it is sent.
    login->setLoginName(userName);
    login->setPassword(mPasswordEdit->text().toStdString());
    login->setPlatform(osName(windowsVersionValue()));
    LoginCommand_GetChallenge challenge;
    challenge.setLoginName(userName);
    ClientApplication::instance()->sendCommand(&challenge);
}

void VXLoginDialog::handleLoginResult(const DisplayAction& action)
{
    const bool succeeded = argBool(action, 0);
    const int errorCode = argInt(action, 1);
    const int accountId = argInt(action, 2);
    // A refused login returns before any setting is written, so the saved name and account stay
    // those of the last success.
    if (!succeeded) {
        showLoginFailure(errorCode);
        return;
    }
    HVSettings::setAccountID(accountId);
    HVSettings* settings = HVSettings::instance();
    settings->writeEntry(kUserNameKey, mUserNameEdit->text());
    settings->writeEntry(kLastAccountKey, accountId);
    HVSettings::setGuest(false);
    // The pending flag is not cleared on success, so pressing Enter again does not start a second
    // login.
    mStatusLabel->setText(tr("Entering main lobby..."));
    if (sMainWindow)
        sMainWindow->sendNetworkPing();
}

void VXLoginDialog::showLoginFailure(int errorCode)
{
    // Cleared first, so the user can try again.
    mLoginPending = false;
    // With the old password selected, the next key typed replaces it.
    mPasswordEdit->selectAll();
    // The main window translates error codes; without one the bare number is shown.
    const QString text = sMainWindow ? sMainWindow->serverErrorText(errorCode) : QString::number(errorCode);
    // Modal to the user, without a nested event loop.
    auto* box = new QMessageBox(QMessageBox::Critical, tr("Login Failure"), text, QMessageBox::Ok, this);
    box->setObjectName("loginFailure");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    mStatusLabel->setText(QString());
}

// Opens the settings modally but returns at once, as show does not wait for the dialog to close.
void VXLoginDialog::configurationPressed()
{
    auto* config = new HVNetConfigDialog(this, "netPrefs");
    config->setShowPortOption(false);
    config->buildFrame();
    config->setModal(true);
    config->setFixedWidth(kLoginNetConfigWidth);
    config->buildContents();
    if (sMainWindow)
        sMainWindow->centerWidget(config, false);
    config->show();
}

bool VXLoginDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The type check is what makes the static cast below valid.
    if (event->type() != HVDisplayActionEvent::kType)
        return HVGenericDialog::eventFilter(watched, event);
    const DisplayAction* action = static_cast<HVDisplayActionEvent*>(event)->displayAction();
    // A missing action and actions of other kinds take the normal route, so other receivers still
    // get them.
    if (!action || action->getType() != kLoginResultAction)
        return HVGenericDialog::eventFilter(watched, event);
    try {
        handleLoginResult(*action);
    } catch (Exception* thrown) {
        qWarning("Display action %d failed: %s", kLoginResultAction, thrown->getErrorMsg().c_str());
        delete thrown;
    }
    // Stops the event here, even when handling it failed.
    return true;
}

#include "moc_vxlogindialog.cpp"
