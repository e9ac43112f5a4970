#pragma once
// ObjectiveProgressView: one progress display of an objective entry, a
// serialized record of widgets. Counter objectives show a counter with a
// unit; the others show current and target values in the root group. The
// layout belongs to the main display only.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteLayout;
}

namespace Game
{
class UILabel;

class ObjectiveProgressView : public System::Object
{
    VORPEX_CLASS(ObjectiveProgressView, System::Object)
public:
    NuvraEngine::GameObject* root;
    UILabel* currentLabel;
    UILabel* targetLabel;
    UILabel* counterLabel;
    UILabel* unitLabel;
    Kite::KiteLayout* layout;
};
} // namespace Game
