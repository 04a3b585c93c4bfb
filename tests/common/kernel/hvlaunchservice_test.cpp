#include "common/kernel/hvlaunchservice.h"
#include "testsupport/messagecapture.h"
#include "testsupport/qtapplication.h"
#include "urlrecorder.h"

#include <QDesktopServices>

#include <gtest/gtest.h>

namespace {

TEST(HVLaunchServiceTest, OpensOnlyWebAddresses)
{
    testApplication();
    UrlRecorder recorder;
    const char* const schemes[] = {"http", "https", "file", "mailto", "ftp", "javascript"};
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    const std::pair<const char*, bool> cases[] = {
        {"http://vexhall.example/manual/", true}, {"https://vexhall.example/", true},
        {"HTTPS://vexhall.example/", true},       {"file:///etc/passwd", false},
        {"mailto:support@vexhall.example", false},
        {"ftp://vexhall.example/", false},        {"javascript:alert(1)", false},
    };
    for (const auto& [address, opens] : cases) {
        recorder.opened.clear();
        MessageCapture messages;
        HVLaunchService::instance()->openURL(address);
        EXPECT_EQ(recorder.opened.size(), opens ? 1 : 0) << address;
        // What is refused is logged with its address.
        EXPECT_EQ(messages.texts().size(), opens ? 0u : 1u) << address;
        if (!opens && !messages.texts().empty())
            EXPECT_NE(messages.texts().front().find(address), std::string::npos);
    }
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    HVLaunchService::deleteInstance();
}

} // namespace
