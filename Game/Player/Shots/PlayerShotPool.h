#pragma once
// PlayerShotPool: the ready-made shots of the player's three kinds, so
// firing places and launches idle instances instead of making new ones.
// Volley and stream shots are made at wake-up; a kind whose free list runs
// dry grows by instantiation. A placed shot is spawned by its late hook
// (OnTakenFromPoolLate); shots come back through ReturnShot, which calls
// OnReturnedToPool and keeps the shot for the next spawn.
//
//   PlayerShotPool::get_Instance()->ShootVolley(set, muzzlePoint, bodyRotation);

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class ChargedShot;
class PlayerShot;
class StreamShot;
class VolleyShot;
class VolleyWeaponSet;
class WeaponSet;

class PlayerShotPool : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayerShotPool, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();

    // The live pool, made on first use.
    static PlayerShotPool* get_Instance();

    // One volley: the set's shotCount shots on an arc in front of the
    // position, turned by the rotation.
    void ShootVolley(VolleyWeaponSet* set, NuvraEngine::Vector3 position, NuvraEngine::Quaternion rotation);
    // One stream shot spun about its up axis within the set's spread.
    void ShootSpread(WeaponSet* set, NuvraEngine::Vector3 position, NuvraEngine::Quaternion rotation);
    // One charged shot, always a new instance (it joins the free list when
    // it comes back).
    void ShootCharged(NuvraEngine::Vector3 position, NuvraEngine::Quaternion rotation);
    void ShootChargedPooled(NuvraEngine::Vector3 position, NuvraEngine::Quaternion rotation);
    void ReturnShot(PlayerShot* shot);

    // A shot's local offset from the muzzle point of shot `index` of a
    // volley of `count`, before the rotation.
    static NuvraEngine::Vector3 VolleyOffset(int32_t index, int32_t count, float spreadWidth, float arcAngle);

    System::Collections::Generic::List<VolleyShot*>* freeVolleyShots;
    System::Collections::Generic::List<StreamShot*>* freeStreamShots;
    System::Collections::Generic::List<ChargedShot*>* freeChargedShots;
    NuvraEngine::GameObject* volleyShotPrefab;
    int32_t volleyPrewarm;
    NuvraEngine::GameObject* streamShotPrefab;
    int32_t streamPrewarm;
    NuvraEngine::GameObject* chargedShotPrefab;

    static inline PlayerShotPool* instance = nullptr;

private:
    // The kind's shot instantiated, parented to the pool and listed; null
    // (with an error line) when the prefab is missing or holds no such shot.
    VolleyShot* MakeVolleyShot(bool active);
    StreamShot* MakeStreamShot(bool active);
    ChargedShot* MakeChargedShot(bool active);
    template <class T>
    T* MakeShot(NuvraEngine::GameObject* prefab, System::Collections::Generic::List<T*>* list, bool active);
    void LoadMissingPrefabs();
    void Place(PlayerShot* shot, NuvraEngine::Vector3 position, NuvraEngine::Quaternion rotation);
};
} // namespace Game
