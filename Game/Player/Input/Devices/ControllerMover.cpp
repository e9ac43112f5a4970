/*
 * Drives two test characters from kit input, one frame at a time. Each Update asks ReadyPlayer for
 * the kit player and does nothing without one, then turns the two move axes into a character
 * controller move and the fire button into a bullet from Shoot. The movers share lookup and fields
 * through their base class and differ in how the bullet gets its speed and rotation. Awake must
 * have cached the character controller before the first move.
 */
#include "Game/Player/Input/Devices/ControllerMover.h"

#include "Game/Player/Input/ActionNames.h"
#include "Game/Player/Input/Maps/KitPlayerLookup.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

namespace
{
// The game's own actions: the two move axes, the primary button fires and
// the details button recolours.
constexpr int32_t kMoveX = 0;
constexpr int32_t kMoveY = 1;
constexpr int32_t kFire = 6;
constexpr int32_t kColour = 19;

// Builds a new managed string on each call; the length is passed along because a string_view need
// not end in a zero.
System::String* Action(int32_t index)
{
    const std::string_view name = ActionNames::Get(index);
    return Nuvra::Vorpex::NewString(name.data(), name.size());
}

// Spawns the bullet at the owner's position plus its right vector, so it starts beside the owner
// and not inside its centre. It returns the bullet's body and leaves the speed to the caller,
// since the two movers apply it differently.
NuvraEngine::Rigidbody* Shoot(NuvraEngine::Component* owner, NuvraEngine::GameObject* prefab, Quaternion rotation)
{
    // A missing prefab or body is the scene's fault: a null reference in
    // this frame, as for the character controller.
    NuvraEngine::Transform* transform = owner->get_transform();
    NuvraEngine::Obj<NuvraEngine::GameObject> bullet = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(
        NuvraEngine::Obj<NuvraEngine::GameObject>(prefab).operator->(), transform->get_position() + transform->get_right(), rotation));
    return NuvraEngine::Obj<NuvraEngine::Rigidbody>(bullet->GetComponent<NuvraEngine::Rigidbody>()).operator->();
}
} // namespace

void ControllerMoverBase::Awake()
{
    characterController = GetComponent<NuvraEngine::CharacterController>();
}

Joyline::KitPlayer* ControllerMoverBase::ReadyPlayer()
{
    // Readiness is tested before the cached player, so a player found earlier is not handed out
    // while the kit is not ready.
    if (!Joyline::JoylineKit::get_isReady())
        return nullptr;
    // A lookup that finds nothing leaves the field null and is repeated on the next call.
    if (player == nullptr)
        player = FindKitPlayer(playerId);
    return player;
}

void ControllerMover::ManagedConstructor()
{
    // The base runs first, so the defaults set below are the ones that stand.
    ControllerMoverBase::ManagedConstructor();
    moveSpeed = 1.0f;
    bulletSpeed = 20.0f;
}

void ControllerMover::Update()
{
    Joyline::KitPlayer* kitPlayer = ReadyPlayer();
    if (kitPlayer == nullptr)
        return;
    // Scaling by the frame time makes the speed units per second: speed 1, a 0.02 s frame and an
    // axis at 0.5 move the object 0.01.
    const float step = moveSpeed * NuvraEngine::Time::get_deltaTime();
    NuvraEngine::Obj<NuvraEngine::CharacterController>(characterController)
        ->Move(Vector3(kitPlayer->GetAxis(Action(kMoveX)) * step, kitPlayer->GetAxis(Action(kMoveY)) * step, 0.0f));
    if (kitPlayer->GetButtonDown(Action(kFire)))
    {
        // Only the x part of right reaches the velocity: at bullet speed 20, a right.x of -1 sends
        // the bullet off at -20 along x, whatever right's y and z are.
        const Vector3 right = get_transform()->get_right();
        Shoot(this, bulletPrefab, Quaternion::get_identity())->set_velocity(Vector3(bulletSpeed * right.x, 0.0f, 0.0f));
    }
    if (kitPlayer->GetButtonDown(Action(kColour)))
    {
        // One draw a statement (blue first, as the seeded runs were
        // recorded): the order of draws inside one call's arguments is each
        // compiler's own.
        const float blue = NuvraEngine::Random::get_value();
        const float green = NuvraEngine::Random::get_value();
        const float red = NuvraEngine::Random::get_value();
        NuvraEngine::Obj<NuvraEngine::Renderer>(GetComponent<NuvraEngine::Renderer>())->get_material()->set_color(
            NuvraEngine::Color(red, green, blue, 1.0f));
    }
}

void ControllerMoverVelocity::ManagedConstructor()
{
    ControllerMoverBase::ManagedConstructor();
    moveSpeed = 3.0f;
    bulletSpeed = 15.0f;
}

void ControllerMoverVelocity::Update()
{
    Joyline::KitPlayer* kitPlayer = ReadyPlayer();
    if (kitPlayer == nullptr)
        return;
    // Kept in fields, so the input read here serves both the move and the shot below.
    moveVector = Vector3(kitPlayer->GetAxis(Action(kMoveX)), kitPlayer->GetAxis(Action(kMoveY)), 0.0f);
    fire = kitPlayer->GetButtonDown(Action(kFire));
    // A stick at rest makes no Move call at all, unlike ControllerMover, which calls Move with a
    // zero vector.
    if (moveVector.x != 0.0f || moveVector.y != 0.0f)
        NuvraEngine::Obj<NuvraEngine::CharacterController>(characterController)
            ->Move(moveVector * (moveSpeed * NuvraEngine::Time::get_deltaTime()));
    // Fired after the move, with the mover's own rotation, and pushed along the full right vector
    // rather than its x part alone.
    if (fire)
        Shoot(this, bulletPrefab, get_transform()->get_rotation())
            ->AddForce(get_transform()->get_right() * bulletSpeed, NuvraEngine::ForceMode::VelocityChange);
}
} // namespace Game

// The player and the character controller are marked as not serialized because they are found at
// run time, by ReadyPlayer and Awake. The shared fields are registered here once, so the derived
// classes list just their own.
VORPEX_BEGIN_CLASS(Game::ControllerMoverBase, "Game", "ControllerMoverBase", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(playerId, kFieldPublic)
    VORPEX_FIELD(moveSpeed, kFieldPublic)
    VORPEX_FIELD(bulletSpeed, kFieldPublic)
    VORPEX_FIELD(bulletPrefab, kFieldPublic)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(characterController, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ControllerMover, "Game", "ControllerMover", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ControllerMoverVelocity, "Game", "ControllerMoverVelocity", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(moveVector, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fire, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
