#pragma once

#include "client/kernel/vxplaymatagent.h"

#include <QColor>
#include <QString>

class QPixmap;

// A moving board object that shows a sequence of pictures, each optionally
// with a centred text drawn into it and all turned by a fixed angle: the
// shots, explosions and figures of the battle view.
class VXPlaymatSprite : public VXPlaymatAgent
{
    Q_OBJECT

public:
    VXPlaymatSprite(QObject* parent, const char* name);

    bool createSprite() override;

    // Two or more frames set the sprite playing, its frames repeating.
    void addFrame(float time, const QPixmap& pixmap);
    void addFrameByName(float time, const QString& name);
    void setRotation(int degrees);
    void setText(const QString& text) { mText = text; }
    void setTextColor(const QColor& colour) { mTextColor = colour; }

private:
    int mRotation = 0;
    QString mText;
    QColor mTextColor = Qt::white;
};
