// Hit testing of the event camera: every registered camera in depth order,
// each by its raycast mode, until one finds an object.

#include "Game/UI/Toolkit/UICamera.h"

#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/KiteDelegates.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

namespace
{
// An object without a widget is hit only while its rect's alpha is at least this: 0.001 still
// counts, 0.0005 does not.
constexpr float kVisibleAlpha = 0.001f;

// The null test runs first, so op_Implicit sees only real pointers; its answer then decides
// whether a non-null object still counts.
bool IsLive(NuvraEngine::Object* value)
{
    return value != nullptr && NuvraEngine::Object::op_Implicit(value);
}

// Greatest depth first; equal depths keep their physics order: the order
// the toolkit's adjacent-exchange sort gives, in n log n rather than n^2,
// since a pointer over hundreds of stacked widgets is sorted every frame.
// The keys are plain numbers (depth, then list index), so no managed
// reference sits in native memory; the entries are laid out again through
// a second managed list.
void SortCandidates()
{
    Kite::KiteList<DepthEntry*>* hits = UICamera::mHits;
    const int32_t count = hits->get_Count();
    if (count < 2)
        return;
    // Static so that its capacity carries over from sort to sort. A nested or parallel call would
    // share the buffer, so only one sort may run at a time.
    static std::vector<uint64_t> keys;
    keys.clear();
    for (int32_t i = 0; i < count; ++i)
    {
        // INT32_MAX - depth runs over 0 .. 2^32 - 1: greater depths get smaller keys.
        const uint64_t rank = static_cast<uint64_t>(static_cast<int64_t>(INT32_MAX) - (*hits)[i]->depth);
        // Depths 5, 9, 5 at indices 0, 1, 2 get ranks 2147483642, 2147483638, 2147483642.
        // Ascending keys then read index 1, 0, 2: the greatest depth first, and the two fives in
        // list order because the index fills the low half.
        keys.push_back((rank << 32) | static_cast<uint32_t>(i));
    }
    std::sort(keys.begin(), keys.end());
    Kite::KiteList<DepthEntry*>* sorted = UICamera::mSortedHits;
    sorted->Clear();
    // The low 32 bits bring the list index back. The hit list must stay untouched until this loop
    // ends, or an index would pick an entry that has already moved.
    for (uint64_t key : keys)
        sorted->Add((*hits)[static_cast<int32_t>(key & 0xffffffffu)]);
    for (int32_t i = 0; i < count; ++i)
        (*hits)[i] = (*sorted)[i];
    // Emptied so that the scratch list holds no references between sorts.
    sorted->Clear();
}

// Candidates are reused from hit test to hit test: entries [0, count) of
// the pool are the ones in the candidate list.
DepthEntry* NextEntry()
{
    // The count of mHits picks the slot: with two candidates listed, slot 2 is handed out. The
    // caller must add the entry to mHits before asking again, or it gets the same one twice. A
    // reused entry keeps its old field values, so the caller has to set those it relies on.
    Kite::KiteList<DepthEntry*>* pool = UICamera::mEntryPool;
    const int32_t used = UICamera::mHits->get_Count();
    if (used < pool->get_Count())
        return (*pool)[used];
    DepthEntry* entry = Nuvra::Vorpex::New<DepthEntry>();
    pool->Add(entry);
    return entry;
}

GameObject* ObjectOf(NuvraEngine::Component* component)
{
    return IsLive(component) ? component->get_gameObject() : nullptr;
}
} // namespace

// Climbs from the object itself towards the root and returns the first rigidbody. The panel test
// comes first on every level, so a panel ends the search even when it carries a body itself; the
// caller then keeps the object that was hit.
NuvraEngine::Rigidbody* UICamera::FindRootBody(NuvraEngine::Transform* trans)
{
    for (; IsLive(trans); trans = trans->get_parent())
    {
        if (IsLive(trans->GetComponent<Kite::ToolkitPanel>()))
            return nullptr;
        if (NuvraEngine::Rigidbody* body = trans->GetComponent<NuvraEngine::Rigidbody>(); IsLive(body))
            return body;
    }
    return nullptr;
}

// The 2D twin of FindRootBody, with the same rule that a panel stops the climb before any body on
// it is seen.
NuvraEngine::Rigidbody2D* UICamera::FindRootBody2D(NuvraEngine::Transform* trans)
{
    for (; IsLive(trans); trans = trans->get_parent())
    {
        if (IsLive(trans->GetComponent<Kite::ToolkitPanel>()))
            return nullptr;
        if (NuvraEngine::Rigidbody2D* body = trans->GetComponent<NuvraEngine::Rigidbody2D>(); IsLive(body))
            return body;
    }
    return nullptr;
}

// Every panel up the parent chain must show the point, since an outer panel can clip what an inner
// one shows. An object under no live panel counts as visible.
bool UICamera::IsPointVisible(GameObject* go, Vector3 worldPoint)
{
    Kite::ToolkitPanel* panel = Kite::KiteTools::FindInParents<Kite::ToolkitPanel>(go);
    for (; IsLive(panel); panel = panel->get_ParentPanel())
        if (!panel->IsVisible(worldPoint))
            return false;
    return true;
}

// The toolkit's filters: a widget must be visible and accept the point; an
// object without one is passed over under a nearly transparent rect.
bool UICamera::PassesWidgetFilter(GameObject* go, Vector3 point)
{
    if (!IsLive(go))
        return false;
    // A live widget decides alone: its hitCheck is optional, and the rect alpha below is not
    // consulted for it.
    if (Kite::ToolkitWidget* widget = go->GetComponent<Kite::ToolkitWidget>(); IsLive(widget))
        return widget->get_IsVisible() && (widget->hitCheck == nullptr || widget->hitCheck->Invoke(point));
    Kite::ToolkitRect* rect = Kite::KiteTools::FindInParents<Kite::ToolkitRect>(go);
    // No rect above the object means nothing can fade it, so it passes.
    return !IsLive(rect) || rect->get_FinalAlpha() >= kVisibleAlpha;
}

bool UICamera::Raycast(Vector2 inPos)
{
    // Receivers run between hit tests and may disable cameras: walk a copy.
    Kite::KiteList<UICamera*>* registered = get_List();
    const int32_t count = registered->get_Count();
    if (count == 0)
        return false;
    // The copy is sized from the count read above, so a list that grows or shrinks during the loop
    // changes neither the bounds nor the order of this test.
    System::ArrayOf<UICamera*>* cameras = Nuvra::Vorpex::NewArray<UICamera*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*cameras)[i] = (*registered)[i];
    for (int32_t i = 0; i < count; ++i)
        if (RaycastCamera((*cameras)[i], inPos))
            return true;
    return false;
}

// Asks the full hit test without leaving a trace: Raycast writes its result into static fields, so
// these are saved before and put back after. The found object has to be read before the restore,
// or the saved one would be judged instead.
bool UICamera::IsOverUi(Vector2 screenPosition)
{
    if (list == nullptr)
        return false;
    GameObject* const savedHit = hitObject;
    const NuvraEngine::RaycastHit savedLastHit = lastHit;
    const Vector3 savedWorldPosition = lastWorldPosition;
    NuvraEngine::Camera* const savedCamera = currentCamera;
    const bool hit = Raycast(screenPosition);
    GameObject* const found = hitObject;
    hitObject = savedHit;
    lastHit = savedLastHit;
    lastWorldPosition = savedWorldPosition;
    currentCamera = savedCamera;
    // The fall-through object stands for "nothing here": it is not a claim.
    return hit && IsLive(found) && found != fallThrough;
}

// Returns true only once hitObject is set for this camera. currentCamera is written as soon as the
// camera proves usable, so after a complete miss it names the last usable camera tried.
bool UICamera::RaycastCamera(UICamera* cam, Vector2 inPos)
{
    if (!IsLive(cam) || !Kite::KiteTools::GetActive(cam))
        return false;
    NuvraEngine::Camera* engineCamera = cam->get_CachedCamera();
    if (engineCamera == nullptr)
        return false;
    currentCamera = engineCamera;
    const Vector3 screen(inPos.x, inPos.y, 0.0f);
    const Vector3 viewport = engineCamera->ScreenToViewportPoint(screen);
    // NaN compares false against both bounds and would slip through the range checks, hence its
    // own test. The edges 0 and 1 still belong to the camera.
    if (std::isnan(viewport.x) || std::isnan(viewport.y) || viewport.x < 0.0f || viewport.x > 1.0f ||
        viewport.y < 0.0f || viewport.y > 1.0f)
        return false;
    const NuvraEngine::Ray ray = engineCamera->ScreenPointToRay(screen);
    // A layer takes part only if the camera draws it and the event mask accepts it.
    const int32_t mask = engineCamera->get_cullingMask() & cam->eventReceiverMask;
    // A positive range wins; zero or less means the depth of the view. Clip planes at 0.5 and 100
    // give 99.5.
    const float dist = cam->rangeDistance > 0.0f ? cam->rangeDistance
                                                 : engineCamera->get_farClipPlane() - engineCamera->get_nearClipPlane();
    switch (static_cast<RaycastMode>(cam->eventType))
    {
    case RaycastMode::World3D:
    {
        // One physics hit decides here: neither the widget filter nor panel clipping is applied in
        // this mode.
        if (!NuvraEngine::Physics::Raycast(ray, lastHit, dist, mask))
            return false;
        lastWorldPosition = lastHit.get_point();
        hitObject = ObjectOf(lastHit.get_collider());
        UICamera* first = IsLive((*list)[0]) ? (*list)[0] : nullptr;
        if (first == nullptr || !first->eventsGoToColliders)
            if (NuvraEngine::Rigidbody* body = FindRootBody(hitObject != nullptr ? hitObject->get_transform() : nullptr))
                hitObject = body->get_gameObject();
        return true;
    }
    case RaycastMode::UI3D:
    {
        // Physics hits come without regard to widget depth, so several of them are filtered,
        // ranked by depth and then tested for panel visibility.
        System::ArrayOf<NuvraEngine::RaycastHit>* hits = NuvraEngine::Physics::RaycastAll(ray, dist, mask);
        const int32_t hitCount = hits != nullptr ? hits->GetLength() : 0;
        if (hitCount > 1)
        {
            for (int32_t b = 0; b < hitCount; ++b)
            {
                const NuvraEngine::RaycastHit& hit = (*hits)[b];
                GameObject* go = ObjectOf(hit.get_collider());
                if (!PassesWidgetFilter(go, hit.get_point()))
                    continue;
                const int32_t depth = Kite::KiteTools::CalculateRaycastDepth(go);
                // This depth marks an object that must not compete, so it never becomes a
                // candidate.
                if (depth == Kite::KiteTools::kAllWidgetsDisabledDepth)
                    continue;
                DepthEntry* entry = NextEntry();
                entry->depth = depth;
                entry->hit = hit;
                entry->point = hit.get_point();
                entry->go = go;
                mHits->Add(entry);
            }
            // The panel check waits until after the sort because the first visible entry ends the
            // search; a clipped entry on top just yields to the next. Each way out clears mHits,
            // as NextEntry counts on it being empty at the next test.
            SortCandidates();
            for (int32_t b = 0; b < mHits->get_Count(); ++b)
            {
                DepthEntry* entry = (*mHits)[b];
                if (IsEntryVisible(entry))
                {
                    lastHit = entry->hit;
                    hitObject = entry->go;
                    lastWorldPosition = entry->point;
                    mHits->Clear();
                    return true;
                }
            }
            mHits->Clear();
            return false;
        }
        // A single hit has no rival, so it needs neither a depth nor a pool entry, but both
        // filters still apply.
        if (hitCount == 1)
        {
            const NuvraEngine::RaycastHit& hit = (*hits)[0];
            GameObject* go = ObjectOf(hit.get_collider());
            if (!PassesWidgetFilter(go, hit.get_point()) || !IsPointVisible(go, hit.get_point()))
                return false;
            lastHit = hit;
            lastWorldPosition = hit.get_point();
            hitObject = go;
            return true;
        }
        return false;
    }
    case RaycastMode::World2D:
    {
        float enter = 0.0f;
        // A ray that does not meet the plane has no point to test.
        if (!m2DPlane.Raycast(ray, enter))
            return false;
        const Vector3 point = ray.GetPoint(enter);
        NuvraEngine::Collider2D* collider = NuvraEngine::Physics2D::OverlapPoint(Vector2(point.x, point.y), mask);
        if (!IsLive(collider))
            return false;
        lastWorldPosition = point;
        hitObject = ObjectOf(collider);
        // The collider was found live, so hitObject can be followed without a null test here.
        if (!cam->eventsGoToColliders)
            if (NuvraEngine::Rigidbody2D* body = FindRootBody2D(hitObject->get_transform()))
                hitObject = body->get_gameObject();
        return true;
    }
    case RaycastMode::UI2D:
    {
        float enter = 0.0f;
        if (!m2DPlane.Raycast(ray, enter))
            return false;
        // Written before any collider is known, so the position changes even when this camera
        // finds nothing; hitObject changes only on success.
        lastWorldPosition = ray.GetPoint(enter);
        System::ArrayOf<NuvraEngine::Collider2D*>* colliders =
            NuvraEngine::Physics2D::OverlapPointAll(Vector2(lastWorldPosition.x, lastWorldPosition.y), mask);
        const int32_t colliderCount = colliders != nullptr ? colliders->GetLength() : 0;
        if (colliderCount == 1)
        {
            GameObject* go = ObjectOf((*colliders)[0]);
            if (!PassesWidgetFilter(go, lastWorldPosition) || !IsPointVisible(go, lastWorldPosition))
                return false;
            hitObject = go;
            return true;
        }
        if (colliderCount > 1)
        {
            for (int32_t b = 0; b < colliderCount; ++b)
            {
                GameObject* go = ObjectOf((*colliders)[b]);
                if (!PassesWidgetFilter(go, lastWorldPosition))
                    continue;
                const int32_t depth = Kite::KiteTools::CalculateRaycastDepth(go);
                if (depth == Kite::KiteTools::kAllWidgetsDisabledDepth)
                    continue;
                // Only depth, point and object are filled: a 2D overlap yields no RaycastHit, and
                // this mode leaves lastHit as it was.
                DepthEntry* entry = NextEntry();
                entry->depth = depth;
                entry->point = lastWorldPosition;
                entry->go = go;
                mHits->Add(entry);
            }
            SortCandidates();
            for (int32_t b = 0; b < mHits->get_Count(); ++b)
            {
                DepthEntry* entry = (*mHits)[b];
                if (IsEntryVisible(entry))
                {
                    hitObject = entry->go;
                    mHits->Clear();
                    return true;
                }
            }
            mHits->Clear();
        }
        return false;
    }
    }
    // Reached only by an event type that matches none of the modes, which counts as a miss.
    return false;
}
} // namespace Game
