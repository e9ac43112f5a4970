#include "Tools/DataWriter/BuiltinResourcesWriter.h"

#include "Runtime/Assets/BuiltinResourceRegistry.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <vector>

namespace Nuvra::DataWriter
{
bool WriteBuiltinResources(const std::string& shaderFolder, const std::string& path, std::string& error,
                           size_t* rowCount)
{
    size_t count = 0;
    const BuiltinResourceRow* rows = GetBuiltinResourceTable(count);
    SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
    std::vector<Object*> made;
    bool packed = true;
    for (size_t i = 0; i < count && packed; ++i)
    {
        const BuiltinResourceRow& row = rows[i];
        if (row.m_ClassID != ClassIDs::Shader || !FileExists((shaderFolder + "/" + row.m_Name).c_str()))
            continue;
        ShaderPacker::PackedShader shaderData;
        std::string reason;
        if (!ShaderPacker::PackShaderFile(shaderFolder, row.m_Name, shaderData, reason))
        {
            error = std::string("built-in shader '") + row.m_Name + "': " + reason;
            packed = false;
            break;
        }
        Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(shader);
        made.push_back(shader);
        shader->SetHideFlags(BuiltinResourceRegistry::kHideFlags);
        shader->SetSubProgramBlob(shaderData.m_CompressedBlob.data(), shaderData.m_CompressedBlob.size(),
                                  shaderData.m_DecompressedSize);
        shader->SetScriptText(shaderData.m_Text.c_str());
        writer.AddObject(*shader, row.m_ObjectIdentifier);
    }
    const bool written = packed && writer.WriteToFile(path.c_str());
    if (packed && !written)
        error = "could not write " + path;
    for (Object* object : made)
        DestroySingleObject(object);
    if (rowCount != nullptr)
        *rowCount = made.size();
    return written;
}
} // namespace Nuvra::DataWriter
