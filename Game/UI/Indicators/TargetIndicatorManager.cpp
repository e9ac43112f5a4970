/*
 * Owns the indicator groups, the shared widget pool, the stored marks and the screen-scaled ring
 * settings. SetUp must run before targets are added, because it fills the kind map that GetGroup
 * reads and publishes Instance. After that, requests change a group's targets, Update refreshes
 * the groups, and they take widgets from the pool or return them to it. RecomputeScreenScale and
 * the three setters pass their results to the ring through SyncRing, and each widget reads the
 * ring when it places itself.
 */
#include "Game/UI/Indicators/TargetIndicatorManager.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/UI/Indicators/TargetIndicator.h"
#include "Game/UI/Indicators/TargetIndicatorGroup.h"
#include "Game/UI/Manager/UiServices.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

namespace
{
// The look point sits this far along the camera's forward direction.
constexpr float kLookDistance = 17.0f;
// Where a new widget waits until its first placement.
const Vector3 kParkedPosition(-100.0f, -100.0f, -100.0f);

bool Live(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// The live instance, for the static entry points.
TargetIndicatorManager* LiveInstance()
{
    TargetIndicatorManager* manager = TargetIndicatorManager::get_Instance();
    return Live(manager) ? manager : nullptr;
}
} // namespace

// The distances and half sizes are in reference units and are used only after RecomputeScreenScale
// has scaled them; the radii are used as they are. The two mark maps are created only here,
// whereas SetUp replaces the kind map and the pool.
void TargetIndicatorManager::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    indicatorScale = 0.75f;
    refreshInterval = 15;
    groups = Nuvra::Vorpex::New<GroupList>();
    nearRadius = 600.0f;
    nearDistance = 896.0f;
    farRadius = 700.0f;
    farDistance = 1792.0f;
    halfWidth = 1024.0f;
    halfHeight = 768.0f;
    groupsByKind = Nuvra::Vorpex::New<GroupMap>();
    behaviourMarks = Nuvra::Vorpex::New<MarkMap>();
    effectMarks = Nuvra::Vorpex::New<MarkMap>();
    pool = Nuvra::Vorpex::New<IndicatorList>();
}

TargetIndicatorManager* TargetIndicatorManager::get_Instance() { return Instance; }

// The order matters: wait for the registry, give way to an existing manager, compute the scales,
// publish Instance, then build the kind map and the pool.
void TargetIndicatorManager::SetUp()
{
    if (EntityRegistry::get_Instance() == nullptr)
    {
        // The projection and the sort need the registry's camera and
        // player; the whole set-up runs again next frame.
        Invoke(NewString(kSetUpMethod), 0.0f);
        return;
    }
    // Another live manager already holds Instance, so this one removes its own object and returns
    // before changing any shared state.
    if (Live(Instance) && Instance != this)
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    RecomputeScreenScale();
    Instance = this;
    // A manager placed inside a kept hierarchy (the persistent root's UI)
    // goes with it; only a root object is marked itself.
    if (get_transform()->get_parent() == nullptr)
        NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());

    // A fresh map on each run, because adding the same groups to an already filled one would raise
    // the duplicate-key error.
    groupsByKind = Nuvra::Vorpex::New<GroupMap>();
    if (groups == nullptr)
        groups = Nuvra::Vorpex::New<GroupList>();
    for (int32_t i = 0; i < groups->GetCount(); ++i)
    {
        TargetIndicatorGroup* group = Checked((*groups)[i]);
        // A kind listed twice raises the dictionary's duplicate-key error.
        groupsByKind->Add(group->kind, group);
    }
    pool = Nuvra::Vorpex::New<IndicatorList>();
    for (int32_t i = 0; i < kInitialPoolSize; ++i)
    {
        TargetIndicator* indicator = CreateIndicator();
        // A prefab that fails once would fail for the rest of the loop too, so stopping here logs
        // the error once instead of once per widget. AcquireIndicator can still try again later.
        if (indicator == nullptr)
            break;
        // Added only after creation, because CreateIndicator uses the pool's count as the name's
        // suffix; this numbers the first widgets 0, 1, 2 and so on.
        pool->Add(indicator);
    }
    // Set-up ends with the manager's object inactive, so it takes a later SetActive(true) to bring
    // it into use.
    get_gameObject()->SetActive(false);
}

void TargetIndicatorManager::OnDestroy()
{
    // A duplicate that SetUp destroyed also passes through here and must not clear the Instance of
    // the manager that stayed.
    if (Instance == this)
        Instance = nullptr;
}

// Groups refresh in list order and share one pool, so widgets released by an earlier group can be
// taken by a later one in the same frame.
void TargetIndicatorManager::Update()
{
    for (int32_t i = 0; i < groups->GetCount(); ++i)
        Checked((*groups)[i])->Refresh(this);
}

// The map is empty until SetUp has filled it, and it points to the same group objects as the
// groups list.
TargetIndicatorGroup* TargetIndicatorManager::GetGroup(int32_t kind) { return groupsByKind->Get(kind); }

// With the target first, the request goes to the UI services and uses no state of this manager;
// the overload with the kind first is the one that changes a group.
void TargetIndicatorManager::AddTarget(GameObject* target, int32_t kind)
{
    if (Live(target))
        GetUiServices().AddIndicatorTarget(target, kind);
}

void TargetIndicatorManager::RemoveTarget(GameObject* target, int32_t kind)
{
    if (Live(target))
        GetUiServices().RemoveIndicatorTarget(target, kind);
}

void TargetIndicatorManager::SetMarked(bool marked, GameObject* target) { GetUiServices().SetIndicatorMarked(marked, target); }

// Only resets the countdowns; the work happens in each group's next Refresh. A disabled group
// keeps the 0 and refreshes on its first Update after being enabled.
void TargetIndicatorManager::RefreshAll()
{
    TargetIndicatorManager* manager = LiveInstance();
    if (manager == nullptr)
        return;
    for (int32_t i = 0; i < manager->groups->GetCount(); ++i)
        Checked((*manager->groups)[i])->countdown = 0;
}

void TargetIndicatorManager::HandleScreenSizeChanged() { GetUiServices().RefreshIndicators(); }

// Changes the group directly, so the kind must belong to one of the groups SetUp entered in the
// map. A target that is not alive is ignored before the group is looked up.
void TargetIndicatorManager::AddTarget(int32_t kind, GameObject* target)
{
    if (Live(target))
        GetGroup(kind)->Add(target);
}

void TargetIndicatorManager::RemoveTarget(int32_t kind, GameObject* target)
{
    if (Live(target))
        GetGroup(kind)->Remove(target);
}

// Each group decides for itself: in the restricted game mode, those not allowed there stay as they
// are.
void TargetIndicatorManager::ShowAll()
{
    for (int32_t i = 0; i < groups->GetCount(); ++i)
        Checked((*groups)[i])->Show();
}

// Every enabled group gives its widgets back to the pool but keeps its targets, so ShowAll can
// restore them. ClearAll drops the targets as well.
void TargetIndicatorManager::HideAll()
{
    for (int32_t i = 0; i < groups->GetCount(); ++i)
        Checked((*groups)[i])->Hide(this);
}

void TargetIndicatorManager::ClearAll()
{
    for (int32_t i = 0; i < groups->GetCount(); ++i)
        Checked((*groups)[i])->Clear(this);
}

void TargetIndicatorManager::ApplyDefaultVisibility()
{
    for (int32_t i = 0; i < groups->GetCount(); ++i)
        Checked((*groups)[i])->ApplyDefault(this);
}

// Switches the mark on a widget already showing the target and also stores it, so that Bind can
// apply it when a widget is given this target later.
void TargetIndicatorManager::SetBehaviourMark(bool on, GameObject* target)
{
    // Only the first group in the list is searched, chosen by position and not by kind. A target
    // shown by another group gets its stored mark only through Bind.
    if (groups->GetCount() > 0)
    {
        if (TargetIndicator* indicator = Checked((*groups)[0])->FindIndicator(target))
            indicator->SetBehaviourMark(on);
    }
    // Runs whether or not a widget was found. Switching off stores false and leaves the entry in
    // the map.
    behaviourMarks->Set(target, on);
}

// Works like SetBehaviourMark but with its own map, so the two marks of one target are independent
// and can both be on.
void TargetIndicatorManager::SetEffectMark(bool on, GameObject* target)
{
    if (groups->GetCount() > 0)
    {
        if (TargetIndicator* indicator = Checked((*groups)[0])->FindIndicator(target))
            indicator->SetEffectMark(on);
    }
    effectMarks->Set(target, on);
}

// Takes the widget that has waited longest, since releases go to the end of the list. The result
// is null when the pool is empty and no widget can be made, so callers must check it. From here on
// the caller holds the widget, until it passes it to ReleaseIndicator.
TargetIndicator* TargetIndicatorManager::AcquireIndicator()
{
    if (pool->GetCount() == 0)
        return CreateIndicator();
    TargetIndicator* first = (*pool)[0];
    ListRemoveAt(pool, 0);
    return first;
}

void TargetIndicatorManager::ReleaseIndicator(TargetIndicator* indicator)
{
    // Detaching stops the tracking and hides the parts while the widget waits in the pool. Its
    // kind and target stay, which is why a group calls PrepareForKind on each widget it acquires.
    indicator->Detach();
    pool->Add(indicator);
}

TargetIndicator* TargetIndicatorManager::CreateIndicator()
{
    // A missing prefab, or one without the widget, is content's fault: said
    // once per attempt, and no widget is made.
    if (!Live(indicatorPrefab) || !Live(indicatorPrefab->GetComponent<TargetIndicator>()))
    {
        NuvraEngine::Debug::LogError(NewString("Target indicators: the indicator prefab is missing or has no TargetIndicator."));
        return nullptr;
    }
    GameObject* copy = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(indicatorPrefab));
    // The UTF-8 temporary lives until the end of this full expression, so its c_str() is still
    // valid while the name is joined. AcquireIndicator creates only when the pool is empty, so
    // those widgets all get suffix 0; do not use the name as a unique key.
    const std::string name = Nuvra::Vorpex::StringToUtf8(indicatorPrefab->get_name()).c_str() +
                             std::string(kIndicatorNameSeparator) + std::to_string(pool->GetCount());
    copy->set_name(NewString(name.c_str()));
    NuvraEngine::Transform* transform = copy->get_transform();
    // The parent is set before the local position, rotation and scale, because those values are
    // meant relative to it. Without a root, the copy keeps the parent Instantiate gave it.
    if (Live(indicatorRoot))
        transform->set_parent(indicatorRoot->get_transform());
    transform->set_localPosition(kParkedPosition);
    transform->set_localRotation(NuvraEngine::Quaternion::get_identity());
    transform->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    TargetIndicator* indicator = copy->GetComponent<TargetIndicator>();
    indicator->get_transform()->set_localScale(Vector3(indicatorScale, indicatorScale, indicatorScale));
    return indicator;
}

// Derives all scaled values from the reference settings, so it can be repeated without the scale
// building up. With s = 0.5 the defaults give half sizes 512 and 384, distances 448 and 896, their
// squares 200704 and 802816, and an inverse band of 1 / 602112.
void TargetIndicatorManager::RecomputeScreenScale()
{
    // Pixels per reference unit: the reference resolution is 1536 units high.
    const float s = ScreenTimeUtil::GetScreenScale();
    scaledHalfWidth = halfWidth * s;
    scaledHalfHeight = halfHeight * s;
    scaledFarDistance = farDistance * s;
    scaledNearDistance = nearDistance * s;
    squaredNearDistance = scaledNearDistance * scaledNearDistance;
    squaredFarDistance = scaledFarDistance * scaledFarDistance;
    // Stored as a reciprocal so that each placement multiplies instead of dividing. farDistance
    // must be greater than nearDistance, as equal values would divide by zero.
    inverseBand = 1.0f / (squaredFarDistance - squaredNearDistance);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameObject* cameraObject = registry != nullptr ? registry->FindCameraObject() : nullptr;
    // The camera's forward direction is read at this moment and kept; if the camera turns, the
    // offset follows only at the next call. Without a camera object it is the default vector.
    lookOffset = Live(cameraObject) ? cameraObject->get_transform()->get_forward() * kLookDistance : Vector3();
    SyncRing();
}

// Changes this one value and copies it to the ring. The inverse band is not derived again, so a
// caller that moves the near distance also has to set that.
void TargetIndicatorManager::set_SquaredNearDistance(float value)
{
    squaredNearDistance = value;
    SyncRing();
}

// The ring has no far distance of its own; it knows it only through the inverse band, which has a
// separate setter.
void TargetIndicatorManager::set_SquaredFarDistance(float value)
{
    squaredFarDistance = value;
    SyncRing();
}

void TargetIndicatorManager::set_InverseBand(float value)
{
    inverseBand = value;
    SyncRing();
}

// The ring is a copy, so any code that changes one of these six sources must call this for
// placements to notice. The radii are copied unscaled, since they are measured in the indicator
// root's space and not in screen pixels.
void TargetIndicatorManager::SyncRing()
{
    ring.m_NearRadius = nearRadius;
    ring.m_FarRadius = farRadius;
    ring.m_ScaledHalfWidth = scaledHalfWidth;
    ring.m_ScaledHalfHeight = scaledHalfHeight;
    ring.m_SquaredNearDistance = squaredNearDistance;
    ring.m_InverseBand = inverseBand;
}
} // namespace Game

// The scaled and squared values are kept out of serialization because RecomputeScreenScale derives
// them again. AddTarget and RemoveTarget are overloaded, so the casts pick the versions with the
// kind first.
VORPEX_BEGIN_CLASS(Game::TargetIndicatorManager, "Game", "TargetIndicatorManager", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(indicatorRoot, kFieldPublic)
    VORPEX_FIELD(indicatorPrefab, kFieldPublic)
    VORPEX_FIELD(indicatorScale, kFieldPublic)
    VORPEX_FIELD(refreshInterval, kFieldPublic)
    VORPEX_FIELD(groups, kFieldPublic)
    VORPEX_FIELD(nearRadius, kFieldPublic)
    VORPEX_FIELD(nearDistance, kFieldPublic)
    VORPEX_FIELD(scaledNearDistance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(farRadius, kFieldPublic)
    VORPEX_FIELD(farDistance, kFieldPublic)
    VORPEX_FIELD(scaledFarDistance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lookOffset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(halfWidth, kFieldPublic)
    VORPEX_FIELD(scaledHalfWidth, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(halfHeight, kFieldPublic)
    VORPEX_FIELD(scaledHalfHeight, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pool, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(groupsByKind, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(behaviourMarks, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(effectMarks, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(squaredNearDistance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(squaredFarDistance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(inverseBand, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SetUp)
    VORPEX_METHOD_EX("get_Instance", &Self::get_Instance, kMethodPublic)
    VORPEX_METHOD_EX("AddTarget", static_cast<void (Self::*)(int32_t, GameObject*)>(&Self::AddTarget), kMethodPublic)
    VORPEX_METHOD_EX("RemoveTarget", static_cast<void (Self::*)(int32_t, GameObject*)>(&Self::RemoveTarget),
                     kMethodPublic)
    VORPEX_METHOD_EX("SetMarked", &Self::SetMarked, kMethodPublic)
    VORPEX_METHOD_EX("RefreshAll", &Self::RefreshAll, kMethodPublic)
    VORPEX_METHOD_EX("HandleScreenSizeChanged", &Self::HandleScreenSizeChanged, kMethodPublic)
    VORPEX_METHOD(ShowAll)
    VORPEX_METHOD(HideAll)
    VORPEX_METHOD(ClearAll)
    VORPEX_METHOD(ApplyDefaultVisibility)
    VORPEX_METHOD(SetBehaviourMark)
    VORPEX_METHOD(SetEffectMark)
    VORPEX_METHOD(AcquireIndicator)
    VORPEX_METHOD(ReleaseIndicator)
    VORPEX_METHOD(CreateIndicator)
    VORPEX_METHOD(IsOffCentre)
    VORPEX_METHOD(RecomputeScreenScale)
    VORPEX_METHOD(get_SquaredNearDistance)
    VORPEX_METHOD(set_SquaredNearDistance)
    VORPEX_METHOD(get_SquaredFarDistance)
    VORPEX_METHOD(set_SquaredFarDistance)
    VORPEX_METHOD(get_InverseBand)
    VORPEX_METHOD(set_InverseBand)
VORPEX_END_CLASS()
