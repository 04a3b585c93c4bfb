/*
 * Drives the dialog that mails a deck as a user would, by filling its lines and clicking its
 * buttons, and checks the outcome in error boxes, stored settings and an SMTP conversation with a
 * server inside the test process. The fixture builds on the deck builder's: it writes two deck
 * files, opens the dialog over the screen and points it at the server's port. Sockets, timers and
 * deferred deletion advance through Qt's event handling, so the tests wait by running events
 * instead of sleeping. The last test leaves mail aside and covers the statistics window of the
 * same screen.
 */
#include "deckbuilderfixture.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/kernel/smtp.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvdeckstatistics.h"
#include "common/widgets/hvemaildeckdialog.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvtextedit.h"
#include "testsupport/values.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

using deckbuilding::DeckBuilderScreenTest;

// Runs the event loop until the condition holds and tells whether it did so within about five
// seconds. The condition is tested before the clock, so one that already holds returns true
// without handling an event. The server's socket lives in this thread, so blocking here would stop
// the very traffic being waited for.
bool mailWaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The e-mail dialog as the deck builder opens it, over a screen whose deck
// printer lists the deck, with a mail server on loopback.
class EmailDeckDialogTest : public DeckBuilderScreenTest
{
protected:
    void SetUp() override
    {
        DeckBuilderScreenTest::SetUp();
        // No port is given, so the system picks a free one and parallel runs do not collide; the
        // dialog is told the number below.
        ASSERT_TRUE(mServer.listen(QHostAddress::LocalHost));
        mNamedDeck = writeDeck("alpha", "alpha.vxk");
        mNamelessDeck = writeDeck("", "nameless.vxk");
        // The qualified name calls HVDeckBuilderController's own version without virtual dispatch,
        // even if the controller object overrides it.
        controller()->HVDeckBuilderController::showEmailDeckDialog();
        mDialog = mScreen->findChild<HVEmailDeckDialog*>("emailDeck");
        ASSERT_NE(mDialog, nullptr);
        mDialog->setServerPort(mServer.serverPort());
        ASSERT_TRUE(mDialog->isVisible());
    }

    void TearDown() override
    {
        // After a successful send the dialog has deleted itself and the pointer is null, which
        // delete accepts. Otherwise the dialog goes here, before the base class takes down the
        // screen it was found under.
        delete mDialog.data();
        DeckBuilderScreenTest::TearDown();
    }

    // A deck of the first two cards in the file.
    QString writeDeck(const char* id, const char* file)
    {
        Deck deck;
        // With an empty id the attachment name later falls back to "tempdeck".
        deck.setDeckID(id);
        deck.addCard(mCards[0]);
        deck.addCard(mCards[1]);
        const QString path = mFolder.filePath(file);
        EXPECT_TRUE(DeckDB::instance()->exportDeck(&deck, path.toStdString()));
        return path;
    }

    // Looks a line up by its Qt object name in the current dialog. The name must exist there,
    // since callers use the result directly.
    HVLineEdit* line(const char* name) const { return mDialog->findChild<HVLineEdit*>(name); }
    void fill(const QString& from, const QString& to, const QString& server)
    {
        line("fromEdit")->setText(from);
        line("toEdit")->setText(to);
        line("serverEdit")->setText(server);
    }
    void browse(const QString& path)
    {
        mFileAnswer = path;
        QWidget* browseButton = mDialog->findChild<QWidget*>("browseButton");
        ASSERT_NE(browseButton, nullptr);
        QTest::mouseClick(browseButton, Qt::LeftButton, {}, QPoint(4, 4));
    }
    // Goes through the button, so its connection to the sending code is covered too. A failed
    // ASSERT leaves this helper but not the calling test.
    void send()
    {
        QWidget* button = mDialog->findChild<QWidget*>("rightbutton");
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // The text of the one error box shown since the last call.
    QString takeError()
    {
        // The texts are read before the boxes close. Any count but one comes back as, say, "0
        // boxes", so the caller's comparison fails and shows the count.
        const std::vector<QString> texts = errorTexts();
        closeErrorBoxes();
        // Objects given to deleteLater() are deleted by this event, which processEvents() does not
        // deliver by itself; without it a closed box could still be around at the next call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts.size() == 1 ? texts.front() : QString("%1 boxes").arg(texts.size());
    }

    QTemporaryDir mFolder;
    QTcpServer mServer;
    // Becomes null by itself when the dialog is deleted, which is how the sending test sees that
    // it has closed.
    QPointer<HVEmailDeckDialog> mDialog;
    QString mNamedDeck;
    QString mNamelessDeck;
};

TEST_F(EmailDeckDialogTest, BrowseReadsTheChosenDeckInPlaceOfTheOneBefore)
{
    EXPECT_EQ(mDialog->dialogTitle(), "Email Deck");
    browse(mNamedDeck);
    ASSERT_TRUE(asked("open file dialog"));
    EXPECT_EQ(mAsked.back().filter, "Decks (*.vxk)");
    EXPECT_EQ(mAsked.back().caption, "Choose a deck to email");
    // Separators are unified first, so the check also holds where the path uses backslashes.
    EXPECT_TRUE(QDir::fromNativeSeparators(mAsked.back().startIn).endsWith("/data/decks/"));
    EXPECT_EQ(line("deckFileEdit")->text(), mNamedDeck);
    ASSERT_NE(mDialog->deck(), nullptr);
    EXPECT_EQ(mDialog->deck()->getCardCount(), 2);
    EXPECT_EQ(mDialog->attachmentName(), "alpha.vxk");

    // The second deck replaces the first, which is freed; a deck without an
    // id goes as "tempdeck".
    browse(mNamelessDeck);
    EXPECT_EQ(mDialog->deckPath(), mNamelessDeck);
    // The file is called nameless.vxk, so this also shows that the attachment is named after the
    // deck's id and not after its file.
    EXPECT_EQ(mDialog->attachmentName(), "tempdeck.vxk");
    // A cancelled choice keeps the deck.
    browse(QString());
    EXPECT_EQ(mDialog->deckPath(), mNamelessDeck);
}

TEST_F(EmailDeckDialogTest, TheAccountsAddressAndTheStoredChoicesFillTheLines)
{
    // Without an account the sender is typed first.
    EXPECT_TRUE(line("fromEdit")->text().isEmpty());
    EXPECT_EQ(mDialog->focusWidget(), line("fromEdit"));
    EXPECT_TRUE(line("serverEdit")->text().isEmpty());
    EXPECT_FALSE(mDialog->findChild<HVCheckBox*>("useDefaultClientBox")->isChecked());

    constexpr int kAccount = 41;
    // The sender line is filled from property 4036. Account, address and stored choices are all
    // set before the dialog is opened again, since it reads them while opening.
    AccountRegistry::instance()->findOrCreate(kAccount)->setProperty(4036, stringValue("ann@example.org"));
    HVSettings::setAccountID(kAccount);
    HVSettings::instance()->writeAccountEntry("/emaildeck/mailserver", QString("smtp.example.org"));
    HVSettings::instance()->writeAccountEntry("/emaildeck/usedefaultmailclient", true);
    // The old dialog has the same object name, and findChild() could return it in place of the new
    // one.
    delete mDialog.data();
    controller()->HVDeckBuilderController::showEmailDeckDialog();
    mDialog = mScreen->findChild<HVEmailDeckDialog*>("emailDeck");
    // The account id is static and would carry over into later tests, so it is reset before an
    // ASSERT can leave this one.
    HVSettings::setAccountID(0);
    ASSERT_NE(mDialog, nullptr);
    EXPECT_EQ(line("fromEdit")->text(), "ann@example.org");
    // With the sender known, the recipient is the first line left to type.
    EXPECT_EQ(mDialog->focusWidget(), line("toEdit"));
    EXPECT_EQ(line("serverEdit")->text(), "smtp.example.org");
    EXPECT_TRUE(mDialog->findChild<HVCheckBox*>("useDefaultClientBox")->isChecked());
}

TEST_F(EmailDeckDialogTest, BadInputIsRefusedBeforeAnythingIsSentAndTheChoicesAreStillStored)
{
    const QString own = "me@example.org";
    const QString yourself = "You must provide a valid email address for yourself.";
    const QString recipient = "You must provide a valid recipient email address.";
    struct Case
    {
        QString from, to;
        // Refers to one of the two messages above, which outlive the table.
        const QString& error;
    };
    // Each row breaks one address: empty, without an @, nothing before or after it, two of them, a
    // space, a list, angle brackets or control characters. Both sides of the check are covered,
    // because a valid sender is needed before the recipient is reported. In the last multi-line
    // row the line break would end the RCPT TO line early and turn the rest into a command of its
    // own.
    const Case cases[] = {
        {"", own, yourself},
        {"me.example.org", own, yourself},
        {"@example.org", own, yourself},
        {"me@", own, yourself},
        {"me@you@example.org", own, yourself},
        {"me @example.org", own, yourself},
        {"me@example.org,x@y.org", own, yourself},
        {"me@example.org;x@y.org", own, yourself},
        {"<me@example.org>", own, yourself},
        {"me@exa\x01mple.org", own, yourself},
        {own, "you@exa\nmple.org", recipient},
        {own, "you@exa\tmple.org", recipient},
        {own, "you@example.org>\r\nRCPT TO:<x@y.org", recipient},
        {own, "", recipient},
    };
    // With a deck chosen, the addresses are the one thing left to refuse.
    browse(mNamedDeck);
    for (const Case& each : cases) {
        fill(each.from, each.to, "127.0.0.1");
        send();
        EXPECT_EQ(takeError(), each.error) << each.from.toStdString() << " to " << each.to.toStdString();
    }
    // The last row was refused as well, yet the server typed for it has been stored.
    EXPECT_EQ(HVSettings::instance()->readAccountEntry("/emaildeck/mailserver"), "127.0.0.1");
    // The default passed is the opposite of the expected value, so an entry that was never written
    // fails the check. The two reads further down work the same way.
    EXPECT_FALSE(HVSettings::instance()->readAccountBoolEntry("/emaildeck/usedefaultmailclient", true));

    fill(own, "you@example.org", "");
    send();
    // Both addresses are valid now, so the empty server name is the next thing refused.
    EXPECT_EQ(takeError(), "You must provide a valid mail server name.");
    EXPECT_EQ(HVSettings::instance()->readAccountEntry("/emaildeck/mailserver", "unset"), "");

    // Without a deck; the mail-program choice is stored too.
    controller()->HVDeckBuilderController::showEmailDeckDialog();
    auto dialogs = mScreen->findChildren<HVEmailDeckDialog*>("emailDeck");
    ASSERT_EQ(dialogs.size(), 2);
    // Both dialogs carry the same object name, and the order of findChildren() is not relied on:
    // the new one is whichever mDialog does not point to.
    HVEmailDeckDialog* fresh = dialogs.back() == mDialog ? dialogs.front() : dialogs.back();
    fresh->findChild<HVLineEdit*>("fromEdit")->setText(own);
    fresh->findChild<HVLineEdit*>("toEdit")->setText("you@example.org");
    fresh->findChild<HVCheckBox*>("useDefaultClientBox")->setChecked(true);
    // Called directly because send() would click the button of the first dialog.
    fresh->emailDeck();
    EXPECT_EQ(takeError(), "You must select a deck to send.");
    EXPECT_TRUE(HVSettings::instance()->readAccountBoolEntry("/emaildeck/usedefaultmailclient", false));
    // mDialog never pointed at this one, so TearDown() would not delete it.
    delete fresh;

    // Gives a connection, had one been started, the chance to reach the server before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(mServer.hasPendingConnections());
    EXPECT_TRUE(mDialog->isVisible());
}

TEST_F(EmailDeckDialogTest, TheBodyEscapesTheSenderAndQuotesTheCommentsAboveTheDeckList)
{
    browse(mNamedDeck);
    const QString deckList = mScreen->deckListText(mDialog->deck());
    // An empty list would make the comparison of the body below pass without showing any card.
    ASSERT_TRUE(deckList.contains("Card"));
    // The sender already holds an entity: its & is escaped again, so &amp; becomes &amp;amp; and
    // the reader sees exactly what was typed. A line break in the comments becomes <br> and a
    // newline.
    const QString body =
        mDialog->buildMailBody(mDialog->deck(), "Ann <b>&amp;", "Look at this\nand <i>that</i>");
    EXPECT_EQ(body, "<html>\n<head>\n</head>\n<body>\n"
                    "    <p><b>Ann &lt;b&gt;&amp;amp;</b> has sent you a deck for <a href=''>Vexhall</a>.</p>\n"
                    "\n"
                    "<blockquote>Look at this<br>\nand &lt;i&gt;that&lt;/i&gt;</blockquote>"
                    "\n\n" +
                        deckList + "\n</body>\n</html>\n");
    // Empty comments leave out the whole quotation, not just its text.
    EXPECT_FALSE(mDialog->buildMailBody(mDialog->deck(), "ann@example.org", "").contains("blockquote"));
}

TEST_F(EmailDeckDialogTest, ASentDeckCarriesTheBodyAndTheDeckFileToTheServer)
{
    browse(mNamedDeck);
    // The blanks around the recipient are trimmed, as the RCPT TO line below shows; a blank inside
    // an address is refused.
    fill("me@example.org", " you@example.org ", "127.0.0.1");
    mDialog->findChild<HVTextEdit*>("commentsEdit")->setPlainText("Two\nlines");
    send();
    // The busy cursor is set during the click, before the server has answered anything.
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(mailWaitFor([this] { return mServer.hasPendingConnections(); }));
    QTcpSocket* peer = mServer.nextPendingConnection();
    // Returns the client's next line without its CR LF. On a timeout the result is null, whereas a
    // blank line of the message is empty but not null; the loop over the message depends on that
    // difference.
    auto nextLine = [peer] {
        if (!mailWaitFor([peer] { return peer->canReadLine(); }))
            return QByteArray();
        return peer->readLine().chopped(2);
    };
    auto reply = [peer](const QByteArray& text) {
        peer->write(text);
        peer->flush();
    };
    // Each pair holds the server's reply and the line the client must send next. The client speaks
    // only when answered, so it waits for the 220 greeting before HELO.
    const std::pair<QByteArray, QByteArray> steps[] = {
        {"220 ready\r\n", "HELO there"},
        {"250 hello\r\n", "MAIL FROM: <me@example.org>"},
        {"250 ok\r\n", "RCPT TO: <you@example.org>"},
        {"250 ok\r\n", "DATA"},
    };
    for (const auto& [answer, expected] : steps) {
        reply(answer);
        ASSERT_EQ(nextLine(), expected);
    }
    reply("354 go ahead\r\n");
    QByteArray message;
    // A line with a single dot ends the message in SMTP. The null check inside stops the loop when
    // the client falls silent, since the dot would then never come.
    for (QByteArray data = nextLine(); data != "."; data = nextLine()) {
        ASSERT_FALSE(data.isNull());
        message += data + "\n";
    }
    EXPECT_TRUE(message.contains("<blockquote>Two<br>\nlines</blockquote>"));
    EXPECT_TRUE(message.contains(mScreen->deckListText(mDialog->deck()).toLatin1().left(40)));
    EXPECT_TRUE(message.contains("application/octet-stream"));
    EXPECT_TRUE(message.contains("alpha.vxk"));
    QFile deckFile(mNamedDeck);
    ASSERT_TRUE(deckFile.open(QIODevice::ReadOnly));
    // The file is read afresh and encoded here, so the attachment must hold exactly its bytes.
    EXPECT_TRUE(message.contains(Smtp::encodeBase64(deckFile.readAll()).toLatin1()));

    // The client says QUIT once the message has been accepted.
    reply("250 queued\r\n");
    EXPECT_EQ(nextLine(), "QUIT");
    reply("221 bye\r\n");
    peer->disconnectFromHost();
    // Done: the cursor is back and the dialog closed.
    ASSERT_TRUE(mailWaitFor([this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return mDialog.isNull();
    }));
    // The override cursor must be taken off again, or the whole application would go on looking
    // busy.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(EmailDeckDialogTest, FailuresOfTheServerAndOfTheMailProgramKeepTheDialogOpen)
{
    browse(mNamedDeck);
    // A port nothing listens on refuses the connection.
    const quint16 closedPort = mServer.serverPort();
    // The port number was read first because a closed QTcpServer reports 0. The dialog still has
    // the number from SetUp().
    mServer.close();
    fill("me@example.org", "you@example.org", "127.0.0.1");
    send();
    // The refusal arrives through the event loop, after the click has returned.
    ASSERT_TRUE(mailWaitFor([this] { return !errorTexts().empty(); })) << closedPort;
    EXPECT_EQ(takeError(), "The mail server host is not accepting connections.");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const std::pair<int, const char*> codes[] = {
        {1, "The mail server host could not be found."},
        {Smtp::kRefusedInput, "An unknown error occurred while sending the email."},
    };
    // These codes are handed to the handler directly, with no server involved; the second one gets
    // the general message.
    for (const auto& [code, text] : codes) {
        mDialog->handleSMTPError(code);
        EXPECT_EQ(takeError(), text);
    }

    // The user's mail program, with no server needed, is not available
    // here; the HTML file made for it is gone again.
    const QStringList before = QDir::temp().entryList({"TMPDECK*"});
    // An empty server line is refused when the dialog sends by itself, so clearing it shows that
    // the mail program's path does not need one.
    line("serverEdit")->clear();
    mDialog->findChild<HVCheckBox*>("useDefaultClientBox")->setChecked(true);
    send();
    EXPECT_EQ(takeError(), "Sending mail through your default mail client failed. Please double check that it is "
                           "configured correctly.");
    // Compared with the listing taken before, so files of that name left by something else do no
    // harm.
    EXPECT_EQ(QDir::temp().entryList({"TMPDECK*"}), before);
    // The dialog deletes itself on success, so its pointer is checked before it is used.
    ASSERT_FALSE(mDialog.isNull());
    EXPECT_TRUE(mDialog->isVisible());
}

TEST_F(DeckBuilderScreenTest, StatisticsOpenForADeckWithCardsAndOnlyOnce)
{
    mScreen->doDeckStatistics();
    // The draw deck is still empty, so an error box appears instead of the window.
    EXPECT_EQ(errorTexts(), std::vector<QString>{"You must have cards in your draw deck to view deck statistics."});
    EXPECT_EQ(mScreen->findChild<QWidget*>("deckStatistics"), nullptr);
    closeErrorBoxes();

    // moveToDeck() takes an element id, so the card's data id is first turned into its
    // representation in the collection. Two copies are moved.
    ASSERT_TRUE(controller()->moveToDeck(collection()->getRepForDataID(mCards[2])->getElementID(), 2));
    mScreen->doDeckStatistics();
    auto* window = mScreen->findChild<HVGenericDialog*>("deckStatistics");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    auto* page = window->findChild<HVDeckStatistics*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->container(), window->containerBG());
    EXPECT_EQ(window->containerBG()->tabBar()->tabText(page->chanceTabID()), "Chance to Draw");
    mScreen->doDeckStatistics();
    // The second call finds the window already open and makes no other.
    EXPECT_EQ(mScreen->findChildren<HVGenericDialog*>("deckStatistics").size(), 1);
    // Its OK closes it.
    QWidget* ok = window->findChild<QWidget*>("closeButton");
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(4, 4));
    // Closing leaves the deletion pending; it has to be delivered before findChild() can stop
    // finding the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mScreen->findChild<QWidget*>("deckStatistics"), nullptr);
}

} // namespace
