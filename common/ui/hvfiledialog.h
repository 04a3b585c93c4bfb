#pragma once

#include <QString>

#include <functional>

class QWidget;

// The one way the screens ask for a file name. Tests put an answerer in
// place of the system's dialog and read what was asked.
class HVFileDialog
{
public:
    enum class Mode { Open, Save };

    struct Request
    {
        Mode mode;
        QString startIn;
        QString filter;
        QString caption;
        QString objectName;
    };
    using Answerer = std::function<QString(const Request&)>;

    // The chosen file, empty when the dialog was cancelled.
    static QString ask(QWidget* parent, const Request& request);
    // Replaces the system's dialog (an empty answerer restores it); returns
    // the answerer it replaced.
    static Answerer setAnswerer(Answerer answerer);
};
