#include "client/widgets/vxtexttogglebutton.h"

namespace {

constexpr int kTextToggleModes = 3;

} // namespace

VXTextToggleButton::VXTextToggleButton(QWidget* parent, const char* name) : HVPushButton(parent, name)
{
    connect(this, &QPushButton::clicked, this, &VXTextToggleButton::handleClicked);
}

void VXTextToggleButton::handleClicked()
{
    mMode = (mMode + 1) % kTextToggleModes;
    update();
    emit valueChanged();
}
