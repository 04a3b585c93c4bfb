#include "../kernel/boardfixture.h"

#include "client/kernel/vxplaymatentity.h"
#include "client/widgets/vxentitysprite.h"
#include "rules/game/vxplayer.h"
#include "common/kernel/hvdatasource.h"
#include "common/widgets/hvcanvascontainer.h"
#include "client/ui/vxgamescreen.h"
#include "common/kernel/hvmimesourcefactory.h"
#include "common/kernel/hvpixmapfactory.h"
#include "testsupport/contexttranslator.h"
#include "testsupport/picturestore.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/values.h"

#include <QDir>
#include <QImage>
#include <QPixmapCache>

namespace {

// The property texts a unit's owning data source gives, set by the test.
class PropertyTexts : public HVDataSource
{
public:
    PropertyTexts() : HVDataSource(nullptr) {}

    QString getElementText(int elementId, int key) override
    {
        const auto found = mTexts.find(key);
        return found == mTexts.end() ? QString() : found->second;
    }
    void dataChanged() override {}
    void getAllElementIDs(std::vector<int>& ids) override {}
    void getLayoutElementIDs(std::vector<int>& ids) override {}
    void getSpriteElementIDs(std::vector<int>& ids) override {}
    int cellAlignment(int key) override { return 0; }
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override { return nullptr; }
    void updateCanvasElement(int elementId, int key) override {}
    void fillTableCell(int row, int elementId, int key, bool rebuilding) override {}

    std::map<int, QString> mTexts;
};

const QColor kShield("#6ecff6");
const QColor kHull("#f68e55");

// Units of seat 1 drawn by sprites on a built canvas; no pictures are
// stored, so a sprite shows its own drawing only.
class EntitySpriteTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        mSource->createPlayer(900, 1);
        mContainer = std::make_unique<HVCanvasContainer>(nullptr);
        mContainer->buildCanvas();
        mContainer->setScale(1.0f);
    }

    void TearDown() override
    {
        mSprites.clear();
        mContainer.reset();
        // Pictures a test registered go with it.
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
        BoardTest::TearDown();
    }

    VXPlaymatEntity* unit(int cardType, Properties properties)
    {
        VXCard* card = addCard(1, define(300 + mDefined++, {{Card::kCardTypeKey, integerValue(cardType)}}));
        VXPlaymatEntity* entity = mSource->createEntity(card->getElementID());
        for (const auto& [key, value] : properties)
            entity->setProperty(key, value);
        return entity;
    }

    // The sprite's picture in the mode.
    QImage picture(VXPlaymatEntity* entity, int mode = 0, bool selected = false)
    {
        auto sprite = std::make_unique<VXEntitySprite>(mContainer.get(), nullptr, entity->getElementID());
        sprite->setSizeMode(mode);
        sprite->setGameDataSource(mSource.get());
        sprite->rescale();
        sprite->setSelected(selected);
        sprite->render();
        mPortraitX = sprite->getPortraitX();
        QImage image = sprite->getPixmap().toImage();
        mSprites.push_back(std::move(sprite));
        return image;
    }

    // The rows of the column that are of the colour.
    static int columnLength(const QImage& image, int x, const QColor& colour)
    {
        int length = 0;
        for (int y = 0; y < image.height(); ++y)
            length += QColor(image.pixel(x, y)) == colour;
        return length;
    }

    int mDefined = 0;
    int mPortraitX = 0;
    std::unique_ptr<HVCanvasContainer> mContainer;
    std::vector<std::unique_ptr<VXEntitySprite>> mSprites;
};

} // namespace

TEST_F(EntitySpriteTest, BarsShowWhatIsLeftOfShieldsAndHull)
{
    const struct
    {
        const char* name;
        int mode;
        int shields;
        int shieldsMax;
        int hull;
        int hullMax;
        int shieldLength;
        int hullLength;
        // Of the mode: the portrait's left edge and the bar area's bottom.
        int portraitX;
        int barBottom;
    } cases[] = {
        {"whole", 0, 4, 4, 5, 5, 46, 46, 9, 3 + 46 - 1},
        {"half shields, a fifth of the hull", 0, 2, 4, 1, 5, 23, 9, 9, 3 + 46 - 1},
        {"no maximum", 0, 0, 0, 0, 0, 0, 0, 9, 3 + 46 - 1},
        {"whole, medium", 1, 4, 4, 5, 5, 30, 30, 7, 1 + 30 - 1},
        {"half shields, a fifth of the hull, small", 2, 2, 4, 1, 5, 11, 4, 7, 1 + 22 - 1},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        VXPlaymatEntity* ship = unit(VXCard::kShipType, {{VXPlaymatEntity::kShieldsCurrentKey, integerValue(entry.shields)},
                                                         {VXPlaymatEntity::kShieldsMaxKey, integerValue(entry.shieldsMax)},
                                                         {VXPlaymatEntity::kHullCurrentKey, integerValue(entry.hull)},
                                                         {VXPlaymatEntity::kHullMaxKey, integerValue(entry.hullMax)}});
        const QImage image = picture(ship, entry.mode);
        EXPECT_EQ(mPortraitX, entry.portraitX);
        EXPECT_EQ(columnLength(image, 2, kShield), entry.shieldLength);
        EXPECT_EQ(columnLength(image, 5, kHull), entry.hullLength);
        // The bars rise from the bottom of the bar area.
        if (entry.hullLength > 0) {
            EXPECT_EQ(QColor(image.pixel(5, entry.barBottom)), kHull);
            EXPECT_NE(QColor(image.pixel(5, entry.barBottom + 1)), kHull);
        }
    }
}

TEST_F(EntitySpriteTest, APersonaHasNoBarsAndItsPortraitStartsFurtherLeft)
{
    const QImage image = picture(unit(VXCard::kPersonaType, {}));
    EXPECT_EQ(mPortraitX, 6);
    EXPECT_EQ(columnLength(image, 2, kShield), 0);
    EXPECT_EQ(columnLength(image, 5, kHull), 0);
    // The portrait's frame in blue.
    EXPECT_EQ(QColor(image.pixel(6, 20)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(5, 20)), QColor(Qt::black));
    const QImage medium = picture(unit(VXCard::kPersonaType, {}), 1);
    EXPECT_EQ(mPortraitX, 3);
    EXPECT_EQ(medium.size(), QSize(47, 45));
}

TEST_F(EntitySpriteTest, SelectedIsYellowAndTheInfluenceBoxNeedsInfluence)
{
    // The seats come before their cards: seat 1 and the neutral seat.
    mGame->addPlayer(new VXPlayer);
    auto* neutralSeat = new VXPlayer;
    neutralSeat->setNeutralPlayer(true);
    mGame->addPlayer(neutralSeat);
    VXPlaymatEntity* persona = unit(VXCard::kPersonaType, {});
    EXPECT_EQ(QColor(picture(persona, 0, true).pixel(60, 1)), QColor(Qt::yellow));
    const QImage plain = picture(persona);
    EXPECT_EQ(QColor(plain.pixel(60, 1)), QColor(Qt::black));
    // No box at influence 0: the portrait's frame stays whole at its top.
    EXPECT_EQ(QColor(plain.pixel(10, 3)), QColor(Qt::blue));
    persona->setProperty(VXPlaymatBase::kInfluenceKey, integerValue(3));
    const QImage boxed = picture(persona);
    const QColor owner = mSource->getPlayerColorForID(1);
    // The box of 17 by 12 at the portrait's left edge, outlined in the
    // controller's colour and black inside.
    EXPECT_EQ(QColor(boxed.pixel(6, 3)), owner);
    EXPECT_EQ(QColor(boxed.pixel(6 + 16, 3 + 11)), owner);
    EXPECT_EQ(QColor(boxed.pixel(8, 5)), QColor(Qt::black));

    // The controller is the one set, else the owner, whatever the unit's
    // Neutral keyword says of the colour it is shown in elsewhere.
    const int neutral = mSource->getNeutralPlayerID();
    ASSERT_NE(neutral, 0);
    ASSERT_NE(neutral, 1);
    mSource->createPlayer(901, neutral);
    const QColor neutralColour = mSource->getPlayerColorForID(neutral);
    ASSERT_NE(neutralColour, owner);
    const struct {
        const char* name;
        bool neutralKeyword;
        int controller;
        QColor outline;
    } cases[] = {
        {"a Neutral unit without a controller", true, -1, owner},
        {"a unit the neutral player controls", false, neutral, neutralColour},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        VXPlaymatEntity* entity =
            unit(VXCard::kPersonaType,
                 {{VXPlaymatBase::kInfluenceKey, integerValue(3)},
                  {VXPlaymatBase::kKeywordsKey,
                   integerListValue(each.neutralKeyword ? IntegerList{VXPlaymatBase::kNeutralKeyword} : IntegerList{})}});
        entity->setControllerID(each.controller);
        EXPECT_EQ(QColor(picture(entity).pixel(6, 3)), each.outline);
    }
}

TEST_F(EntitySpriteTest, ALongStatsLineTakesTheSmallerFont)
{
    const struct
    {
        int mode;
        const char* stats;
        int fontSize;
    } cases[] = {{0, "12 / 10 / 3", 9}, {0, "12 / 10 / 13", 8}, {1, "1 / 2 / 3", 8}, {1, "10 / 20 / 30", 7}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.stats);
        EXPECT_EQ(VXEntitySprite::statsFontSize(entry.mode, entry.stats), entry.fontSize);
    }
}

// Six badge names draw only four badges, stepped down beside the portrait
// by the badge's size and gap; the fifth badge's place stays black.
TEST_F(EntitySpriteTest, AtMostFourBadgesStandInAColumn)
{
    QPixmap badge(10, 10);
    badge.fill(Qt::red);
    HVMimeSourceFactory::setPixmap("small_100000080", badge);
    const IntegerList disrupted(6, VXPlaymatEntity::kDisruptedKeyword);
    VXPlaymatEntity* persona = unit(VXCard::kPersonaType, {{VXPlaymatBase::kKeywordsKey, integerListValue(disrupted)}});
    ASSERT_EQ(persona->getStatusImageNames().size(), 6);
    const QImage image = picture(persona);
    HVMimeSourceFactory::setPixmap("small_100000080", QPixmap());
    // Mode 0: badges of 10 pixels at x 56, from y 3, 2 pixels apart.
    for (int place = 0; place < 5; ++place) {
        const QColor expected = place < 4 ? QColor(Qt::red) : QColor(Qt::black);
        for (const QPoint& corner : {QPoint(56, 3 + place * 12), QPoint(65, 12 + place * 12)})
            EXPECT_EQ(QColor(image.pixel(corner)), expected) << place << " at " << corner.x() << "," << corner.y();
    }
}

// The Stationary marker stands over the portrait, shrunk into 8 x 8 in the
// smallest mode; the target marker stands at the portrait's corner while
// the board lists the unit as a card's target.
TEST_F(EntitySpriteTest, StationaryAndTargetMarkersStandOnThePortrait)
{
    const QColor noMove(20, 200, 20);
    const QColor target(200, 20, 200);
    TemporaryDataDirectory pictures;
    QDir(QString::fromStdString(pictures.path())).mkpath("odbs");
    writePictureStore(pictures.path() + "/odbs/markers",
                      {{"nomove", {{16, 16}, noMove}}, {"target", {{12, 12}, target}}});
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("markers", HVPixmapFactory::kGeneralImage));
    VXGameScreen screen(nullptr, "gameScreen");
    screen.setGameDataSource(mSource.get());
    const IntegerList stationary{VXPlaymatEntity::kStationaryKeyword};
    VXPlaymatEntity* moored = unit(VXCard::kShipType, {{VXPlaymatBase::kKeywordsKey, integerListValue(stationary)}});
    VXPlaymatEntity* aimedAt = unit(VXCard::kShipType, {});
    emit mSource->setCardTarget(9999, aimedAt->getElementID(), false);
    const struct
    {
        const char* name;
        VXPlaymatEntity* entity;
        int mode;
        // The marker's first and last pixel, from the portrait's left.
        QPoint first;
        QPoint last;
        QColor colour;
    } cases[] = {
        {"stationary, mode 0", moored, 0, {32, 4}, {47, 19}, noMove},
        {"stationary, mode 2", moored, 2, {16, 0}, {23, 7}, noMove},
        {"a card's target, mode 0", aimedAt, 0, {0, 3}, {11, 14}, target},
        {"a card's target, mode 1", aimedAt, 1, {0, 0}, {11, 11}, target},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QImage image = picture(entry.entity, entry.mode);
        const QPoint origin(mPortraitX, 0);
        EXPECT_EQ(QColor(image.pixel(origin + entry.first)), entry.colour);
        EXPECT_EQ(QColor(image.pixel(origin + entry.last)), entry.colour);
        EXPECT_NE(QColor(image.pixel(origin + entry.last + QPoint(1, 1))), entry.colour);
    }
    // Neither marker on a unit that is neither.
    const QImage plain = picture(unit(VXCard::kShipType, {}));
    EXPECT_NE(QColor(plain.pixel(mPortraitX + 32, 4)), noMove);
    EXPECT_NE(QColor(plain.pixel(mPortraitX, 3)), target);
}

TEST_F(EntitySpriteTest, TheTipListsTheValuesThatAreSet)
{
    PropertyTexts texts;
    texts.mTexts = {{1, "Lancer"}, {20650, "5"}, {20649, "5"},
                    {20656, "2"}, {20640, "0"}, {158, "<b>Eve</b> & \"co\""}};
    VXPlaymatEntity* ship = unit(VXCard::kShipType, {});
    VXEntitySprite sprite(mContainer.get(), &texts, ship->getElementID());
    sprite.setGameDataSource(mSource.get());
    sprite.rescale();
    const QString whole = "<font size=\"16\">Lancer</font><hr>\nHull: 5\nJump: 2\n\n<hr>Player: "
                          "&lt;b&gt;Eve&lt;/b&gt; & \"co\"";
    EXPECT_EQ(sprite.toolTipText(), whole);
    EXPECT_EQ(sprite.getText(), whole);
    texts.mTexts[20649] = "3";
    EXPECT_NE(sprite.toolTipText().indexOf("<hr>\nHull: 3(5)\nJump: 2"), -1);
    // The field names stand as they are in any language.
    ContextTranslator translator;
    EXPECT_NE(sprite.toolTipText().indexOf("<hr>\nHull: 3(5)\nJump: 2"), -1) << sprite.toolTipText().toStdString();

    // A line per weapon the ship has and may fire, with the fleet's bonus
    // added to its strength and its rate of fire scaled: a disabled
    // torpedo and a missile of strength 0 give none.
    VXPlaymatEntity* armed = unit(VXCard::kShipType, {});
    const IntegerList keywords{20081, 20090, 20082, 20083, 20084};
    armed->setProperty(VXPlaymatBase::kKeywordsKey, integerListValue(keywords));
    for (const auto& [key, value] : std::initializer_list<std::pair<int, int>>{
             {20657, 4}, {20661, 1}, {20659, 2}, {20663, 1}, {20660, 1}, {20664, 2}})
        armed->setProperty(key, integerValue(value));
    texts.mTexts[20649] = "5";
    VXEntitySprite armedSprite(mContainer.get(), &texts, armed->getElementID());
    armedSprite.setGameDataSource(mSource.get());
    armedSprite.rescale();
    EXPECT_NE(armedSprite.toolTipText().indexOf("<hr>\nHull: 5\nJump: 2\nBeam: 2 x 2\nCannon: 1 x 6\n\n<hr>"), -1)
        << armedSprite.toolTipText().toStdString();
    armed->setProperty(VXPlaymatEntity::kLeadershipBonusKey, integerValue(1));
    EXPECT_NE(armedSprite.toolTipText().indexOf("<hr>\nHull: 5\nJump: 2\nMissile: 1 x 2\nBeam: 3 x 2\nCannon: 2 x 6\n\n<hr>"),
              -1)
        << armedSprite.toolTipText().toStdString();

    // Every other text in its place, and a counter without a value at 0.
    PropertyTexts full;
    full.mTexts = {{1, "Ava"},           {5, "the Bold"},  {102, "Human"},    {28, "Persona"},
                   {105, "Admiral"},     {20617, "Tactics"}, {24063, "Flagship"}, {20640, "3"},
                   {20642, "2"},         {20689, "1"},     {20628, "Charges"}, {2, "Alert"},
                   {630, "Rule text"},   {643, "Flavour"}, {24021, "Illus. by Zed"}, {24043, "Vex"}};
    VXEntitySprite personaSprite(mContainer.get(), &full, unit(VXCard::kPersonaType, {})->getElementID());
    personaSprite.setGameDataSource(mSource.get());
    personaSprite.rescale();
    EXPECT_EQ(personaSprite.toolTipText(),
              "<font size=\"16\">Ava</font><br>the Bold\nHuman\nPersona - Admiral \nSpecialty: Tactics<hr>\nFlagship"
              "<hr>\nInfluence: 3\nLeadership: 2\nWanderlust: 1\nCharges: 0<hr>\nKeywords: Alert<hr>\nRule text\n"
              "<hr>\n<i>Flavour</i>\n<hr>Illus. by Zed\n<hr>Target: Vex");
}
