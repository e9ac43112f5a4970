/*
 * Keeps one table from class ID to a build function and the JSON key it reads, which registration
 * fills and lookup searches.
 */
#include "Tools/DataWriter/ObjectBuilders.h"

#include <map>

namespace Nuvra::DataWriter
{
namespace
{
struct BuilderEntry
{
    ObjectBuilder m_Builder;
    const char* m_Key;
};

// Filled at start-up, before any build, on the one thread that builds.
std::map<int32_t, BuilderEntry>& Builders()
{
    static std::map<int32_t, BuilderEntry> builders;
    return builders;
}
} // namespace

void RegisterObjectBuilder(int32_t classID, ObjectBuilder builder, const char* key)
{
    if (builder == nullptr)
        Builders().erase(classID);
    else
        Builders()[classID] = BuilderEntry{builder, key};
}

ObjectBuilder FindObjectBuilder(int32_t classID, const char** key)
{
    const auto found = Builders().find(classID);
    if (found == Builders().end())
        return nullptr;
    // A miss has already returned, so the caller's key keeps its old value when the class has no
    // builder.
    if (key != nullptr)
        *key = found->second.m_Key;
    return found->second.m_Builder;
}
} // namespace Nuvra::DataWriter
