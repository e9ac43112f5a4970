#pragma once
// Physics2DSettings: the project-wide tuning of the 2D world (gravity,
// solver iterations and tuning values, query options, layer collision
// matrix). Loading it sets the world's gravity and the tuning; the step,
// the queries, the contact filter, the listener and the colliders read it
// while they run.
//
//   Physics2DSettings* settings = GetPhysics2DSettings();   // null before it is loaded
//   settings->GetIgnoreLayerCollision(8, 5);                // true when row 8 has bit 5 clear
//
// Applying the tuning hands every solver value to Box2D (our build reads
// them at run time); the polygon skin radius and the velocity threshold are
// also kept here for the colliders, which set them per fixture. Main thread
// only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

namespace Nuvra
{
class PhysicsMaterial2D;

constexpr int kPhysics2DLayerCount = 32;

// The per-fixture tuning values: colliders take both at every fixture
// creation.
struct Physics2DTuning
{
    float m_PolygonRadius = 0.01f;
    float m_VelocityThreshold = 1.0f;
};
Physics2DTuning& GetPhysics2DTuning();

class Physics2DSettings : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(Physics2DSettings, GlobalGameManager)
public:
    Physics2DSettings(MemLabel label, ObjectCreationMode mode);

    // Registers the field rename and the empty-world rebuild, builds the world.
    static void InitializeClass();
    // Destroys the world.
    static void CleanupClass();

    // Gravity onto the world (waking dynamic bodies unless it is zero), then the tuning.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;

    // True when row layer1 has bit layer2 clear; layers outside 0..31 log
    // an error and answer false.
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);

    const Vector2f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector2f& gravity) { m_Gravity = gravity; }
    PhysicsMaterial2D* GetDefaultMaterial() const;
    void SetDefaultMaterial(PhysicsMaterial2D* material);
    int32_t GetVelocityIterations() const { return m_VelocityIterations; }
    int32_t GetPositionIterations() const { return m_PositionIterations; }
    void SetVelocityIterations(int32_t count) { m_VelocityIterations = count; }
    void SetPositionIterations(int32_t count) { m_PositionIterations = count; }
    float GetVelocityThreshold() const { return m_VelocityThreshold; }
    void SetVelocityThreshold(float value) { m_VelocityThreshold = value; }
    float GetMaxTranslationSpeed() const { return m_MaxTranslationSpeed; }
    void SetMaxTranslationSpeed(float value) { m_MaxTranslationSpeed = value; }
    float GetMinPenetrationForPenalty() const { return m_MinPenetrationForPenalty; }
    void SetMinPenetrationForPenalty(float value) { m_MinPenetrationForPenalty = value; }
    bool GetQueriesHitTriggers() const { return m_QueriesHitTriggers; }
    bool GetQueriesStartInColliders() const { return m_QueriesStartInColliders; }
    bool GetChangeStopsCallbacks() const { return m_ChangeStopsCallbacks; }
    void SetQueriesHitTriggers(bool value) { m_QueriesHitTriggers = value; }
    void SetQueriesStartInColliders(bool value) { m_QueriesStartInColliders = value; }
    void SetChangeStopsCallbacks(bool value) { m_ChangeStopsCallbacks = value; }
    uint32_t GetLayerCollisionRow(int layer) const { return m_LayerCollisionMatrix[layer & 31]; }

    // The tuning values onto the world and its live fixtures.
    void ApplyTuning() const;
    // Every stored value but the material and the matrix to its default.
    void SetDefaultValues();

protected:
    ~Physics2DSettings() override = default;

private:
    void ResizeLayerMatrix();

    Vector2f m_Gravity;
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int32_t m_VelocityIterations;
    int32_t m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    float m_MaxAngularCorrection;
    float m_MaxTranslationSpeed;
    float m_MaxRotationSpeed;
    float m_MinPenetrationForPenalty;
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep;
    float m_LinearSleepTolerance;
    float m_AngularSleepTolerance;
    bool m_QueriesHitTriggers;
    bool m_QueriesStartInColliders;
    bool m_ChangeStopsCallbacks;
    dynamic_array<uint32_t> m_LayerCollisionMatrix;
};

// The settings of manager-table entry 16, or null.
Physics2DSettings* GetPhysics2DSettings();
} // namespace Nuvra
