/*
 * Polls the top-level widgets from a timer, which keeps firing inside a modal box's own event loop
 * while the code that opened it waits.
 */
#pragma once

#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvlabel.h"

#include <QApplication>
#include <QTimer>

#include <string>
#include <vector>

// Closes every modal error box as it comes up and keeps its text.
class ErrorBoxAnswerer
{
public:
    ErrorBoxAnswerer()
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<HVGenericDialog*>(widget);
                // A hidden box that still exists is passed over, so its text is not recorded
                // again.
                if (!box || box->objectName() != "errordialog" || !box->isVisible())
                    continue;
                // All labels are joined without a separator, any title included.
                QString text;
                for (const HVLabel* label : box->findChildren<HVLabel*>())
                    text += label->text();
                mTexts.push_back(text.toStdString());
                box->closeDialog();
            }
        });
        mTimer.start(5);
    }
    std::vector<std::string> mTexts;

private:
    QTimer mTimer;
};
