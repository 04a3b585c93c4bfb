/*
 * Accepts any label and reports success, leaving the stream untouched.
 */
#include "common/all/annotatestream.h"

bool annotateStream(BinaryStream& stream, const char* label)
{
    return true;
}
