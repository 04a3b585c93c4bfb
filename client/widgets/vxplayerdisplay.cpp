/*
 * Fills a player's side panel from the player that the data source finds for the panel's element:
 * the title gets the shortened, escaped display name, and the background gets the bar picture
 * named after the player's avatar key. Both steps look the player up anew and stop when the source
 * or the player is missing.
 */
#include "client/widgets/vxplayerdisplay.h"

#include "client/kernel/vxplaymatplayer.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/textcleaning.h"

#include <QVBoxLayout>

namespace {

constexpr int kLongestName = 15;
constexpr int kShortenedLength = 12;
// From this length the title takes the smaller font.
constexpr int kLongTitle = 10;
constexpr int kPlayerTitleAlignment = 0x1;

} // namespace

// The result has at most 15 characters: a name of 15 stays whole, while one of 16 becomes its
// first 12 and three dots.
QString VXPlayerDisplay::shortenedName(const QString& name)
{
    return name.size() > kLongestName ? name.left(kShortenedLength) + QStringLiteral("...") : name;
}

void VXPlayerDisplay::buildContents()
{
    QPalette colours = palette();
    colours.setColor(backgroundRole(), Qt::black);
    setPalette(colours);
    VXPlaymatPlayer* player = getDataSource() ? getDataSource()->getPlayer(getElement()) : nullptr;
    if (!player)
        return;
    const QString name = shortenedName(player->getDisplayName());
    auto* title = new HVLabel(this, "playerTitle");
    title->setFontFace(1);
    title->setTextColor(Qt::white);
    title->setTextAlignment(kPlayerTitleAlignment);
    const bool longName = name.size() >= kLongTitle;
    title->setFontSize(longName ? 14 : 18);
    // Spacing and title height add up to the same 20 pixels in both cases, 5 + 15 or 1 + 19.
    getLayout()->addSpacing(longName ? 5 : 1);
    title->setFixedHeight(longName ? 15 : 19);
    // Players choose their names: the title, an engine label under the
    // game's style, shows them as typed, never their markup.
    title->setText(escapeEngineMarkup(name));
    getLayout()->addWidget(title);
}

// Without a player it returns false and leaves the pixmap as it was.
bool VXPlayerDisplay::getBackgroundPixmap(QPixmap& pixmap)
{
    VXPlaymatPlayer* player = getDataSource() ? getDataSource()->getPlayer(getElement()) : nullptr;
    if (!player)
        return false;
    HVPaintUtils::getPixmap(QStringLiteral("bar_") + player->getAvatarKey(), 0, pixmap, this);
    return true;
}

#include "moc_vxplayerdisplay.cpp"
