/*
 * Packs a fixed set of shader texts into Shader objects and answers built-in resource requests by
 * name from them. Load fills one instance ID per name, GetResource turns the ID back into an
 * object, and Unload destroys what still exists. An ID of 0 marks an empty slot throughout: not
 * loaded, failed or unloaded.
 */
#include "Runtime/Shaders/InterimBuiltinShaders.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/ShaderPacker.h"

#include <cstring>
#include <iterator>
#include <map>
#include <string>

namespace Nuvra
{
namespace
{
// The position in this list is also the index into m_Shaders, so Load and GetResource must walk
// both in the same order.
constexpr const char* kShaderNames[] = {
    "Internal-ErrorShader.shader",     "Internal-Clear.shader",          "Internal-GUITextureClip.shader",
    "Internal-GUITextureClipText.shader", "Internal-GUITextureBlit.shader",
};
// Built-in resources are hidden and kept.
constexpr uint32_t kBuiltinHideFlags = 61;

// Hands the packer all files by name, not just the wanted text, and answers the new shader's
// instance ID, or 0 after logging the error.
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
    // Stays as the message when no file has the name, because the test below then stops before
    // PackShader can set another.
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
    // The object may have been destroyed elsewhere, so the ID is resolved first and a null result
    // is passed over.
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
    for (int32_t& shader : m_Shaders)
    {
        DestroyIfAlive(shader);
        // Makes a second Unload, such as the destructor's, do nothing, and lets a later Load fill
        // the slot again.
        shader = 0;
    }
}

bool InterimBuiltinShaders::Load(const ShaderSourceFile* files, size_t count)
{
    static_assert(std::size(kShaderNames) == kShaderCount);
    bool loaded = true;
    for (size_t index = 0; index < kShaderCount; ++index)
    {
        // Slots already filled are kept, so calling Load again retries just the shaders that
        // failed.
        if (m_Shaders[index] == 0)
            m_Shaders[index] = LoadPacked(files, count, kShaderNames[index]);
        // The loop goes on after a failure, so the remaining shaders still load and each failure
        // is logged.
        loaded = loaded && m_Shaders[index] != 0;
    }
    return loaded;
}

Object* InterimBuiltinShaders::GetResource(int32_t classID, const char* name)
{
    if (classID != ClassIDs::Shader || name == nullptr)
        return nullptr;
    for (size_t index = 0; index < kShaderCount; ++index)
        if (std::strcmp(name, kShaderNames[index]) == 0)
            return m_Shaders[index] != 0 ? ResolveInstanceId(m_Shaders[index]) : nullptr;
    return nullptr;
}
} // namespace Nuvra
