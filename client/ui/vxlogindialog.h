#pragma once

#include "common/ui/hvgenericdialog.h"

#include <optional>
#include <string>

class DisplayAction;
class HVLabel;
class HVLineEdit;

// Asks for the account's user name and password, opens the network
// configuration and starts the login; the service's answer (display action
// 14) either records the account or lets the user try again. The password is
// handed to the login service only, never stored.
class VXLoginDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    static constexpr int kLoginResultAction = 14;
    static constexpr int kFieldLength = 64;
    static constexpr const char* kUserNameKey = "/Vexhall/login/username";
    static constexpr const char* kLastAccountKey = "/Vexhall/login/lastAccountID";

    VXLoginDialog(QWidget* parent, const char* name);

    // The name of the operating system the login names, by the Windows
    // version value; a system without one is "unknwon", as the service
    // knows it.
    static std::string osName(std::optional<int> windowsVersion);

    void buildFrame() override;
    // An empty user name takes the focus, else the password.
    void setInitialFocus();
    // Starts one login at a time: the login service gets the name, password
    // and platform, and the challenge is requested.
    virtual void startLogin();
    // The service's answer: success (boolean), error code, account id.
    virtual void handleLoginResult(const DisplayAction& action);

    bool isLoginPending() const { return mLoginPending; }
    HVLineEdit* userNameEdit() const { return mUserNameEdit; }
    HVLineEdit* passwordEdit() const { return mPasswordEdit; }
    HVLabel* statusLabel() const { return mStatusLabel; }

public slots:
    void usernameEntered();
    void passwordEntered();
    void loginPressed();
    void configurationPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildContent();
    void showLoginFailure(int errorCode);

    HVLineEdit* mUserNameEdit = nullptr;
    HVLineEdit* mPasswordEdit = nullptr;
    HVLabel* mStatusLabel = nullptr;
    bool mLoginPending = false;
};
