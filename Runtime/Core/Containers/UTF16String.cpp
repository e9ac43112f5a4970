/*
 * Builds, copies, borrows and releases 16-bit text. m_OwnsData decides whether FreeOwned returns
 * the buffer to the allocator or just forgets the pointer. A copy gets its own buffer even when
 * its source only borrows, so it may outlive the borrowed characters.
 */
#include "Runtime/Core/Containers/UTF16String.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/UnicodeConversion.h"

#include <cstring>
#include <limits>

namespace Nuvra
{
namespace
{
constexpr int kAlignment = 16;
} // namespace

UTF16String::UTF16String(const char* utf8)
{
    const size_t byteCount = utf8 != nullptr ? std::strlen(utf8) : 0;
    if (byteCount == 0)
        return;
    // m_Length is an int32_t, and the unit count never exceeds the byte count, so this bound keeps
    // the later cast exact.
    if (byteCount > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    {
        ErrorString("UTF16String: text too long");
        return;
    }
    // One unit per input byte always suffices.
    m_Text = static_cast<char16_t*>(
        LabelledAlloc(byteCount * sizeof(char16_t), kAlignment, kMemUTF16String, 0, __FILE__, __LINE__));
    if (m_Text == nullptr)
        return;
    m_OwnsData = true;
    size_t count = 0;
    ConvertUTF8toUTF16(utf8, byteCount, m_Text, count);
    // "Grüße" is 7 bytes, so 14 bytes are allocated, yet the length becomes 5; the spare units
    // stay allocated.
    m_Length = static_cast<int32_t>(count);
}

UTF16String::UTF16String(const UTF16String& other)
{
    CopyFrom(other);
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
    {
        // Without the self-check above, this would release the very text about to be copied.
        FreeOwned();
        CopyFrom(other);
    }
    return *this;
}

UTF16String::~UTF16String()
{
    FreeOwned();
}

void UTF16String::BorrowFrom(const char16_t* characters, int32_t count)
{
    FreeOwned();
    if (characters == nullptr || count <= 0)
        return;
    // The borrowed characters are only read through this string.
    m_Text = const_cast<char16_t*>(characters);
    m_Length = count;
}

void UTF16String::CopyFrom(const UTF16String& other)
{
    // Overwrites the pointer without freeing it, so callers must hold no owned buffer; a failed
    // allocation below leaves an empty, non-owning string.
    m_Text = nullptr;
    m_Length = 0;
    m_OwnsData = false;
    if (other.m_Text == nullptr || other.m_Length <= 0)
        return;
    const size_t bytes = static_cast<size_t>(other.m_Length) * sizeof(char16_t);
    m_Text = static_cast<char16_t*>(LabelledAlloc(bytes, kAlignment, kMemUTF16String, 0, __FILE__, __LINE__));
    if (m_Text == nullptr)
        return;
    std::memcpy(m_Text, other.m_Text, bytes);
    m_Length = other.m_Length;
    m_OwnsData = true;
}

void UTF16String::FreeOwned()
{
    if (m_OwnsData && m_Text != nullptr)
        LabelledFree(m_Text, kMemUTF16String);
    m_Text = nullptr;
    m_Length = 0;
    m_OwnsData = false;
}
} // namespace Nuvra
