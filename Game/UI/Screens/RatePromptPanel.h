#pragma once
// RatePromptPanel: the behaviour of the panel that asks the player to rate
// the game in the store. The UI manager opens the panel by name, finds this
// component and adds its continuation; the panel's two buttons call OnRate
// and OnLater through their click bindings. Rating opens the store page of
// the game flow's `storeAppId`, remembers that the player rated (the UI
// manager never opens the panel again) and closes; later only closes.
//
//   panel->GetComponent<RatePromptPanel>()->AddClosedListener(continuation);

#include "Platform/Vorpex/Delegate.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>
#include <string>

namespace Game
{
// Handlers without arguments, told when the panel closes.
class RatePromptClosed : public System::MulticastDelegate
{
    VORPEX_CLASS(RatePromptClosed, System::MulticastDelegate)
public:
    void Invoke() { DynamicInvoke(nullptr); }
};

class RatePromptPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RatePromptPanel, NuvraEngine::ScriptBehaviour)
public:
    // From this system version on, the store takes the concatenated address.
    static constexpr int32_t kConcatenatedFromVersion = 8;
    // Where the application number goes in the address format.
    static constexpr const char* kIdPlaceholder = "{id}";

    void ManagedConstructor() override;

    void AddClosedListener(RatePromptClosed* callback);
    void OnRate();
    void OnLater();

    // The store page for a system major version and an application number,
    // or "" when the number is not a plain decimal number (a setting that
    // must not steer the address anywhere else).
    std::string RatingAddress(int32_t version, System::String* appId);

    // The one listener every panel starts with; it does nothing.
    static void DoNothing() {}
    static RatePromptClosed* SharedEmptyListener();

    // Serialized: the address below version 8 (the number replaces
    // kIdPlaceholder), and the two parts around the number from version 8 on.
    System::String* addressFormat;
    System::String* addressHead;
    System::String* addressTail;

    // Run time: the closed callback, the shared empty listener first.
    RatePromptClosed* closed;

private:
    void Close();
};
} // namespace Game
