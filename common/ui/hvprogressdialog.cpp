/*
 * Keeps a step count next to a text label and a bar. buildFrame() creates both widgets, so it has
 * to run before any of the setters.
 */
#include "common/ui/hvprogressdialog.h"

#include "common/widgets/hvcontainerbg.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

HVProgressDialog::HVProgressDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    // Closing deletes the object, so it must be created with new, and a pointer to it is dead
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
}

void HVProgressDialog::buildFrame()
{
    HVGenericDialog::buildFrame();
    containerBG()->setPanelTitle(tr("Progress"));
    auto* page = new QWidget(this);
    page->setObjectName("progressPage");
    setParchmentBackground(page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    layout->addSpacing(20);
    mProgressLabel = new QLabel(page);
    mProgressLabel->setObjectName("progressLabel");
    mProgressLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mProgressLabel->setWordWrap(true);
    layout->addWidget(mProgressLabel);
    layout->addSpacing(10);
    mProgressBar = new QProgressBar(page);
    mProgressBar->setObjectName("progressBar");
    // An empty range puts the bar in its busy state until setTotalSteps() gives a total above 0.
    mProgressBar->setRange(0, 0);
    mProgressBar->setMinimumWidth(300);
    layout->addWidget(mProgressBar);
    layout->addSpacing(20);
    containerBG()->addWidgetToStack(page, 0);
    containerBG()->setActiveWidgetInStack(0);
}

void HVProgressDialog::setProgressText(const QString& text)
{
    mProgressLabel->setText(text);
}

void HVProgressDialog::setTotalSteps(int steps)
{
    mProgressBar->setRange(0, steps);
}

void HVProgressDialog::setProgress(int progress)
{
    mProgress = progress;
    mProgressBar->setValue(progress);
}

// Counts from mProgress, not from the bar, which ignores values outside its range: at 8 of 10,
// adding 5 makes 13 and the bar stays at 8.
void HVProgressDialog::addProgress(int steps)
{
    setProgress(mProgress + steps);
}

#include "moc_hvprogressdialog.cpp"
