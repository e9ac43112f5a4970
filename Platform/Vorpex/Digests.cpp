/*
 * Turns bytes into hexadecimal digests and random bytes into GUID text, using libcrypto for both.
 * The digest functions differ only in the algorithm they pass to DigestHex, and HexOf writes the
 * digits for digests and GUIDs alike.
 */
#include "Platform/Vorpex/Digests.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>

namespace Vorpex
{
namespace
{
std::string HexOf(const unsigned char* bytes, unsigned int length, bool upperCase)
{
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text(static_cast<size_t>(length) * 2, '0');
    for (unsigned int i = 0; i < length; ++i)
    {
        // The high half of the byte goes first, so 0xA7 becomes a7.
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    return text;
}

std::string DigestHex(const EVP_MD* type, std::string_view bytes, bool upperCase)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest answers 1 on success; a failure gives an empty string, which no real digest can
    // produce.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, type, nullptr) != 1)
        return std::string();
    return HexOf(digest, length, upperCase);
}
} // namespace

std::string Md5Hex(std::string_view bytes, bool upperCase)
{
    return DigestHex(EVP_md5(), bytes, upperCase);
}

std::string Sha1Hex(std::string_view bytes, bool upperCase)
{
    return DigestHex(EVP_sha1(), bytes, upperCase);
}

bool RandomBytes(void* buffer, size_t count)
{
    // A zero count succeeds without touching the buffer.
    if (count == 0)
        return true;
    if (RAND_bytes(static_cast<unsigned char*>(buffer), static_cast<int>(count)) == 1)
        return true;
    std::memset(buffer, 0, count);
    return false;
}

std::string NewGuidText()
{
    unsigned char bytes[16];
    RandomBytes(bytes, sizeof(bytes));
    // Version 4, variant 10xx: the form every GUID parser accepts.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    // The low six bits stay random and the top two become 10: 0xFF turns into 0xBF, so this digit
    // is 8, 9, a or b.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    const std::string hex = HexOf(bytes, sizeof(bytes), false);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}
} // namespace Vorpex
