/*
 * Drives the star map with numbered game messages and checks what its systems, frame sprites and
 * corner summary then show. Each test starts from a map holding system 5, posts further messages
 * or emits a signal of the map source, and reads the result back through sprites, tool tip text or
 * rendered pixels. Messages address systems by number, so the order of posts matters: a system has
 * to be created before a later message can change it. Pictures registered by the summary tests
 * outlive them in a process-wide factory and are cleared at the end.
 */
#include "boardmap.h"

#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymatsprite.h"
#include "client/kernel/vxplaymatsummary.h"
#include "rules/game/vxplayer.h"
#include "common/kernel/hvmimesourcefactory.h"
#include "common/widgets/hvcanvassprite.h"
#include "common/widgets/hvnumbersprite.h"
#include "common/widgets/hvpixmapsprite.h"
#include "testsupport/itemmark.h"
#include "testsupport/messagecapture.h"

namespace {

class PlaymatNodeTest : public BoardMapTest
{
protected:
    // The base set-up has to run first, since the game and map source are used right after it.
    // System 5 is created by its message and laid out before its node is looked up, and the signal
    // is connected last, so the recorded list holds only what a test itself causes.
    void SetUp() override
    {
        BoardMapTest::SetUp();
        post(96, 1);
        post(102, mGame->getPlayer(1)->getHolderCard()->getElementID(), 1, "Ann", "human");
        post(20015, 5, "Ardent", "planet_0", 0, 0, 20003);
        mSource->performLayout();
        mNode = mSource->getStarSystem(5);
        QObject::connect(mNode, &VXPlaymatNode::buildPointsSet,
                         [this](int value, bool highlight) { mBuildPoints.emplace_back(value, highlight); });
    }

    // Fetched once for system 5 and kept for the whole test, even when a later message creates
    // system 5 again.
    VXPlaymatNode* mNode = nullptr;
    // One entry per signal received, in order: the new value and its highlight flag.
    std::vector<std::pair<int, bool>> mBuildPoints;
};

} // namespace

TEST_F(PlaymatNodeTest, BuildPointsShowOnThePictureAndSignalOnlyChanges)
{
    // The sprite is expected to exist before there are points to show. It is hidden and shown, not
    // made anew, so this one pointer serves the whole test.
    HVNumberSprite* number = mNode->getBuildPointsSprite();
    ASSERT_NE(number, nullptr);
    EXPECT_FALSE(number->isVisible());
    post(20020, 5, 4, true);
    EXPECT_TRUE(number->isVisible());
    EXPECT_EQ(number->value(), 4);
    EXPECT_EQ(number->zValue(), 12);
    // The number is centred on the system: its top left corner lies half its width and height, in
    // whole pixels, before the system's position.
    EXPECT_EQ(number->pos().toPoint(), mNode->getPosition() - QPoint(number->getWidth() / 2, number->getHeight() / 2));
    // Three cases for the signal: a repeated 4 emits nothing, a message for system 6 does not
    // reach this node, and 0 both hides the number and is signalled. Two entries remain from four
    // posts.
    post(20020, 5, 4, true);
    post(20020, 6, 9, false);
    post(20020, 5, 0, false);
    EXPECT_FALSE(number->isVisible());
    EXPECT_EQ((mBuildPoints), (std::vector<std::pair<int, bool>>{{4, true}, {0, false}}));
}

TEST_F(PlaymatNodeTest, TheToolTipListsTypeControllerPointsArtifactsAndTheViewersQueue)
{
    // The controller's name is shown as the player wrote it, not as markup.
    post(102, mGame->getPlayer(1)->getHolderCard()->getElementID(), 1, "Ann <b>", "human");
    post(20023, 5, 1);
    post(20024, 5, 1);
    post(20021, 5, 2);
    post(20020, 5, 3, false);
    post(20022, 5, 1);
    // Four numbers go in, but only 20003 and 20005 count as artifact techs. They keep their
    // relative order, which is also the order of the two icons in the tip.
    post(20027, 5, IntegerList{20001, 20003, 20007, 20005});
    EXPECT_EQ(mNode->getArtifactTechs(), (IntegerList{20003, 20005}));
    post(104, 5, 24034, 2);
    post(104, 5, 24031, 1);
    const QString text = mNode->getInfoText(0);
    // The whole string is compared, so the mix of line breaks and <br> tags, the space after the
    // last icon and the queue order all count. The queue reads in the order it was posted.
    EXPECT_EQ(text, "<font size=\"16\">Ardent</font>\nIndustrial Planet\nController: Ann &lt;b&gt;<br>"
                    "Build Points: 3 (+2 per turn)\nDestiny per turn: 1\nArtifacts: "
                    "<img src=\"small_icon_mind\" offset=\"2\"> <img src=\"small_icon_entropy\" offset=\"2\"> \n"
                    "\nProducing:\n2 Scout(s)\n1 Bomber(s)");
    // Blockaded, and a system of a player without panel lists no queue.
    post(20016, 5, true);
    post(20024, 5, 4);
    const QString other = mNode->getInfoText(0);

    EXPECT_NE(other.indexOf("Controller: Uncontrolled<br>Blockaded\n"), -1) << other.toStdString();
    EXPECT_EQ(other.indexOf("Producing"), -1);
    // The seat of the council shows its name alone.
    post(20015, 6, "Vex", "planet_1", 10, 10, 20005);
    EXPECT_EQ(mSource->getStarSystem(6)->getInfoText(0), "<font size=\"16\">Vex</font>");
}

TEST_F(PlaymatNodeTest, AHomeworldNamesItsOwnersRace)
{
    post(20015, 7, "Home", "planet_1", 10, 10, 20013);
    VXPlaymatNode* home = mSource->getStarSystem(7);
    // The owner is given as the element ID of the player's holder card, not as player number 1.
    home->setOwnerID(mGame->getPlayer(1)->getHolderCard()->getElementID());
    EXPECT_EQ(home->getSystemTypeName(), "Human Homeworld");
    // Capturing has to begin before the unknown owner is set, so that the warning about it is
    // caught.
    MessageCapture messages;
    home->setOwnerID(424242);
    // With no player found there is no race to insert, so the placeholder stays in the name.
    EXPECT_EQ(home->getSystemTypeName(), "%1 Homeworld");
    EXPECT_TRUE(messages.contains("VXPlaymatNode: got null player for player ID 424242"));
    // The tip keeps that marker: the build points fill their own line only.
    post(20021, 7, 2);
    // The value 3 would betray a tip that is filled in after the type name is inserted:
    // QString::arg replaces the lowest marker it finds, so the leftover %1 would swallow the
    // number meant for the build points line.
    post(20020, 7, 3, false);
    const QString tip = home->getInfoText(0);
    EXPECT_NE(tip.indexOf("\n%1 Homeworld\n"), -1) << tip.toStdString();
    EXPECT_NE(tip.indexOf("Build Points: 3 (+2 per turn if held)\n"), -1) << tip.toStdString();
    // A player's home planet, which the map shows as an industrial planet,
    // is named as that player's home world; another industrial planet, and
    // a home planet of another type, keep their type's name.
    post(20015, 8, "Rock", "planet_1", 10, 10, 20003);
    post(20015, 9, "Mill", "planet_1", 10, 10, 20003);
    post(20015, 10, "Dust", "planet_1", 10, 10, 20004);
    dynamic_cast<VXPlayer*>(mGame->getPlayer(1))->setHomePlanet(8);
    dynamic_cast<VXPlayer*>(mGame->getPlayer(2))->setHomePlanet(10);
    // Two conditions must both hold. System 8 is of type 20003 and is player 1's home; 9 has the
    // type but is nobody's home; 10 is player 2's home but has another type.
    EXPECT_EQ(mSource->getStarSystem(8)->getSystemTypeName(), "Human Homeworld");
    EXPECT_EQ(mSource->getStarSystem(9)->getSystemTypeName(), "Industrial Planet");
    EXPECT_EQ(mSource->getStarSystem(10)->getSystemTypeName(), "Barren Planet");
}

// A system yields its production and culture whole while held and free,
// half of each (rounded down) while blockaded and nothing while nobody holds
// it: its tip says which on the two lines.
TEST_F(PlaymatNodeTest, TheTipTellsWhatABlockadedOrUnheldSystemYields)
{
    // Odd yields make the rounding visible: halving 5 gives 2 and halving 3 gives 1. The stored 4
    // points are a stock, not a yield, and stay 4 in every row.
    post(20021, 5, 5);
    post(20020, 5, 4, false);
    post(20022, 5, 3);
    // Being unheld outweighs a blockade: the fourth row expects the full yields marked "if held",
    // with no halving. The neutral seat counts as nobody, though it has a player ID of its own.
    const struct
    {
        const char* name;
        int controller;
        bool blockaded;
        const char* lines;
    } cases[] = {
        {"held", 1, false, "Build Points: 4 (+5 per turn)\nDestiny per turn: 3\n"},
        {"blockaded", 1, true, "Build Points: 4 (+2 per turn, halved)\nDestiny per turn: 1, halved\n"},
        {"nobody's", 4, false, "Build Points: 4 (+5 per turn if held)\nDestiny per turn: 3 if held\n"},
        {"nobody's, blockaded", 4, true, "Build Points: 4 (+5 per turn if held)\nDestiny per turn: 3 if held\n"},
        {"the neutral seat's", mGame->getNeutralPlayer()->getPlayerID(), false,
         "Build Points: 4 (+5 per turn if held)\nDestiny per turn: 3 if held\n"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Controller and blockade are both posted for every row, so no row inherits state from the
        // one before.
        post(20024, 5, entry.controller);
        post(20016, 5, entry.blockaded);
        const QString tip = mNode->getInfoText(0);
        // Both lines are searched as one piece including the final line break, so they must be
        // adjacent and carry no extra ending.
        EXPECT_NE(tip.indexOf(entry.lines), -1) << tip.toStdString();
    }
}

TEST_F(PlaymatNodeTest, ANewSystemTypeRedrawsThePicture)
{
    // The mark tells the present sprite from a successor. An unmarked sprite afterwards means it
    // was replaced, and no marked item on the scene means the old one was taken off it.
    itemmark::mark(mNode->getSprite());
    post(20066, 5, 20007, "planet_2");
    EXPECT_EQ(mNode->getSystemType(), 20007);
    EXPECT_EQ(mNode->getImageName(), "planet_2");
    EXPECT_NEAR(mNode->getScale(), 0.77, 1e-9);
    EXPECT_FALSE(itemmark::isMarked(mNode->getSprite()));
    EXPECT_FALSE(itemmark::anyMarkedStandsOn(mNode->getSprite()->scene()));
    EXPECT_EQ(pixelAt(renderView(), mNode->getPosition() + QPoint(-12, -12)), skin::kStar[2]);
}

// A system created again with another picture of the same scale shows the
// new picture, on a sprite made for it.
TEST_F(PlaymatNodeTest, ANewPictureNameShowsTheNewPicture)
{
    // Confirms the first picture's colour at the sampled point, so that the later colour proves a
    // change.
    EXPECT_EQ(pixelAt(renderView(), mNode->getPosition() + QPoint(-12, -12)), skin::kStar[0]);
    itemmark::mark(mNode->getSprite());
    // Only the picture name differs from the message in SetUp; type and position are equal, so
    // neither can be what causes the new sprite.
    post(20015, 5, "Ardent", "planet_2", 0, 0, 20003);
    mSource->performLayout();
    EXPECT_EQ(mNode->getImageName(), "planet_2");
    EXPECT_FALSE(itemmark::isMarked(mNode->getSprite()));
    EXPECT_FALSE(itemmark::anyMarkedStandsOn(mNode->getSprite()->scene()));
    EXPECT_EQ(pixelAt(renderView(), mNode->getPosition() + QPoint(-12, -12)), skin::kStar[2]);
}

TEST_F(PlaymatNodeTest, NotLegalDropTargetsDimTheirTitles)
{
    HVPixmapSprite* title = mNode->getTitleSprite();
    // Pixmaps are compared as images because QPixmap offers no comparison of its contents.
    const QImage lit = title->getPixmap().toImage();
    // The list holds the legal targets. System 5 is absent from it and dims; clearing the hints
    // must restore the title pixel for pixel, and a list naming 5 leaves it lit.
    emit mSource->setupDragAndDropHints(IntegerList{6});
    const QImage dimmed = title->getPixmap().toImage();
    EXPECT_NE(lit, dimmed);
    emit mSource->clearDragAndDropHints();
    EXPECT_EQ(title->getPixmap().toImage(), lit);
    emit mSource->setupDragAndDropHints(IntegerList{5});
    EXPECT_EQ(title->getPixmap().toImage(), lit);
}

TEST_F(PlaymatNodeTest, FrameSpritesTakeTheirFramesTextAndRotation)
{
    auto* shot = new VXPlaymatSprite(mSource.get(), "shot");
    mSource->registerPlaymatObject(shot);
    shot->setRotation(90);
    QPixmap frame(20, 10);
    frame.fill(Qt::red);
    shot->addFrame(0.0f, frame);
    auto* sprite = static_cast<HVCanvasSprite*>(shot->getSprite());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->zValue(), 80);
    // A single frame leaves nothing to animate, so the sprite is frozen; the second frame, added
    // below, releases it.
    EXPECT_TRUE(sprite->isFrozen());
    QPixmap shown;
    sprite->currentPixmap(shown);
    // The rotation of 90 is already set, yet the frame's own picture is unchanged: the turn shows
    // only in the sprite's extent.
    EXPECT_EQ(shown.toImage(), frame.toImage());
    shot->setText("7");
    shot->setTextColor(Qt::white);
    shot->addFrame(0.5f, frame);
    EXPECT_FALSE(sprite->isFrozen());
    EXPECT_EQ(sprite->frameCount(), 2);
    // Turned a quarter: the picture stands upright.
    shot->moveSprite(QPoint(100, 100), true);
    EXPECT_EQ(shot->getPosition(), QPoint(100, 100));
    // The right edge is inclusive, hence the + 1. The 20 by 10 frame, turned a quarter, is 10
    // wide.
    EXPECT_EQ(sprite->getRight() - sprite->getX() + 1, 10);

    // The text is written into the frames given after it, in its colour and
    // centred on the frame.
    auto* label = new VXPlaymatSprite(mSource.get(), "label");
    mSource->registerPlaymatObject(label);
    QPixmap plain(40, 40);
    plain.fill(Qt::red);
    label->setText("7");
    label->setTextColor(Qt::white);
    label->addFrame(0.0f, plain);
    auto* labelSprite = static_cast<HVCanvasSprite*>(label->getSprite());
    QPixmap written;
    ASSERT_TRUE(labelSprite->currentPixmap(written));
    const QImage image = written.toImage();
    ASSERT_NE(image, plain.toImage());
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The red ground has no green and white text has 255, so the threshold picks out the
            // text and drops its faint edge pixels. Uniting with the initially null rectangle
            // simply yields the first pixel found.
            if (image.pixelColor(x, y).green() > 200)
                ink |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(ink.isEmpty()) << "no text in the text's colour";
    // In a frame of 40 pixels numbered 0 to 39, the integer centre is 19. The margin of 3 allows
    // for the glyph's uneven shape.
    EXPECT_LE(std::abs(ink.center().x() - 19), 3) << ink.x() << "," << ink.width();
    EXPECT_LE(std::abs(ink.center().y() - 19), 3) << ink.y() << "," << ink.height();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(PlaymatNodeTest, TheSummaryShowsTheGalaxysModificationsAndStopsAtAnInvalidCard)
{
    const int modification = define(80, {{Card::kCardTypeKey, integerValue(20013)}});
    VXCard* card = addCard(0, modification);
    card->moveTo(mGalaxy, kBorneContainmentType);
    std::string imageName;
    // Called for the picture name it writes into its argument. The picture is registered under
    // that name before the summary is told to update, so the icon can find it.
    card->getModifierText(imageName);
    HVMimeSourceFactory::setPixmap(QString::fromStdString("small_" + imageName), QPixmap(8, 8));
    post(20057, 0);
    VXPlaymatSummary* summary = mSource->getSummary();
    ASSERT_EQ(summary->getModificationIcons().size(), 1);
    HVPixmapSprite* icon = summary->getModificationIcons()[0];
    EXPECT_EQ(icon->getElementIndex(), card->getElementID());
    // The registered picture is 8 pixels wide, so the icon is scaled up to 24.
    EXPECT_EQ(icon->getWidth(), 24);
    EXPECT_EQ(icon->pos().toPoint(), viewOrigin() + QPoint(kViewWidth - 32, kViewHeight - 96));
    MessageCapture messages;
    post(112, IntegerList{card->getElementID()}, 0);
    EXPECT_EQ(summary->getAbilityIcons().size(), 0);
    // The valid card stands on both sides of the unknown 999. Stopping there gives one icon;
    // merely skipping it would give two.
    emit mSource->activatedAbilitiesUpdated(IntegerList{card->getElementID(), 999, card->getElementID()});
    EXPECT_EQ(summary->getAbilityIcons().size(), 1);
    EXPECT_TRUE(messages.contains("Got an invalid card 999 in handleActivatedAbilitiesUpdated"));
    // The process-wide picture goes again.
    HVMimeSourceFactory::setPixmap(QString::fromStdString("small_" + imageName), QPixmap());
}

// Modification icons stand in columns of 12 from the bottom up, a column
// further left once one would pass 200 pixels from the top; ability icons
// in rows of 16 from the right, a row further up once one would pass 300
// pixels from the left.
TEST_F(PlaymatNodeTest, TheSummarysIconsWrapIntoNewColumnsAndRows)
{
    const int modification = define(81, {{Card::kCardTypeKey, integerValue(20013)}});
    IntegerList abilities;
    std::string imageName;
    // Seventeen cards are one more than a row of 16 ability icons and five more than a column of
    // 12 modifications, so both arrangements wrap.
    for (int i = 0; i < 17; ++i) {
        VXCard* card = addCard(0, modification);
        card->moveTo(mGalaxy, kBorneContainmentType);
        card->getModifierText(imageName);
        abilities.push_back(card->getElementID());
    }
    // All the cards share one definition, so the name left by the last one serves them all.
    HVMimeSourceFactory::setPixmap(QString::fromStdString("small_" + imageName), QPixmap(8, 8));
    post(20057, 0);
    emit mSource->activatedAbilitiesUpdated(abilities);
    VXPlaymatSummary* summary = mSource->getSummary();
    const QList<HVPixmapSprite*> modifications = summary->getModificationIcons();
    const QList<HVPixmapSprite*> shown = summary->getAbilityIcons();
    ASSERT_EQ(modifications.size(), 17);
    ASSERT_EQ(shown.size(), 17);
    const QPoint o = viewOrigin();
    // Icons are 26 pixels apart. A thirteenth in this column would stand at kViewHeight - 96 -
    // 312, too near the top, so it starts again at the bottom, 32 pixels further left. The wrap
    // points depend on the view's size.
    EXPECT_EQ(modifications[11]->pos().toPoint(), o + QPoint(kViewWidth - 32, kViewHeight - 96 - 11 * 26));
    EXPECT_EQ(modifications[12]->pos().toPoint(), o + QPoint(kViewWidth - 64, kViewHeight - 96));
    // The sixteenth icon stands 390 pixels left of the first; the next returns to the right end,
    // 32 pixels higher.
    EXPECT_EQ(shown[15]->pos().toPoint(), o + QPoint(kViewWidth - 106 - 15 * 26, kViewHeight - 32));
    EXPECT_EQ(shown[16]->pos().toPoint(), o + QPoint(kViewWidth - 106, kViewHeight - 64));
    HVMimeSourceFactory::setPixmap(QString::fromStdString("small_" + imageName), QPixmap());
}
