/*
 * Drives HVGenericDialog with real mouse clicks and checks what a user or caller can observe:
 * return values of exec, emitted signals, visibility, deletion, painted pixels and window
 * ownership. A typical test gets a dialog from the fixture, sets up its frame and buttons, then
 * either shows it or queues an action with whileRunning and enters exec. Dialogs from newDialog
 * delete themselves on close, so tests that close one watch it through a QPointer and flush
 * deferred deletions before looking. Some tests replace the globals sEventSink or sMainWindow with
 * local objects and put the former value back at the end.
 */
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hveventsink.h"
#include "common/ui/hvmainwindow.h"
#include "common/ui/hvscreen.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlabel.h"
#include "dialogfixture.h"
#include "testsupport/assertions.h"
#include "testsupport/messagecapture.h"
#include "testsupport/testmainwindow.h"

#include <QPointer>
#include <QSignalSpy>
#include <QWindow>

#include <vector>

namespace {

using GenericDialogTest = DialogTest;

// A default-constructed QString is null. The tables use it for label positions that must not
// produce a button, so a row with one real label and three of these makes one button.
const QString kNone;

// The point is in the widget's own coordinates and comes from its current size, so the widget must
// have its final layout when this is called.
void clickCentre(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The number returned by exec and carried by buttonClicked is the button's position from the left,
// not a property of its name. The close button stands outside that count and answers 0.
TEST_F(GenericDialogTest, EachButtonEndsTheLoopWithItsResultAndSignals)
{
    struct Case {
        const char* pressed;
        QString labels[4];
        int result;
        int buttonSignal;
        const char* namedSignal;
    };
    // rightbutton appears with two numbers: it is 2 when there are two labels and 3 when there are
    // three, because middlebutton then takes position 2.
    const Case cases[] = {
        {"leftbutton", {"Go", kNone, kNone, kNone}, 1, 1, "leftButtonClicked()"},
        {"rightbutton", {"Yes", "No", kNone, kNone}, 2, 2, "rightButtonClicked()"},
        {"middlebutton", {"A", "B", "C", kNone}, 2, 2, "middleButtonClicked()"},
        {"rightbutton", {"A", "B", "C", kNone}, 3, 3, "rightButtonClicked()"},
        {"fourthbutton", {"A", "B", "C", "D"}, 4, 4, "fourthButtonClicked()"},
        {"closebutton", {"Yes", "No", kNone, kNone}, 0, 0, "closeButtonClicked()"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.pressed) + " of " + each.labels[0].toStdString());
        QPointer<HVGenericDialog> dialog = newDialog();
        dialog->setDialogID(17);
        // The frame has to exist before the close button is enabled; without it that call only
        // logs a warning and the closebutton row would have nothing to press.
        dialog->buildFrame();
        dialog->enableCloseButton();
        dialog->setupFourButtons(new QWidget, each.labels[0], each.labels[1], each.labels[2], each.labels[3]);
        // The spies keep their own record of the emissions, so they can still be read after exec
        // has destroyed the dialog.
        QSignalSpy buttons(dialog.data(), &HVGenericDialog::buttonClicked);
        // The leading 2 is the code that Qt's SIGNAL macro puts before a signature, needed because
        // the signal is chosen by text at run time. The first row gives 2leftButtonClicked() here
        // and 2leftButtonClicked(int) below.
        const QByteArray plain = QByteArray("2") + each.namedSignal;
        // QByteArray::replace changes the array in place, so it works on a copy and leaves the
        // plain signature intact for its own spy.
        const QByteArray withId = QByteArray(plain).replace("()", "(int)");
        QSignalSpy named(dialog.data(), plain.constData());
        QSignalSpy namedWithId(dialog.data(), withId.constData());
        HVPushButton* pressed = button(*dialog, each.pressed);
        ASSERT_NE(pressed, nullptr);
        // This must come before exec, which blocks until the dialog ends. The action runs inside
        // that loop, and its click is what lets exec return.
        whileRunning([&] {
            EXPECT_TRUE(dialog->isModal());
            clickCentre(pressed);
        });
        EXPECT_EQ(dialog->exec(), each.result);
        // Run with destructive close, the dialog is gone once the result is
        // read.
        EXPECT_TRUE(dialog.isNull());
        EXPECT_EQ(named.count(), 1);
        // A fatal check, since the next line indexes the first emission and would read past the
        // end of an empty spy.
        ASSERT_EQ(namedWithId.count(), 1);
        EXPECT_EQ(namedWithId[0][0].toInt(), 17);
        // Zero marks the close button's row: its named signals fire, but buttonClicked must stay
        // silent.
        if (each.buttonSignal == 0) {
            EXPECT_EQ(buttons.count(), 0);
        } else {
            ASSERT_EQ(buttons.count(), 1);
            EXPECT_EQ(buttons[0][0].toInt(), each.buttonSignal);
        }
    }
}

// A second label goes to rightbutton when it is the last of two, but to middlebutton when a third
// follows.
TEST_F(GenericDialogTest, TheLabelsDecideWhichButtonsAreMade)
{
    struct Case {
        QString labels[4];
        // Listed from left to right as they should appear; the loop below relies on this order
        // when it compares x positions.
        std::vector<std::pair<const char*, QString>> buttons;
    };
    const Case cases[] = {
        {{"", "No", "Maybe", "Later"}, {}},
        {{"OK", "", kNone, kNone}, {{"leftbutton", "OK"}, {"rightbutton", ""}}},
        {{"A", "B", "C", kNone}, {{"leftbutton", "A"}, {"middlebutton", "B"}, {"rightbutton", "C"}}},
        {{"A", "B", "C", "D"},
         {{"leftbutton", "A"}, {"middlebutton", "B"}, {"rightbutton", "C"}, {"fourthbutton", "D"}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.buttons.size());
        // Nothing closes this dialog, so the test can own it. A close would delete it through its
        // destructive close and leave the unique_ptr to delete it again.
        std::unique_ptr<HVGenericDialog> dialog(newDialog());
        auto* content = new QWidget;
        dialog->setupDialog(content, each.labels[0], each.labels[1], each.labels[2], each.labels[3]);
        EXPECT_EQ(content->parentWidget(), dialog->mainWidget());
        const QList<HVPushButton*> made = dialog->mainWidget()->findChildren<HVPushButton*>();
        // The loop below looks up expected names only, so this count is what catches a surplus
        // button.
        ASSERT_EQ(made.size(), qsizetype(each.buttons.size()));
        // Starts below zero so that a first button placed at x 0 still passes the strict
        // comparison.
        int previousX = -1;
        // Showing the dialog activates its layout; before that the buttons' x values would not be
        // their real positions.
        dialog->show();
        for (const auto& [name, text] : each.buttons) {
            HVPushButton* made = button(*dialog, name);
            ASSERT_NE(made, nullptr) << name;
            EXPECT_EQ(made->text(), text) << name;
            EXPECT_GT(made->x(), previousX) << name;
            previousX = made->x();
        }
        EXPECT_EQ(dialog->containerBG()->visibleWidgetInStack(), dialog->mainWidget());
    }
}

TEST_F(GenericDialogTest, AModelessDialogOnlySignalsItsClicks)
{
    QPointer<HVGenericDialog> dialog = newDialog();
    dialog->buildFrame();
    dialog->setupTwoButtons(new QWidget, "Yes", "No");
    // The signal also exists with an int argument, and qOverload<> selects the form without
    // arguments.
    QSignalSpy right(dialog.data(), qOverload<>(&HVGenericDialog::rightButtonClicked));
    dialog->show();
    clickCentre(button(*dialog, "rightbutton"));
    EXPECT_EQ(right.count(), 1);
    EXPECT_TRUE(dialog->isVisible());
    // Runs pending deleteLater calls, which otherwise wait for an event loop. Here it shows that
    // the click did not schedule a deletion either.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog.isNull());

    // Another id leaves it open; its own closes and, with destructive close,
    // deletes it.
    dialog->setDialogID(5);
    dialog->closeWithID(4);
    EXPECT_TRUE(dialog->isVisible());
    dialog->closeWithID(5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

// The value -1 sets these two outcomes apart from 0 for a close and from the positive button
// numbers.
TEST_F(GenericDialogTest, ARecursiveExecAndADeletionInsideTheLoopAnswerMinusOne)
{
    HVGenericDialog* dialog = newDialog();
    dialog->setupOneButton(new QWidget, "Go");
    int inner = 0;
    whileRunning([&] {
        MessageCapture messages;
        // The outer exec is already running at this point, so this second call must return at once
        // instead of nesting another loop.
        inner = dialog->exec();
        EXPECT_TRUE(messages.contains("HVGenericDialog::exec: Recursive call detected"));
        // The running loop goes on.
        EXPECT_TRUE(dialog->isVisible());
        // Ends the outer loop with result 1; without this click the exec below would not return.
        clickCentre(button(*dialog, "leftbutton"));
    });
    EXPECT_EQ(dialog->exec(), 1);
    EXPECT_EQ(inner, -1);

    QPointer<HVGenericDialog> doomed = newDialog();
    doomed->setupOneButton(new QWidget, "Go");
    // Destroys the dialog while its own exec is still on the stack. The call must then come back
    // with -1 without using the destroyed object's members.
    whileRunning([&] { delete doomed.data(); });
    EXPECT_EQ(doomed->exec(), -1);
    EXPECT_TRUE(doomed.isNull());
}

TEST_F(GenericDialogTest, ClosingOrHidingEndsTheLoopWithZeroAndKeepsADialogWithoutDestructiveClose)
{
    // Each entry ends the loop without a button press, so the expected result is 0 for each of
    // them. In the last one setupOneButton has not armed the error action, and closeOnError
    // therefore acts as a plain close.
    const std::vector<std::pair<const char*, std::function<void(HVGenericDialog&)>>> endings = {
        {"close", [](HVGenericDialog& dialog) { dialog.close(); }},
        {"hide", [](HVGenericDialog& dialog) { dialog.hide(); }},
        {"closeDialog", [](HVGenericDialog& dialog) { dialog.closeDialog(); }},
        {"closeOnError unarmed", [](HVGenericDialog& dialog) { dialog.closeOnError(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        // Destructive close is the caller's to ask for; this one does not.
        HVGenericDialog dialog(nullptr, "kept", Qt::Window | Qt::FramelessWindowHint);
        dialog.setupOneButton(new QWidget, "Go");
        // The init capture copies the function under a new name, because before C++20 a lambda
        // cannot capture a structured binding directly.
        whileRunning([&dialog, ending = end] { ending(dialog); });
        EXPECT_EQ(dialog.exec(), 0);
        EXPECT_FALSE(dialog.isVisible());
        // Modal only while it ran.
        EXPECT_FALSE(dialog.isModal());
    }
    // Shown without a loop, a dialog goes with its close only when asked to.
    for (const bool destructive : {false, true}) {
        SCOPED_TRACE(destructive ? "destructive close" : "kept");
        // Allocated on the heap because the destructive round deletes it; a dialog on the stack
        // must not be deleted that way.
        QPointer<HVGenericDialog> dialog = new HVGenericDialog(nullptr, "shown", Qt::Window | Qt::FramelessWindowHint);
        dialog->setAttribute(Qt::WA_DeleteOnClose, destructive);
        dialog->setupOkMessage("Ready");
        dialog->show();
        // The button of an OK message closes the dialog even without a loop, unlike the buttons
        // made by setupTwoButtons, which only signal.
        clickCentre(button(*dialog, "leftbutton"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialog.isNull(), destructive);
        // Frees the dialog in the round that kept it. In the destructive round the QPointer is
        // null and the delete does nothing.
        delete dialog.data();
    }
}

// Notes the target of each screen change event sent to the object it filters, in order of arrival,
// without taking the event away from that object.
class ChangeScreenRecorder : public QObject
{
public:
    std::vector<int> screens;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type is compared first because the static_cast below is valid only for this event
        // class.
        if (event->type() == HVChangeScreenEvent::kType)
            screens.push_back(static_cast<HVChangeScreenEvent*>(event)->screenId);
        // False lets the event go on to the watched object, so recording does not alter its
        // delivery.
        return false;
    }
};

// Two conditions must hold together for a screen change: the box is armed, and its action leads to
// a screen. Only the armed row with action 1 records one, screen 1; the armed rows with 0 and 3
// record nothing and still close.
TEST_F(GenericDialogTest, OnlyAnArmedOkBoxRunsItsErrorActionWhenItsButtonCloses)
{
    HVEventSink sink;
    // The replacement sink lives on this test's stack, so the global must be put back before the
    // function ends.
    HVEventSink* const previousSink = sEventSink;
    sEventSink = &sink;
    ChangeScreenRecorder recorder;
    sink.installEventFilter(&recorder);
    const struct {
        bool armed;
        int action;
        std::vector<int> screens;
    } cases[] = {{true, 1, {1}}, {false, 1, {}}, {true, 0, {}}, {true, 3, {}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.armed << " " << each.action);
        // The recorder outlives each row, and a leftover entry from the first row would fail the
        // next ones.
        recorder.screens.clear();
        QPointer<HVGenericDialog> dialog = newDialog();
        dialog->setErrorAction(each.action);
        dialog->setupOkMessage("Connection lost.", each.armed);
        EXPECT_EQ(dialog->findChild<HVLabel*>("messageLabel")->text(), "Connection lost.");
        dialog->show();
        clickCentre(button(*dialog, "leftbutton"));
        // The click hides the box at once, while its deletion waits for the flush below.
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(recorder.screens, each.screens);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
    }
    // The loop uses only EXPECT checks, which do not return early, so this line is reached even
    // after a failure. An ASSERT added above would skip it and leave the global pointing at a
    // destroyed sink.
    sEventSink = previousSink;
}

// Paints two dialogs and counts pixels of exact colours in fixed areas, which is why the size is
// fixed and the colours are the test skin's own.
TEST_F(GenericDialogTest, TheFrameShowsItsBandAndTheCloseButtonOnlyWhenEnabled)
{
    // Returns a picture rather than the dialog, so the dialog can be destroyed as soon as the
    // lambda ends.
    auto grabOf = [](const QString& title, bool closeButton) {
        std::unique_ptr<HVGenericDialog> dialog(newDialog());
        dialog->setDialogTitle(title);
        dialog->buildFrame();
        if (closeButton)
            dialog->enableCloseButton();
        dialog->setupOneButton(new QWidget, "OK");
        // The rectangles below are written for this size: the close button's corner, for instance,
        // is the rightmost 100 of 300 pixels.
        dialog->resize(300, 160);
        dialog->show();
        return dialog->grab().toImage();
    };
    // QRect's bottom and right are the last coordinates inside it, so the loops include them. A
    // 300 by 50 band at the origin is read from x 0 to 299 and y 0 to 49, 15000 pixels in all.
    auto countColour = [](const QImage& image, const QRect& area, const QColor& colour) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += QColor(image.pixel(x, y)) == colour;
        return count;
    };
    const QImage plain = grabOf("", false);
    const QImage titled = grabOf("Error", true);
    const QRect band(0, 0, 300, 50);
    // The platform's style fills the header band and leaves the title to
    // the game's style: nothing is written in it.
    for (const QImage* image : {&plain, &titled}) {
        // Asks for more than 6000 of the band's 15000 pixels, which leaves room for borders and
        // for the close button.
        EXPECT_GT(countColour(*image, band, Qt::red), 200 * 30);
        EXPECT_EQ(countColour(*image, band, Qt::white), 0);
    }
    // The close button, in the top right corner.
    const QRect corner(200, 0, 100, 40);
    EXPECT_EQ(countColour(plain, corner, dialogskin::kClose), 0);
    // An exact count of 196 pixels: the whole button must lie inside the corner with nothing drawn
    // over it.
    EXPECT_EQ(countColour(titled, corner, dialogskin::kClose), 14 * 14);
    // The buttons sit on the parchment.
    EXPECT_GT(countColour(titled, QRect(0, 50, 300, 110), dialogskin::kParchment), 100);
    // More than 1200 pixels, the area of a 60 by 20 button, so a mere trace of the colour does not
    // pass.
    EXPECT_GT(countColour(titled, QRect(0, 50, 300, 110), dialogskin::kButton), 60 * 20);
}

TEST_F(GenericDialogTest, DraggingTheTopBandMovesAnEmbeddedDialogInsideItsParent)
{
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    // The dialog starts at (100, 100). Dragging by (50, 30) gives (150, 130); by -500 it would
    // reach -400 and stops at 0; by 900 it stops where its far edges meet the parent's, at 400 and
    // 280. A press at y 60 is below the band and moves nothing.
    const struct {
        bool draggable;
        int pressY;
        QPoint by;
        QPoint expected;
    } cases[] = {
        {true, 10, {50, 30}, {150, 130}},
        {true, 10, {-500, -500}, {0, 0}},
        {true, 10, {900, 900}, {600 - 200, 400 - 120}},
        {true, 60, {50, 30}, {100, 100}},
        {false, 10, {50, 30}, {100, 100}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.pressY << " by " << each.by.x());
        // Without window flags the dialog stays a child widget, so pos() is relative to the
        // parent. It is destroyed at the end of each round, before the parent, which would
        // otherwise try to delete it.
        HVGenericDialog dialog(&parent, "embedded", {});
        dialog.setDraggable(each.draggable);
        dialog.setupOneButton(new QWidget, "OK");
        dialog.setFixedSize(200, 120);
        dialog.move(100, 100);
        dialog.show();
        const QPoint press(20, each.pressY);
        QTest::mousePress(&dialog, Qt::LeftButton, {}, press);
        // Built by hand to state the held button: a move has no button that caused it, hence
        // NoButton, while the next argument says the left one is down. The global point is taken
        // while the dialog is still at (100, 100).
        QMouseEvent move(QEvent::MouseMove, QPointF(press + each.by), dialog.mapToGlobal(QPointF(press + each.by)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &move);
        QTest::mouseRelease(&dialog, Qt::LeftButton, {}, press + each.by);
        EXPECT_EQ(dialog.pos(), each.expected);
    }
}

TEST_F(GenericDialogTest, FrameOperationsWithoutAFrameWarnAndTheHelpButtonShowsWithItsTopic)
{
    std::unique_ptr<HVGenericDialog> dialog(newDialog());
    {
        // Limited to this block so that the comparison sees exactly these four warnings, in the
        // order of the calls.
        MessageCapture messages;
        dialog->enableCloseButton();
        dialog->disableCloseButton();
        dialog->enableHelpButton("rules");
        dialog->disableHelpButton();
        EXPECT_EQ(messages.texts(), (std::vector<std::string>{
                                        "HVGenericDialog::enableCloseButton(): containerBG == NULL",
                                        "HVGenericDialog::disableCloseButton(): containerBG == NULL",
                                        "HVGenericDialog::enableHelpButton(): containerBG == NULL",
                                        "HVGenericDialog::disableHelpButton(): containerBG == NULL",
                                    }));
    }
    // The page, the tabs and the title row need the frame.
    QWidget page;
    EXPECT_HV_ASSERT(dialog->setMainWidget(&page), "this->containerBG");
    EXPECT_HV_ASSERT(dialog->addTab("Deck"), "this->containerBG");
    EXPECT_HV_ASSERT(dialog->setTitleText("Title"), "this->containerBG");
    // The same help call that only warned above takes effect from here on.
    dialog->buildFrame();
    dialog->enableHelpButton("rules");
    dialog->setupOneButton(new QWidget, "OK");
    dialog->show();
    auto* help = dialog->findChild<HVPushButton*>("helpbutton");
    ASSERT_NE(help, nullptr);
    // A child counts as visible only when its window is shown too, so this check has to follow
    // show().
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(dialog->containerBG()->helpTopic(), "rules");
    dialog->disableHelpButton();
    EXPECT_FALSE(help->isVisible());
}

TEST_F(GenericDialogTest, AcceleratorsGoToTheButtonsThereAre)
{
    struct Case {
        QString labels[3];
        QKeySequence keys[3];
        std::vector<std::pair<const char*, QKeySequence>> shortcuts;
        std::vector<std::string> warnings;
    };
    const QKeySequence y("Y"), n("N"), c("C");
    // Keys follow the buttons' order, not their names: with two labels the second key goes to
    // rightbutton and the third has no button to take it. The last row makes no buttons and warns
    // for the two keys that are set, but not for the empty one.
    const Case cases[] = {
        {{"A", "B", "C"}, {y, n, c}, {{"leftbutton", y}, {"middlebutton", n}, {"rightbutton", c}}, {}},
        {{"Yes", "No", kNone},
         {y, n, c},
         {{"leftbutton", y}, {"rightbutton", n}},
         {"attempting to set accelerator C for nonexistant third (right) button"}},
        {{"", kNone, kNone},
         {y, n, {}},
         {},
         {"attempting to set accelerator Y for nonexistant left button",
          "attempting to set accelerator N for nonexistant second (right) button"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.shortcuts.size());
        std::unique_ptr<HVGenericDialog> dialog(newDialog());
        dialog->setupThreeButtons(new QWidget, each.labels[0], each.labels[1], each.labels[2]);
        // Capturing starts after the setup, so only messages of setAccelerators are compared.
        MessageCapture messages;
        dialog->setAccelerators(each.keys[0], each.keys[1], each.keys[2]);
        EXPECT_EQ(messages.texts(), each.warnings);
        for (const auto& [name, key] : each.shortcuts)
            EXPECT_EQ(button(*dialog, name)->shortcut(), key) << name;
    }
}

// A screen with a skin name that differs from the generic one, so that a dialog taking it over can
// be told from one that falls back.
class SkinnedScreen : public HVScreen
{
public:
    using HVScreen::HVScreen;
    QString skinName() const override { return "Nebula"; }
};

// Goes through three stages: the global window as the test finds it, a window without a screen,
// and a window with a skinned screen. Each stage makes a new dialog after the global state has
// changed.
TEST_F(GenericDialogTest, ADialogTakesTheSkinOfTheCurrentScreenElseTheStyles)
{
    HVMainWindow* const previousWindow = sMainWindow;
    {
        std::unique_ptr<HVGenericDialog> dialog(newDialog());
        EXPECT_EQ(dialog->skinName(), HVStyle::kGenericSkin);
    }
    TestMainWindow window(nullptr, "main", false);
    sMainWindow = &window;
    {
        std::unique_ptr<HVGenericDialog> dialog(newDialog());
        EXPECT_EQ(dialog->skinName(), HVStyle::kGenericSkin);
    }
    // Parented to the window, which deletes it when the test ends.
    auto* screen = new SkinnedScreen(&window, "screen");
    window.setInitialScreen(screen);
    {
        std::unique_ptr<HVGenericDialog> dialog(newDialog());
        EXPECT_EQ(dialog->skinName(), "Nebula");
    }
    sMainWindow = previousWindow;
}

TEST_F(GenericDialogTest, MessageLabelLinksReachTheDialogsSignals)
{
    std::unique_ptr<HVGenericDialog> dialog(newDialog());
    // Switched on before the message label is made; the label is then expected to have its links
    // enabled.
    dialog->setMessageLinksEnabled(true);
    dialog->buildFrame();
    dialog->setupMessage("Read <link target=rules>the rules</link> first.", "Yes", "No");
    auto* label = dialog->findChild<HVLabel*>("messageLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->linksEnabled());
    EXPECT_LE(label->maximumWidth(), 300);
    // QSignalSpy stores arguments as QVariant, and registering the pointer type lets it keep the
    // label argument.
    qRegisterMetaType<HVLabel*>();
    QSignalSpy clicked(dialog.get(), &HVGenericDialog::linkClicked);
    // Emitted directly instead of clicking the text, so the check covers the forwarding from label
    // to dialog and not the label's layout.
    emit label->linkClicked(label, "rules", QRect(1, 2, 3, 4));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].value<HVLabel*>(), label);
    EXPECT_EQ(clicked[0][1].toString(), "rules");
    EXPECT_EQ(clicked[0][2].toRect(), QRect(1, 2, 3, 4));
}

} // namespace

// A dialog window tells the window manager the window it belongs to: the
// window of its parent widget, and without one the main window once that is
// shown. A dialog inside another widget stays a child.
TEST_F(GenericDialogTest, ADialogWindowBelongsToItsParentsWindowElseToTheMainWindow)
{
    HVMainWindow* const previousWindow = sMainWindow;
    TestMainWindow window(nullptr, "main", false);
    sMainWindow = &window;
    // The owner must be shown first, since the comparison below needs its native window handle.
    window.show();
    QWidget other;
    other.show();
    // A plain child, not a window itself: the expected owner is therefore the window around it,
    // not this widget.
    auto* inner = new QWidget(&other);
    struct Case {
        const char* kind;
        QWidget* parent;
        Qt::WindowFlags flags;
        const QWidget* owner;
    };
    const Case cases[] = {
        {"on a widget of another window", inner, Qt::Window | Qt::FramelessWindowHint, &other},
        {"without a parent", nullptr, Qt::Window | Qt::FramelessWindowHint, &window},
        {"without a parent, with a frame", nullptr, Qt::Window, &window},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.kind);
        std::unique_ptr<HVGenericDialog> dialog(new HVGenericDialog(each.parent, "dialog", each.flags));
        dialog->setupOkMessage("Ready");
        dialog->show();
        // A widget gets its native window when it is shown, and the lines below dereference the
        // handle.
        ASSERT_NE(dialog->windowHandle(), nullptr);
        // The rows ask for Qt::Window, yet the native window must be of the dialog type; the
        // frameless hint is kept just as it was passed.
        EXPECT_EQ(dialog->windowHandle()->type(), Qt::Dialog);
        EXPECT_EQ(dialog->windowHandle()->transientParent(), each.owner->windowHandle());
        EXPECT_EQ(dialog->windowFlags() & Qt::FramelessWindowHint, each.flags & Qt::FramelessWindowHint);
    }
    // A frameless hint alone does not make a window, so with a parent this one stays embedded.
    // Being declared after its outer parent, it is destroyed first, as a stack object with a
    // parent must be.
    HVGenericDialog embedded(inner, "embedded", Qt::FramelessWindowHint);
    embedded.setupOkMessage("Ready");
    embedded.show();
    EXPECT_FALSE(embedded.isWindow());
    sMainWindow = previousWindow;
}
