#pragma once

#include <QFrame>
#include <QString>

// The titled background panel of the skinned widgets. Its help button opens a
// page of the online manual, whose address is built from a process-wide prefix
// and suffix set once at start-up.
class HVContainerBG : public QFrame
{
    Q_OBJECT

public:
    using QFrame::QFrame;

    static void setHelpURLPrefix(const char* prefix);
    static void setHelpURLSuffix(const char* suffix);
    static const QString& helpURLPrefix();
    static const QString& helpURLSuffix();
};
