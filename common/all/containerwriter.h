#pragma once

#include "common/all/binarystream.h"

// Writes a container as its element count followed by its elements in the
// container's order (maps in ascending key order). Include through
// streamelements.h, which supplies the element writers.
template <class Container>
class ContainerWriter
{
public:
    explicit ContainerWriter(BinaryStream& stream) : mStream(stream) {}

    bool write(const Container& elements)
    {
        if (!mStream.writeCount(static_cast<int32_t>(elements.size())))
            return false;
        for (const auto& element : elements) {
            if (!writeElement(mStream, element))
                return false;
        }
        return mStream.endWriteContainer();
    }

private:
    BinaryStream& mStream;
};
