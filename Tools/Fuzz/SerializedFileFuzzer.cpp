// Fuzz target: open the input as a serialized file and read every object in
// it. The reader must answer any input with an error or objects, never with
// a crash, an out-of-bounds access or undefined behaviour.
//
// The input is written to a scratch file first: the reader works on paths,
// through the file system and its block cache, as the player's loads do.
// A file that does not open as it stands is tried once more as a built-in
// resource file, which lifts the version-text rule old formats need.

#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra::Fuzz
{
namespace
{
SerializedFile* OpenScratchFile(uint32_t options)
{
    SerializedFile* file = SerializedFile::Create();
    const ResourceImageGroup noSideFiles;
    if (file->Init(GetScratchPath(), noSideFiles, FileCacherRead::kSerializedFileCacheSize, 2, options, 0,
                   -1) == kSerializedFileOk)
        return file;
    file->Release();
    return nullptr;
}

// An object to read the stored class into: the fixtures' classes for the
// rows they stand in for, else whatever the class's factory makes.
Object* MakeObjectFor(int32_t classID)
{
    switch (classID)
    {
    case ClassIDs::Mesh: return MakeTestObject<SmallAsset>();
    case ClassIDs::Shader: return MakeTestObject<SmallAssetV1>();
    case ClassIDs::ScriptBehaviour: return MakeTestObject<OldScriptComponent>();
    case ClassIDs::TextAsset: return MakeTestObject<EveryKindObject>();
    default: return ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault);
    }
}

void ReadEveryObject(SerializedFile& file)
{
    for (const SerializedObjectInfo& info : file.GetObjects())
    {
        Object* object = MakeObjectFor(info.m_ClassID);
        if (object == nullptr)
            continue;
        const TypeTree* storedTree = nullptr;
        bool readThroughTree = false;
        file.ReadObject(info.m_PathID, 1, true, storedTree, readThroughTree, *object);
        DestroySingleObject(object);
    }
}
} // namespace
} // namespace Nuvra::Fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    using namespace Nuvra::Fuzz;
    StartFuzzRuntime(*argc, *argv);
    SetUpScratchFile("serialized");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Nuvra;
    using namespace Nuvra::Fuzz;
    WriteScratchFile(data, size);
    SerializedFile* file = OpenScratchFile(kSerializedFileNoOptions);
    if (file == nullptr)
        file = OpenScratchFile(kSerializedFileOptionBuiltinResources);
    if (file != nullptr)
    {
        ReadEveryObject(*file);
        file->Release();
    }
    return 0;
}
