/*
 * Ties the input kit's life to one scene component. Awake claims the static running slot and
 * starts the kit, Update drives the frame's evaluation, and OnDestroy frees the slot and stops the
 * kit. Update and OnDestroy act only for the instance in the slot, so destroying a manager that
 * was turned away leaves the kit running.
 */
#include "Kits/Joyline/JoylineManager.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Joyline
{
JoylineManager* JoylineManager::running;

void JoylineManager::Awake()
{
    // Both conditions must hold, so a slot still set while the kit is not ready does not keep a
    // new manager out.
    if (running != nullptr && JoylineKit::get_isReady())
    {
        WarningString("Input kit: a second manager was ignored; the kit runs already");
        return;
    }
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    running = this;
    NuvraEngine::TextAsset* data = inputData;
    if (!NuvraEngine::Object::op_Implicit(data) && inputDataResource != nullptr)
        data = NuvraEngine::Resources::Load<NuvraEngine::TextAsset>(inputDataResource);
    System::String* text = NuvraEngine::Object::op_Implicit(data) ? data->get_text() : nullptr;
    // Only a warning: the null text still goes to Start, so the kit becomes ready.
    if (text == nullptr)
        WarningString("Input kit: the manager has no input data; the kit starts without actions");
    JoylineKit::Start(text);
}

void JoylineManager::Update()
{
    if (running == this)
        JoylineKit::EnsureEvaluated();
}

void JoylineManager::OnDestroy()
{
    if (running != this)
        return;
    running = nullptr;
    JoylineKit::Stop();
}
} // namespace Joyline

VORPEX_BEGIN_CLASS(Joyline::JoylineManager, "Joyline", "JoylineManager", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(inputData, kFieldPublic)
    VORPEX_FIELD(inputDataResource, kFieldPublic)
    VORPEX_FIELD(running, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
