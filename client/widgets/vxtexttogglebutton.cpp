/*
 * Cycles through three modes on click and paints the current mode's picture over the button.
 */
#include "client/widgets/vxtexttogglebutton.h"

#include "common/kernel/hvpaintutils.h"

#include <QPainter>

namespace {

constexpr int kTextToggleModes = 3;
// Indexed by mode, so the order here must match the mode numbers.
const char* const kOverlays[kTextToggleModes] = {"texttoggle_both", "texttoggle_chat", "texttoggle_log"};

} // namespace

VXTextToggleButton::VXTextToggleButton(QWidget* parent, const char* name) : HVPushButton(parent, name)
{
    connect(this, &QPushButton::clicked, this, &VXTextToggleButton::handleClicked);
}

void VXTextToggleButton::handleClicked()
{
    // Runs 0, 1, 2 and back to 0, and is stored before the signal so that listeners read the new
    // mode.
    mMode = (mMode + 1) % kTextToggleModes;
    update();
    emit valueChanged();
}

QString VXTextToggleButton::overlayName(int mode)
{
    // A mode out of range gets the first picture.
    return QString::fromLatin1(kOverlays[mode >= 0 && mode < kTextToggleModes ? mode : 0]);
}

void VXTextToggleButton::drawButton(QPainter& painter)
{
    HVPushButton::drawButton(painter);
    QPixmap overlay;
    if (HVPaintUtils::getPixmap(overlayName(mMode), 0, overlay, this))
        painter.drawPixmap(0, 0, overlay);
}

#include "moc_vxtexttogglebutton.cpp"
