// Native bodies of NuvraEngine.Shader: finding a shader by name through the
// engine's shader name map, global keywords, the global maximum LOD and
// property IDs.

#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "ScriptingAPI/Graphics/Graphics.h"

namespace Nuvra
{
namespace
{
NuvraEngine::Shader* Shader_Find(System::String* name)
{
    ScriptMapper* mapper = GetScriptMapper();
    if (mapper == nullptr)
        return nullptr;
    Shader* shader = mapper->FindShader(ToEngineString(name).c_str());
    return shader != nullptr ? static_cast<NuvraEngine::Shader*>(GetOrCreateScriptingWrapper(shader)) : nullptr;
}

bool Shader_get_isSupported(NuvraEngine::Shader* self)
{
    return NativeReceiver<Shader>(self).IsSupported();
}

// A name past the keyword map's limit is reported by the map and changes nothing.
template <bool kEnable> void Shader_SetGlobalKeyword(System::String* keyword)
{
    const int index = ShaderKeywordMap::Create(ToEngineString(keyword).c_str());
    ShaderKeywordSet& keywords = GlobalShaderState::Get().m_Keywords;
    if (kEnable)
        keywords.Enable(index);
    else
        keywords.Disable(index);
}

void Shader_set_globalMaximumLOD(int32_t lod)
{
    Shader::SetGlobalMaximumLOD(lod);
}

// Null and the empty name name no property: neither takes an ID.
int32_t Shader_PropertyToID(System::String* name)
{
    const EngineString text = name != nullptr ? ToEngineString(name) : EngineString();
    return text.empty() ? -1 : GetShaderPropertyId(text.c_str());
}
} // namespace

void RegisterShaderBindings()
{
    RegisterInternalCall("NuvraEngine.Shader::Find", &Shader_Find);
    RegisterInternalCall("NuvraEngine.Shader::get_isSupported", &Shader_get_isSupported);
    RegisterInternalCall("NuvraEngine.Shader::EnableKeyword", &Shader_SetGlobalKeyword<true>);
    RegisterInternalCall("NuvraEngine.Shader::DisableKeyword", &Shader_SetGlobalKeyword<false>);
    RegisterInternalCall("NuvraEngine.Shader::set_globalMaximumLOD", &Shader_set_globalMaximumLOD);
    RegisterInternalCall("NuvraEngine.Shader::PropertyToID", &Shader_PropertyToID);
}
} // namespace Nuvra
