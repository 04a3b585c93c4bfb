/*
 * Asks for a file name through the installed answerer if there is one, and otherwise runs a modal
 * Qt file dialog and returns its first selected path.
 */
#include "common/ui/hvfiledialog.h"

#include <QFileDialog>

#include <utility>

namespace {

HVFileDialog::Answerer& answerer()
{
    // Built on the first call, so an answerer can be installed even while other static objects are
    // still being initialised.
    static HVFileDialog::Answerer installed;
    return installed;
}

} // namespace

QString HVFileDialog::ask(QWidget* parent, const Request& request)
{
    if (answerer())
        return answerer()(request);
    QFileDialog dialog(parent, request.caption, request.startIn, request.filter);
    dialog.setObjectName(request.objectName);
    dialog.setAcceptMode(request.mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mode == Mode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

HVFileDialog::Answerer HVFileDialog::setAnswerer(Answerer replacement)
{
    return std::exchange(answerer(), std::move(replacement));
}
