/*
 * Free functions that give choice dialogs one look: palette, background, framed pictures and the
 * error of a choice. A picture starts raised and setPictureChosen later flips just its shadow.
 */
#include "client/widgets/vxchoiceframes.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvstyle.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvwidgetutils.h"

#include <QColor>
#include <QImage>
#include <QPalette>

namespace {

const QColor kChoiceFrameBase("#979daf");
constexpr int kChoiceFrameWidth = 4;
constexpr int kCardImageKind = 4;

} // namespace

void applyChoiceFramePalette(QWidget* widget)
{
    QPalette palette = widget->palette();
    // setColor changes one group at a time, so each is set for the frame to look the same in an
    // inactive or disabled window.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Button, kChoiceFrameBase);
        // A factor of 200 halves the brightness, from 175 to 87 for this base, and 150 raises it
        // by half.
        palette.setColor(group, QPalette::Dark, kChoiceFrameBase.darker(200));
        palette.setColor(group, QPalette::Light, kChoiceFrameBase.lighter(150));
    }
    widget->setPalette(palette);
}

void applyDialogBackground(QWidget* widget, const QWidget* dialog)
{
    // Without a style the widget keeps its own background.
    if (HVStyle* style = HVStyle::instance()) {
        HVWidgetUtils::setBackgroundPixmap(widget, style->parchmentPixmap(dialog));
        widget->setAutoFillBackground(true);
    }
}

HVLabel* makeFramedPicture(QWidget* parent, const char* name)
{
    auto* picture = new HVLabel(parent, name);
    picture->setLineWidth(kChoiceFrameWidth);
    picture->setFrameStyle(QFrame::Panel | QFrame::Raised);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return picture;
}

QPixmap scaledCardPicture(const QString& name, int side)
{
    QImage image;
    if (!HVPaintUtils::getImage(name, kCardImageKind, image) || image.isNull())
        return QPixmap();
    // The aspect ratio is ignored, so a picture that is not square is stretched to fit.
    return QPixmap::fromImage(image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void setPictureChosen(HVLabel* picture, bool chosen)
{
    // The panel shape and line width stay, so choosing does not move the picture's frame.
    picture->setFrameShadow(chosen ? QFrame::Sunken : QFrame::Raised);
}

void showChoiceError(const QString& text)
{
    if (sMainWindow)
        sMainWindow->showScreenError(text);
    else
        qWarning("%s", qPrintable(text));
}
