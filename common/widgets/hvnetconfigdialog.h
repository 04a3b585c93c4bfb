#pragma once

#include "common/ui/hvgenericdialog.h"

class HVCheckBox;
class HVDropDownButton;
class HVLineEdit;

// "Network Prefs": port 80 instead of the service's own port, and a SOCKS 4
// or 5 proxy with host, port, user name and password. Saving writes the
// network settings and hands them at once to the network service; "Cancel"
// and the close button write nothing.
class HVNetConfigDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    HVNetConfigDialog(QWidget* parent, const char* name);

    // The login form hides the port-80 option; before buildContents.
    void setShowPortOption(bool show) { mShowPortOption = show; }
    bool showPortOption() const { return mShowPortOption; }

    // The fields, filled from the settings, and the buttons.
    virtual void buildContents();

    HVCheckBox* portCheckBox() const { return mPortCheckBox; }
    HVCheckBox* socksCheckBox() const { return mSocksCheckBox; }
    HVDropDownButton* socksVersionDrop() const { return mSocksVersionDrop; }
    HVLineEdit* proxyHostEdit() const { return mProxyHostEdit; }
    HVLineEdit* proxyUserEdit() const { return mProxyUserEdit; }
    HVLineEdit* proxyPassEdit() const { return mProxyPassEdit; }
    HVLineEdit* proxyPortEdit() const { return mProxyPortEdit; }

public slots:
    void save();

private:
    HVLineEdit* makeEdit(QWidget* parent, const char* name, const QString& text, int maxLength);

    HVCheckBox* mPortCheckBox = nullptr;
    HVCheckBox* mSocksCheckBox = nullptr;
    HVDropDownButton* mSocksVersionDrop = nullptr;
    HVLineEdit* mProxyHostEdit = nullptr;
    HVLineEdit* mProxyUserEdit = nullptr;
    HVLineEdit* mProxyPassEdit = nullptr;
    HVLineEdit* mProxyPortEdit = nullptr;
    bool mShowPortOption = true;
};
