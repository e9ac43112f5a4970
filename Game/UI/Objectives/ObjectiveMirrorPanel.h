#pragma once
// ObjectiveMirrorPanel: a copy of the objectives panel's current objectives
// inside another screen. Each activation binds the mirror's own entries,
// as mirror entries without owner, to the objectives the panel's entries
// hold, with their completed and failed states; entries left without an
// objective are destroyed for good, so the mirror never grows back. The
// mirror hides itself where objectives are not in play.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

namespace Kite
{
class KiteLayout;
}

namespace Game
{
class ObjectiveEntry;

class ObjectiveMirrorPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ObjectiveMirrorPanel, NuvraEngine::ScriptBehaviour)
public:
    using EntryList = System::Collections::Generic::List<ObjectiveEntry*>;
    static constexpr int32_t kEntryCapacity = 3;
    // From this objective rank on the mirror is not shown.
    static constexpr int32_t kHiddenFromRank = 13;

    void ManagedConstructor() override;
    void OnEnable();
    void Start();

    // Serialized, in this order.
    EntryList* entries;
    Kite::KiteLayout* layout;
};
} // namespace Game
