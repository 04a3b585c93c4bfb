#pragma once

#include "common/all/binarystream.h"

#include <algorithm>
#include <type_traits>
#include <utility>

// Reads a count and then that many elements, appending to vectors and
// inserting into maps and sets (a key already present keeps its first
// element; keys come in ascending order as written, so each is tried at the
// end first). Stops at the first element that fails; the elements read so far
// stay. Include through streamelements.h, which supplies the element readers.
template <class Container>
class ContainerReader
{
public:
    explicit ContainerReader(BinaryStream& stream) : mStream(stream) {}

    bool read(Container& elements)
    {
        int32_t count = 0;
        if (!mStream.readCount(count))
            return false;
        if constexpr (kReadsInChunks<Container>) {
            if (!readInChunks(elements, count))
                return false;
        } else {
            for (int32_t i = 0; i < count; ++i) {
                if (!readOne(elements))
                    return false;
            }
        }
        return mStream.endReadContainer();
    }

private:
    // The count comes from outside, so no room is taken for it: containers
    // grow only by elements actually read. Vectors of plain values read up to
    // kChunkElements of them at a time into a local buffer and append each
    // chunk at once; a short list thus takes exactly the room it needs.
    static constexpr int32_t kChunkElements = 16;

    template <class C>
    static constexpr bool kReadsInChunks = requires(C& c) {
        c.insert(c.end(), c.data(), c.data());
    } && std::is_trivially_copyable_v<typename C::value_type>;

    bool readInChunks(Container& elements, int32_t count)
    {
        typename Container::value_type chunk[kChunkElements]{};
        for (int32_t done = 0; done < count;) {
            const int32_t wanted = std::min(count - done, kChunkElements);
            int32_t read = 0;
            while (read < wanted && readElement(mStream, chunk[read]))
                ++read;
            elements.insert(elements.end(), chunk, chunk + read);
            if (read < wanted)
                return false;
            done += read;
        }
        return true;
    }

    template <class C>
    static constexpr bool kIsMap = requires { typename C::mapped_type; };

    bool readOne(Container& elements)
    {
        if constexpr (kIsMap<Container>) {
            std::pair<typename Container::key_type, typename Container::mapped_type> element{};
            if (!readElement(mStream, element))
                return false;
            elements.insert(elements.end(), std::move(element));
        } else {
            typename Container::value_type element{};
            if (!readElement(mStream, element))
                return false;
            if constexpr (requires { elements.push_back(std::move(element)); })
                elements.push_back(std::move(element));
            else
                elements.insert(elements.end(), std::move(element));
        }
        return true;
    }

    BinaryStream& mStream;
};
