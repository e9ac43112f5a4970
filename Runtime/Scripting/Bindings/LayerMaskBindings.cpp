// Native body of NuvraEngine.LayerMask::NameToLayer: the tag manager's layer
// of that name, -1 when none has it.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

namespace Nuvra
{
namespace
{
int32_t LayerMask_NameToLayer(System::String* layerName)
{
    const EngineString name = Vorpex::StringToUtf8(layerName);
    return GetTagManager().StringToLayer(name.c_str());
}
} // namespace

void RegisterLayerMaskBindings()
{
    RegisterInternalCall("NuvraEngine.LayerMask::NameToLayer", &LayerMask_NameToLayer);
}
} // namespace Nuvra
