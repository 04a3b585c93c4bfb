#include "common/widgets/hvlabel.h"

HVLabel::HVLabel(QWidget* parent, const char* name, Qt::WindowFlags flags) : QLabel(parent, flags)
{
    if (name)
        setObjectName(name);
    setTextFormat(Qt::RichText);
}

void HVLabel::setText(const QString& text)
{
    mText = text;
    QString shown = text;
    QLabel::setText(shown.replace('\n', QLatin1String("<br>")));
}
