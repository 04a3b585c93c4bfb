#pragma once

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/networking/networkcommand.h"
#include "testsupport/streambytes.h"

#include <memory>

// The command as the service would deliver it: its archived bytes read into
// an object made by the class id they begin with; null when they cannot be
// read.
inline std::unique_ptr<NetworkCommand> receivedCopy(const NetworkCommand& sent)
{
    BinaryStream stream;
    load(stream, archiveBytes(sent));
    int32_t classID = 0;
    if (!stream.peekInt(classID))
        return nullptr;
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
    auto* received = dynamic_cast<NetworkCommand*>(created.get());
    if (!received || !received->reconstructComponentFromData(stream))
        return nullptr;
    created.release();
    return std::unique_ptr<NetworkCommand>(received);
}
