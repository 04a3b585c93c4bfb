/*
 * Checks which addresses the launch service hands to the desktop and which it refuses. A recorder
 * is registered as the handler of each scheme under test, so an opened address ends up in its list
 * instead of starting a program. A capture of the log tells a refusal from silence. Each test
 * removes its handlers and deletes the service's instance at the end.
 */
#include "common/all/datadirectory.h"
#include "common/kernel/hvlaunchservice.h"
#include "testsupport/messagecapture.h"
#include "testsupport/qtapplication.h"
#include "urlrecorder.h"

#include <QDesktopServices>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(HVLaunchServiceTest, OpensOnlyWebAddresses)
{
    testApplication();
    UrlRecorder recorder;
    const char* const schemes[] = {"http", "https", "file", "mailto", "ftp", "javascript"};
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    // The upper-case HTTPS address must open like the lower-case one, so the scheme is matched
    // without regard to case.
    const std::pair<const char*, bool> cases[] = {
        {"http://vexhall.example/manual/", true}, {"https://vexhall.example/", true},
        {"HTTPS://vexhall.example/", true},       {"file:///etc/passwd", false},
        {"mailto:support@vexhall.example", false},
        {"ftp://vexhall.example/", false},        {"javascript:alert(1)", false},
    };
    for (const auto& [address, opens] : cases) {
        recorder.opened.clear();
        // The capture lives for one round of the loop, so its count belongs to this address alone.
        MessageCapture messages;
        HVLaunchService::instance()->openURL(address, nullptr);
        EXPECT_EQ(recorder.opened.size(), opens ? 1 : 0) << address;
        // What is refused is logged with its address.
        EXPECT_EQ(messages.texts().size(), opens ? 0u : 1u) << address;
        if (!opens && !messages.texts().empty()) {
            EXPECT_NE(messages.texts().front().find(address), std::string::npos);
        }
    }
    // The handlers point at the recorder on this function's stack, so they are removed before it
    // goes out of scope.
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    HVLaunchService::deleteInstance();
}

// Of local files only the help page under the data directory opens, as
// safe as a web address; an empty address opens nothing and says nothing.
TEST(HVLaunchServiceTest, OpensTheBundledHelpPageAndNoOtherLocalFile)
{
    testApplication();
    QTemporaryDir data;
    setDataDirectory(data.path().toStdString() + "/");
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    const QString help = HVLaunchService::helpPageAddress();
    EXPECT_EQ(QUrl(help).toLocalFile(), data.path() + "/data/help/index.html");
    // The test writes none of these files, so the outcome rests on the address alone. Even the
    // help page is refused when a query is added or when it is given as a bare path without the
    // file scheme.
    const std::pair<QString, bool> cases[] = {
        {help, true},
        {QUrl::fromLocalFile(data.path() + "/data/help/other.html").toString(), false},
        {QUrl::fromLocalFile(data.path() + "/data/campaign.dat").toString(), false},
        {help + "?page=1", false},
        {data.path() + "/data/help/index.html", false},
        {"", false},
    };
    for (const auto& [address, opens] : cases) {
        recorder.opened.clear();
        MessageCapture messages;
        HVLaunchService::instance()->openURL(address, nullptr);
        EXPECT_EQ(recorder.opened.size(), opens ? 1 : 0) << address.toStdString();
        // Only a refused address is logged.
        EXPECT_EQ(messages.texts().size(), opens || address.isEmpty() ? 0u : 1u) << address.toStdString();
    }
    QDesktopServices::unsetUrlHandler("file");
    HVLaunchService::deleteInstance();
}

} // namespace
