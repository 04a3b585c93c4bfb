#include "common/ui/hvgenericdialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HVGenericDialog::HVGenericDialog(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
}

void HVGenericDialog::setDialogTitle(const QString& title)
{
    mTitle = title;
    setWindowTitle(title);
}

void HVGenericDialog::setupOkMessage(const QString& text)
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* ok = new QPushButton(tr("OK"), this);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}
