#pragma once

#include "common/widgets/hvlabel.h"

#include <QString>

// A player's avatar, drawn by the style at a scale, optionally flashing once
// a second; by account, or by avatar name when there is no account.
class HVAvatarLabel : public HVLabel
{
    Q_OBJECT

public:
    static constexpr int kFlashMilliseconds = 1000;

    HVAvatarLabel(QWidget* parent, const char* name);

    void setAvatar(int accountId, double scale, bool flashing, int styleParameter);
    void setFlashing(bool flashing);
    void setAvatarName(const QString& name) { mAvatarName = name; }
    int accountId() const { return mAccountId; }
    bool isFlashing() const { return mFlashing; }
    bool flashPhase() const { return mFlashPhase; }
    int styleParam() const { return mStyleParam; }
    const QString& avatarName() const { return mAvatarName; }

    QSize sizeHint() const override;

protected:
    void drawContents(QPainter& painter) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int mAccountId = 0;
    double mScale = 1.0;
    bool mFlashing = false;
    bool mFlashPhase = false;
    int mFlashTimer = 0;
    int mStyleParam = 0;
    QString mAvatarName;
};
