/*
 * Gathers a shader text and the program sources its markers name from one folder, then hands them
 * to PackShader, which does the actual packing. A file that cannot be read, or a marker that is no
 * plain file name, ends the call with a message before PackShader runs.
 */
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
    // Binary mode keeps line endings as stored, so newline translation cannot change the text.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::stringstream contents;
    // An empty file sets the failbit of contents here, but str() still gives an empty string, so
    // it counts as read.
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
        // Several sub-programs may name the same source; one read serves them.
        if (sources.count(source) != 0)
            continue;
        // Texts come from content: a marker names a file beside the text,
        // never a path that could reach out of its folder.
        if (source.empty() || source == "." || source == ".." || source.find_first_of("/\\") != std::string::npos)
        {
            error = "'" + name + "' names the program source '" + source + "', which is no file name of its folder";
            return false;
        }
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
