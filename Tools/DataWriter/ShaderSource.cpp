/*
 * Turns a shader's text file into what the shader object stores: its script text and its
 * compressed program blob. The path is resolved under the content root, the file is packed, and
 * the packed text is parsed as a test before either is set, so a failing build leaves the shader
 * untouched. Registration stores the root the builder resolves against, so it must come before any
 * build.
 */
#include "Tools/DataWriter/ShaderSource.h"

#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VornishErrors.h"
#include "Runtime/Shaders/VornishParseTree.h"
#include "Runtime/Shaders/VornishParser.h"
#include "Tools/DataWriter/ContentProject.h"
#include "Tools/DataWriter/ObjectBuilders.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace Nuvra::DataWriter
{
namespace
{
// Set at start-up, before any build, on the one thread that builds.
std::string s_ContentRoot;
} // namespace

std::string ParsedShaderName(const std::string& text)
{
    Vornish::ShaderErrors errors;
    // The current shader name is state shared with the parser; this copy is put back whether or
    // not the parse succeeds.
    const std::string saved = Vornish::GetCurrentShaderName();
    const std::unique_ptr<Vornish::ParserShader> tree =
        Vornish::ParseShaderText(text.data(), text.size(), kGfxRendererNull, errors);
    Vornish::SetCurrentShaderName(saved);
    return tree != nullptr ? tree->m_Name : std::string();
}

bool BuildShaderSource(Object& object, const nlohmann::json& json, std::string& path, std::string& error)
{
    auto* shader = dynamic_cast<Shader*>(&object);
    if (shader == nullptr || !json.is_string())
    {
        error = shader == nullptr ? "only shaders are built from a source file"
                                  : "expects the shader text's path under the content folder";
        return false;
    }
    const std::string& source = json.get_ref<const std::string&>();
    std::string resolved;
    if (!ResolveContentPath(s_ContentRoot, source, resolved, error))
        return false;
    // Splits at the last slash, as the packer takes folder and file apart:
    // "Game/Shaders/Glow.shader" gives "Game/Shaders" and "Glow.shader", and a bare file name gets
    // the folder ".".
    const size_t slash = resolved.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : resolved.substr(0, slash);
    const std::string name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
    ShaderPacker::PackedShader packed;
    std::string reason;
    if (!ShaderPacker::PackShaderFile(folder, name, packed, reason))
    {
        error = "the shader \"" + source + "\" does not pack: " + reason;
        return false;
    }
    // A text that does not parse would draw with the error shader: refused here.
    if (ParsedShaderName(packed.m_Text).empty())
    {
        error = "the shader \"" + source + "\" does not parse";
        return false;
    }
    shader->SetSubProgramBlobToWrite(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                     packed.m_DecompressedSize);
    shader->SetScriptText(packed.m_Text.c_str());
    return true;
}

void RegisterShaderSourceBuilder(const std::string& contentRoot)
{
    s_ContentRoot = contentRoot;
    RegisterObjectBuilder(Shader::kClassID, &BuildShaderSource, kSourceKey);
}
} // namespace Nuvra::DataWriter
