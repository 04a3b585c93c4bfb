#include "common/all/wholefile.h"

#include <QSaveFile>
#include <QString>

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& reason)
{
    QSaveFile file(QString::fromStdString(path));
    const auto length = static_cast<qint64>(bytes.size());
    // Unbuffered, every write reaches the file at once and a short one shows
    // in its count: a buffered write's failure, found only when the buffer
    // is flushed at the commit, goes unnoticed there.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes.data(), length) == length && file.commit())
        return true;
    reason = file.errorString().toStdString();
    return false;
}
