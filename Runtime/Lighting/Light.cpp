/*
 * Implements the light component as the holder of a reference-counted data record that is copied
 * on write. Each setter first calls UnshareLightData, so a record someone else still reads is
 * cloned before it changes. Setters whose value feeds derived data then call RefreshDerivedData,
 * which recomputes the record and brings the halo and flare in line; those for shadows, render
 * mode and culling mask just store. Halo and flare are entries in global lists, held by handle and
 * added or deleted as the light's state asks. Transfer keeps the same unshare rule and converts
 * older data.
 */
#include "Runtime/Lighting/Light.h"

#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Lighting/LayerMaskField.h"
#include "Runtime/Lighting/LightClamp.h"
#include "Runtime/Lighting/LightEffectEntries.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/Texture.h"

namespace Nuvra
{
// The flare reference moves like any object reference, under the flare's
// reference type name.
template <> struct SerializeTraits<FlareReference> : ReferenceSerializeTraits<FlareReference>
{
    static const char* GetTypeString() { return "PPtr<Flare>"; }
};
// Generic reference code sees the flare only as an instance ID; the last argument of SetInstanceID
// is ignored.
template <> struct ReferenceAccess<FlareReference>
{
    static int32_t GetInstanceID(const FlareReference& reference) { return reference.GetInstanceID(); }
    static void SetInstanceID(FlareReference& reference, int32_t instanceID, uint32_t)
    {
        reference.SetInstanceID(instanceID);
    }
};
template <> struct ReferenceTransfer<FlareReference> : ObjectReferenceTransfer<FlareReference>
{
};

namespace
{
// Flare occlusion ray-casts ignore layers 1 and 2.
constexpr uint32_t kFlareIgnoreMask = 6u;
constexpr uint32_t kColorNodeFlag = 0x200000u;

void HandleTransformChanged(Object& receiver, int32_t, const MessageData&)
{
    // The cast is unchecked and relies on InitializeClass registering this handler for the Light
    // class.
    static_cast<Light&>(receiver).TransformChanged();
}

uint8_t ToByteChannel(float value)
{
    // Clamping comes first because converting an out-of-range float to a byte is undefined. Adding
    // 0.5 rounds to nearest: 0.5 gives 128, and 2.0 is cut to 1.0 and gives 255.
    return static_cast<uint8_t>(ClampRange(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

ColorRGBA32 ToColor32(const ColorRGBA& color)
{
    return ColorRGBA32(ToByteChannel(color.r), ToByteChannel(color.g), ToByteChannel(color.b), ToByteChannel(color.a));
}
} // namespace

Light::Light(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_LightData = NUVRA_NEW(SharedLightData, kMemVertexData)();
    m_LightData->ResetToDefaultValues();
}

Light::~Light()
{
    // The record is already null if CleanupBeforeDestroy ran, which keeps it from being released
    // twice.
    if (m_LightData != nullptr)
        m_LightData->Release(kMemVertexData);
}

void Light::InitializeClass()
{
    RegisterMessageHandler(ClassIDs::Light, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
    // Lets data that stored this value as m_IndirectIntensity load into m_BounceIntensity.
    RegisterAllowedFieldRename("Light", "m_IndirectIntensity", "m_BounceIntensity");
}

void Light::UnshareLightData()
{
    // A plain count test is enough: references are only added on the main
    // thread, so a count of 1 seen here cannot grow behind our back, and a
    // release elsewhere can only make the copy unnecessary.
    if (m_LightData->IsUnique())
        return;
    // The copy is made before the old reference is given up. Pointers and references into the
    // record taken before this call may belong to the old one, so take them afterwards.
    SharedLightData* copy = m_LightData->Clone();
    if (copy == nullptr)
        return;
    m_LightData->Release(kMemVertexData);
    m_LightData = copy;
}

CommandBufferEventLists& Light::GetCommandBufferLists()
{
    return GetWritableLightData().GetCommandBufferLists();
}

void Light::RemoveAllCommandBuffers()
{
    // Tested before unsharing, so a light without command buffers does not clone its record for
    // nothing.
    if (m_LightData->m_CommandBuffers == nullptr)
        return;
    UnshareLightData();
    m_LightData->m_CommandBuffers->RemoveAllCommandBuffers();
}

void Light::ResetToDefaults()
{
    UnshareLightData();
    m_LightData->ResetToDefaultValues();
    // The bounce intensity lives in the component, not in the shared record, so the record's reset
    // does not cover it.
    m_BounceIntensity = 1.0f;
}

void Light::CheckConsistency()
{
    UnshareLightData();
    m_LightData->ClampAndValidate();
}

void Light::CleanupBeforeDestroy()
{
    Super::CleanupBeforeDestroy();
    if (m_LightData != nullptr)
    {
        m_LightData->Release(kMemVertexData);
        // The other methods use the record without a null test, so none that touches it may run
        // after this.
        m_LightData = nullptr;
    }
}

void Light::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    UnshareLightData();
    // The owner ID is particular to this light, so it may only be written once the record is
    // unshared.
    m_LightData->m_OwnerInstanceID = GetInstanceID();
    GameObject* gameObject = GetGameObjectPtr();
    // Skipped for a disabled light or an inactive object; AddToManager reads the transform when
    // the light is added later.
    if ((mode & 1) == 0 && GetEnabled() && gameObject != nullptr && gameObject->IsActiveInHierarchy())
        m_LightData->UpdateFromTransform(gameObject->GetTransform());
    RefreshDerivedData();
}

void Light::AddToManager()
{
    UnshareLightData();
    // The transform is read first, so the record is current when the manager gets the light and
    // when the halo and flare take their position from it.
    if (GameObject* gameObject = GetGameObjectPtr())
        m_LightData->UpdateFromTransform(gameObject->GetTransform());
    GetLightManager().AddLight(*this);
    UpdateHalo();
    UpdateFlare();
}

void Light::RemoveFromManager()
{
    GetLightManager().RemoveLight(*this);
    // A halo handle of 0 and a flare handle of -1 mean no entry. Resetting them prevents a second
    // delete and lets a later update add new entries.
    if (m_HaloHandle != 0)
    {
        GetLightHaloEntries().DeleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1)
    {
        GetLightFlareEntries().DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::TransformChanged()
{
    // Moves made while the light is outside the manager are not lost, as AddToManager reads the
    // transform again.
    if (!IsAddedToManager())
        return;
    UnshareLightData();
    m_LightData->UpdateFromTransform(GetGameObject().GetTransform());
    RefreshDerivedData();
}

void Light::RefreshDerivedData()
{
    // After a setter the record is normally unique already, and this is only a count test.
    UnshareLightData();
    m_LightData->UpdateDerivedValues();
    UpdateHalo();
    UpdateFlare();
}

void Light::SetType(int32_t type)
{
    UnshareLightData();
    m_LightData->m_Type = type;
    RefreshDerivedData();
}

void Light::SetColor(const ColorRGBA& color)
{
    UnshareLightData();
    m_LightData->m_Color = color;
    RefreshDerivedData();
}

void Light::SetIntensity(float intensity)
{
    UnshareLightData();
    // Limits the value to 0 to 8, so 12 becomes 8 and -1 becomes 0. Transfer does not apply this
    // limit.
    m_LightData->m_Intensity = ClampRange(intensity, 0.0f, 8.0f);
    RefreshDerivedData();
}

void Light::SetShadows(int32_t type)
{
    UnshareLightData();
    m_LightData->m_Shadows.m_Type = type;
}

void Light::SetShadowStrength(float strength)
{
    UnshareLightData();
    m_LightData->m_Shadows.m_Strength = strength;
}

void Light::SetShadowBias(float bias)
{
    UnshareLightData();
    m_LightData->m_Shadows.m_Bias = bias;
}

void Light::SetShadowNormalBias(float bias)
{
    UnshareLightData();
    m_LightData->m_Shadows.m_NormalBias = bias;
}

void Light::SetRange(float range)
{
    UnshareLightData();
    // Only the lower end is bounded: -3 becomes 0, while large ranges pass unchanged.
    m_LightData->m_Range = ClampAtLeast(range, 0.0f);
    RefreshDerivedData();
}

void Light::SetSpotAngle(float angle)
{
    UnshareLightData();
    m_LightData->m_SpotAngle = angle;
    // Validation has to come before the refresh, so that derived values are built from the
    // corrected angle.
    CheckConsistency();
    RefreshDerivedData();
}

void Light::SetCookieSize(float size)
{
    UnshareLightData();
    m_LightData->m_CookieSize = size;
    CheckConsistency();
    RefreshDerivedData();
}

void Light::SetRenderMode(int32_t mode)
{
    UnshareLightData();
    m_LightData->m_RenderMode = mode;
}

void Light::SetCullingMask(uint32_t mask)
{
    UnshareLightData();
    m_LightData->m_CullingMask = mask;
}

void Light::SetDrawHalo(bool draw)
{
    UnshareLightData();
    m_LightData->m_DrawHalo = draw ? 1 : 0;
    UpdateHalo();
}

// Matches the halo entry to the light's present state, so it can be called after any change: it
// adds, updates or deletes as needed.
void Light::UpdateHalo()
{
    LightHaloEntries& halos = GetLightHaloEntries();
    GameObject* gameObject = GetGameObjectPtr();
    if (m_LightData->m_DrawHalo != 0 && gameObject != nullptr && gameObject->IsActiveInHierarchy() && GetEnabled())
    {
        const float strength = halos.GetHaloStrength();
        if (m_HaloHandle == 0)
        {
            m_HaloHandle = halos.AddHalo();
            // No entry was available; the handle stays 0, so the next update tries again.
            if (m_HaloHandle == 0)
                return;
        }
        // The colour is scaled by the strength in gamma space, the size below by the plain
        // strength. With strength 0.5 and range 10 the size is 5. Products above 1 are cut to 255
        // by ToColor32.
        const ColorRGBA color = m_LightData->m_Color * m_LightData->m_Intensity * LinearToGammaSpace(strength);
        halos.UpdateHalo(m_HaloHandle, m_LightData->GetWorldPosition(), ToColor32(color), gameObject->GetLayerMask(),
                         strength * m_LightData->m_Range);
    }
    else if (m_HaloHandle != 0)
    {
        halos.DeleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
}

void Light::UpdateFlare()
{
    LightFlareEntries& flares = GetLightFlareEntries();
    GameObject* gameObject = GetGameObjectPtr();
    const int32_t flareID = m_LightData->m_Flare.GetInstanceID();
    // A stored ID is not enough, since the flare object may no longer exist; its entry is then
    // deleted below.
    const bool resolves = flareID != 0 && ResolveInstanceId(flareID) != nullptr;
    if (resolves && gameObject != nullptr && gameObject->IsActiveInHierarchy() && GetEnabled())
    {
        const bool directional = m_LightData->m_Type == kLightDirectional;
        // For a directional light the forward vector takes the place of the position, and the flag
        // passed along tells the two apart.
        const Vector3f position = directional ? m_LightData->GetForward() : m_LightData->GetWorldPosition();
        if (m_FlareHandle == -1)
        {
            m_FlareHandle = flares.AddFlare();
            if (m_FlareHandle == -1)
                return;
        }
        // Unlike the halo's, this colour is passed on as floats, so intensities above 1 are not
        // cut here.
        flares.UpdateFlare(m_FlareHandle, flareID, position, directional, m_LightData->m_Color * m_LightData->m_Intensity,
                           gameObject->GetLayerMask(), kFlareIgnoreMask, flares.GetFlareStrength(),
                           flares.GetFlareFadeSpeed());
    }
    else if (m_FlareHandle != -1)
    {
        flares.DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

template <class TransferFunction> void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    // Reading never alters a record another holder still sees.
    if constexpr (TransferFunction::kIsReading)
        UnshareLightData();
    if constexpr (TransferFunction::kIsRemapper)
    {
        // A remapping pass that only looks at references leaves the record shared; only one that
        // stores results needs its own copy.
        if (transfer.StoresResults())
            UnshareLightData();
    }
    // Bound only after the unsharing above; taken earlier, it could refer to the record just
    // released.
    SharedLightData& data = *m_LightData;
    bool intensityRead = true;
    bool readCookieSize = true;
    transfer.Transfer(data.m_Type, "m_Type", 0x800);
    transfer.Transfer(data.m_Color, "m_Color", 0x800 | kColorNodeFlag);
    transfer.Transfer(data.m_Intensity, "m_Intensity");
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // Has to follow the intensity directly, because it reports on the last field transferred.
        intensityRead = transfer.LastFieldWasRead();
        readCookieSize = !transfer.IsStoredVersionAtMost(2);
    }
    transfer.Transfer(data.m_Range, "m_Range", 0x800);
    transfer.Transfer(data.m_SpotAngle, "m_SpotAngle", 0x800);
    if (readCookieSize)
        transfer.Transfer(data.m_CookieSize, "m_CookieSize");
    transfer.Transfer(data.m_Shadows, "m_Shadows");
    transfer.Transfer(data.m_Cookie, "m_Cookie");
    // The record keeps these two as integers but they are stored as bools. The locals are copied
    // back only when reading, so writing leaves a shared record untouched.
    bool drawHalo = data.m_DrawHalo != 0;
    bool actuallyLightmapped = data.m_ActuallyLightmapped != 0;
    transfer.Transfer(drawHalo, "m_DrawHalo", 0x800);
    transfer.Transfer(actuallyLightmapped, "m_ActuallyLightmapped", 0x800001);
    transfer.Align();
    transfer.Transfer(data.m_Flare, "m_Flare");
    transfer.Transfer(data.m_RenderMode, "m_RenderMode");
    // The wrapper points at the record's mask, so old masks are widened in place: a version 1 mask
    // of 0x20 becomes 0xFFFF0020.
    LayerMaskField mask{&data.m_CullingMask};
    transfer.Transfer(mask, "m_CullingMask");
    transfer.Transfer(data.m_Lightmapping, "m_Lightmapping");
    transfer.Transfer(m_BounceIntensity, "m_BounceIntensity");
    if constexpr (TransferFunction::kIsReading)
    {
        data.m_DrawHalo = drawHalo ? 1 : 0;
        data.m_ActuallyLightmapped = actuallyLightmapped ? 1 : 0;
    }
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // Older data: no cookie size before version 3 (it followed the cone),
        // and half the intensity, in the colour space of the time, before 6.
        if (!readCookieSize)
            data.m_CookieSize = 2.0f * data.m_SpotAngle;
        // If the field was absent, the intensity is still the record's own value and must not be
        // doubled. A stored 0.5 becomes 1.0.
        if (intensityRead && transfer.IsStoredVersionAtMost(5))
        {
            data.m_Intensity *= 2.0f;
            if (GetActiveColorSpace() == kLinearColorSpace)
                data.m_Intensity = LinearToGammaSpace(data.m_Intensity);
        }
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Light)
} // namespace Nuvra
