/*
 * Checks the list that names a unit, its statuses and its modification cards, or the galaxy's
 * cards when the ID is 0. The fixture puts one unit on a board, defines the two status archetypes
 * and connects a list to the board's data source. Tests then set keywords, children or card
 * properties and read the labels back by ID, text, colour and mark. The list rebuilds when its
 * unit emits modificationsUpdated(), so tests that change a unit after selecting it emit that
 * signal themselves.
 */
#include "../kernel/boardfixture.h"

#include "client/kernel/vxplaymatentity.h"
#include "client/widgets/vxmodificationlabel.h"
#include "client/widgets/vxmodificationlist.h"
#include "common/game/containmenttype.h"
#include "common/all/datadirectory.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "testsupport/inkrect.h"
#include "testsupport/messagecapture.h"
#include "testsupport/picturestore.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/values.h"

#include <QDir>
#include <QPixmapCache>
#include <QTest>

namespace {

// A unit of seat 1 on the board with the status archetypes known; cards of
// seat 1 wear green.
class ModificationListTest : public BoardTest
{
protected:
    // The set of the status archetypes 100001136 and 100001226.
    static constexpr int kStatusSet = 100;

    void SetUp() override
    {
        BoardTest::SetUp();
        // The archetype's ID joins set and number: set 100 and number 1136 give 100001136. The
        // list looks its statuses up under such fixed IDs, so both have to be defined before a
        // unit with those keywords is shown.
        mAlert = define(1136, {{Archetype::kTitleKey, stringValue("Alert")}}, kStatusSet);
        mDisrupted = define(1226, {{Archetype::kTitleKey, stringValue("Disrupted")}}, kStatusSet);
        mSource->createPlayer(900, 1);
        mUnitCard = addCard(1, define(300, {{Card::kCardTypeKey, integerValue(VXPlaymatBase::kEntityCardType)},
                                            {Archetype::kTitleKey, stringValue("Scout")}}));
        mUnitCard->setInPlay(true);
        mUnit = mSource->createEntity(mUnitCard->getElementID());
        mList = std::make_unique<VXModificationList>(nullptr, "relatedElementList");
        // The list finds cards and units through this source, so it is set before a test gives the
        // list an ID.
        mList->setDataSource(mSource.get());
        mList->resize(235, 200);
    }

    void TearDown() override
    {
        // The list goes while the board it reads from still exists. Widgets that were handed to
        // deleteLater() are then destroyed at once, as no event loop runs here to do it before the
        // board is torn down.
        mList.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BoardTest::TearDown();
    }

    // A modification card of seat 1 with the turns left.
    VXCard* addModification(const char* title, int duration, bool inPlay)
    {
        // The counter gives every card an archetype number of its own, 400, 401 and so on, so two
        // cards in one test never share a title.
        VXCard* card = addCard(1, define(400 + int(mDefined++),
                                         {{Card::kCardTypeKey, integerValue(VXCard::kModificationType)},
                                          {Archetype::kTitleKey, stringValue(title)}}));
        card->setInPlay(inPlay);
        // Without a duration the property stays unset, which the label has to report as 0.
        if (duration)
            card->setProperty(Card::kEnteredPlayValueKey, integerValue(duration));
        return card;
    }

    // A modification timed for turns, one lasting, one out of play.
    struct Entry
    {
        const char* title;
        int duration;
        bool inPlay;
    };
    static constexpr Entry kEntries[] = {{"Timed", 2, true}, {"Lasting", 0, true}, {"Gone", 0, false}};

    std::vector<int> labelIDs() const
    {
        std::vector<int> ids;
        for (VXModificationLabel* label : mList->getLabels())
            ids.push_back(label->getId());
        return ids;
    }

    int mAlert = 0;
    int mDisrupted = 0;
    int mDefined = 0;
    VXCard* mUnitCard = nullptr;
    VXPlaymatEntity* mUnit = nullptr;
    std::unique_ptr<VXModificationList> mList;
};

} // namespace

TEST_F(ModificationListTest, AUnitListsItselfItsStatusesOncePerCountAndItsChildren)
{
    // The list searches for these constants, so a mismatch with the fixture's archetypes would
    // make the comparison below meaningless.
    ASSERT_EQ(mAlert, VXPlaymatEntity::kAlertRelatedID);
    ASSERT_EQ(mDisrupted, VXPlaymatEntity::kDisruptedRelatedID);
    VXCard* child = addModification("Cloak", 0, true);
    // Alert stands between two Disrupted here, yet the list shows Alert first and then Disrupted
    // twice: the statuses have an order of their own, and each repeat of a keyword gets its own
    // label.
    mUnit->setProperty(VXPlaymatBase::kKeywordsKey,
                       integerListValue({VXPlaymatEntity::kDisruptedKeyword, VXPlaymatEntity::kAlertKeyword,
                                         VXPlaymatEntity::kDisruptedKeyword}));
    mUnit->setProperty(VXPlaymatEntity::kChildrenKey, integerListValue({child->getElementID()}));
    mList->setElementID(mUnitCard->getElementID());
    EXPECT_EQ(labelIDs(), (std::vector<int>{mUnitCard->getElementID(), mAlert, mDisrupted, mDisrupted,
                                            child->getElementID()}));
    const QList<VXModificationLabel*>& labels = mList->getLabels();
    EXPECT_EQ(labels[1]->text(), "Alert");
    EXPECT_EQ(labels[1]->textColor(), QColor(Qt::yellow));
    EXPECT_EQ(labels[4]->text(), "Cloak");
    EXPECT_EQ(labels[4]->textColor(), mSource->getPlayerColorForID(1));
    // A change of the unit rebuilds the list.
    mUnit->setProperty(VXPlaymatBase::kKeywordsKey, integerListValue({}));
    // Emitted by hand, so the test does not depend on setProperty() raising the signal.
    emit mUnit->modificationsUpdated();
    EXPECT_EQ(labelIDs(), (std::vector<int>{mUnitCard->getElementID(), child->getElementID()}));
}

// The fleet panel switches the list to the unit it selects: the list then
// follows that unit's changes.
TEST_F(ModificationListTest, TheListFollowsTheUnitItIsSwitchedTo)
{
    VXCard* otherCard = addCard(1, define(301, {{Card::kCardTypeKey, integerValue(VXPlaymatBase::kEntityCardType)},
                                                {Archetype::kTitleKey, stringValue("Cruiser")}}));
    otherCard->setInPlay(true);
    VXPlaymatEntity* other = mSource->createEntity(otherCard->getElementID());
    // Selected first so that there is a former unit to leave: its label must be gone after the
    // switch, not joined by the new one.
    mList->setEntity(mUnitCard->getElementID());
    mList->setEntity(otherCard->getElementID());
    EXPECT_EQ(labelIDs(), (std::vector<int>{otherCard->getElementID()}));
    other->setProperty(VXPlaymatBase::kKeywordsKey, integerListValue({VXPlaymatEntity::kAlertKeyword}));
    emit other->modificationsUpdated();
    EXPECT_EQ(labelIDs(), (std::vector<int>{otherCard->getElementID(), mAlert}));
}

TEST_F(ModificationListTest, DurationAndPlayStateOfACard)
{
    for (const Entry& entry : kEntries) {
        SCOPED_TRACE(entry.title);
        // Resets the list before each card, and last() then picks the label just added.
        mList->setElementID(0);
        VXCard* card = addModification(entry.title, entry.duration, entry.inPlay);
        mList->addModification(card->getElementID());
        VXModificationLabel* label = mList->getLabels().last();
        EXPECT_EQ(label->getDuration(), entry.duration);
        EXPECT_EQ(label->isMarked(), !entry.inPlay);
    }
}

// Drawn with the bundled faces: a card out of play is named in magenta, and
// only a card with turns left shows the clock at 190 and its turns at the
// right end of the text's rectangle, left of its 35 pixels.
TEST_F(ModificationListTest, AMarkedEntryIsMagentaAndATimedOneShowsItsClockAndTurns)
{
    // The fonts are loaded from the bundled stores first, before the temporary directory with the
    // generated clock picture comes into play.
    setDataDirectory(VEXHALL_BUNDLED_STORES);
    HVTextEngine::instance()->initialize();
    ASSERT_TRUE(HVTextEngine::instance()->hasFontStore());
    const QColor clockColour(0, 200, 200);
    {
        TemporaryDataDirectory pictures;
        QDir(QString::fromStdString(pictures.path())).mkpath("odbs");
        writePictureStore(pictures.path() + "/odbs/clocks", {{"duration_clock", {{12, 12}, clockColour}}});
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("clocks", HVPixmapFactory::kGeneralImage));
        for (const Entry& entry : kEntries) {
            SCOPED_TRACE(entry.title);
            mList->setElementID(0);
            mList->addModification(addModification(entry.title, entry.duration, entry.inPlay)->getElementID());
            VXModificationLabel* label = mList->getLabels().last();
            label->resize(235, 20);
            const QImage shown = label->grab().toImage();
            const bool timed = entry.duration != 0;
            // Reads the middle of the 12-pixel clock. Comparing with timed checks both ways: the
            // clock must show for "Timed" and be missing for the other two.
            EXPECT_EQ(QColor(shown.pixel(VXModificationLabel::kClockLeft + 6, 6)) == clockColour, timed);
            // The turns' digit, between the clock and the rectangle's end.
            const QRect turns(VXModificationLabel::kClockLeft + 12, 0, 235 - 15 - (VXModificationLabel::kClockLeft + 12),
                              18);
            // With the clock at 190 the area starts at 202 and is 235 - 15 - 202 = 18 pixels wide,
            // so it ends at column 219 and leaves the clock itself out.
            EXPECT_EQ(!inkAgainstCorner(shown.copy(turns)).isEmpty(), timed);
            // Counts pure magenta only. Smoothed edges of the letters do not match, so one full
            // pixel is enough to prove the colour. The clock's columns are left out.
            int magenta = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < VXModificationLabel::kClockLeft; ++x)
                    magenta += QColor(shown.pixel(x, y)) == QColor(Qt::magenta);
            EXPECT_EQ(magenta > 0, !entry.inPlay) << magenta;
        }
    }
    // These objects are shared by the whole process, so they are dropped to keep the fonts and the
    // clock picture out of later tests.
    HVTextEngine::deleteInstance();
    HVPixmapFactory::deleteInstance();
    QPixmapCache::clear();
}

TEST_F(ModificationListTest, AnIDWithoutCardAddsNothingAndSaysSo)
{
    // Has to exist before the call, or the message would go by unrecorded.
    MessageCapture messages;
    mList->addModification(987654);
    EXPECT_TRUE(mList->getLabels().isEmpty());
    EXPECT_TRUE(messages.contains("Got an invalid card 987654 in addModification()"));
}

TEST_F(ModificationListTest, AClickSelectsOneEntryAndAClickBelowDeselectsAll)
{
    mUnit->setProperty(VXPlaymatBase::kKeywordsKey,
                       integerListValue({VXPlaymatEntity::kAlertKeyword, VXPlaymatEntity::kDisruptedKeyword}));
    mList->setElementID(mUnitCard->getElementID());
    // The clicks below rely on real label positions, so the list is shown and exposed before any
    // geometry is read.
    mList->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mList.get()));
    const QList<VXModificationLabel*> labels = mList->getLabels();
    ASSERT_EQ(labels.size(), 3);
    QTest::mouseClick(labels[1], Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_FALSE(labels[0]->isSelected());
    EXPECT_TRUE(labels[1]->isSelected());
    // darker(300) divides the brightness by three, which takes yellow from 255 to 85.
    EXPECT_EQ(labels[1]->textColor(), QColor(Qt::yellow).darker(300));
    EXPECT_EQ(labels[1]->palette().color(labels[1]->backgroundRole()), QColor("#B0C8E1"));
    QWidget* contents = mList->widget();
    const QPoint below(10, labels.last()->geometry().bottom() + 20);
    // Makes sure the point still lies on the contents widget. Further down, the click would miss
    // the empty area it is meant to hit.
    ASSERT_LT(below.y(), contents->height());
    QTest::mouseClick(contents, Qt::LeftButton, {}, below);
    for (VXModificationLabel* label : labels)
        EXPECT_FALSE(label->isSelected());
    EXPECT_EQ(labels[1]->textColor(), QColor(Qt::yellow));
}

TEST_F(ModificationListTest, TheGalaxyListsItsModificationAndMarkerCards)
{
    VXCard* galaxy = addCard(0, define(600, {{Archetype::kTitleKey, stringValue("Galaxy")}}));
    mGame->setGalaxyID(galaxy->getElementID());
    VXCard* modification = addModification("Nebula", 0, true);
    VXCard* marker = addCard(1, define(601, {{Card::kCardTypeKey, integerValue(VXCard::kMarkerType)}}));
    VXCard* other = addCard(1, define(602, {{Card::kCardTypeKey, integerValue(VXPlaymatBase::kEntityCardType)}}));
    // All three cards are moved to the galaxy, so the entity card can be missing from the list
    // only because of its type.
    for (VXCard* card : {modification, marker, other})
        card->moveTo(galaxy, kBorneContainmentType);
    // Unlike a unit, the galaxy gets no label of its own: just the modification and the marker are
    // listed.
    mList->setElementID(0);
    EXPECT_EQ(labelIDs(), (std::vector<int>{modification->getElementID(), marker->getElementID()}));
}
