#pragma once

#include "common/all/componentfactory.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

// Keeps the tests of a program independent of each other. Each test runs in
// a scratch directory of its own, which is its working directory and holds
// the logs, so that whatever it writes outside its own temporary directories
// goes with the scratch directory. After each test it puts the component
// factory's registrations, the data directory, the log directory and the
// working directory back as the test found them, hands the clock back to the
// system time, puts the animations back at their own pace, removes the
// picture check and destroys the record stores, registries and name tables,
// which every test finds not yet made; in the programs of the widget rooms
// also the sound service. Every test finds OpenAL told to play on the null
// output. The tests' main installs it.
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
    std::unique_ptr<QTemporaryDir> mScratch;
    QString mWorkingDirectory;
    std::string mLogDirectory;
    static bool sKeepRegistrations;
};
