/*
 * Gives the manager base classes their clean-up, names and serialization, which adds no data to
 * the base class's.
 */
#include "Runtime/Objects/GameManager.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"

namespace Nuvra
{
void GameManager::CleanupBeforeDestroy()
{
    Object::CleanupBeforeDestroy();
    // The table is searched by this object's address, so the entry has to go while the object
    // still exists.
    RemoveManagerFromTable(this);
}

const char* GlobalGameManager::GetName() const
{
    // No name is stored: objects of the same class answer with the same name.
    return GetClassNameOfObject(*this);
}

const char* LevelGameManager::GetName() const
{
    return GetClassNameOfObject(*this);
}

template <class TransferFunction>
void GameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

template <class TransferFunction>
void GlobalGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

template <class TransferFunction>
void LevelGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(GameManager)
NUVRA_IMPLEMENT_OBJECT_CLASS(GlobalGameManager)
NUVRA_IMPLEMENT_OBJECT_CLASS(LevelGameManager)
} // namespace Nuvra
