#pragma once

#include "common/all/componentfactory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// Keeps the tests of a program independent of each other. After each test it
// puts the component factory's registrations and the data directory back as
// the test found them, hands the clock back to the system time, removes the
// picture check and destroys the record stores, registries and name tables,
// which every test finds not yet made.
// The tests' main installs it.
class ProcessStateGuard : public ::testing::EmptyTestEventListener
{
public:
    // For a test of what a process does once and keeps for good (the start-up
    // registration of every class): the registrations it leaves stay.
    static void keepRegistrations();

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    static void destroyStores();

    std::optional<ComponentFactory> mRegistrations;
    std::optional<std::string> mDataDirectory;
    static bool sKeepRegistrations;
};
