#pragma once
// UiNotice: one upgrade notice the UI manager queues for the notice display:
// the upgrade collection's kind (2, 3 or 4) or 5 for a player stat boost,
// the upgrade's id (or the boost's fixed id), a text (empty for upgrades,
// the boost's value or type for kind 5) and the acquisition's two flags.
// Removals carry both flags false.
//
//   ui->ShowUpgradeNotice(3, id, NewString(""), false, true);
//   UiNotice* oldest = ui->TakeAcquiredNotice();   // null once empty

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class UiNotice : public System::Object
{
    VORPEX_CLASS(UiNotice, System::Object)
public:
    static UiNotice* New(int32_t kind, System::String* id, System::String* text, bool flagA, bool flagB);

    int32_t kind;
    System::String* id;
    System::String* text;
    bool flagA;
    bool flagB;
};

// The manager's notices-reset event: handlers without arguments.
class UiNoticesResetEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(UiNoticesResetEvent, System::MulticastDelegate)
public:
    // Every handler in the order of addition; an exception ends the chain.
    void Invoke() { DynamicInvoke(nullptr); }
};
} // namespace Game
