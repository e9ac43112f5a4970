#pragma once
// A behaviour on the Light row with one field of every kind the property
// bindings tell apart: float, bool, a byte without and with the
// treat-as-bool flag, a float marked not animatable, and a nested float.
// The animation test binary links no lighting, so the row is free.

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ObjectDefines.h"

#include <cstdint>
#include <vector>

namespace Nuvra::Testing
{
struct BindingTestShadows
{
    static constexpr const char* kTypeName = "ShadowSettings";
    float m_Strength = 1.0f;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Strength, "m_Strength");
    }
};

class BindingTestComponent : public Behaviour
{
    NUVRA_DECLARE_STAND_IN_CLASS(BindingTestComponent, ClassIDs::Light, Behaviour)
public:
    BindingTestComponent(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    // Joins no manager: nothing here updates.
    void AddToManager() override {}
    void RemoveFromManager() override {}
    // Records the instance ID of every awake that animation asks for.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    static inline std::vector<int32_t> s_AnimationAwakes;

    float m_Intensity = 1.0f;
    bool m_Flag = false;
    uint8_t m_Byte = 0;
    uint8_t m_ByteBool = 0;
    float m_Locked = 0.0f;
    BindingTestShadows m_Shadows;

protected:
    ~BindingTestComponent() override = default;
};
} // namespace Nuvra::Testing
