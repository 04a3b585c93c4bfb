/*
 * Sends mouse events, texts and pixmaps to labels in a small active window and checks the signals,
 * measured sizes and grabbed pixels that come back. The fixture makes one label and writes its
 * signals as strings to one list, so a test compares a whole sequence, order included, in a single
 * expectation. Mouse tests depend on that list; tests of size, drawing and buffering mostly build
 * a fresh label per table row, so that settings do not carry over. Where rows share a label, the
 * loop resets it first.
 */
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlabeldb.h"
#include "common/widgets/hvwidgetutils.h"
#include "widgetfixture.h"

#include <QMouseEvent>
#include <QPointer>

#include <functional>

namespace {

class LabelTest : public WidgetTest
{
protected:
    // The label covers 100 by 30 pixels at (10, 10). The points used later are relative to the
    // label: (5, 5) is on it, while (150, 60) is off it but still over the window, at (160, 70).
    void SetUp() override
    {
        WidgetTest::SetUp();
        mWindow = activeWindow(300, 120);
        mLabel = new HVLabel(mWindow.get(), "label");
        mLabel->setGeometry(10, 10, 100, 30);
        // The expected strings "id 7" and "id and state 7 1" come from this id.
        mLabel->setId(7);
        mLabel->show();
        // Recording is connected before a test adds receivers of its own. Qt calls receivers in
        // the order they were connected, so a signal is written down before a test's receiver can
        // delete the label.
        record(mLabel);
    }

    // Writes one string per signal, with the arguments in it where a test compares them. The
    // connections name no context object, so they last until the label is destroyed.
    void record(HVLabel* label)
    {
        // The lambdas below copy this helper, because they run long after record() has returned;
        // capturing it by reference would leave them with a dangling one.
        const auto add = [this](const std::string& name) { mSignals.push_back(name); };
        QObject::connect(label, &HVLabel::pressed, [add] { add("pressed"); });
        QObject::connect(label, &HVLabel::released, [add] { add("released"); });
        QObject::connect(label, &HVLabel::clicked, [add] { add("clicked"); });
        QObject::connect(label, &HVLabel::clickedWithButtonID, [add](int id) { add("id " + std::to_string(id)); });
        QObject::connect(label, &HVLabel::clickedWithButtonState,
                         [add](int state) { add("state " + std::to_string(state)); });
        QObject::connect(label, &HVLabel::clickedWithButtonIDAndState, [add](int id, int state) {
            add("id and state " + std::to_string(id) + " " + std::to_string(state));
        });
        // The double-click strings leave out id and state, so a match on them proves which signals
        // came and in what order, not the values they carried.
        QObject::connect(label, &HVLabel::doubleClickedWithButtonID, [add](int id) { add("double id"); });
        QObject::connect(label, &HVLabel::doubleClickedWithButtonState, [add](int) { add("double state"); });
        QObject::connect(label, &HVLabel::doubleClickedWithButtonIDAndState,
                         [add](int, int) { add("double id and state"); });
        // The link signals are overloaded, so each connection has to pick its signature. Each
        // overload gets its own string, which shows that both forms are emitted and which comes
        // first.
        QObject::connect(label, qOverload<const QString&, const QRect&>(&HVLabel::linkPressed),
                         [add](const QString& link, const QRect&) { add("link pressed " + link.toStdString()); });
        QObject::connect(label, qOverload<HVLabel*, const QString&, const QRect&>(&HVLabel::linkPressed),
                         [add](HVLabel*, const QString&, const QRect&) { add("label link pressed"); });
        QObject::connect(label, qOverload<const QString&, const QRect&>(&HVLabel::linkReleased),
                         [add](const QString&, const QRect&) { add("link released"); });
        QObject::connect(label, qOverload<HVLabel*, const QString&, const QRect&>(&HVLabel::linkReleased),
                         [add](HVLabel*, const QString&, const QRect&) { add("label link released"); });
        QObject::connect(label, qOverload<const QString&>(&HVLabel::linkClicked),
                         [add](const QString& link) { add("link clicked " + link.toStdString()); });
        QObject::connect(label, qOverload<const QString&, const QRect&>(&HVLabel::linkClicked),
                         [add](const QString&, const QRect&) { add("link clicked with area"); });
        QObject::connect(label, qOverload<HVLabel*, const QString&, const QRect&>(&HVLabel::linkClicked),
                         [add](HVLabel*, const QString&, const QRect&) { add("label link clicked"); });
    }

    // Owns the label as its Qt parent, so mLabel is a plain pointer that must not be used once the
    // window, or a receiver, has deleted the label.
    std::unique_ptr<QWidget> mWindow;
    HVLabel* mLabel = nullptr;
    std::vector<std::string> mSignals;
};

using Signals = std::vector<std::string>;
// The state is the value of the Qt button: 1 for Qt::LeftButton, 2 for Qt::RightButton.
const Signals kLeftClick = {"pressed", "released", "clicked", "id 7", "state 1", "id and state 7 1"};
// A right click still gives the id and state signals, but not the plain clicked.
const Signals kRightClick = {"pressed", "released", "id 7", "state 2", "id and state 7 2"};
// Follows the ordinary signals of the second click; it does not replace them.
const Signals kDouble = {"double id", "double state", "double id and state"};

// Appends the parts in the order given, repeats included: two left clicks make twelve entries.
Signals joined(std::initializer_list<Signals> parts)
{
    Signals all;
    for (const Signals& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(LabelTest, PressesReleasesAndClicksSignalInOrder)
{
    const QPoint inside(5, 5), outside(150, 60);
    // Each row acts on the fixture's one label and names the full list of signals expected, so an
    // extra signal fails as surely as a missing one.
    const struct {
        const char* name;
        std::function<void(HVLabel*)> act;
        Signals expected;
    } cases[] = {
        {"left click", [&](HVLabel* l) { QTest::mouseClick(l, Qt::LeftButton, {}, inside); }, kLeftClick},
        {"right click", [&](HVLabel* l) { QTest::mouseClick(l, Qt::RightButton, {}, inside); }, kRightClick},
        {"release outside",
         [&](HVLabel* l) {
             // The press began on the label, so the release is still signalled, but off the label
             // it does not make a click.
             QTest::mousePress(l, Qt::LeftButton, {}, inside);
             QTest::mouseRelease(l, Qt::LeftButton, {}, outside);
         },
         {"pressed", "released"}},
        {"double then third click",
         [&](HVLabel* l) {
             // The second click completes a pair and the third starts a new one: 6 + 6 + 3 + 6 =
             // 21 signals, with the double ones after the twelfth.
             for (int click = 0; click < 3; ++click)
                 QTest::mouseClick(l, Qt::LeftButton, {}, inside);
         },
         joined({kLeftClick, kLeftClick, kDouble, kLeftClick})},
        {"clicks 300 ms apart",
         [&](HVLabel* l) {
             QTest::mouseClick(l, Qt::LeftButton, {}, inside);
             // Waiting 50 ms beyond the limit makes the second click a first one again, so no
             // double signals are expected.
             QTest::qWait(HVLabel::kDoubleClickMilliseconds + 50);
             QTest::mouseClick(l, Qt::LeftButton, {}, inside);
         },
         joined({kLeftClick, kLeftClick})},
        {"press outside, release inside",
         [&](HVLabel* l) {
             // A release on the label counts for nothing unless the press was on it too.
             QTest::mousePress(l, Qt::LeftButton, {}, outside);
             QTest::mouseRelease(l, Qt::LeftButton, {}, inside);
         },
         {}},
        {"mouse switched off", [&](HVLabel* l) {
             l->setMouseEnabled(false);
             QTest::mouseClick(l, Qt::LeftButton, {}, inside);
         },
         {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        mSignals.clear();
        // Undoes a row that switched the mouse off, so the rows can be reordered or extended.
        mLabel->setMouseEnabled(true);
        // Lets the last click of the row before grow too old to pair with this row's first. The
        // lone third click above, for example, could otherwise turn the next row's first click
        // into a double one.
        QTest::qWait(HVLabel::kDoubleClickMilliseconds + 50);
        each.act(mLabel);
        EXPECT_EQ(mSignals, each.expected);
    }
}

TEST_F(LabelTest, AReceiverMayDeleteTheLabelWhenItIsReleased)
{
    // The QPointer becomes null when the label is destroyed, which both proves the deletion and
    // makes a second delete harmless.
    QPointer<HVLabel> label(mLabel);
    QObject::connect(mLabel, &HVLabel::released, [label] { delete label.data(); });
    QTest::mouseClick(mLabel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(label.isNull());
    // Nothing may follow "released": the click signals would have to be emitted by a label that no
    // longer exists. mLabel dangles from here on.
    EXPECT_EQ(mSignals, Signals({"pressed", "released"}));
}

// The label leaves its mouse events ignored for its parent; when a receiver
// of the signal an event raised deleted the label, the event is accepted, as
// Qt would otherwise pass it on to a parent read from the freed label.
TEST_F(LabelTest, AnEventWhoseReceiverDeletedTheLabelGoesNoFurther)
{
    // Builds the event by hand and delivers it at once, because the accepted flag has to be read
    // after delivery and the QTest mouse helpers do not return it.
    const auto send = [](QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
        return event.isAccepted();
    };
    const QPoint inside(5, 5);
    const QPoint outside(150, 5);
    const struct
    {
        const char* name;
        void (HVLabel::*signal)();
        // The event during which the label is deleted. The last row uses a move, as dragging off
        // the label with the button down already signals the release.
        QEvent::Type last;
        QPoint at;
    } cases[] = {
        {"pressed", &HVLabel::pressed, QEvent::MouseButtonPress, inside},
        {"released", &HVLabel::released, QEvent::MouseButtonRelease, inside},
        {"clicked", &HVLabel::clicked, QEvent::MouseButtonRelease, inside},
        {"released by leaving", &HVLabel::released, QEvent::MouseMove, outside},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Made on the heap, since the receiver deletes it.
        auto* label = new HVLabel(mWindow.get(), "doomed");
        label->setGeometry(10, 50, 100, 30);
        label->show();
        QPointer<HVLabel> alive(label);
        // A release or a move needs a press before it. That press is sent before the deleting
        // receiver is connected, so the label survives it and leaves it ignored as usual.
        if (each.last != QEvent::MouseButtonPress) {
            EXPECT_FALSE(send(label, QEvent::MouseButtonPress, inside, Qt::LeftButton));
        }
        QObject::connect(label, each.signal, [alive] { delete alive.data(); });
        // Qt gives the buttons still down after the event: none after releasing the left one, the
        // left one during a press or a drag.
        const Qt::MouseButtons held = each.last == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        EXPECT_TRUE(send(label, each.last, each.at, held));
        EXPECT_TRUE(alive.isNull());
        // Does nothing when the row passed, as the pointer is null; after a failure it removes the
        // label so that the next row starts without it.
        delete alive.data();
    }
}

TEST_F(LabelTest, ALinkClickSignalsTheLinkInsteadOfAClick)
{
    mLabel->setUseTextEngine(true);
    mLabel->setLinksEnabled(true);
    mLabel->setText("<link target=card:7>Seven</link> and more");
    // Paints at once instead of waiting for the event loop, so the link areas are read from a
    // label that has been drawn.
    mLabel->repaint();
    // Stops the test here if there is no link area, as the first one is indexed next.
    ASSERT_EQ(mLabel->linkAreas().size(), 1);
    const QPoint onLink = mLabel->linkAreas()[0].rect.center();
    QTest::mouseMove(mLabel, onLink);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    QTest::mouseClick(mLabel, Qt::LeftButton, {}, onLink);
    // The general pressed and released come before their link forms, but clicked, id and state are
    // absent: the link signals take their place.
    EXPECT_EQ(mSignals, Signals({"pressed", "link pressed card:7", "label link pressed", "released", "link released",
                                 "label link released", "link clicked card:7", "link clicked with area",
                                 "label link clicked"}));
    // Still on the label, in its lower right corner, but off the link. A null override cursor then
    // shows that the hand was taken back and nothing was left on Qt's cursor stack.
    QTest::mouseMove(mLabel, QPoint(95, 25));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LabelTest, ThePixmapIsPlacedByTheAlignment)
{
    // The 10 by 6 picture on a 40 by 30 label.
    QPixmap picture;
    ASSERT_TRUE(HVPaintUtils::getPixmap("picture", HVPixmapFactory::kGeneralImage, picture));
    // Gives the window a known colour, so a pixel the picture does not cover can be told from one
    // it does.
    HVWidgetUtils::setBackgroundPixmap(mWindow.get(), []{ QPixmap p(4, 4); p.fill(skin::kParent); return p; }());
    const struct {
        const char* name;
        Qt::Alignment alignment;
        bool scaled;
        // The points lie on either side of the picture's edge. At the left and top it covers x 0
        // to 9 and y 0 to 5, so (9, 5) is its last pixel and (10, 6) is past it. Centred, it
        // starts at (40 - 10) / 2 = 15 and (30 - 6) / 2 = 12. At the right and bottom it would
        // cover (35, 27), which must show the parent instead. A point of (-1, -1) is not checked.
        QPoint inside;
        QPoint outside;
    } cases[] = {
        {"left and top", Qt::AlignLeft | Qt::AlignTop, false, {9, 5}, {10, 6}},
        {"centred", Qt::AlignCenter, false, {15, 12}, {14, 11}},
        {"right and bottom draws none", Qt::AlignRight | Qt::AlignBottom, false, {-1, -1}, {35, 27}},
        {"filled", Qt::AlignRight | Qt::AlignBottom, true, {39, 29}, {-1, -1}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        HVLabel label(mWindow.get(), "pictureLabel");
        label.setGeometry(20, 20, 40, 30);
        label.setPixmap(picture);
        label.setAlignment(each.alignment);
        label.setScaledPixmap(each.scaled);
        const QImage image = label.grab().toImage();
        if (each.inside.x() >= 0) {
            EXPECT_EQ(pixel(image, each.inside.x(), each.inside.y()), skin::kPicture);
        }
        if (each.outside.x() >= 0) {
            EXPECT_EQ(pixel(image, each.outside.x(), each.outside.y()), skin::kParent);
        }
    }
}

TEST_F(LabelTest, LayoutTextMeasuresPixmapsEngineAndQtText)
{
    QPixmap picture;
    HVPaintUtils::getPixmap("picture", HVPixmapFactory::kGeneralImage, picture);
    HVTextEngine* engine = HVTextEngine::instance();
    // The width of 32767 stands for no limit and matches the row that asks for width 0; the 40
    // below matches the row that asks for 40.
    const QRect engineBounds = engine->boundingRect("Engine words", 12, 1, 0x41, QRect(0, 0, 32767, 32767));
    const QRect narrowBounds = engine->boundingRect("Engine words", 12, 1, 0x41, QRect(0, 0, 40, 32767));
    const QFontMetrics metrics(mLabel->font());
    QFont bold = mLabel->font();
    bold.setBold(true);
    const struct {
        const char* name;
        bool pixmap;
        bool engine;
        int frame;
        QString text;
        int width;
        // A frame adds its line width on both sides, so the 10 by 6 picture in a frame of 2
        // measures 10 + 4 by 6 + 4. For Qt text the height given here is not compared.
        QSize expected;
    } cases[] = {
        {"pixmap", true, false, 0, "", 0, {10, 6}},
        {"pixmap in a frame", true, false, 2, "", 0, {14, 10}},
        {"engine text", false, true, 0, "Engine words", 0, engineBounds.size() + QSize(2, 2)},
        {"engine text at a width", false, true, 0, "Engine words", 40, narrowBounds.size() + QSize(2, 2)},
        {"Qt text", false, false, 0, "Plain", 0, QSize(metrics.horizontalAdvance("Plain"), metrics.height())},
        // Rich text at no width breaks at every word.
        {"rich text", false, false, 0, "<b>Wide</b> a", 0, QSize(QFontMetrics(bold).horizontalAdvance("Wide"), 0)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        HVLabel label(mWindow.get(), "sized");
        label.setUseTextEngine(each.engine);
        if (each.pixmap)
            label.setPixmap(picture);
        if (each.frame) {
            label.setFrameStyle(QFrame::Box | QFrame::Plain);
            label.setLineWidth(each.frame);
        }
        label.setText(each.text);
        const QSize size = label.layoutText(each.width);
        if (each.engine || each.pixmap) {
            EXPECT_EQ(size, each.expected);
        } else {
            // Qt's layout may round differently from the font metrics, so these rows allow 2
            // pixels and check the width alone.
            EXPECT_NEAR(size.width(), each.expected.width(), 2) << size.width();
        }
    }
}

TEST_F(LabelTest, OnlyTextThatLooksRichIsRichAndTheRestShowsAsItStands)
{
    const int line = QFontMetrics(mLabel->font()).lineSpacing();
    // An unknown tag such as <Bob> must stay plain and visible. In the last row the text is rich,
    // yet its newline still starts a second line, where HTML would treat it as a space.
    const struct {
        const char* text;
        bool rich;
        int lines;
    } cases[] = {
        {"<Bob>", false, 1},
        {"Ann\nBob", false, 2},
        {"<b>Bob</b>", true, 1},
        {"<b>Ann</b>\nBob", true, 2},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        HVLabel label(mWindow.get(), "format");
        label.setGeometry(10, 50, 200, 60);
        label.show();
        label.setText(each.text);
        EXPECT_EQ(label.wordWrap(), each.rich);
        const QSize size = label.layoutText(-1);
        EXPECT_GT(size.width(), 0);
        // One and a half lines separates one line from two without needing exact heights: with a
        // spacing of 16 the limit is 24, between about 16 and about 32.
        EXPECT_EQ(size.height() > line * 3 / 2, each.lines == 2) << size.height();
        const QImage shown = label.grab().toImage();
        int inked = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                inked += QColor(shown.pixel(x, y)).lightness() < 100;
        EXPECT_GT(inked, 10);
    }
}

TEST_F(LabelTest, TheFirstRichTextBreaksWords)
{
    EXPECT_FALSE(mLabel->wordWrap());
    mLabel->setText("<b>Rich</b>");
    EXPECT_TRUE(mLabel->wordWrap());
    // Word wrap is switched on by the first rich text alone, so a caller who turns it off
    // afterwards keeps that choice through later texts.
    mLabel->setWordWrap(false);
    mLabel->setText("<i>Second</i>");
    EXPECT_FALSE(mLabel->wordWrap());
}

// The text engine measures and draws rich text itself: the label lays out
// no rich text for it, so its lines do not start breaking at words.
TEST_F(LabelTest, OnlyQtDrawnRichTextBreaksWords)
{
    for (const bool engine : {false, true}) {
        SCOPED_TRACE(engine);
        HVLabel label(mWindow.get(), "rich");
        // Chosen before the text is set, because setText() is the call that switches word wrap on.
        label.setUseTextEngine(engine);
        label.setText("<b>Rich</b>");
        EXPECT_EQ(label.wordWrap(), !engine);
    }
}

TEST_F(LabelTest, TheSameTextAgainDoesNotRepaint)
{
    int paints = 0;
    // Counts paint events and returns false, so the label still receives them and paints as usual.
    struct PaintCounter : QObject
    {
        int* count;
        explicit PaintCounter(int* counter) : count(counter) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            *count += event->type() == QEvent::Paint;
            return false;
        }
    } counter(&paints);
    mLabel->installEventFilter(&counter);
    mLabel->setText("Once");
    QTRY_VERIFY(paints > 0);
    // Lets paints still pending from showing the label and from the first text arrive before the
    // count is reset; a late one would look like a repaint for the same text.
    QTest::qWait(50);
    paints = 0;
    mLabel->setText("Once");
    QTest::qWait(50);
    EXPECT_EQ(paints, 0);
    // A different text must still be counted, which shows that the zero above was not due to a
    // filter that had stopped working.
    mLabel->setText("Twice");
    QTRY_VERIFY(paints > 0);
    mLabel->removeEventFilter(&counter);
}

TEST_F(LabelTest, TheDoubleBufferedLabelRendersOnResizeOnlyWhenAsked)
{
    QPixmap picture;
    HVPaintUtils::getPixmap("picture", HVPixmapFactory::kGeneralImage, picture);
    for (const bool repaintOnResize : {true, false}) {
        SCOPED_TRACE(repaintOnResize);
        HVLabelDB label(mWindow.get(), "buffered");
        // Scaled to fill the label, the picture reaches (30, 10) only in a rendering 40 pixels
        // wide, so the last check cannot pass with the old one of 20.
        label.setScaledPixmap(true);
        label.setPixmap(picture);
        label.setGeometry(0, 0, 20, 20);
        label.show();
        label.paintPixmap();
        label.setRepaintOnResize(repaintOnResize);
        label.resize(40, 20);
        // The old rendering stays until the label is told to render.
        EXPECT_EQ(label.buffer().width(), repaintOnResize ? 40 : 20);
        // Renders at the current size whatever the resize setting, so both rows end with a buffer
        // 40 wide.
        label.handleResize();
        EXPECT_EQ(label.buffer().width(), 40);
        EXPECT_EQ(pixel(label, 30, 10), skin::kPicture);
    }
}

// Moved over its parent's picture, the buffered label renders again and
// continues the picture at its new place, unless it is told not to.
TEST_F(LabelTest, TheDoubleBufferedLabelContinuesItsParentsPictureWhereItMoves)
{
    // The picture has to differ from place to place: one of a single colour would match wherever
    // the label believed itself to be.
    const QPixmap picture = gradientPicture(mWindow->size());
    HVWidgetUtils::setBackgroundPixmap(mWindow.get(), picture);
    const QImage behind = picture.toImage();
    for (const bool repaintOnMove : {true, false}) {
        SCOPED_TRACE(repaintOnMove);
        HVLabelDB label(mWindow.get(), "buffered");
        label.setGeometry(10, 10, 20, 20);
        label.show();
        label.paintPixmap();
        label.setRepaintOnMove(repaintOnMove);
        label.move(40, 30);
        const QImage drawn = label.grab().toImage();
        // Compares the label with the part of the picture that starts at (40, 30). Without a
        // repaint it still shows the part from (10, 10), so some pixels have to differ.
        EXPECT_EQ(pixelsUnlike(drawn, drawn.rect(), behind, QPoint(40, 30)) == 0, repaintOnMove);
    }
}

// Rendered again where its parent has no picture, the buffered label fills
// itself with its background colour, not with the colour of the picture it
// made of itself the time before.
TEST_F(LabelTest, TheDoubleBufferedLabelKeepsItsBackgroundColourWhenRenderedAgain)
{
    HVLabelDB label(mWindow.get(), "buffered");
    QPalette palette = label.palette();
    palette.setColor(label.backgroundRole(), skin::kParent);
    label.setPalette(palette);
    label.setGeometry(0, 0, 20, 20);
    label.show();
    // The first rendering cannot show the difference, as the label has made no picture of itself
    // yet; the second one can.
    for (int render = 1; render <= 2; ++render) {
        SCOPED_TRACE(render);
        label.paintPixmap();
        EXPECT_EQ(pixel(label, 10, 10), skin::kParent);
    }
}

} // namespace
