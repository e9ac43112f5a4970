/*
 * Stores the friction and bounciness of a 2D material and bounds them in CheckConsistency. The
 * setters in the class store what they are given, so a value set at run time stays unclamped until
 * that check runs.
 */
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr uint32_t kMetaMaterialField = 0x800;

// Infinity comes out as kMaxValue and -3 as 0, so the result is always finite.
float ClampMaterialValue(float value)
{
    // NaN reads as 0, like a value below the range.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, PhysicsMaterial2D::kMaxValue);
}
} // namespace

void PhysicsMaterial2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Friction = ClampMaterialValue(m_Friction);
    m_Bounciness = ClampMaterialValue(m_Bounciness);
}

void PhysicsMaterial2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Friction = kDefaultFriction;
    m_Bounciness = 0.0f;
}

template <class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Friction, "friction", kMetaMaterialField);
    transfer.Transfer(m_Bounciness, "bounciness", kMetaMaterialField);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(PhysicsMaterial2D)
} // namespace Nuvra
