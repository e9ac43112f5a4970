/*
 * Interns strings as integer ids through one registry that maps text to id and, by position in a
 * vector, id back to text. The two containers must grow together, and names can't be removed or
 * reordered without changing ids already handed out. The registry is made by the registered
 * start-up callback or by the first id request, whichever comes first.
 */
#include "Runtime/Shaders/ShaderTags.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <string>
#include <strings.h>
#include <vector>

namespace Nuvra
{
namespace
{
struct CaseInsensitiveLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

struct TagRegistry
{
    std::map<std::string, int32_t, CaseInsensitiveLess> m_Ids;
    std::vector<std::string> m_Names;
};
TagRegistry* s_Tags = nullptr;

// The order must match ShaderTagID, since ids are given out by position: "QUEUE" is entry 7, the
// value of kShaderTagQueue.
constexpr const char* kPredefinedTags[] = {
    "LIGHTMODE",       "SHADOWCASTER",  "SHADOWCOLLECTOR", "Vertex",         "VertexLM",
    "VertexLMRGBM",    "true",          "QUEUE",           "REQUIREOPTIONS", "FORCENOSHADOWCASTING",
    "IGNOREPROJECTOR", "SHADOWSUPPORT",
};

void CreateAtStartup(void*)
{
    CreateShaderTagRegistry();
}

void DestroyAtCleanup(void*)
{
    DestroyShaderTagRegistry();
}

InitCleanupRegistration s_ShaderTagRegistration(&CreateAtStartup, &DestroyAtCleanup, 0, nullptr);
} // namespace

void CreateShaderTagRegistry()
{
    if (s_Tags != nullptr)
        return;
    // Has to be assigned before the loop, because GetShaderTagId calls back into this function
    // while s_Tags is null.
    s_Tags = NUVRA_NEW(TagRegistry, kMemShader)();
    for (const char* name : kPredefinedTags)
        GetShaderTagId(name);
}

void DestroyShaderTagRegistry()
{
    NUVRA_DELETE(s_Tags, kMemShader);
    s_Tags = nullptr;
}

int32_t GetShaderTagId(const char* text)
{
    if (s_Tags == nullptr)
        CreateShaderTagRegistry();
    const auto found = s_Tags->m_Ids.find(text);
    if (found != s_Tags->m_Ids.end())
        return found->second;
    const int32_t id = static_cast<int32_t>(s_Tags->m_Names.size());
    // The first spelling is the one kept: a request for "LightMode" finds id 0, whose name stays
    // "LIGHTMODE".
    s_Tags->m_Names.emplace_back(text);
    s_Tags->m_Ids.emplace(text, id);
    return id;
}

// The pointer refers to the registry's own string; interning a new string can move the names, so
// it should not be held across GetShaderTagId calls.
const char* GetShaderTagName(int32_t id)
{
    if (s_Tags == nullptr || id < 0 || static_cast<size_t>(id) >= s_Tags->m_Names.size())
        return "<unknown tag>";
    return s_Tags->m_Names[static_cast<size_t>(id)].c_str();
}
} // namespace Nuvra
