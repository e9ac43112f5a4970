#pragma once
// UpgradeOfferView: one upgrade offered on a station's stand. The offer
// panel binds it to an upgrade id; it then shows the upgrade's icon, a
// price tag or an owned tag, the colours of its state and affordability
// from its kind's scheme, selection highlights (one view of all is the
// current one), a new-item marker and a prompt under its buy button.
//
//   view->upgradeId = NewString("relic05"); view->Refresh(false);
//   view->SetSelected(true);            // the previous current view deselects
//   bool paid = view->IsAffordable();   // hearts (> price) for character 3, coins (>= price) else

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class GameObject;
} // namespace NuvraEngine

namespace Kite
{
class KiteAtlas;
class ToolkitRect;
} // namespace Kite

namespace Game
{
class OfferColourScheme;
class OfferSlot;
class OfferWidgets;
class UpgradeCollection;
class UpgradeEffect;
class UpgradeStation;

class UpgradeOfferView : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeOfferView, NuvraEngine::ScriptBehaviour)
public:
    using UpgradeList = System::Collections::Generic::List<UpgradeEffect*>;
    using NameList = System::Collections::Generic::List<System::String*>;
    static constexpr const char* kKind4IconPrefix = "Offer4_";
    static constexpr const char* kKind2IconPrefix = "Offer2_";
    static constexpr const char* kOtherIconPrefix = "Offer3_";
    static constexpr const char* kFallbackSprite = "OfferUnknown";
    static constexpr int32_t kSpecialCharacter = 3;

    void ManagedConstructor() override;
    void Update();

    void Refresh(bool reveal);
    void Hide();
    void SetSelected(bool value);
    void ApplyIcon();
    void ApplyStatus(bool reveal);
    void ApplyColours(int32_t state, bool reveal);
    void Press();
    bool IsOwned();
    static bool IsSpecialCharacter();
    bool IsAffordable();
    bool CanBuy();
    void TintIconOwned();
    void AddMarker();
    void AttachPrompt(NuvraEngine::GameObject* prefab);
    void AttachPromptWithMessage(NuvraEngine::GameObject* prefab, NuvraEngine::GameObject* receiver,
                                 System::String* message);
    void ShowDetails();
    void HideDetails();
    void SyncDetailsFlag();
    static void SetActiveIfChanged(NuvraEngine::GameObject* gameObject, bool active);
    UpgradeStation* GetStation();
    Kite::ToolkitRect* GetPanel();
    NuvraEngine::Collider* CacheCollider();

    UpgradeCollection* get_Collection() { return collection; }
    void set_Collection(UpgradeCollection* value) { collection = value; }
    UpgradeEffect* get_Upgrade() { return upgrade; }
    void set_Upgrade(UpgradeEffect* value) { upgrade = value; }
    Kite::KiteAtlas* get_Atlas() { return atlas; }
    void set_Atlas(Kite::KiteAtlas* value) { atlas = value; }
    System::String* get_IconName() { return iconName; }
    void set_IconName(System::String* value) { iconName = value; }
    OfferColourScheme* get_Scheme() { return scheme; }
    void set_Scheme(OfferColourScheme* value) { scheme = value; }

    // The class's shared state: the details flag, the current view and the
    // icon atlas's sprite names (built on first use).
    static inline bool sharedDetailsFlag = false;
    static inline UpgradeOfferView* currentView = nullptr;
    static inline NameList* spriteNames = nullptr;
    // Back to the start state (a new station, a test).
    static void ResetShared();

    // Serialized, in this order.
    bool showDetails;
    bool drivesDetailsFlag;
    bool isDisabled;
    int32_t upgradeKind;
    System::String* upgradeId;
    OfferWidgets* widgets;
    OfferSlot* slot;
    // Run time.
    UpgradeList* items;
    bool selected;
    UpgradeStation* station;
    NuvraEngine::Collider* collider;
    Kite::ToolkitRect* panel;
    UpgradeCollection* collection;
    UpgradeEffect* upgrade;
    Kite::KiteAtlas* atlas;
    System::String* iconName;
    OfferColourScheme* scheme;

private:
    NuvraEngine::GameObject* AttachPromptObject(NuvraEngine::GameObject* prefab);
};
} // namespace Game
