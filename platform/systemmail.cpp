#include "platform/systemmail.h"

#include "platform/systemmailmessage.h"

bool SystemMail::load()
{
    // No mail program offers an interface on this system.
    mLoaded = false;
    return mLoaded;
}

bool SystemMail::compose(const SystemMailMessage& message)
{
    return false;
}

bool SystemMail::send(const SystemMailMessage& message)
{
    return false;
}
