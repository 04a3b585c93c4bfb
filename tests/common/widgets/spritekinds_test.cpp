/*
 * Checks the canvas sprites through what can be seen from outside: their sizes, the pixels they
 * paint and the signals their container raises. The fixture puts solid-colour pictures in the
 * picture store and builds a canvas container at scale 1; each test makes sprites on such a
 * canvas, draws it and compares single pixels with the known colours. Rendering is lazy: a real
 * change clears a sprite's rendered state and the next draw restores it, so checks before and
 * after renderCanvas mean different things. Mouse events go either straight to a button or through
 * the view, and come back as container signals that recordButtons turns into text.
 */
#include "common/kernel/hvpixmapfactory.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvcanvasview.h"
#include "common/kernel/hvstyle.h"
#include "common/widgets/hvnumbersprite.h"
#include "common/widgets/hvpilecanvascontainer.h"
#include "common/widgets/hvpixmapsprite.h"
#include "common/widgets/hvtextsprite.h"
#include "common/widgets/hvtokensprite.h"
#include "testsupport/canvasfixture.h"
#include "testsupport/bundledfonts.h"

#include <QDir>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each picture has a colour of its own, so one pixel tells which picture was painted there. The
// label test also relies on kNormal's green of 200, since it counts pixels with green below 100 as
// text.
const QColor kPicture(200, 40, 40), kNormal(10, 200, 10), kOver(10, 10, 200), kDown(200, 200, 10),
    kGround(120, 60, 0), kLayer(0, 60, 120), kParchment(230, 220, 180), kSkirm(30, 30, 30);

// gtest makes a new fixture object for each test, so the container is fresh each time. Within a
// test that loops over cases it is shared, which is why those loops get rid of their sprites and
// connections before the next case.
class SpriteKindsTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        BundledFontsTest::SetUp();
        std::map<std::string, SolidPicture> pictures = {
            {"crest", {{30, 20}, kPicture}},  {"button", {{40, 16}, kNormal}},
            {"ground", {{4, 4}, kGround}},    {"layer", {{2, 2}, kLayer}},
            {"button_over", {{40, 16}, kOver}}, {"button_down", {{40, 16}, kDown}},
        };
        // Red tells the digits apart: digit 7 is (140, 100, 200), and digit 9 has red 180, still
        // within 255.
        for (int digit = 0; digit <= 9; ++digit)
            pictures["digit_" + std::to_string(digit)] = {{12, 17}, QColor(20 * digit, 100, 200)};
        addPictures(pictures);
        // With a null parent, the unique_ptr is the container's only owner.
        mContainer = std::make_unique<HVCanvasContainer>(nullptr);
        mContainer->buildCanvas();
        // At scale 1 one canvas unit is one pixel, so the tests can use sprite positions directly
        // as image coordinates.
        mContainer->setScale(1.0f);
    }

    void TearDown() override
    {
        // Reset here and not left to the member's destructor, which runs only after the base's
        // TearDown has finished.
        mContainer.reset();
        BundledFontsTest::TearDown();
    }

    // Paints the whole scene without going through the view, so window size and scrolling play no
    // part. The image is as large as the scene, so nothing is stretched and canvas point (5, 5) is
    // image pixel (5, 5) when the scene starts at the origin. Drawing also makes the sprites
    // render, and some tests call this for that effect alone.
    QImage renderCanvas() const
    {
        HVCanvas* canvas = mContainer->getCanvas();
        QImage image(canvas->sceneRect().size().toSize(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Cleared first, alpha 0 reliably means that nothing
        // was painted at a point.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        canvas->render(&painter, QRectF(image.rect()), canvas->sceneRect());
        return image;
    }

    // A left press (held) or release at the viewport point, through the view.
    void sendToView(QEvent::Type type, QPoint at) const
    {
        QWidget* viewport = mContainer->getCanvasView()->viewport();
        const QPointF point(at);
        // Qt reports the buttons held after the event: the left one during a press, none once it
        // is released. The button that caused the event is the left one both times.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, point, point, viewport->mapToGlobal(point), Qt::LeftButton, held, Qt::NoModifier);
        // sendEvent returns after the handlers have run, so a test can check signals and states on
        // its next line, and the event may live on the stack.
        QCoreApplication::sendEvent(viewport, &event);
    }

    std::unique_ptr<HVCanvasContainer> mContainer;
};

// Each case reads the size before and after a draw. A target of 50 by 70 is reported at first, but
// the draw brings the sprite to its picture's 30 by 20, as no factor was set. A factor of 2 makes
// it 60 by 40 at once, and that stays.
TEST_F(SpriteKindsTest, APixmapSpriteTakesItsPicturesOrTargetSize)
{
    // The target size holds until the picture, scaled by the factor, is
    // rendered.
    enum Sizing { kNatural, kTarget, kFactor };
    const struct {
        const char* name;
        Sizing sizing;
        QSize before;
        QSize after;
    } cases[] = {
        {"natural size", kNatural, {30, 20}, {30, 20}},
        {"target size", kTarget, {50, 70}, {30, 20}},
        {"scale factor", kFactor, {60, 40}, {60, 40}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto* sprite = new HVPixmapSprite(mContainer.get(), nullptr, 1);
        // The target goes in before the picture's name and the factor after it, so naming the
        // picture must leave the target size standing.
        if (each.sizing == kTarget)
            sprite->setScaledSize(50, 70, 1.0);
        sprite->setPixmapName("crest", HVPixmapFactory::kGeneralImage, false);
        if (each.sizing == kFactor)
            sprite->setScaleFactor(2.0);
        EXPECT_EQ(QSize(sprite->getWidth(), sprite->getHeight()), each.before);
        // The natural size is the picture's own in all three cases, whatever size the sprite
        // reports.
        EXPECT_EQ(sprite->naturalSize(), QSize(30, 20));
        sprite->placeAt(0, 5, 5, 0);
        const QImage image = renderCanvas();
        EXPECT_EQ(QSize(sprite->getWidth(), sprite->getHeight()), each.after);
        EXPECT_EQ(image.pixelColor(5, 5), kPicture);
        // Placed at 5, the sprite ends at 4 plus its size: for 30 by 20 the last pixel is (34,
        // 24), and column 35 must still be transparent.
        EXPECT_EQ(image.pixelColor(4 + each.after.width(), 4 + each.after.height()), kPicture);
        EXPECT_EQ(image.pixelColor(5 + each.after.width(), 5).alpha(), 0);
        EXPECT_FALSE(sprite->isHittable());
        // A sprite left behind would still paint (5, 5) and could satisfy the next case's colour
        // check by itself.
        delete sprite;
    }
    auto* given = new HVPixmapSprite(mContainer.get(), nullptr, 2);
    QPixmap picture(8, 6);
    picture.fill(Qt::magenta);
    given->setPixmap(picture, false);
    given->setRotation(90);
    given->placeAt(0, 100, 10, 0);
    renderCanvas();
    // Forces a second render. A quarter turn makes 6 by 8 out of 8 by 6; turning the already
    // turned picture again would bring it back to 8 by 6.
    given->invalidate();
    const QImage image = renderCanvas();
    // Turned once however often it renders.
    EXPECT_EQ(QSize(given->getWidth(), given->getHeight()), QSize(6, 8));
    // At (100, 10) the turned picture covers x 100 to 105 and y 10 to 17, so this is its last
    // pixel. Unturned it would end at y 15.
    EXPECT_EQ(image.pixelColor(105, 17), QColor(Qt::magenta));
}

TEST_F(SpriteKindsTest, ATiledSpriteRendersAgainOnlyWhenItsSizeChanges)
{
    // A tiled sprite has a size set from outside, which its 30 by 20 picture is repeated to fill,
    // so the rendered pixmap has the sprite's size and not the picture's.
    auto* sprite = new HVPixmapSprite(mContainer.get(), nullptr, 1);
    sprite->setTiled(true);
    sprite->setPixmapName("crest", HVPixmapFactory::kGeneralImage, false);
    sprite->setSize(100, 20);
    renderCanvas();
    EXPECT_TRUE(sprite->isRendered());
    EXPECT_EQ(sprite->getPixmap().size(), QSize(100, 20));
    // The same size again must keep the rendered pixmap; a new width drops it, and the new pixmap
    // is made by the next draw.
    sprite->setSize(100, 20);
    EXPECT_TRUE(sprite->isRendered());
    sprite->setSize(120, 20);
    EXPECT_FALSE(sprite->isRendered());
    const QImage image = renderCanvas();
    // The sprite was not placed, so it stands at the origin and (119, 19) is the last pixel of its
    // 120 by 20.
    EXPECT_EQ(image.pixelColor(119, 19), kPicture);
    EXPECT_EQ(sprite->getPixmap().size(), QSize(120, 20));
}

// The button signals of a container, in order, as text.
std::vector<std::string>* recordButtons(HVCanvasContainer* container, std::vector<std::string>& texts)
{
    // The receivers hold a reference to the caller's vector, so the caller must disconnect the
    // container before that vector goes out of scope.
    QObject::connect(container, &HVCanvasContainer::buttonPressed, [&texts](int e, int b) {
        texts.push_back("pressed " + std::to_string(e) + " " + std::to_string(b));
    });
    QObject::connect(container, &HVCanvasContainer::buttonReleased, [&texts](int e, int b) {
        texts.push_back("released " + std::to_string(e) + " " + std::to_string(b));
    });
    QObject::connect(container, &HVCanvasContainer::buttonClicked, [&texts](int e, int b) {
        texts.push_back("clicked " + std::to_string(e) + " " + std::to_string(b));
    });
    QObject::connect(container, &HVCanvasContainer::buttonToggled, [&texts](int e, int b, bool on) {
        texts.push_back("toggled " + std::to_string(e) + " " + std::to_string(b) + (on ? " on" : " off"));
    });
    // The last number is Qt's value of the mouse button: 1 for the left, 2 for the right.
    QObject::connect(container, &HVCanvasContainer::buttonClickedWithButtonState, [&texts](int e, int b, int s) {
        texts.push_back("state " + std::to_string(e) + " " + std::to_string(b) + " " + std::to_string(s));
    });
    return &texts;
}

// In the texts, 3 is the number given to the sprite's constructor and 9 its button ID. A left
// release inside adds click, toggle and state to the release; a right one adds the state alone; a
// release outside ends the press with nothing more than the release signal.
TEST_F(SpriteKindsTest, AToggleButtonReportsThroughItsContainer)
{
    // The 40 by 16 button at (10, 10) covers x 10 to 49 and y 10 to 25, so the first point is on
    // it and the second is to its right.
    const QPointF inside(15, 12), outside(80, 12);
    const struct {
        const char* name;
        Qt::MouseButton button;
        QPointF releasedAt;
        std::vector<std::string> signalTexts;
        bool toggled;
    } cases[] = {
        {"left inside", Qt::LeftButton, inside,
         {"pressed 3 9", "released 3 9", "clicked 3 9", "toggled 3 9 on", "state 3 9 1"}, true},
        {"right inside", Qt::RightButton, inside, {"pressed 3 9", "released 3 9", "state 3 9 2"}, false},
        {"left outside", Qt::LeftButton, outside, {"pressed 3 9", "released 3 9"}, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // A new button for each case starts untoggled. One kept from the first case would already
        // be on, and the later checks for an untoggled button would fail.
        HVButtonSprite button(mContainer.get(), nullptr, 3);
        button.loadPixmaps("button", HVPixmapFactory::kGeneralImage);
        button.setButtonID(9);
        button.setToggleButton(true);
        button.placeAt(0, 10, 10, 0);
        EXPECT_EQ(QSize(button.getWidth(), button.getHeight()), QSize(40, 16));
        std::vector<std::string> texts;
        recordButtons(mContainer.get(), texts);
        // Local, scene and global position are the same point, so it does not matter which of them
        // the button reads.
        QMouseEvent press(QEvent::MouseButtonPress, inside, inside, inside, each.button, each.button, Qt::NoModifier);
        button.mousePress(&press);
        EXPECT_TRUE(button.isSelected());
        QMouseEvent release(QEvent::MouseButtonRelease, each.releasedAt, each.releasedAt, each.releasedAt,
                            each.button, Qt::NoButton, Qt::NoModifier);
        button.mouseRelease(&release);
        EXPECT_EQ(texts, each.signalTexts);
        EXPECT_EQ(button.isToggled(), each.toggled);
        // Drops all connections from the container, whoever made them. Otherwise the next case's
        // signals would also be written to this case's vector, which is gone by then.
        QObject::disconnect(mContainer.get(), nullptr, nullptr, nullptr);
    }
}

// The view hands the release to the button that took the press wherever
// the pointer is let go: over another button (which was not pressed and
// says nothing) or over nothing. Left unreleased, the pressed button would
// stay drawn pressed.
TEST_F(SpriteKindsTest, AButtonPressedThroughTheViewIsReleasedWhereverThePointerIsLetGo)
{
    // The events pass through the view here, so it must be shown and have room for both buttons
    // and for the empty point (300, 90).
    mContainer->resize(400, 150);
    mContainer->show();
    const struct {
        const char* name;
        QPoint releasedAt;
    } cases[] = {{"over another button", {115, 12}}, {"over nothing", {300, 90}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        HVButtonSprite pressed(mContainer.get(), nullptr, 3);
        HVButtonSprite other(mContainer.get(), nullptr, 4);
        for (HVButtonSprite* button : {&pressed, &other})
            button->loadPixmaps("button", HVPixmapFactory::kGeneralImage);
        pressed.setButtonID(9);
        other.setButtonID(8);
        // This button covers x 10 to 49 and the other x 110 to 149, both y 10 to 25. So (115, 12)
        // lies on the other button and (300, 90) on neither.
        pressed.placeAt(0, 10, 10, 0);
        other.placeAt(0, 110, 10, 0);
        std::vector<std::string> texts;
        recordButtons(mContainer.get(), texts);
        sendToView(QEvent::MouseButtonPress, {15, 12});
        EXPECT_TRUE(pressed.isSelected());
        sendToView(QEvent::MouseButtonRelease, each.releasedAt);
        // There is no clicked text: a press let go away from its button is released but is not a
        // click.
        EXPECT_EQ(texts, (std::vector<std::string>{"pressed 3 9", "released 3 9"}));
        EXPECT_FALSE(pressed.isSelected());
        EXPECT_FALSE(other.isSelected());
        QObject::disconnect(mContainer.get(), nullptr, nullptr, nullptr);
    }
}

// A receiver of a button's signals may delete the button (a click that
// rebuilds the canvas): the release still reports all it saw and reads
// nothing of the deleted button.
TEST_F(SpriteKindsTest, AButtonDeletedByAReceiverOfItsReleaseStillReportsTheRelease)
{
    const QPointF inside(15, 12);
    // The same full list is expected whichever signal deletes the button. Even if that is
    // released, the first one after the press, then clicked, toggled and state must still follow.
    const std::vector<std::string> released = {"pressed 3 9", "released 3 9", "clicked 3 9", "toggled 3 9 on",
                                               "state 3 9 1"};
    for (const std::string deletingSignal : {"released", "clicked", "toggled"}) {
        SCOPED_TRACE(deletingSignal);
        auto* button = new HVButtonSprite(mContainer.get(), nullptr, 3);
        button->loadPixmaps("button", HVPixmapFactory::kGeneralImage);
        button->setButtonID(9);
        button->setToggleButton(true);
        button->placeAt(0, 10, 10, 0);
        std::vector<std::string> texts;
        recordButtons(mContainer.get(), texts);
        // Runs in the middle of the button's own mouseRelease. The pointer is captured by
        // reference, so the test sees it become null.
        const auto deleteButton = [&button] {
            delete button;
            button = nullptr;
        };
        // Qt calls receivers in the order they were connected. As recordButtons connected first, a
        // signal's text is stored before the button is deleted.
        if (deletingSignal == "released")
            QObject::connect(mContainer.get(), &HVCanvasContainer::buttonReleased, deleteButton);
        else if (deletingSignal == "clicked")
            QObject::connect(mContainer.get(), &HVCanvasContainer::buttonClicked, deleteButton);
        else
            QObject::connect(mContainer.get(), &HVCanvasContainer::buttonToggled, deleteButton);
        QMouseEvent press(QEvent::MouseButtonPress, inside, inside, inside, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        button->mousePress(&press);
        QMouseEvent release(QEvent::MouseButtonRelease, inside, inside, inside, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        button->mouseRelease(&release);
        // Proves that the deletion took place; the texts would be the same had no receiver deleted
        // the button.
        EXPECT_EQ(button, nullptr);
        EXPECT_EQ(texts, released);
        QObject::disconnect(mContainer.get(), nullptr, nullptr, nullptr);
    }
}

// A receiver of a press may delete what was pressed: the view then keeps no
// pressed button or item to give the release to.
TEST_F(SpriteKindsTest, AButtonDeletedByAReceiverOfItsPressGetsNoRelease)
{
    mContainer->resize(400, 150);
    mContainer->show();
    auto* button = new HVButtonSprite(mContainer.get(), nullptr, 3);
    button->loadPixmaps("button", HVPixmapFactory::kGeneralImage);
    button->setButtonID(9);
    button->placeAt(0, 10, 10, 0);
    std::vector<std::string> texts;
    recordButtons(mContainer.get(), texts);
    // Connected after recordButtons, so the press is on record before the button goes.
    QObject::connect(mContainer.get(), &HVCanvasContainer::buttonPressed, [&button] {
        delete button;
        button = nullptr;
    });
    sendToView(QEvent::MouseButtonPress, {15, 12});
    EXPECT_EQ(button, nullptr);
    // Were the view still holding the button, this release would be handed to a deleted object.
    // The list has to end with the press.
    sendToView(QEvent::MouseButtonRelease, {300, 90});
    EXPECT_EQ(texts, (std::vector<std::string>{"pressed 3 9"}));
    QObject::disconnect(mContainer.get(), nullptr, nullptr, nullptr);
}

TEST_F(SpriteKindsTest, AButtonShowsItsPictureForItsState)
{
    // The states are set by hand here, without mouse events, and the canvas is drawn again after
    // each change, so each check reads the picture chosen for the state just set.
    auto* button = new HVButtonSprite(mContainer.get(), nullptr, 3);
    button->loadPixmaps("button", HVPixmapFactory::kGeneralImage);
    button->placeAt(0, 10, 10, 0);
    EXPECT_EQ(renderCanvas().pixelColor(12, 12), kNormal);
    button->setFocused(true);
    EXPECT_EQ(renderCanvas().pixelColor(12, 12), kOver);
    // Focus is still on, so this also shows that the selected picture wins over the focused one.
    button->setSelected(true);
    EXPECT_EQ(renderCanvas().pixelColor(12, 12), kDown);
    button->setSelected(false);
    button->setFocused(false);
    // Selection and focus were cleared first, so the down picture can only come from the toggled
    // state.
    button->setToggled(true);
    EXPECT_EQ(renderCanvas().pixelColor(12, 12), kDown);
    button->setToggled(false);
    button->setText("OK");
    button->setTextFlags(0x44);
    const QImage labelled = renderCanvas();
    int dark = 0;
    // Row 18 runs through the middle of the button, whose y range is 10 to 25. Each pixel darker
    // in green than 100 cannot be the plain picture and counts as label ink.
    for (int x = 10; x < 50; ++x)
        dark += labelled.pixelColor(x, 18).green() < 100;
    EXPECT_GT(dark, 0);
}

TEST_F(SpriteKindsTest, ANumberSpriteIsNinePixelsPerDigit)
{
    int updates = 0;
    QObject::connect(mContainer.get(), &HVCanvasContainer::canvasUpdated, [&updates] { ++updates; });
    auto* number = new HVNumberSprite(mContainer.get(), nullptr, 0, "digit");
    number->setNumber(7, QString(), true);
    // The width is 9 times the number of digits, 9 for 7 and 27 for 123, while the height of 17 is
    // that of the digit pictures.
    EXPECT_EQ(QSize(number->getWidth(), number->getHeight()), QSize(9, 17));
    number->placeAt(0, 20, 20, 0);
    // The picture starts (9 - 12) / 2 = -1.5 pixels from the item's left edge at 20, so it reaches
    // x 19, outside the item. The colour is that of digit 7.
    QImage image = renderCanvas();
    // The 12-pixel digit centred in the 9-pixel item.
    EXPECT_EQ(image.pixelColor(19, 20), QColor(140, 100, 200));
    number->setNumber(123, QString(), true);
    EXPECT_EQ(QSize(number->getWidth(), number->getHeight()), QSize(27, 17));
    // Lets updates still pending from the change to 123 arrive before the count is taken, so that
    // they are not blamed on the repeated call below.
    QCoreApplication::processEvents();
    const int before = updates;
    number->setNumber(123, QString(), true);
    QCoreApplication::processEvents();
    EXPECT_EQ(updates, before);
    image = renderCanvas();
    // The number starts at x 20, so its second digit takes x 29 to 37 and this point lies within
    // it.
    EXPECT_NE(image.pixelColor(33, 28).alpha(), 0);
    EXPECT_FALSE(number->isHittable());
}

TEST_F(SpriteKindsTest, ATextSpriteRendersOnlyAfterARealChange)
{
    auto* text = new HVTextSprite(mContainer.get(), nullptr, 0);
    text->setItemSize(120, 30);
    text->setText("<link target=go>Go</link> on");
    text->setPointSize(14);
    text->setFontId(1);
    text->setColor(Qt::darkBlue);
    text->setTextFlags(0x11);
    text->placeAt(0, 10, 10, 0);
    const QImage image = renderCanvas();
    EXPECT_TRUE(text->isRendered());
    int ink = 0;
    // Walks the item's box of 120 by 30 from (10, 10). The bound of 30 painted pixels shows that
    // text was drawn without depending on the exact shapes of the letters.
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 130; ++x)
            ink += image.pixelColor(x, y).alpha() != 0;
    EXPECT_GT(ink, 30);
    // Must stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(text->linkAreas().size(), 1);
    EXPECT_EQ(text->linkAreas()[0].target, "go");
    // These calls repeat the values set above, and the rotation of 0 matches a sprite that was
    // never rotated. None of them may discard the rendered text; the one point more that follows
    // must.
    text->setText("<link target=go>Go</link> on");
    text->setPointSize(14);
    text->setFontId(1);
    text->setColor(Qt::darkBlue);
    text->setTextFlags(0x11);
    text->setTextRotation(0);
    EXPECT_TRUE(text->isRendered());
    text->setPointSize(15);
    EXPECT_FALSE(text->isRendered());
}

// A token renders again only when its scale really changes.
TEST_F(SpriteKindsTest, ATokenRescalesFromItsNaturalSize)
{
    HVTokenSprite token(mContainer.get(), nullptr, 0, "shield");
    token.setPixmapName("crest", HVPixmapFactory::kGeneralImage, false);
    // Half of 30 by 20 is 15 by 10, and the token reports it before it is drawn.
    token.setScale(0.5);
    EXPECT_EQ(QSize(token.getWidth(), token.getHeight()), QSize(15, 10));
    EXPECT_EQ(token.rtti(), 1006);
    EXPECT_EQ(token.tokenName(), "shield");
    token.placeAt(0, 5, 5, 0);
    renderCanvas();
    ASSERT_TRUE(token.isRendered());
    // At 0.5005 the width would be 15.015, still 15 whole pixels, and the token treats this as no
    // change.
    for (const double same : {0.5, 0.5005}) {
        token.setScale(same);
        EXPECT_TRUE(token.isRendered()) << same;
    }
    token.setScale(1.0);
    EXPECT_FALSE(token.isRendered());
    const QImage image = renderCanvas();
    EXPECT_EQ(QSize(token.getWidth(), token.getHeight()), QSize(30, 20));
    // Scaled from the picture and not from the smaller rendering, the token at (5, 5) is 30 by 20
    // again and ends at (34, 24).
    EXPECT_EQ(image.pixelColor(34, 24), kPicture);
}

// What the view shows on screen, read at a point of the canvas.
TEST_F(SpriteKindsTest, ACanvasBackgroundIsAColourOrAPictureWithALayerOverIt)
{
    mContainer->resize(320, 120);
    mContainer->show();
    QCoreApplication::processEvents();
    QWidget* viewport = mContainer->getCanvasView()->viewport();
    // The point read below, (31, 33), must lie inside the viewport, or the grabbed image would
    // have no such pixel.
    ASSERT_GT(viewport->width(), 40);
    ASSERT_GT(viewport->height(), 40);
    // grab paints the viewport anew at each call, so a changed background shows without waiting
    // for a repaint event.
    const auto shown = [viewport] { return viewport->grab().toImage().pixelColor(31, 33); };
    mContainer->setBackgroundColor(Qt::green);
    EXPECT_EQ(shown(), QColor(Qt::green));
    mContainer->setBackground("ground", HVPixmapFactory::kGeneralImage);
    EXPECT_EQ(shown(), kGround);
    // Each step covers the one before: the picture hides the colour and the layer hides the
    // picture. Both are far smaller than the distance to the point read, so they have to be
    // repeated to reach it.
    mContainer->setBackgroundLayer("layer", HVPixmapFactory::kGeneralImage);
    EXPECT_EQ(shown(), kLayer);
    EXPECT_EQ(mContainer->getCanvas()->backgroundLayer().size(), QSize(2, 2));
}

TEST_F(SpriteKindsTest, TheStyleLaysParchmentUnderACanvas)
{
    // The parchment is a skin picture, so a skin store must be written and registered before the
    // style asks for it. The directory has to exist before the store is written into it.
    QDir(QString::fromStdString(mPictures->path())).mkpath("odbs");
    writePictureStore(mPictures->path() + "/odbs/_Generic", {{"parchment", {{8, 8}, kParchment}}});
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_Generic", HVPixmapFactory::kSkinImage));
    HVStyle style;
    style.setCanvasParchment(mContainer.get());
    // The point lies well beyond one 8 by 8 parchment, so the picture must be repeated over the
    // canvas.
    EXPECT_EQ(renderCanvas().pixelColor(100, 50), kParchment);
}

TEST_F(SpriteKindsTest, APileStandsOnItsFrameWithoutScrollBars)
{
    QDir(QString::fromStdString(mPictures->path())).mkpath("odbs");
    std::map<std::string, SolidPicture> frame;
    // The frame is put together from eight border pieces and a fill, all in one colour here.
    for (const char* name : {"ul", "ur", "ll", "lr", "top", "left", "bottom", "right", "fill"})
        frame[std::string("skirm_") + name] = {{4, 4}, kSkirm};
    writePictureStore(mPictures->path() + "/odbs/_Generic", frame);
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_Generic", HVPixmapFactory::kSkinImage));
    HVPileCanvasContainer pile(nullptr);
    pile.buildCanvas();
    // Asks for more than the pile allows; the last check finds the scale at 1.
    pile.setScale(2.0f);
    pile.resize(120, 80);
    pile.show();
    // Two rounds, so that work queued while the first one runs gets its turn as well.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(pile.getCanvasView()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(pile.getCanvasView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    HVPixmapSprite* background = pile.backgroundSprite();
    ASSERT_NE(background, nullptr);
    // This is far below the -1000 that a view's backdrop gets.
    EXPECT_EQ(background->zValue(), -10000);
    EXPECT_EQ(QSize(background->getWidth(), background->getHeight()), QSize(120, 80));
    // The middle of the 120 by 80 background, away from the 4-pixel border pieces, so it shows the
    // fill.
    EXPECT_EQ(background->getPixmap().toImage().pixelColor(60, 40), kSkirm);
    // The game container's clamp.
    EXPECT_FLOAT_EQ(pile.getScale(), 1.0f);
}

TEST_F(SpriteKindsTest, ACentredBackdropFollowsTheViewsSize)
{
    // Set before the container gets its size and is shown, so the backdrop has to be moved when
    // the view is resized.
    mContainer->setBackdrop("crest", true, false);
    HVPixmapSprite* backdrop = mContainer->getCanvasView()->backdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->zValue(), -1000.0);
    EXPECT_EQ(backdrop->getElementIndex(), -1);
    mContainer->resize(200, 100);
    mContainer->show();
    QCoreApplication::processEvents();
    // The view's real size is read, as it need not equal the container's. In a view of exactly 200
    // by 100 the 30 by 20 crest would stand at (85, 40).
    const QSize view = mContainer->getCanvasView()->size();
    EXPECT_EQ(QPoint(backdrop->getX(), backdrop->getY()), QPoint((view.width() - 30) / 2, (view.height() - 20) / 2));
    EXPECT_TRUE(backdrop->isVisible());
}

} // namespace
