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
        reserveFor(elements, count);
        for (int32_t i = 0; i < count; ++i) {
            if (!readOne(elements))
                return false;
        }
        return mStream.endReadContainer();
    }

private:
    // Vectors take room for the elements announced at once, but for no more
    // than the bytes left could hold (each element takes one at least) and no
    // more than kMaxReserved: the count comes from outside.
    static constexpr int32_t kMaxReserved = 256;

    void reserveFor(Container& elements, int32_t count)
    {
        if constexpr (requires { elements.reserve(elements.size()); }) {
            if (count > 0) {
                const int32_t room = std::min({count, mStream.remaining(), kMaxReserved});
                elements.reserve(elements.size() + static_cast<size_t>(room));
            }
        }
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
