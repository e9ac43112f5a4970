#pragma once
// The callbacks run after the transfer-command lists of a script class are
// compiled, in key order. The map is a static object made by the
// initialisation and clean-up registry's initialisation pass (label of
// serialization, alignment 16) and freed by its clean-up pass; nothing in
// this program inserts into it, so no callback runs.

#include "Platform/Vorpex/ScriptingServices.h"

#include <cstdint>

namespace Nuvra
{
using TransferCommandPostBuildCallback = void (*)(ScriptingClassPtr klass);

// Inserts (or replaces) the callback under key; nothing before the map exists.
void AddTransferCommandPostBuildCallback(int32_t key, TransferCommandPostBuildCallback callback);
// Calls every callback in key order.
void RunTransferCommandPostBuildCallbacks(ScriptingClassPtr klass);
} // namespace Nuvra
