// Feeds arbitrary bytes to the voter-drag decoder as the payload of a drop.
// It must read only the payload's bytes, and whatever it accepts must be a
// voter id that encodes back to the same digits.

#include "client/widgets/vxvoterdrag.h"

#include <QByteArray>
#include <QMimeData>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray payload(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QMimeData mime;
    mime.setData(VXVoterDrag::kMimeType, payload);
    int voterID = 0;
    const bool decoded = VXVoterDrag::decode(&mime, voterID);
    if (decoded != VXVoterDrag::decodePayload(payload, voterID))
        std::abort();
    if (decoded) {
        const QByteArray digits = payload.left(payload.size() - 1);
        const QByteArray encoded = VXVoterDrag::encode(voterID);
        // Leading zeros aside, the digits read are the voter's.
        if (digits.toInt() != encoded.left(encoded.size() - 1).toInt())
            std::abort();
    }
    return 0;
}
