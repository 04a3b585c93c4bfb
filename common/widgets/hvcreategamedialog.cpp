#include "common/widgets/hvcreategamedialog.h"

HVCreateGameDialog::HVCreateGameDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    setDialogTitle(tr("Create Game"));
}
