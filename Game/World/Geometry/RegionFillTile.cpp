/*
 * Runs the region fill as a message loop: Begin queues its own object and keeps sending the scan
 * message to the head of the open list until that list is empty. Scan either moves its tile to the
 * closed list or, once a way out is found, has Propagate empty both lists. The lists are static,
 * so a fill has to finish before another one starts; the loop relies on each message being handled
 * before the send returns.
 */
#include "Game/World/Geometry/RegionFillTile.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/World/Geometry/RegionTileState.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

namespace
{
bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

bool Contains(RegionFillTile::ObjectQueue* queue, GameObject* object)
{
    for (int32_t i = 0; i < queue->GetCount(); ++i)
        if (queue->At(i) == object)
            return true;
    return false;
}
} // namespace

void RegionFillTile::StaticInit()
{
    if (s_Open == nullptr)
        s_Open = Nuvra::Vorpex::New<ObjectQueue>();
    if (s_Closed == nullptr)
        s_Closed = Nuvra::Vorpex::New<ObjectQueue>();
    if (s_Skipped == nullptr)
        s_Skipped = Nuvra::Vorpex::New<ObjectQueue>();
}

void RegionFillTile::Begin()
{
    // Tiles that an earlier tile's fill has already marked have nothing left to do.
    if (processed)
        return;
    StaticInit();
    s_Open->Enqueue(get_gameObject());
    // Every Scan takes the head off or empties both lists, and every queued
    // object has a tile to receive it, so this ends.
    while (s_Open->GetCount() > 0)
        s_Open->Peek()->SendMessage(NewString(kScanMessage));
    // Tiles are left here only if no scan found the region open, as that empties both lists.
    // isOpen is cleared first because Propagate hands it on to every tile.
    if (s_Closed->GetCount() > 0)
    {
        processed = true;
        isOpen = false;
        Propagate();
    }
    s_Skipped->Clear();
}

// A tile is queued again each time a probe meets it; Scan drops the repeats.
void RegionFillTile::Append(GameObject* object)
{
    if (object->GetComponent<RegionFillTile>() != nullptr)
    {
        s_Open->Enqueue(object);
        return;
    }
    if (Contains(s_Skipped, object))
        return;
    s_Skipped->Enqueue(object);
    const std::string line = std::string(kNoTileWarning) + Nuvra::Vorpex::StringToUtf8(object->get_name()).c_str();
    NuvraEngine::Debug::LogWarning(NewString(line.c_str()));
}

void RegionFillTile::Scan()
{
    StaticInit();
    // The head was queued twice or belongs to a region already settled. A closed one must be
    // dequeued, or Begin would send to it forever; an open one makes the whole running region
    // open.
    if (processed)
    {
        if (isOpen)
        {
            NuvraEngine::Debug::Log(NewString(kReachedOpenLine));
            Propagate();
        }
        else if (s_Open->GetCount() > 0)
            s_Open->Dequeue();
        return;
    }
    const int32_t wall = GameUtil::get_Layer7();
    const int32_t mask = SumLayerBits({GameUtil::get_Layer5(), GameUtil::get_Layer6(), wall});
    const NuvraEngine::Quaternion turn = NuvraEngine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    // The shift stays along x while the step turns. From (10,0,4) the third probe of the first
    // direction starts at (16.5,5,4) and reaches down to y = -15.
    const Vector3 offset(kProbeShiftX, kProbeHeight, 0.0f);
    const Vector3 down(0.0f, -1.0f, 0.0f);
    const Vector3 origin = get_transform()->get_position();
    Vector3 step(kStepLength, 0.0f, 0.0f);
    for (int32_t direction = 0; direction < 4; ++direction)
    {
        bool walled = false;
        for (int32_t j = 1; j <= kSteps && !walled; ++j)
        {
            NuvraEngine::RaycastHit hit;
            const Vector3 probe = origin + step * static_cast<float>(j) + offset;
            if (NuvraEngine::Physics::Raycast(probe, down, hit, kProbeLength, mask))
            {
                // Tiles met before a wall are queued at once; those beyond it are not probed in
                // this direction.
                GameObject* found = hit.get_collider()->get_gameObject();
                if (found->get_layer() == wall)
                    walled = true;
                else
                    Append(found);
            }
        }
        if (!walled)
        {
            // Mark comes first, since Propagate passes on this tile's isOpen. The tile is still in
            // the open list and is simply marked again.
            Mark(true);
            Propagate();
            return;
        }
        step = turn * step;
    }
    // isOpen stays false until the fill is decided. Probes only add at the tail, so the head
    // removed here is still this tile.
    processed = true;
    s_Closed->Enqueue(get_gameObject());
    if (s_Open->GetCount() > 0)
        s_Open->Dequeue();
}

void RegionFillTile::Mark(bool open)
{
    processed = true;
    isOpen = open;
    if (!open)
        return;
    GameObject* object = get_gameObject();
    // This layer is part of Scan's probe mask, so later fills still find the open tile.
    object->set_layer(GameUtil::get_Layer6());
    object->set_name(NewString(kOpenTileName));
    if (RegionTileState* companion = object->GetComponent<RegionTileState>())
        companion->state = RegionTileState::kOpenState;
}

void RegionFillTile::MarkAll(ObjectQueue* queue, bool open)
{
    while (queue->GetCount() > 0)
    {
        GameObject* object = queue->Dequeue();
        // Passes over objects that no longer exist; they have left the queue by then, so the loop
        // still ends.
        if (!Alive(object))
            continue;
        if (RegionFillTile* tile = object->GetComponent<RegionFillTile>())
            tile->Mark(open);
    }
}

void RegionFillTile::Propagate()
{
    StaticInit();
    MarkAll(s_Closed, isOpen);
    MarkAll(s_Open, isOpen);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RegionFillTile, "Game", "RegionFillTile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(processed, kFieldPublic)
    VORPEX_FIELD(isOpen, kFieldPublic)
    VORPEX_FIELD(s_Open, kFieldPrivate | kFieldStatic | kFieldNotSerialized)
    VORPEX_FIELD(s_Closed, kFieldPrivate | kFieldStatic | kFieldNotSerialized)
    VORPEX_FIELD(s_Skipped, kFieldPrivate | kFieldStatic | kFieldNotSerialized)
    VORPEX_METHOD_EX("Start", &Self::Begin, kMethodPrivate)
    VORPEX_METHOD(Scan)
    VORPEX_METHOD(Mark)
    VORPEX_METHOD(Propagate)
VORPEX_END_CLASS()
