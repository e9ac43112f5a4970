/*
 * Packs the error and clear shaders from their source files and hands them out by name as built-in
 * resources. Load has to succeed before GetResource can return both, and the shaders live until
 * this object is destroyed.
 */
#include "Tools/ShaderPacker/InterimBuiltinShaders.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Tools/ShaderPacker/ShaderPacker.h"

#include <cstring>

namespace Nuvra
{
namespace
{
constexpr const char* kErrorShaderName = "Internal-ErrorShader.shader";
constexpr const char* kClearShaderName = "Internal-Clear.shader";
// Built-in resources are hidden and kept.
constexpr uint32_t kBuiltinHideFlags = 61;

Shader* LoadPacked(const std::string& folder, const char* name)
{
    ShaderPacker::PackedShader packed;
    std::string error;
    if (!ShaderPacker::PackShaderFile(folder, name, packed, error))
    {
        ErrorString(("Built-in shader '" + std::string(name) + "': " + error).c_str());
        return nullptr;
    }
    Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(shader);
    shader->SetHideFlags(kBuiltinHideFlags);
    shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                              packed.m_DecompressedSize);
    shader->SetScriptText(packed.m_Text.c_str());
    return shader;
}
} // namespace

InterimBuiltinShaders::~InterimBuiltinShaders()
{
    if (m_ErrorShader != nullptr)
        DestroySingleObject(m_ErrorShader);
    if (m_ClearShader != nullptr)
        DestroySingleObject(m_ClearShader);
}

bool InterimBuiltinShaders::Load(const std::string& folder)
{
    // Each shader is loaded only while its pointer is null, so calling Load again retries just
    // what failed. A failure of the first does not stop the second, and LoadPacked logs each one.
    if (m_ErrorShader == nullptr)
        m_ErrorShader = LoadPacked(folder, kErrorShaderName);
    if (m_ClearShader == nullptr)
        m_ClearShader = LoadPacked(folder, kClearShaderName);
    return m_ErrorShader != nullptr && m_ClearShader != nullptr;
}

Object* InterimBuiltinShaders::GetResource(int32_t classID, const char* name)
{
    if (classID != ClassIDs::Shader || name == nullptr)
        return nullptr;
    // The match is exact and includes the extension: "Internal-Clear" alone finds nothing. A known
    // name whose shader has not loaded also gives null, just like an unknown name.
    if (std::strcmp(name, kErrorShaderName) == 0)
        return m_ErrorShader;
    if (std::strcmp(name, kClearShaderName) == 0)
        return m_ClearShader;
    return nullptr;
}
} // namespace Nuvra
