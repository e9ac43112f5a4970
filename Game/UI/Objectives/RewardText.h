#pragma once
// RewardText: the four lines that describe the next rank reward on the
// objectives summary (header, title, description and the points still
// missing). A plain record, all four empty when created; the summary makes
// a new one each time it describes the reward again.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace System
{
class String;
}

namespace Game
{
class RewardText : public System::Object
{
    VORPEX_CLASS(RewardText, System::Object)
public:
    void ManagedConstructor() override;
    static RewardText* Create();

    System::String* header;
    System::String* title;
    System::String* description;
    System::String* remaining;
};
} // namespace Game
