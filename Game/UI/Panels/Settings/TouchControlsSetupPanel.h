#pragma once
// The touch controls setup: a preview of the two on-screen control sets, a
// switch between the input layer's two touch schemes, a height slider, a
// reset to the defaults, and a confirmation that keeps the layout in the
// touch controls configuration and closes the panel.
//
//   ui->GetOrCreatePanel(NewString("TouchSetup"));   // activation places it and plays its tweens

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class KiteProgressBar;
class KiteTweener;
} // namespace Kite

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class InputController;
class OnScreenControl;
class UILabel;

class TouchControlsSetupPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TouchControlsSetupPanel, NuvraEngine::ScriptBehaviour)
public:
    // Where the panel settles when it opens.
    static constexpr float kOpenX = 775.0f;
    static constexpr float kOpenY = 575.0f;
    static constexpr float kOpenScale = 0.01f;

    void ManagedConstructor() override;
    void Start();
    void OnEnable();
    void OnDisable();

    void UpdateSchemeIndicator();
    void OnSliderChanged();
    void ApplyHeight();
    void ArrangePreviews();
    void ToggleScheme();
    void ResetToDefaults();
    void Open();
    void ClearShown() { shown = false; }
    void PlayTweens(bool forward);
    void OnTweenFinished();
    void OnConfirm();
    Nuvra::Vorpex::ManagedEnumerator ConfirmRoutine();

    // The stored control height for a slider value in a scheme: scheme 0 is
    // bounded above by 1 - clampScheme0, scheme 1 below by clampScheme1.
    float StoredHeight(int32_t scheme, float slider) const;
    // The previews' height: scheme 0 bounded below, scheme 1 above.
    float PreviewHeight(int32_t scheme, float slider) const;
    int32_t CurrentScheme();

    // Serialized, in this order.
    NuvraEngine::GameObject* setOneAnchorOne;
    NuvraEngine::GameObject* setOneAnchorTwo;
    NuvraEngine::GameObject* setTwoAnchorOne;
    NuvraEngine::GameObject* setTwoAnchorTwo;
    float anchorOneYScheme0;
    float anchorTwoYScheme1;
    Kite::KiteProgressBar* heightSlider;
    float defaultSlider;
    float defaultSliderAlt;
    NuvraEngine::Transform* schemePreviewA;
    NuvraEngine::Transform* schemePreviewB;
    UILabel* schemeLabel;
    System::String* schemeTextScheme0;
    System::String* schemeTextScheme1;
    float previewYScheme0;
    float previewYScheme1;
    NuvraEngine::Transform* heightPreviewA;
    NuvraEngine::Transform* heightPreviewB;
    float heightPreviewYScheme0;
    float heightPreviewYScheme1;
    float rangeMinScheme0;
    float rangeMaxScheme0;
    float clampScheme0;
    float rangeMinScheme1;
    float rangeMaxScheme1;
    float clampScheme1;
    NuvraEngine::GameObject* setOneStick;
    NuvraEngine::GameObject* setTwoStick;
    NuvraEngine::GameObject* setOneRow;
    NuvraEngine::GameObject* setTwoRow;
    NuvraEngine::GameObject* heightReference;
    float stickYScheme1;
    float stickYScheme0;
    float rowYScheme0;
    float rowYScheme1;
    Kite::KiteTweener* openTweenA;
    Kite::KiteTweener* openTweenB;
    NuvraEngine::GameObject* previewPrefabOne;
    NuvraEngine::Transform* previewParentOne;
    NuvraEngine::GameObject* previewPrefabTwo;
    NuvraEngine::Transform* previewParentTwo;
    NuvraEngine::GameObject* schemeIndicator;

    // Run time.
    NuvraEngine::GameObject* previewOne;
    NuvraEngine::GameObject* previewTwo;
    InputController* input;
    OnScreenControl* controlOne;
    OnScreenControl* controlTwo;
    bool shown;
    bool destroyOnClose;
    bool deactivateOnClose;

private:
    void PlacePreviews(int32_t scheme);
    void ArrangeSet(NuvraEngine::GameObject* stick, NuvraEngine::GameObject* anchorOne,
                    NuvraEngine::GameObject* anchorTwo, bool schemeZero);
    void PlaceOpen();
    NuvraEngine::GameObject* MakePreview(NuvraEngine::GameObject* prefab, NuvraEngine::Transform* parent);
    void HideControls();
};
} // namespace Game
