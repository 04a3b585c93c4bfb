#pragma once

#include "common/all/exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// Runs the action and gives the Exception record it threw (owned by the
// caller), or null when it threw none.
inline std::unique_ptr<Exception> catchException(const std::function<void()>& action)
{
    try {
        action();
    } catch (Exception* thrown) {
        return std::unique_ptr<Exception>(thrown);
    }
    return nullptr;
}

// Expects the action to fail the assertion with exactly this expression text.
#define EXPECT_HV_ASSERT(statement, expressionText)                          \
    do {                                                                     \
        auto hvThrown = catchException([&] { statement; });                  \
        ASSERT_NE(hvThrown, nullptr) << "no assertion failed";              \
        EXPECT_EQ(hvThrown->getExpression(), std::string(expressionText));   \
    } while (false)
