/*
 * Gathers two addresses, a mail server, comments and a deck file on one page, checks them and
 * hands the deck over by one of two routes. buildDialog creates the controls that the other
 * methods read, so it has to run before browseDecks or emailDeck. browseDecks replaces mDeckPath
 * and mDeck together: the path names the file to attach, the deck object supplies the attachment's
 * name and the list in the body. emailDeck stores the choices, validates, then picks the route. On
 * the server route the outcome arrives through Smtp's signals, and mCursorSet records whether this
 * dialog still owes the application a cursor restore.
 */
#include "common/widgets/hvemaildeckdialog.h"

#include "common/all/datadirectory.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvsettings.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/ui/hvfiledialog.h"
#include "common/ui/hvfilterpanelscreen.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtextedit.h"
#include "common/widgets/mailmsg.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QHBoxLayout>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

constexpr int kProfileEmailKey = 4036;
// buildDialog reads these two keys and storeChoices writes them, so both sides have to change
// together.
constexpr const char* kMailServerKey = "/emaildeck/mailserver";
constexpr const char* kDefaultClientKey = "/emaildeck/usedefaultmailclient";
constexpr const char* kNamelessDeck = "tempdeck";

QString mailDeckExtension()
{
    return QString::fromStdString(DeckDB::getFileExtension());
}

HVLabel* makeMailLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new HVLabel(parent, name);
    label->setUseTextEngine(true);
    label->setText(text);
    return label;
}

// The account's own address from its profile, empty when unknown.
QString accountAddress()
{
    ValueData value;
    // Evaluated left to right: without an account there is no lookup, and the value's type is
    // tested only after the lookup has succeeded.
    if (HVSettings::getAccountID() == 0 || !HVSettings::instance()->getAccountProperty(kProfileEmailKey, value)
        || !value.isStringValue())
        return QString();
    return QString::fromStdString(value.getValueAsString());
}

} // namespace

HVEmailDeckDialog::HVEmailDeckDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    // An accepted close() also deletes the dialog, so it must be created with new, and its creator
    // must not use the pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
}

HVEmailDeckDialog::~HVEmailDeckDialog()
{
    // The override cursor belongs to the whole application; closing the dialog in the middle of a
    // transfer would otherwise leave the wait cursor behind.
    clearCursor();
}

HVLineEdit* HVEmailDeckDialog::addLine(QWidget* page, const char* name, const QString& label)
{
    // The page must already have its layout. "fromEdit" names its label "fromEditLabel"; the
    // temporary byte array lives until the whole statement ends, so the pointer holds during the
    // call.
    page->layout()->addWidget(makeMailLabel(page, (QByteArray(name) + "Label").constData(), label));
    auto* edit = new HVLineEdit(page, name);
    edit->applyFontSize();
    page->layout()->addWidget(edit);
    return edit;
}

void HVEmailDeckDialog::buildDialog()
{
    setDialogTitle(tr("Email Deck"));
    enableCloseButton();
    enableHelpButton("deckbuilderoptions.");
    setUseButtonBar(true);
    setMinimumWidth(500);

    auto* page = new QWidget(this);
    setParchmentBackground(page);
    // Constructing the layout with the page installs it, which addLine depends on when it asks for
    // page->layout().
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);

    mFromEdit = addLine(page, "fromEdit", tr("Your email:"));
    mToEdit = addLine(page, "toEdit", tr("Their email:"));
    // Stays empty when the account's address is unknown; the focus then starts here, otherwise in
    // the recipient's field.
    mFromEdit->setText(accountAddress());

    mServerEdit = addLine(page, "serverEdit", tr("Mail (SMTP) server address:"));
    HVSettings* settings = HVSettings::instance();
    mServerEdit->setText(settings->readAccountEntry(kMailServerKey));

    auto* clientRow = new QHBoxLayout;
    layout->addLayout(clientRow);
    clientRow->addSpacing(10);
    mUseDefaultClientBox = new HVCheckBox(page, "useDefaultClientBox");
    mUseDefaultClientBox->setChecked(settings->readAccountBoolEntry(kDefaultClientKey, false));
    clientRow->addWidget(mUseDefaultClientBox);
    clientRow->addWidget(
        makeMailLabel(page, "useDefaultClientLabel", tr("Use default mail client (ignore mail server above)")),
        1);

    layout->addWidget(makeMailLabel(page, "deckFileLabel", tr("Deck file:")));
    auto* deckRow = new QHBoxLayout;
    layout->addLayout(deckRow);
    mDeckFileEdit = new HVLineEdit(page, "deckFileEdit");
    mDeckFileEdit->applyFontSize();
    // The path changes only through browseDecks, which keeps the shown text, mDeckPath and mDeck
    // in step.
    mDeckFileEdit->setReadOnly(true);
    deckRow->addWidget(mDeckFileEdit);
    auto* browse = new HVPushButton(page, "browseButton");
    browse->setPixmapName("button_lg");
    browse->setText(tr("Browse"));
    connect(browse, &HVPushButton::clicked, this, &HVEmailDeckDialog::browseDecks);
    deckRow->addWidget(browse);

    layout->addWidget(makeMailLabel(page, "commentsLabel", tr("Comments:")));
    mCommentsEdit = new HVTextEdit(page, "commentsEdit");
    layout->addWidget(mCommentsEdit);

    setupTwoButtons(page, tr("Cancel"), tr("Email Deck"));
    connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &QWidget::close);
    connect(this, qOverload<>(&HVGenericDialog::rightButtonClicked), this, &HVEmailDeckDialog::emailDeck);
    // Once the page has its place in the dialog.
    (mFromEdit->text().isEmpty() ? mFromEdit : mToEdit)->setFocus();
}

bool HVEmailDeckDialog::isValidAddress(const QString& address)
{
    // "a@b" has its sign at 1 of 3 characters and passes this test. "@b" (position 0) and text
    // without the sign (-1) fail the first condition, "a@" the second, "a@b@c" the third.
    const qsizetype at = address.indexOf('@');
    if (at <= 0 || at == address.size() - 1 || address.indexOf('@', at + 1) != -1)
        return false;
    return std::none_of(address.begin(), address.end(), [](QChar c) {
        return c.isSpace() || c.category() == QChar::Other_Control || c == ',' || c == ';' || c == '<' || c == '>';
    });
}

QString HVEmailDeckDialog::htmlHeader() const
{
    return "<html>\n<head>\n</head>\n<body>\n";
}

QString HVEmailDeckDialog::htmlFooter() const
{
    return "</body>\n</html>\n";
}

QString HVEmailDeckDialog::deckFileDescription() const
{
    return tr("A deck for you");
}

QString HVEmailDeckDialog::productTitle() const
{
    return tr("Vexhall");
}

QString HVEmailDeckDialog::productAddress() const
{
    return QString();
}

QString HVEmailDeckDialog::buildMailBody(const Deck* deck, const QString& sender, const QString& comments) const
{
    QString body = htmlHeader();
    // The three-argument arg() substitutes in a single pass, so a "%2" inside the sender's text
    // stays as it is. The product's address and title go in unescaped, as HTML.
    body += tr("    <p><b>%1</b> has sent you a deck for <a href='%2'>%3</a>.</p>\n")
                .arg(sender.toHtmlEscaped(), productAddress(), productTitle());
    body += "\n";
    // Escaping comes before the line breaks are converted, or the inserted tags would be escaped
    // too. "Hi\nBob" ends as "Hi<br>\nBob" inside the quote.
    if (!comments.isEmpty())
        body += QString("<blockquote>%1</blockquote>").arg(comments.toHtmlEscaped()).replace("\n", "<br>\n");
    body += "\n\n";
    // Without a filter screen the mail goes out complete except for the deck list.
    if (mFilterScreen)
        body += mFilterScreen->deckListText(deck);
    body += "\n";
    body += htmlFooter();
    return body;
}

QString HVEmailDeckDialog::attachmentBaseName() const
{
    // A missing deck and a deck without an id both end as an empty id, so the name can be asked
    // for at any time.
    const QString id = mDeck ? QString::fromStdString(mDeck->getDeckID()) : QString();
    return id.isEmpty() ? QString(kNamelessDeck) : id;
}

QString HVEmailDeckDialog::attachmentName() const
{
    return attachmentBaseName() + mailDeckExtension();
}

void HVEmailDeckDialog::browseDecks()
{
    const QString folder = QString::fromStdString(dataPath("/data/decks/"));
    // cleanPath drops the trailing slash and folds doubled ones, then exactly one is put back:
    // "C:/game//decks/" becomes "C:/game/decks/", shown with the platform's separators.
    const QString startIn = QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(folder)) + '/');
    const QString path =
        HVFileDialog::ask(this, {HVFileDialog::Mode::Open, startIn, QString("%1 (*%2)").arg(tr("Decks"), mailDeckExtension()),
                                 tr("Choose a deck to email"), "open file dialog"});
    // Without a chosen file the earlier deck and path stay as they were.
    if (path.isEmpty())
        return;
    mDeckFileEdit->setText(path);
    mDeckPath = path;
    // The deck read before is freed.
    mDeck = DeckDB::instance()->getDeck(path.toStdString());
}

void HVEmailDeckDialog::storeChoices() const
{
    HVSettings* settings = HVSettings::instance();
    settings->writeAccountEntry(kMailServerKey, mServerEdit->text());
    settings->writeAccountEntry(kDefaultClientKey, mUseDefaultClientBox->isChecked());
}

QString HVEmailDeckDialog::inputError(const QString& sender, const QString& recipient) const
{
    if (!isValidAddress(sender))
        return tr("You must provide a valid email address for yourself.");
    if (!isValidAddress(recipient))
        return tr("You must provide a valid recipient email address.");
    if (!mDeck)
        return tr("You must select a deck to send.");
    return QString();
}

void HVEmailDeckDialog::emailDeck()
{
    const QString sender = mFromEdit->text().trimmed();
    const QString recipient = mToEdit->text().trimmed();
    const QString server = mServerEdit->text().trimmed();
    const QString comments = mCommentsEdit->toPlainText();
    // Stored before validation, so the server and the check box's state are kept even when the
    // input is refused.
    storeChoices();
    const QString error = inputError(sender, recipient);
    // The first error found is the only one shown. Past this test mDeck is not null, which both
    // routes rely on. A ticked box wins over a filled server field; an empty server counts as an
    // error only when the box is clear.
    if (!error.isEmpty())
        showError(error);
    else if (mUseDefaultClientBox->isChecked())
        sendThroughMailProgram(sender, recipient, comments);
    else if (!server.isEmpty())
        sendThroughServer(server, sender, recipient, comments);
    else
        showError(tr("You must provide a valid mail server name."));
}

void HVEmailDeckDialog::sendThroughMailProgram(const QString& sender, const QString& recipient,
                                               const QString& comments)
{
    // Removed when it goes out of scope, whatever the mail program did.
    QTemporaryFile html(QDir::tempPath() + "/TMPDECKXXXXXX.html");
    bool sent = false;
    if (html.open()) {
        // The comments are left out of the HTML file because on this route they form the mail's
        // own text.
        html.write(buildMailBody(mDeck.get(), sender, QString()).toLatin1());
        // The mail program gets only the file's name, so buffered output has to reach the disk
        // before send().
        html.flush();
        MailMsg mail;
        mail.addTo(recipient, QString());
        mail.setFrom(sender, QString());
        mail.setSubject(deckFileDescription());
        mail.setBody(comments);
        mail.addAttachment(mDeckPath, attachmentName());
        mail.addAttachment(html.fileName(), attachmentBaseName() + ".html");
        sent = mail.send();
    }
    // On failure the dialog stays open with its input, ready for another try.
    if (sent) {
        close();
        return;
    }
    showError(tr("Sending mail through your default mail client failed. Please double check that it is configured "
                 "correctly."));
}

void HVEmailDeckDialog::sendThroughServer(const QString& server, const QString& sender, const QString& recipient,
                                          const QString& comments)
{
    const QString body = buildMailBody(mDeck.get(), sender, comments);
    // Override cursors stack. A second press during a transfer would push another one, and the
    // single restore in clearCursor would not remove both.
    if (!mCursorSet) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        mCursorSet = true;
    }
    auto* smtp = new Smtp(server, sender, recipient, deckFileDescription(), body,
                          {SmtpAttachment{"application/octet-stream", attachmentName(), mDeckPath}}, mServerPort);
    // Slots run in the order of connection, so the cursor is restored before the dialog closes.
    // Destroying the dialog drops these connections, and a later signal no longer reaches it.
    connect(smtp, &Smtp::done, this, &HVEmailDeckDialog::clearCursor);
    connect(smtp, &Smtp::done, this, &QWidget::close);
    connect(smtp, &Smtp::error, this, &HVEmailDeckDialog::handleSMTPError);
    // A transfer that ends on an unexpected reply reports it itself.
    connect(smtp, &QObject::destroyed, this, &HVEmailDeckDialog::clearCursor);
}

void HVEmailDeckDialog::clearCursor()
{
    // Several signals and the destructor may each call this for one transfer. Only the first call
    // restores; a further one could remove an override cursor set elsewhere.
    if (!mCursorSet)
        return;
    mCursorSet = false;
    QApplication::restoreOverrideCursor();
}

void HVEmailDeckDialog::handleSMTPError(int code)
{
    // Restored first, so that the message does not appear under a wait cursor.
    clearCursor();
    switch (code) {
    case 0:
        showError(tr("The mail server host is not accepting connections."));
        break;
    case 1:
        showError(tr("The mail server host could not be found."));
        break;
    default:
        showError(tr("An unknown error occurred while sending the email."));
        break;
    }
}

void HVEmailDeckDialog::showError(const QString& text) const
{
    // Without a main window the text goes to the log, passed through "%s" so that percent signs in
    // it are not read as format codes.
    if (sMainWindow)
        sMainWindow->showError(text);
    else
        qWarning("%s", qPrintable(text));
}

#include "moc_hvemaildeckdialog.cpp"
