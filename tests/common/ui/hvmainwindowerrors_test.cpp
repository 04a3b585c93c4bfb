/*
 * Opens a main window's error and message boxes, presses OK with real clicks, and checks what each
 * box shows and leaves behind. One test runs the application's event loop so that a box can end it
 * with a status, while another measures the drawn label to tell escaped text from markup. The last
 * two look up text tables on the window without opening a box. A box is found by expecting exactly
 * one among the window's children, so each has to be deleted before the next is opened.
 */
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtextedit.h"
#include "uifixture.h"

#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

using ErrorBoxTest = UiTest;

// The application's loop did not end by itself.
constexpr int kStillRunning = -7;

// The rows show that a fatal error which does not quit asks for a screen only when it is shown in
// a view and the screen's recovery is 1. The same call with recovery 0, or shown in a label,
// leaves the requests empty.
TEST_F(ErrorBoxTest, OkRecoversOnlyFromAFatalErrorInAViewAndQuitsWithAFailingStatus)
{
    showFirstScreen();
    HVMainWindow* window = mWindow.get();
    const struct {
        const char* name;
        std::function<void()> show;
        int recovery;
        const char* title;
        bool view;
        bool onScreen;
        // The screen asked for after OK, and the status the application
        // quit with.
        std::vector<std::pair<int, int>> requests;
        int status;
    } cases[] = {
        {"error", [&] { window->showError("no deck"); }, 1, "Error", false, false, {}, kStillRunning},
        {"error in a view", [&] { window->showError("no deck", true); }, 1, "Error", true, false, {}, kStillRunning},
        {"screen error", [&] { window->showScreenError("no deck"); }, 1, "Error", false, true, {}, kStillRunning},
        {"fatal back to the first screen", [&] { window->showFatalError("lost", false, true); }, 1, "Error", true,
         false, {{1, 0}}, kStillRunning},
        {"fatal on a screen that only closes", [&] { window->showFatalError("lost", false, true); }, 0, "Error",
         true, false, {}, kStillRunning},
        {"fatal in a label", [&] { window->showFatalError("lost"); }, 1, "Error", false, false, {}, kStillRunning},
        {"fatal quit", [&] { window->showFatalError("lost", true, true); }, 0, "Error", true, false, {},
         HVGenericDialog::kFatalExitStatus},
        {"fatal quit in a label", [&] { window->showFatalError("lost", true); }, 0, "Error", false, false, {},
         kStillRunning},
        {"system message", [&] { window->showSystemMessage("at noon"); }, 1, "System Message", false, false, {},
         kStillRunning},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Going back to the first screen replaces the screen.
        auto* screen = static_cast<TestScreen*>(mWindow->currentScreen());
        // Set again for each row, as the screen may be a new one by now.
        screen->recovery = each.recovery;
        mWindow->requests.clear();
        each.show();
        const QList<HVGenericDialog*> boxes = mWindow->findChildren<HVGenericDialog*>();
        ASSERT_EQ(boxes.size(), 1);
        HVGenericDialog* box = boxes.front();
        EXPECT_EQ(box->dialogTitle(), each.title);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->parentWidget(), each.onScreen ? static_cast<QWidget*>(screen) : window);
        const HVTextEdit* view = box->findChild<HVTextEdit*>();
        EXPECT_EQ(view != nullptr, each.view);
        if (view) {
            // Rows with a view are told apart by the first letter of their name: "error in a view"
            // expects "no deck", the fatal ones expect "lost". A new row with a view has to keep
            // to this naming.
            EXPECT_EQ(view->toPlainText(), each.name[0] == 'e' ? "no deck" : "lost");
            EXPECT_TRUE(view->isReadOnly());
        }
        if (QString(each.title) == "System Message") {
            EXPECT_GE(box->minimumWidth(), 346);
        }
        HVPushButton* ok = box->findChild<HVPushButton*>("leftbutton");
        ASSERT_NE(ok, nullptr);
        // OK is pressed from the application's loop, which a quitting box
        // ends with its status.
        QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(4, 4)); });
        // Ends the loop after 300 ms if OK did not. The timer is local to the row, so when a
        // quitting box ends the loop sooner, the timer is gone before the next row's loop starts.
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        QObject::connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
        stillRunning.start(300);
        EXPECT_EQ(QCoreApplication::exec(), each.status);
        // The closed box may only be scheduled for deletion, and it has to be gone before the
        // check below and the next row's search for a single box.
        flushDeletes();
        EXPECT_TRUE(mWindow->findChildren<HVGenericDialog*>().isEmpty());
        EXPECT_EQ(mWindow->requests, each.requests);
    }
}

// Outside texts show as they stand, markup characters and all; only the
// markup box reads its text as markup.
TEST_F(ErrorBoxTest, MessageTextsShowTheirMarkupCharactersAsTheyStand)
{
    HVMainWindow* window = mWindow.get();
    // The box's message label, and the width of the columns its text is
    // drawn in (those that differ from its background somewhere).
    const auto shown = [window](const std::function<void()>& show, QString& text) {
        show();
        const QList<HVGenericDialog*> boxes = window->findChildren<HVGenericDialog*>();
        EXPECT_EQ(boxes.size(), 1);
        HVLabel* label = boxes.isEmpty() ? nullptr : boxes.front()->findChild<HVLabel*>("messageLabel");
        if (!label) {
            ADD_FAILURE() << "no message label";
            return 0;
        }
        text = label->text();
        const QImage drawn = label->grab().toImage();
        // With these starting values the first differing pixel sets both ends: drawn columns 5 to
        // 14 give 14 - 5 + 1 = 10. If no pixel differs, the result is minus the image's width.
        int first = drawn.width(), last = -1;
        for (int x = 0; x < drawn.width(); ++x)
            for (int y = 0; y < drawn.height(); ++y)
                if (drawn.pixel(x, y) != drawn.pixel(0, 0)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        // Deleted at once rather than closed, so that the next call finds exactly one box.
        delete boxes.front();
        return last - first + 1;
    };
    QString text;
    shown([&] { window->showError("a <b>b</b> & c"); }, text);
    EXPECT_EQ(text, "a &lt;b&gt;b&lt;/b&gt; & c");
    shown([&] { window->showSystemMessage("x < y"); }, text);
    EXPECT_EQ(text, "x &lt; y");
    // The tags of an outside text are drawn; read as markup they draw nothing.
    const int plain = shown([&] { window->showError("x"); }, text);
    const int tags = shown([&] { window->showError("<b></b>x"); }, text);
    const int markup = shown([&] { window->showFatalMarkup("<b></b>x"); }, text);
    EXPECT_EQ(text, "<b></b>x");
    // Drawn as they stand, the tags and the x make eight characters, so more than three times the
    // width of one x still allows for narrow glyphs. Read as markup, only the x is drawn.
    EXPECT_GT(tags, 3 * plain);
    EXPECT_LT(markup, tags);
}

TEST_F(ErrorBoxTest, ServerErrorCodesHaveTheirTextsAndEveryOtherCodeTheUnknownOne)
{
    // The support address is static and outlives this test's window, so it is put back at the end.
    // The table is checked with EXPECT, which carries on after a failure, so the restoring line is
    // still reached.
    const QString formerAddress = HVMainWindow::supportAddress();
    HVMainWindow::setSupportAddress("help@vexhall.example");
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {1, "Authentication Failure.\nPlease verify the entered login information is correct."},
        {4, "Lost connection to game service."},
        {24, "The match is full."},
        {31, "Your deck selection was not recieved by the server, please leave the match and rejoin."},
        {43, "An unknown error has caused the connection to the server to fail. Please contact support at "
             "help@vexhall.example"},
        {58, "This match may not be joined due to format restrictions."},
        {0, "An unknown error has occurred."},
        {17, "An unknown error has occurred."},
        {40, "An unknown error has occurred."},
        {56, "An unknown error has occurred."},
        {59, "An unknown error has occurred."},
    };
    for (const auto& each : cases)
        EXPECT_EQ(mWindow->serverErrorText(each.code), each.text) << each.code;
    HVMainWindow::setSupportAddress(formerAddress);
}

// The texts are templates: %1 and %2 are still in place, as codes 5, 8 and 19 show, and filling
// them is left to the caller.
TEST_F(ErrorBoxTest, NoticeCodesHaveTheirTextsAndEveryOtherCodeNone)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {1, "Your opponent is not responding. Please wait for your opponent to timeout or reconnect."},
        {5, "%1 has lost their connection, please wait for them to reconnect. (%2 minute(s) remaining)"},
        {8, "%1 has kicked you out of guild %2."},
        {19, "Matchups for round: %1"},
        {27, "The Crossweave is preparing to shutdown. New Crossweave matches are not available."},
        {0, ""},
        {28, ""},
        {-1, ""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(mWindow->noticeText(each.code), each.text) << each.code;
}

} // namespace
