#pragma once
// BreakableProp: a room prop the player's attacks break (a crate, a barrel,
// a pot). Hits arrive as the game's hit message ("TakeHit" with a HitData)
// sent upwards from a struck collider; a prop no camera sees ignores them.
// Each hit costs health and flashes the materials; a hit with a
// break-at-once flag, or one that leaves no health, breaks the prop: its
// models swap, pooled effects and debris appear, sounds play, loot may
// drop, and, as configured, it blasts what stands in its capsule (the
// player, enemies, other props, so blasts chain), switches on a linked
// object and frees the path graph where it stood.
//
//   prop->health = 20;  prop->blast->explodes = true;  prop->blast->hitsProps = true;
//   collider->SendMessageUpwards(NewString("TakeHit"), BoxValue(ClassOf<HitData>(), &hit), DontRequireReceiver);
//
// SelfRemovingProp is the variant that goes away `remainsDelay` seconds
// after breaking, and at once when a rebuilt room shows it broken;
// BreakableCrate and BreakableBarrel are kinds with nothing of their own.

#include "Game/Combat/HitData.h"
#include "Game/Core/GameNames.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace NuvraEngine
{
class Animation;
class Collider;
class GameObject;
class Material;
class Object;
class Renderer;
class Transform;
}

namespace Game
{
class SoundEvent;

// The blast and linked-object settings every prop carries.
class PropBlastSettings : public System::Object
{
    VORPEX_CLASS(PropBlastSettings, System::Object)
public:
    void ManagedConstructor() override;

    NuvraEngine::Transform* pointA;
    NuvraEngine::Transform* pointB;
    float radius;
    bool explodes;
    bool hitsPlayer;
    bool hitsEnemies;
    bool hitsProps;
    bool hasLinkedObject;
    NuvraEngine::GameObject* linkedObject;
    // Run time: the linked object's colliders, and whether it goes off
    // once the room is done (its room hazard's switch).
    System::Collections::Generic::List<NuvraEngine::Collider*>* linkedColliders;
    bool linkedRoomBound;
    int32_t damage;
};

class BreakableProp : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(BreakableProp, NuvraEngine::ScriptBehaviour)
public:
    template <class T>
    using List = System::Collections::Generic::List<T>;
    using ObjectArray = System::ArrayOf<NuvraEngine::GameObject*>;

    // The hit message: the name of the operation it reaches.
    static constexpr const char* kHitMessage = Names::kHitMessage;
    static constexpr const char* kExplosionSource = "PropExplosion";
    static constexpr const char* kPropsBrokenStatistic = "propsBroken";
    static constexpr const char* kExplosionKillsStatistic = "explosionKills";
    static constexpr const char* kBossKillPrefix = "explosionBossKillsOf";
    static constexpr const char* kKillPrefix = "explosionKillsOf";
    static constexpr const char* kMainColour = "_Color";
    // The scene object holding the path graphs when the registry names none.
    static constexpr const char* kPathfinderName = "Pathfinder";
    static constexpr float kFlashSeconds = 0.1f;
    static constexpr float kBlastDistance = 15.0f;
    static constexpr float kGraphUpdateDelay = 1.0f;
    static constexpr float kRemovalRefreshSize = 5.0f;

    void ManagedConstructor() override;
    void Start();
    void Update();

    // True when this hit broke the prop.
    bool TakeHit(HitData hit);
    virtual void Break(HitData hit);
    // The prop shown as already broken, without effects, sounds or loot.
    void ApplyBrokenState();
    void RemoveNow();
    virtual Nuvra::Vorpex::ManagedEnumerator DestroyAfter(float delay);
    virtual Nuvra::Vorpex::ManagedEnumerator HitFlash();
    void StopSounds();
    void StopLinkedEffects();
    void HideLinkedObject();
    void PauseLoopSound();
    void Explode(HitData hit);
    void RefreshPathGraph();

    // Whether some camera sees the renderer.
    static bool IsRendererVisible(NuvraEngine::Renderer* renderer);
    static void LaunchBody(NuvraEngine::GameObject* object, float force, NuvraEngine::Vector3 centre, float radius);
    static bool ContainsObject(System::ArrayOf<NuvraEngine::Object*>* objects, NuvraEngine::Object* object);
    static void SetObjectActive(NuvraEngine::GameObject* object, bool active);
    static void ReturnToEffectPool(NuvraEngine::GameObject* instance);

    float health;
    NuvraEngine::Color hitFlashColor;
    SoundEvent* breakSound;
    float breakEffectLifetime;
    ObjectArray* breakEffects;
    ObjectArray* breakEffectPoints;
    ObjectArray* debrisPrefabs;
    ObjectArray* debrisPoints;
    bool useLoopSound;
    SoundEvent* loopSound;
    PropBlastSettings* blast;
    bool swapModels;
    NuvraEngine::GameObject* intactModel;
    NuvraEngine::GameObject* brokenModel;
    NuvraEngine::GameObject* remainsModel;
    float remainsDelay;
    bool removeAttachedEffect;
    NuvraEngine::GameObject* attachedEffect;
    NuvraEngine::GameObject* attachedEffectAnchor;
    bool clearsPathOnBreak;
    NuvraEngine::Vector3 pathUpdateSize;

    NuvraEngine::Transform* cachedTransform;
    bool isBroken;
    bool isFlashing;
    bool debrisActive;
    bool partsCollected;
    List<NuvraEngine::Renderer*>* renderers;
    List<NuvraEngine::Collider*>* colliders;
    List<NuvraEngine::Material*>* materials;
    NuvraEngine::Animation* animation;
    NuvraEngine::GameObject* attachedEffectInstance;
    List<NuvraEngine::GameObject*>* debris;

private:
    void CollectParts();
    // One warning naming the prop for each configuration it cannot honour
    // whole (parallel arrays of different lengths, a swap missing a model);
    // the break then does what it can.
    void WarnAboutConfiguration();
    bool AnyRendererVisible();
    void SpawnFromArrays(ObjectArray* prefabs, ObjectArray* points, float lifetime, bool keep);
    void RequestDelayedGraphUpdate();
    void ClearDebris();
    Nuvra::Vorpex::ManagedEnumerator ShowRemainsLater();
};

class SelfRemovingProp : public BreakableProp
{
    VORPEX_CLASS(SelfRemovingProp, BreakableProp)
public:
    void Break(HitData hit) override;
};

// Two kinds that behave as the plain prop and exist as component types of
// their own, so content and code can tell a crate from a barrel.
class BreakableCrate : public BreakableProp
{
    VORPEX_CLASS(BreakableCrate, BreakableProp)
};

class BreakableBarrel : public BreakableProp
{
    VORPEX_CLASS(BreakableBarrel, BreakableProp)
};
} // namespace Game
