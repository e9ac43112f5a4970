#include "Runtime/IMGUI/IMGUIModule.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
// The slot's fallback stands for "no module": GetIMGUIModule answers null
// while it is the one answering.
class AbsentIMGUIModule final : public IMGUIModule
{
public:
    void ClearDevelopmentConsole() override {}
};

AbsentIMGUIModule s_AbsentModule;
constinit ServiceSlot<IMGUIModule> s_Module(s_AbsentModule);
} // namespace

IMGUIModule* GetIMGUIModule()
{
    return s_Module.IsInstalled() ? &s_Module.Get() : nullptr;
}

IMGUIModule* SetIMGUIModule(IMGUIModule* module)
{
    return s_Module.Install(module);
}
} // namespace Nuvra
