#include "Platform/Vorpex/ManagedString.h"

#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/UnicodeText.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace System
{
String* NewStringOfLength(int32_t length)
{
    if (length < 0)
        Nuvra::Vorpex::RaiseOverflowException();
    // size_t arithmetic: a length near 2^31 units must not wrap.
    const size_t size = String::kCharsOffset + (static_cast<size_t>(length) + 1) * sizeof(char16_t);
    void* memory = Nuvra::Vorpex::AllocateManagedMemory(size, false);
    if (memory == nullptr)
        Nuvra::Vorpex::RaiseOutOfMemoryException();
    String* text = static_cast<String*>(ConstructManagedObject(String::VorpexClass(), memory));
    text->m_Length = length;
    return text;
}
} // namespace System

namespace Nuvra::Vorpex
{
namespace
{
constexpr size_t kMaxStringLength = static_cast<size_t>(std::numeric_limits<int32_t>::max());
}

System::String* NewString(const char* utf8)
{
    return NewString(utf8, utf8 != nullptr ? std::strlen(utf8) : 0);
}

System::String* NewString(const char* utf8, size_t byteCount)
{
    if (utf8 == nullptr)
        byteCount = 0;
    const size_t unitCount = CountUtf16Units(utf8, byteCount);
    if (unitCount > kMaxStringLength)
        RaiseOutOfMemoryException();
    System::String* text = System::NewStringOfLength(static_cast<int32_t>(unitCount));
    DecodeUtf8ToUtf16(utf8, byteCount, text->GetChars());
    return text;
}

System::String* NewStringFromUtf16(const char16_t* units, size_t unitCount)
{
    if (units == nullptr)
        unitCount = 0;
    if (unitCount > kMaxStringLength)
        RaiseOutOfMemoryException();
    System::String* text = System::NewStringOfLength(static_cast<int32_t>(unitCount));
    if (unitCount != 0)
        std::memcpy(text->GetChars(), units, unitCount * sizeof(char16_t));
    return text;
}

EngineString StringToUtf8(const System::String* text)
{
    if (text == nullptr || text->GetLength() <= 0)
        return EngineString();
    // The buffer is sized in size_t: length x 4 overflows 32 bits for
    // strings above 2^29 units.
    const size_t unitCount = static_cast<size_t>(text->GetLength());
    const size_t capacity = unitCount * kMaxUtf8BytesPerUtf16Unit;
    char* buffer = static_cast<char*>(NUVRA_MALLOC_NULL(kMemTempAlloc, capacity));
    if (buffer == nullptr)
        return EngineString();
    EngineString result;
    size_t length = 0;
    if (ConvertUtf16ToUtf8Lenient(text->GetChars(), unitCount, buffer, length))
        result.assign(buffer, length);
    NUVRA_FREE(kMemTempAlloc, buffer);
    return result;
}
int32_t StringHashCode(const System::String* text)
{
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < text->GetLength(); ++i)
    {
        hash ^= text->GetChars()[i];
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}
} // namespace Nuvra::Vorpex
