#pragma once

#include "common/ui/hvgenericdialog.h"

#include <QString>

class HVLineEdit;

// Asks for the password of a protected match the player wants to observe;
// OK hands the match id and the text on, Cancel only closes.
class HVPasswordObserveDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxPasswordLength = 16;

    HVPasswordObserveDialog(QWidget* parent, const char* name);

    void setMatchId(int matchId) { mMatchId = matchId; }
    int matchId() const { return mMatchId; }
    virtual void buildDialog();
    HVLineEdit* passwordEdit() const { return mPassEdit; }

public slots:
    void closeWindow();
    void handleOKClick();

signals:
    void okButtonClicked(int matchId, const QString& password);

private:
    int mMatchId = 0;
    HVLineEdit* mPassEdit = nullptr;
};
