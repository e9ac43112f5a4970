/*
 * Checks texts that pass between engine and platform and wraps lists of them for scripts. The
 * string conversions all lead to the overload with a byte count, which holds the UTF-8 check, so
 * they follow one rule; the array builder makes no such check itself.
 */
#include "Runtime/Platform/PlatformStrings.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Core/Utilities/UnicodeConversion.h"

#include <cstring>

namespace Nuvra
{
EngineString CStringToPlatformString(const char* text)
{
    // strlen must not be given a null pointer, so null is answered before measuring.
    return text != nullptr ? CStringToPlatformString(text, std::strlen(text)) : EngineString();
}

EngineString CStringToPlatformString(const char* text, size_t byteCount)
{
    if (text == nullptr || !IsValidUTF8(text, byteCount))
        return EngineString();
    return EngineString(text, byteCount);
}

EngineString StdStringToPlatformString(const EngineString& text)
{
    // Passing the size keeps a zero byte inside the text from ending it early, as strlen would.
    return CStringToPlatformString(text.data(), text.size());
}

EngineString PlatformStringToStdString(const EngineString* text)
{
    return text != nullptr ? StdStringToPlatformString(*text) : EngineString();
}

System::Object* StringVectorToScriptingArray(const std::vector<EngineString>& strings)
{
    const int32_t count = static_cast<int32_t>(strings.size());
    ScriptingObjectPtr array = Vorpex::NewArray<System::String*>(count);
    for (int32_t index = 0; index < count; ++index)
    {
        const EngineString& text = strings[index];
        ScriptingArraySetReference(array, index, ScriptingStringNewWithLength(text.data(), text.size()));
    }
    return array;
}
} // namespace Nuvra
