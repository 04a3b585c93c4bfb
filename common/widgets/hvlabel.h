#pragma once

#include <QLabel>

// The skinned label of the client; its text is markup.
class HVLabel : public QLabel
{
    Q_OBJECT

public:
    HVLabel(QWidget* parent, const char* name, Qt::WindowFlags flags = {});
};
