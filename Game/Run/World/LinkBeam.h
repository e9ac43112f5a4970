#pragma once
// LinkBeam: a beam stretched from its own position (a struck enemy) to the
// player's body. Set up by a link attack it may deal damage: an enemy that
// touches it gets a short periodic hit, and touching it again while that
// hit is on takes the hit off instead. A damaging beam carries a row of
// link segments along its length, made as the beam grows and only hidden
// when it shrinks. The attack's record and the follower that stretches the
// beam each frame are below.
//
//   beam->SetupFromAttack(attack, struckEnemy);   // then a LinkBeamFollower calls Stretch every frame

#include "Game/Combat/HitData.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;

// The combat attack that sets up a link beam: its hit, how often it was
// used against the threshold from which the beam hurts, and its segments.
class LinkAttack : public System::Object
{
    VORPEX_CLASS(LinkAttack, System::Object)
public:
    float damage;
    uint8_t flag1;
    uint8_t flag2;
    uint8_t flag3;
    // Handed on in the hit's reference slot.
    System::Object* source;
    int32_t useCounter;
    int32_t useThreshold;
    float interval;
    float segmentSpacing;
    NuvraEngine::GameObject* segmentPrefab;
};

// A shot's record as a beam reads it: a beam set up from a shot never hurts.
class LinkShotRecord : public System::Object
{
    VORPEX_CLASS(LinkShotRecord, System::Object)
public:
    float damage;
    uint8_t flag1;
    uint8_t flag2;
    uint8_t flag3;
    // Handed on in the hit's reference slot.
    System::Object* source;
    float interval;
};

class LinkBeam : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LinkBeam, NuvraEngine::ScriptBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;

    // An enemy carrying this effect is left alone by every beam.
    static constexpr const char* kShieldEffect = "LinkShield";
    // The beam's own periodic hit.
    static constexpr const char* kBeamEffect = "LinkBeam";
    static constexpr float kTouchDuration = 0.1f;
    // The stretch of beam next to its start that holds no segment.
    static constexpr float kSegmentMargin = 0.25f;

    void ManagedConstructor() override;
    void Start();
    void Stretch();
    float DistanceToPlayer();
    void OnTriggerEnter(NuvraEngine::Collider* other) { OnTouch(other); }
    void OnTouch(NuvraEngine::Collider* other);
    void SetupFromAttack(LinkAttack* record, EnemyCharacter* owner);
    void SetupFromShot(LinkShotRecord* record);

    EnemyCharacter* get_Owner() { return Owner; }
    void set_Owner(EnemyCharacter* value) { Owner = value; }
    NuvraEngine::Transform* get_BeamTransform() { return BeamTransform; }
    void set_BeamTransform(NuvraEngine::Transform* value) { BeamTransform = value; }

    HitData Hit;
    float HitInterval;
    bool DealsDamage;
    NuvraEngine::GameObject* SegmentPrefab;
    float SegmentSpacing;
    ObjectList* Segments;
    EnemyCharacter* Owner;
    NuvraEngine::Transform* BeamTransform;
    // The non-positive spacing was reported; it is reported once per beam.
    bool spacingReported;

private:
    NuvraEngine::Transform* OwnTransform();
    void PlaceSegments(float length);
};

// Keeps a link beam on the enemy it started from, facing the player, and
// stretches it every frame.
class LinkBeamFollower : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LinkBeamFollower, NuvraEngine::ScriptBehaviour)
public:
    void Update();

    LinkBeam* Beam;
    NuvraEngine::Transform* Target;
};
} // namespace Game
