#pragma once
// CardShowcase: a menu's decorative row of room cards. On start it deals a
// random record for each card view (the first a start card, the third an
// upgrade card outside game modes other than 0), textures each view's face
// from the level, kind and frame texture lists and its back from the level
// list, and scales the row by the current level. Its entry points play the
// row and show, detach and hide an extra object on timed steps.
//
//   showcase->Begin();   // start sound, the row plays, then ShowExtra
//
// Textures are found by their object names ("CardFloor2", "CardCombat1" ...);
// a name missing from its list leaves the material's texture empty.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class GameObject;
class Renderer;
class Texture;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class RoomData;

// One card of the row: its face (three materials: level, kind, frame) and
// its back.
class CardShowcaseView : public System::Object
{
    VORPEX_CLASS(CardShowcaseView, System::Object)
public:
    NuvraEngine::Renderer* faceRenderer;
    NuvraEngine::Renderer* backRenderer;
};

class CardShowcase : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CardShowcase, NuvraEngine::ScriptBehaviour)
public:
    using TextureList = System::Collections::Generic::List<NuvraEngine::Texture*>;

    static constexpr const char* kStartSound = "UiConfirm";
    static constexpr const char* kLevelPrefix = "CardFloor";
    static constexpr const char* kBackPrefix = "CardBack";
    static constexpr const char* kLockedPrefix = "CardMarked";
    static constexpr const char* kUpgradeKind = "CardAdded";
    static constexpr const char* kStartFrame = "CardTierMarked";
    static constexpr const char* kModifierFrame = "CardLock";
    static constexpr float kExtraStepDelay = 0.2f;

    void ManagedConstructor() override;
    void Start() { Build(); }
    void Build();
    void ApplyCard(RoomData* record, int32_t index);
    void ApplyLevelScale();
    void Begin();
    void ShowExtra();
    void DetachExtra();
    void HideExtra();
    void Deactivate();

    void ApplyFaceTextures(NuvraEngine::Renderer* renderer, RoomData* record);
    void ApplyBackTexture(NuvraEngine::Renderer* renderer, RoomData* record);
    NuvraEngine::Texture* LevelTexture(RoomData* record);
    NuvraEngine::Texture* KindTexture(RoomData* record);
    NuvraEngine::Texture* FrameTexture(RoomData* record);
    NuvraEngine::Texture* ModifierTexture(RoomData* record);
    static NuvraEngine::Texture* FindTexture(const char* name, TextureList* list);
    // The row's scale for a level: 3.5 for level 1, 3.3 for 2 and 3, else 2.925.
    static float LevelScale(int32_t level);

    NuvraEngine::Transform* scaleTarget;
    NuvraEngine::Animator* animator;
    System::Collections::Generic::List<CardShowcaseView*>* cardViews;
    TextureList* levelTextures;
    TextureList* kindTextures;
    TextureList* frameTextures;
    NuvraEngine::Texture* defaultTexture;
    NuvraEngine::GameObject* extraObject;
    float invokeDelay;

private:
    static bool BetweenLevels();
};
} // namespace Game
