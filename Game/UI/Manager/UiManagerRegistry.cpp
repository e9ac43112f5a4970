// The UI manager's panel registry, companions, modal stack and focus
// records. Walks over the registry run over a copy of it and pass over
// objects other code destroyed, so a panel destroyed behind the manager's
// back, or a notification whose receiver destroys objects, never makes a
// walk read a dead object or skip an entry.

#include "Game/UI/Manager/UiManager.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Manager/ModalPanel.h"
#include "Game/UI/Manager/UiNotice.h"
#include "Game/UI/Manager/UiNames.h"
#include "Game/UI/Toolkit/UICameraRecords.h"

#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/Events/KiteEventSystem.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
namespace
{
using Kite::ToolkitPanel;
using NuvraEngine::GameObject;
using Nuvra::Vorpex::NewString;

// A plain null test is not enough here: the engine's conversion is false both for null and for a
// reference whose object was destroyed, and the lists in this class can hold such references.
bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// Gives null for a dead panel, so the result can go straight into Named or Alive without a test in
// between.
GameObject* ObjectOf(ToolkitPanel* panel)
{
    return Alive(panel) ? panel->get_gameObject() : nullptr;
}

// Liveness is tested before the name is read, so a dead or null object matches no name. The name
// compared is the object's own, so callers holding a panel name translate it first.
bool Named(GameObject* gameObject, System::String* name)
{
    return Alive(gameObject) && TextEquals(gameObject->get_name(), name);
}

// A new object at its parent's origin, unrotated and at unit scale (the
// add-child operation does it; the manager states it again for prefabs
// whose root was saved moved).
GameObject* AddChildAtOrigin(GameObject* parent, GameObject* prefab, System::String* objectName)
{
    GameObject* instance = Kite::KiteTools::AddChild(parent, prefab);
    // A failed add comes back as plain null, which lets callers compare the result with nullptr.
    if (!Alive(instance))
        return nullptr;
    NuvraEngine::Transform* transform = instance->get_transform();
    transform->set_localPosition(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    transform->set_localEulerAngles(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    transform->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    // Lookups in the registry and the companion list go by object name, so the instance must carry
    // exactly the name it was asked for under.
    instance->set_name(objectName);
    return instance;
}

// Logs only when the data store itself is not there. A prefab the store does not give is left to
// the caller, which tests the result with Alive.
GameObject* FindPrefab(System::String* objectName)
{
    LevelDatabase* data = LevelDatabase::get_Instance();
    if (!Alive(data))
    {
        NuvraEngine::Debug::LogError(NewString(
            ("UI manager: no level data store to load the prefab " + UiText(objectName) + " from").c_str()));
        return nullptr;
    }
    return data->GetPrefab(objectName);
}

// The toolkit's destroy: detached from its parent first, so layouts and
// panels above it stop counting it this frame.
void DetachAndDestroy(GameObject* gameObject)
{
    if (!Alive(gameObject))
        return;
    gameObject->get_transform()->set_parent(nullptr);
    NuvraEngine::Object::Destroy(gameObject);
}

// The toggled-element name shows and hides that element in place of a panel.
bool SwitchToggledElement(NuvraEngine::Component* element, System::String* name, bool active)
{
    // The result says whether the name was the toggled element's, not whether anything was
    // switched. With a dead element the answer is still true, so the show and hide routines do not
    // go on to look for a panel of that name.
    if (!UiNameIs(name, Names::kToggledElementName))
        return false;
    if (Alive(element))
        element->get_gameObject()->SetActive(active);
    return true;
}

// Copies the references, not the objects. The original list may change during a walk over the
// copy, but an entry may also die meanwhile, so walks test each entry again when they reach it.
template <class T>
System::Collections::Generic::List<T>* Snapshot(System::Collections::Generic::List<T>* list)
{
    auto* copy = Nuvra::Vorpex::New<System::Collections::Generic::List<T>>();
    for (int32_t index = 0; index < list->GetCount(); ++index)
        copy->Add((*list)[index]);
    return copy;
}

// The live objects of the registered panels with that object name, in
// registry order, gathered before anything acts on them.
UiManager::ObjectList* NamedPanelObjects(UiManager::PanelList* panels, System::String* objectName)
{
    // There may be several matches, since CreatePanel adds a panel without looking for one of the
    // same name.
    auto* named = Nuvra::Vorpex::New<UiManager::ObjectList>();
    for (int32_t index = 0; index < panels->GetCount(); ++index)
        if (GameObject* panelObject = ObjectOf((*panels)[index]); Named(panelObject, objectName))
            named->Add(panelObject);
    return named;
}
} // namespace

void UiManager::ManagedConstructor()
{
    // The base constructor runs first, then the collections are made. The methods below use these
    // lists without a null test, so each has to exist before any of them is called.
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    panels = Nuvra::Vorpex::New<PanelList>();
    companions = Nuvra::Vorpex::New<ObjectList>();
    registeredObjects = Nuvra::Vorpex::New<ObjectList>();
    modalStack = Nuvra::Vorpex::New<ObjectList>();
    focusRecords = Nuvra::Vorpex::New<FocusRecords>();
    hiddenPanels = Nuvra::Vorpex::New<PanelList>();
    transitionGuard = kTransitionGuard;
    acquiredNotices = Nuvra::Vorpex::New<NoticeList>();
    removedNotices = Nuvra::Vorpex::New<NoticeList>();
}

void UiManager::Awake()
{
    // A second manager destroys its own object and returns before it starts the startup routine or
    // takes over Instance, so the first one stays in charge.
    if (Alive(Instance) && Instance != this)
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    StartCoroutine(WideFrameStartupRoutine());
    Instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void UiManager::OnDestroy()
{
    // A duplicate that Awake turned away comes through here too. The comparison keeps it from
    // clearing the reference to the manager that is still live.
    if (Instance == this)
        Instance = nullptr;
}

// The HUD and the game screen are answered from their cached fields without a look at the
// registry, so the result can be null or a dead panel. Any other name gives the first live match
// in registry order, whether it is active or not.
Kite::ToolkitPanel* UiManager::FindPanel(System::String* name)
{
    if (UiNameIs(name, Names::kHudPanelName))
        return hudPanel;
    if (UiNameIs(name, Names::kGameScreenPanelName))
        return gameScreenPanel;
    System::String* objectName = PanelObjectName(name);
    for (int32_t index = 0; index < panels->GetCount(); ++index)
        if (Named(ObjectOf((*panels)[index]), objectName))
            return (*panels)[index];
    return nullptr;
}

Kite::ToolkitPanel* UiManager::FindAndActivatePanel(System::String* name)
{
    // The two cached panels are returned as they stand: neither they nor their companions are
    // switched on here. ShowPanel is the call that activates them.
    if (UiNameIs(name, Names::kHudPanelName))
        return hudPanel;
    if (UiNameIs(name, Names::kGameScreenPanelName))
        return gameScreenPanel;
    ToolkitPanel* found = FindPanel(name);
    // Past this point the panel came from the registry walk, which accepts live objects only, so
    // its object can be used without another test.
    if (found == nullptr)
        return nullptr;
    GameObject* panelObject = found->get_gameObject();
    if (!panelObject->get_activeInHierarchy())
        panelObject->SetActive(true);
    System::String* companionName = CompanionObjectName(name);
    for (int32_t index = 0; index < companions->GetCount(); ++index)
    {
        GameObject* companion = (*companions)[index];
        if (!Named(companion, companionName))
            continue;
        if (!companion->get_activeInHierarchy())
            companion->SetActive(true);
        // Only the first companion of that name is shown, whereas the hide and destroy routines
        // act on all that match.
        break;
    }
    return found;
}

Kite::ToolkitPanel* UiManager::GetOrCreatePanel(System::String* name)
{
    // Alive rather than a null test, because a cached HUD or game screen may be a destroyed panel;
    // in that case a new one is made.
    if (ToolkitPanel* found = FindAndActivatePanel(name); Alive(found))
        return found;
    return InstantiatePanel(name, panelRoot);
}

Kite::ToolkitPanel* UiManager::CreatePanel(System::String* name)
{
    // An explicit ask for a panel that cannot be made is an error naming it,
    // never a silent null the caller waits on.
    ToolkitPanel* panel = InstantiatePanel(name, panelRoot);
    if (!Alive(panel))
        NuvraEngine::Debug::LogError(NewString(("UI manager: the panel " + UiText(name) + " cannot be made").c_str()));
    return panel;
}

Kite::ToolkitPanel* UiManager::InstantiatePanel(System::String* name, NuvraEngine::GameObject* parent)
{
    // For these two names the companion is made, or shown again, before the panel itself. It stays
    // even if the panel then cannot be made.
    if (UiNameIs(name, Names::kCompanionNameA) || UiNameIs(name, Names::kCompanionNameB))
        EnsureCompanion(name);
    System::String* objectName = PanelObjectName(name);
    GameObject* prefab = FindPrefab(objectName);
    if (!Alive(prefab))
        return nullptr;
    GameObject* panelObject = AddChildAtOrigin(parent, prefab, objectName);
    if (panelObject == nullptr)
        return nullptr;
    ToolkitPanel* panel = panelObject->GetComponent<ToolkitPanel>();
    if (!Alive(panel))
    {
        // A panel the registry cannot hold would never be found or closed again.
        NuvraEngine::Debug::LogError(
            NewString(("UI manager: the prefab " + UiText(objectName) + " has no toolkit panel").c_str()));
        NuvraEngine::Object::Destroy(panelObject);
        return nullptr;
    }
    // IsModalPanel accepts only a panel active in the hierarchy, so one that starts switched off
    // is not pushed here; ShowPanelRoutine pushes it later. PushModal must come before
    // RestoreFocus, because it notes the current selection and RestoreFocus may replace it.
    if (IsModalPanel(panelObject))
    {
        PushModal(panelObject);
        RestoreFocus(name, panelObject);
    }
    panels->Add(panel);
    if (UiNameIs(name, Names::kHudPanelName))
    {
        // The cached pointers are set before ShowHud is called. Alpha goes to 0 first, so that a
        // show that is not instant begins from a fully transparent panel.
        hudPanel = panel;
        hudScript = panelObject->GetComponent<HudPanel>();
        panel->set_Alpha(0.0f);
        ShowHud(false);
    }
    else if (UiNameIs(name, Names::kGameScreenPanelName))
    {
        gameScreenPanel = panel;
    }
    return panel;
}

NuvraEngine::GameObject* UiManager::EnsureCompanion(System::String* name)
{
    // A panel made again shows the companion it kept, as finding the panel
    // does (the run's end hides the floor's board).
    if (GameObject* existing = FindPanelCompanion(name))
    {
        if (!existing->get_activeSelf())
            existing->SetActive(true);
        return existing;
    }
    System::String* companionName = CompanionObjectName(name);
    // If the prefab or the instance cannot be had, the result is null and the companion list stays
    // as it was.
    GameObject* prefab = FindPrefab(companionName);
    if (!Alive(prefab))
        return nullptr;
    GameObject* companion = AddChildAtOrigin(companionRoot, prefab, companionName);
    if (companion != nullptr)
        companions->Add(companion);
    return companion;
}

// Takes the panel's name, not the companion's, and finds hidden companions as well as shown ones.
// A dead entry is passed over but stays in the list.
NuvraEngine::GameObject* UiManager::FindPanelCompanion(System::String* name)
{
    System::String* companionName = CompanionObjectName(name);
    for (int32_t index = 0; index < companions->GetCount(); ++index)
        if (Named((*companions)[index], companionName))
            return (*companions)[index];
    return nullptr;
}

// Takes the companion off the list only. The object is neither hidden nor destroyed, and from then
// on the manager's hide and destroy walks no longer reach it.
void UiManager::RemoveCompanion(NuvraEngine::GameObject* companion)
{
    ListRemove(companions, companion);
}

// Compares the given name with the object names directly, without the translation that panel names
// go through.
NuvraEngine::GameObject* UiManager::FindRegisteredObject(System::String* name)
{
    int32_t index = 0;
    while (index < registeredObjects->GetCount())
    {
        GameObject* registered = (*registeredObjects)[index];
        // Dead entries are dropped on the way, as far as the search gets. The index stays put
        // after a removal because the next entry has moved into its place: with the entry at 0
        // dead, the one that was at 1 is examined at 0 next.
        if (!Alive(registered))
        {
            ListRemoveAt(registeredObjects, index);
            continue;
        }
        if (TextEquals(registered->get_name(), name))
            return registered;
        ++index;
    }
    return nullptr;
}

void UiManager::SetObjectActive(NuvraEngine::GameObject* gameObject, bool active)
{
    if (Alive(gameObject))
        gameObject->SetActive(active);
}

void UiManager::SetAuxObjectActive(bool active)
{
    if (Alive(auxElement))
        auxElement->get_gameObject()->SetActive(active);
}

NuvraEngine::Coroutine* UiManager::ShowPanel(System::String* name)
{
    return StartCoroutine(ShowPanelRoutine(name));
}

Nuvra::Vorpex::ManagedEnumerator UiManager::ShowPanelRoutine(System::String* name)
{
    // The toggled element is switched at once and the routine ends there, without the wait for the
    // end of the frame.
    if (SwitchToggledElement(toggledElement, name, true))
        co_return;
    ObjectList* walk = NamedPanelObjects(panels, PanelObjectName(name));
    for (int32_t index = 0; index < walk->GetCount(); ++index)
    {
        GameObject* panelObject = (*walk)[index];
        // Tested again on each step, because switching on an earlier panel can run scripts that
        // destroy a later one.
        if (!Alive(panelObject))
            continue;
        panelObject->SetActive(true);
        // The test has to follow SetActive(true): a panel that is still inactive does not count as
        // modal and would miss both the stack and its focus record.
        if (IsModalPanel(panelObject))
        {
            PushModal(panelObject);
            RestoreFocus(name, panelObject);
        }
    }
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
}

NuvraEngine::Coroutine* UiManager::HidePanel(System::String* name)
{
    return StartCoroutine(HidePanelRoutine(name));
}

Nuvra::Vorpex::ManagedEnumerator UiManager::HidePanelRoutine(System::String* name)
{
    if (SwitchToggledElement(toggledElement, name, false))
        co_return;
    ObjectList* walk = NamedPanelObjects(panels, PanelObjectName(name));
    for (int32_t index = 0; index < walk->GetCount(); ++index)
    {
        GameObject* panelObject = (*walk)[index];
        if (!Alive(panelObject))
            continue;
        // The reverse order of showing: the panel must still be active to count as modal, and the
        // selection must be read before the panel goes off. A panel that is already hidden is
        // therefore not popped and does not overwrite its focus record.
        if (IsModalPanel(panelObject))
        {
            PopModal(panelObject);
            SaveFocus(name);
        }
        panelObject->SetActive(false);
    }
    System::String* companionName = CompanionObjectName(name);
    // Companions are hidden but stay in the list, so FindAndActivatePanel can bring them back.
    ObjectList* companionWalk = Snapshot(companions);
    for (int32_t index = 0; index < companionWalk->GetCount(); ++index)
        if (GameObject* companion = (*companionWalk)[index]; Named(companion, companionName))
            companion->SetActive(false);
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
}

NuvraEngine::Coroutine* UiManager::DestroyPanel(System::String* name, int32_t ignored)
{
    (void)ignored;
    // While the game is quitting no routine is started, and the caller gets null in place of a
    // coroutine.
    if (GameFlowController::IsQuitting)
        return nullptr;
    return StartCoroutine(DestroyPanelRoutine(name));
}

// Takes the direct children of the panel out of the registry without destroying them; panels
// deeper down stay registered. The index advances only when nothing was removed, since a removal
// moves the next entry into the same place.
void UiManager::UnregisterChildPanels(Kite::ToolkitPanel* parent)
{
    if (!Alive(parent))
        return;
    NuvraEngine::Transform* parentTransform = parent->get_transform();
    int32_t index = 0;
    while (index < panels->GetCount())
    {
        ToolkitPanel* panel = (*panels)[index];
        if (Alive(panel) && panel->get_transform()->get_parent() == parentTransform)
            ListRemoveAt(panels, index);
        else
            ++index;
    }
}

Nuvra::Vorpex::ManagedEnumerator UiManager::DestroyPanelRoutine(System::String* name)
{
    if (UiNameIs(name, Names::kHudPanelName))
    {
        // Cleared before anything is destroyed, so FindPanel and get-or-create stop handing out
        // the old HUD at once.
        hudPanel = nullptr;
        hudScript = nullptr;
    }
    else if (UiNameIs(name, Names::kGameScreenPanelName))
    {
        // The game screen's child panels leave the registry first. During the two yields that
        // follow the cached pointer still stands, so lookups by name keep finding the screen until
        // just before it is destroyed.
        UnregisterChildPanels(gameScreenPanel);
        co_yield nullptr;
        co_yield nullptr;
        gameScreenPanel = nullptr;
    }
    System::String* objectName = PanelObjectName(name);
    PanelList* walk = Snapshot(panels);
    for (int32_t index = 0; index < walk->GetCount(); ++index)
    {
        ToolkitPanel* panel = (*walk)[index];
        GameObject* panelObject = ObjectOf(panel);
        if (!Named(panelObject, objectName))
            continue;
        // Out of the registry before the destroy call, so a lookup made by code that reacts to the
        // destruction does not find the panel.
        ListRemove(panels, panel);
        // Modal state and selection are read while the object still exists, as after the destroy
        // call neither can be relied on.
        if (IsModalPanel(panelObject))
        {
            PopModal(panelObject);
            SaveFocus(name);
        }
        NuvraEngine::Object::Destroy(panelObject);
    }
    System::String* companionName = CompanionObjectName(name);
    ObjectList* companionWalk = Snapshot(companions);
    for (int32_t index = 0; index < companionWalk->GetCount(); ++index)
    {
        GameObject* companion = (*companionWalk)[index];
        if (!Named(companion, companionName))
            continue;
        ListRemove(companions, companion);
        // Immediate, unlike the panel's own destroy: the companion is gone when this call returns.
        // Walking a copy allows the removal in the middle of the loop.
        NuvraEngine::Object::DestroyImmediate(companion);
    }
}

void UiManager::DestroyAllPanels(bool keepA, bool keepB)
{
    ObjectList* registered = Snapshot(registeredObjects);
    for (int32_t index = 0; index < registered->GetCount(); ++index)
        if (Alive((*registered)[index]))
            NuvraEngine::Object::Destroy((*registered)[index]);
    System::String* keepableA = NewString(Names::kKeepablePanelObjectA);
    System::String* keepableB = NewString(Names::kKeepablePanelObjectB);
    // The registry is rebuilt from the panels worth keeping, which also drops its dead entries.
    // With keepA true and keepB false, a panel with the first keepable name is kept and one with
    // the second is destroyed.
    auto* kept = Nuvra::Vorpex::New<PanelList>();
    PanelList* walk = Snapshot(panels);
    for (int32_t index = 0; index < walk->GetCount(); ++index)
    {
        GameObject* panelObject = ObjectOf((*walk)[index]);
        if (!Alive(panelObject))
            continue;
        if ((keepA && Named(panelObject, keepableA)) || (keepB && Named(panelObject, keepableB)))
            kept->Add((*walk)[index]);
        else
            DetachAndDestroy(panelObject);
    }
    // The keep flags cover panels only; every live companion goes, including one that belongs to a
    // kept panel.
    ObjectList* companionWalk = Snapshot(companions);
    for (int32_t index = 0; index < companionWalk->GetCount(); ++index)
        DetachAndDestroy((*companionWalk)[index]);
    panels = kept;
    companions = Nuvra::Vorpex::New<ObjectList>();
    registeredObjects = Nuvra::Vorpex::New<ObjectList>();
    // The focus records are left alone, so a panel made again later can still get its old
    // selection back.
    modalStack->Clear();
    hudScript = nullptr;
    gameScreenPanel = nullptr;
    hudPanel = nullptr;
}

NuvraEngine::Coroutine* UiManager::HideAllPanels()
{
    return StartCoroutine(HideAllPanelsRoutine());
}

Nuvra::Vorpex::ManagedEnumerator UiManager::HideAllPanelsRoutine()
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    System::String* skippedA = NewString(Names::kHideAllSkippedObjectA);
    System::String* skippedB = NewString(Names::kHideAllSkippedObjectB);
    // Focus is recorded under the panel name, while the walk has only object names, so the prefix
    // is cut off. With a prefix of 6 characters, an object name of 10 leaves its last 4 as the
    // key; a name shorter than the prefix saves nothing.
    const int32_t prefixLength = static_cast<int32_t>(std::char_traits<char>::length(Names::kPanelPrefix));
    PanelList* walk = Snapshot(panels);
    for (int32_t index = 0; index < walk->GetCount(); ++index)
    {
        ToolkitPanel* panel = (*walk)[index];
        GameObject* panelObject = ObjectOf(panel);
        // Panels that are already off are passed over, so hiddenPanels receives only what this
        // walk switched off and a later restore does not open panels that were closed before.
        if (!Alive(panelObject) || Named(panelObject, skippedA) || Named(panelObject, skippedB) ||
            !panelObject->get_activeSelf())
            continue;
        // Only the modal panel on top of the stack, or one the stack does not govern, may save the
        // selection. This reads the stack, which is why it is cleared after the loop and not
        // before.
        if (ControllerMode() && IsModalPanel(panelObject) &&
            IsPanelFocusable(panelObject->GetComponentInChildren<ModalPanel>()))
        {
            const std::string objectName = UiText(panelObject->get_name());
            if (objectName.size() >= static_cast<size_t>(prefixLength))
                SaveFocus(NewString(objectName.substr(static_cast<size_t>(prefixLength)).c_str()));
        }
        panelObject->SetActive(false);
        hiddenPanels->Add(panel);
    }
    modalStack->Clear();
}

NuvraEngine::Coroutine* UiManager::RestoreHiddenPanels()
{
    return StartCoroutine(RestoreHiddenPanelsRoutine());
}

Nuvra::Vorpex::ManagedEnumerator UiManager::RestoreHiddenPanelsRoutine()
{
    // HideAllPanels fills the list at the end of its frame. Waiting for the next frame and then
    // for its end lets a hide started in the same frame finish first.
    co_yield nullptr;
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    PanelList* walk = Snapshot(hiddenPanels);
    for (int32_t index = 0; index < walk->GetCount(); ++index)
    {
        GameObject* panelObject = ObjectOf((*walk)[index]);
        if (Alive(panelObject) && !panelObject->get_activeSelf())
            panelObject->SetActive(true);
    }
    hiddenPanels->Clear();
}

NuvraEngine::Coroutine* UiManager::OpenPanelExclusive(System::String* name, bool hideOthers)
{
    return StartCoroutine(OpenPanelExclusiveRoutine(name, hideOthers));
}

Nuvra::Vorpex::ManagedEnumerator UiManager::OpenPanelExclusiveRoutine(System::String* name, bool hideOthers)
{
    // The hide is waited for, because it acts only at the end of the frame and would otherwise
    // switch off the panel opened below.
    if (hideOthers)
        co_yield HideAllPanels();
    // ShowPanel is still needed after the panel was found and activated: it handles the modal
    // stack and the focus record, and it switches on the cached panels. CreatePanel does the modal
    // work itself.
    if (Alive(FindAndActivatePanel(name)))
        ShowPanel(name);
    else
        CreatePanel(name);
}

NuvraEngine::Coroutine* UiManager::CreatePanelAfterHidingAll(System::String* name)
{
    return StartCoroutine(CreatePanelAfterHidingAllRoutine(name));
}

Nuvra::Vorpex::ManagedEnumerator UiManager::CreatePanelAfterHidingAllRoutine(System::String* name)
{
    co_yield HideAllPanels();
    // Makes a new panel without looking for an existing one, and without the error CreatePanel
    // logs on failure.
    InstantiatePanel(name, panelRoot);
}

NuvraEngine::Coroutine* UiManager::CreatePanelDelayed(System::String* name, float delay)
{
    return StartCoroutine(CreatePanelDelayedRoutine(name, delay));
}

Nuvra::Vorpex::ManagedEnumerator UiManager::CreatePanelDelayedRoutine(System::String* name, float delay)
{
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    InstantiatePanel(name, panelRoot);
}

NuvraEngine::Coroutine* UiManager::HideFixedPanelAtEndOfFrame()
{
    return StartCoroutine(HideFixedPanelRoutine());
}

Nuvra::Vorpex::ManagedEnumerator UiManager::HideFixedPanelRoutine()
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // The matches are gathered after the wait, so a panel made earlier in the same frame is
    // included. This switches objects off directly and leaves the modal stack, focus records and
    // companions alone.
    ObjectList* walk = NamedPanelObjects(panels, NewString(Names::kEndOfFrameHiddenPanelObject));
    for (int32_t index = 0; index < walk->GetCount(); ++index)
        SetObjectActive((*walk)[index], false);
}

// --- Modal stack ------------------------------------------------------------------

void UiManager::PushModal(NuvraEngine::GameObject* panel)
{
    // Holds one selection only, so each push replaces the one noted before. The newest panel goes
    // in at index 0, the place IsPanelFocusable reads as the top.
    savedSelection = Kite::GetKiteEventSystem().GetSelectedObject();
    ListInsertAt(modalStack, 0, panel);
}

bool UiManager::PopModal(NuvraEngine::GameObject* panel)
{
    // Removes the panel wherever it stands in the stack, not just from the top, and reports
    // whether it was there. The selection noted by PushModal is not put back here.
    return ListRemove(modalStack, panel);
}

bool UiManager::IsModalPanel(NuvraEngine::GameObject* panel)
{
    // An inactive panel is not modal, so callers that show or hide a panel have to ask while it is
    // active.
    if (!Alive(panel) || !panel->get_activeInHierarchy())
        return false;
    ModalPanel* modal = panel->GetComponentInChildren<ModalPanel>();
    return Alive(modal) && !modal->exempt;
}

bool UiManager::IsPanelFocusable(ModalPanel* modal)
{
    // Null and dead differ here: null means that no modal panel is involved and nothing blocks
    // focus, while a destroyed one gets no focus. The null test must come first, as Alive is false
    // for both.
    if (modal == nullptr)
        return true;
    if (!Alive(modal) || !modal->get_gameObject()->get_activeInHierarchy())
        return false;
    if (modal->exempt)
        return true;
    // Any other modal panel has focus only while the object carrying its script is the top entry;
    // with an empty stack none has.
    return modalStack->GetCount() > 0 && (*modalStack)[0] == modal->get_gameObject();
}

bool UiManager::IsPanelInteractive(NuvraEngine::GameObject* panel)
{
    if (panel == nullptr)
        return true;
    if (!Alive(panel))
        return false;
    // Inactive children are searched too, so a switched-off modal script is found and refused by
    // IsPanelFocusable instead of the panel passing as one without a modal script.
    ModalPanel* modal = panel->GetComponentInChildren<ModalPanel>(true);
    if (!Alive(modal))
        return panel->get_activeInHierarchy();
    return IsPanelFocusable(modal);
}

// --- Focus records ------------------------------------------------------------------

void UiManager::SaveFocus(System::String* name)
{
    if (!ControllerMode() || UiNameIs(name, Names::kUnrecordedFocusPanelA) ||
        UiNameIs(name, Names::kUnrecordedFocusPanelB))
        return;
    GameObject* selected = Kite::GetKiteEventSystem().GetSelectedObject();
    // The name is stored, not the object, so the record outlives a panel that is destroyed and
    // made again. Having no selection is recorded as well and replaces any older name.
    focusRecords->Set(name, Alive(selected) ? selected->get_name() : NewString(Names::kNothingSelected));
}

void UiManager::RestoreFocus(System::String* name, NuvraEngine::GameObject* panel)
{
    if (!ControllerMode() || !Alive(panel))
        return;
    System::String* record = nullptr;
    // Without a usable record nothing is touched, and the panel keeps the starting selection it
    // was set up with.
    if (!focusRecords->TryGetValue(name, record) || UiNameIs(record, Names::kNothingSelected))
        return;
    Kite::KiteEventSystem& events = Kite::GetKiteEventSystem();
    // The components are gathered first: a notification's receiver may
    // destroy any of them.
    auto* navigations = panel->GetComponentsInChildren<Kite::ToolkitKeyNavigation>();
    Kite::ToolkitKeyNavigation* lastDefault = nullptr;
    bool matched = false;
    for (int32_t index = 0; index < navigations->GetLength(); ++index)
    {
        Kite::ToolkitKeyNavigation* navigation = (*navigations)[index];
        if (!Alive(navigation))
            continue;
        GameObject* target = navigation->get_gameObject();
        const bool match = TextEquals(target->get_name(), record);
        // Must be read before the next statement overwrites the flag, since the fallback after the
        // loop needs to know which control was the default.
        if (navigation->startsSelected)
            lastDefault = navigation;
        navigation->startsSelected = match;
        const char* const notifications[] = {Names::kFocusSelectNotification, Names::kFocusHoverNotification};
        for (const char* notification : notifications)
            events.Notify(target, notification, BoxBool(match));
        // The receivers of the first round may have destroyed the component, so it is tested
        // before each message.
        for (const char* notification : notifications)
            if (Alive(navigation))
                navigation->SendMessage(NewString(notification), BoxBool(match),
                                        NuvraEngine::SendMessageOptions::DontRequireReceiver);
        if (match && Alive(target))
        {
            matched = true;
            events.SetSelectedObject(target, Kite::KiteControlScheme::Controller);
        }
    }
    // Gives the default its flag back when nothing matched. With controls A (the default), B and
    // C, a record of B leaves only B flagged and selected; a record of D clears all three, and
    // then A is flagged again, though not selected here.
    if (!matched && Alive(lastDefault))
        lastDefault->startsSelected = true;
}
} // namespace Game
