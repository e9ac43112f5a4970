/*
 * Finds named sprites in an atlas asset and reports its texture, material and pixel size, reading
 * them from the atlas at the end of the replacement chain. A lookup that finds a sprite passes it
 * through CheckSprite, which corrects the shared sprite object in place once a live texture gives
 * it a size to check against. Later callers, and widgets that keep the pointer, therefore read the
 * corrected numbers. Listing the names does no such check.
 */
#include "Kits/Kite/Sprites/KiteAtlas.h"

#include "Kits/Kite/KiteReplacementChain.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"

#include <algorithm>
#include <string>

namespace Kite
{
namespace
{
// Asks the engine's own conversion instead of comparing with null, since a reference can stay
// non-null after its engine object is destroyed.
bool IsLive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// The lengths are compared first, so the character compare stays inside both strings. The match is
// exact: "Button" does not find "button", and a null name matches nothing.
bool SameName(System::String* a, const char16_t* b, int32_t length)
{
    return a != nullptr && a->GetLength() == length && std::char_traits<char16_t>::compare(a->GetChars(), b, length) == 0;
}
} // namespace

KiteSpriteData* KiteSpriteData::New(System::String* name, int32_t x, int32_t y, int32_t width, int32_t height)
{
    KiteSpriteData* sprite = Nuvra::Vorpex::New<KiteSpriteData>();
    sprite->name = name;
    sprite->x = x;
    sprite->y = y;
    sprite->width = width;
    sprite->height = height;
    return sprite;
}

// The arguments run left, bottom, right, top, while the fields are declared left, right, top,
// bottom. Values are stored as given; CheckSprite limits them once, at its first check against a
// texture.
void KiteSpriteData::SetBorder(int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    borderLeft = left;
    borderBottom = bottom;
    borderRight = right;
    borderTop = top;
}

void KiteSpriteData::SetPadding(int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    paddingLeft = left;
    paddingBottom = bottom;
    paddingRight = right;
    paddingTop = top;
}

KiteAtlas* KiteAtlas::New()
{
    KiteAtlas* atlas = NuvraEngine::ScriptableObject::CreateInstance<KiteAtlas>();
    if (atlas == nullptr)
        return nullptr;
    atlas->sprites = Nuvra::Vorpex::New<System::Collections::Generic::List<KiteSpriteData*>>();
    atlas->pixelSize = 1.0f;
    return atlas;
}

// The walk gets this atlas's own loop flag, so a loop is recorded on the atlas where the lookup
// began.
KiteAtlas* KiteAtlas::get_Resolved()
{
    return ResolveReplacementChain<KiteAtlas>(this, [](KiteAtlas* atlas) { return atlas->replacement; }, "atlas",
                                              chainLoopReported);
}

void KiteAtlas::set_Replacement(KiteAtlas* value)
{
    // An atlas never replaces itself directly; longer loops are cut on use.
    replacement = value == this ? nullptr : value;
}

// A destroyed texture comes back as plain null, so callers such as get_TextureWidth need just a
// pointer test.
NuvraEngine::Texture* KiteAtlas::get_Texture()
{
    KiteAtlas* atlas = get_Resolved();
    return IsLive(atlas->texture) ? atlas->texture : nullptr;
}

NuvraEngine::Object* KiteAtlas::get_SpriteMaterial()
{
    KiteAtlas* atlas = get_Resolved();
    return IsLive(atlas->material) ? atlas->material : nullptr;
}

float KiteAtlas::get_PixelSize()
{
    KiteAtlas* atlas = get_Resolved();
    // Zero, negative and NaN sizes all fail the comparison and read as 1, so callers can multiply
    // by the result without a check of their own.
    return atlas->pixelSize > 0.0f ? atlas->pixelSize : 1.0f;
}

int32_t KiteAtlas::get_TextureWidth()
{
    NuvraEngine::Texture* live = get_Texture();
    return live != nullptr ? live->get_width() : 0;
}

int32_t KiteAtlas::get_TextureHeight()
{
    NuvraEngine::Texture* live = get_Texture();
    return live != nullptr ? live->get_height() : 0;
}

KiteSpriteData* KiteAtlas::GetSprite(const char* spriteName)
{
    // Makes a new managed string on each call; code that looks up often should keep a
    // System::String and use the other overload.
    return GetSprite(Nuvra::Vorpex::NewString(spriteName));
}

KiteSpriteData* KiteAtlas::GetSprite(System::String* spriteName)
{
    KiteAtlas* atlas = get_Resolved();
    if (atlas != this)
        return atlas->GetSprite(spriteName);
    if (spriteName == nullptr || sprites == nullptr)
        return nullptr;
    // A linear scan in table order: with duplicate names the first entry wins, and null entries
    // are passed over.
    for (int32_t i = 0; i < sprites->GetCount(); ++i)
    {
        KiteSpriteData* sprite = (*sprites)[i];
        if (sprite != nullptr && SameName(sprite->name, spriteName->GetChars(), spriteName->GetLength()))
        {
            CheckSprite(sprite);
            return sprite;
        }
    }
    return nullptr;
}

// The result is a new list, empty rather than null when there is no table. Null and nameless
// entries are left out, so an index in it need not match the index in sprites.
System::Collections::Generic::List<System::String*>* KiteAtlas::GetSpriteNames()
{
    auto* names = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    KiteAtlas* atlas = get_Resolved();
    if (atlas->sprites == nullptr)
        return names;
    for (int32_t i = 0; i < atlas->sprites->GetCount(); ++i)
        if (KiteSpriteData* sprite = (*atlas->sprites)[i]; sprite != nullptr && sprite->name != nullptr)
            names->Add(sprite->name);
    return names;
}

void KiteAtlas::CheckSprite(KiteSpriteData* sprite)
{
    if (sprite->checked)
        return;
    const int32_t textureWidth = get_TextureWidth();
    const int32_t textureHeight = get_TextureHeight();
    if (textureWidth <= 0 || textureHeight <= 0)
        return; // checked once a texture is there
    // Set before the clamping, so a sprite is corrected, and reported, at most once. The flag
    // stays unset while there is no texture size, and the next lookup tries again.
    sprite->checked = true;
    const int32_t x = std::clamp(sprite->x, 0, textureWidth);
    const int32_t y = std::clamp(sprite->y, 0, textureHeight);
    // The size is limited to what remains after the clamped corner. In a texture 256 wide, x 250
    // with width 20 gives width 6, and x 300 gives x 256 with width 0.
    const int32_t width = std::clamp(sprite->width, 0, textureWidth - x);
    const int32_t height = std::clamp(sprite->height, 0, textureHeight - y);
    // Borders and padding are lengths inside the sprite: never negative,
    // never more than the side they belong to.
    for (int32_t* side : {&sprite->borderLeft, &sprite->borderRight, &sprite->paddingLeft, &sprite->paddingRight})
        *side = std::clamp(*side, 0, std::max(width, 0));
    for (int32_t* side : {&sprite->borderTop, &sprite->borderBottom, &sprite->paddingTop, &sprite->paddingBottom})
        *side = std::clamp(*side, 0, std::max(height, 0));
    // Borders and padding have been limited silently by now; just a changed rectangle goes on to
    // the error line.
    if (x == sprite->x && y == sprite->y && width == sprite->width && height == sprite->height)
        return;
    const std::string name = sprite->name != nullptr ? Nuvra::Vorpex::StringToUtf8(sprite->name).c_str() : "";
    // The message is built before the fields are overwritten, so it shows the numbers that came
    // from the data.
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
        ("Sprite '" + name + "' reaches outside its atlas texture (" + std::to_string(sprite->x) + ", " +
         std::to_string(sprite->y) + ", " + std::to_string(sprite->width) + " x " + std::to_string(sprite->height) +
         " in " + std::to_string(textureWidth) + " x " + std::to_string(textureHeight) + "); clamped to it")
            .c_str()));
    sprite->x = x;
    sprite->y = y;
    sprite->width = width;
    sprite->height = height;
}
} // namespace Kite

// The fields follow the header's serialized order. The checked flag is kept out of the saved data,
// so a sprite loaded again is checked again.
VORPEX_BEGIN_CLASS(Kite::KiteSpriteData, "Kite", "KiteSpriteData", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(name, kFieldPublic)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_FIELD(width, kFieldPublic)
    VORPEX_FIELD(height, kFieldPublic)
    VORPEX_FIELD(borderLeft, kFieldPublic)
    VORPEX_FIELD(borderRight, kFieldPublic)
    VORPEX_FIELD(borderTop, kFieldPublic)
    VORPEX_FIELD(borderBottom, kFieldPublic)
    VORPEX_FIELD(paddingLeft, kFieldPublic)
    VORPEX_FIELD(paddingRight, kFieldPublic)
    VORPEX_FIELD(paddingTop, kFieldPublic)
    VORPEX_FIELD(paddingBottom, kFieldPublic)
    VORPEX_FIELD(checked, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Kite::KiteAtlas, "Kite", "KiteAtlas", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(texture, kFieldPublic)
    VORPEX_FIELD(material, kFieldPublic)
    VORPEX_FIELD(sprites, kFieldPublic)
    VORPEX_FIELD(pixelSize, kFieldPublic)
    VORPEX_FIELD(replacement, kFieldPublic)
    VORPEX_FIELD(chainLoopReported, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(GetSpriteNames)
VORPEX_END_CLASS()
