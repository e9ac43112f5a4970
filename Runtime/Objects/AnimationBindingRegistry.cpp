#include "Runtime/Objects/AnimationBindingRegistry.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
// Keeps registrations until a registry is installed. Every engine module
// registers at most one binding per custom type, so the table's size bounds
// what can be waiting; a fixed array needs no allocation before start-up.
class KeepingAnimationBindingRegistry final : public AnimationBindingRegistry
{
public:
    bool HasAnimationModule() const override { return false; }

    bool RegisterCustomBinding(int32_t classID, int32_t customType, IAnimationBinding* binding) override
    {
        if (binding == nullptr || customType < 0 || customType >= kCustomBindingTypeCount || classID < 0)
        {
            ErrorString(FormatString("Animation binding for class %d refused: custom type %d is not below %d",
                                     classID, customType, kCustomBindingTypeCount)
                            .c_str());
            return false;
        }
        if (m_Count == kCustomBindingTypeCount)
        {
            ErrorString("Animation binding refused: too many bindings waiting for the animation module");
            return false;
        }
        m_Kept[m_Count++] = Kept{classID, customType, binding};
        return true;
    }

    void UnregisterCustomBinding(IAnimationBinding* binding) override
    {
        int kept = 0;
        for (int index = 0; index < m_Count; ++index)
        {
            if (m_Kept[index].m_Binding != binding)
                m_Kept[kept++] = m_Kept[index];
        }
        m_Count = kept;
    }

    // Hands everything kept to registry, in registration order, and forgets it.
    void HandOver(AnimationBindingRegistry& registry)
    {
        for (int index = 0; index < m_Count; ++index)
            registry.RegisterCustomBinding(m_Kept[index].m_ClassID, m_Kept[index].m_CustomType, m_Kept[index].m_Binding);
        m_Count = 0;
    }

private:
    struct Kept
    {
        int32_t m_ClassID;
        int32_t m_CustomType;
        IAnimationBinding* m_Binding;
    };
    Kept m_Kept[kCustomBindingTypeCount] = {};
    int m_Count = 0;
};

KeepingAnimationBindingRegistry s_KeepingRegistry;
constinit ServiceSlot<AnimationBindingRegistry> s_Registry(s_KeepingRegistry);
} // namespace

AnimationBindingRegistry& GetAnimationBindingRegistry()
{
    return s_Registry.Get();
}

AnimationBindingRegistry* SetAnimationBindingRegistry(AnimationBindingRegistry* registry)
{
    AnimationBindingRegistry* previous = s_Registry.Install(registry);
    if (registry != nullptr)
        s_KeepingRegistry.HandOver(*registry);
    return previous;
}
} // namespace Nuvra
