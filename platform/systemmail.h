#pragma once

struct SystemMailMessage;

// The system's mail interface, through which a mail goes to the user's own
// mail program: either its compose window opens with the mail filled in, or
// the program sends it after the user has logged on. This system offers no
// such interface: loading finds none, no library is opened, and neither way
// sends anything.
class SystemMail
{
public:
    // Whether the interface was found; false here.
    bool load();
    bool isLoaded() const { return mLoaded; }

    // Opens the mail program's compose window with the message; true when
    // the program took it. False here.
    bool compose(const SystemMailMessage& message);
    // Has the mail program send the message; true when it was sent. False
    // here.
    bool send(const SystemMailMessage& message);

private:
    bool mLoaded = false;
};
