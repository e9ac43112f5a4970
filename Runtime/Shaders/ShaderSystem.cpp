/*
 * Pairs start-up and shutdown of the default shaders around one file-level pointer, which is
 * non-null only while the interim built-ins made here exist.
 */
#include "Runtime/Shaders/ShaderSystem.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Runtime/Shaders/Shader.h"

namespace Nuvra
{
namespace
{
// Owned by the shader system between InitShaderDefaults and CleanupShaders.
InterimBuiltinShaders* s_InterimBuiltins = nullptr;
} // namespace

bool InitShaderDefaults()
{
    bool loaded = true;
    if (!HasBuiltinResourceQuery() && s_InterimBuiltins == nullptr)
    {
        s_InterimBuiltins = NUVRA_NEW(InterimBuiltinShaders, kMemShader)();
        loaded = s_InterimBuiltins->Load();
        SetBuiltinResourceQuery(s_InterimBuiltins);
    }
    Shader::GetErrorShader();
    Shader::GetClearShader();
    return loaded && Shader::GetDefaultParsedShader() != nullptr;
}

void CleanupShaders()
{
    // Comes before the early return, so the default shader is released even when no interim
    // built-ins were made.
    Shader::ReleaseDefaultShader();
    if (s_InterimBuiltins == nullptr)
        return;
    // Another query may have been installed since start-up, so the slot is cleared only if it
    // still points at the object deleted next.
    if (&GetBuiltinResourceQuery() == s_InterimBuiltins)
        SetBuiltinResourceQuery(nullptr);
    NUVRA_DELETE(s_InterimBuiltins, kMemShader);
    s_InterimBuiltins = nullptr;
}
} // namespace Nuvra
