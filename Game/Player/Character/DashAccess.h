#pragma once
// What the dash's and the leap's steps reach again and again: the kind-2
// collection of the dash upgrades, an upgrade only while it is owned,
// whether an engine object lives, a sound by its role and the live camera
// rig.

namespace NuvraEngine
{
class Object;
}

namespace Game
{
class GameCamera;
class Kind2UpgradeCollection;

namespace DashAccess
{
// None without an upgrade manager.
Kind2UpgradeCollection* DashCollection();

template <class T>
T* Active(T* upgrade)
{
    return upgrade != nullptr && upgrade->IsActive() ? upgrade : nullptr;
}

bool Exists(NuvraEngine::Object* object);
void Play(const char* sound);
// None without a registry or a live rig.
GameCamera* Camera();
} // namespace DashAccess
} // namespace Game
