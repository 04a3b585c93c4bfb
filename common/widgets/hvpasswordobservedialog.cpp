/*
 * Builds a form with a single password field and reports the answer through a signal, leaving the
 * joining of the match to the receiver. buildDialog creates the field that handleOKClick reads, so
 * it must run first. The match id is read only when OK is handled, so it may be set before or
 * after building.
 */
#include "common/widgets/hvpasswordobservedialog.h"

#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

HVPasswordObserveDialog::HVPasswordObserveDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void HVPasswordObserveDialog::buildDialog()
{
    // The title goes in before buildFrame, because the frame keeps room for the title's tab only
    // when it already has its title.
    setDialogTitle(tr("Observe"));
    buildFrame();
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    auto* header = new HVLabel(page, "headerLabel");
    header->setUseTextEngine(true);
    header->setTextAlignment(kTextAlignLeft | kTextWordBreak);
    header->setWordWrap(true);
    header->setFontFace(18);
    header->setFontSize(14);
    header->setText(tr("The Game you are trying to observe requires a password."));
    layout->addWidget(header);
    auto* row = new QWidget(page);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new HVLabel(row, "passLabel");
    label->setUseTextEngine(true);
    label->setText(tr("Password"));
    rowLayout->addWidget(label, 0, Qt::AlignLeft | Qt::AlignTop);
    rowLayout->addSpacing(10);
    mPassEdit = new HVLineEdit(row, "passEdit");
    mPassEdit->setEchoMode(QLineEdit::Password);
    mPassEdit->setMaxLength(kMaxPasswordLength);
    mPassEdit->applyFontSize();
    // Return in the field takes the same path as the OK button.
    connect(mPassEdit, &QLineEdit::returnPressed, this, &HVPasswordObserveDialog::handleOKClick);
    rowLayout->addWidget(mPassEdit, 1);
    layout->addWidget(row);
    setupTwoButtons(page, tr("Cancel"), tr("OK"));
    connect(this, qOverload<>(&HVGenericDialog::rightButtonClicked), this, &HVPasswordObserveDialog::handleOKClick);
    connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &HVPasswordObserveDialog::closeWindow);
    mPassEdit->setFocus();
}

// Emits nothing, so receivers of okButtonClicked do not hear of a cancel.
void HVPasswordObserveDialog::closeWindow()
{
    closeDialog();
}

void HVPasswordObserveDialog::handleOKClick()
{
    // The signal goes out before closing, while the field still exists. An empty text is passed on
    // as well.
    emit okButtonClicked(mMatchId, mPassEdit->text());
    closeDialog();
}

#include "moc_hvpasswordobservedialog.cpp"
