#pragma once
// RegionFillTile: placed on the floor tiles of a level. Together the tiles
// find out, by a flood fill over the scene with downward rays, whether a
// connected region of tiles is enclosed by walls or reaches out past them.
// The first unprocessed tile to start runs the whole fill of its region at
// once: from each queued tile, probes step 2 units at a time in the four
// directions; a wall ends a direction, another tile joins the queue, and
// ten steps without a wall make the region open. Open tiles move to the
// obstacle layer, take its name and set their RegionTileState to 2; the
// tiles of an enclosed region are marked closed.
//
// The two lists are shared by all tiles and empty after every fill. The
// queue advances only through the fill message, which needs a receiver:
// an object a probe finds without a tile is left out of the queue with one
// warning, so it can never stall the fill.

#include "Platform/Vorpex/ManagedQueue.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class RegionFillTile : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RegionFillTile, NuvraEngine::ScriptBehaviour)
public:
    using ObjectQueue = System::Collections::Generic::Queue<NuvraEngine::GameObject*>;

    static constexpr const char* kScanMessage = "Scan";
    // The name of the obstacle layer, which open tiles move to.
    static constexpr const char* kOpenTileName = "Obstacles";
    static constexpr const char* kReachedOpenLine = "Region fill reached a tile of an open region";
    static constexpr const char* kNoTileWarning = "Region fill probe found an object without a region fill tile: ";
    static constexpr int32_t kSteps = 10;
    static constexpr float kStepLength = 2.0f;
    static constexpr float kProbeHeight = 5.0f;
    static constexpr float kProbeShiftX = 0.5f;
    static constexpr float kProbeLength = 20.0f;

    // Makes the two shared lists (and the list of objects warned about).
    static void StaticInit();

    // The start event: runs the fill when this tile is not processed yet.
    void Begin();
    // The fill message's receiver, on the tile at the head of the queue.
    void Scan();
    void Mark(bool open);
    // Marks every queued tile (closed list first) with this tile's isOpen.
    void Propagate();

    bool processed;
    bool isOpen;

    static inline ObjectQueue* s_Open = nullptr;
    static inline ObjectQueue* s_Closed = nullptr;
    // Objects without a tile already warned about in the running fill.
    static inline ObjectQueue* s_Skipped = nullptr;

private:
    // Queues what a probe found; an object without a tile is warned about
    // once per fill and left out.
    static void Append(NuvraEngine::GameObject* object);
    static void MarkAll(ObjectQueue* queue, bool open);
};
} // namespace Game
