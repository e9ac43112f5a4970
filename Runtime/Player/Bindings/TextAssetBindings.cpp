// Native bodies of NuvraEngine.TextAsset: the asset's text as scripts read
// it. A null receiver or a destroyed asset raises NullReferenceException.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/TextAsset.h"

#include <cstring>

namespace Nuvra
{
namespace
{
const TextAsset& TextAssetOf(NuvraEngine::TextAsset* self)
{
    auto* asset = static_cast<TextAsset*>(GetCachedNativePointer(self));
    if (asset == nullptr)
        RaiseNullReferenceForObject(self);
    return *asset;
}

System::String* TextAsset_get_text(NuvraEngine::TextAsset* self)
{
    // Up to the first zero byte, as a zero-terminated text reads.
    return Vorpex::NewString(TextAssetOf(self).GetScript().c_str());
}

System::ArrayOf<uint8_t>* TextAsset_get_bytes(NuvraEngine::TextAsset* self)
{
    const EngineString& text = TextAssetOf(self).GetScript();
    System::ArrayOf<uint8_t>* bytes = Vorpex::NewArray<uint8_t>(static_cast<int32_t>(text.size()));
    if (!text.empty())
        std::memcpy(bytes->GetData(), text.data(), text.size());
    return bytes;
}
} // namespace

void RegisterTextAssetBindings()
{
    RegisterInternalCall("NuvraEngine.TextAsset::get_text", &TextAsset_get_text);
    RegisterInternalCall("NuvraEngine.TextAsset::get_bytes", &TextAsset_get_bytes);
}
} // namespace Nuvra
