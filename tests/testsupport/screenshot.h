#pragma once

#include <QDir>
#include <QImage>
#include <QString>

// Writes the picture as <name>.png among the screenshots of the test
// program's build tree, where a person looks at what the tests saw; false
// when it could not be written.
inline bool saveScreenshot(const QImage& image, const QString& name)
{
    const QString shots = QStringLiteral(QT_TESTCASE_BUILDDIR) + "/screenshots";
    return QDir().mkpath(shots) && image.save(shots + "/" + name + ".png");
}
