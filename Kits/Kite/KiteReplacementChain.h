#pragma once
// Follows an asset's replacement chain (atlases and fonts may each name a
// replacement) to its end. A chain that loops is cut at the last asset
// before the repeat, with one error line naming the kind (once per start
// asset: `reported` remembers it), so a bad data file never hangs the
// toolkit or floods the log.

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Object.h"

#include <string>
#include <vector>

namespace Kite
{
template <class T, class Next>
T* ResolveReplacementChain(T* start, Next next, const char* kind, bool& reported)
{
    std::vector<T*> seen{start};
    T* current = start;
    for (;;)
    {
        T* following = next(current);
        if (following == nullptr || !NuvraEngine::Object::op_Implicit(following))
            return current;
        for (T* earlier : seen)
            if (earlier == following)
            {
                if (reported)
                    return current;
                reported = true;
                NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
                    (std::string("The replacement chain of a toolkit ") + kind + " loops; it stops before the repeat")
                        .c_str()));
                return current;
            }
        seen.push_back(following);
        current = following;
    }
}
} // namespace Kite
