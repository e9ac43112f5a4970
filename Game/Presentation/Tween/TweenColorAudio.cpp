// The colour, audio and one-shot sound kinds: the colour of a GUI texture,
// a GUI text's material, every material of a renderer or a light; the
// volume and pitch of an audio source; a clip played once and timed.

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Audio/AudioClasses.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/GUI/GUIElement.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Text/Font.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using namespace TweenArgRead;
using NuvraEngine::Color;
using NuvraEngine::Vector2;

// Each channel, alpha included, goes through the curve on its own with the same t.
Color Eased(EaseCurveFunction curve, Color from, Color to, float t)
{
    return Color(curve(from.r, to.r, t), curve(from.g, to.g, t), curve(from.b, to.b, t), curve(from.a, to.a, t));
}

// Leaves the looked-up component in found and tells whether it is usable. The engine's own object
// test decides, not a comparison with null, so found may be used only after a true result.
template <class T>
bool Has(NuvraEngine::Component* self, T*& found)
{
    found = self->GetComponent<T>();
    return NuvraEngine::Object::op_Implicit(found);
}
} // namespace

// Fills colorTargets with rows of three colours: from, to and the current step. From and to both
// start as the colour shown now, so whatever the table leaves out stays as it is. The first holder
// found wins, and UpdateColorTo must search in the same order, or it would write the row to
// another holder.
void TweenEngine::SetupColorTo()
{
    NuvraEngine::GUITexture* texture = nullptr;
    NuvraEngine::GUIText* text = nullptr;
    NuvraEngine::Renderer* renderer = nullptr;
    NuvraEngine::Light* light = nullptr;
    System::String* property = NewString(kTweenColorPropertyNames[colorProperty]);
    if (Has(this, texture))
    {
        colorTargets = Nuvra::Vorpex::NewArray<Color>(3);
        (*colorTargets)[0] = (*colorTargets)[1] = texture->get_color();
    }
    else if (Has(this, text))
    {
        colorTargets = Nuvra::Vorpex::NewArray<Color>(3);
        (*colorTargets)[0] = (*colorTargets)[1] = text->get_material()->get_color();
    }
    else if (Has(this, renderer))
    {
        System::ArrayOf<NuvraEngine::Material*>* materials = renderer->get_materials();
        // One row for each material: with two materials the array has 6 entries, and the second
        // material has its from at 3, its to at 4 and its step at 5.
        colorTargets = Nuvra::Vorpex::NewArray<Color>(3 * materials->GetLength());
        for (int32_t r = 0; r < materials->GetLength(); ++r)
            (*colorTargets)[3 * r] = (*colorTargets)[3 * r + 1] = (*materials)[r]->GetColor(property);
    }
    else if (Has(this, light))
    {
        colorTargets = Nuvra::Vorpex::NewArray<Color>(3);
        (*colorTargets)[0] = (*colorTargets)[1] = light->get_color();
    }
    else
    {
        // No holder: one row of transparent black that nothing writes.
        colorTargets = Nuvra::Vorpex::NewArray<Color>(3);
    }
    const int32_t rows = colorTargets->GetLength() / 3;
    const int32_t colorIndex = arguments->IndexOfText(TweenArgKey::Color);
    for (int32_t r = 0; r < rows; ++r)
    {
        Color& to = (*colorTargets)[3 * r + 1];
        // A whole colour entry hides the single channel entries. Without it, a channel that has no
        // entry keeps its from value: from (1, 1, 1, 1) with only Red 0 gives to (0, 1, 1, 1).
        if (colorIndex >= 0)
        {
            to = Unbox<Color>(arguments->ValueAt(colorIndex));
        }
        else
        {
            ReadFloatEntry(arguments, TweenArgKey::Red, to.r);
            ReadFloatEntry(arguments, TweenArgKey::Green, to.g);
            ReadFloatEntry(arguments, TweenArgKey::Blue, to.b);
            ReadFloatEntry(arguments, TweenArgKey::AlphaChannel, to.a);
        }
        // Read last, so either entry overrides the alpha of a whole colour: a colour with alpha 1
        // and an Amount of 0.5 ends at 0.5. When Amount is there, Alpha is not looked at.
        if (!ReadFloatEntry(arguments, TweenArgKey::Amount, to.a))
            ReadFloatEntry(arguments, TweenArgKey::Alpha, to.a);
    }
}

// Works out the step colour of every row, then looks the holder up again and writes to it. Each
// row eases from its own from colour, so materials that started apart can meet at one colour.
void TweenEngine::UpdateColorTo()
{
    const int32_t rows = colorTargets->GetLength() / 3;
    for (int32_t r = 0; r < rows; ++r)
        (*colorTargets)[3 * r + 2] = Eased(easeCurve, (*colorTargets)[3 * r], (*colorTargets)[3 * r + 1], progress);
    // At the end the exact to colours; otherwise the eased ones.
    const int32_t slot = progress == 1.0f ? 1 : 2;
    NuvraEngine::GUITexture* texture = nullptr;
    NuvraEngine::GUIText* text = nullptr;
    NuvraEngine::Renderer* renderer = nullptr;
    NuvraEngine::Light* light = nullptr;
    if (Has(this, texture))
    {
        texture->set_color((*colorTargets)[slot]);
    }
    else if (Has(this, text))
    {
        text->get_material()->set_color((*colorTargets)[slot]);
    }
    else if (Has(this, renderer))
    {
        System::String* property = NewString(kTweenColorPropertyNames[colorProperty]);
        System::ArrayOf<NuvraEngine::Material*>* materials = renderer->get_materials();
        // The rows are fixed at the start: a longer list keeps its later
        // materials, a shorter one stops at its end.
        for (int32_t r = 0; r < rows && r < materials->GetLength(); ++r)
            (*materials)[r]->SetColor(property, (*colorTargets)[3 * r + slot]);
    }
    else if (Has(this, light))
    {
        light->set_color((*colorTargets)[slot]);
    }
}

// Makes one row of from, to and step, with the volume in x and the pitch in y. A source named in
// the table is used instead of the object's own.
void TweenEngine::SetupAudioTo()
{
    const int32_t sourceIndex = arguments->IndexOfText(TweenArgKey::AudioSource);
    audioSource = sourceIndex >= 0 ? AsReference<NuvraEngine::AudioSource>(arguments->ValueAt(sourceIndex))
                                   : GetComponent<NuvraEngine::AudioSource>();
    if (!NuvraEngine::Object::op_Implicit(audioSource))
    {
        NuvraEngine::Debug::LogError(NewString("Tween Error: an audio tween needs an audio source."));
        audioSource = nullptr;
        // UpdateAudioTo needs both the source and the row, and this branch has neither, so the
        // step is cleared before the tween is discarded.
        applyStep = nullptr;
        Discard();
        return;
    }
    vector2Targets = Nuvra::Vorpex::NewArray<Vector2>(3);
    auto& v = *vector2Targets;
    // From and to start equal, so a table that names only Volume leaves the pitch alone. A source
    // at volume 0.2 with Volume 0.8 stands at 0.5 halfway along a linear curve.
    v[0] = v[1] = Vector2(audioSource->get_volume(), audioSource->get_pitch());
    ReadFloatEntry(arguments, TweenArgKey::Volume, v[1].x);
    ReadFloatEntry(arguments, TweenArgKey::Pitch, v[1].y);
}

void TweenEngine::UpdateAudioTo()
{
    auto& v = *vector2Targets;
    v[2] = Vector2(easeCurve(v[0].x, v[1].x, progress), easeCurve(v[0].y, v[1].y, progress));
    // The last step takes the exact to values, so rounding in the curve can't leave the source
    // slightly off.
    const Vector2 at = progress == 1.0f ? v[1] : v[2];
    audioSource->set_volume(at.x);
    audioSource->set_pitch(at.y);
}

// Unlike SetupAudioTo, a missing source is no error here: the object gets one of its own, and the
// clip goes on that.
void TweenEngine::SetupOneShotSound()
{
    const int32_t sourceIndex = arguments->IndexOfText(TweenArgKey::AudioSource);
    if (sourceIndex >= 0)
        audioSource = AsReference<NuvraEngine::AudioSource>(arguments->ValueAt(sourceIndex));
    else
        audioSource = GetComponent<NuvraEngine::AudioSource>();
    if (!NuvraEngine::Object::op_Implicit(audioSource))
    {
        audioSource = get_gameObject()->AddComponent<NuvraEngine::AudioSource>();
        audioSource->set_playOnAwake(false);
    }
    NuvraEngine::AudioClip* clip = AsReference<NuvraEngine::AudioClip>(arguments->GetText(TweenArgKey::Clip));
    audioSource->set_clip(clip);
    // Shared by both reads, but used only after a read that succeeded, so the pitch can't end up
    // as the volume. A missing entry leaves the source's own setting.
    float value = 0.0f;
    if (ReadFloatEntry(arguments, TweenArgKey::Pitch, value))
        audioSource->set_pitch(value);
    if (ReadFloatEntry(arguments, TweenArgKey::Volume, value))
        audioSource->set_volume(value);
    // A pitch of 0 would never end the tween: it gets no duration and one
    // warning instead.
    if (NuvraEngine::Object::op_Implicit(clip))
        SetDurationFromRate(clip->get_length(), audioSource->get_pitch(), "pitch");
}

void TweenEngine::UpdateOneShotSound()
{
    // The clip plays by itself; the tween only times it.
}
} // namespace Game
