/*
 * Runs a packed assembly through the kit's two halves and saves the resulting images. The linker
 * turns the assembly into a linked block, the engine is opened on that block, the overrides are
 * pushed as input values, and the outputs are requested and computed. Finished images come back
 * through callbacks into the list inside KitSession, whose destructor frees their pixels and the
 * kit objects on success and failure alike. WritePng then brings each image to four bytes per
 * pixel and encodes it.
 */
#include "Tools/ProceduralGen/ProceduralOutputs.h"

#include "Platform/ProceduralKit/KitEngine.h"
#include "Platform/ProceduralKit/KitLinker.h"
#include "Platform/ProceduralKit/KitPackedGraphs.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/PVRTCDecoder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace Nuvra::ProceduralTools
{
namespace
{
namespace Kit = ProceduralKit;

constexpr uint32_t kLinkerFlags = 0x10001;

// Collects what the engine hands over during a run. The entries carry raw pixel pointers, which
// KitSession frees, so they must not be used after the session ends.
struct Delivered
{
    std::vector<Kit::KitOutputImage> m_Images;
};

// aligned_alloc wants a size that is a multiple of the alignment, so the byte count is rounded up:
// 100 bytes at alignment 16 become 115 / 16 * 16 = 112. The memory is given back with std::free in
// ~KitSession, so the two have to change together.
void* AllocateImage(size_t bytes, size_t alignment, void*)
{
    return std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
}

// The user pointer is the first member of the EngineCallbacks made below, so the cast holds only
// while that member points at a Delivered.
void DeliverImage(const Kit::KitOutputImage& image, void* user)
{
    static_cast<Delivered*>(user)->m_Images.push_back(image);
}

// Owns the kit objects of one run, released in reverse order whatever step fails.
struct KitSession
{
    Kit::LinkerContext* m_LinkerContext = nullptr;
    Kit::LinkerHandle* m_Linker = nullptr;
    Kit::EngineContext* m_EngineContext = nullptr;
    Kit::EngineHandle* m_Engine = nullptr;
    Delivered m_Delivered;
    ~KitSession()
    {
        // The pixels came from AllocateImage and nothing else in this code frees them, whether or
        // not they reached a PNG.
        for (const Kit::KitOutputImage& image : m_Delivered.m_Images)
            std::free(image.m_Pixels);
        Kit::ReleaseEngineHandle(m_Engine);
        Kit::ReleaseEngineContext(m_EngineContext);
        Kit::ReleaseLinkerHandle(m_Linker);
        Kit::ReleaseLinkerContext(m_LinkerContext);
    }
};

// Lets the calls be chained with ||: the first failing step ends the chain, later steps never run
// on a missing handle, and error names that step with its code.
bool Step(int32_t code, const char* step, std::string& error)
{
    if (code == Kit::kKitOk)
        return true;
    error = std::string(step) + " failed: " + Kit::DescribeKitResult(code) + " (" + std::to_string(code) + ")";
    return false;
}

bool WritePng(const Kit::KitOutputImage& image, const std::filesystem::path& path, std::string& error)
{
    // Four bytes for each pixel, so a 256 x 256 image takes 262144 bytes. PVRTC data is decoded
    // into this buffer; the other format is copied as it is and must hold at least that many
    // bytes.
    std::vector<uint8_t> rgba(size_t(image.m_Width) * image.m_Height * 4);
    if (image.m_Format == Kit::kKitFormatPVRTC4)
    {
        if (!DecodePVRTC(rgba.data(), image.m_Pixels, image.m_ByteCount, image.m_Width, image.m_Height, image.m_Width,
                         image.m_Height, false))
        {
            error = path.string() + ": the PVRTC output does not decode";
            return false;
        }
    }
    else
        std::memcpy(rgba.data(), image.m_Pixels, rgba.size());
    dynamic_array<uint8_t> png;
    const ImageRef view(image.m_Width, image.m_Height, image.m_Width * 4, kTexFormatRGBA32, rgba.data());
    std::ofstream file;
    if (EncodeImageToPNG(view, png))
        file.open(path, std::ios::binary);
    if (!file || !file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size())))
    {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}
} // namespace

bool WriteProceduralOutputs(const std::vector<uint8_t>& assembly, const std::string& folder,
                            const GenerationOverrides& overrides, std::vector<std::string>& files, std::string& error)
{
    // Cleared before any check can fail, so that after a failure the list holds just the names
    // written in this call.
    files.clear();
    if (overrides.m_SizeLog2 && (*overrides.m_SizeLog2 < 0 || *overrides.m_SizeLog2 > int32_t(Kit::kMaxOutputSizeLog2)))
    {
        error = "the size is a log2 from 0 to " + std::to_string(Kit::kMaxOutputSizeLog2);
        return false;
    }
    KitSession kit;
    // The linked block is read twice, by the engine here and by ReadPackedGraphs further down, so
    // the linker that handed it out is kept until the session ends.
    const void* linked = nullptr;
    size_t linkedSize = 0;
    if (!Step(Kit::CreateLinkerContext(&kit.m_LinkerContext, kLinkerFlags, Kit::kKitVersion), "create linker context", error) ||
        !Step(Kit::CreateLinkerHandle(&kit.m_Linker, kit.m_LinkerContext), "create linker handle", error) ||
        !Step(Kit::substanceLinkerHandlePushAssemblyMemory(kit.m_Linker, assembly.data(), assembly.size()),
              "push assembly", error) ||
        !Step(Kit::substanceLinkerHandleLink(kit.m_Linker, &linked, &linkedSize), "link", error))
        return false;
    const Kit::EngineCallbacks callbacks{&kit.m_Delivered, &AllocateImage, &DeliverImage};
    if (!Step(Kit::CreateEngineContext(&kit.m_EngineContext, callbacks), "create engine context", error) ||
        !Step(Kit::substanceHandleInit(&kit.m_Engine, kit.m_EngineContext, linked, linkedSize, nullptr), "engine handle",
              error))
        return false;

    Kit::SubstanceInputDesc desc{};
    // Walks the inputs until the engine refuses an index. There is no early exit on a match,
    // because several graphs may each have their own size and seed input.
    for (uint32_t index = 0; Kit::GetInputDesc(kit.m_Engine, index, &desc) == Kit::kKitOk; ++index)
    {
        int32_t value[4] = {0, 0, 0, 0};
        // One log2 sets both sides: 9 gives 512 x 512.
        if (overrides.m_SizeLog2 && std::strcmp(desc.m_Identifier, Kit::kOutputSizeIdentifier) == 0)
            value[0] = value[1] = *overrides.m_SizeLog2;
        else if (overrides.m_Seed && std::strcmp(desc.m_Identifier, Kit::kRandomSeedIdentifier) == 0)
            value[0] = *overrides.m_Seed;
        else
            continue;
        if (!Step(Kit::PushInput(kit.m_Engine, Kit::kPushInputValue, index, desc.m_Type, value, nullptr), "push input", error))
            return false;
    }

    // The linked block names every output and the graph it belongs to.
    std::vector<Kit::PackedGraph> graphs;
    Kit::ReadPackedGraphs(linked, linkedSize, Kit::PackedKind::Linked, graphs);
    // The prototype is looked up by output UID alone when the files are named, so the names rely
    // on UIDs being unique across graphs.
    std::vector<uint32_t> uids;
    std::map<uint32_t, std::string> prototypes;
    for (const Kit::PackedGraph& graph : graphs)
        for (const Kit::PackedExport& e : graph.m_Exports)
        {
            uids.push_back(e.m_Uid);
            prototypes[e.m_Uid] = graph.m_Prototype;
        }
    if (!Step(Kit::PushOutputs(kit.m_Engine, Kit::kPushOutputsRequest, uids.data(), uint32_t(uids.size()), 0),
              "push outputs", error) ||
        !Step(Kit::Compute(kit.m_Engine, 0), "compute", error) || !Step(Kit::EndPass(kit.m_Engine), "end pass", error))
        return false;

    // This overload reports through the error code instead of throwing; a folder that could not be
    // made shows up as a failed write below.
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    for (const Kit::KitOutputImage& image : kit.m_Delivered.m_Images)
    {
        // Output 10 of the prototype "Marble" becomes "Marble-10.png".
        const std::string name = prototypes[image.m_Uid] + "-" + std::to_string(image.m_Uid) + ".png";
        if (!WritePng(image, std::filesystem::path(folder) / name, error))
            return false;
        files.push_back(name);
    }
    return true;
}
} // namespace Nuvra::ProceduralTools
