/*
 * Fills the side panel with a white heading and the rule text, and names the picture for its
 * background. Both labels join the base class's layout in reading order, with a gap of 50 pixels
 * between them.
 */
#include "client/widgets/vxblackholedisplay.h"

#include "common/kernel/hvpaintutils.h"

#include <QVBoxLayout>

namespace {

// Word break, centred and left, in our flag numbers.
constexpr int kRuleAlignment = 2053;

} // namespace

void VXBlackHoleDisplay::buildContents()
{
    // The palette is copied, changed and set back, so only the background colour differs from what
    // the panel had before.
    QPalette colours = palette();
    colours.setColor(backgroundRole(), Qt::black);
    setPalette(colours);
    auto* title = new HVLabel(this, "blackHoleTitle");
    title->setUseTextEngine(true);
    title->setFontFace(1);
    title->setTextColor(Qt::white);
    title->setFontSize(18);
    title->setText(tr("Black Hole"));
    getLayout()->addWidget(title);
    getLayout()->addSpacing(50);
    auto* rule = new HVLabel(this, "blackHoleText");
    // The fixed width keeps the long rule wrapping inside the panel instead of widening it.
    rule->setFixedWidth(kRuleTextWidth);
    rule->setUseTextEngine(true);
    rule->setFontFace(1);
    rule->setTextColor(Qt::white);
    rule->setFontSize(11);
    rule->setTextAlignment(kRuleAlignment);
    rule->setText(tr("You may discard one card per turn from your hand to the Black Hole. If you do so, at the end "
                     "of Draw Phase, if your hand is not filled to capacity, you will draw an additional card and "
                     "lose 1 Destiny."));
    getLayout()->addWidget(rule);
}

bool VXBlackHoleDisplay::getBackgroundPixmap(QPixmap& pixmap)
{
    HVPaintUtils::getPixmap(QStringLiteral("bar_black_hole"), 0, pixmap, this);
    return true;
}

#include "moc_vxblackholedisplay.cpp"
