#pragma once

#include "common/widgets/hvdeliverywindow.h"

// The game's delivery window: the delivered cards at full size.
class VXDeliveryWindow : public HVDeliveryWindow
{
    Q_OBJECT

public:
    VXDeliveryWindow(QWidget* parent, const char* name);

    void configureDataSource(HVDBCardDataSource* source) override;
    void configureCanvas(HVCanvasContainer* canvas) override;
};
