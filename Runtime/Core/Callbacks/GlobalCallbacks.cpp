#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

namespace Nuvra
{
namespace
{
// The list must hold the arrays 0..41 in order, one each.
constexpr int kListedIndices[] = {
#define NUVRA_GLOBAL_CALLBACK(index, type, name) index,
#include "Runtime/Core/Callbacks/GlobalCallbacks.def"
#undef NUVRA_GLOBAL_CALLBACK
};
static_assert(sizeof(kListedIndices) / sizeof(kListedIndices[0]) == kGlobalCallbackArrayCount,
              "the global callback record has 42 arrays");

constexpr bool ListedInOrder()
{
    for (int i = 0; i < kGlobalCallbackArrayCount; ++i)
    {
        if (kListedIndices[i] != i)
            return false;
    }
    return true;
}
static_assert(ListedInOrder(), "global callback arrays are listed by index, without gaps");

// Constant-initialised: zero-filled before any static initialiser runs, so
// modules may register from their own static initialisers.
constinit GlobalCallbacks s_GlobalCallbacks;
} // namespace

GlobalCallbacks& GetGlobalCallbacks() { return s_GlobalCallbacks; }
} // namespace Nuvra
