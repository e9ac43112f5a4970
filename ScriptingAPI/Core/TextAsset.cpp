/*
 * Reads a text asset through two instance internal calls, one for the decoded string and one for
 * the raw bytes, each passing this as the first argument.
 */
#include "ScriptingAPI/Core/TextAsset.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InstanceInternalCall;

// Nothing is kept between calls, so each read, including one through ToString, asks the engine
// again.
System::String* TextAsset::get_text()
{
    return InstanceInternalCall<"NuvraEngine.TextAsset::get_text", System::String*(TextAsset*)>::Invoke(this);
}

System::ArrayOf<uint8_t>* TextAsset::get_bytes()
{
    return InstanceInternalCall<"NuvraEngine.TextAsset::get_bytes", System::ArrayOf<uint8_t>*(TextAsset*)>::Invoke(
        this);
}

VORPEX_BEGIN_CLASS(TextAsset, "NuvraEngine", "TextAsset", kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD(get_text)
    VORPEX_METHOD(get_bytes)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()
} // namespace NuvraEngine
