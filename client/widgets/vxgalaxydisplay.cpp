/*
 * Fills the galaxy's side panel with a black ground, a fixed heading and, below it, the name held
 * by the galaxy card. The name is reached through the data source, the game and the card while the
 * contents are built, and a gap at any of these steps leaves the heading standing alone.
 */
#include "client/widgets/vxgalaxydisplay.h"

#include "common/kernel/hvpaintutils.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <QVBoxLayout>

namespace {

constexpr int kGalaxyTextAlignment = 0x44;

// The galaxy card's name when it holds one.
bool galaxyName(VXGameDataSource* source, QString& name)
{
    // A missing source, game or card ends as a null galaxy, which the test below turns into false
    // with name left untouched.
    VXGame* game = source ? source->getGame() : nullptr;
    VXCard* galaxy = game ? game->getGalaxy() : nullptr;
    ValueData value;
    if (!galaxy || !galaxy->getProperty(VXGalaxyDisplay::kGalaxyNameKey, value) || !value.isStringValue())
        return false;
    name = QString::fromStdString(value.toString());
    return true;
}

} // namespace

void VXGalaxyDisplay::buildContents()
{
    QPalette colours = palette();
    colours.setColor(backgroundRole(), Qt::black);
    setPalette(colours);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(5, 5, 5, 5);
    getLayout()->addLayout(column);
    auto* title = new HVLabel(this, "galaxyTitle");
    title->setFontSize(24);
    title->setTextAlignment(kGalaxyTextAlignment);
    title->setText(tr("THE GALAXY"));
    column->addWidget(title);
    QString name;
    // Without a name one gap of 40 takes the place of the label and the gaps of 20 around it.
    if (!galaxyName(getDataSource(), name)) {
        column->addSpacing(40);
        return;
    }
    column->addSpacing(20);
    auto* nameLabel = new HVLabel(this, "galaxyName");
    nameLabel->setTextAlignment(kGalaxyTextAlignment);
    nameLabel->setFontSize(14);
    nameLabel->setText(name);
    column->addWidget(nameLabel);
    column->addSpacing(20);
}

bool VXGalaxyDisplay::getBackgroundPixmap(QPixmap& pixmap)
{
    HVPaintUtils::getPixmap(QStringLiteral("bar_galaxy"), 0, pixmap, this);
    return true;
}

#include "moc_vxgalaxydisplay.cpp"
