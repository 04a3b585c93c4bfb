#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Whether a picture of an image kind with a name exists. The engine cannot see
// the user interface's image stores: the user interface installs the check at
// start-up, and tests install their own. Without a check no picture exists.
using PictureCheck = std::function<bool(const std::string& name, int32_t kind)>;

// An empty check removes the installed one.
void setPictureCheck(PictureCheck check);
bool hasPicture(const std::string& name, int32_t kind);
