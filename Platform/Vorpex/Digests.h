#pragma once
// The class library's message digests and random bytes, over libcrypto:
// what the runtime's hash providers and GUID creation give scripts.
//
//   std::string hex = Vorpex::Md5Hex("body" "secret");       // 32 lower-case digits
//   std::string id = Vorpex::NewGuidText();                  // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vorpex
{
// The digest of the bytes as hexadecimal pairs in byte order.
std::string Md5Hex(std::string_view bytes, bool upperCase = false);
std::string Sha1Hex(std::string_view bytes, bool upperCase = false);
// Cryptographically strong bytes; false when the generator failed (the
// buffer is then zeroed).
bool RandomBytes(void* buffer, size_t count);
// A new random (version 4) GUID in its 36-character hyphenated form.
std::string NewGuidText();
} // namespace Vorpex
