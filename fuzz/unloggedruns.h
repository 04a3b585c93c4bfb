#pragma once

#include "common/all/hverror.h"

#include <QDir>

// Fuzz runs raise errors by the thousand and their reports are of no use: the
// error log points into a directory that is never made, so nothing is
// written.
inline void discardErrorLogs()
{
    setLogDirectory(QDir::tempPath().toStdString() + "/vexhall_fuzz_unlogged");
}
