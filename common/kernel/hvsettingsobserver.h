#pragma once

#include <QObject>

// The hub through which a change of the preferences reaches the widgets that
// show text: the font size, the chat buffer size and the preferences as a
// whole. One instance, created on first use.
class HVSettingsObserver : public QObject
{
    Q_OBJECT

public:
    static HVSettingsObserver* instance();

    void notifyPreferencesUpdated() { emit preferencesUpdated(); }

signals:
    void changeFont(int size);
    void changeBuffer(int size);
    void preferencesUpdated();

private:
    HVSettingsObserver() = default;
};
