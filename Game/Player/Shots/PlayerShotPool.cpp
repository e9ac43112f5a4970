/*
 * Keeps lists of idle player shots and hands them out when the player fires. Awake fills the
 * volley and stream lists from prefabs; firing either kind takes the shot at the front, places it,
 * calls OnTakenFromPoolLate and drops it from the list, making more when the list is short.
 * ReturnShot switches volley and stream shots off and lists them again, while a returned charged
 * shot is not listed. The lists must exist before Awake runs, and the prefabs must be in place
 * before the first shot is made.
 */
#include "Game/Player/Shots/PlayerShotPool.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Player/Characters/Volley/VolleyWeaponSet.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Shots/FlyingShots.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

namespace
{
constexpr int32_t kDefaultVolleyPrewarm = 10;
constexpr int32_t kDefaultStreamPrewarm = 5;

// Direction turned and length blended separately, so a row between two
// points of equal length bends into an arc through the forward side.
Vector3 SlerpPoints(Vector3 from, Vector3 to, float t)
{
    const float fromLength = from.get_magnitude();
    const float toLength = to.get_magnitude();
    const float length = fromLength + (toLength - fromLength) * t;
    // A point at the origin has no direction to turn, so the blend runs along a straight line
    // instead of dividing by a length near zero.
    if (fromLength < 1e-6f || toLength < 1e-6f)
        return from + (to - from) * t;
    const Vector3 a = from / fromLength;
    const Vector3 b = to / toLength;
    // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos would
    // give NaN.
    const float cosine = std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    // Directions that nearly coincide or nearly oppose each other have a sine close to zero, which
    // the weights below divide by.
    if (sine < 1e-6f)
        return (a + (b - a) * t).get_normalized() * length;
    // From (1, 0, 1) to (-1, 0, 1) at t = 0.5 the angle is 90 degrees and both weights are about
    // 0.707. The direction is then (0, 0, 1) and the length 1.414, so the middle point lies
    // further forward than either end.
    const Vector3 direction = a * (std::sin((1.0f - t) * angle) / sine) + b * (std::sin(t * angle) / sine);
    return direction * length;
}

} // namespace

void PlayerShotPool::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // The lists have to be ready here, since Awake adds the prewarmed shots to them.
    freeVolleyShots = Nuvra::Vorpex::New<System::Collections::Generic::List<VolleyShot*>>();
    freeStreamShots = Nuvra::Vorpex::New<System::Collections::Generic::List<StreamShot*>>();
    freeChargedShots = Nuvra::Vorpex::New<System::Collections::Generic::List<ChargedShot*>>();
    volleyPrewarm = kDefaultVolleyPrewarm;
    streamPrewarm = kDefaultStreamPrewarm;
}

PlayerShotPool* PlayerShotPool::get_Instance()
{
    if (Obj<PlayerShotPool>(instance))
        return instance;
    GameObject* object = GameObject::New(NewString(Names::kPlayerShotPoolObject));
    instance = object->AddComponent<PlayerShotPool>();
    // The level database lives with the game core's run systems; the pool
    // stays at the scene's root until it does.
    return instance;
}

void PlayerShotPool::Awake()
{
    // The pool that woke last is the one get_Instance hands out, whether it came from a scene or
    // was made on demand.
    instance = this;
    // This has to come before the prewarm loops, which instantiate the prefabs.
    LoadMissingPrefabs();
    for (int32_t made = 0; made < volleyPrewarm; ++made)
        if (MakeVolleyShot(false) == nullptr)
            break;
    for (int32_t made = 0; made < streamPrewarm; ++made)
        if (MakeStreamShot(false) == nullptr)
            break;
}

void PlayerShotPool::OnDestroy()
{
    // An older pool that is destroyed after a newer one took over must not clear the newer one's
    // entry.
    if (instance == this)
        instance = nullptr;
}

void PlayerShotPool::LoadMissingPrefabs()
{
    // A pool made at run time has no inspector values: it takes the shots
    // the content keeps under its Resources folder.
    auto load = [](GameObject*& prefab, const char* path) {
        // A prefab that is already set is kept. If the loaded asset is not a GameObject the cast
        // gives null, which MakeShot reports when that kind is first needed.
        if (!Obj<GameObject>(prefab))
            prefab = dynamic_cast<GameObject*>(NuvraEngine::Resources::Load(NewString(path)));
    };
    load(volleyShotPrefab, Names::kVolleyShotPrefab);
    load(streamShotPrefab, Names::kStreamShotPrefab);
    load(chargedShotPrefab, Names::kChargedShotPrefab);
}

// Shared by the three Make methods. The new shot is appended to the free list even when it is
// about to be fired, so a caller takes it from the list like any other and must remove it there.
template <class T>
T* PlayerShotPool::MakeShot(GameObject* prefab, System::Collections::Generic::List<T*>* list, bool active)
{
    if (!Obj<GameObject>(prefab))
    {
        NuvraEngine::Debug::LogError(NewString("PlayerShotPool: a shot kind has no prefab"), this);
        return nullptr;
    }
    GameObject* copy = NuvraEngine::Object::Instantiate(prefab);
    T* shot = copy->GetComponent<T>();
    if (!Obj<T>(shot))
    {
        NuvraEngine::Debug::LogError(NewString("PlayerShotPool: a shot prefab holds no shot of its kind"), this);
        // The copy is already in the scene by now, so it has to be destroyed or it would stay
        // behind as a stray object.
        NuvraEngine::Object::Destroy(copy);
        return nullptr;
    }
    if (!active)
        copy->SetActive(false);
    shot->get_CachedTransform()->set_parent(get_transform());
    list->Add(shot);
    return shot;
}

VolleyShot* PlayerShotPool::MakeVolleyShot(bool active)
{
    return MakeShot(volleyShotPrefab, freeVolleyShots, active);
}

StreamShot* PlayerShotPool::MakeStreamShot(bool active)
{
    return MakeShot(streamShotPrefab, freeStreamShots, active);
}

ChargedShot* PlayerShotPool::MakeChargedShot(bool active)
{
    return MakeShot(chargedShotPrefab, freeChargedShots, active);
}

Vector3 PlayerShotPool::VolleyOffset(int32_t index, int32_t count, float spreadWidth, float arcAngle)
{
    // A smaller arcAngle gives a larger l, which moves both ends away from the turning point and
    // flattens the arc. With spreadWidth 2 and arcAngle 90, l is 1 and three shots get x = 1, 0,
    // -1 and z = 0, about 0.414, 0; the shift brings the two ends back to z = 0.
    const float l = 180.0f / arcAngle - 1.0f;
    const Vector3 left(spreadWidth * 0.5f, 0.0f, l);
    const Vector3 right(spreadWidth * -0.5f, 0.0f, l);
    const Vector3 shift(0.0f, 0.0f, -l);
    // A single shot leaves from the arc's middle: there is no span to
    // divide between shots.
    const float t = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.5f;
    return SlerpPoints(left, right, t) + shift;
}

// Position and rotation are written as local values, so they are relative to the pool that the
// shots are parented to. They match world values only while the pool's own transform is neutral.
void PlayerShotPool::Place(PlayerShot* shot, Vector3 position, Quaternion rotation)
{
    NuvraEngine::Transform* transform = shot->get_CachedTransform();
    transform->set_localPosition(position);
    transform->set_localRotation(rotation);
}

void PlayerShotPool::ShootVolley(VolleyWeaponSet* set, Vector3 position, Quaternion rotation)
{
    if (set == nullptr)
        return;
    const int32_t count = set->shotCount;
    // The list is topped up before anything is fired, so a failed instantiation fires no shot at
    // all rather than part of a volley. With 3 free shots and a count of 5, two are made and all
    // five leave the list.
    while (freeVolleyShots->GetCount() < count)
        if (MakeVolleyShot(true) == nullptr)
            return;
    for (int32_t index = 0; index < count; ++index)
    {
        VolleyShot* shot = (*freeVolleyShots)[0];
        const Vector3 offset = VolleyOffset(index, count, set->spreadWidth, set->arcAngle);
        // The offset is turned by the rotation first and moved to the muzzle afterwards, so the
        // arc swings with the aim. Placing comes before the late hook, so that the shot is spawned
        // where it should start.
        Place(shot, rotation * offset + position, rotation);
        shot->OnTakenFromPoolLate();
        // Removing the front entry brings the next free shot to index 0 for the following pass.
        ListRemoveAt(freeVolleyShots, 0);
    }
}

void PlayerShotPool::ShootSpread(WeaponSet* set, Vector3 position, Quaternion rotation)
{
    if (freeStreamShots->GetCount() == 0)
    {
        NuvraEngine::Debug::Log(NewString("PlayerShotPool: the stream shots ran out, making one more"));
        if (MakeStreamShot(true) == nullptr)
            return;
    }
    StreamShot* shot = (*freeStreamShots)[0];
    Place(shot, position, rotation);
    const float spread = set != nullptr ? set->spreadAngle : 0.0f;
    // The turn is added to the rotation Place has just written, so it must follow that call. A
    // spreadAngle of 6 gives a random turn between -6 and 6, and a null set gives none.
    shot->get_CachedTransform()->Rotate(Vector3(0.0f, 1.0f, 0.0f), NuvraEngine::Random::Range(-spread, spread));
    shot->OnTakenFromPoolLate();
    ListRemoveAt(freeStreamShots, 0);
}

// Runs the same prefab checks as MakeShot but leaves freeChargedShots alone, so nothing has to be
// removed after the launch.
void PlayerShotPool::ShootCharged(Vector3 position, Quaternion rotation)
{
    if (!Obj<GameObject>(chargedShotPrefab))
    {
        NuvraEngine::Debug::LogError(NewString("PlayerShotPool: a shot kind has no prefab"), this);
        return;
    }
    GameObject* copy = NuvraEngine::Object::Instantiate(chargedShotPrefab);
    ChargedShot* shot = copy->GetComponent<ChargedShot>();
    if (!Obj<ChargedShot>(shot))
    {
        NuvraEngine::Debug::LogError(NewString("PlayerShotPool: a shot prefab holds no shot of its kind"), this);
        NuvraEngine::Object::Destroy(copy);
        return;
    }
    shot->get_CachedTransform()->set_parent(get_transform());
    Place(shot, position, rotation);
    shot->OnTakenFromPoolLate();
}

void PlayerShotPool::ShootChargedPooled(Vector3 position, Quaternion rotation)
{
    // ReturnShot lists no charged shots, so as far as this class fills the list it is empty here
    // and a new shot is made. That shot is listed by MakeChargedShot and removed again below.
    if (freeChargedShots->GetCount() == 0 && MakeChargedShot(true) == nullptr)
        return;
    ChargedShot* shot = (*freeChargedShots)[0];
    Place(shot, position, rotation);
    shot->OnTakenFromPoolLate();
    ListRemoveAt(freeChargedShots, 0);
}

void PlayerShotPool::ReturnShot(PlayerShot* shot)
{
    if (!Obj<PlayerShot>(shot))
        return;
    // The hook runs for charged shots too, before the kinds part ways.
    shot->OnReturnedToPool();
    // A charged (bounce) shot destroys itself when it comes back: it is
    // made anew for every charge and never listed.
    if (dynamic_cast<ChargedShot*>(shot) != nullptr)
        return;
    shot->get_gameObject()->SetActive(false);
    if (auto* volley = dynamic_cast<VolleyShot*>(shot))
        if (!ListContains(freeVolleyShots, volley))
            freeVolleyShots->Add(volley);
    if (auto* stream = dynamic_cast<StreamShot*>(shot))
        if (!ListContains(freeStreamShots, stream))
            freeStreamShots->Add(stream);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlayerShotPool, "Game", "PlayerShotPool", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(freeVolleyShots, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(freeStreamShots, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(freeChargedShots, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(volleyShotPrefab, kFieldPublic)
    VORPEX_FIELD(volleyPrewarm, kFieldPublic)
    VORPEX_FIELD(streamShotPrefab, kFieldPublic)
    VORPEX_FIELD(streamPrewarm, kFieldPublic)
    VORPEX_FIELD(chargedShotPrefab, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(ShootVolley)
    VORPEX_METHOD(ShootSpread)
    VORPEX_METHOD(ShootCharged)
    VORPEX_METHOD(ShootChargedPooled)
    VORPEX_METHOD(ReturnShot)
VORPEX_END_CLASS()
