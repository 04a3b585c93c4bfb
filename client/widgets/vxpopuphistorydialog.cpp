#include "client/widgets/vxpopuphistorydialog.h"

VXPopupHistoryDialog::VXPopupHistoryDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
}

void VXPopupHistoryDialog::buildFrame()
{
    HVGenericDialog::buildFrame();
    setDialogTitle(tr("Scenario History"));
}
