#pragma once

#include <QLabel>

// The skinned label of the client. Its text is markup in which a line feed
// breaks the line.
class HVLabel : public QLabel
{
    Q_OBJECT

public:
    HVLabel(QWidget* parent, const char* name, Qt::WindowFlags flags = {});

    // The markup as given.
    QString text() const { return mText; }
    void setText(const QString& text);

private:
    QString mText;
};
