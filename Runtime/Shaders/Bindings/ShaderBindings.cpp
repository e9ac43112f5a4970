// Native bodies of NuvraEngine.Shader: finding a shader by name through the
// engine's shader name map.

#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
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
} // namespace

void RegisterShaderBindings() { RegisterInternalCall("NuvraEngine.Shader::Find", &Shader_Find); }
} // namespace Nuvra
