#pragma once
// HexGridBuilder: a level-editing aid that lays out rows x columns copies of
// a cell prefab as a hexagonal grid under one root object, numbering the
// cells row by row. While the game plays it leaves the level alone.
//
//   builder->rows = 3; builder->columns = 2;
//   builder->Build();      // outside play mode: cells 0..5 under gridRoot

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
// The number a grid cell carries, written by the builder.
class HexGridCell : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HexGridCell, NuvraEngine::ScriptBehaviour)
public:
    int32_t index;
};

class HexGridBuilder : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HexGridBuilder, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kRootName = "HexGrid";
    // Rows lie this far apart along x; even rows shift half a cell along z.
    static constexpr float kRowSpacing = 0.86605f;
    static constexpr float kEvenRowShift = 0.5f;

    void Start() { Build(); }
    void Build();
    void Clear();

    // Serialized, in this order.
    NuvraEngine::GameObject* cellPrefab;
    int32_t rows;
    int32_t columns;
    NuvraEngine::GameObject* gridRoot;
};
} // namespace Game
