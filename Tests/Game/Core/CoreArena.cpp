/*
 * Builds the objects that arena scenarios act on and sorts out what a run has logged. Inside a
 * scenario the builders add a core, prefabs or a screen log to the running scene, the child search
 * reaches their parts, and trace lines go to the game's trace recorder. After the run, the log
 * filters work on the finished ArenaRun and need no scene. The scripted input is the exception to
 * fresh objects: its device source and the kit's handlers are static and are reset on each start.
 */
#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Core/PlacedPrefab.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Singletons/PersistentRoot.h"
#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Run/PersistentPrefabRoot.h"
#include "Kits/Joyline/JoylineDeviceSource.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace Game::Testing
{
std::vector<std::string> ErrorsAfterStartUp(const ArenaRun& run)
{
    std::vector<std::string> errors;
    // An entry starts with its frame number, and rfind with position 0 tests only that start. "-1
    // ..." is dropped, while "0 ..." and "12 ..." stay, as does an entry with "-1 " further
    // inside.
    for (const std::string& entry : run.m_Log)
        if (entry.rfind("-1 ", 0) != 0)
            errors.push_back(entry);
    return errors;
}

// Each call makes a new core object, but the root for named objects is created only when the scene
// has none yet, so a scene's own root is kept.
NuvraEngine::GameObject* MakeCore(const CoreParts& parts)
{
    using Nuvra::Vorpex::NewString;
    NuvraEngine::GameObject* core = NuvraEngine::GameObject::New(NewString(Names::kRegistryObject));
    // The main scene's rank thresholds.
    AchievementManager* ranks = core->AddComponent<AchievementManager>();
    for (int32_t threshold : {2, 5, 9, 14, 20})
        ranks->rankThresholds->Add(threshold);
    DevConsole* console = core->AddComponent<DevConsole>();
    console->SaveProgress = true;
    console->TimeScale = 1.0f;
    EntityRegistry* registry = core->AddComponent<EntityRegistry>();
    // The core serves as its own player spawner object, so a scenario needs no separate one.
    registry->playerSpawnerObject = core;
    if (parts.m_PersistentRoot)
    {
        // As in the main scene: the prefab root wakes first, so the players
        // go under the core and outlive scene loads.
        core->AddComponent<PersistentPrefabRoot>();
        core->AddComponent<PersistentRoot>();
    }
    if (parts.m_FlowController)
        core->AddComponent<GameFlowController>();
    // The registry collects its named objects from this root at start.
    if (!NuvraEngine::Object::op_Implicit(NuvraEngine::GameObject::Find(NewString(Names::kNamedObjectRoot))))
        NuvraEngine::GameObject::New(NewString(Names::kNamedObjectRoot));
    return core;
}

void Trace(const char* format, ...)
{
    // vsnprintf never writes past the buffer: a longer line is cut to 4095 characters and still
    // ends with a terminator.
    char line[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    GetGameTrace().Record(line);
}

std::vector<std::string> ScenarioLog(const ArenaRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Log)
    {
        if (line.rfind("-1 ", 0) != 0)
            lines.push_back(line);
    }
    return lines;
}

std::string Utf8(System::String* text)
{
    // The returned std::string is built before the converted temporary dies, so the pointer from
    // c_str() is still valid when it is copied.
    return text != nullptr ? Nuvra::Vorpex::StringToUtf8(text).c_str() : "<null>";
}

NuvraEngine::GameObject* PlacePrefab(const char* prefab, NuvraEngine::Vector3 at)
{
    auto* source = NuvraEngine::Resources::Load<NuvraEngine::GameObject>(Nuvra::Vorpex::NewString(prefab));
    auto* placed = NuvraEngine::CheckedCast<NuvraEngine::GameObject>(NuvraEngine::Object::Instantiate(source));
    // The position is set on the instantiated copy; the loaded prefab keeps its own, so placing it
    // again starts from the same source.
    placed->get_transform()->set_position(at);
    return placed;
}

ScreenLogList* AddScreenLog(NuvraEngine::GameObject* holder)
{
    using NuvraEngine::GameObject;
    // The entry prefab's shape: a view over a label and an icon sprite; an
    // inactive template, so only its copies count as lines.
    GameObject* prefab = GameObject::New(Nuvra::Vorpex::NewString("Entry Prefab"));
    GameObject* text = GameObject::New(Nuvra::Vorpex::NewString("Text"));
    GameObject* icon = GameObject::New(Nuvra::Vorpex::NewString("Icon"));
    text->get_transform()->set_parent(prefab->get_transform());
    icon->get_transform()->set_parent(prefab->get_transform());
    // Set after the parenting, so (3, 4) is the label's offset from the entry's root, while the
    // icon gets no offset of its own.
    text->get_transform()->set_localPosition(NuvraEngine::Vector3(3.0f, 4.0f, 0.0f));
    auto* view = prefab->AddComponent<ScreenTextEntryView>();
    view->label = text->AddComponent<UILabel>();
    view->label->set_Pivot(Kite::Pivot::Left);
    view->icon = icon->AddComponent<Kite::KiteSprite>();
    prefab->SetActive(false);

    ScreenLogList* list = holder->AddComponent<ScreenLogList>();
    list->anchor = holder->get_transform();
    list->entryPrefab = prefab;
    list->defaultStyle = Nuvra::Vorpex::New<TextEntryStyle>();
    return list;
}

// The root itself is not compared. Each child is tested before its descendants, and those before
// the next sibling: with children A and B, a match below A wins over B itself. A missing name ends
// in null once the whole tree has been searched.
NuvraEngine::Transform* ChildNamed(NuvraEngine::GameObject* root, const char* name)
{
    NuvraEngine::Transform* parent = root->get_transform();
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        NuvraEngine::Transform* child = parent->GetChild(i);
        if (Utf8(child->get_gameObject()->get_name()) == name)
            return child;
        if (NuvraEngine::Transform* below = ChildNamed(child->get_gameObject(), name))
            return below;
    }
    return nullptr;
}

std::string RaisedClassName(const Nuvra::Vorpex::ManagedException& raised)
{
    // The name includes the namespace, as in "System.NullReferenceException", which is the form
    // the expected traces use.
    return raised.GetException()->GetScriptingClass()->FullName();
}
Nuvra::Joyline::ScriptedDeviceSource* StartGameKitWithScriptedPads()
{
    std::ifstream file(NUVRA_GAME_CONTENT "/Resources/Input/Game.joyline");
    std::stringstream text;
    text << file.rdbuf();
    // Static because the kit's device source is set to its address, which must stay valid after
    // this function returns. Each caller gets the same object, must not delete it, and finds it
    // emptied by the assignment below.
    static Nuvra::Joyline::ScriptedDeviceSource pads;
    pads = Nuvra::Joyline::ScriptedDeviceSource();
    Nuvra::Joyline::SetDeviceSource(&pads);
    // The old kit is stopped before the handlers are cleared and the new one starts. The handlers
    // are static fields, so one left from an earlier case could otherwise be called with objects
    // of a scene that is gone.
    Joyline::JoylineKit::Stop();
    Joyline::JoylineKit::controllerConnected = nullptr;
    Joyline::JoylineKit::controllerPreDisconnect = nullptr;
    Joyline::JoylineKit::controllerDisconnected = nullptr;
    Joyline::JoylineKit::Start(Nuvra::Vorpex::NewString(text.str().c_str()));
    return &pads;
}
} // namespace Game::Testing
