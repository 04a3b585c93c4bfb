#pragma once

#include "common/client/clientapplication.h"
#include "common/networking/networkcommand.h"
#include "common/networking/networkservice.h"
#include "testsupport/networkdefaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The client application with the test service address; the commands sent
// through it are kept, and the display actions it queued are taken as text.
class NetworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        ClientApplication::instance()->setCommandObserver(
            [this](const NetworkCommand& command) { mSent.emplace_back(command.clone()); });
    }

    // The proxy settings outlive the service.
    void TearDown() override
    {
        NetworkService::instance()->setProxy(false, 5, "", 1080, "", "");
        delete ClientApplication::instance();
    }

    // Each queued display action as its type and its arguments, separated by
    // spaces (flags as true and false); the queue is emptied.
    static std::vector<std::string> takeActions()
    {
        std::vector<std::string> taken;
        ClientApplication* application = ClientApplication::instance();
        for (const DisplayAction* action : application->getDisplayActionQueue()) {
            std::string text = std::to_string(action->getType());
            for (size_t i = 0; i < action->getNumArgs(); ++i) {
                const ValueData& argument = action->getArg(i);
                text += " ";
                if (argument.isIntegerValue())
                    text += std::to_string(argument.getValueAsInteger());
                else if (argument.isBooleanValue())
                    text += argument.getValueAsBoolean() ? "true" : "false";
                else if (argument.isStringValue())
                    text += argument.getValueAsString();
            }
            taken.push_back(text);
        }
        application->clearDisplayActions();
        return taken;
    }

    std::vector<std::unique_ptr<NetworkCommand>> mSent;
};
