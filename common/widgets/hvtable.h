#pragma once

#include <QTableWidget>

// The skinned table of a table container.
class HVTable : public QTableWidget
{
    Q_OBJECT

public:
    using QTableWidget::QTableWidget;
};
