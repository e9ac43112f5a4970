/*
 * Turns animation curve names into 32-bit attribute words and uses those words to read and write a
 * renderer's material slots and property overrides. Data goes through three steps:
 * BuildBindingFromAttribute parses the name, BindToTarget packs the result into the pointer field
 * m_TargetPtr, and the get and set methods unpack it. That field therefore holds a number, not an
 * address, and must not be dereferenced. The two binding objects live in file-level pointers;
 * registration creates them, and unregistration must withdraw them from the registry before
 * freeing them.
 */
#include "Runtime/Meshes/RendererAnimationBindings.h"

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/AnimationBindingRegistry.h"
#include "Runtime/Objects/GIModuleInterface.h"
#include "Runtime/Objects/GenericBinding.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace Nuvra
{
namespace
{
// Ends at the opening bracket, so the slot number starts right after the prefix.
constexpr const char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
constexpr const char kMaterialPropertyPrefix[] = "material.";

// Realtime lightmap indices from here up name no GI system atlas.
constexpr uint16_t kRealtimeLightmapIndexLimit = 0xFFFE;

// The ID is looked up on the first call and kept in a function-local static, so nothing runs at
// static initialisation.
int32_t GetEmissionColorPropertyId()
{
    static const int32_t id = GetShaderPropertyId("_EmissionColor");
    return id;
}

// Non-null also means that both bindings are registered; the register and unregister functions
// test only this pointer.
RendererAnimationBinding* s_SlotBinding = nullptr;
RendererMaterialAnimationBinding* s_PropertyBinding = nullptr;

// The cast is unchecked and relies on both bindings being registered for ClassIDs::Renderer.
Renderer& TargetRenderer(const BoundProperty& bound)
{
    return *static_cast<Renderer*>(bound.m_TargetObject);
}

// Undoes the packing of RendererAnimationBinding::BindToTarget; a null pointer is simply slot 0.
int32_t SlotIndex(const BoundProperty& bound)
{
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(bound.m_TargetPtr));
}

// Goes through the unsigned pointer type so that the kind bits at the top of the word come back
// unchanged.
uint32_t PropertyKey(const BoundProperty& bound)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bound.m_TargetPtr));
}

// The component letter after a property name: colour letters r g b a,
// vector letters x y z w; false for anything else.
bool ParseComponentLetter(char letter, uint32_t& component, MaterialPropertyKey::Kind& kind)
{
    static constexpr char kColorLetters[] = "rgba";
    static constexpr char kVectorLetters[] = "xyzw";
    // The position in either table is the component: 'b' gives 2 with kColor, 'z' gives 2 with
    // kVector. The tables share no letter, so the order of the two tests doesn't matter. On
    // failure both outputs keep the caller's values.
    for (uint32_t index = 0; index < 4; ++index)
    {
        if (letter == kColorLetters[index])
        {
            component = index;
            kind = MaterialPropertyKey::kColor;
            return true;
        }
        if (letter == kVectorLetters[index])
        {
            component = index;
            kind = MaterialPropertyKey::kVector;
            return true;
        }
    }
    return false;
}
} // namespace

// --- Material slots ------------------------------------------------------

bool RendererAnimationBinding::BuildBindingFromAttribute(const char* attribute, bool isReferenceCurve,
                                                         GenericBinding& binding) const
{
    // sizeof counts the terminating zero, which must not take part in the comparison.
    constexpr size_t kPrefixLength = sizeof(kMaterialSlotPrefix) - 1;
    if (!isReferenceCurve || std::strncmp(attribute, kMaterialSlotPrefix, kPrefixLength) != 0 ||
        std::strchr(attribute, ']') == nullptr)
        return false;
    const long index = std::strtol(attribute + kPrefixLength, nullptr, 10);
    // A negative slot (the "-1" of an unset index) names no material.
    if (index < 0 || index > INT32_MAX)
        return false;
    // "m_Materials.Array.data[2]" is stored as plain 2, with no hash. Whether the renderer has
    // that slot is not known here and is tested on each access.
    binding.attribute = static_cast<uint32_t>(index);
    return true;
}

int32_t RendererAnimationBinding::BindToTarget(Object&, const GenericBinding& binding, BoundProperty& bound) const
{
    bound.m_TargetPtr = reinterpret_cast<void*>(static_cast<intptr_t>(binding.attribute));
    return ClassIDs::Material;
}

// The slot is compared with the current material count on every write, because the count can
// change after binding and SetMaterialAt does no check itself. A curve for a slot that doesn't
// exist has no effect.
void RendererAnimationBinding::SetReferenceValue(const BoundProperty& bound, int32_t instanceID) const
{
    Renderer& renderer = TargetRenderer(bound);
    const int32_t index = SlotIndex(bound);
    if (index >= 0 && index < renderer.GetMaterialCount())
        renderer.SetMaterialAt(instanceID, index);
}

int32_t RendererAnimationBinding::GetReferenceValue(const BoundProperty& bound) const
{
    const Renderer& renderer = TargetRenderer(bound);
    const int32_t index = SlotIndex(bound);
    // GetMaterial indexes the array directly, so the range test must come first; an absent slot
    // reads as instance ID 0.
    if (index < 0 || index >= renderer.GetMaterialCount())
        return 0;
    return renderer.GetMaterial(index).GetInstanceID();
}

// --- Material properties -------------------------------------------------

bool RendererMaterialAnimationBinding::BuildBindingFromAttribute(const char* attribute, bool isReferenceCurve,
                                                                 GenericBinding& binding) const
{
    constexpr size_t kPrefixLength = sizeof(kMaterialPropertyPrefix) - 1;
    if (isReferenceCurve || std::strncmp(attribute, kMaterialPropertyPrefix, kPrefixLength) != 0)
        return false;
    // Only the first dot after the prefix counts. A name without one is a float property, and a
    // name with one must end in a single component letter.
    const char* rest = attribute + kPrefixLength;
    const char* dot = std::strchr(rest, '.');
    if (dot == nullptr)
    {
        // Interned now so that binding can find the ID by the name's hash.
        GetShaderPropertyId(rest);
        // Make keeps the low 28 bits of the hash. With component 0 and kFloat (2), the top hex
        // digit of the word is 8.
        binding.attribute = MaterialPropertyKey::Make(GetShaderPropertyNameHash(rest), 0, MaterialPropertyKey::kFloat);
        return true;
    }
    // Copied because the hash and ID functions need a zero-terminated name without the suffix.
    const std::string name(rest, static_cast<size_t>(dot - rest));
    GetShaderPropertyId(name.c_str());
    uint32_t component = 0;
    MaterialPropertyKey::Kind kind = MaterialPropertyKey::kVector;
    // The order matters: testing dot[1] for the terminator first keeps dot[2] from being read past
    // the end of the string. "_Color.g" passes with component 1 and kColor, giving top hex digit
    // 5; "_Color." and "_Color.rg" are rejected.
    if (dot[1] == '\0' || dot[2] != '\0' || !ParseComponentLetter(dot[1], component, kind))
        return false;
    binding.attribute = MaterialPropertyKey::Make(GetShaderPropertyNameHash(name.c_str()), component, kind);
    return true;
}

int32_t RendererMaterialAnimationBinding::BindToTarget(Object&, const GenericBinding& binding,
                                                       BoundProperty& bound) const
{
    // Swaps the name hash in the low 28 bits for the property ID, so playback needs no lookup by
    // hash. The component and kind bits are carried over unchanged.
    int32_t id = kShaderPropertyNone;
    FindShaderPropertyIdByHash(id, MaterialPropertyKey::ID(binding.attribute));
    // None found: all ones in the ID bits, which matches no property.
    const uint32_t word = (binding.attribute & ~MaterialPropertyKey::kIDMask) |
                          (static_cast<uint32_t>(id) & MaterialPropertyKey::kIDMask);
    bound.m_TargetPtr = reinterpret_cast<void*>(static_cast<uintptr_t>(word));
    return kFloatValueTypeID;
}

float RendererMaterialAnimationBinding::GetFloatValue(const BoundProperty& bound) const
{
    Renderer& renderer = TargetRenderer(bound);
    const uint32_t key = PropertyKey(bound);
    const int32_t id = static_cast<int32_t>(MaterialPropertyKey::ID(key));
    const int component = MaterialPropertyKey::Component(key);
    const bool isFloat = MaterialPropertyKey::GetKind(key) == MaterialPropertyKey::kFloat;

    // The renderer's own values override its materials'.
    if (const ShaderPropertySheet* sheet = renderer.GetCustomProperties())
    {
        // Colours and vectors are both looked up as kShaderPropVector; only floats have a separate
        // type.
        const int32_t entry = sheet->FindEntry(isFloat ? kShaderPropFloat : kShaderPropVector, id);
        if (entry >= 0)
        {
            if (isFloat)
                return sheet->GetFloatAt(entry);
            const Vector4f vector = sheet->GetVectorAt(entry);
            const float values[4] = {vector.x, vector.y, vector.z, vector.w};
            return values[component];
        }
    }
    // The first slot whose material has the property supplies the value, and later slots are
    // ignored. Empty slots are skipped.
    for (int32_t slot = 0; slot < renderer.GetMaterialCount(); ++slot)
    {
        Material* material = renderer.GetMaterial(slot);
        if (material == nullptr || !material->HasProperty(id))
            continue;
        if (isFloat)
            return material->GetFloat(id);
        // Serves both the colour and the vector kind: r, g, b, a line up with components 0 to 3,
        // just like x, y, z, w.
        const ColorRGBA color = material->GetColor(id);
        const float values[4] = {color.r, color.g, color.b, color.a};
        return values[component];
    }
    // Reached when neither the sheet nor any material has the property.
    return 0.0f;
}

// Writes one float or one component per call, so a fully animated colour takes four curves and
// four calls. GetFloatValue looks in the same sheet first and so sees the written value ahead of
// the materials'.
void RendererMaterialAnimationBinding::SetFloatValue(const BoundProperty& bound, float value) const
{
    Renderer& renderer = TargetRenderer(bound);
    const uint32_t key = PropertyKey(bound);
    const int32_t id = static_cast<int32_t>(MaterialPropertyKey::ID(key));
    // Marks the sheet changed, so the renderer re-hashes its overrides.
    ShaderPropertySheet& sheet = renderer.GetCustomPropertiesForWrite();
    switch (MaterialPropertyKey::GetKind(key))
    {
    case MaterialPropertyKey::kFloat: sheet.SetFloat(id, 0, value); break;
    case MaterialPropertyKey::kColor:
        // Colour components are written with kGammaValue, while plain vectors pass 0; this is why
        // the kind has to survive binding.
        sheet.SetVectorComponent(id, MaterialPropertyKey::Component(key), Vector4f(0.0f, 0.0f, 0.0f, 0.0f),
                                 ShaderPropertySheet::kGammaValue, value);
        break;
    default:
        sheet.SetVectorComponent(id, MaterialPropertyKey::Component(key), Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 0, value);
        break;
    }
    // An animated emission on a renderer with a realtime lightmap reaches the
    // GI solver directly, without rendering the system's albedo again.
    if (MaterialPropertyKey::GetKind(key) == MaterialPropertyKey::kColor && id == GetEmissionColorPropertyId() &&
        renderer.GetRealtimeLightmapIndex() < kRealtimeLightmapIndexLimit)
    {
        // The hooks can be null, in which case only the sheet is updated.
        if (IGIRuntimeHooks* gi = GetGIRuntimeHooks())
        {
            // Read back after the write, because the hook takes the whole colour while this call
            // changed just one component.
            const Vector4f colour = sheet.GetVectorAt(sheet.FindEntry(kShaderPropVector, id));
            gi->UpdateEmissiveColor(renderer.GetInstanceID(), ColorRGBA(colour.x, colour.y, colour.z, colour.w));
        }
    }
}

// --- Registration --------------------------------------------------------

void RegisterRendererAnimationBindings()
{
    // A repeated call does nothing, so the bindings are neither allocated nor registered twice.
    if (s_SlotBinding != nullptr)
        return;
    s_SlotBinding = NUVRA_NEW(RendererAnimationBinding, kMemAnimation)();
    s_PropertyBinding = NUVRA_NEW(RendererMaterialAnimationBinding, kMemAnimation)();
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    registry.RegisterCustomBinding(ClassIDs::Renderer, RendererAnimationBinding::kCustomType, s_SlotBinding);
    registry.RegisterCustomBinding(ClassIDs::Renderer, RendererMaterialAnimationBinding::kCustomType,
                                   s_PropertyBinding);
}

void UnregisterRendererAnimationBindings()
{
    if (s_SlotBinding == nullptr)
        return;
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    // The registry was handed these raw pointers, so both are withdrawn before the objects are
    // deleted.
    registry.UnregisterCustomBinding(s_SlotBinding);
    registry.UnregisterCustomBinding(s_PropertyBinding);
    NUVRA_DELETE(s_SlotBinding, kMemAnimation);
    NUVRA_DELETE(s_PropertyBinding, kMemAnimation);
    // Clearing the pointers makes a second unregister harmless and lets a later register start
    // afresh.
    s_SlotBinding = nullptr;
    s_PropertyBinding = nullptr;
}
} // namespace Nuvra
