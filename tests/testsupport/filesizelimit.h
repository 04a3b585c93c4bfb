#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>

#include <sys/resource.h>

// Limits the size of every file the process writes for the life of the
// guard, as a full disk or a quota would: a write past the limit fails with
// EFBIG instead of raising SIGXFSZ. The limit is put back afterwards.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::size_t bytes)
    {
        mPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &mPrevious), 0);
        rlimit limited = mPrevious;
        limited.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mPrevious);
        std::signal(SIGXFSZ, mPreviousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit mPrevious {};
    void (*mPreviousHandler)(int) = nullptr;
};
