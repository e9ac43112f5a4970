#include "Runtime/Animation/AnimatorStringHash.h"

#include "Runtime/Core/Utilities/Crc32.h"

#include <cstring>

namespace Nuvra
{
int32_t AnimatorStringToHash(const char* text, size_t length)
{
    // The checksum of no bytes is already 0; the test only spares the call.
    if (text == nullptr || length == 0)
        return 0;
    return static_cast<int32_t>(Crc32(text, length));
}

int32_t AnimatorStringToHash(const char* text)
{
    return text != nullptr ? AnimatorStringToHash(text, std::strlen(text)) : 0;
}
} // namespace Nuvra
