#pragma once

#include <QPixmap>

#include <memory>

class QTranslator;
class VXMainWindow;

// What the start-up made once the application existed and keeps until the
// event loop has ended: the translator, the last text icon and the main
// window. Going, it takes the main window down first and clears sMainWindow.
class StartedClient
{
public:
    StartedClient(std::unique_ptr<QTranslator> translator, std::unique_ptr<VXMainWindow> mainWindow,
                  const QPixmap& textIcon);
    ~StartedClient();
    StartedClient(const StartedClient&) = delete;
    StartedClient& operator=(const StartedClient&) = delete;

    VXMainWindow& mainWindow() const { return *mMainWindow; }

private:
    std::unique_ptr<QTranslator> mTranslator;
    std::unique_ptr<VXMainWindow> mMainWindow;
    QPixmap mTextIcon;
};
