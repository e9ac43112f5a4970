#include "Tools/DataWriter/ObjectBuilders.h"

#include <map>

namespace Nuvra::DataWriter
{
namespace
{
// Filled at start-up, before any build, on the one thread that builds.
std::map<int32_t, ObjectBuilder>& Builders()
{
    static std::map<int32_t, ObjectBuilder> builders;
    return builders;
}
} // namespace

void RegisterObjectBuilder(int32_t classID, ObjectBuilder builder)
{
    if (builder == nullptr)
        Builders().erase(classID);
    else
        Builders()[classID] = builder;
}

ObjectBuilder FindObjectBuilder(int32_t classID)
{
    const auto found = Builders().find(classID);
    return found != Builders().end() ? found->second : nullptr;
}
} // namespace Nuvra::DataWriter
