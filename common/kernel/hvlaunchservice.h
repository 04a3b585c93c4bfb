#pragma once

#include <QObject>
#include <QString>

// Opens web addresses with the user's default program.
class HVLaunchService : public QObject
{
    Q_OBJECT

public:
    static HVLaunchService* instance();
    static void deleteInstance();

public slots:
    // Only http and https addresses are opened; others are logged and
    // ignored.
    void openURL(const QString& address);

private:
    HVLaunchService() = default;

    static HVLaunchService* sInstance;
};
