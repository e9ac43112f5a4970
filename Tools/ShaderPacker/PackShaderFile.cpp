#include "Tools/ShaderPacker/PackShaderFile.h"

#include <fstream>
#include <map>
#include <sstream>

namespace Nuvra::ShaderPacker
{
namespace
{
bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::stringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
}
} // namespace

bool PackShaderFile(const std::string& folder, const std::string& name, PackedShader& packed,
                    std::string& error)
{
    std::string text;
    if (!ReadFile(folder + "/" + name, text))
    {
        error = "cannot read '" + folder + "/" + name + "'";
        return false;
    }
    std::map<std::string, std::string> sources;
    for (const std::string& source : ListProgramSources(text))
    {
        if (sources.count(source) != 0)
            continue;
        std::string code;
        if (!ReadFile(folder + "/" + source, code))
        {
            error = "cannot read '" + folder + "/" + source + "'";
            return false;
        }
        sources[source] = code;
    }
    return PackShader(text, sources, packed, error);
}
} // namespace Nuvra::ShaderPacker
