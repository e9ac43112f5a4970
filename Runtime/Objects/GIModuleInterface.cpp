/*
 * Keeps one hooks pointer that it does not own; setting null withdraws the hooks.
 */
#include "Runtime/Objects/GIModuleInterface.h"

namespace Nuvra
{
namespace
{
IGIRuntimeHooks* s_GIRuntimeHooks = nullptr;
} // namespace

IGIRuntimeHooks* GetGIRuntimeHooks() { return s_GIRuntimeHooks; }
void SetGIRuntimeHooks(IGIRuntimeHooks* hooks) { s_GIRuntimeHooks = hooks; }
} // namespace Nuvra
