#include "firmware/module1.h"

#include <cstring>

// Every byte but the last, the place the sum goes in a frame. The bytes are taken eight
// at a time: a whole image is summed block by block before an update.
std::uint8_t Module1::XorSum(const QByteArray &a)
{
    const char *bytes = a.constData();
    const qsizetype length = a.isEmpty() ? 0 : a.size() - 1;
    std::uint64_t words = 0;
    qsizetype at = 0;
    for (; at + 8 <= length; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, sizeof word);
        words ^= word;
    }
    std::uint8_t sum = 0;
    for (int shift = 0; shift < 64; shift += 8)
        sum ^= static_cast<std::uint8_t>(words >> shift);
    for (; at < length; ++at)
        sum ^= static_cast<std::uint8_t>(bytes[at]);
    return sum;
}
