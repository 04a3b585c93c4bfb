#pragma once

#include <QObject>
#include <QString>

// Opens web addresses, and the help page bundled with the data, with the
// user's default program.
class HVLaunchService : public QObject
{
    Q_OBJECT

public:
    // The bundled help page, under the data directory.
    static constexpr const char* kHelpPagePath = "data/help/index.html";

    static HVLaunchService* instance();
    static void deleteInstance();

    // The address of the bundled help page: a file address under the data
    // directory.
    static QString helpPageAddress();

public slots:
    // Opens http and https addresses and the bundled help page; an empty
    // address opens nothing, any other is logged and ignored.
    void openURL(const QString& address);

private:
    HVLaunchService() = default;

    static HVLaunchService* sInstance;
};
