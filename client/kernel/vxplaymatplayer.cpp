/*
 * Draws a player's portrait panel with name, power, destiny, clock and markers, and keeps it in
 * step with the match. attachToCanvas connects the data source's signals and, in a timed match,
 * starts a one second timer. layoutAt makes the sprites still lacking and places them around one
 * point, and getPosition works out the panel's place from the player's rank among the listed
 * players. The handlers pass over news of other players and sprites not made yet, so signals may
 * come before the first layout. The portrait is a toggle button that opens and closes an info
 * panel; this object owns that panel and the sprites.
 */
#include "client/kernel/vxplaymatplayer.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatsummary.h"
#include "client/kernel/vxstyle.h"
#include "client/widgets/vxplayerinfopanel.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/textcleaning.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvpixmapsprite.h"
#include "common/widgets/hvtextsprite.h"
#include "rules/game/vxgame.h"

#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

namespace {

// The room left between a portrait's panel and the zoom buttons beside it.
constexpr int kInfoPanelGap = 4;

// Ties a seat's player ID to its colour and the colour's name; the first entry with the ID counts,
// so IDs must not repeat.
struct PlayerColour {
    int playerID;
    QColor colour;
    const char* name;
};

const PlayerColour kPlayerColours[] = {
    {1, QColor(Qt::green), "green"},
    {2, QColor(Qt::red), "red"},
    {3, QColor(0x69, 0x6B, 0xFF), "purple"},
    {4, QColor(0x18, 0xFF, 0xFF), "teal"},
};

const PlayerColour* colourOf(int playerID)
{
    for (const PlayerColour& entry : kPlayerColours) {
        if (entry.playerID == playerID)
            return &entry;
    }
    // Other IDs, the neutral player's among them unless it is 1 to 4, give null, which the callers
    // turn into white.
    return nullptr;
}

// The attributes of the player that the match reports and the panel keeps.
constexpr int kKeptAttributes[] = {757, 4083, 20621, 20623, 20640, 20745, 24000, 24001, 24002, 24003, 24004, 24005};

constexpr int kPanelCentred = 68;
constexpr int kPanelFontId = 2;
// This height and the Edge marker's are used as they stand, while the death overlay's is added to
// the panel's own height.
constexpr int kCheckmarkZ = 150;
constexpr int kEdgeMarkerZ = 200;
constexpr int kDeathOverlayZ = 15;
constexpr int kClockMilliseconds = 1000;
constexpr int kTimeBarHeight = 14;
// Seconds, main time and reserve together, at or below which the clock turns red.
constexpr int kLowTime = 10;
const QColor kPortraitFrame(0xA7, 0xC8, 0xD1);
constexpr int kPortraitSide = 42;

// The text engine reads markup: a player's own text keeps its brackets as
// text.
QString engineText(const QString& text)
{
    QString escaped = text;
    // The order of the two replacements does not matter, as neither result contains a bracket that
    // the other would replace.
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return escaped;
}

// The name's box in the avatar; the Edge marker stands over the box's right
// end, and the name, centred in the box, keeps clear of it: its room is the
// box less twice the part under the marker.
constexpr int kNameX = 10;
constexpr int kNameWidth = 110;
constexpr int kNameSize = 12;
constexpr int kSmallestNameSize = 7;
constexpr int kEdgeMarkerX = 112;
// The box runs from 10 to 120 and the marker starts at 112, so 8 pixels lie under it. The centred
// name loses them on both sides, which leaves 110 - 16 = 94.
constexpr int kNameRoom = kNameWidth - 2 * (kNameX + kNameWidth - kEdgeMarkerX);

// The name at the largest point size up to the name's own at which the
// text engine writes it within its room. At the name's own size a long name
// would run under the Edge marker, which is drawn over it and hides its
// letters; smaller, nothing is drawn over the name (down to 7 points, where
// the longest names the service allows fit).
void writeName(HVTextSprite* sprite, const QString& name)
{
    const QString text = engineText(name);
    int size = kNameSize;
    // Measures in a rectangle far wider than the box, so that the box does not limit the width
    // found. Each round tries one point less, and the smallest size is taken without a test.
    while (size > kSmallestNameSize &&
           HVTextEngine::instance()->boundingRect(text, size, kPanelFontId, kPanelCentred, QRect(0, 0, 1000, 100))
                   .width() > kNameRoom)
        --size;
    sprite->setPointSize(size);
    sprite->setText(text);
}

QString twoDigits(int value)
{
    // Pads to two digits and cuts nothing: 5 becomes 05 and 123 stays 123.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

VXPlaymatPlayer::VXPlaymatPlayer(QObject* parent, const char* name) : VXPlaymatBase(parent, name) {}

VXPlaymatPlayer::~VXPlaymatPlayer()
{
    // Sprites never made are null, and deleting null does nothing. The clock is missing from the
    // list because it is this object's child and Qt deletes it.
    delete mAvatarButton;
    delete mPortrait;
    delete mNameText;
    delete mPowerText;
    delete mDestinyText;
    delete mTimeBar;
    delete mEdgeMarker;
    delete mDestinyIcon;
    delete mPowerIcon;
    delete mDeathOverlay;
    delete mCheckmark;
    delete mInfoPanel;
}

QColor VXPlaymatPlayer::getPlayerColor() const
{
    const PlayerColour* entry = colourOf(mPlayerID);
    return entry ? entry->colour : QColor(Qt::white);
}

QString VXPlaymatPlayer::getPlayerColorName() const
{
    const PlayerColour* entry = colourOf(mPlayerID);
    return QString::fromLatin1(entry ? entry->name : "white");
}

int VXPlaymatPlayer::getAccountID() const
{
    Game* game = mDataSource ? mDataSource->getGame() : nullptr;
    const Player* player = game ? game->getPlayer(mPlayerID) : nullptr;
    // 0 stands for no account, when the data source, the game or the player is missing.
    return player ? player->getAccountID() : 0;
}

void VXPlaymatPlayer::setPlayerName(const QString& name)
{
    mPlayerName = name;
    // Before the first layout there is no sprite, so the name is just kept.
    if (mNameText)
        writeName(mNameText, name);
}

bool VXPlaymatPlayer::isViewer() const
{
    return mDataSource && mPlayerID == mDataSource->getMyPlayerID();
}

void VXPlaymatPlayer::attachToCanvas(VXGameDataSource* dataSource)
{
    VXPlaymatBase::attachToCanvas(dataSource);
    if (!dataSource)
        return;
    connect(dataSource, &VXGameDataSource::modifyPlayerAttribute, this, &VXPlaymatPlayer::handleModifyPlayerAttribute);
    connect(dataSource, &VXGameDataSource::modifyInitiative, this, &VXPlaymatPlayer::handleModifyInitiative);
    connect(dataSource, &VXGameDataSource::setPlayerCommandsDone, this, &VXPlaymatPlayer::handleSetPlayerCommandsDone);
    connect(dataSource, &VXGameDataSource::playerTimeBarText, this, &VXPlaymatPlayer::handlePlayerTimeBarText);
    VXGame* game = dataSource->getGame();
    // The clock runs only in a match with a duration or the classic timer; the test of mClock
    // keeps a second call from starting another timer.
    if (!mClock && game && (game->getDuration() > 0 || game->isClassicTimerOn())) {
        mClock = new QTimer(this);
        connect(mClock, &QTimer::timeout, this, &VXPlaymatPlayer::handlePlayerTimeBar);
        mClock->start(kClockMilliseconds);
    }
}

void VXPlaymatPlayer::copyStateFrom(const VXPlaymatPlayer& other)
{
    // Takes over values and no sprites: each object deletes the sprites it holds, so sharing them
    // would delete them twice.
    mPlayerID = other.mPlayerID;
    mPlayerName = other.mPlayerName;
    mAvatarKey = other.mAvatarKey;
    mTimeLeft = other.mTimeLeft;
    mInitiative = other.mInitiative;
    mDead = other.mDead;
    VXPlaymatBase::copyStateFrom(other);
}

// Position and layout.

QPoint VXPlaymatPlayer::getPosition() const
{
    // Without a view the width and height count as 0, and the panel's place is reckoned from the
    // centre alone.
    const HVCanvasView* view = mContainer ? mContainer->getCanvasView() : nullptr;
    const int width = view ? view->width() : 0;
    const int height = view ? view->height() : 0;
    const QPoint centre = mOnGalaxyMap ? mapCentre() : QPoint(width / 2, height / 2);
    IntegerList players;
    if (mDataSource)
        mDataSource->collectPlayerIDs(players, true, false);
    const auto found = std::find(players.begin(), players.end(), mPlayerID);
    // The rank counted from the end: of four players the second gets 3 and the last 1, so the last
    // panel ends at the right edge. A player not in the list gets 0.
    const int fromHere = found == players.end() ? 0 : static_cast<int>(players.end() - found);
    const int right = centre.x() + width / 2 - 9;
    const int y = centre.y() - height / 2;
    // The test for an empty list also keeps the division below from dividing by zero.
    if (mAvatarStyle != 1 || players.empty())
        return QPoint(right - fromHere * kPanelWidth, y);
    // Style 1 shares the width, less 305, evenly: a view of 1105 with four players gives slots of
    // 200, and each panel is centred in its slot.
    const int slot = (width - 305) / static_cast<int>(players.size());
    return QPoint(right - fromHere * slot + (slot - kPanelWidth) / 2, y);
}

HVPixmapSprite* VXPlaymatPlayer::makePixmapSprite(const QString& name, int z, int layoutIndex)
{
    auto* sprite = new HVPixmapSprite(mContainer, mDataSource, mElementID);
    sprite->setPixmapName(name, 0, false);
    // The origin is a stand-by position; layoutAt moves the sprite to its place in the panel.
    sprite->placeAt(layoutIndex, 0, 0, z);
    sprite->setTipIndex(layoutIndex);
    // The pictures with a tip of their own (the Edge marker, destiny and
    // power) are found under the pointer, so that the tip comes over them.
    sprite->setHittable(layoutIndex >= kEdgeIndex && layoutIndex <= kPowerIndex);
    return sprite;
}

HVTextSprite* VXPlaymatPlayer::makeTextSprite(const QSize& size, int pointSize, const QColor& colour, int z,
                                              int layoutIndex)
{
    // Makes the sprite without a text, so the caller has to write one after storing the pointer.
    auto* sprite = new HVTextSprite(mContainer, mDataSource, mElementID);
    sprite->setItemSize(size.width(), size.height());
    sprite->setTextFlags(kPanelCentred);
    sprite->setFontId(kPanelFontId);
    sprite->setPointSize(pointSize);
    sprite->setColor(colour);
    sprite->placeAt(layoutIndex, 0, 0, z);
    sprite->setTipIndex(layoutIndex);
    return sprite;
}

// The account's portrait over the whole square: scaled until it covers it,
// its top kept, where the face is.
QPixmap VXPlaymatPlayer::portraitPixmap() const
{
    QPixmap portrait(kPortraitSide, kPortraitSide);
    // The square stays black when the account has no picture; the frame is drawn either way.
    portrait.fill(Qt::black);
    QPainter painter(&portrait);
    const QImage picture = VXStyle::accountPortrait(getAccountID());
    if (!picture.isNull()) {
        const QImage covering = picture.scaled(portrait.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // Cuts the sides evenly and the bottom alone. A picture of 200 by 100 becomes 84 by 42 and
        // is read from x = 21; one of 100 by 200 becomes 42 by 84 and loses its lower half.
        painter.drawImage(0, 0, covering, (covering.width() - kPortraitSide) / 2, 0, kPortraitSide, kPortraitSide);
    }
    painter.setPen(kPortraitFrame);
    painter.drawRect(0, 0, kPortraitSide - 1, kPortraitSide - 1);
    return portrait;
}

void VXPlaymatPlayer::createSprites()
{
    const int z = getZOrder();
    // Each sprite is made only if it is missing, so this can run at every layout without losing
    // what the sprites already show.
    if (!mAvatarButton) {
        mAvatarButton = new HVButtonSprite(mContainer, mDataSource, mElementID);
        // Style 2 brings its own background, player 1 has a left one in style 0, and all other
        // cases share the common one.
        const QString cavity = mAvatarStyle == 2                        ? mCavityPixmapName
                               : (mAvatarStyle == 0 && mPlayerID == 1) ? QStringLiteral("left_avatar_cavity")
                                                                       : QStringLiteral("avatar_cavity");
        mAvatarButton->loadPixmaps(cavity, 0);
        mAvatarButton->setToggleButton(true);
        // handleCanvasButtonToggled compares this ID with the player's to recognise its own
        // button.
        mAvatarButton->setButtonID(mPlayerID);
        mAvatarButton->setZValue(z);
        if (mContainer)
            connect(mContainer, &HVCanvasContainer::buttonToggled, this, &VXPlaymatPlayer::handleCanvasButtonToggled,
                    Qt::UniqueConnection);
    }
    if (!mPortrait) {
        mPortrait = new HVPixmapSprite(mContainer, mDataSource, mElementID);
        mPortrait->setPixmap(portraitPixmap(), false);
        mPortrait->setZValue(z + 1);
    }
    if (!mNameText) {
        mNameText = makeTextSprite(QSize(kNameWidth, 15), kNameSize, getPlayerColor(), z + 1, 0);
        // The size given above is just the start: writeName lowers it until the name fits.
        writeName(mNameText, getDisplayName());
    }
    if (!mPowerIcon)
        mPowerIcon = makePixmapSprite(QStringLiteral("avatar_power"), z + 1, kPowerIndex);
    if (!mPowerText) {
        mPowerText = makeTextSprite(QSize(24, 11), 9, Qt::white, z + 1, kPowerIndex);
        // The value may have come before the label existed, so it is read from the properties now.
        updateAttributeText(kPowerKey);
    }
    if (!mDestinyIcon)
        mDestinyIcon = makePixmapSprite(QStringLiteral("avatar_destiny"), z + 1, kDestinyIndex);
    if (!mDestinyText) {
        mDestinyText = makeTextSprite(QSize(31, 11), 9, Qt::white, z + 1, kDestinyIndex);
        updateAttributeText(kDestinyKey);
    }
    if (!mTimeBar) {
        mTimeBar = new HVPixmapSprite(mContainer, mDataSource, mElementID);
        mTimeBar->setItemSize(125, 12);
        mTimeBar->placeAt(kTimeBarIndex, 0, 0, z + 1);
        mTimeBar->setTipIndex(kTimeBarIndex);
        // Stays hidden until setTimerText has a text to show.
        mTimeBar->hide();
    }
    if (!mCheckmark && mAvatarStyle != 2) {
        mCheckmark = makePixmapSprite(QStringLiteral("avatar_checkmark"), kCheckmarkZ, 0);
        // Shows a state that handleSetPlayerCommandsDone may have stored before the sprite was
        // made.
        mCheckmark->setVisible(mCommandsDone);
    }
}

void VXPlaymatPlayer::layoutAt(const QPoint& point)
{
    // The sprites and the Edge marker have to exist before the calls below, since place passes
    // over null.
    createSprites();
    updateEdgeMarker();
    auto place = [&point](HVCanvasItem* item, int x, int y, bool show) {
        if (!item)
            return;
        // Offsets are from the panel's corner: with the corner at (500, 0) the portrait goes to
        // (514, 18).
        item->setPos(point.x() + x, point.y() + y);
        // With show false the item is moved but stays as visible as it was, for the overlay, the
        // time bar and the checkmark, whose own state decides that.
        if (show)
            item->show();
    };
    place(mAvatarButton, 0, 0, true);
    place(mPortrait, 14, 18, true);
    place(mNameText, kNameX, 1, true);
    place(mPowerIcon, 59, 22, true);
    place(mPowerText, 59, 48, true);
    place(mDestinyIcon, 88, 22, true);
    place(mDestinyText, 88, 48, true);
    place(mDeathOverlay, 0, 0, false);
    place(mTimeBar, 0, 65, false);
    // Runs when control is back in the event loop, after this layout has placed the button that
    // the info panel hangs from.
    QTimer::singleShot(0, this, &VXPlaymatPlayer::placeInfoPanel);
    place(mEdgeMarker, kEdgeMarkerX, 7, true);
    place(mCheckmark, 118, 37, false);
}

void VXPlaymatPlayer::updateEdgeMarker()
{
    // A marker is shown for values from 0 to just below kNoInitiative: 0 is the Edge, and 2 picks
    // the picture avatar_tiebreaker2. Otherwise the sprite is deleted and the pointer cleared, so
    // that layoutAt and the tips do not use it.
    if (mInitiative == kNoInitiative || mInitiative < 0 || mInitiative > kNoInitiative) {
        delete mEdgeMarker;
        mEdgeMarker = nullptr;
        return;
    }
    const QString name = mInitiative == 0 ? QStringLiteral("avatar_edge")
                                          : QStringLiteral("avatar_tiebreaker%1").arg(mInitiative);
    // An existing marker keeps its place and just changes its picture.
    if (mEdgeMarker)
        mEdgeMarker->setPixmapName(name, 0, true);
    else
        mEdgeMarker = makePixmapSprite(name, kEdgeMarkerZ, kEdgeIndex);
}

void VXPlaymatPlayer::setDead(bool dead)
{
    mDead = dead;
    if (!dead) {
        // The overlay is hidden and kept, ready for another call.
        if (mDeathOverlay)
            mDeathOverlay->hide();
        return;
    }
    if (!mDeathOverlay)
        mDeathOverlay = makePixmapSprite(QStringLiteral("avatar_death"), getZOrder() + kDeathOverlayZ, 0);
    // Placed here as well, because layoutAt can move the overlay only once it exists.
    mDeathOverlay->setPos(getPosition());
    mDeathOverlay->show();
}

// Attributes.

bool VXPlaymatPlayer::setPropertyAndUpdate(int key, const ValueData& value)
{
    // When the property is not accepted, the label keeps its text and the caller gets false.
    if (!HasProperties::setProperty(key, value))
        return false;
    updateAttributeText(key);
    return true;
}

void VXPlaymatPlayer::updateAttributeText(int key)
{
    // Two keys have a label; other keys, and labels not made yet, are passed over.
    HVTextSprite* label = key == kDestinyKey ? mDestinyText : key == kPowerKey ? mPowerText : nullptr;
    if (label)
        label->setText(QStringLiteral("%1").arg(getIntProperty(key)));
}

void VXPlaymatPlayer::handleModifyPlayerAttribute(int playerID, ePropertyKey key, const ValueData* value)
{
    // Takes integers for this player whose key is in the kept list, and drops everything else.
    if (playerID != mPlayerID || !value || !value->isIntegerValue()
        || std::find(std::begin(kKeptAttributes), std::end(kKeptAttributes), key) == std::end(kKeptAttributes))
        return;
    // The value comes by pointer from the sender, so the property is set from a copy of its own.
    ValueData copy;
    copy.copyFrom(*value);
    setPropertyAndUpdate(key, copy);
}

void VXPlaymatPlayer::handleModifyInitiative(const IntIntMap& initiative)
{
    const auto found = initiative.find(mPlayerID);
    // A map without this player leaves the present initiative as it is.
    if (found == initiative.end())
        return;
    mInitiative = found->second;
    // Before the first layout the value is just stored, and layoutAt makes the marker from it
    // later.
    if (!mAvatarButton)
        return;
    updateEdgeMarker();
    // A marker just made stands at the origin, so the layout has to follow.
    layoutSprites();
}

void VXPlaymatPlayer::handleSetPlayerCommandsDone(int playerID, bool done)
{
    if (playerID != mPlayerID)
        return;
    mCommandsDone = done;
    if (mCheckmark)
        mCheckmark->setVisible(done);
}

// The clock.

void VXPlaymatPlayer::handlePlayerTimeBarText(int playerID, const QString& text)
{
    if (playerID != mPlayerID || !mTimeBar)
        return;
    setTimerText(text, 10, getPlayerColor());
    // While this text is not empty the ticks of handlePlayerTimeBar leave the bar alone. An empty
    // text hides the bar and lets the next tick write the time again.
    mTimeBarText = text;
}

void VXPlaymatPlayer::setTimerText(const QString& text, int textSize, const QColor& colour)
{
    if (!mTimeBar)
        return;
    if (text.isEmpty()) {
        mTimeBar->hide();
        return;
    }
    HVTextEngine* engine = HVTextEngine::instance();
    const QRect measured = engine->boundingRect(text, textSize, kPanelFontId, kPanelCentred, QRect(0, 0, 1000, kTimeBarHeight));
    // Leaves 20 pixels beside the text for the end pieces: a text 38 wide gets a bar of 58.
    const int width = measured.width() + 20;
    QPixmap bar(width, kTimeBarHeight);
    bar.fill(Qt::transparent);
    {
        QPixmap middle, left, right;
        HVPaintUtils::getPixmap(QStringLiteral("system_title_middle"), 0, middle);
        HVPaintUtils::getPixmap(QStringLiteral("system_title_left"), 0, left);
        HVPaintUtils::getPixmap(QStringLiteral("system_title_right"), 0, right);
        // The middle is tiled over the full width first and the ends are drawn over it. The scope
        // ends the painter before the text engine draws on the same pixmap.
        QPainter painter(&bar);
        if (!middle.isNull())
            painter.drawTiledPixmap(0, 0, width, kTimeBarHeight, middle);
        painter.drawPixmap(0, 0, left);
        painter.drawPixmap(width - right.width(), 0, right);
    }
    engine->drawText(text, textSize, kPanelFontId, &bar, bar.rect(), bar.rect(), colour.rgba(), kPanelCentred);
    mTimeBar->setItemSize(width, kTimeBarHeight);
    mTimeBar->setPixmap(bar, true);
    mTimeBar->show();
}

void VXPlaymatPlayer::handlePlayerTimeBar()
{
    VXGame* game = mDataSource ? mDataSource->getGame() : nullptr;
    // A text sent by the match has precedence over the running time.
    if (!mTimeBarText.isEmpty() || !game)
        return;
    const bool extraTime = game->getPlayerExtraTime() > 0;
    if (game->isClassicTimerOn()) {
        // With the classic timer the game's number is taken as the time left as it stands;
        // otherwise it is subtracted from the duration, so 600 less 45 leaves 555, shown as 09:15.
        mTimeLeft = game->getElapsedTime(mPlayerID);
        if (extraTime)
            mReserveTimeLeft = game->getExtraTimeLeft(mPlayerID);
    } else {
        mTimeLeft = game->getDuration() - game->getElapsedTime(mPlayerID);
    }
    // Time overrun counts as 0, so that it neither shows as negative nor lowers the sum that
    // decides the colour.
    mTimeLeft = std::max(mTimeLeft, 0);
    mReserveTimeLeft = std::max(mReserveTimeLeft, 0);
    // The times are kept even without a bar, since placeInfoPanel reads mTimeLeft.
    if (!mTimeBar)
        return;
    // Main time and reserve count together: 5 seconds with 30 in reserve stay white, 5 with 5 turn
    // red.
    const QColor colour = mTimeLeft + mReserveTimeLeft <= kLowTime ? QColor(Qt::red) : QColor(Qt::white);
    QString text = formatTime(mTimeLeft);
    if (extraTime)
        text += QStringLiteral(" / ") + formatTime(mReserveTimeLeft);
    setTimerText(text, 12, colour);
}

QString VXPlaymatPlayer::formatTime(int seconds)
{
    if (seconds <= 0)
        return QStringLiteral("00:00");
    int minutes = seconds / 60;
    int hours = 0;
    // Hours are split off from 60 minutes on. For 3725 seconds, 62 minutes become 1 hour and 2
    // minutes, 5 seconds are left, and the text is 1:02:05; 75 seconds give 01:15 without hours.
    if (minutes > 59) {
        hours = minutes / 60;
        minutes %= 60;
    }
    const int rest = seconds - 60 * minutes - 3600 * hours;
    return (hours > 0 ? QStringLiteral("%1:").arg(hours) : QString()) + twoDigits(minutes) + QStringLiteral(":")
           + twoDigits(rest);
}

// The info panel.

void VXPlaymatPlayer::handleCanvasButtonToggled(int elementID, int buttonID, bool on)
{
    // The container sends this signal for its buttons in general, so both IDs have to match.
    if (elementID != mElementID || buttonID != mPlayerID)
        return;
    // An open panel goes first, whether the button went on or off, so that there is at most one.
    if (mInfoPanel)
        hideInfoPanel();
    HVCanvasView* view = mContainer ? mContainer->getCanvasView() : nullptr;
    if (!on || !view)
        return;
    mInfoPanel = new VXPlayerInfoPanel(view, nullptr);
    mInfoPanel->setDataSource(mDataSource);
    mInfoPanel->setPlayerID(mPlayerID);
    mInfoPanel->setPlaymatPlayer(this);
    connect(mInfoPanel, &HVLabel::clicked, this, &VXPlaymatPlayer::hideInfoPanel);
    // The panel gets its data source, player and owner before it is built, and is placed
    // afterwards, because its place depends on its size.
    mInfoPanel->buildPanel();
    placeInfoPanel();
    mInfoPanel->show();
}

void VXPlaymatPlayer::placeInfoPanel()
{
    HVCanvasView* view = mContainer ? mContainer->getCanvasView() : nullptr;
    if (!mInfoPanel || !mAvatarButton || !view)
        return;
    // The time bar lies 65 below the button's top and is 14 high, so while there is time left the
    // panel starts 15 lower to keep clear of it.
    const QPoint at(mAvatarButton->getX() + 10, mAvatarButton->getY() + 65 + (mTimeLeft != 0 ? 15 : 0));
    // The sprites are in scene coordinates and the panel is a child of the view, so the point is
    // converted, as are the zoom buttons below.
    QPoint place = view->mapFromScene(at);
    // The panel of the portrait nearer the map's right edge dropped down
    // over the column of zoom buttons there: it stands left of them.
    if (const VXPlaymatSummary* summary = mDataSource ? mDataSource->getSummary() : nullptr) {
        for (const int id : {VXPlaymatSummary::kZoomInButton, VXPlaymatSummary::kZoomOutButton,
                             VXPlaymatSummary::kZoomResetButton}) {
            const HVButtonSprite* button = summary->getZoomButton(id);
            if (!button || !button->isVisible())
                continue;
            const QRect covered = view->mapFromScene(QRectF(button->getRect())).boundingRect();
            // Each button is tested against the place as moved so far. With the button's left edge
            // at 900 and a panel 200 wide, the panel moves to 900 - 4 - 200 = 696, and never left
            // of 0.
            if (QRect(place, mInfoPanel->size()).intersects(covered))
                place.setX(std::max(0, covered.left() - kInfoPanelGap - mInfoPanel->width()));
        }
    }
    mInfoPanel->move(place);
}

void VXPlaymatPlayer::hideInfoPanel()
{
    if (!mInfoPanel)
        return;
    // Releases the button as well, since a click on the panel itself also ends up here.
    if (mAvatarButton)
        mAvatarButton->setToggled(false);
    mInfoPanel->hide();
    // Deleted later because the call may come from the panel's own clicked signal, and the sender
    // must outlive it. Clearing the pointer keeps the destructor from deleting the panel again.
    mInfoPanel->deleteLater();
    mInfoPanel = nullptr;
}

// Tool tips and labels.

void VXPlaymatPlayer::getInfoPanelPosition(QPoint& start, QPoint& end, const QSize& size) const
{
    // Without a button start and end stay as the caller set them.
    if (!mAvatarButton)
        return;
    const QSize button = itemSize(mAvatarButton);
    // Centres the panel under the button: with a button 100 wide at x = 500 and a panel 200 wide
    // it starts at 450. The end point lies 30 higher.
    start = QPoint(mAvatarButton->getX() + button.width() / 2 - size.width() / 2,
                   mAvatarButton->getY() + button.height() + size.height());
    end = start - QPoint(0, 30);
}

QRect VXPlaymatPlayer::anchoredLabelRect(const HVCanvasItem* item, const QPoint& offset) const
{
    // Starts from the sprite or, when it does not exist, from the panel's position.
    const QPoint at = item ? QPoint(item->getX(), item->getY()) : getPosition();
    return mapRectToView(QRect(at + offset, QSize(300, 50)));
}

QRect VXPlaymatPlayer::getRightLabelRect(int layoutIndex) const
{
    // The offsets count from each sprite's own place: the destiny number at (88, 48) puts its
    // label at (13, 65) in the panel, the power number at (59, 48) at (4, 65).
    switch (layoutIndex) {
    case kEdgeIndex: return anchoredLabelRect(mEdgeMarker, QPoint(-120, 28));
    case kDestinyIndex: return anchoredLabelRect(mDestinyText, QPoint(-75, 17));
    case kPowerIndex: return anchoredLabelRect(mPowerText, QPoint(-55, 17));
    default: return VXPlaymatBase::getRightLabelRect(layoutIndex);
    }
}

QRect VXPlaymatPlayer::getLeftLabelRect(int layoutIndex) const
{
    // These tips have one place for both sides. The range test needs the destiny index to lie
    // between those of the Edge and the power.
    if (layoutIndex >= kEdgeIndex && layoutIndex <= kPowerIndex)
        return getRightLabelRect(layoutIndex);
    return VXPlaymatBase::getLeftLabelRect(layoutIndex);
}

QString VXPlaymatPlayer::getInfoText(int layoutIndex) const
{
    // The name is the player's own text and goes into the text engine's
    // markup: only its brackets are escaped, the engine shows other entities
    // as letters. It fills its marker together with the numbers: filled
    // first, a "%1" in it would take the number.
    const QString name = escapeEngineMarkup(mPlayerName);
    const bool you = isViewer();
    switch (layoutIndex) {
    case kEdgeIndex: {
        if (mInitiative == 0)
            return you ? tr("You have the edge, which means that you play cards first and that your fleets fire "
                            "first if leadership is tied in a battle.")
                       : tr("%1 has the edge, which means they play cards first and their fleets fire first if "
                            "leadership is tied in a battle.")
                             .arg(name);
        QString count = QStringLiteral("%1 tiebreaker").arg(mInitiative);
        if (mInitiative != 1)
            count += QStringLiteral("s");
        // Qt's arg fills the lowest numbered marker present, so the count goes into %2 although
        // the sentence for the viewer has no %1.
        return you ? tr("You have %2, used to break the power play vote.").arg(count)
                   : tr("%1 has %2, used to break the power play vote.").arg(name, count);
    }
    case kPowerIndex: {
        const int power = getIntProperty(kPowerKey);
        // One has a sentence of its own for the singular; 0 and larger numbers share the plural.
        if (you)
            return power == 1 ? tr("You have won 1 power play.") : tr("You have won %1 power plays.").arg(power);
        return power == 1 ? tr("%1 has won 1 power play.").arg(name)
                          : tr("%1 has won %2 power plays.").arg(name, QString::number(power));
    }
    case kDestinyIndex: return destinyStandingText(name, you);
    default: return VXPlaymatBase::getInfoText(layoutIndex);
    }
}

// The game posts no player's destiny itself but where it stands against the
// leader: in a match begun by two, the leader's lead over the other and the
// other's gap to the leader; with more, each player's gap to the highest,
// 0 for the leader. A number above 0 is a lead, one below a gap, and 0 says
// that nobody has more (a tie, or the lead in a match of more than two).
QString VXPlaymatPlayer::destinyStandingText(const QString& name, bool you) const
{
    const int standing = getIntProperty(kDestinyKey);
    if (standing > 0)
        return you ? tr("You lead by %1 destiny.").arg(standing)
                   : tr("%1 leads by %2 destiny.").arg(name, QString::number(standing));
    // The sign is turned for the text: a standing of -3 reads as trailing by 3.
    if (standing < 0)
        return you ? tr("You trail by %1 destiny.").arg(-standing)
                   : tr("%1 trails by %2 destiny.").arg(name, QString::number(-standing));
    return you ? tr("Nobody has more destiny than you.") : tr("Nobody has more destiny than %1.").arg(name);
}

#include "moc_vxplaymatplayer.cpp"
