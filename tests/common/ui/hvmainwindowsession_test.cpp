/*
 * Delivers numbered display actions to a main window and checks what the user sees and what is
 * sent back. The fixture's send() packs a type and its arguments into an action, and the results
 * are read from three places: the text lines caught by a signal spy, the dialogs among the
 * window's children, and the commands gathered in mSent. Lines and commands pile up until they are
 * cleared, and closed dialogs may linger until flushDeletes(), so tests with several steps clean
 * up between them.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/propertyset.h"
#include "common/kernel/hvsettings.h"
#include "common/networking/lobby_command/lobbycommand_acceptadjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_respondaddbuddy.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlistview.h"
#include "common/widgets/hvtextedit.h"
#include "common/widgets/hvtournamentlistview.h"
#include "testsupport/messagecapture.h"
#include "testsupport/values.h"
#include "uifixture.h"

#include <QSignalSpy>

#include <functional>
#include <optional>
#include <tuple>

namespace {

constexpr int kMe = 10;
constexpr int kBo = 20;
constexpr int kIgnored = 30;
// Must stay unregistered: a test below expects the registry to find nothing under this id.
constexpr int kUnknown = 777;

// The user is account 10; 20 is "Bo <B>", a woman; 30 is ignored. The
// window shows a first screen.
class SessionTest : public UiTest
{
protected:
    // The accounts and the ignore are in place before start(). The spy is attached last, so
    // lines() reports only texts emitted after the window has started.
    void SetUp() override
    {
        UiTest::SetUp();
        HVSettings::setAccountID(kMe);
        Account* bo = AccountRegistry::instance()->findOrCreate(kBo);
        bo->setName("Bo <B>");
        bo->setGender(2); // female
        AccountRegistry::instance()->findOrCreate(kIgnored)->setName("Cy");
        LobbyService::instance()->addIgnore(kIgnored);
        mWindow->start();
        mLines.emplace(mWindow.get(), &HVMainWindow::receiveText);
    }

    void TearDown() override
    {
        // The spy listens to the window, so it is let go before the base class tears down.
        mLines.reset();
        UiTest::TearDown();
    }

    // The comma fold adds the arguments from left to right: send(62, kMe, kBo) makes an action of
    // type 62 holding 10 and then 20. Each argument reaches addArg with its own type, so a list or
    // a flag has to be passed as one.
    template <class... Arguments>
    void send(int type, const Arguments&... arguments)
    {
        DisplayAction action(type);
        (action.addArg(arguments), ...);
        deliver(action);
    }

    // The information lines the window emitted since the last call.
    QStringList lines()
    {
        QStringList texts;
        // The text is the third argument of receiveText.
        for (const QList<QVariant>& line : *mLines)
            texts.append(line[2].toString());
        mLines->clear();
        return texts;
    }

    // A closed box can remain a child of the window until it is deleted, so only visible ones
    // count.
    std::vector<HVGenericDialog*> openDialogs(const char* name) const
    {
        std::vector<HVGenericDialog*> open;
        for (HVGenericDialog* dialog : mWindow->findChildren<HVGenericDialog*>(name))
            if (dialog->isVisible())
                open.push_back(dialog);
        return open;
    }

    // The buddy answers sent, as (requester, target, yes).
    std::vector<std::tuple<int, int, int>> buddyAnswers() const
    {
        // Leaves mSent as it is, so a test has to clear it between steps or it will see earlier
        // answers again. Other commands fail the cast and are skipped.
        std::vector<std::tuple<int, int, int>> answers;
        for (const auto& command : mSent)
            if (auto* answer = dynamic_cast<const LobbyCommand_RespondAddBuddy*>(command.get()))
                answers.emplace_back(answer->getRequestingUserID(), answer->getTargetUserID(), answer->getYesOrNo());
        return answers;
    }

    static QString messageOf(const HVGenericDialog& dialog)
    {
        return dialog.findChild<HVLabel*>("messageLabel")->text();
    }

    std::optional<QSignalSpy> mLines;
};

TEST_F(SessionTest, BuddyRequestsOpenTheirBoxesAndEachAnswerIsSentOnce)
{
    using Answer = std::tuple<int, int, int>;
    // The user asks Bo, then cancels.
    send(62, kMe, kBo);
    std::vector<HVGenericDialog*> open = openDialogs("requestAddBuddy");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(messageOf(*open[0]), "Please wait while Bo &lt;B&gt; considers your request.");
    // The left button is the cancel here. It sends 0 with the two accounts in the order of the
    // request, the user first.
    open[0]->handleLeftButtonClick();
    EXPECT_EQ(buddyAnswers(), std::vector<Answer>({{kMe, kBo, 0}}));
    EXPECT_TRUE(openDialogs("requestAddBuddy").empty());

    // An ignored account is refused at once, with nothing shown.
    mSent.clear();
    send(62, kIgnored, kMe);
    EXPECT_EQ(buddyAnswers(), std::vector<Answer>({{kIgnored, kMe, 0}}));
    EXPECT_TRUE(openDialogs("requestAddBuddy").empty());

    // Two requests from Bo: only the newer is stored and closed by the yes.
    mSent.clear();
    send(62, kBo, kMe);
    send(62, kBo, kMe);
    open = openDialogs("requestAddBuddy");
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(messageOf(*open[1]), "Bo &lt;B&gt; has invited you to become a buddy.\n Would you like to accept?");
    EXPECT_EQ(open[1]->dialogID(), kBo);
    open[1]->handleRightButton2Click();
    EXPECT_EQ(buddyAnswers(), std::vector<Answer>({{kBo, kMe, 1}}));
    EXPECT_EQ(openDialogs("requestAddBuddy"), std::vector<HVGenericDialog*>({open[0]}));

    // A request between two others only logs.
    MessageCapture messages;
    send(62, kBo, kIgnored);
    EXPECT_TRUE(messages.contains("requestAddBuddy without my userid"));
}

TEST_F(SessionTest, BuddyAndIgnoreNoticesNameTheOtherSideUnlessItIsIgnored)
{
    // When Bo's flag to the user is false, the wording depends on whether a request box is open: a
    // withdrawn invitation if it is, an ended friendship if not. Account 777 has no name or gender
    // on record, so its number and "their" are used. The last row concerns two other accounts and
    // gives no line.
    const struct {
        int type;
        int first;
        int second;
        bool flag;
        bool requestOpen;
        QStringList lines;
    } cases[] = {
        {66, kMe, kBo, true, false, {"<info>* Bo &lt;B&gt; is now your buddy.</info>"}},
        {66, kMe, kBo, false, false, {"<info>* Bo &lt;B&gt; has declined your request to be a buddy.</info>"}},
        {66, kBo, kMe, true, false, {"<info>* You are now Bo &lt;B&gt;'s buddy.</info>"}},
        {66, kBo, kMe, false, true, {"<info>* Bo &lt;B&gt; withdraws her invitation to be a buddy.</info>"}},
        {66, kBo, kMe, false, false, {"<info>* Bo &lt;B&gt; is no longer your buddy.</info>"}},
        {66, kUnknown, kMe, false, true, {"<info>* 777 withdraws their invitation to be a buddy.</info>"}},
        {66, kMe, kIgnored, true, false, {}},
        {60, kMe, kBo, true, false, {"<info>* You have been ignored by Bo &lt;B&gt;.</info>"}},
        {60, kBo, kMe, false, false, {"<info>* You are no longer being ignored by Bo &lt;B&gt;.</info>"}},
        {60, kIgnored, kMe, true, false, {}},
        {60, kBo, kIgnored, true, false, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.type << " " << each.first << " " << each.second << " " << each.flag);
        flushDeletes();
        if (each.requestOpen)
            send(62, each.first, kMe);
        // Drops any lines caused by opening the request, so that only the notice's own are
        // compared.
        lines();
        send(each.type, each.first, each.second, each.flag);
        EXPECT_EQ(lines(), each.lines);
        // The notice closes the request it answers.
        EXPECT_TRUE(openDialogs("requestAddBuddy").empty());
    }
    // Naming the unknown account left the registry as it was.
    EXPECT_EQ(AccountRegistry::instance()->find(kUnknown), nullptr);
}

TEST_F(SessionTest, PingsAndBuddyListChangesAreInformationLines)
{
    // The ignored account's ping gives no line, yet the same account is named when it leaves the
    // buddy list. A list gives one line for each account, so the six accounts sent below make five
    // lines.
    const IntegerList both{kBo, kIgnored};
    send(59, kBo);
    send(59, kIgnored);
    send(11, both);
    send(12, IntegerList{kBo});
    send(13, IntegerList{kBo});
    EXPECT_EQ(lines(), QStringList({
                           "<errortag>* Bo &lt;B&gt; has pinged you!</errortag>",
                           "<info>* Bo &lt;B&gt; is no longer your buddy</info>",
                           "<info>* Cy is no longer your buddy</info>",
                           "<info>* You have ignored Bo &lt;B&gt;</info>",
                           "<info>* You are no longer ignoring Bo &lt;B&gt;</info>",
                       }));
}

TEST_F(SessionTest, TheServerTimeGivesTheTimeLoggedInInWords)
{
    // Days, hours and minutes are left out when zero, but seconds are stated even then, as 86400
    // shows. 3661 is 3600 + 60 + 1, one of each smaller unit.
    const std::pair<int, const char*> durations[] = {
        {3661, "1 hour, 1 minute, and 1 second"},
        {59, "59 seconds"},
        {86400, "1 day, and 0 seconds"},
        {2 * 86400 + 7200 + 1, "2 days, 2 hours, and 1 second"},
        {0, "0 seconds"},
    };
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(HVMainWindow::loggedInText(seconds), text) << seconds;
    // The arguments are hour, minute, second, month, day, year, zone and the seconds logged in.
    // The time is padded to 13:05:09, and 125 seconds is 2 * 60 + 5.
    send(85, 13, 5, 9, 12, 16, 2026, "UTC <+0>", 125);
    EXPECT_EQ(lines(), QStringList({"<info>* According to the server, the time is:<br>\n* " +
                                    QDate(2026, 12, 16).toString(Qt::TextDate) + " 13:05:09 UTC &lt;+0&gt;<br>\n"
                                    "* You have been logged in for 2 minutes, and 5 seconds.</info>\n"}));
}

TEST_F(SessionTest, StandingsListTheAccountsInOrderAtTheirHeight)
{
    // The height does not simply grow with the count: nine accounts get 180 where eight get 190,
    // so both sides of that step are checked as well as a longer list.
    const std::pair<int, int> heights[] = {{8, 190}, {9, 180}, {20, 260}};
    for (const auto& [count, height] : heights) {
        SCOPED_TRACE(count);
        IntegerList standing;
        for (int account = 1; account <= count; ++account) {
            standing.push_back(100 + account);
            AccountRegistry::instance()->findOrCreate(100 + account)->setName("P" + std::to_string(account));
        }
        // The value after 77 is the round. The pass with eight accounts sends -1, which leaves the
        // round out of the heading.
        send(71, 851, 77, count == 8 ? -1 : 2, 0, standing, IntegerList{}, IntegerList{});
        std::vector<HVGenericDialog*> open;
        for (HVGenericDialog* dialog : mWindow->findChildren<HVGenericDialog*>())
            if (dialog->isVisible() && dialog->dialogTitle() == "Standings")
                open.push_back(dialog);
        ASSERT_EQ(open.size(), 1u);
        auto* list = open[0]->findChild<HVTournamentListView*>("userList");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->height(), height);
        ASSERT_EQ(list->topLevelItemCount(), count);
        EXPECT_EQ(list->topLevelItem(0)->text(1), "P1");
        EXPECT_EQ(list->topLevelItem(count - 1)->text(1), QString("P%1").arg(count));
        const QString heading = open[0]->findChild<HVLabel*>("standingsLabel")->text();
        EXPECT_TRUE(heading.startsWith("<b>Tournament</b>: 77\n")) << heading.toStdString();
        EXPECT_EQ(heading.contains("<b>Round</b>: 2\n"), count != 8);
        // The next pass expects a single open standings box, and the lookup after the loop takes
        // the first label of that name, so this box has to be gone.
        open[0]->close();
        flushDeletes();
    }
    // The optional last argument fills the notice's placeholder.
    send(71, 851, 77, -1, 6, IntegerList{kBo}, IntegerList{}, IntegerList{}, "Bo <B>");
    auto* heading = mWindow->findChild<HVLabel*>("standingsLabel");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->text().endsWith("\nBo &lt;B&gt; has left your guild.\n")) << heading->text().toStdString();
}

TEST_F(SessionTest, AProfileShowsItsEscapedFieldsAndTheRatingsInTheirOrder)
{
    {
        // The inner scope ends the capture before the real profile is sent. Account 4242 was not
        // registered by this test, hence the message.
        MessageCapture messages;
        send(75, 4242, PropertySet());
        EXPECT_TRUE(messages.contains("Couldn't get account 4242 in getInfo"));
    }
    PropertySet profile;
    profile.setProperty(4035, stringValue("Bo <Real>"));
    // 4040 and 4042 reappear below as Overall and Multiplayer. 4043 holds text instead of a
    // number, and ratings without a usable number are listed as 0 rather than dropped.
    profile.setProperty(4040, integerValue(1500));
    profile.setProperty(4042, integerValue(1200));
    profile.setProperty(4043, stringValue("not a number"));
    profile.setProperty(4038, stringValue("<b>hi</b> & bye"));
    send(75, kBo, profile);
    auto* info = mWindow->findChild<HVLabel*>("infoLabel");
    ASSERT_NE(info, nullptr);
    // No email was set, so its line is missing; the next test sets 4036 and finds the line after
    // the real name.
    EXPECT_EQ(info->text(), "<b>User:</b> Bo &lt;B&gt;\n\n<b>Real Name:</b> Bo &lt;Real&gt;\n\n");
    auto* ratings = mWindow->findChild<HVListView*>("ratings");
    ASSERT_NE(ratings, nullptr);
    QStringList rows;
    for (int row = 0; row < ratings->topLevelItemCount(); ++row)
        rows.append(ratings->topLevelItem(row)->text(0) + " " + ratings->topLevelItem(row)->text(1));
    EXPECT_EQ(rows, QStringList({"Overall 1500", "Constructed 0", "Sealed 0", "Multiplayer 1200"}));
    auto* message = mWindow->findChild<HVTextEdit*>("personalMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->toPlainText(), "<b>hi</b> & bye");
    EXPECT_TRUE(message->isReadOnly());
}

// The service's texts in the profile and the standings show as typed: their
// brackets as characters, never as tags, and an "&" or a quote as itself.
TEST_F(SessionTest, TheProfileAndTheStandingsShowTheServicesTextsAsTyped)
{
    const std::string typed = "Kim & \"Co\" <b>";
    const QString shown = "Kim & \"Co\" &lt;b&gt;";
    AccountRegistry::instance()->findOrCreate(40)->setName(typed);
    PropertySet profile;
    profile.setProperty(4035, stringValue(typed));
    profile.setProperty(4036, stringValue(typed));
    const struct
    {
        const char* dialog;
        std::function<void()> open;
        const char* label;
        QString lines;
    } dialogs[] = {
        {"profile", [&] { send(75, 40, profile); }, "infoLabel",
         "<b>User:</b> " + shown + "\n\n<b>Real Name:</b> " + shown + "\n<b>Email:</b> " + shown + "\n"},
        // Notice 6: "%1 has left your guild."
        {"standings", [&] { send(71, 851, 77, -1, 6, IntegerList{40}, IntegerList{}, IntegerList{}, typed); },
         "standingsLabel", "\n" + shown + " has left your guild.\n"},
    };
    for (const auto& each : dialogs) {
        SCOPED_TRACE(each.dialog);
        each.open();
        auto* label = mWindow->findChild<HVLabel*>(each.label);
        ASSERT_NE(label, nullptr);
        // Only a part is compared, since the standings heading begins with lines about the
        // tournament.
        EXPECT_TRUE(label->text().contains(each.lines)) << label->text().toStdString();
    }
}

TEST_F(SessionTest, AnAdjournOfferIsAnsweredOnceWhicheverWayItEnds)
{
    ClientApplication::instance()->setCurrentAccount(kMe);
    // Empties mSent on each call, unlike buddyAnswers(), so every step below sees only the answers
    // it caused itself.
    auto answers = [this] {
        std::vector<bool> accepted;
        for (const auto& command : mSent)
            if (auto* answer = dynamic_cast<const LobbyCommand_AcceptAdjournedGame*>(command.get()))
                accepted.push_back(answer->getAccept());
        mSent.clear();
        return accepted;
    };
    // Yes accepts, and the box it closes sends no refusal after it.
    send(49, "Bo offers <match 7>.");
    std::vector<HVGenericDialog*> open = openDialogs("offerAdjourn");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(messageOf(*open[0]), "Bo offers &lt;match 7&gt;.");
    EXPECT_TRUE(mWindow->isAdjournOfferPending());
    open[0]->handleRightButton2Click();
    // The box has to be deleted before the answers are counted, because deleting an unanswered box
    // sends a refusal. Only then does a single yes prove that none followed.
    flushDeletes();
    EXPECT_EQ(answers(), std::vector<bool>({true}));
    EXPECT_TRUE(openDialogs("offerAdjourn").empty());

    // No, or the box deleted, refuses once.
    send(49, "Again?");
    openDialogs("offerAdjourn")[0]->handleLeftButtonClick();
    // The click and the deletion after it must give one refusal between them, not two.
    flushDeletes();
    EXPECT_EQ(answers(), std::vector<bool>({false}));

    // The offer withdrawn closes the box without an answer.
    mWindow->showAdjournOfferSent();
    open = openDialogs("offerAdjourn");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(messageOf(*open[0]),
              "Please wait while your opponent considers your offer to resume an adjourned game.");
    send(50);
    flushDeletes();
    EXPECT_TRUE(openDialogs("offerAdjourn").empty());
    EXPECT_FALSE(mWindow->isAdjournOfferPending());
    EXPECT_TRUE(answers().empty());

    // Without a current screen the waiting box stands on the window, and
    // its Cancel withdraws the offer.
    HVScreen* screen = mWindow->takeCurrentScreen();
    // An offer received then has nowhere to stand: nothing is shown.
    send(49, "Again?");
    EXPECT_TRUE(openDialogs("offerAdjourn").empty());
    EXPECT_FALSE(mWindow->isAdjournOfferPending());
    mWindow->showAdjournOfferSent();
    open = openDialogs("offerAdjourn");
    // The screen goes back before the next ASSERT, which on failure would return from the test and
    // leave the window without it. The box already has its parent by then.
    mWindow->putBackScreen(screen);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->parentWidget(), mWindow.get());
    EXPECT_TRUE(mWindow->isAdjournOfferPending());
    open[0]->handleLeftButtonClick();
    flushDeletes();
    EXPECT_EQ(answers(), std::vector<bool>({false}));
}

TEST_F(SessionTest, TheMessageOfTheDayKeepsItsLinesAndLinks)
{
    send(84, 0, 0, 0, "Welcome\nto <a href=\"https://news.example/\">the news</a>");
    // This text is read as markup, unlike a profile's message: the plain text keeps only the
    // link's words, while the target survives in the HTML. The line break needs keeping on
    // purpose, since HTML would normally collapse it into a space.
    auto* text = mWindow->findChild<HVTextEdit*>("motd");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), "Welcome\nto the news");
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(text->toHtml().contains("https://news.example/"));
}

} // namespace
