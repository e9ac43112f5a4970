/*
 * Builds the screen log's text lines and ages them until they are finished. The three creation
 * methods share Make, which clones the prefab, fills its label and remembers the current flow
 * state; each then sets the position itself, as Make leaves it open. Update is meant to run once
 * per frame, and its true result tells the owner to drop the entry, whose object is gone or being
 * destroyed by then.
 */
#include "Game/Orchestration/Debug/ScreenLogEntry.h"

#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
// Gives null when there is no flow controller, so entries can be made and updated without one:
// null compared with null counts as no change.
GameState* CurrentPhase()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Obj<GameFlowController>(flow) ? flow->get_CurrentState() : nullptr;
}
} // namespace

// Opaque white is the starting colour, so a style that sets none still gives a readable label.
void ScreenLogStyle::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    colour = NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

// The style may be null, but the list may not, since its prefab and anchor are read directly. The
// caller must set the local position afterwards.
ScreenLogEntry* ScreenLogEntry::Make(ScreenLogList* list, ScreenLogStyle* style, System::String* text)
{
    auto* entry = Nuvra::Vorpex::New<ScreenLogEntry>();
    entry->style = style;
    entry->phase = CurrentPhase();
    // The prefab's copy when the list has one; a bare object otherwise (the
    // line is then only its name, as in tests and data without the prefab).
    GameObject* prefab = list->entryPrefab;
    GameObject* object = Obj<GameObject>(prefab) ? static_cast<GameObject*>(NuvraEngine::Object::Instantiate(prefab))
                                                 : GameObject::New(text);
    object->set_name(text);
    // Parenting keeps the world pose; under a scaled interface root that
    // would blow the entry up, so it takes the anchor's own scale instead.
    NuvraEngine::Transform* placed = object->get_transform();
    placed->set_parent(Obj<NuvraEngine::Transform>(list->anchor).Get());
    placed->set_localRotation(NuvraEngine::Quaternion::get_identity());
    placed->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    entry->entryObject = object;

    // Null text is shown as empty. The style's extra text is appended without a separator: "+3"
    // with " gold" reads "+3 gold".
    std::string shown = text != nullptr ? Nuvra::Vorpex::StringToUtf8(text).c_str() : "";
    if (style != nullptr && style->extraText != nullptr)
        shown += Nuvra::Vorpex::StringToUtf8(style->extraText).c_str();
    // The search includes inactive children, so a label that is switched off in the prefab is
    // filled as well. An object without a label is left with its name only.
    if (UILabel* label = object->GetComponentInChildren<UILabel>(true))
    {
        label->SetText(Nuvra::Vorpex::NewString(shown.c_str()));
        if (style != nullptr)
            label->set_color(style->colour);
    }
    return entry;
}

ScreenLogEntry* ScreenLogEntry::Create(ScreenLogList* list, ScreenLogStyle* style, System::String* text)
{
    ScreenLogEntry* entry = Make(list, style, text);
    entry->entryObject->get_transform()->set_localPosition(style != nullptr ? style->position : Vector3());
    return entry;
}

// Make first sizes the entry under the anchor, and moving it to the new parent keeps that world
// size. The position is set last, because changing the parent rewrites the local position.
ScreenLogEntry* ScreenLogEntry::CreateUnder(ScreenLogList* list, ScreenLogStyle* style, GameObject* parent, System::String* text)
{
    ScreenLogEntry* entry = Make(list, style, text);
    NuvraEngine::Transform* placed = entry->entryObject->get_transform();
    placed->set_parent(Obj<GameObject>(parent)->get_transform());
    placed->set_localPosition(Vector3());
    return entry;
}

ScreenLogEntry* ScreenLogEntry::CreateAt(ScreenLogList* list, ScreenLogStyle* style, System::String* text, float x, float y,
                                         float z)
{
    ScreenLogEntry* entry = Make(list, style, text);
    entry->entryObject->get_transform()->set_localPosition(Vector3(x, y, z));
    return entry;
}

// Adds to the current local position, so repeated moves accumulate; depth is unchanged. Once the
// object is gone the call does nothing.
void ScreenLogEntry::Move(float dx, float dy)
{
    if (!Obj<GameObject>(entryObject))
        return;
    NuvraEngine::Transform* placed = entryObject->get_transform();
    placed->set_localPosition(placed->get_localPosition() + Vector3(dx, dy, 0.0f));
}

bool ScreenLogEntry::Update()
{
    // The object may have been destroyed from elsewhere, for example along with its parent. The
    // entry then counts as finished, and nothing below touches the object.
    if (!Obj<GameObject>(entryObject))
        return true;
    // The lifetime counts real time, so a notice shown while the game is
    // paused still goes; the drift follows game time and stops with it.
    timer += NuvraEngine::Time::get_unscaledDeltaTime();
    if (style != nullptr)
    {
        NuvraEngine::Transform* placed = entryObject->get_transform();
        placed->set_localPosition(placed->get_localPosition() + style->velocity * NuvraEngine::Time::get_deltaTime());
    }
    // An entry without a style, or with duration 0, does not time out. With duration 2 and frames
    // of 0.5 seconds, the fourth update brings the timer to 2.0 and ends it.
    const bool timedOut = style != nullptr && style->duration != 0.0f && timer >= style->duration;
    // States are compared by identity, so any other state object ends the entry, even one of the
    // same kind. This also ends entries that have no time limit.
    if (!timedOut && CurrentPhase() == phase)
        return false;
    NuvraEngine::Object::Destroy(entryObject);
    return true;
}
} // namespace Game

// Registers the style's six fields by name; a field added to the class needs its own line here to
// be registered too. The entry class registers none.
VORPEX_BEGIN_CLASS(Game::ScreenLogStyle, "Game", "ScreenLogStyle", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(styleId, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(velocity, kFieldPublic)
    VORPEX_FIELD(position, kFieldPublic)
    VORPEX_FIELD(extraText, kFieldPublic)
    VORPEX_FIELD(colour, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ScreenLogEntry, "Game", "ScreenLogEntry", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
