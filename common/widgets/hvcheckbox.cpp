/*
 * Paints in layers, the parent's background first, then the indicator, then Qt's label, and passes
 * each toggle on with the box's text.
 */
#include "common/widgets/hvcheckbox.h"

#include "common/kernel/hvstyle.h"
#include "common/widgets/hvwidgetutils.h"

#include <QPainter>
#include <QStyleOptionButton>

HVCheckBox::HVCheckBox(QWidget* parent, const char* name) : QCheckBox(parent)
{
    if (name)
        setObjectName(name);
    // The base class signal is named explicitly because this class's own two-argument toggled
    // hides it.
    connect(this, &QAbstractButton::toggled, this, &HVCheckBox::emitToggleWithString);
}

void HVCheckBox::emitToggleWithString(bool on)
{
    emit toggled(text(), on);
}

void HVCheckBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    HVWidgetUtils::tileParentBackground(painter, this, rect());
    if (HVStyle* style = HVStyle::instance())
        style->drawCheckBox(painter, this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Limits the label to the contents area, beside the indicator rather than over it.
    option.rect = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    style()->drawControl(QStyle::CE_CheckBoxLabel, &option, &painter, this);
}

#include "moc_hvcheckbox.cpp"
