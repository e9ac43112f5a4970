#pragma once
// The records of procedural materials: inputs and their values, output
// descriptors, the generation record a material hands to the generation
// worker as a snapshot, generated images, the shared data of an archive and
// the linked data a link batch makes.
//
//   ProceduralMaterialData* snapshot = NUVRA_NEW(ProceduralMaterialData, kMemSubstance)(material.GetData());
//   ...                                       // the worker links and generates with it
//   NUVRA_DELETE(snapshot, kMemSubstance);    // drops its references

#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Objects/PPtr.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Nuvra
{
class Texture2D;

// Material flags ("m_Flags").
enum ProceduralMaterialFlags : uint32_t
{
    kProceduralLegacyLoadingBehaviour = 0x1,
    kProceduralAnimated = 0x4,
    kProceduralTexturesPending = 0x8,
    kProceduralConstantSizeAndSeed = 0x20,
    kProceduralGenerationForced = 0x40,
    kProceduralShareLinkedData = 0x80,
    kProceduralBroken = 0x800,
    kProceduralReadable = 0x1000,
    kProceduralAwaitingFirstOutputs = 0x8000,
    kProceduralWrittenToCache = 0x10000,
    kProceduralCacheStale = 0x20000,
    kProceduralFrozen = 0x40000,
    kProceduralApplyAll = 0x80000,
};

// Input flags.
enum SubstanceInputFlags : uint32_t
{
    kSubstanceInputNeverHint = 0x1,
    kSubstanceInputChanged = 0x2,
    kSubstanceInputHint = 0x4,
    kSubstanceInputDirty = 0x8,
    kSubstanceInputClamp = 0x10,
};

enum MaterialLoadingBehaviour : int32_t
{
    kNothingAtLoad = 0,
    kGenerateAtLoad = 1,
    kBakedKeepSource = 2,
    kBakeAndDiscard = 3,
    kGenerateAtLoadCached = 4,
    kNothingAtLoadCached = 5,
};

constexpr int32_t kSubstanceInputTypeEnumeration = 7;
constexpr int32_t kSubstanceInputTypeTexture = 8;
constexpr int32_t kSubstanceInternalTypeImage = 5;

// Components of a kit value type; -1 for the types without any.
int32_t SubstanceComponentCount(int32_t internalType);
bool IsSubstanceIntegerType(int32_t internalType);
// "$outputsize" and "$randomseed", which flag 0x20 links as constants.
bool IsSubstanceLinkableConstant(const std::string& name);

struct SubstanceValue
{
    static constexpr const char* kTypeName = "SubstanceValue";
    float m_Scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PPtr<Texture2D> m_Texture;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct SubstanceEnumItem
{
    static constexpr const char* kTypeName = "SubstanceEnumItem";
    int32_t m_Value = 0;
    std::string m_Text;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct SubstanceInput
{
    static constexpr const char* kTypeName = "SubstanceInput";
    std::string m_Name;
    std::string m_Label;
    std::string m_Group;
    std::string m_VisibleIf;
    int32_t m_Type = 1;
    SubstanceValue m_Value;
    int32_t m_InternalType = 0;
    uint32_t m_InternalIndex = 0;
    uint32_t m_InternalIdentifier = 0;
    // Not stored: the UID the current link knows the input by.
    uint32_t m_RuntimeUid = 0;
    std::vector<std::string> m_ComponentLabels;
    float m_Minimum = -3.4028235e38f;
    float m_Maximum = 3.4028235e38f;
    float m_Step = 0.0f;
    uint32_t m_Flags = kSubstanceInputDirty;
    // Ordered and unique (kept so after every read).
    std::vector<uint32_t> m_AlteredTexturesUID;
    std::vector<SubstanceEnumItem> m_EnumValues;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// One output of a material; the same record sits in its ProceduralTexture.
struct ProceduralOutputDesc
{
    int32_t m_Texture = 0;
    int32_t m_Type = 0;
    // Bit 1: device texture exists; bit 2: point the material's properties here after the next upload.
    int32_t m_Flags = 0;
    int32_t m_AlphaSource = 0;
    uint32_t m_LinkerUid = 0;
    int32_t m_TargetFormat = 0;
    int32_t m_Format = 0;
    bool m_AlphaSourceIsGrayscale = true;
    bool m_AlphaSourceIsInverted = false;
    int32_t m_Mipmaps = 0;
    // Low 32 bits the current UID, high 32 bits the UID in the archive.
    uint64_t m_Uid = 0;
    uint64_t m_AlphaSourceUid = 0;
    int32_t m_UploadState = 0;
    bool m_HasData = false;
    int32_t m_Usage = 0;

    uint32_t ArchiveUid() const { return static_cast<uint32_t>(m_Uid >> 32); }
    uint32_t CurrentUid() const { return static_cast<uint32_t>(m_Uid); }
    void SetCurrentUid(uint32_t uid) { m_Uid = (m_Uid & 0xFFFFFFFF00000000ull) | uid; }
    uint32_t AlphaArchiveUid() const { return static_cast<uint32_t>(m_AlphaSourceUid >> 32); }
    uint32_t AlphaCurrentUid() const { return static_cast<uint32_t>(m_AlphaSourceUid); }
    void SetAlphaCurrentUid(uint32_t uid) { m_AlphaSourceUid = (m_AlphaSourceUid & 0xFFFFFFFF00000000ull) | uid; }
};

// A generated image on its way to a texture; pixels from SubstanceSystem::OnMalloc.
struct SubstanceOutputImage
{
    uint8_t* m_Pixels = nullptr;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    uint8_t m_Format = 0;
    uint8_t m_UserByte = 0;
    uint8_t m_MipCount = 0;
};
void FreeSubstanceOutputImage(SubstanceOutputImage& image);

// Prototype name -> linked data block stored for materials linked alone.
class ArchiveLinkedDataCache
{
public:
    ~ArchiveLinkedDataCache();
    bool Has(const std::string& name) const;
    // The stored block, or null; size through the second argument.
    const void* Find(const std::string& name, size_t& size) const;
    bool StoreLinkedData(const std::string& name, const void* block, size_t size);

    // Used during one link run only.
    bool m_Pushed = false;
    std::set<std::string> m_PushedNames;

private:
    struct Block
    {
        void* m_Data = nullptr;
        size_t m_Size = 0;
    };
    mutable std::mutex m_Mutex;
    std::map<std::string, Block> m_Blocks;
};

// An archive's shared data: the packed description and its link cache.
class SubstanceArchiveData : public ThreadSharedObject
{
public:
    std::vector<uint8_t> m_Assembly;
    ArchiveLinkedDataCache m_LinkedDataCache;

protected:
    ~SubstanceArchiveData() override = default;
};

// What one link batch made: the linked block and the engine handle over it.
class SubstanceKit;

class SubstanceLinkedData
{
public:
    // The kit the handle belongs to, which releases it when no system is left.
    SubstanceKit* m_Kit = nullptr;
    void* m_Data = nullptr;
    size_t m_Size = 0;
    void* m_EngineHandle = nullptr;
    std::atomic<int32_t> m_References{0};
    std::atomic<int32_t> m_UsersAwaitingFirstOutputs{0};
    bool m_OwnedByArchive = false;
    int32_t m_ActiveBudgetLevel = 0;
    int32_t m_IdleBudgetLevel = 4;

    void Retain() { m_References.fetch_add(1, std::memory_order_relaxed); }
    // The last release forgets the record, releases its handle and frees it.
    void Release();
};

// A material's generation record; copies hold one more reference on the
// linked data and the archive data.
struct ProceduralMaterialData
{
    ProceduralMaterialData() = default;
    ProceduralMaterialData(const ProceduralMaterialData& other);
    ProceduralMaterialData& operator=(const ProceduralMaterialData& other);
    ~ProceduralMaterialData();

    void SetLinkedData(SubstanceLinkedData* linked);
    void SetArchiveData(SubstanceArchiveData* archive);

    int32_t m_Material = 0;
    SubstanceLinkedData* m_LinkedData = nullptr;
    SubstanceArchiveData* m_ArchiveData = nullptr;
    std::string m_PrototypeName;
    uint32_t m_Flags = 0;
    std::vector<SubstanceInput> m_Inputs;
    std::vector<int32_t> m_ImageInputs; // texture instance ID per image input
    std::vector<ProceduralOutputDesc> m_Outputs;
    Hash128 m_Hash;
    int32_t m_LoadingBehaviour = kGenerateAtLoad;
};
} // namespace Nuvra
