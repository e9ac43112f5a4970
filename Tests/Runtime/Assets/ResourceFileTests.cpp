// Unloading a mounted resource file: its serialized files leave the
// persistent manager (their objects destroyed, or kept and detached), the
// archive is unmounted and the file kept for it deleted; a second unload
// only reports it.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Archive/ArchiveStorageHeader.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/AssetBundleFileSystem.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Runtime/Assets/SceneLoadFixture.h"
#include "Tests/Runtime/Files/Archive/ArchiveFileFixture.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Nuvra::Testing
{
namespace
{
constexpr const char* kStoredPath = "archive:/res/CAB-res";

class ResourceFileTest : public SceneLoadFixture
{
protected:
    // An archive holding one serialized file of two textures, mounted; and
    // a file kept on disk for it.
    ResourceFile MountResourceFile()
    {
        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
        Object* textures[] = {MakeTestObject<StandInTexture2D>(), MakeTestObject<StandInTexture2D>()};
        writer.AddObject(*textures[0], 1);
        writer.AddObject(*textures[1], 2);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        EXPECT_TRUE(writer.Write(bytes));
        DestroySingleObject(textures[0]);
        DestroySingleObject(textures[1]);
        const std::string archive = m_Folder.Path("resources.bundle");
        WriteFilesArchive(archive, {{"CAB-res", std::string(bytes.begin(), bytes.end()), kArchiveNodeSerializedFile},
                                    {"CAB-res.resS", "raw bytes", 0}});

        ResourceFile file;
        file.m_Reader = NUVRA_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
        EXPECT_EQ(file.m_Reader->Open(archive.c_str(), 0), 0);
        file.m_Reader->ReleaseFile();
        file.m_Reader->SetMountPrefix("res/");
        EXPECT_TRUE(GetAssetBundleFileSystem().MountArchive(file.m_Reader));
        file.m_CachePath = m_Folder.Path("kept").c_str();
        std::ofstream(file.m_CachePath.c_str()) << "kept";
        return file;
    }
};

TEST_F(ResourceFileTest, UnloadingDestroysTheLoadedObjectsAndASecondUnloadOnlyReportsIt)
{
    ResourceFile file = MountResourceFile();
    const int32_t id = m_Manager->PathAndPathIDToInstanceID(kStoredPath, 1);
    ASSERT_NE(ResolveInstanceId(id), nullptr);
    ASSERT_TRUE(m_Manager->IsStreamLoaded(kStoredPath));

    UnloadResourceFile(file, true);
    EXPECT_EQ(FindInObjectIDMap(id), nullptr);
    EXPECT_FALSE(m_Manager->IsStreamLoaded(kStoredPath));
    EXPECT_EQ(file.m_Reader, nullptr);
    EXPECT_FALSE(FileExists(file.m_CachePath.c_str())) << "the kept file is deleted";

    // Again: the text, and nothing else (a file at the kept path stays).
    std::ofstream(file.m_CachePath.c_str()) << "kept";
    LogCapture log;
    UnloadResourceFile(file, true);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Resource file has already been unloaded.");
    EXPECT_TRUE(FileExists(file.m_CachePath.c_str()));
}

TEST_F(ResourceFileTest, UnloadingWithoutTheObjectsKeepsThemLoaded)
{
    ResourceFile file = MountResourceFile();
    const int32_t id = m_Manager->PathAndPathIDToInstanceID(kStoredPath, 2);
    Object* texture = ResolveInstanceId(id);
    ASSERT_NE(texture, nullptr);
    UnloadResourceFile(file, false);
    EXPECT_EQ(FindInObjectIDMap(id), texture);
    EXPECT_FALSE(m_Manager->IsStreamLoaded(kStoredPath));
    EXPECT_FALSE(GetAssetBundleFileSystem().IsRegistered()) << "the archive is unmounted";
}
} // namespace
} // namespace Nuvra::Testing
