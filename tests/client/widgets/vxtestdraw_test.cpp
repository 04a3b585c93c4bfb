/*
 * Drives the test-draw dialog through real mouse clicks and checks the hand, the draw pile, the
 * sounds and the warnings that follow. The fixture fills a ten-card catalog, and each test calls
 * open() with the number of cards its deck should hold. Hands are read back as archetype ids from
 * the dialog's data source, so they can be compared with the deck and the pile. Settings, sound
 * recorder and fixed clock have to be in place before open(), because opening already deals a
 * hand.
 */
#include "client/widgets/vxtestdraw.h"
#include "common/all/clock.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "deckdialogs.h"
#include "testsupport/soundrecorder.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class GameTestDrawTest : public DeckDialogTest
{
protected:
    void SetUp() override
    {
        DeckDialogTest::SetUp();
        // Ids 31 to 40 under one name: the cards are told apart by id alone.
        for (int number = 1; number <= 10; ++number)
            mCards.push_back(mCatalog.add({1, 30 + number, "Frigate"}));
    }
    void TearDown() override
    {
        // The pointer is null if a test has already deleted the dialog, and deleting null does
        // nothing. The system clock comes back for tests that fixed it.
        delete mDialog.data();
        Clock::useSystemTime();
        DeckDialogTest::TearDown();
    }

    // The dialog as the deck builder opens it: frame, shown, then the deck.
    void open(int cards)
    {
        mDialog = new VXTestDraw(nullptr, "testDraw");
        mDialog->buildFrame();
        mDialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mDialog));
        // At most 10 cards: a larger count would run past the end of mCards.
        mDialog->setDeckCards(std::vector<int>(mCards.begin(), mCards.begin() + cards));
        QCoreApplication::processEvents();
    }
    std::vector<int> hand() const
    {
        std::vector<int> ids;
        for (const HVCardRep* rep : mDialog->handDataSource()->topLevelReps())
            ids.push_back(rep->getArchetypeID());
        return ids;
    }
    void click(const char* name)
    {
        HVPushButton* button = mDialog->findChild<HVPushButton*>(name);
        // A failed assertion leaves only this helper, not the calling test.
        ASSERT_NE(button, nullptr) << name;

        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
    }
    // The buttons click as they are pressed; the shuffles are counted apart.
    static long shuffles(const SoundRecorder& sounds)
    {
        return std::count(sounds.played.begin(), sounds.played.end(), HVSoundService::kShuffle);
    }
    static std::vector<int> sorted(std::vector<int> ids)
    {
        // Sorts its own copy, so callers can compare contents while the dealt order stays
        // untouched.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::vector<int> mCards;
    QPointer<VXTestDraw> mDialog;
};

TEST_F(GameTestDrawTest, TheCardSizeSettingPicksTheGameSizes)
{
    const struct {
        int setting;
        float scale;
        QSize size;
    } cases[] = {{0, 1.0f, {730, 305}},
                 {1, 0.5f, {390, 220}},
                 {2, 0.75f, {600, 255}},
                 {3, 1.0f, {730, 305}},
                 {9, 0.33f, {550, 245}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.setting);
        // 0: nothing stored yet, which reads as the game's default 3.
        if (each.setting != 0)
            HVSettings::instance()->writeAccountEntry(HVTestDraw::kCardSizeKey, each.setting);
        // An empty deck is enough here, since only the window size and scale are checked.
        open(0);
        closeErrors();
        EXPECT_EQ(mDialog->size(), each.size);
        EXPECT_FLOAT_EQ(mDialog->handView()->getScale(), each.scale);
        // Each case needs a fresh dialog opened after its setting is written. Deleting also clears
        // mDialog, so TearDown does not delete it twice.
        delete mDialog.data();
    }
}

TEST_F(GameTestDrawTest, TheBarHoldsShuffleAndDrawAndTheTableIsBlack)
{
    open(10);
    const struct {
        const char* name;
        const char* text;
    } buttons[] = {{"shuffleButton", "Shuffle & Redraw"}, {"drawButton", "Draw"}};
    for (const auto& each : buttons) {
        HVPushButton* button = mDialog->findChild<HVPushButton*>(each.name);
        ASSERT_NE(button, nullptr) << each.name;
        EXPECT_EQ(button->text(), each.text);
        EXPECT_TRUE(button->isVisible());
    }
    for (const char* platformButton : {"draw8Button", "redraw6Button", "reconcileButton"})
        EXPECT_EQ(mDialog->findChild<HVPushButton*>(platformButton), nullptr) << platformButton;
    // The hand fans out from the left: the bottom right corner is table.
    const QImage shot = mDialog->handView()->getCanvasView()->viewport()->grab().toImage();
    EXPECT_EQ(pixel(shot, shot.width() - 3, shot.height() - 3), QColor(Qt::black));
}

// Each shuffle plays the shuffle sound once; a single draw plays none.
TEST_F(GameTestDrawTest, TheDealIsSixAndDrawAddsOneFromTheTop)
{
    // Installed before opening so that the first deal's shuffle is recorded too.
    SoundRecorder* sounds = SoundRecorder::install();
    open(10);
    EXPECT_EQ(sounds->played, std::vector<int>{HVSoundService::kShuffle});
    EXPECT_EQ(hand().size(), 6u);
    EXPECT_EQ(mDialog->drawPile().size(), 4u);
    std::vector<int> all = hand();
    all.insert(all.end(), mDialog->drawPile().begin(), mDialog->drawPile().end());
    // Six in hand and four in the pile together make the ten of the deck, with none lost or
    // doubled.
    EXPECT_EQ(sorted(all), sorted(mDialog->deckCards()));
    // The top of the pile is its last element; it is read before the click, which takes it away.
    const int top = mDialog->drawPile().back();
    sounds->played.clear();
    click("drawButton");
    ASSERT_EQ(hand().size(), 7u);
    EXPECT_EQ(hand().back(), top);
    EXPECT_EQ(mDialog->drawPile().size(), 3u);
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(shuffles(*sounds), 0) << "the button's click alone";
    // A redraw starts again from the whole deck.
    click("shuffleButton");
    EXPECT_EQ(hand().size(), 6u);
    EXPECT_EQ(mDialog->drawPile().size(), 4u);
    // Counted since the clear above, so it covers both clicks: none from the draw, one from the
    // redraw.
    EXPECT_EQ(shuffles(*sounds), 1);
}

TEST_F(GameTestDrawTest, AFourCardDeckDealsFourAndWarnsAndDrawAddsNothing)
{
    open(4);
    // Sorted on both sides, because the deal shuffles the order.
    EXPECT_EQ(sorted(hand()), sorted(mDialog->deckCards()));
    EXPECT_EQ(errors(), QStringList{"No cards remain in your draw deck."});
    // Clears the warning from opening, so the one expected below can only come from the click.
    closeErrors();
    click("drawButton");
    EXPECT_EQ(hand().size(), 4u);
    EXPECT_EQ(errors(), QStringList{"No cards remain in your draw deck."});
}

TEST_F(GameTestDrawTest, AClickOnACardRemovesItFromTheHandOnly)
{
    open(10);
    const std::vector<int> pile = mDialog->drawPile();
    std::vector<int> kept = hand();
    HVDBCardDataSource* source = mDialog->handDataSource();
    // Sprites are looked up by element id, not by the archetype id that hand() returns.
    HVCanvasItem* sprite = source->spriteForElement(source->topLevelReps()[1]->getElementID());
    ASSERT_NE(sprite, nullptr);
    kept.erase(kept.begin() + 1);
    // Turns the sprite's scene position into the viewport coordinates the click needs.
    const QPoint centre = mDialog->handView()->getCanvasView()->mapFromScene(sprite->sceneBoundingRect().center());
    QTest::mouseClick(mDialog->handView()->getCanvasView()->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(hand(), kept);
    EXPECT_EQ(mDialog->drawPile(), pile);
}

// The shuffle follows the clock's whole seconds: redraws within one second
// deal the same hand, a redraw in the next second another.
TEST_F(GameTestDrawTest, RedrawsWithinOneSecondDealAlike)
{
    // 123 and 999 milliseconds fall in the same second, and 1000 more than the base starts the
    // next one.
    Clock::setFixedTime(1765800000123);
    open(10);
    const std::vector<int> first = hand();
    Clock::setFixedTime(1765800000999);
    click("shuffleButton");
    EXPECT_EQ(hand(), first);
    Clock::setFixedTime(1765800001000);
    click("shuffleButton");
    EXPECT_EQ(hand().size(), first.size());
    // Order counts in this comparison, so the same six cards dealt in another order also pass.
    EXPECT_NE(hand(), first);
}

} // namespace
