/*
 * Ties a material to the Substance archive it is generated from, its inputs and its output
 * textures, and asks the SubstanceSystem for new textures when they are needed. Loading refreshes
 * the links and then queues the material; setting an input stores the value and marks what is out
 * of date, and a later rebuild starts the work. The flags in m_Data carry conditions such as
 * broken, frozen, stale and pending between the methods. A clone first refers to its source's
 * textures and gets its own at its first rebuild.
 */
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Hash128Bytes.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/Procedural/SubstanceArchive.h"
#include "Runtime/Textures/Procedural/SubstanceSystem.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvra
{
namespace
{
// Tests the behaviour alone and ignores the stale flag, unlike the function of the same name in
// the cache code, since its caller is what sets that flag.
bool UsesCache(int32_t behaviour)
{
    return behaviour == kGenerateAtLoadCached || behaviour == kNothingAtLoadCached;
}

bool GeneratesNothingAtLoad(int32_t behaviour)
{
    return behaviour == kNothingAtLoad || behaviour == kNothingAtLoadCached;
}
} // namespace

ProceduralMaterial::ProceduralMaterial(MemLabel label, ObjectCreationMode mode) : Material(label, mode)
{
}

ProceduralMaterial::~ProceduralMaterial() = default;

void ProceduralMaterial::SetArchive(SubstanceArchive* archive)
{
    m_SubstancePackage = archive;
}

// The order matters: RefreshLinks fills the outputs that ResolveAlphaSources searches, and it can
// mark the material broken, which is checked before anything is queued.
void ProceduralMaterial::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    m_Data.m_Material = GetInstanceID();
    RefreshLinks();
    ResolveAlphaSources();
    const int32_t behaviour = m_Data.m_LoadingBehaviour;
    SubstanceSystem* system = GetSubstanceSystem();
    if ((behaviour == kGenerateAtLoad || behaviour == kGenerateAtLoadCached) && !IsBroken() && system != nullptr)
    {
        // Assigned, not incremented, so loading starts the count afresh at one.
        m_PendingGenerations = 1;
        system->QueueMaterial(*this, false);
    }
    if ((m_Data.m_Flags & kProceduralAnimated) != 0 && system != nullptr)
        system->AddAnimatedMaterial(*this);
}

void ProceduralMaterial::CleanupBeforeDestroy()
{
    Super::CleanupBeforeDestroy();
    // Gives up this material's use of the linked data while its instance ID can still be passed to
    // the system.
    ReleaseLinkedData();
    if (SubstanceSystem* system = GetSubstanceSystem(); system != nullptr && (m_Data.m_Flags & kProceduralAnimated))
        system->RemoveAnimatedMaterial(GetInstanceID());
}

// Rebuilds the run-time data that depends on other objects: archive data, image inputs and
// outputs. It runs again after the textures are cloned. With no textures it returns at once and
// leaves the previous data in place.
void ProceduralMaterial::RefreshLinks()
{
    if (m_Textures.empty())
        return;
    SubstanceArchive* archive = m_SubstancePackage;
    if (archive == nullptr)
    {
        m_SubstancePackage = PPtr<SubstanceArchive>();
        // A material that bakes and discards can do without its archive; for other behaviours a
        // missing archive marks the material broken and ends the refresh.
        if (m_Data.m_LoadingBehaviour != kBakeAndDiscard)
        {
            m_Data.m_Flags |= kProceduralBroken;
            return;
        }
    }
    else
        m_Data.SetArchiveData(archive->GetSharedData());
    m_Data.m_ImageInputs.clear();
    for (SubstanceInput& input : m_Data.m_Inputs)
    {
        if (input.m_InternalType != kSubstanceInternalTypeImage)
            continue;
        Texture2D* texture = input.m_Value.m_Texture;
        if (texture == nullptr)
            input.m_Value.m_Texture = PPtr<Texture2D>();
        // A missing texture is entered as 0 instead of being skipped, so the list keeps one entry
        // per image input, in input order.
        m_Data.m_ImageInputs.push_back(texture != nullptr ? texture->GetInstanceID() : 0);
    }
    // Outputs run parallel to m_Textures: index i means the same texture in both, which is why a
    // missing texture still gets an empty description below.
    m_Data.m_Outputs.resize(m_Textures.size());
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = m_Textures[i];
        if (texture == nullptr)
        {
            m_Textures[i] = PPtr<ProceduralTexture>();
            m_Data.m_Outputs[i] = ProceduralOutputDesc();
            m_Data.m_Flags |= kProceduralBroken;
            continue;
        }
        ProceduralOutputDesc& output = m_Data.m_Outputs[i];
        // Copies the texture's own description first; the fields set after it come from the live
        // object and would be overwritten in the other order.
        output = texture->GetOutput();
        output.m_Texture = texture->GetInstanceID();
        output.m_HasData = texture->GetDataWidth() != 0;
        output.m_Usage = texture->GetUsageMode();
        // An owner that is already set stays, so textures a clone still shares with its source
        // keep the source as their owner.
        if (texture->GetOwningMaterial() == nullptr)
            texture->SetOwningMaterial(this);
    }
}

// Links an output that takes its alpha from another output to that output's uid. The first output
// whose type matches wins; without a match the field stays as it is and a later call can try
// again.
void ProceduralMaterial::ResolveAlphaSources()
{
    for (ProceduralOutputDesc& output : m_Data.m_Outputs)
    {
        if (output.m_AlphaSource == 0 || output.AlphaArchiveUid() != 0)
            continue;
        for (const ProceduralOutputDesc& other : m_Data.m_Outputs)
            if (other.m_Type == output.m_AlphaSource)
            {
                // The archive uid goes into the upper 32 bits and the current uid stays in the
                // lower ones: archive uid 7 with current uid 0 gives 0x0000000700000000. The cast
                // must precede the shift, as shifting a 32-bit value by 32 is undefined.
                output.m_AlphaSourceUid = (uint64_t(other.ArchiveUid()) << 32) | output.AlphaCurrentUid();
                break;
            }
    }
}

// Pending textures, as in a fresh clone, take the path through InstantiateTextures, which does its
// own queueing; queueing here as well would ask for the work twice.
void ProceduralMaterial::RebuildTextures()
{
    if ((m_Data.m_Flags & kProceduralTexturesPending) != 0)
    {
        InstantiateTextures();
        return;
    }
    // The player is always in play mode: baked-and-discarded materials stay as they are.
    if (m_Data.m_LoadingBehaviour == kBakeAndDiscard)
        return;
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr)
        return;
    ++m_PendingGenerations;
    system->QueueMaterial(*this, false);
}

// Replaces the texture references with copies owned by this material, so that generating no longer
// writes into the source's textures.
void ProceduralMaterial::InstantiateTextures()
{
    // Cleared before the early return, so a baked-and-discarded material does not come back here
    // on its next rebuild.
    m_Data.m_Flags &= ~kProceduralTexturesPending;
    if (m_Data.m_LoadingBehaviour == kBakeAndDiscard)
        return;
    for (PPtr<ProceduralTexture>& entry : m_Textures)
    {
        ProceduralTexture* source = entry;
        ProceduralTexture* clone = source != nullptr ? ProceduralTexture::CloneFrom(*source, this) : nullptr;
        entry = clone;
    }
    // The new textures have no generated content from this material's inputs yet, so the inputs
    // are marked for applying again.
    for (SubstanceInput& input : m_Data.m_Inputs)
        input.m_Flags |= kSubstanceInputDirty;
    m_Data.m_Flags |= kProceduralApplyAll;
    // Must follow the cloning, since the outputs record the instance IDs of the textures in the
    // list.
    RefreshLinks();
    // These behaviours skip generation at load, but here a rebuild was asked for, so the flag
    // requests it explicitly.
    if (GeneratesNothingAtLoad(m_Data.m_LoadingBehaviour))
        m_Data.m_Flags |= kProceduralGenerationForced;
    SubstanceSystem* system = GetSubstanceSystem();
    // The count rises when the system answers 0; other answers leave it alone.
    if (system != nullptr && system->QueueForLinking(*this) == 0)
        ++m_PendingGenerations;
}

// Drops both the linked data and the archive data. A caller that goes on using the material must
// set the archive data again, as ApplyProceduralInputValue does.
void ProceduralMaterial::ReleaseLinkedData()
{
    // Signing off needs the engine handle stored in the linked data, so it comes before the
    // pointer is cleared.
    if (m_Data.m_LinkedData != nullptr)
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->RemoveUser(m_Data.m_LinkedData->m_EngineHandle, GetInstanceID());
    m_Data.SetLinkedData(nullptr);
    m_Data.SetArchiveData(nullptr);
    for (SubstanceInput& input : m_Data.m_Inputs)
        input.m_Flags |= kSubstanceInputDirty;
    m_Data.m_Flags |= kProceduralApplyAll;
}

bool ProceduralMaterial::CheckInputsSettable()
{
    if (m_Data.m_LoadingBehaviour != kBakeAndDiscard)
        return true;
    NUVRA_LOG_AT(FormatString("ProceduralMaterial %s is in 'BakeAndDiscard' mode and its inputs cannot be set.",
                              GetName())
                     .c_str(),
                 kLogModeWarning, GetInstanceID());
    return false;
}

// Returns true when the operation may go on. For a frozen material it raises an invalid-operation
// error through the host that names the operation, and the caller has to stop on false.
bool ProceduralMaterial::CheckFrozen(const char* operation)
{
    if ((m_Data.m_Flags & kProceduralFrozen) == 0)
        return true;
    GetSubstanceHostServices().RaiseInvalidOperation(FormatString(
        "ProceduralMaterial %s has been frozen with FreezeAndReleaseSourceData() and %s() cannot be used anymore.",
        GetName(), operation).c_str());
    return false;
}

void ProceduralMaterial::UpdateTime(float time)
{
    if (m_AnimationUpdateRate <= 0)
        return;
    // The rate is an interval in milliseconds. With a rate of 50 and a last time of 2.0, the next
    // update comes once the time passes 2.05. A time below the last one also triggers an update,
    // so a clock that restarts does not stall the animation.
    if (time < m_LastTime || time > m_LastTime + static_cast<float>(m_AnimationUpdateRate) / 1000.0f)
    {
        m_LastTime = time;
        SetProceduralInput(*this, "$time", {time, 0.0f, 0.0f, 0.0f});
        RebuildTextures();
    }
}

// Makes a material with the source's settings that still refers to the source's textures and
// shares its archive data. The copies come after the reset and the awake call, because the reset
// would undo them. Returns null when the object cannot be produced.
ProceduralMaterial* ProceduralMaterial::Clone(ProceduralMaterial& source)
{
    auto* clone = static_cast<ProceduralMaterial*>(Produce(kMemBaseObject, kCreateObjectDefault));
    if (clone == nullptr)
        return nullptr;
    RegisterRuntimeObject(clone);
    clone->ResetToDefaults();
    clone->AwakeAfterLoad(kAwakeDefault);
    clone->m_SubstancePackage = source.m_SubstancePackage;
    clone->m_Data.m_PrototypeName = source.m_Data.m_PrototypeName;
    clone->m_Width = source.m_Width;
    clone->m_Height = source.m_Height;
    clone->m_GenerateMipmaps = source.m_GenerateMipmaps;
    clone->m_Textures = source.m_Textures;
    clone->m_AnimationUpdateRate = source.m_AnimationUpdateRate;
    clone->m_Data.m_Inputs = source.m_Data.m_Inputs;
    clone->m_Data.SetArchiveData(source.m_Data.m_ArchiveData);
    clone->m_Data.m_LoadingBehaviour = source.m_Data.m_LoadingBehaviour;
    clone->m_Data.m_Hash = source.m_Data.m_Hash;
    // Setting the pending flag sends the clone's first rebuild through InstantiateTextures. The
    // constant size and seed flag is dropped, while the remaining ones, such as frozen or broken,
    // carry over from the source.
    clone->m_Data.m_Flags =
        (source.m_Data.m_Flags & ~(kProceduralTexturesPending | kProceduralConstantSizeAndSeed |
                                   kProceduralShareLinkedData)) |
        kProceduralTexturesPending | kProceduralShareLinkedData;
    // A clone of a frozen source skips the refresh here, so it keeps the copied archive data
    // instead of asking the archive for it.
    if ((source.m_Data.m_Flags & kProceduralFrozen) == 0)
        clone->RefreshLinks();
    return clone;
}

// Names are searched completely before labels, so an exact name wins over an equal label that
// stands earlier in the list. The pointer goes into the material's input vector and is invalid
// once that vector is resized.
SubstanceInput* FindProceduralInput(ProceduralMaterial& material, const char* name)
{
    std::vector<SubstanceInput>& inputs = material.GetData().m_Inputs;
    for (SubstanceInput& input : inputs)
        if (input.m_Name == name)
            return &input;
    for (SubstanceInput& input : inputs)
        if (input.m_Label == name)
            return &input;
    return nullptr;
}

// An unknown input or a broken material is ignored without a message; the bake-and-discard case
// logs a warning. The value is stored but nothing is generated until a rebuild.
void SetProceduralInput(ProceduralMaterial& material, const char* name, const std::array<float, 4>& value)
{
    if (!material.CheckInputsSettable())
        return;
    SubstanceInput* input = FindProceduralInput(material, name);
    if (input == nullptr || material.IsBroken())
        return;
    SubstanceValue record;
    std::copy(value.begin(), value.end(), record.m_Scalar);
    ApplyProceduralInputValue(material, *input, record);
}

// Fits the value to the input's type, stores it if it differs and marks what has to be redone. The
// input must be an element of this material's own data, since its flags are set through both
// routes.
void ApplyProceduralInputValue(ProceduralMaterial& material, SubstanceInput& input, const SubstanceValue& given)
{
    ProceduralMaterialData& data = material.GetData();
    SubstanceValue value = given;
    const int32_t components = SubstanceComponentCount(input.m_InternalType);
    if (input.m_Type == kSubstanceInputTypeEnumeration && !input.m_EnumValues.empty())
    {
        const int32_t chosen = static_cast<int32_t>(value.m_Scalar[0]);
        const bool listed = std::any_of(input.m_EnumValues.begin(), input.m_EnumValues.end(),
                                        [&](const SubstanceEnumItem& item) { return item.m_Value == chosen; });
        // A value outside the list falls back to the first item: with the items 1, 2 and 4, a
        // given 3 becomes 1.
        if (!listed)
            value.m_Scalar[0] = static_cast<float>(input.m_EnumValues.front().m_Value);
    }
    else if (components > 0)
    {
        const bool integer = IsSubstanceIntegerType(input.m_InternalType);
        const bool clamp = (input.m_Flags & kSubstanceInputClamp) != 0;
        for (int32_t c = 0; c < components; ++c)
        {
            float& x = value.m_Scalar[c];
            if (integer)
            {
                x = std::trunc(x + 0.5f);
                // The bounds are truncated too, so a clamped integer stays whole: a maximum of 4.9
                // acts as 4. std::clamp requires that the minimum is not above the maximum.
                if (clamp)
                    x = std::clamp(x, std::trunc(input.m_Minimum), std::trunc(input.m_Maximum));
            }
            else if (clamp)
                x = std::clamp(x, input.m_Minimum, input.m_Maximum);
        }
    }

    if (input.m_Type == kSubstanceInputTypeTexture)
    {
        if (input.m_Value.m_Texture != value.m_Texture)
            input.m_Value.m_Texture = value.m_Texture;
    }
    else
    {
        if (components <= 0)
        {
            // Such a type has no defined size: nothing is compared or stored.
            WarningString(FormatString("ProceduralMaterial %s: input %s has no value size (internal type %d); the "
                                       "value is not stored",
                                       material.GetName(), input.m_Name.c_str(), input.m_InternalType)
                              .c_str());
            return;
        }
        // Only the components the type defines are compared and copied, 12 bytes for three of
        // them. Setting an equal value returns early and so causes no new work.
        const size_t bytes = size_t(components) * sizeof(float);
        if (std::memcmp(input.m_Value.m_Scalar, value.m_Scalar, bytes) == 0)
            return;
        std::memcpy(input.m_Value.m_Scalar, value.m_Scalar, bytes);
    }

    input.m_Flags |= kSubstanceInputChanged;
    if (UsesCache(data.m_LoadingBehaviour))
    {
        // The cached files belong to the old inputs, so the cache is shut off. The other inputs
        // are marked dirty as well, because their results can no longer be taken from it.
        data.m_Flags |= kProceduralCacheStale | kProceduralApplyAll;
        for (SubstanceInput& each : data.m_Inputs)
            each.m_Flags |= kSubstanceInputDirty;
    }
    // Size or seed can be built into the linked data as constants. Changing such an input makes
    // that data unfit, so it is released and the flag dropped.
    if ((data.m_Flags & kProceduralConstantSizeAndSeed) != 0 && IsSubstanceLinkableConstant(input.m_Name))
    {
        data.m_Flags &= ~kProceduralConstantSizeAndSeed;
        material.ReleaseLinkedData();
        // ReleaseLinkedData cleared the archive data as well, and the material needs it to be
        // linked again.
        if (SubstanceArchive* archive = material.GetArchive())
            data.SetArchiveData(archive->GetSharedData());
    }
}

// Serves reading, writing and type description alike, so the order of the calls is the stored
// layout. A field moved or inserted changes what existing data reads as.
template <class TransferFunction> void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
    // Data without this field means mipmaps are on, so a guided reader that did not find it sets
    // the value explicitly.
    if constexpr (TransferFunction::kIsGuidedReader)
        if (!transfer.LastFieldWasRead())
            m_GenerateMipmaps = true;
    transfer.Align();
    transfer.Transfer(m_Textures, "m_Textures");
    // Apply-all and cache-stale are run-time states every read resets; they
    // are not stored, so what is written reads back the same.
    uint32_t flags = m_Data.m_Flags;
    if constexpr (!TransferFunction::kIsReading)
        flags &= ~(kProceduralApplyAll | kProceduralCacheStale);
    transfer.Transfer(flags, "m_Flags");
    if constexpr (TransferFunction::kIsReading)
        m_Data.m_Flags = flags;
    // The behaviour used to be packed into the flags: when reading, those bits supply the starting
    // value, which remains if the separate field is absent.
    int32_t behaviour = m_Data.m_LoadingBehaviour;
    if constexpr (TransferFunction::kIsReading)
        behaviour = static_cast<int32_t>(m_Data.m_Flags & kProceduralLegacyLoadingBehaviour);
    transfer.Transfer(behaviour, "m_LoadingBehavior");
    if constexpr (TransferFunction::kIsReading)
    {
        // Once the behaviour has its own field the old bits are cleared from the flags, and
        // apply-all is set so that the inputs just read are applied in full.
        m_Data.m_LoadingBehaviour = behaviour;
        m_Data.m_Flags = (m_Data.m_Flags & ~(kProceduralLegacyLoadingBehaviour | kProceduralCacheStale |
                                             kProceduralApplyAll)) |
                         kProceduralApplyAll;
    }
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Data.m_Inputs, "m_Inputs");
    transfer.Transfer(m_Data.m_PrototypeName, "m_PrototypeName");
    transfer.Align();
    // Runs when writing too, so a material without a prototype name takes its own name from then
    // on.
    if (m_Data.m_PrototypeName.empty())
        m_Data.m_PrototypeName = GetName();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    // The hash passes through a byte form, and the member is replaced only when reading.
    Hash128Bytes hash = ToHash128Bytes(m_Data.m_Hash);
    transfer.Transfer(hash, "m_Hash");
    if constexpr (TransferFunction::kIsReading)
        m_Data.m_Hash = FromHash128Bytes(hash);
    // Once written (or described), a stale cache is trusted again.
    if constexpr (TransferFunction::kIsWriting || TransferFunction::kIsTypeTreeGenerator)
        m_Data.m_Flags &= ~kProceduralCacheStale;
}

NUVRA_IMPLEMENT_OBJECT_CLASS(ProceduralMaterial)
} // namespace Nuvra
