/*
 * Checks the push button's faces, signals, toggling, hovering, auto-repeat, label and click sound.
 * The fixture places a button with id 4 in an active window and appends its press, release and
 * click signals to mSignals as they arrive, so a test can compare whole sequences and not just
 * counts. Faces and labels are judged by the colours of rendered pixels. The sound tests ask
 * OpenAL which buffers its sources hold, or put a failing service in place of the usual one.
 */
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvwidgetutils.h"
#include "common/all/hverror.h"
#include "testsupport/messagecapture.h"
#include "testsupport/soundstore.h"
#include "widgetfixture.h"

#include <QElapsedTimer>
#include <al.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

class PushButtonTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mWindow = activeWindow(200, 100);
        QPalette palette = mWindow->palette();
        // Gives the window a colour of its own, by which a button that filled its background from
        // the parent can be recognised.
        palette.setColor(QPalette::Window, skin::kParent);
        mWindow->setPalette(palette);
        mButton = new HVPushButton(mWindow.get(), "button");
        mButton->setPixmapName("button");
        mButton->setId(4);
        // The pixmap name is set beforehand, so that the size hint, 40 by 20, is that of the
        // button with its picture.
        mButton->setGeometry(QRect(QPoint(20, 20), mButton->sizeHint()));
        mButton->show();
        // Holds only the fixture pointer and is copied into each handler. A handler that referred
        // to this local instead would be left dangling when SetUp returns.
        const auto add = [this](const std::string& name) { mSignals.push_back(name); };
        QObject::connect(mButton, &QAbstractButton::pressed, [add] { add("pressed"); });
        QObject::connect(mButton, &QAbstractButton::released, [add] { add("released"); });
        QObject::connect(mButton, &QAbstractButton::clicked, [add] { add("clicked"); });
        QObject::connect(mButton, &HVPushButton::clickedWithButtonID,
                         [add](int id) { add("id " + std::to_string(id)); });
        QObject::connect(mButton, &HVPushButton::clickedWithButtonIDAndState, [add](int state, int id) {
            add("state and id " + std::to_string(state) + " " + std::to_string(id));
        });
        QObject::connect(mButton, &HVPushButton::clickedWithButtonState,
                         [add](int state) { add("state " + std::to_string(state)); });
    }

    // Counts the plain "clicked" entries only, not the id and state signals that accompany them.
    int clicks() const { return int(std::count(mSignals.begin(), mSignals.end(), "clicked")); }

    std::unique_ptr<QWidget> mWindow;
    HVPushButton* mButton = nullptr;
    std::vector<std::string> mSignals;
};

// The button rendered over a colour of its own: where it fills nothing that
// colour shows.
QColor renderedPixel(HVPushButton& button, int x, int y)
{
    const QColor behind(1, 2, 3);
    QImage image(button.size(), QImage::Format_RGB32);
    image.fill(behind);
    // DrawChildren alone leaves out Qt's own window background, so the colour filled in above
    // survives wherever the button paints nothing.
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return QColor(image.pixel(x, y)).toRgb();
}

TEST_F(PushButtonTest, EachStateShowsItsFace)
{
    EXPECT_EQ(mButton->sizeHint(), QSize(40, 20));
    const QPoint centre(20, 10);
    const QColor unfilled(1, 2, 3);
    // The press is left held, because the face is read while the button is down. The loop releases
    // it after rendering.
    const auto pressPlain = [&](HVPushButton* b) {
        b->setPixmapName("plain");
        QTest::mousePress(b, Qt::LeftButton, {}, centre);
    };
    const struct {
        const char* name;
        std::function<void(HVPushButton*)> act;
        QColor face;
    } cases[] = {
        {"normal", [](HVPushButton*) {}, skin::kFace},
        {"pointer over", [&](HVPushButton* b) { QTest::mouseMove(b, centre); }, skin::kOver},
        {"pressed", [&](HVPushButton* b) { QTest::mousePress(b, Qt::LeftButton, {}, centre); }, skin::kDown},
        {"on", [](HVPushButton* b) {
             // A checked button shows the down face without being pressed.
             b->setCheckable(true);
             b->setChecked(true);
         },
         skin::kDown},
        {"disabled", [](HVPushButton* b) { b->setEnabled(false); }, skin::kDisabled},
        {"disabled after a name without _disabled",
         [](HVPushButton* b) {
             // The new name brings no disabled picture, and the button still shows the disabled
             // face it had from "button".
             b->setPixmapName("plain");
             b->setEnabled(false);
         },
         skin::kDisabled},
        {"pressed without a down face: the parent's colour", pressPlain, skin::kParent},
        {"a black parent is not filled",
         [&](HVPushButton* b) {
             // A black window colour counts as nothing to fill with, so the test's own (1, 2, 3)
             // shows through.
             QPalette black = mWindow->palette();
             black.setColor(QPalette::Window, Qt::black);
             mWindow->setPalette(black);
             pressPlain(b);
         },
         unfilled},
        {"no background fill",
         [&](HVPushButton* b) {
             b->setNoBackgroundFill(true);
             pressPlain(b);
         },
         unfilled},
    };
    const QPalette parentPalette = mWindow->palette();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Restores the palette that one case turns black and parks the pointer away from the
        // button. Otherwise a black parent or a hover would carry over into the next case.
        mWindow->setPalette(parentPalette);
        QTest::mouseMove(mWindow.get(), QPoint(190, 90));
        // A new button for each case keeps checks, names and disabled states from mixing. It sits
        // at y 50, below the fixture's button, which ends at y 40.
        auto* button = new HVPushButton(mWindow.get(), "faces");
        button->setPixmapName("button");
        button->setGeometry(20, 50, 40, 20);
        button->show();
        each.act(button);
        EXPECT_EQ(renderedPixel(*button, 5, 5), each.face);
        // Ends the press that some cases leave held, before the button is deleted.
        QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
        delete button;
    }
}

TEST_F(PushButtonTest, ClicksSignalByButtonAndPlace)
{
    const QPoint inside(10, 10), outside(150, 80);
    // The state number begins with the mouse button, 1 for left and 2 for right, and Shift adds
    // 256, which makes 257 for a shifted left click. A right click sends the id and state signals
    // but no "clicked".
    const struct {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> expected;
    } cases[] = {
        {"left click", [&] { QTest::mouseClick(mButton, Qt::LeftButton, {}, inside); },
         {"pressed", "released", "clicked", "id 4", "state and id 1 4", "state 1"}},
        {"right click", [&] { QTest::mouseClick(mButton, Qt::RightButton, {}, inside); },
         {"pressed", "released", "id 4", "state and id 2 4", "state 2"}},
        {"shift click", [&] { QTest::mouseClick(mButton, Qt::LeftButton, Qt::ShiftModifier, inside); },
         {"pressed", "released", "clicked", "id 4", "state and id 257 4", "state 257"}},
        {"dragged off",
         [&] {
             // Leaving the button while it is held gives the first "released", and letting go
             // outside gives the second; no click follows. The move is built by hand with the left
             // button among those held, because Qt's buttons ignore a move without it.
             QTest::mousePress(mButton, Qt::LeftButton, {}, inside);
             QMouseEvent move(QEvent::MouseMove, QPointF(outside), mButton->mapToGlobal(QPointF(outside)),
                              Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(mButton, &move);
             QTest::mouseRelease(mButton, Qt::LeftButton, {}, outside);
         },
         {"pressed", "released", "released"}},
        {"space and return", [&] {
             // With the focus on the button the keys do reach it, and still nothing is signalled,
             // not even a press.
             mButton->setFocus();
             QTest::keyClick(mButton, Qt::Key_Space);
             QTest::keyClick(mButton, Qt::Key_Return);
         },
         {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        mSignals.clear();
        each.act();
        EXPECT_EQ(mSignals, each.expected);
    }
}

TEST_F(PushButtonTest, AToggleFlipsOnEveryClickUnlessItIsExclusiveAndOn)
{
    mButton->setCheckable(true);
    std::vector<std::string> states;
    QObject::connect(mButton, &QAbstractButton::toggled,
                     [&](bool on) { states.push_back(on ? "toggled on" : "toggled off"); });
    // The state is 2 for on and 0 for off, and it follows the toggled signal of the same click.
    QObject::connect(mButton, &HVPushButton::stateChanged,
                     [&](int state) { states.push_back("state " + std::to_string(state)); });
    QTest::mouseClick(mButton, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(mButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(states, (std::vector<std::string>{"toggled on", "state 2", "toggled off", "state 0"}));
    mButton->setAutoExclusive(true);
    // The first click switches the button on. The second finds it on and exclusive, so it stays on
    // and adds nothing to the list.
    QTest::mouseClick(mButton, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(mButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(states, (std::vector<std::string>{"toggled on", "state 2", "toggled off", "state 0", "toggled on",
                                                "state 2"}));
    EXPECT_TRUE(mButton->isChecked());
    // The slots switch it as a click does, and a switch to the state it has
    // signals nothing.
    mButton->setAutoExclusive(false);
    states.clear();
    // The button is still on from the exclusive part, so toggleOn changes nothing. The first
    // toggleOff signals, and the second finds it off already.
    mButton->toggleOn();
    mButton->toggleOff();
    mButton->toggleOff();
    EXPECT_EQ(states, (std::vector<std::string>{"toggled off", "state 0"}));
}

TEST_F(PushButtonTest, HoverSignalsCarryTheIdUnlessTheMouseIsOff)
{
    const auto add = [this](const std::string& name) { mSignals.push_back(name); };
    QObject::connect(mButton, &HVPushButton::mouseEntered, [add] { add("entered"); });
    QObject::connect(mButton, &HVPushButton::mouseLeft, [add] { add("left"); });
    QObject::connect(mButton, &HVPushButton::mouseEnteredWithButtonID,
                     [add](int id) { add("entered " + std::to_string(id)); });
    QObject::connect(mButton, &HVPushButton::mouseLeftWithButtonID, [add](int id) { add("left " + std::to_string(id)); });
    // In window coordinates the button covers x 20 to 60 and y 20 to 40. The pointer thus enters
    // at (30, 30), clicks, and leaves for (190, 90).
    const auto passOver = [&] {
        QTest::mouseMove(mWindow.get(), QPoint(30, 30));
        QTest::mouseClick(mButton, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(mWindow.get(), QPoint(190, 90));
    };
    passOver();
    EXPECT_EQ(mSignals, (std::vector<std::string>{"entered", "entered 4", "pressed", "released", "clicked", "id 4",
                                                  "state and id 1 4", "state 1", "left", "left 4"}));
    mSignals.clear();
    // Switching the mouse off silences the press and click signals along with the hover ones, so
    // the same pass records nothing.
    mButton->setMouseEnabled(false);
    passOver();
    EXPECT_EQ(mSignals, std::vector<std::string>{});
}

TEST_F(PushButtonTest, AHeldButtonRepeatsAfter300MillisecondsThenEvery100)
{
    mButton->setAutoRepeat(true);
    QElapsedTimer held;
    held.start();
    QTest::mousePress(mButton, Qt::LeftButton, {}, QPoint(5, 5));
    // Stops 100 milliseconds short of the first repeat, when the press alone must not have counted
    // as a click.
    QTest::qWait(HVPushButton::kFirstRepeatMilliseconds - 100);
    EXPECT_EQ(clicks(), 0);
    // The second click never comes sooner than the first repeat and one
    // more (less the 5% a coarse timer may fire early), however late a
    // loaded machine delivers it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks() >= 2; }, 10000));
    // With 300 and 100 milliseconds the sum is 400, and 19/20 of it allows 380 at the earliest.
    EXPECT_GE(held.elapsed(), (HVPushButton::kFirstRepeatMilliseconds + HVPushButton::kRepeatMilliseconds) * 19 / 20);
    QTest::mouseRelease(mButton, Qt::LeftButton, {}, QPoint(5, 5));
    // Counted after the release, so a click caused by the release itself is included. Three more
    // intervals must then add none.
    const int released = clicks();
    QTest::qWait(3 * HVPushButton::kRepeatMilliseconds);
    EXPECT_EQ(clicks(), released);
}

TEST_F(PushButtonTest, TheEngineLabelTakesTheDisabledColour)
{
    mButton->setText("OK");
    mButton->setTextColor(Qt::white);
    mButton->setDisabledTextColor(Qt::black);
    // Counts the pixels that match the colour exactly. Blended pixels at the edges of the letters
    // are left out, so the tests ask only for none or for more than zero.
    const auto inked = [&](const QColor& colour) {
        const QImage image = mButton->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += pixel(image, x, y) == colour;
        return count;
    };
    EXPECT_GT(inked(Qt::white), 0);
    mButton->setEnabled(false);
    EXPECT_EQ(inked(Qt::white), 0);
    EXPECT_GT(inked(Qt::black), 0);
}

// A label wider than the face is written smaller, whole on the face; one
// that fits keeps its size.
TEST_F(PushButtonTest, AnEngineLabelWiderThanTheFaceIsWrittenSmallerOnIt)
{
    mButton->setTextColor(Qt::white);
    // The first and the last column of the label's ink on the button.
    const auto inkedColumns = [&] {
        const QImage image = mButton->grab().toImage();
        // The limits start crossed, so the first inked pixel sets both. Without any ink, last -
        // first stays negative and the width check at the end fails.
        int first = image.width();
        int last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (pixel(image, x, y).green() >= 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair{first, last};
    };
    mButton->setText("OK");
    EXPECT_EQ(mButton->labelPointSize(), mButton->fontSize());
    mButton->setText("Cancel");
    const int written = mButton->labelPointSize();
    EXPECT_LT(written, mButton->fontSize());
    EXPECT_GE(written, HVTextEngine::kSmallestFittedPointSize);
    const QRect wide = HVTextEngine::instance()->boundingRect("Cancel", written + 1, mButton->fontFace(), 0,
                                                              QRect(0, 0, 400, 40));
    EXPECT_GT(wide.width(), mButton->facePixmap().width()) << "the largest size that fits";
    const auto [first, last] = inkedColumns();
    EXPECT_GE(first, 0);
    EXPECT_LT(last, mButton->facePixmap().width());
    EXPECT_GT(last - first, mButton->facePixmap().width() * 3 / 4) << "the whole label, across the face";
}

} // namespace

namespace {

// Empties every source of the service.
void clearSources(HVSoundService* service)
{
    for (int source = 0; source < service->getSourceCount(); ++source) {
        alSourceStop(service->getSource(source));
        alSourcei(service->getSource(source), AL_BUFFER, 0);
    }
}

// The sources that hold the sound's buffer.
int sourcesWithSound(HVSoundService* service, int soundID)
{
    const int index = service->soundTable().at(soundID).bufferIndex;
    int holding = 0;
    for (int source = 0; source < service->getSourceCount(); ++source) {
        ALint buffer = 0;
        alGetSourcei(service->getSource(source), AL_BUFFER, &buffer);
        holding += index >= 0 && ALuint(buffer) == service->getBuffer(index);
    }
    return holding;
}

// A sound service whose every sound fails an assertion.
class FailingSoundService : public HVSoundService
{
public:
    static void install()
    {
        deleteInstance();
        adoptInstance(new FailingSoundService);
    }
    using HVSoundService::playSound;
    void playSound(int, bool) override { hv_assert_quoted(false, "the sound device"); }
};

// The click's sound fails inside Qt's event loop: the failure is warned of
// and the click still signals.
TEST_F(PushButtonTest, AFailingClickSoundIsWarnedOfAndTheClickStillSignals)
{
    FailingSoundService::install();
    MessageCapture log;
    QTest::mouseClick(mButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(log.contains("The click sound failed: the sound device"));
    EXPECT_EQ(mSignals,
              (std::vector<std::string>{"pressed", "released", "clicked", "id 4", "state and id 1 4", "state 1"}));
}

TEST_F(PushButtonTest, ACompletedClickRequestsTheClickSound)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> sounds;
    for (const char* name : {"page_flip", "card_pickup", "card_drop", "shuffle", "button_click", "screen_change",
                             "single_token", "multiple_token", "waiting", "reconcile"})
        sounds.emplace_back(name, pcmWave(1, 8, 22050, 441));
    ASSERT_TRUE(writeSoundStore(mPictures->path() + "/odbs/sounds", sounds));
    HVSoundService* service = HVSoundService::instance();
    if (!service->isOpenALUp())
        GTEST_SKIP() << "no OpenAL device";
    const struct {
        bool sound;
        Qt::MouseButton button;
        int sources;
    } cases[] = {{true, Qt::LeftButton, 1}, {true, Qt::RightButton, 1}, {false, Qt::LeftButton, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.sources);
        clearSources(service);
        mButton->setClickSound(each.sound);
        QTest::mouseClick(mButton, each.button, {}, QPoint(5, 5));
        EXPECT_EQ(sourcesWithSound(service, HVSoundService::kButtonClick), each.sources);
    }
}

} // namespace
