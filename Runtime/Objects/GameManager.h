#pragma once
// The manager base classes. Engine-wide settings and services are single
// objects of classes derived from GameManager, each reachable through its
// index in the manager table (ManagerTable.h). Global managers live in the
// global managers file and are loaded once at start-up; level managers come
// with each loaded scene.
//
//   class TagManager : public GlobalGameManager
//   {
//       NUVRA_DECLARE_OBJECT_CLASS(TagManager, GlobalGameManager)
//       ...
//   };
//
// None of the three stores a field of its own.

#include "Runtime/Objects/Object.h"

namespace Nuvra
{
class GameManager : public Object
{
    NUVRA_DECLARE_OBJECT_CLASS(GameManager, Object)
public:
    GameManager(MemLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    // A destroyed manager leaves every table index that holds it.
    void CleanupBeforeDestroy() override;
    // The first of the managers' own operations: every manager here answers
    // true.
    virtual bool IsManagerAvailable() const { return true; }
    // Called for table entries 13 and 14 at application quit and every frame.
    virtual void OnQuitHook() {}
    virtual void NetworkUpdateHook() {}

protected:
    ~GameManager() override = default;
};

class GlobalGameManager : public GameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(GlobalGameManager, GameManager)
public:
    GlobalGameManager(MemLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    // The registered name of the object's class.
    const char* GetName() const override;

protected:
    ~GlobalGameManager() override = default;
};

class LevelGameManager : public GameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(LevelGameManager, GameManager)
public:
    LevelGameManager(MemLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    const char* GetName() const override;

protected:
    ~LevelGameManager() override = default;
};
} // namespace Nuvra
