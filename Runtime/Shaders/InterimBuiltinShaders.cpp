#include "Runtime/Shaders/InterimBuiltinShaders.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/ShaderPacker.h"

#include <cstring>
#include <map>
#include <string>

namespace Nuvra
{
namespace
{
constexpr const char* kErrorShaderName = "Internal-ErrorShader.shader";
constexpr const char* kClearShaderName = "Internal-Clear.shader";
// Built-in resources are hidden and kept.
constexpr uint32_t kBuiltinHideFlags = 61;

int32_t LoadPacked(const ShaderSourceFile* files, size_t count, const char* name)
{
    std::map<std::string, std::string> sources;
    const char* text = nullptr;
    for (size_t index = 0; index < count; ++index)
    {
        sources[files[index].m_Name] = files[index].m_Text;
        if (std::strcmp(files[index].m_Name, name) == 0)
            text = files[index].m_Text;
    }
    ShaderPacker::PackedShader packed;
    std::string error = "no such file";
    if (text == nullptr || !ShaderPacker::PackShader(text, sources, packed, error))
    {
        ErrorString(("Built-in shader '" + std::string(name) + "': " + error).c_str());
        return 0;
    }
    Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(shader);
    shader->SetHideFlags(kBuiltinHideFlags);
    shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                              packed.m_DecompressedSize);
    shader->SetScriptText(packed.m_Text.c_str());
    return shader->GetInstanceID();
}

void DestroyIfAlive(int32_t instanceID)
{
    if (Object* object = instanceID != 0 ? ResolveInstanceId(instanceID) : nullptr)
        DestroySingleObject(object);
}
} // namespace

InterimBuiltinShaders::~InterimBuiltinShaders()
{
    Unload();
}

void InterimBuiltinShaders::Unload()
{
    DestroyIfAlive(m_ErrorShader);
    DestroyIfAlive(m_ClearShader);
    m_ErrorShader = 0;
    m_ClearShader = 0;
}

bool InterimBuiltinShaders::Load(const ShaderSourceFile* files, size_t count)
{
    if (m_ErrorShader == 0)
        m_ErrorShader = LoadPacked(files, count, kErrorShaderName);
    if (m_ClearShader == 0)
        m_ClearShader = LoadPacked(files, count, kClearShaderName);
    return m_ErrorShader != 0 && m_ClearShader != 0;
}

Object* InterimBuiltinShaders::GetResource(int32_t classID, const char* name)
{
    if (classID != ClassIDs::Shader || name == nullptr)
        return nullptr;
    if (std::strcmp(name, kErrorShaderName) == 0)
        return m_ErrorShader != 0 ? ResolveInstanceId(m_ErrorShader) : nullptr;
    if (std::strcmp(name, kClearShaderName) == 0)
        return m_ClearShader != 0 ? ResolveInstanceId(m_ClearShader) : nullptr;
    return nullptr;
}
} // namespace Nuvra
