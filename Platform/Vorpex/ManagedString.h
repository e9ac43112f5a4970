#pragma once
// System.String: immutable UTF-16 text on the collected heap.
//
// Layout: header (16 bytes), signed 32-bit length in UTF-16 code units at
// +16, the code units from +20, then one zero unit. Strings hold no
// references, so the collector never scans them.
//
//   System::String* name = Vorpex::NewString("Turret");      // UTF-8 up to the first NUL
//   EngineString text = Vorpex::StringToUtf8(name);          // lenient; "" when not convertible

#include "Platform/Vorpex/ManagedObject.h"
#include "Runtime/Core/Utilities/EngineString.h"

#include <cstddef>
#include <cstdint>

namespace System
{
class String final : public Object
{
public:
    using VorpexBase = Object;
    static Nuvra::Vorpex::ScriptingClass* VorpexClass();

    int32_t GetLength() const { return m_Length; }
    const char16_t* GetChars() const { return reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(this) + kCharsOffset); }
    char16_t* GetChars() { return reinterpret_cast<char16_t*>(reinterpret_cast<char*>(this) + kCharsOffset); }

    static constexpr size_t kLengthOffset = 16;
    static constexpr size_t kCharsOffset = 20;

private:
    friend String* NewStringOfLength(int32_t length);
    int32_t m_Length;
};

// A zero-filled string of that many code units (the terminator included in
// the allocation); raises System.OutOfMemoryException when it cannot be made.
String* NewStringOfLength(int32_t length);
} // namespace System

namespace Nuvra::Vorpex
{
// From zero-terminated UTF-8: the string ends at the first zero byte. Null
// text gives the empty string. Ill-formed sequences become U+FFFD.
System::String* NewString(const char* utf8);
// From a counted UTF-8 buffer (no terminator needed; zero bytes are kept).
System::String* NewString(const char* utf8, size_t byteCount);
System::String* NewStringFromUtf16(const char16_t* units, size_t unitCount);

// The lenient UTF-16 to UTF-8 conversion (see UnicodeText.h) through a
// temporary buffer of four bytes per code unit; the empty engine string for
// null and for a string that cannot be converted.
EngineString StringToUtf8(const System::String* text);

// The class library's hash of a text (FNV-1a over its code units): equal
// texts hash alike. The text must not be null.
int32_t StringHashCode(const System::String* text);
} // namespace Nuvra::Vorpex
