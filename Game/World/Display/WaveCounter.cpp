/*
 * Keeps two numbers and writes them as one text into a label, with a frame shown and hidden
 * alongside it. Show starts a new total from a count of zero and Advance raises the count; both
 * make the counter visible and then rewrite the text. Hide changes visibility alone, so the
 * numbers survive it and a later Advance carries on from them.
 */
#include "Game/World/Display/WaveCounter.h"

#include "Game/Core/GameNames.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Toolkit/UILabel.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
WaveCounter* WaveCounter::Open()
{
    NuvraEngine::GameObject* panel = GetUiServices().GetOrCreatePanelObject(Nuvra::Vorpex::NewString(Names::kWaveCounterPanel));
    if (!NuvraEngine::Object::op_Implicit(panel))
        return nullptr;
    WaveCounter* counter = panel->GetComponentInChildren<WaveCounter>(true);
    // An object that fails the engine's test comes back as a plain null, so callers need only
    // compare the pointer.
    return NuvraEngine::Object::op_Implicit(counter) ? counter : nullptr;
}

void WaveCounter::SetVisible(bool visible)
{
    // Frame and label are tested apart, so a counter with only one of them still works.
    if (NuvraEngine::Object::op_Implicit(frame))
        frame->get_gameObject()->SetActive(visible);
    if (NuvraEngine::Object::op_Implicit(label))
        label->get_gameObject()->SetActive(visible);
}

void WaveCounter::Show(int32_t groups)
{
    SetVisible(true);
    total = groups;
    count = 0;
    ShowText();
}

void WaveCounter::Advance()
{
    // Raised before ShowText reads it, so the text includes the group just cleared.
    ++count;
    SetVisible(true);
    ShowText();
}

void WaveCounter::Hide() { SetVisible(false); }

void WaveCounter::ShowText()
{
    // Built outside the label test because the log line below uses it even when there is no label.
    const std::string text = std::to_string(count) + Names::kWaveCounterSeparator + std::to_string(total);
    if (NuvraEngine::Object::op_Implicit(label))
        label->SetText(Nuvra::Vorpex::NewString(text.c_str()));
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(("Wave counter: " + text).c_str()));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::WaveCounter, "Game", "WaveCounter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(frame, kFieldPublic)
    VORPEX_FIELD(total, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(count, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Open)
    VORPEX_METHOD(Show)
    VORPEX_METHOD(Advance)
    VORPEX_METHOD(Hide)
    VORPEX_METHOD(SetVisible)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(get_Total)
    VORPEX_METHOD(set_Total)
    VORPEX_METHOD(get_Count)
    VORPEX_METHOD(set_Count)
VORPEX_END_CLASS()
