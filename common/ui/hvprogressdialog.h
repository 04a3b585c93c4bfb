#pragma once

#include "common/ui/hvgenericdialog.h"

class QLabel;
class QProgressBar;

// A text above a progress bar while the main window runs a long step.
class HVProgressDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    HVProgressDialog(QWidget* parent, const char* name);

    // The frame titled "Progress" with the text and the bar as its page.
    void buildFrame() override;
    int progress() const { return mProgress; }
    QLabel* progressLabel() const { return mProgressLabel; }
    QProgressBar* progressBar() const { return mProgressBar; }

public slots:
    virtual void setProgressText(const QString& text);
    virtual void setTotalSteps(int steps);
    virtual void setProgress(int progress);
    // Continues from the value set; negative steps go back.
    virtual void addProgress(int steps);

private:
    QLabel* mProgressLabel = nullptr;
    QProgressBar* mProgressBar = nullptr;
    int mProgress = 0;
};
