/*
 * Sets up the delivery window's two parts through the base's hooks: the data source gets a serial
 * helper with a fixed card size mode, and the canvas its scale, spacing and margin.
 */
#include "client/widgets/vxdeliverywindow.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/widgets/hvcanvascontainer.h"

namespace {

constexpr int kDeliveryCardSizeMode = 1;

} // namespace

VXDeliveryWindow::VXDeliveryWindow(QWidget* parent, const char* name) : HVDeliveryWindow(parent, name) {}

void VXDeliveryWindow::configureDataSource(HVDBCardDataSource* source)
{
    source->setHelper(VXCardDataSourceHelper::makeSerial(kDeliveryCardSizeMode, true));
}

void VXDeliveryWindow::configureCanvas(HVCanvasContainer* canvas)
{
    canvas->setScale(1.0f);
    canvas->setSpacing(QPoint(4, 4));
    // Margin of 5 across and 8 down.
    canvas->setMargin(QPoint(5, 8));
}

#include "moc_vxdeliverywindow.cpp"
