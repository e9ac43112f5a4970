// Native body of NuvraEngine.LayerMask::NameToLayer: the tag manager's layer
// of that name, -1 when none has it (or before the tag manager is loaded).

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

namespace Nuvra
{
namespace
{
int32_t LayerMask_NameToLayer(System::String* layerName)
{
    // Before the global managers are loaded no layer has a name.
    GameManager* manager = GetManagerFromTable(kTagManagerIndex);
    if (manager == nullptr)
        return -1;
    const EngineString name = Vorpex::StringToUtf8(layerName);
    return static_cast<TagManager*>(manager)->StringToLayer(name.c_str());
}
} // namespace

void RegisterLayerMaskBindings()
{
    RegisterInternalCall("NuvraEngine.LayerMask::NameToLayer", &LayerMask_NameToLayer);
}
} // namespace Nuvra
