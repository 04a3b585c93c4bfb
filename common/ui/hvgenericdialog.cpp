#include "common/ui/hvgenericdialog.h"

#include <QHBoxLayout>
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
    addOkButton(layout);
}

QPushButton* HVGenericDialog::addOkButton(QVBoxLayout* layout)
{
    auto* ok = new QPushButton(tr("OK"), this);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    return ok;
}

void HVGenericDialog::buildFrame()
{
    if (mFrameLayout)
        return;
    mFrameLayout = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch(1);
    mCloseButton = new QPushButton(tr("X"), this);
    mCloseButton->setObjectName("closebutton");
    mCloseButton->hide();
    connect(mCloseButton, &QPushButton::clicked, this, &QWidget::close);
    titleRow->addWidget(mCloseButton);
    mFrameLayout->addLayout(titleRow);
}

void HVGenericDialog::enableCloseButton(bool enable)
{
    buildFrame();
    mCloseButton->setVisible(enable);
}

void HVGenericDialog::setupOkDialog(QWidget* content)
{
    buildFrame();
    content->setParent(this);
    mFrameLayout->addWidget(content);
    addOkButton(mFrameLayout)->setObjectName("okButton");
}
