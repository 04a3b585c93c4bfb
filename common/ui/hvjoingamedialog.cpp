#include "common/ui/hvjoingamedialog.h"

HVJoinGameDialog::HVJoinGameDialog(QWidget* parent, const char* name, int matchId)
    : HVCreateGameDialog(parent, name), mMatchID(matchId)
{
    setFixedWidth(kWidth);
    setDialogTitle(tr("Join Game"));
}
