/*
 * Rebuilds an authored grid from a prefab, replacing the former one. Start and direct callers both
 * go through Build, which clears first and then hangs every copy under a fresh root. The root
 * pointer is the only handle kept on the grid, and Clear relies on it to remove the cells.
 */
#include "Game/Orchestration/Scene/HexGridBuilder.h"

#include "Game/World/Tuning/DifficultyTables.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

void HexGridBuilder::Build()
{
    // Authoring only: a grid built while playing would be lost with the level.
    if (DifficultyPlayModeQuery()())
        return;
    Clear();
    gridRoot = GameObject::New(Nuvra::Vorpex::NewString(kRootName));
    int32_t first = 0;
    // With rows or columns at zero or below no cell is made, but the new root stays.
    for (int32_t row = 0; row < rows; ++row)
    {
        // Half a cell of shift puts neighbours in adjacent rows about 1 apart, the same as within
        // a row: row 0, column 1 lands at x 0, z 1.5, and row 1, column 1 at x 0.86605, z 1.
        const float shift = row % 2 == 0 ? kEvenRowShift : 0.0f;
        for (int32_t column = 0; column < columns; ++column)
        {
            GameObject* prefab = Obj<GameObject>(cellPrefab).operator->();
            const NuvraEngine::Vector3 place(static_cast<float>(row) * kRowSpacing, 0.0f,
                                             static_cast<float>(column) + shift);
            auto* cell = static_cast<GameObject*>(
                NuvraEngine::Object::Instantiate(prefab, place, prefab->get_transform()->get_rotation()));
            cell->get_transform()->set_parent(gridRoot->get_transform());
            // The prefab must carry a HexGridCell to take the number. With 2 columns, row 2 starts
            // at 4, so its column 1 gets 5.
            Obj<HexGridCell>(cell->GetComponent<HexGridCell>())->index = first + column;
        }
        first += columns;
    }
}

void HexGridBuilder::Clear()
{
    if (NuvraEngine::Object::op_Implicit(gridRoot))
        NuvraEngine::Object::DestroyImmediate(gridRoot);
    // Dropping the pointer keeps later calls from reaching the destroyed root.
    gridRoot = nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HexGridCell, "Game", "HexGridCell", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(index, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HexGridBuilder, "Game", "HexGridBuilder", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(cellPrefab, kFieldPublic)
    VORPEX_FIELD(rows, kFieldPublic)
    VORPEX_FIELD(columns, kFieldPublic)
    VORPEX_FIELD(gridRoot, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Build)
    VORPEX_METHOD(Clear)
VORPEX_END_CLASS()
