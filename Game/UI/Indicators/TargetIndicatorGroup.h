#pragma once
// TargetIndicatorGroup: the tracked targets of one kind and the widgets
// that show them (widget i shows target i). Enabled groups count down and
// refresh every refresh interval, or on the frame after a change: gone
// targets are dropped, the nearest ones to the player kept when there are
// more than the group may show, and widgets taken from or given back to
// the manager's pool until there is one per shown target.
//
//   group->Add(enemyObject);   // countdown 0: the next frame refreshes
//   group->Show();             // refused in game mode 1 unless shownInModeOne

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class TargetIndicator;
class TargetIndicatorManager;

class TargetIndicatorGroup : public System::Object
{
    VORPEX_CLASS(TargetIndicatorGroup, System::Object)
public:
    using TargetList = System::Collections::Generic::List<NuvraEngine::GameObject*>;
    using IndicatorList = System::Collections::Generic::List<TargetIndicator*>;

    void ManagedConstructor() override;

    void Add(NuvraEngine::GameObject* target);
    // The first occurrence; the countdown is reset only when one was found.
    void Remove(NuvraEngine::GameObject* target);
    void Show();
    // Disables the group and gives every widget back to the manager's pool.
    void Hide(TargetIndicatorManager* manager);
    void Clear(TargetIndicatorManager* manager);
    void ApplyDefault(TargetIndicatorManager* manager);
    TargetIndicator* FindIndicator(NuvraEngine::GameObject* target);
    // One frame of the group: counts down, and on a refresh frame re-sorts
    // and re-binds (see the class comment).
    void Refresh(TargetIndicatorManager* manager);

    // Serialized settings, in this order.
    int32_t kind;
    int32_t maximumShown;
    bool shownByDefault;
    bool shownInModeOne;
    // Run time.
    int32_t countdown;
    bool enabled;
    TargetList* targets;
    IndicatorList* indicators;

private:
    // The lists of a group restored from content were not made by its constructor.
    void EnsureLists();
};
} // namespace Game
