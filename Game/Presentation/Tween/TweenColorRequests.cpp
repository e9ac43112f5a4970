// The requests of the colour, fade, camera fade, audio and one-shot sound
// kinds, and the camera fade overlay they fade.

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenColorHolder.h"
#include "Game/Presentation/Tween/TweenEngine.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Audio/AudioClasses.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/GUI/GUIElement.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Text/Font.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using namespace TweenArgRead;
using NuvraEngine::Color;
using NuvraEngine::GameObject;

// Colour and audio requests ease with this kind unless the table names one.
constexpr EaseKind kColorRequestEasing = EaseKind::OutCirc;
constexpr int32_t kTextureFormat = 5;
constexpr const char* kOverlayName = "Tween Fade Overlay";

// Keeps an easing the table already names. The default is boxed as an EaseKind, not as a number,
// because unboxing checks the exact type.
void DefaultEasing(Hashtable* args)
{
    if (args->ContainsText(TweenArgKey::EaseKind))
        return;
    const EaseKind ease = kColorRequestEasing;
    args->SetText(TweenArgKey::EaseKind, Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<EaseKind>(), &ease));
}

// The last step of each request here: it stamps the table with its kind and launches it. The table
// is changed in place, and a null variant adds no variant entry.
void Queue(GameObject* target, Hashtable* args, const char* kind, const char* variant)
{
    args->SetText(TweenArgKey::Kind, NewString(kind));
    if (variant != nullptr)
        args->SetText(TweenArgKey::Variant, NewString(variant));
    TweenEngine::Launch(target, args);
}

using ColorRequest = void (*)(GameObject*, Hashtable*);

// Each child gets a marked shallow copy of the normalised table, children
// before their parent, all the way down.
void ForEachChild(GameObject* target, Hashtable* args, ColorRequest request)
{
    // Children are included unless the table says false; an entry that is not a boxed bool raises
    // the cast error.
    const int32_t index = args->IndexOfText(TweenArgKey::IncludeChildren);
    if (index >= 0 && !Unbox<bool>(args->ValueAt(index)))
        return;
    NuvraEngine::Transform* transform = target->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
    {
        // Each child needs its own copy because ColorFrom writes the child's old colour into its
        // table. With a shared table, the second child would start from the first one's colour.
        Hashtable* copy = static_cast<Hashtable*>(args->Clone());
        bool mark = true;
        copy->SetText(TweenArgKey::IsChild, Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<bool>(), &mark));
        // The request calls ForEachChild again for the child, which is how grandchildren are
        // reached.
        request(transform->GetChild(i)->get_gameObject(), copy);
    }
}

// Builds the table for the overloads that take plain arguments: one value and a duration. The time
// is boxed as a float, the exact type ReadFloatEntry asks for.
Hashtable* Positional(const char* key, System::Object* value, float time)
{
    Hashtable* table = Hashtable::New(2);
    table->SetText(key, value);
    table->SetText(TweenArgKey::Duration, NuvraEngine::BoxFloat(time));
    return table;
}

Hashtable* AudioTable(float volume, float pitch, float time)
{
    Hashtable* table = Hashtable::New(3);
    table->SetText(TweenArgKey::Volume, NuvraEngine::BoxFloat(volume));
    table->SetText(TweenArgKey::Pitch, NuvraEngine::BoxFloat(pitch));
    table->SetText(TweenArgKey::Duration, NuvraEngine::BoxFloat(time));
    return table;
}

// Logs the error itself when there is no overlay, so a camera fade only has to skip its request.
bool OverlayMissing()
{
    if (NuvraEngine::Object::op_Implicit(TweenEngine::fadeOverlay))
        return false;
    NuvraEngine::Debug::LogError(
        NewString("Tween Error: a camera fade needs the fade overlay; add it with AddFadeOverlay first."));
    return true;
}
} // namespace

// The one overlay that all camera fades share. RemoveFadeOverlay leaves this pointer set, so the
// code here asks op_Implicit whether the overlay is there, not whether the pointer is null.
GameObject* TweenEngine::fadeOverlay = nullptr;

// --- Colour and fade ---------------------------------------------------------------------

void TweenEngine::ColorFrom(GameObject* target, Hashtable* table)
{
    Hashtable* args = NormalizeArgs(table);
    if (target == nullptr)
        RaiseNullReference();
    // Must come before the table is changed below: children copied later would take this object's
    // old colour as their start. No default easing is set yet either; each child's request adds
    // its own.
    ForEachChild(target, args, [](GameObject* child, Hashtable* copy) { ColorFrom(child, copy); });
    DefaultEasing(args);
    const TweenColorHolder holder(target);
    Color back(0.0f, 0.0f, 0.0f, 0.0f);
    if (holder.Has())
        back = holder.Read();
    // Channels the table doesn't name start at their present value. A white light with only Red 0
    // starts at (0, 1, 1, 1) and tweens back to (1, 1, 1, 1).
    Color start = back;
    const int32_t colorIndex = args->IndexOfText(TweenArgKey::Color);
    if (colorIndex >= 0)
    {
        start = Unbox<Color>(args->ValueAt(colorIndex));
    }
    else
    {
        ReadFloatEntry(args, TweenArgKey::Red, start.r);
        ReadFloatEntry(args, TweenArgKey::Green, start.g);
        ReadFloatEntry(args, TweenArgKey::Blue, start.b);
        ReadFloatEntry(args, TweenArgKey::AlphaChannel, start.a);
    }
    // The entry just read held the start alpha. It is removed because SetupColorTo would otherwise
    // put it over the alpha of the colour to return to.
    if (ReadFloatEntry(args, TweenArgKey::Amount, start.a))
        args->Remove(NewString(TweenArgKey::Amount));
    else if (ReadFloatEntry(args, TweenArgKey::Alpha, start.a))
        args->Remove(NewString(TweenArgKey::Alpha));
    // Written before the launch because SetupColorTo takes the colour shown at that time as its
    // from colour. The object also shows the start colour at once.
    holder.Write(start);
    // The old colour becomes the target of an ordinary To tween. Single channel entries may stay
    // in the table, since a whole colour entry hides them.
    args->SetText(TweenArgKey::Color, NuvraEngine::Box(back));
    Queue(target, args, TweenKind::Color, TweenVariant::To);
}

void TweenEngine::ColorFrom(GameObject* target, Color color, float time)
{
    ColorFrom(target, Positional(TweenArgKey::Color, NuvraEngine::Box(color), time));
}

// Works out no colours itself: SetupColorTo reads them from the queued table when the tween is set
// up.
void TweenEngine::ColorTo(GameObject* target, Hashtable* table)
{
    Hashtable* args = NormalizeArgs(table);
    if (target == nullptr)
        RaiseNullReference();
    ForEachChild(target, args, [](GameObject* child, Hashtable* copy) { ColorTo(child, copy); });
    DefaultEasing(args);
    Queue(target, args, TweenKind::Color, TweenVariant::To);
}

void TweenEngine::ColorTo(GameObject* target, Color color, float time)
{
    ColorTo(target, Positional(TweenArgKey::Color, NuvraEngine::Box(color), time));
}

// A fade is a colour request under another name, so colour entries in the table count here too.
void TweenEngine::FadeFrom(GameObject* target, Hashtable* table)
{
    ColorFrom(target, table);
}

// Passes only an alpha, so red, green and blue keep the values the object has.
void TweenEngine::FadeFrom(GameObject* target, float alpha, float time)
{
    FadeFrom(target, Positional(TweenArgKey::Alpha, NuvraEngine::BoxFloat(alpha), time));
}

void TweenEngine::FadeTo(GameObject* target, Hashtable* table)
{
    ColorTo(target, table);
}

void TweenEngine::FadeTo(GameObject* target, float alpha, float time)
{
    FadeTo(target, Positional(TweenArgKey::Alpha, NuvraEngine::BoxFloat(alpha), time));
}

void TweenEngine::CameraFadeFrom(Hashtable* table)
{
    if (!OverlayMissing())
        ColorFrom(fadeOverlay, table);
}

void TweenEngine::CameraFadeFrom(float amount, float time)
{
    // The overlay is tested before the table is built, so without one the call logs its error and
    // does nothing else.
    if (!OverlayMissing())
        ColorFrom(fadeOverlay, Positional(TweenArgKey::Amount, NuvraEngine::BoxFloat(amount), time));
}

void TweenEngine::CameraFadeTo(Hashtable* table)
{
    if (!OverlayMissing())
        ColorTo(fadeOverlay, table);
}

void TweenEngine::CameraFadeTo(float amount, float time)
{
    if (!OverlayMissing())
        ColorTo(fadeOverlay, Positional(TweenArgKey::Amount, NuvraEngine::BoxFloat(amount), time));
}

// --- Audio and the one-shot sound ------------------------------------------------------------

void TweenEngine::AudioFrom(GameObject* target, Hashtable* table)
{
    Hashtable* args = NormalizeArgs(table);
    if (target == nullptr)
        RaiseNullReference();
    const int32_t sourceIndex = args->IndexOfText(TweenArgKey::AudioSource);
    NuvraEngine::AudioSource* source = sourceIndex >= 0
                                           ? AsReference<NuvraEngine::AudioSource>(args->ValueAt(sourceIndex))
                                           : target->GetComponent<NuvraEngine::AudioSource>();
    // Without a source there is no volume or pitch to start from, so nothing is queued.
    if (!NuvraEngine::Object::op_Implicit(source))
    {
        NuvraEngine::Debug::LogError(NewString("Tween Error: an audio tween needs an audio source."));
        return;
    }
    // Read before the start values are written, as these are what the tween returns to. A source
    // at volume 1 with Volume 0 in the table is set to 0 now, and its entry becomes 1.
    const float volume = source->get_volume();
    const float pitch = source->get_pitch();
    float startVolume = volume;
    float startPitch = pitch;
    ReadFloatEntry(args, TweenArgKey::Volume, startVolume);
    ReadFloatEntry(args, TweenArgKey::Pitch, startPitch);
    source->set_volume(startVolume);
    source->set_pitch(startPitch);
    args->SetText(TweenArgKey::Volume, NuvraEngine::BoxFloat(volume));
    args->SetText(TweenArgKey::Pitch, NuvraEngine::BoxFloat(pitch));
    DefaultEasing(args);
    Queue(target, args, TweenKind::Audio, TweenVariant::To);
}

void TweenEngine::AudioFrom(GameObject* target, float volume, float pitch, float time)
{
    AudioFrom(target, AudioTable(volume, pitch, time));
}

// Leaves the search for the source to SetupAudioTo, which logs the error when there is none.
void TweenEngine::AudioTo(GameObject* target, Hashtable* table)
{
    Hashtable* args = NormalizeArgs(table);
    DefaultEasing(args);
    Queue(target, args, TweenKind::Audio, TweenVariant::To);
}

void TweenEngine::AudioTo(GameObject* target, float volume, float pitch, float time)
{
    AudioTo(target, AudioTable(volume, pitch, time));
}

// Gets neither a default easing nor a variant: the tween only times the clip, so there is no value
// to ease.
void TweenEngine::PlayOneShotSound(GameObject* target, Hashtable* table)
{
    Queue(target, NormalizeArgs(table), TweenKind::OneShotSound, nullptr);
}

// No duration goes into the table; SetupOneShotSound works it out from the clip's length and the
// source's pitch.
void TweenEngine::PlayOneShotSound(GameObject* target, NuvraEngine::AudioClip* clip, float delay)
{
    Hashtable* table = Hashtable::New(2);
    table->SetText(TweenArgKey::Clip, clip);
    table->SetText(TweenArgKey::Delay, NuvraEngine::BoxFloat(delay));
    PlayOneShotSound(target, table);
}

// --- The fade overlay ----------------------------------------------------------------------------

GameObject* TweenEngine::AddFadeOverlay(NuvraEngine::Texture2D* texture, int32_t depth)
{
    // With an overlay already there the result is null, not that overlay, and the new texture and
    // depth are ignored.
    if (NuvraEngine::Object::op_Implicit(fadeOverlay))
        return nullptr;
    fadeOverlay = GameObject::New(NewString(kOverlayName));
    // GUI textures are placed in screen fractions, so 0.5, 0.5 is the centre, and z sets the
    // drawing order.
    fadeOverlay->get_transform()->set_position(NuvraEngine::Vector3(0.5f, 0.5f, static_cast<float>(depth)));
    NuvraEngine::GUITexture* screen = fadeOverlay->AddComponent<NuvraEngine::GUITexture>();
    screen->set_texture(texture);
    // Alpha 0 keeps the new overlay unseen until a camera fade raises it.
    screen->set_color(Color(0.5f, 0.5f, 0.5f, 0.0f));
    return fadeOverlay;
}

GameObject* TweenEngine::AddFadeOverlay(NuvraEngine::Texture2D* texture)
{
    return AddFadeOverlay(texture, TweenDefaults::fadeDepth);
}

GameObject* TweenEngine::AddFadeOverlay()
{
    // Tested here as well as in the call below, so that no screen-sized texture is built just to
    // be dropped.
    if (NuvraEngine::Object::op_Implicit(fadeOverlay))
        return nullptr;
    return AddFadeOverlay(ScreenTexture(Color(0.0f, 0.0f, 0.0f, 1.0f)), TweenDefaults::fadeDepth);
}

void TweenEngine::SetFadeOverlayDepth(int32_t depth)
{
    if (!NuvraEngine::Object::op_Implicit(fadeOverlay))
        return;
    NuvraEngine::Transform* transform = fadeOverlay->get_transform();
    // Only z changes, so an overlay that was moved keeps its place on the screen.
    const NuvraEngine::Vector3 at = transform->get_position();
    transform->set_position(NuvraEngine::Vector3(at.x, at.y, static_cast<float>(depth)));
}

void TweenEngine::SwapFadeOverlayTexture(NuvraEngine::Texture2D* texture)
{
    if (NuvraEngine::Object::op_Implicit(fadeOverlay))
        fadeOverlay->GetComponent<NuvraEngine::GUITexture>()->set_texture(texture);
}

void TweenEngine::RemoveFadeOverlay()
{
    if (NuvraEngine::Object::op_Implicit(fadeOverlay))
        NuvraEngine::Object::Destroy(fadeOverlay);
}

// Makes a texture of one colour at the screen's size at the time of the call; 800 by 600 takes
// 480,000 pixels. It does not follow a later change of resolution.
NuvraEngine::Texture2D* TweenEngine::ScreenTexture(Color color)
{
    const int32_t width = NuvraEngine::Screen::get_width();
    const int32_t height = NuvraEngine::Screen::get_height();
    NuvraEngine::Texture2D* texture = NuvraEngine::Texture2D::New(width, height, kTextureFormat, false);
    System::ArrayOf<Color>* pixels = Nuvra::Vorpex::NewArray<Color>(width * height);
    for (int32_t i = 0; i < width * height; ++i)
        (*pixels)[i] = color;
    texture->SetPixels(pixels);
    // SetPixels changes only the copy in main memory; Apply sends it to the graphics card, and
    // without it the colour would not show.
    texture->Apply();
    return texture;
}
} // namespace Game
