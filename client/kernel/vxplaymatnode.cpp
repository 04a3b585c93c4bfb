/*
 * Draws one star system on the board and keeps its picture, title, build points number and markers
 * in step with the game. The data source's signals reach every node, so each handler first
 * compares the system ID, then stores the value and passes it on through the node's own signal.
 * layoutSprites() creates the sprites that are absent and places them all from getPosition(),
 * which applies scroll and zoom. The text and build queue getters read the stored values on
 * demand. A black hole is treated apart throughout: it has no title, cannot be selected and sits
 * at the view's centre.
 */
#include "client/kernel/vxplaymatnode.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/ui/vxgamescreen.h"
#include "common/all/hverror.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/textcleaning.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvassprite.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvnumbersprite.h"
#include "common/widgets/hvpixmapsprite.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"

#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kTitlePointSize = 10;
constexpr int kTitleFontId = 2;
constexpr int kTitleFlags = 68;
// A percentage for QColor::darker(): 200 halves the brightness.
constexpr int kDimFactor = 200;
constexpr double kPlainScale = 0.6;
constexpr double kLargeScale = 0.77;

// Pairs a system type with its untranslated name. A type missing from the table, such as 20012, is
// shown as "Invalid type". The homeworld entry holds a %1 that getSystemTypeName() fills with the
// race.
struct SystemTypeName {
    int type;
    const char* name;
};

constexpr SystemTypeName kSystemTypeNames[] = {
    {20002, QT_TRANSLATE_NOOP("VXPlaymatNode", "Artifact Planet")},
    {20003, QT_TRANSLATE_NOOP("VXPlaymatNode", "Industrial Planet")},
    {20004, QT_TRANSLATE_NOOP("VXPlaymatNode", "Barren Planet")},
    {20005, QT_TRANSLATE_NOOP("VXPlaymatNode", "Vexhall")},
    {20006, QT_TRANSLATE_NOOP("VXPlaymatNode", "Asteroids")},
    {20007, QT_TRANSLATE_NOOP("VXPlaymatNode", "Nebula")},
    {20008, QT_TRANSLATE_NOOP("VXPlaymatNode", "Wormhole")},
    {20009, QT_TRANSLATE_NOOP("VXPlaymatNode", "Wormhole")},
    {20010, QT_TRANSLATE_NOOP("VXPlaymatNode", "Nexus")},
    {20011, QT_TRANSLATE_NOOP("VXPlaymatNode", "Black Hole")},
    {20013, QT_TRANSLATE_NOOP("VXPlaymatNode", "%1 Homeworld")},
    {20015, QT_TRANSLATE_NOOP("VXPlaymatNode", "Singularity")},
    {20016, QT_TRANSLATE_NOOP("VXPlaymatNode", "Gas Giant")},
    {20017, QT_TRANSLATE_NOOP("VXPlaymatNode", "Ringed Planet")},
    {20018, QT_TRANSLATE_NOOP("VXPlaymatNode", "Ancient Planet")},
};

// The artifact techs the system shows, with their icons.
struct ArtifactIcon {
    int tech;
    const char* icon;
};

constexpr ArtifactIcon kArtifactIcons[] = {{20002, "small_icon_life"},
                                           {20003, "small_icon_mind"},
                                           {20004, "small_icon_cyber"},
                                           {20005, "small_icon_entropy"},
                                           {20006, "small_icon_order"}};

// The queue keys of the units and the system's counts of them.
struct QueuedUnit {
    // These pairs must agree with the switch in getBuildQueueArchetypeID() and the counts in
    // getInfoText(): 20740 goes with 24031, and both stand for bombers there.
    int queueKey;
    int countKey;
};

constexpr QueuedUnit kQueuedUnits[] = {{20740, 24031}, {20741, 24032}, {20742, 24033}, {20743, 24034}};

// The context must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and returns the English text.
QString nodeText(const char* text)
{
    return QCoreApplication::translate("VXPlaymatNode", text);
}

} // namespace

VXPlaymatNode::VXPlaymatNode(QObject* parent, const char* name) : VXPlaymatBase(parent, name)
{
    // One full turn, 0 to 2 pi, between key times 0 and 6.
    mRotationKeys.addKey(0.0f, 0.0f);
    mRotationKeys.addKey(6.0f, static_cast<float>(2.0 * M_PI));
}

// The display name property wins if it is present and not empty; otherwise the plain name serves.
QString VXPlaymatNode::getDisplayName() const
{
    QString name;
    return nonEmptyString(kDisplayNameKey, name) ? name : mName;
}

// The base class is told of the data source even when it is null, but then nothing is connected.
// Attaching twice to the same source would connect each handler twice, as these connections are
// not marked unique.
void VXPlaymatNode::attachToCanvas(VXGameDataSource* dataSource)
{
    VXPlaymatBase::attachToCanvas(dataSource);
    if (!dataSource)
        return;
    connect(dataSource, &VXGameDataSource::buildPointsSet, this, &VXPlaymatNode::handleBuildPointsSet);
    connect(dataSource, &VXGameDataSource::productionPerTurnSet, this, &VXPlaymatNode::handleProductionPerTurnSet);
    connect(dataSource, &VXGameDataSource::culturePerTurnSet, this, &VXPlaymatNode::handleCulturePerTurnSet);
    connect(dataSource, &VXGameDataSource::starSystemArtifactTechSet, this, &VXPlaymatNode::handleArtifactTechSet);
    connect(dataSource, &VXGameDataSource::starSystemBlockadedSet, this, &VXPlaymatNode::handleBlockadedSet);
    connect(dataSource, &VXGameDataSource::influenceUpdated, this, &VXPlaymatNode::handleInfluenceUpdated);
    connect(dataSource, &VXGameDataSource::setStarSystemType, this, &VXPlaymatNode::handleSetStarSystemType);
}

// Zooming in enlarges the picture only up to its full size, and zooming out does not shrink it. At
// zoom 1.5 a plain system gets 0.6 * 1.5 = 0.9, while a large one gets 0.77 * 1.5 = 1.155, held to
// 1.0.
double VXPlaymatNode::pictureScale() const
{
    if (isSystemType(kBlackHoleType))
        return 1.0;
    const bool large = mSystemType == 20005 || mSystemType == 20006 || mSystemType == 20007
                       || listPropertyContains(kHomeworldKeyword);
    double scale = large ? kLargeScale : kPlainScale;
    const double zoom = mDataSource ? mDataSource->getScaleFactor() : 1.0;
    if (zoom > 1.0)
        scale = std::min(scale * zoom, 1.0);
    return scale;
}

// Only ever shrinks: at scale 1.0 the picture is used as loaded. A picture that could not be
// loaded comes back null, without a transform.
QPixmap VXPlaymatNode::scaledPicture(const QString& name, double scale)
{
    QPixmap picture;
    HVPaintUtils::getPixmap(name, 0, picture);
    if (scale < 1.0 && !picture.isNull())
        picture = picture.transformed(QTransform::fromScale(scale, scale), Qt::SmoothTransformation);
    return picture;
}

// Can be called again at any time: existing sprites are reused and only moved. The picture is the
// exception, as a change of scale needs a new pixmap, so its sprite is deleted and built anew.
void VXPlaymatNode::layoutSprites()
{
    const bool blackHole = isSystemType(kBlackHoleType);
    const bool titleShown = !blackHole && !getDisplayName().isEmpty();
    const double scale = pictureScale();
    bool rebuilt = false;
    if (mSprite && !blackHole && mScale != scale) {
        deleteSprite();
        rebuilt = true;
    }
    // Kept for the comparison in the next layout and for handleSetStarSystemType(), which scales a
    // new picture by it.
    mScale = scale;
    if (!mSprite) {
        auto* picture = new HVCanvasSprite(mContainer, mDataSource, mElementID);
        picture->setZValue(getZOrder());
        picture->setPixmap(scaledPicture(mImageName, scale));
        mSprite = picture;
    }
    if (titleShown && !mTitleSprite) {
        mTitleSprite = new HVPixmapSprite(mContainer, mDataSource, mElementID);
        mTitleSprite->setHittable(true);
        mTitleSprite->setZValue(getZOrder());
        updateTitle(false);
    }
    if (!mBuildPointsSprite) {
        mBuildPointsSprite = new HVNumberSprite(mContainer, mDataSource, mElementID);
        // Build points that arrived before the sprite existed are picked up here from the
        // property. Zero is hidden rather than shown as a number.
        const int points = getIntProperty(kBuildPointsKey);
        mBuildPointsSprite->setNumber(points, mBuildPointsHighlight ? QStringLiteral("yellow") : QString(), false);
        mBuildPointsSprite->setZValue(getZOrder() + 2);
        mBuildPointsSprite->setVisible(points != 0);
    }
    // The picture must be in place before placeTitle(), which reads the sprite's own left and
    // bottom edges.
    mSprite->setPos(getPosition());
    mSprite->show();
    if (titleShown)
        placeTitle();
    centreBuildPointsSprite();
    if (mSelected) {
        // A system selected before it had a highlight gets one through setSelected(). An existing
        // highlight is only shown again at the new position, and told whether the picture was
        // rebuilt.
        if (!mSelectionSprite)
            setSelected(true, 0);
        else
            showSelectionHighlight(getPosition(), rebuilt, 0);
    }
    layoutFleets();
    placeInfluenceMarkers();
    updateModifierMarkers();
}

// Centres the title under the picture. A 60 wide title below a 100 wide picture at x 40 starts at
// 40 + 20 = 60; a title wider than the picture gets a negative shift and sticks out on both sides.
void VXPlaymatNode::placeTitle()
{
    if (!mTitleSprite || !mSprite)
        return;
    const int pictureWidth = itemSize(mSprite).width();
    mTitleSprite->setPos(mSprite->getX() + (pictureWidth - mTitleSprite->getWidth()) / 2, mSprite->getBottom());
    mTitleSprite->show();
}

// Repaints the whole strip, so it must be called after a change of name, colour or blockade. A
// blockaded system has its name in brackets. An empty name hides the sprite.
void VXPlaymatNode::updateTitle(bool dimmed)
{
    if (!mTitleSprite)
        return;
    const QString name = getDisplayName();
    if (name.isEmpty()) {
        mTitleSprite->hide();
        return;
    }
    const QString label = (mBlockaded ? QStringLiteral("(%1)") : QStringLiteral("%1")).arg(name);
    HVTextEngine* engine = HVTextEngine::instance();
    const QRect bounds = engine->boundingRect(label, kTitlePointSize, kTitleFontId, kTitleFlags,
                                              QRect(0, 0, 1000, kTitleHeight));
    // QRect::right() is left + width - 1, so this adds 20 to the text's width: a text 80 wide
    // gives 79 + 21 = 100.
    const int width = bounds.right() - bounds.left() + 21;
    mTitleSprite->setItemSize(width, kTitleHeight);
    QPixmap strip(width, kTitleHeight);
    strip.fill(Qt::transparent);
    {
        // The block ends the painter's life before the text engine draws on the same strip, since
        // a pixmap takes only one active painter at a time.
        QPixmap middle, left, right;
        HVPaintUtils::getPixmap(QStringLiteral("system_title_middle"), 0, middle);
        HVPaintUtils::getPixmap(QStringLiteral("system_title_left"), 0, left);
        HVPaintUtils::getPixmap(QStringLiteral("system_title_right"), 0, right);
        QPainter painter(&strip);
        // Guards the division below when the middle picture is missing. The loop runs one tile
        // past the whole ones to cover the remainder: at width 100 and tiles of 30, i goes from 0
        // to 3 and covers 120. The end pieces are drawn afterwards, over the tiles.
        if (middle.width() > 0) {
            for (int i = 0; i <= width / middle.width(); ++i)
                painter.drawPixmap(i * middle.width(), 0, middle);
        }
        painter.drawPixmap(0, 0, left);
        painter.drawPixmap(width - right.width(), 0, right);
    }
    QColor colour = getPlayerColor();
    if (mDragHintShown || dimmed)
        colour = colour.darker(kDimFactor);
    const QRect area(0, 0, width, kTitleHeight);
    engine->drawText(label, kTitlePointSize, kTitleFontId, &strip, area, area, colour.rgba(), kTitleFlags);
    mTitleSprite->setPixmap(strip, true);
    // The strip's width may have changed with the label, so it has to be centred again.
    placeTitle();
}

void VXPlaymatNode::setImageName(const QString& name)
{
    // The next layoutSprites() builds the sprite with the new picture. An unchanged name keeps the
    // present one.
    if (name != mImageName)
        deleteSprite();
    mImageName = name;
}

// Depends on the number's width, so it must run again whenever the number changes as well as when
// the system moves.
void VXPlaymatNode::centreBuildPointsSprite()
{
    if (!mBuildPointsSprite)
        return;
    const QPoint centre = getPosition();
    mBuildPointsSprite->setPos(centre.x() - mBuildPointsSprite->getWidth() / 2,
                               centre.y() - mBuildPointsSprite->getHeight() / 2);
}

void VXPlaymatNode::setSelected(bool selected, int extra)
{
    if (!isSystemType(kBlackHoleType))
        VXPlaymatBase::setSelected(selected, extra);
}

// Adds the map position, zoomed and cut toward zero, to the map's centre and the scroll. With
// centre 400, scroll -50, position 133 and zoom 1.5 this is 400 - 50 + 199 = 549.
QPoint VXPlaymatNode::getPosition() const
{
    const QPoint centre = mapCentre();
    if (isSystemType(kBlackHoleType)) {
        // The black hole ignores scroll, zoom and its map position. Half the picture's size is
        // taken off the view's middle, so the result depends on the sprite being there already.
        const QSize picture = itemSize(mSprite);
        const HVCanvasView* view = mContainer ? mContainer->getCanvasView() : nullptr;
        const QRect geometry = view ? view->geometry() : QRect();
        return QPoint(centre.x() + (geometry.right() - geometry.left()) / 2 - picture.width() / 2,
                      centre.y() + (geometry.bottom() - geometry.top()) / 2 - picture.height() / 2);
    }
    const QPoint scroll = mDataSource ? mDataSource->getScrollPosition() : QPoint();
    const double zoom = mDataSource ? mDataSource->getScaleFactor() : 1.0;
    // In double, held to a quarter of the int range either way: a position
    // from a saved game or a peer neither overflows here nor in the sums of
    // two positions (a lane's middle) that follow.
    const auto onBoard = [zoom](int centre, int scroll, int position) {
        constexpr double kLimit = std::numeric_limits<int>::max() / 4;
        const double zoomed = std::trunc(position * zoom);
        return static_cast<int>(std::clamp(double(centre) + scroll + zoomed, -kLimit, kLimit));
    };
    return QPoint(onBoard(centre.x(), scroll.x(), mMapPosition.x()), onBoard(centre.y(), scroll.y(), mMapPosition.y()));
}

// A false result from setProperty() ends the call before anything is redrawn. The two name keys
// both affect getDisplayName(), and a change of children affects the modifier markers.
bool VXPlaymatNode::setPropertyAndUpdate(int key, const ValueData& value)
{
    if (!HasProperties::setProperty(key, value))
        return false;
    if (key == kTitleKey || key == kDisplayNameKey)
        updateTitle(false);
    if (key == kChildrenKey)
        updateModifierMarkers();
    return true;
}

// Adds the cards that target this system to those the base class finds. Without a game screen only
// the base class's IDs are given.
void VXPlaymatNode::collectRelatedElementIDs(IntegerList& ids) const
{
    VXPlaymatBase::collectRelatedElementIDs(ids);
    if (VXGameScreen* screen = mDataSource ? mDataSource->getGameScreen() : nullptr)
        screen->getCardsTargeting(mElementID, ids);
}

void VXPlaymatNode::addPropertyValue(int key, const ValueData& value)
{
    VXPlaymatBase::addPropertyValue(key, value);
    if (key == kChildrenKey)
        updateModifierMarkers();
}

void VXPlaymatNode::removePropertyValue(int key, const ValueData& value)
{
    VXPlaymatBase::removePropertyValue(key, value);
    if (key == kChildrenKey)
        updateModifierMarkers();
}

bool VXPlaymatNode::setMapPropertyEntry(int key, int entry, const ValueData* value)
{
    if (!VXPlaymatBase::setMapPropertyEntry(key, entry, value))
        return false;
    // Names the entry that changed; the handlers that know of no single entry pass -1.
    if (key == kInfluenceKey)
        updateInfluenceMarkers(entry);
    return true;
}

QString VXPlaymatNode::getSystemTypeName() const
{
    // A map's home world is shown as an industrial planet (the map gives it
    // that kind), so its type alone named Homerock an industrial planet like
    // any other: a system that is a player's home planet is named as that
    // player's home world. The avatar key holds the race word in lower case;
    // the name is shown to the player, so its race begins with a capital
    // ("Human Homeworld").
    Game* game = mDataSource ? mDataSource->getGame() : nullptr;
    // Zero means that this system is nobody's home planet.
    int homeOf = 0;
    if (game && mSystemType == VXCard::kIndustrialSystem) {
        const std::vector<Player*>& players = game->getPlayers();
        const auto home = std::find_if(players.begin(), players.end(), [this](const Player* each) {
            // Players that are not a VXPlayer have no home planet to compare and are passed over.
            const auto* player = dynamic_cast<const VXPlayer*>(each);
            return player && player->getHomePlanetID() == mElementID;
        });
        if (home != players.end())
            homeOf = (*home)->getPlayerID();
    }
    const int type = homeOf != 0 ? kHomeworldType : mSystemType;
    const auto found = std::find_if(std::begin(kSystemTypeNames), std::end(kSystemTypeNames),
                                    [type](const SystemTypeName& entry) { return entry.type == type; });
    if (found == std::end(kSystemTypeNames))
        return nodeText(QT_TRANSLATE_NOOP("VXPlaymatNode", "Invalid type"));
    QString name = nodeText(found->name);
    if (type != kHomeworldType)
        return name;
    // A home planet found above takes its race from the player who calls it home, even if someone
    // else owns the system now. A system whose own type is homeworld has only its owner to go by.
    VXPlaymatPlayer* owner = !mDataSource ? nullptr
                             : homeOf != 0 ? mDataSource->getPlayerByPlayerID(homeOf)
                                           : mDataSource->getPlayer(mOwnerID);
    if (!owner) {
        qDebug("VXPlaymatNode: got null player for player ID %d", homeOf != 0 ? homeOf : mOwnerID);
        // The name goes back with its %1 still unfilled; getInfoText() builds its number lines
        // apart for this reason.
        return name;
    }
    const QString race = owner->getAvatarKey();
    return name.arg(race.left(1).toUpper() + race.mid(1));
}

// Builds the text afresh from the stored values on each call, so it needs no updating. A Vexhall
// or black hole shows its name alone.
QString VXPlaymatNode::getInfoText(int layoutIndex) const
{
    QString text = QStringLiteral("<font size=\"16\">") + getDisplayName() + QStringLiteral("</font>");
    if (mSystemType == kVexhallType || mSystemType == kBlackHoleType)
        return text;
    text += QStringLiteral("\n%1\n").arg(getSystemTypeName());
    VXPlaymatPlayer* controller = mDataSource ? mDataSource->getPlayerByPlayerID(getDisplayPlayerID()) : nullptr;
    // The controller's name is the player's own text. Only its brackets are
    // escaped: the text engine shows other entities as letters.
    text += tr("Controller: ") + (controller ? escapeEngineMarkup(controller->getDisplayName()) : tr("Uncontrolled"))
            + QStringLiteral("<br>");
    if (mBlockaded)
        text += tr("Blockaded\n");
    const int points = getIntProperty(kBuildPointsKey);
    const int production = getIntProperty(kProductionKey);
    // The numbers fill their own line's markers only: a marker left in the
    // type's text (a homeworld whose owner has no panel) never takes one.
    const Yield yield = getYield();
    // Either value is enough for the line, so a system with no points yet still shows what it will
    // gain. The chained arg() calls fill the lowest marker first: points go to %1, then production
    // to %2.
    if (points != 0 || production != 0) {
        const QString line = byYield(yield, tr("Build Points: %1 (+%2 per turn)\n"),
                                     tr("Build Points: %1 (+%2 per turn, halved)\n"),
                                     tr("Build Points: %1 (+%2 per turn if held)\n"));
        text += line.arg(points).arg(yieldedPerTurn(production, yield));
    }
    if (const int destiny = getIntProperty(kCultureKey)) {
        const QString line = byYield(yield, tr("Destiny per turn: %1\n"), tr("Destiny per turn: %1, halved\n"),
                                     tr("Destiny per turn: %1 if held\n"));
        text += line.arg(yieldedPerTurn(destiny, yield));
    }
    if (!mArtifactTechs.empty()) {
        text += mArtifactTechs.size() == 1 ? tr("Artifact: ") : tr("Artifacts: ");
        for (int tech : mArtifactTechs) {
            // handleArtifactTechSet() lets through only the five techs of this table; a tech added
            // there needs an entry here too, or its image name is empty.
            const auto icon = std::find_if(std::begin(kArtifactIcons), std::end(kArtifactIcons),
                                           [tech](const ArtifactIcon& entry) { return entry.tech == tech; });
            text += QStringLiteral("<img src=\"%1\" offset=\"2\"> ")
                        .arg(icon == std::end(kArtifactIcons) ? QString() : QString::fromLatin1(icon->icon));
        }
        text += QStringLiteral("\n");
    }
    // Production is listed only for systems the local player controls, so other players' builds do
    // not appear in this text.
    if (mDataSource && mControllerID == mDataSource->getMyPlayerID()) {
        const int scouts = getIntProperty(24034), cruisers = getIntProperty(24033);
        const int citizens = getIntProperty(24032), bombers = getIntProperty(24031);
        if (scouts || cruisers || citizens || bombers) {
            text += tr("\nProducing:");
            if (scouts)
                text += tr("\n%1 Scout(s)").arg(scouts);
            if (cruisers)
                text += tr("\n%1 Cruiser(s)").arg(cruisers);
            if (citizens)
                text += tr("\n%1 Citizen(s)").arg(citizens);
            if (bombers)
                text += tr("\n%1 Bomber(s)").arg(bombers);
        }
    }
    return text;
}

// Translates the queue key into the card's count key: 20741 reads property 24032. An unknown key,
// a missing card and a property that is absent or not an integer all give 0.
int VXPlaymatNode::getBuildQueueCount(int key) const
{
    const auto found = std::find_if(std::begin(kQueuedUnits), std::end(kQueuedUnits),
                                    [key](const QueuedUnit& entry) { return entry.queueKey == key; });
    if (found == std::end(kQueuedUnits) || !mCard)
        return 0;
    ValueData value;
    return mCard->getProperty(found->countKey, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
}

// Asks the player for the unit design that fits the system's race. The controller is asked first;
// if there is none or it is neutral, the owner is tried under the same test. With neither, the
// result is 0.
int VXPlaymatNode::getBuildQueueArchetypeID(int key) const
{
    Game* game = mDataSource ? mDataSource->getGame() : nullptr;
    if (!game)
        return 0;
    auto seated = [game](int playerID) {
        auto* player = dynamic_cast<VXPlayer*>(game->getPlayer(playerID));
        return player && !player->isNeutralPlayer() ? player : nullptr;
    };
    VXPlayer* player = seated(mControllerID);
    if (!player)
        player = seated(mOwnerID);
    if (!player)
        return 0;
    auto* card = dynamic_cast<VXCard*>(game->getPlayElement(mElementID));
    ValueData race;
    // A missing or non-integer race property is passed on as race 0.
    const int raceID = card && card->getProperty(20813, race) && race.isIntegerValue() ? race.getValueAsInteger() : 0;
    switch (key) {
    case 20740: return player->getBomberArchetypeID(raceID);
    case 20741: return player->getCitizenArchetypeID(raceID);
    case 20742: return player->getCruiserArchetypeID(raceID);
    case 20743: return player->getScoutArchetypeID(raceID);
    default: return 0;
    }
}

// The four bounds are the picture's half size plus a margin of 10 around getPosition(). For y 300
// and a height of 81, integer division gives 40, so the top is 250 and the bottom 350.
int VXPlaymatNode::getBoundsTop() const
{
    return getPosition().y() - itemSize(mSprite).height() / 2 - 10;
}

int VXPlaymatNode::getBoundsLeft() const
{
    return getPosition().x() - itemSize(mSprite).width() / 2 - 10;
}

int VXPlaymatNode::getBoundsBottom() const
{
    return getPosition().y() + itemSize(mSprite).height() / 2 + 10;
}

int VXPlaymatNode::getBoundsRight() const
{
    return getPosition().x() + itemSize(mSprite).width() / 2 + 10;
}

// A key outside the list leaves label as the caller passed it, while first, second and flag are
// reset for every key.
bool VXPlaymatNode::getModifierLabel(int key, QString& label, int& first, int& second, bool& flag) const
{
    first = 0;
    second = 0;
    flag = false;
    switch (key) {
    case 576: label = tr("Cost"); break;
    case 20640: label = tr("Influence"); break;
    case 20650: label = tr("Hull"); break;
    case 20654: label = tr("Shields"); break;
    case 20656: label = tr("Jump"); break;
    case 20658: label = tr("Missile"); break;
    case 20659: label = tr("Beam"); break;
    case 20660: label = tr("Cannon"); break;
    default: break;
    }
    return false;
}

// The owner's colour is painted into the title and the lanes work out their controller anew, so
// both must be refreshed along with the fleets' grouping.
void VXPlaymatNode::updateOwnership()
{
    regroupFleets();
    if (mDataSource)
        mDataSource->requestPerformLayout();
    if (mTitleSprite)
        updateTitle(false);
    for (VXPlaymatEdge* edge : mEdges)
        edge->updateLaneController();
}

// The hint is a dimmed title, so there is none for a system without a title sprite or for one
// inside a list. The result tells whether it was shown.
bool VXPlaymatNode::showDragHint(bool inList)
{
    if (!mTitleSprite || inList)
        return false;
    updateTitle(true);
    return true;
}

// The full colour returns only if mDragHintShown is already false, as updateTitle() dims for that
// flag too.
void VXPlaymatNode::hideDragHint(bool inList)
{
    if (mTitleSprite)
        updateTitle(false);
}

int VXPlaymatNode::getZOrder() const
{
    return isSystemType(kBlackHoleType) ? 1010 : 10;
}

// Returns true only when the value was really stored, which lets callers emit signals for real
// changes alone. An absent or non-integer property counts as different, so a first value of 0 is
// stored and reported.
bool VXPlaymatNode::storeIfChanged(int key, int value)
{
    ValueData* present = nullptr;
    if (getPropertyPointer(key, present) && present && present->isIntegerValue()
        && present->getValueAsInteger() == value)
        return false;
    setIntProperty(key, value);
    return true;
}

void VXPlaymatNode::handleBuildPointsSet(int systemID, int value, bool highlight)
{
    if (systemID != mElementID)
        return;
    ValueData* present = nullptr;
    // The highlight is compared as well as the number, which storeIfChanged() could not do: the
    // same 5 points with a new highlight still have to be redrawn.
    if (getPropertyPointer(kBuildPointsKey, present) && present && present->isIntegerValue()
        && present->getValueAsInteger() == value && highlight == mBuildPointsHighlight)
        return;
    setIntProperty(kBuildPointsKey, value);
    mBuildPointsHighlight = highlight;
    if (mBuildPointsSprite) {
        if (value == 0) {
            mBuildPointsSprite->hide();
        } else {
            mBuildPointsSprite->setNumber(value, highlight ? QStringLiteral("yellow") : QString(), true);
            mBuildPointsSprite->show();
            // A step from 9 to 10 widens the number, so it would sit off centre without this.
            centreBuildPointsSprite();
        }
    }
    emit buildPointsSet(value, highlight);
}

void VXPlaymatNode::handleProductionPerTurnSet(int systemID, int value)
{
    if (systemID == mElementID && storeIfChanged(kProductionKey, value))
        emit productionPerTurnSet(value);
}

void VXPlaymatNode::handleCulturePerTurnSet(int systemID, int value)
{
    if (systemID == mElementID && storeIfChanged(kCultureKey, value))
        emit culturePerTurnSet(value);
}

void VXPlaymatNode::handleArtifactTechSet(int systemID, const IntegerList& techs)
{
    if (systemID != mElementID)
        return;
    mArtifactTechs.clear();
    // Keeps the order and any duplicates of the incoming list, but drops techs outside the range
    // that has icons. Unlike the handlers around it, this one emits even when the list is
    // unchanged.
    std::copy_if(techs.begin(), techs.end(), std::back_inserter(mArtifactTechs),
                 [](int tech) { return tech >= 20002 && tech <= 20006; });
    emit artifactTechSet(mArtifactTechs);
}

void VXPlaymatNode::handleBlockadedSet(int systemID, bool blockaded)
{
    if (systemID != mElementID || blockaded == mBlockaded)
        return;
    mBlockaded = blockaded;
    // The title carries the blockade as brackets around the name, so its width changes too.
    updateTitle(false);
    emit blockadedSet(blockaded);
}

// Decides how production is worded. Nobody gains from a system held by player 0, by the neutral
// player or by one the data source does not know, so those give kNone before the blockade is
// considered; a real holder gets half under blockade.
VXPlaymatNode::Yield VXPlaymatNode::getYield() const
{
    const int holder = getDisplayPlayerID();
    if (!mDataSource || holder == 0 || holder == mDataSource->getNeutralPlayerID()
        || !mDataSource->getPlayerByPlayerID(holder))
        return Yield::kNone;
    return mBlockaded ? Yield::kHalf : Yield::kWhole;
}

// The value is only passed on to listeners, not stored here; the markers are then refreshed as a
// whole.
void VXPlaymatNode::handleInfluenceUpdated(int systemID, int value)
{
    if (systemID != mElementID)
        return;
    emit influenceUpdated(mElementID, value);
    updateInfluenceMarkers(-1);
}

// Type and picture change together, and layoutSprites() then applies all that depends on them.
void VXPlaymatNode::handleSetStarSystemType(int systemID, int type, const std::string& imageName)
{
    if (systemID != mElementID)
        return;
    mSystemType = type;
    mImageName = QString::fromStdString(imageName);
    if (mSprite) {
        mSprite->hide();
        // layoutSprites() creates the sprite as an HVCanvasSprite, which the cast relies on. The
        // old scale is used here; if a plain system becomes a large one, 0.6 to 0.77 at zoom 1,
        // the layout below discards this sprite and builds another.
        static_cast<HVCanvasSprite*>(mSprite)->setPixmap(scaledPicture(mImageName, mScale));
    }
    layoutSprites();
}

// Refreshes the influence markers too, with -1 because a modification names no single entry.
void VXPlaymatNode::handleModificationsUpdated(int elementID)
{
    if (elementID != mElementID)
        return;
    emit modificationsUpdated(elementID);
    updateInfluenceMarkers(-1);
}

#include "moc_vxplaymatnode.cpp"
