#pragma once

#include "testsupport/picturestorefile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// Writes the store at the path with the named pictures as PNG objects.
inline void writePictureStore(const std::string& path, const std::map<std::string, SolidPicture>& pictures)
{
    ASSERT_TRUE(writePictureStoreFile(path, pictures)) << path;
}
