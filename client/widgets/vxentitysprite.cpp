/*
 * Paints one unit into a cached pixmap and composes the text of its tool tip. rescale() looks up
 * the unit and sets the portrait's position, render() draws the layers from back to front and
 * stores the result, and repaint() renders before the base class repaints. The layers take their
 * coordinates from the kSizeModes row of the current mode. Until setGameDataSource() and then
 * rescale() have run, there is no unit and render() yields a plain black or yellow picture. The
 * tool tip mostly reads property texts from the base class's data source, and needs the looked-up
 * unit just for its weapon lines.
 */
#include "client/widgets/vxentitysprite.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/ui/vxgamescreen.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/textcleaning.h"

#include <QPainter>

namespace {

// Pixel measures within the sprite for one size mode. The portrait starts at shipX, which leaves
// room for the bars at the left, or at personaX, since personas have no bars. markerOffset counts
// from the portrait's left edge, the other x values from the sprite's.
struct SizeMode {
    QSize sprite;
    int portrait;
    int portraitY;
    int shipX;
    int personaX;
    int barHeight;
    int barTop;
    int badge;
    int badgeX;
    int badgeY;
    int badgeGap;
    int markerOffset;
    int markerY;
    int targetY;
    QRect stats;
    int statsFontSize;
    QSize influence;
    int influenceFontSize;
    int influenceY;
};

// The row's index is the size mode. The last row's empty stats rectangle is null, which makes
// drawStats() return before its font size of 0 could be used.
const SizeMode kSizeModes[] = {
    {{68, 64}, 48, 3, 9, 6, 46, 3, 10, 56, 3, 2, 32, 4, 3, {7, 52, 61, 10}, 9, {17, 12}, 8, 3},
    {{47, 45}, 32, 0, 7, 3, 30, 1, 6, 41, 0, 2, 16, 0, 0, {1, 35, 46, 9}, 8, {17, 12}, 8, 0},
    {{39, 26}, 24, 0, 7, 3, 22, 1, 6, 33, 0, 1, 16, 0, 0, {}, 0, {14, 10}, 7, 0},
};

constexpr int kMostBadges = 4;
constexpr int kLongestFullSizeStats = 11;
constexpr int kSmallStationaryMarker = 8;
const QColor kShieldColour("#6ecff6");
const QColor kHullColour("#f68e55");
// Our flag numbers: left and vertically centred; centred both ways.
constexpr int kStatsAlignment = 0x41;
constexpr int kCentredAlignment = 0x44;

const SizeMode& sizeModeOf(int mode)
{
    // A mode outside 0 to 2 uses the large row, so the index stays within the table. setSizeMode()
    // stores its number unchecked and relies on this.
    return kSizeModes[mode >= 0 && mode <= 2 ? mode : 0];
}

// A bar of the height's share that is left, rising from the bottom.
void drawBar(QPainter& painter, int x, const SizeMode& size, float loss, const QColor& colour)
{
    // loss is a share from 0 to 1. In large mode a loss of 0.25 gives 46 * 0.75 = 34.5, cut to 34
    // pixels, and the bar starts at 3 + 46 - 34 = 15. Its lower end stays put while the top sinks.
    const int length = static_cast<int>(size.barHeight * (1.0f - loss));
    painter.fillRect(x, size.barTop + size.barHeight - length, 2, length, colour);
}

} // namespace

VXEntitySprite::VXEntitySprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex)
    : HVCanvasItem(container, dataSource, elementIndex)
{
    // In a constructor the virtual baseSize() resolves to this class's version, even for a
    // subclass. The size set here is that of mode 0.
    setItemSize(baseSize().width(), baseSize().height());
}

QSize VXEntitySprite::baseSize() const
{
    return sizeModeOf(mSizeMode).sprite;
}

void VXEntitySprite::setSizeMode(int mode)
{
    if (mode == mSizeMode)
        return;
    mSizeMode = mode;
    setItemSize(baseSize().width(), baseSize().height());
    // Marks the cached picture as out of date, since it was drawn for the former size. render()
    // sets the flag again.
    setRendered(false);
}

void VXEntitySprite::rescale()
{
    HVCanvasItem::rescale();
    mEntity = mGameDataSource ? mGameDataSource->getEntity(getElementIndex()) : nullptr;
    const SizeMode& size = sizeModeOf(mSizeMode);
    // Depends on both the unit and the mode: in large mode a persona's portrait starts at 6, a
    // ship's at 9.
    mPortraitX = mEntity && mEntity->isPersona() ? size.personaX : size.shipX;
}

void VXEntitySprite::setSelected(bool selected)
{
    if (selected == isSelected())
        return;
    // The base class has to hold the new state before repaint(), because render() asks
    // isSelected() for the background and the text colour.
    HVCanvasItem::setSelected(selected);
    repaint();
}

void VXEntitySprite::repaint()
{
    render();
    HVCanvasItem::repaint();
}

void VXEntitySprite::render()
{
    const SizeMode& size = sizeModeOf(mSizeMode);
    QPixmap picture(size.sprite);
    picture.fill(isSelected() ? Qt::yellow : Qt::black);
    clearWrittenTexts();
    // The drawing methods below use both pointers without checking them, so this test has to stay
    // ahead of them.
    if (mEntity && mGameDataSource) {
        {
            // The inner scope ends this painter before drawStats() and drawInfluence() run. They
            // work on the pixmap itself, and a paint device takes one active painter at a time.
            QPainter painter(&picture);
            drawPortrait(painter);
            drawBars(painter);
            drawBadges(painter);
            drawMarkers(painter);
        }
        drawStats(picture);
        drawInfluence(picture);
    }
    setCache(picture);
    setRendered(true);
}

void VXEntitySprite::drawPortrait(QPainter& painter)
{
    const SizeMode& size = sizeModeOf(mSizeMode);
    const QSize portraitSize(size.portrait, size.portrait);
    // The portrait is loaded at the first render and kept for later ones. While loading yields
    // nothing, the pixmap stays null, the next render tries again and the frame is drawn without a
    // picture.
    if (mPortrait.isNull()) {
        QImage image = mGameDataSource->loadSmallImage(mEntity->getIconName());
        if (!image.isNull() && image.size() != portraitSize)
            image = image.scaled(portraitSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        mPortrait = QPixmap::fromImage(image);
    }
    if (!mPortrait.isNull())
        painter.drawPixmap(mPortraitX, size.portraitY, mPortrait);
    painter.setPen(Qt::blue);
    painter.setBrush(Qt::NoBrush);
    // drawRect() with a thin pen covers one pixel more than the given width and height. The -1
    // keeps the frame on the portrait's own edge: columns 9 to 56 for a large ship.
    painter.drawRect(mPortraitX, size.portraitY, size.portrait - 1, size.portrait - 1);
}

void VXEntitySprite::drawBars(QPainter& painter) const
{
    if (mEntity->isPersona())
        return;
    const SizeMode& size = sizeModeOf(mSizeMode);
    // The strip goes first so that the lost part of a bar shows black even on a selected, yellow
    // sprite. It spans columns 1 to 7, with the bars at 2 to 3 and 5 to 6.
    painter.fillRect(1, size.barTop, 7, size.barHeight + 1, Qt::black);
    drawBar(painter, 2, size, mEntity->getShieldLossFraction(), kShieldColour);
    drawBar(painter, 5, size, mEntity->getHullLossFraction(), kHullColour);
}

void VXEntitySprite::drawBadges(QPainter& painter) const
{
    const SizeMode& size = sizeModeOf(mSizeMode);
    const QStringList names = mEntity->getStatusImageNames();
    int y = size.badgeY;
    for (int i = 0; i < names.size() && i < kMostBadges; ++i) {
        const QImage badge = mGameDataSource->loadSmallImage(names[i]);
        if (!badge.isNull())
            painter.drawImage(QRect(size.badgeX, y, size.badge, size.badge), badge);
        // The position moves on even when a badge's picture did not load, so later badges keep
        // their slots. In large mode the four tops are 3, 15, 27 and 39.
        y += size.badge + size.badgeGap;
    }
}

void VXEntitySprite::drawMarkers(QPainter& painter) const
{
    const SizeMode& size = sizeModeOf(mSizeMode);
    QPixmap marker;
    if (mEntity->listPropertyContains(VXPlaymatEntity::kStationaryKeyword) &&
        HVPaintUtils::getPixmap(QStringLiteral("nomove"), 0, marker)) {
        // The small sprite is just 26 pixels high, so the marker is shrunk to fit 8 by 8. The
        // other modes draw it in its own size.
        if (mSizeMode == 2)
            marker = marker.scaled(kSmallStationaryMarker, kSmallStationaryMarker, Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation);
        painter.drawPixmap(mPortraitX + size.markerOffset, size.markerY, marker);
    }
    // Drawn last, so it lies over the portrait and the Stationary marker. The pixmap is reused,
    // and drawn just when getPixmap() reports success.
    if (isTarget() && HVPaintUtils::getPixmap(QStringLiteral("target"), 0, marker))
        painter.drawPixmap(mPortraitX, size.targetY, marker);
}

bool VXEntitySprite::isTarget() const
{
    const VXGameScreen* screen = mGameDataSource->getGameScreen();
    // Without a game screen the unit's own flag decides alone.
    return (screen && screen->isCardTarget(getElementIndex())) || mEntity->isTargetMarkerElement();
}

int VXEntitySprite::statsFontSize(int mode, const QString& stats)
{
    // In large mode 11 characters still get size 9, and 12 get size 8.
    return sizeModeOf(mode).statsFontSize - (stats.size() > kLongestFullSizeStats ? 1 : 0);
}

void VXEntitySprite::drawStats(QPixmap& picture)
{
    const SizeMode& size = sizeModeOf(mSizeMode);
    const QString stats = mEntity->getExtraText();
    if (size.stats.isNull() || stats.isEmpty())
        return;
    const int fontSize = statsFontSize(mSizeMode, stats);
    // The text lies on the sprite's bare fill, so its colour follows the selection: black on
    // yellow, white on black.
    const QColor colour = isSelected() ? QColor(Qt::black) : QColor(Qt::white);
    writeText(picture, {stats, fontSize, 1, kStatsAlignment, size.stats}, colour.rgba());
}

void VXEntitySprite::drawInfluence(QPixmap& picture)
{
    const int influence = mEntity->getIntProperty(VXPlaymatBase::kInfluenceKey);
    // Zero means no box at all; a negative value is still shown.
    if (influence == 0)
        return;
    const SizeMode& size = sizeModeOf(mSizeMode);
    const QRect box(QPoint(mPortraitX, size.influenceY), size.influence);
    const QColor colour = mEntity->getControllerColor();
    {
        // This painter, too, has to end before writeText() gets the pixmap.
        QPainter painter(&picture);
        painter.fillRect(box, Qt::black);
        painter.setPen(colour);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    // The text's rectangle sits one pixel lower than the frame, while the frame itself stays at
    // influenceY.
    writeText(picture, {QString::number(influence), size.influenceFontSize, 1, kCentredAlignment, box.translated(0, 1)},
              colour.rgba());
}

namespace {

// The tip's blocks: a line per value that is set, joined by line feeds.
void appendTipLine(QString& block, const QString& line)
{
    if (!block.isEmpty())
        block += QLatin1Char('\n');
    block += line;
}

// "Hull: 5", or "Hull: 3(5)" while the current value differs.
QString tipDamageText(const char* label, const QString& current, const QString& maximum)
{
    // With no current value the maximum stands alone.
    const QString value = !current.isEmpty() && current != maximum ? QStringLiteral("%1(%2)").arg(current, maximum)
                                                                    : maximum;
    return QString::fromLatin1(label).arg(value);
}

// A weapon is listed when the unit has hasKeyword and lacks disabledKeyword. The rate property
// times rateFactor gives the number after the "x".
struct TipWeapon {
    int hasKeyword;
    int disabledKeyword;
    int strengthKey;
    int rateKey;
    int rateFactor;
    const char* label;
};

constexpr TipWeapon kTipWeapons[] = {
    {20081, 20090, 20657, 20662, 2, "Torpedo: %1 x %2"},
    {20082, 20091, 20658, 20661, 2, "Missile: %1 x %2"},
    {20083, 20089, 20659, 20663, 2, "Beam: %1 x %2"},
    {20084, 20092, 20660, 20664, 3, "Cannon: %1 x %2"},
};

} // namespace

QString VXEntitySprite::propertyText(int key) const
{
    // The base class's source, not mGameDataSource, so these texts do not depend on
    // setGameDataSource(). Without a source each property counts as unset.
    HVDataSource* source = getDataSource();
    const QString text = source ? source->getElementText(getElementIndex(), key) : QString();
    return text == QLatin1String("0") ? QString() : text;
}

QString VXEntitySprite::toolTipText() const
{
    const auto text = [this](int key) { return propertyText(key); };
    QString tip = QStringLiteral("<font size=\"16\">") + text(1) + QStringLiteral("</font>");
    // Each prefix is added together with its value, so an unset property leaves no stray dash,
    // rule or line break behind.
    const std::pair<const char*, int> heading[] = {{"<br>", 5},      {"\n", 102},
                                                   {"\n", 28},       {" - ", 105},
                                                   {" \nSpecialty: ", 20617}, {"<hr>\n", 24063}};
    for (const auto& [prefix, key] : heading)
        if (!text(key).isEmpty())
            tip += QString::fromLatin1(prefix) + text(key);
    QString character;
    const std::pair<const char*, int> traits[] = {
        {"Influence: ", 20640}, {"Leadership: ", 20642}, {"Wanderlust: ", 20689}};
    for (const auto& [label, key] : traits)
        if (!text(key).isEmpty())
            appendTipLine(character, QString::fromLatin1(label) + text(key));
    if (!character.isEmpty())
        tip += QStringLiteral("<hr>\n") + character;
    QString combat;
    // The maximum decides whether the line appears; a current value without one is not shown.
    if (!text(20650).isEmpty())
        appendTipLine(combat, tipDamageText("Hull: %1", text(20649), text(20650)));
    if (!text(20654).isEmpty())
        appendTipLine(combat, tipDamageText("Shields: %1", text(20653), text(20654)));
    if (!text(20656).isEmpty())
        appendTipLine(combat, QStringLiteral("Jump: ") + text(20656));
    if (mEntity) {
        for (const TipWeapon& weapon : kTipWeapons) {
            if (!mEntity->listPropertyContains(weapon.hasKeyword) || mEntity->listPropertyContains(weapon.disabledKeyword))
                continue;
            // The leadership bonus counts before the test, so a weapon whose own strength is 0 is
            // listed once the bonus is positive. A cannon of strength 3 with bonus 1 and rate 2
            // reads "Cannon: 4 x 6".
            const int strength = mEntity->getIntProperty(weapon.strengthKey) +
                                 mEntity->getIntProperty(VXPlaymatEntity::kLeadershipBonusKey);
            if (strength > 0)
                combat += QLatin1Char('\n') + QString::fromLatin1(weapon.label)
                                                  .arg(strength)
                                                  .arg(mEntity->getIntProperty(weapon.rateKey) * weapon.rateFactor);
        }
    }
    if (!combat.isEmpty())
        tip += QStringLiteral("<hr>\n") + combat;
    if (!text(20628).isEmpty()) {
        if (!tip.isEmpty())
            tip += QLatin1Char('\n');
        // propertyText() turns "0" into an empty text, so the zero is put back here: a named
        // counter is shown even when it stands at 0.
        const QString counter = text(20629);
        tip += text(20628) + QStringLiteral(": %1").arg(counter.isEmpty() ? QStringLiteral("0") : counter);
    }
    if (!text(2).isEmpty())
        tip += QStringLiteral("<hr>\nKeywords: ") + text(2);
    if (!text(630).isEmpty())
        tip += QStringLiteral("<hr>\n") + text(630);
    tip += QLatin1Char('\n');
    if (!text(643).isEmpty())
        tip += QStringLiteral("<hr>\n<i>") + text(643) + QStringLiteral("</i>");
    if (!text(24021).isEmpty())
        tip += QStringLiteral("\n<hr>") + text(24021);
    if (!text(24043).isEmpty())
        tip += QStringLiteral("\n<hr>Target: ") + text(24043);
    // Players choose their names: the tip shows them, never their markup.
    // Only the brackets are escaped: the text engine shows other entities as letters.
    if (!text(158).isEmpty())
        tip += QStringLiteral("\n<hr>Player: ") + escapeEngineMarkup(text(158));
    return tip;
}
