/*
 * Draws a radio button with its own indicator pictures and a label written by the text engine or,
 * when that is off, by the Qt style. The style still supplies the geometry in both cases: it adds
 * the indicator's room to the size hint and says where the label goes. Painting composes
 * everything in a pixmap first and then copies it to the widget.
 */
#include "common/widgets/hvradiobutton.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvwidgetutils.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace {

// Shared by measuring and drawing; if the two used different values, the size hint would no longer
// fit the label.
constexpr int kRadioLabelFlags = kTextAlignLeft | kTextAlignVCenter;
constexpr int kRadioPointSize = 12;
constexpr int kRadioFontId = 1;

} // namespace

HVRadioButton::HVRadioButton(QWidget* parent, const char* name) : QRadioButton(parent)
{
    if (name)
        setObjectName(name);
}

QSize HVRadioButton::sizeHint() const
{
    if (!mUseTextEngine)
        return QRadioButton::sizeHint();
    // Measured in a fixed rectangle 1000 wide instead of the widget's own, whose width may itself
    // depend on this hint.
    const QSize label = HVTextEngine::instance()
                           ->boundingRect(text(), kRadioPointSize, kRadioFontId, kRadioLabelFlags,
                                          QRect(0, 0, 1000, 10))
                           .size();
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_RadioButton, &option, label, this);
}

// Hides QWidget's function of the same name, which is not virtual: a call through a QWidget
// pointer gets Qt's rectangle instead.
QRect HVRadioButton::contentsRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
}

void HVRadioButton::paintEvent(QPaintEvent* event)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPixmap look(size());
    look.fill(Qt::transparent);
    {
        QPainter painter(&look);
        HVWidgetUtils::tileParentBackground(painter, this, rect());
        QPixmap indicator;
        HVPaintUtils::getPixmap(isChecked() ? "radiobutton_on" : "radiobutton_off", HVPixmapFactory::kGeneralImage,
                                indicator);
        // Centred vertically at the left edge: an indicator 14 high in a widget 30 high starts at
        // y 8.
        painter.drawPixmap(0, (height() - indicator.height()) / 2, indicator);
        if (!mUseTextEngine) {
            QStyleOptionButton option;
            initStyleOption(&option);
            option.rect = contentsRect();
            style()->drawControl(QStyle::CE_RadioButtonLabel, &option, &painter, this);
        }
    }
    // Called after the painter's scope has closed, so the pixmap is free for the engine.
    drawEngineLabel(&look);
    QPainter(this).drawPixmap(0, 0, look);
}

void HVRadioButton::drawEngineLabel(QPaintDevice* device)
{
    if (!mUseTextEngine || text().isEmpty())
        return;
    HVTextEngine::instance()->drawText(text(), kRadioPointSize, kRadioFontId, device, rect(), contentsRect(),
                                       QColor(Qt::black).rgba(), kRadioLabelFlags, 0);
}

#include "moc_hvradiobutton.cpp"
