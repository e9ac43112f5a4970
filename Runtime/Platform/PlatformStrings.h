#pragma once
// Texts between the engine and the platform layer. On this system platform
// texts are UTF-8 engine strings that are known to be valid: every text
// coming in is checked, and what is null or not UTF-8 becomes the empty
// text, never a null or a half-converted one.
//
//   EngineString text = CStringToPlatformString(bytesFromOutside);
//   ScriptingObjectPtr names = StringVectorToScriptingArray(list);   // string[] for an internal call

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstddef>
#include <vector>

namespace System
{
class Object;
}

namespace Nuvra
{
// Null or bytes that are not UTF-8: the empty text.
EngineString CStringToPlatformString(const char* text);
EngineString CStringToPlatformString(const char* text, size_t byteCount);
EngineString StdStringToPlatformString(const EngineString& text);
// A platform text (null: none) as an engine string; empty for null or
// for a text with no UTF-8 form.
EngineString PlatformStringToStdString(const EngineString* text);

// A new managed string[] holding each text; length 0 for an empty list.
// The scripting runtime must be running.
System::Object* StringVectorToScriptingArray(const std::vector<EngineString>& strings);
} // namespace Nuvra
