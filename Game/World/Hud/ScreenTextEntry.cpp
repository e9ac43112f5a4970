/*
 * Builds a line of text from the screen log's prefab, styles it, places it and ages it until it
 * ends. Create and the two CreateAt forms all go through Make and Setup, and differ only in where
 * they put the finished view. Setup stores the style and the location mode of that moment, and
 * Tick later measures the line against both. The owner must call Tick once a frame and let go of
 * the entry when it answers true.
 */
#include "Game/World/Hud/ScreenTextEntry.h"

#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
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
// The label's alignment once styled: centred.
constexpr int32_t kCentredAlignment = 2;

// Asks the engine's own truth test instead of comparing the pointer with null; the engine objects
// used below pass through it first.
bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// Turns null into an empty string, so callers can join or test the result without a null check of
// their own.
std::string Text(System::String* text)
{
    return text != nullptr ? Nuvra::Vorpex::StringToUtf8(text).c_str() : "";
}

// Returns false so that Setup can log and leave in one statement.
bool Fail(const char* what)
{
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString((std::string("Screen text entry: ") + what).c_str()));
    return false;
}
} // namespace

void TextEntryStyle::ManagedConstructor()
{
    // The base constructor runs first, then the scales start at 1, the sprite's unscaled size. A
    // scale of 0 would shrink the icon to nothing.
    System::Object::ManagedConstructor();
    iconScale = 1.0f;
    iconScaleMode1 = 1.0f;
}

void TextEntryScales::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    iconScale = 1.0f;
    iconScaleMode1 = 1.0f;
}

void TextEntryIconScales::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    iconScale = 1.0f;
    iconScaleMode1 = 1.0f;
}

// The 0 for a missing state is the same number as a real mode 0. A line made before there is a
// state therefore stores 0, and ends at the first Tick that finds a state in mode 1.
int32_t ScreenTextEntry::CurrentMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = Alive(flow) ? flow->get_CurrentState() : nullptr;
    return state != nullptr ? state->locationMode : 0;
}

// The checks that need no new object come first, so those failures leave the scene as it was. A
// true result promises the callers a live view with a label, which is why they use the view
// unchecked.
bool ScreenTextEntry::Setup(GameObject* parent, TextEntryStyle* entryStyle, System::String* text)
{
    ScreenLogList* list = ScreenLogList::get_Instance();
    if (!Alive(list))
        return Fail("no screen log in the scene");
    if (entryStyle == nullptr)
        return Fail("no style");
    if (!Alive(parent))
        return Fail("no parent");
    if (!Alive(list->entryPrefab))
        return Fail("the screen log has no entry prefab");
    style = entryStyle;
    mode = CurrentMode();

    GameObject* object = Kite::KiteTools::AddChild(parent, list->entryPrefab);
    ScreenTextEntryView* found = Alive(object) ? object->GetComponent<ScreenTextEntryView>() : nullptr;
    // The view and its label are required. The icon is optional, so it is tested again wherever it
    // is used.
    if (!Alive(found) || !Alive(found->label))
    {
        // The child already hangs in the scene at this point, so it has to be destroyed or a blank
        // entry would stay behind under the parent.
        if (Alive(object))
            NuvraEngine::Object::Destroy(object);
        return Fail("the entry prefab has no view with a label");
    }
    view = found;
    // The object carries its text as its name, with an empty name standing in for a null text.
    object->set_name(text != nullptr ? text : Nuvra::Vorpex::NewString(""));
    UILabel* label = view->label;
    label->SetText(text);

    const bool hasIcon = !Text(style->iconName).empty();
    if (!hasIcon)
    {
        if (Alive(view->icon))
            view->icon->get_gameObject()->SetActive(false);
        // This replaces the plain text set above: "+3" with the suffix "gold" becomes "+3 gold".
        // With an icon the suffix is not shown.
        label->SetText(Nuvra::Vorpex::NewString((Text(text) + kSuffixSeparator + Text(style->suffix)).c_str()));
        // With no icon beside it, the label is centred on the entry's own origin.
        label->set_Pivot(Kite::Pivot::Center);
        label->get_transform()->set_localPosition(Vector3());
    }

    label->set_ambiguousFont(style->font);
    label->SetFontSize(style->fontSize);
    label->SetIntSetting(style->labelSetting);
    label->set_color(style->color);
    label->set_effectStyle(style->effectStyle);
    label->set_effectColor(style->effectColor);
    label->set_effectDistance(style->effectDistance);
    label->set_alignment(kCentredAlignment);

    if (Alive(view->icon))
    {
        Kite::KiteSprite* icon = view->icon;
        icon->set_SpriteName(style->iconName);
        // The scale is chosen once and needs no update, because Tick ends the line when the mode
        // changes. In mode 1 with iconScaleMode1 at 0.5, the icon is drawn at half size on all
        // three axes.
        const float scale = mode == 1 ? style->iconScaleMode1 : style->iconScale;
        icon->get_transform()->set_localScale(Vector3(scale, scale, scale));
        icon->Refresh();
    }

    if (style->enableExtra)
    {
        // A prefab whose label has no tweener is not an error; the line just goes without it.
        if (Kite::KiteTweener* extra = label->get_gameObject()->GetComponent<Kite::KiteTweener>(); Alive(extra))
            extra->set_enabled(true);
    }
    return true;
}

// Shared by the three public creators. An entry whose Setup failed is dropped here, so they
// receive either a complete entry or null.
ScreenTextEntry* ScreenTextEntry::Make(GameObject* parent, TextEntryStyle* entryStyle, System::String* text)
{
    auto* entry = Nuvra::Vorpex::New<ScreenTextEntry>();
    return entry->Setup(parent, entryStyle, text) ? entry : nullptr;
}

ScreenTextEntry* ScreenTextEntry::Create(GameObject* parent, TextEntryStyle* entryStyle, System::String* text)
{
    ScreenTextEntry* entry = Make(parent, entryStyle, text);
    if (entry == nullptr)
        return nullptr;
    // The state is read again because CurrentMode answers 0 both for no state and for mode 0, and
    // the two are placed differently. A state in mode 0 or 1 uses the start position; mode 2 or no
    // state uses the origin.
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = Alive(flow) ? flow->get_CurrentState() : nullptr;
    const NuvraEngine::Vector2 start = entryStyle->startPosition;
    entry->view->get_transform()->set_localPosition(state != nullptr && state->locationMode != 2
                                                         ? Vector3(start.x, start.y, 0.0f)
                                                         : Vector3());
    return entry;
}

ScreenTextEntry* ScreenTextEntry::CreateAt(GameObject* parent, TextEntryStyle* entryStyle,
                                           NuvraEngine::Transform* anchor, System::String* text)
{
    // Tested before Make, so a missing anchor does not leave a finished line in the scene without
    // a place.
    if (!Alive(anchor))
    {
        Fail("no anchor");
        return nullptr;
    }
    ScreenTextEntry* entry = Make(parent, entryStyle, text);
    if (entry == nullptr)
        return nullptr;
    NuvraEngine::Transform* placed = entry->view->get_transform();
    // The parent has to change first, since a local position is measured from the current parent.
    // Zeroed earlier, it would be the old parent's origin.
    placed->set_parent(anchor);
    placed->set_localPosition(Vector3());
    return entry;
}

ScreenTextEntry* ScreenTextEntry::CreateAt(GameObject* parent, TextEntryStyle* entryStyle, System::String* text,
                                           float x, float y, float z)
{
    ScreenTextEntry* entry = Make(parent, entryStyle, text);
    if (entry != nullptr)
        entry->view->get_transform()->set_localPosition(Vector3(x, y, z));
    return entry;
}

// Shifts the line from where it is now, so repeated calls add up and z is kept: (10, 20, 5) moved
// by (3, -4) becomes (13, 16, 5). A line whose view is gone is left alone.
void ScreenTextEntry::Offset(float dx, float dy)
{
    if (!Alive(view))
        return;
    NuvraEngine::Transform* placed = view->get_transform();
    placed->set_localPosition(placed->get_localPosition() + Vector3(dx, dy, 0.0f));
}

bool ScreenTextEntry::Tick()
{
    // A view destroyed from elsewhere counts as ended, so the owner drops the entry instead of
    // keeping it forever.
    if (!Alive(view))
        return true;
    // The lifetime counts real time, so a line shown while the game is
    // paused still goes; the drift follows game time and stops with it.
    age += NuvraEngine::Time::get_unscaledDeltaTime();
    // The style is read afresh each frame, so a change to it also reaches lines already on screen.
    // With direction (0, 1, 0), speed 0.5 and a frame of 0.02 seconds, the line moves 0.01 units.
    if (style->drift)
        view->get_transform()->Translate(style->driftDirection * style->driftSpeed * NuvraEngine::Time::get_deltaTime());
    // The zero test comes first because an age is at or above 0 from the start and would end the
    // line at once. With a lifetime of 2, an age of 1.99 plus a frame of 0.02 gives 2.01 and ends
    // it.
    const bool timedOut = style->lifetime != 0.0f && age >= style->lifetime;
    if (!timedOut && CurrentMode() == mode)
        return false;
    // The view sits on the root of the prefab copy, so destroying its object removes the label and
    // icon as well.
    NuvraEngine::Object::Destroy(view->get_gameObject());
    return true;
}

// Ends the line early, whatever its age or mode. The answer is true even if the view was already
// gone, matching what Tick reports for an ended line.
bool ScreenTextEntry::Destroy()
{
    if (Alive(view))
        NuvraEngine::Object::Destroy(view->get_gameObject());
    return true;
}
} // namespace Game

// The fields are listed in the order in which the class declares them. A field added to the class
// needs its own entry here to be registered.
VORPEX_BEGIN_CLASS(Game::TextEntryStyle, "Game", "TextEntryStyle", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(suffix, kFieldPublic)
    VORPEX_FIELD(font, kFieldPublic)
    VORPEX_FIELD(fontSize, kFieldPublic)
    VORPEX_FIELD(labelSetting, kFieldPublic)
    VORPEX_FIELD(color, kFieldPublic)
    VORPEX_FIELD(effectStyle, kFieldPublic)
    VORPEX_FIELD(effectColor, kFieldPublic)
    VORPEX_FIELD(effectDistance, kFieldPublic)
    VORPEX_FIELD(startPosition, kFieldPublic)
    VORPEX_FIELD(lifetime, kFieldPublic)
    VORPEX_FIELD(enableExtra, kFieldPublic)
    VORPEX_FIELD(drift, kFieldPublic)
    VORPEX_FIELD(driftDirection, kFieldPublic)
    VORPEX_FIELD(driftSpeed, kFieldPublic)
    VORPEX_FIELD(iconName, kFieldPublic)
    VORPEX_FIELD(iconScale, kFieldPublic)
    VORPEX_FIELD(iconScaleMode1, kFieldPublic)
    VORPEX_FIELD(styleId, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TextEntryScales, "Game", "TextEntryScales", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(iconScale, kFieldPublic)
    VORPEX_FIELD(iconScaleMode1, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TextEntryIconScales, "Game", "TextEntryIconScales", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(iconScale, kFieldPublic)
    VORPEX_FIELD(iconScaleMode1, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ScreenTextEntryView, "Game", "ScreenTextEntryView", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(icon, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ScreenTextEntry, "Game", "ScreenTextEntry", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(get_View)
    VORPEX_METHOD(set_View)
    VORPEX_METHOD(Offset)
    VORPEX_METHOD(Tick)
    VORPEX_METHOD(Destroy)
VORPEX_END_CLASS()
