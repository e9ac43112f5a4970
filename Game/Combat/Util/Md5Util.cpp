/*
 * Computes MD5 digests of byte arrays and texts and writes them as hex. Texts first become bytes
 * through a TextEncoding, then all input meets in the pointer form of Hash. That form feeds whole
 * 64-byte blocks to Transform, which updates four running state words, and then feeds one or two
 * padded blocks built from the remainder. Only HashHexLibrary leaves this path and uses the class
 * library's digest. No state is kept between calls.
 */
#include "Game/Combat/Util/Md5Util.h"

#include "Platform/Vorpex/Digests.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <cstring>

namespace Game
{
namespace
{
// Rotation per step, one row for each round of 16 steps. The values lie between 4 and 23, within
// what RotateLeft accepts.
constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// c must be 1 to 31: with 0 the right shift would be by 32, which is undefined for a 32-bit value.
inline uint32_t RotateLeft(uint32_t x, uint32_t c)
{
    return (x << c) | (x >> (32 - c));
}

// Mixes one block into the state in place; block must have 64 readable bytes. Blocks have to come
// in message order, since each starts from the state the last one left.
void Transform(uint32_t state[4], const uint8_t block[64])
{
    uint32_t m[16];
    // Words are built low byte first whatever the host's byte order: bytes 78 56 34 12 give
    // 0x12345678.
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<uint32_t>(block[i * 4]) | static_cast<uint32_t>(block[i * 4 + 1]) << 8 |
               static_cast<uint32_t>(block[i * 4 + 2]) << 16 | static_cast<uint32_t>(block[i * 4 + 3]) << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    // One step: the round function's value, the message word and the
    // constant added, rotated, and the state words moved one place on.
    auto step = [&](uint32_t f, uint32_t i, uint32_t g) {
        // Computed before the words move because it reads the old a and b. Unsigned sums wrap at
        // 2^32, as the algorithm requires.
        const uint32_t next = b + RotateLeft(a + f + kSine[i] + m[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    };
#pragma GCC unroll 16
    for (uint32_t i = 0; i < 16; ++i)
        step((b & c) | (~b & d), i, i);
#pragma GCC unroll 16
    // Message words are taken five apart: i = 16 gives 81 & 15 = 1, i = 17 gives 6.
    for (uint32_t i = 16; i < 32; ++i)
        step((d & b) | (~d & c), i, (5 * i + 1) & 15);
#pragma GCC unroll 16
    // Three apart, from word 5: i = 32 gives 101 & 15 = 5, i = 33 gives 8.
    for (uint32_t i = 32; i < 48; ++i)
        step(b ^ c ^ d, i, (3 * i + 5) & 15);
#pragma GCC unroll 16
    // Seven apart, from word 0: i = 48 gives 336 & 15 = 0, i = 49 gives 7.
    for (uint32_t i = 48; i < 64; ++i)
        step(c ^ (b | ~d), i, (7 * i) & 15);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

[[noreturn]] void RaiseNull(const char* parameter)
{
    const std::string message = std::string("Value cannot be null.\nParameter name: ") + parameter;
    Nuvra::Vorpex::RaiseException(System::ArgumentNullException::VorpexClass(), message.c_str());
}

System::String* Hex(const Md5Util::Digest& digest, bool upperCase)
{
    static constexpr char kUpper[] = "0123456789ABCDEF";
    static constexpr char kLower[] = "0123456789abcdef";
    const char* digits = upperCase ? kUpper : kLower;
    // Two digits for each of 16 bytes, high half first, plus the terminator.
    char text[33];
    for (size_t i = 0; i < digest.size(); ++i)
    {
        text[i * 2] = digits[digest[i] >> 4];
        text[i * 2 + 1] = digits[digest[i] & 15];
    }
    text[32] = '\0';
    return Nuvra::Vorpex::NewString(text);
}

std::string EncodeUtf8(const System::String* text)
{
    const auto utf8 = Nuvra::Vorpex::StringToUtf8(text);
    return std::string(utf8.data(), utf8.size());
}

std::string EncodeUtf16(const System::String* text)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text->GetLength()) * 2);
    // Each half of a surrogate pair is written as its own unit; 'A' (0x0041) becomes 41 00.
    for (int32_t i = 0; i < text->GetLength(); ++i)
    {
        const char16_t unit = text->GetChars()[i];
        bytes.push_back(static_cast<char>(unit & 0xff));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// The text is checked first, so when both are null the error names text.
std::string Encoded(System::String* text, const TextEncoding* encoding)
{
    if (text == nullptr)
        RaiseNull("text");
    if (encoding == nullptr)
        RaiseNull("encoding");
    return encoding->encode(text);
}
} // namespace

const TextEncoding TextEncoding::Utf8{&EncodeUtf8};
const TextEncoding TextEncoding::Utf16{&EncodeUtf16};

Md5Util::Digest Md5Util::Hash(const uint8_t* data, size_t size)
{
    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    size_t offset = 0;
    for (; offset + 64 <= size; offset += 64)
        Transform(state, data + offset);
    // The tail, the 0x80 marker, zeros to 56 mod 64 and the bit length.
    uint8_t tail[128] = {};
    // Between 0 and 63 bytes: a size of 130 leaves offset 128 and rest 2.
    const size_t rest = size - offset;
    // Empty input may come with a null pointer, which memcpy must not be given.
    if (rest > 0)
        std::memcpy(tail, data + offset, rest);
    tail[rest] = 0x80;
    // The marker and the 8 length bytes need 9 free bytes: a rest of 55 just fits one block, 56
    // needs two.
    const size_t tailSize = rest < 56 ? 64 : 128;
    // Counts the message without its padding, stored low byte first: 3 bytes give 24, so tail[56]
    // is 0x18.
    const uint64_t bits = static_cast<uint64_t>(size) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
    Transform(state, tail);
    if (tailSize == 128)
        Transform(state, tail + 64);
    Digest digest;
    for (int i = 0; i < 16; ++i)
        digest[i] = static_cast<uint8_t>(state[i / 4] >> (8 * (i % 4)));
    return digest;
}

Md5Util::Digest Md5Util::Hash(System::ArrayOf<uint8_t>* data)
{
    if (data == nullptr)
        RaiseNull("data");
    return Hash(data->GetData(), static_cast<size_t>(data->GetLength()));
}

Md5Util::Digest Md5Util::Hash(System::String* text, const TextEncoding* encoding)
{
    const std::string bytes = Encoded(text, encoding);
    return Hash(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

System::String* Md5Util::HashHex(System::ArrayOf<uint8_t>* data)
{
    return Hex(Hash(data), true);
}

System::String* Md5Util::HashHex(System::String* text, const TextEncoding* encoding)
{
    return Hex(Hash(text, encoding), true);
}

System::String* Md5Util::HashHexLibrary(System::String* text)
{
    if (text == nullptr)
        RaiseNull("text");
    const std::string utf8 = EncodeUtf8(text);
    // Differs from HashHex in letter case, so a comparison of the two must ignore case.
    return Nuvra::Vorpex::NewString(Vorpex::Md5Hex(utf8, false).c_str());
}
} // namespace Game
