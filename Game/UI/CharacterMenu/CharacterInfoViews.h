#pragma once
// The parts of the character info panel: a power preview (the power's 3D
// model under a spawn point with the preview's two materials, its name and
// level pips), the character's three figures, and a list of description
// lines read from numbered localisation keys until the first gap.
//
//   preview->Show(character, NewString("Volley"));   // model, pips, texts
//   lines->Show(character);                           // keys ..._0, _1, ... up to a gap

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace System
{
class String;
} // namespace System

namespace NuvraEngine
{
class GameObject;
class Material;
class Transform;
} // namespace NuvraEngine

namespace Kite
{
class KiteLayout;
}

namespace Game
{
class UILabel;

class Power : public System::Object
{
    VORPEX_CLASS(Power, System::Object)
public:
    System::String* powerName;
    System::String* labelKey;
    NuvraEngine::GameObject* mesh;
};

class PowerPreview : public System::Object
{
    VORPEX_CLASS(PowerPreview, System::Object)
public:
    // The layer the preview models are drawn on.
    static constexpr const char* kModelLayer = "UI";

    void Show(int32_t character, System::String* powerName);
    void ShowModel(System::String* powerName);

    bool useFormatA;
    System::Collections::Generic::List<Power*>* powers;
    NuvraEngine::Material* material0;
    NuvraEngine::Material* material1;
    Kite::KiteLayout* layoutWidget;
    NuvraEngine::Transform* spawnPoint;
    NuvraEngine::GameObject* instance;
    Kite::KiteLayout* pipLayout;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* pips;
    UILabel* nameLabel;
    UILabel* levelLabel;

private:
    void Place(Power* power);
};

class CharacterFiguresView : public System::Object
{
    VORPEX_CLASS(CharacterFiguresView, System::Object)
public:
    void Show(int32_t character);

    UILabel* stat1Label;
    UILabel* stat2Label;
    UILabel* stat3Label;
};

class DescriptionLinesView : public System::Object
{
    VORPEX_CLASS(DescriptionLinesView, System::Object)
public:
    static constexpr const char* kLinePrefix = "CharacterMenu/Line";
    static constexpr const char* kLineSeparator = "_";
    static constexpr const char* kSingleKey = "CharacterMenu/Summary";

    void Show(int32_t character);

    bool singleKeyMode;
    UILabel* textLabel;
    NuvraEngine::GameObject* moreObject;
};
} // namespace Game
