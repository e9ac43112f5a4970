/*
 * Stores the project's 2D physics settings and pushes them into Box2D. Values come in through
 * Transfer or the setters, CheckConsistency brings them into range, and AwakeAfterLoad then puts
 * gravity on the world and calls ApplyTuning, which fills both Box2D's own tuning and the shared
 * s_Tuning. The setters only store, so a changed tuning value takes effect once ApplyTuning runs.
 * The layer matrix keeps one 32-bit row per layer, and ResizeLayerMatrix holds it at 32 rows so
 * that a valid layer can index it unchecked. The class hooks create and destroy the 2D state
 * around all this.
 */
#include "Runtime/Physics2D/Physics2DSettings.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <box2d/b2_common.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr int kSettingsVersion = 2;
// Data stored at this version or lower keeps the two query options under their m_Raycasts names;
// Transfer picks the names by it.
constexpr int kLastVersionWithRaycastNames = 1;
constexpr uint32_t kMetaGravity = 0x200000;
constexpr uint32_t kMetaLayerMatrix = 0x1;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr int kMaxLayer = kPhysics2DLayerCount - 1;
// The lower bound is above zero, so no clamped tuning value can be zero or negative.
constexpr float kMinTuning = 1e-4f;
constexpr float kMaxTuning = 1e6f;
constexpr float kMaxPolygonRadius = 1.0f;
const Vector2f kDefaultGravity(0.0f, -9.81f);

// Written by ApplyTuning; until that first runs it holds the defaults of the struct, 0.01 and 1.0.
Physics2DTuning s_Tuning;

// NaN is tested first because std::clamp would hand it back unchanged: all its comparisons are
// false. With high at 1, a value of 5 gives 1, 0 gives 0.0001 and infinity gives 1.
float ClampTuning(float value, float high = kMaxTuning)
{
    return std::isnan(value) ? kMinTuning : std::clamp(value, kMinTuning, high);
}

// Fewer than 2 iterations read as 1, the least a solver step can run.
int32_t ClampIterations(int32_t count)
{
    return count < 2 ? 1 : count;
}

// Guards both the row index and the shift by the layer: shifting a 32-bit value by 32 or more, or
// by a negative count, is undefined.
bool IsValidLayer(int layer)
{
    return layer >= 0 && layer <= kMaxLayer;
}
} // namespace

Physics2DTuning& GetPhysics2DTuning()
{
    return s_Tuning;
}

Physics2DSettings* GetPhysics2DSettings()
{
    // The cast is unchecked, so that table entry must hold this class or null; null passes through
    // as null.
    return static_cast<Physics2DSettings*>(GetManagerFromTable(kPhysics2DSettingsIndex));
}

Physics2DSettings::Physics2DSettings(MemLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // The plain members have no initialisers in the class, so they are indeterminate until this
    // call.
    SetDefaultValues();
    ResizeLayerMatrix();
}

void Physics2DSettings::SetDefaultValues()
{
    m_Gravity = kDefaultGravity;
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    // Kept in degrees, as are the rotation speed and the angular sleep tolerance; ApplyTuning
    // converts the three to radians.
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_QueriesHitTriggers = true;
    m_QueriesStartInColliders = true;
    m_ChangeStopsCallbacks = false;
}

void Physics2DSettings::InitializeClass()
{
    // Data that still names the field m_DeleteStopsCallbacks is accepted for
    // m_ChangeStopsCallbacks.
    RegisterAllowedFieldRename("Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks");
    GetGlobalCallbacks().m_ScenesUnloadedForLoad.Register(&RecreatePhysics2DWorldIfEmpty);
    CreatePhysics2DState();
}

void Physics2DSettings::CleanupClass()
{
    // Unregistering comes first so that an unload of the scenes can't call the rebuild once the 2D
    // state is gone.
    GetGlobalCallbacks().m_ScenesUnloadedForLoad.Unregister(&RecreatePhysics2DWorldIfEmpty);
    DestroyPhysics2DState();
}

void Physics2DSettings::ResizeLayerMatrix()
{
    // Rows missing from a shorter stored matrix read as the default: all layers meet.
    const size_t stored = m_LayerCollisionMatrix.size();
    // A longer stored matrix is cut to 32 rows. With 30 rows stored, the loop below fills rows 30
    // and 31; with 32 or more it does nothing.
    m_LayerCollisionMatrix.resize(kPhysics2DLayerCount);
    for (size_t i = stored; i < static_cast<size_t>(kPhysics2DLayerCount); ++i)
        m_LayerCollisionMatrix[i] = kAllLayers;
}

void Physics2DSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loaded data may have replaced the rows built in the constructor, so the size is restored
    // before anything indexes them.
    ResizeLayerMatrix();
    if (b2World* world = GetPhysics2DWorld())
    {
        world->SetGravity(b2Vec2(m_Gravity.x, m_Gravity.y));
        // Resting bodies sleep through a gravity change unless woken.
        if (m_Gravity.x != 0.0f || m_Gravity.y != 0.0f)
        {
            for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
                if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f)
                    body->SetAwake(true);
        }
    }
    // Runs without a world too: the shared values and Box2D's tuning are then ready for bodies
    // created later.
    ApplyTuning();
}

// Repairs only the members. Nothing reaches the world here; AwakeAfterLoad and ApplyTuning do
// that.
void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Non-finite gravity would poison every body of the world at the next step.
    if (!std::isfinite(m_Gravity.x) || !std::isfinite(m_Gravity.y))
        m_Gravity = kDefaultGravity;
    m_VelocityIterations = ClampIterations(m_VelocityIterations);
    m_PositionIterations = ClampIterations(m_PositionIterations);
    m_VelocityThreshold = ClampTuning(m_VelocityThreshold);
    m_MaxLinearCorrection = ClampTuning(m_MaxLinearCorrection);
    m_MaxAngularCorrection = ClampTuning(m_MaxAngularCorrection);
    m_MaxTranslationSpeed = ClampTuning(m_MaxTranslationSpeed);
    m_MaxRotationSpeed = ClampTuning(m_MaxRotationSpeed);
    // The skin radius has its own, lower limit: 5 becomes 1 here, where the other values may go up
    // to a million.
    m_MinPenetrationForPenalty = ClampTuning(m_MinPenetrationForPenalty, kMaxPolygonRadius);
    m_BaumgarteScale = ClampTuning(m_BaumgarteScale);
    m_BaumgarteTimeOfImpactScale = ClampTuning(m_BaumgarteTimeOfImpactScale);
    m_TimeToSleep = ClampTuning(m_TimeToSleep);
    m_LinearSleepTolerance = ClampTuning(m_LinearSleepTolerance);
    m_AngularSleepTolerance = ClampTuning(m_AngularSleepTolerance);
}

void Physics2DSettings::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    SetDefaultValues();
    // Emptied first because ResizeLayerMatrix fills only rows past the current size; without this
    // the old rows would survive the reset.
    m_LayerCollisionMatrix.clear();
    ResizeLayerMatrix();
    ApplyTuning();
}

// Const for the settings object only: it overwrites process-wide tuning and changes live fixtures.
void Physics2DSettings::ApplyTuning() const
{
    s_Tuning.m_PolygonRadius = m_MinPenetrationForPenalty;
    s_Tuning.m_VelocityThreshold = m_VelocityThreshold;
    // The solver reads these at every step and shapes read the radius when
    // they are built.
    constexpr float kDegreesToRadians = 0.017453292f;
    // Starting from the defaults keeps a sensible value in any tuning field that is not assigned
    // below.
    b2TuningValues tuning = b2DefaultTuning();
    tuning.polygonRadius = m_MinPenetrationForPenalty;
    tuning.maxLinearCorrection = m_MaxLinearCorrection;
    // 8 degrees becomes about 0.14 radians.
    tuning.maxAngularCorrection = m_MaxAngularCorrection * kDegreesToRadians;
    tuning.maxTranslation = m_MaxTranslationSpeed;
    tuning.maxRotation = m_MaxRotationSpeed * kDegreesToRadians;
    tuning.baumgarte = m_BaumgarteScale;
    tuning.toiBaumgarte = m_BaumgarteTimeOfImpactScale;
    tuning.timeToSleep = m_TimeToSleep;
    tuning.linearSleepTolerance = m_LinearSleepTolerance;
    tuning.angularSleepTolerance = m_AngularSleepTolerance * kDegreesToRadians;
    b2SetTuning(tuning);
    // The threshold lives on each fixture: the live ones take the new value.
    if (b2World* world = GetPhysics2DWorld())
        for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
            for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
                fixture->SetRestitutionThreshold(m_VelocityThreshold);
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (!IsValidLayer(layer1) || !IsValidLayer(layer2))
    {
        ErrorString(FormatString("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", kMaxLayer).c_str());
        return false;
    }
    // A set bit means the layers collide, so the answer is inverted. With row 8 at 0xFFFFFFDF,
    // layer 5 tests 0x20, finds it clear and gives true.
    return (m_LayerCollisionMatrix[layer1] & (1u << layer2)) == 0;
}

// Writes both rows so that the pair reads the same in either order. Ignoring 8 and 5 clears bit 5
// of row 8 and bit 8 of row 5; equal layers just touch one bit twice. Layers out of range are
// dropped without the error the getter logs, and existing contacts are not refiltered here.
void Physics2DSettings::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!IsValidLayer(layer1) || !IsValidLayer(layer2))
        return;
    if (ignore)
    {
        m_LayerCollisionMatrix[layer1] &= ~(1u << layer2);
        m_LayerCollisionMatrix[layer2] &= ~(1u << layer1);
    }
    else
    {
        m_LayerCollisionMatrix[layer1] |= 1u << layer2;
        m_LayerCollisionMatrix[layer2] |= 1u << layer1;
    }
}

PhysicsMaterial2D* Physics2DSettings::GetDefaultMaterial() const
{
    return m_DefaultMaterial.Dereference();
}

void Physics2DSettings::SetDefaultMaterial(PhysicsMaterial2D* material)
{
    m_DefaultMaterial = material;
}

template <class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSettingsVersion);
    // A remapper deals only with object references, and the material is the only one among these
    // fields.
    if constexpr (TransferFunction::kIsRemapper)
    {
        transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
        return;
    }
    else
    {
        transfer.Transfer(m_Gravity, "m_Gravity", kMetaGravity);
        transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
        transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
        transfer.Transfer(m_PositionIterations, "m_PositionIterations");
        transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
        transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
        transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
        transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
        transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
        transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
        transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
        transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
        transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
        transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
        transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
        // Stays false for anything but a guided reader, so data is written under the current
        // names.
        bool oldNames = false;
        if constexpr (TransferFunction::kIsGuidedReader)
            oldNames = transfer.IsStoredVersionAtMost(kLastVersionWithRaycastNames);
        transfer.Transfer(m_QueriesHitTriggers, oldNames ? "m_RaycastsHitTriggers" : "m_QueriesHitTriggers");
        transfer.Transfer(m_QueriesStartInColliders,
                          oldNames ? "m_RaycastsStartInColliders" : "m_QueriesStartInColliders");
        transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
        // Pads after the three bools so that the matrix behind them starts aligned.
        transfer.Align();
        transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", kMetaLayerMatrix);
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Physics2DSettings)
} // namespace Nuvra
