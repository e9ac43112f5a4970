#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/AssetBundleFileSystem.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/LocalFileSystem.h"
#include "Tests/Runtime/Files/Archive/ArchiveFileFixture.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
// The entry's bound handler, as the file system picks it for the path.
FileSystemHandler* Serving(const char* path)
{
    FileSystemEntry entry(path);
    return entry.m_Handler;
}

// Two bundles, each under a folder of its own.
struct TwoBundles
{
    TwoBundles()
    {
        WriteFilesArchive(m_Folder / "one.bundle", {{"CAB-one", "first bundle"}});
        WriteFilesArchive(m_Folder / "two.bundle", {{"CAB-two", "second bundle"}});
    }
    TemporaryFolder m_Folder;
};

TEST(AssetBundleFileSystem, RegisteredWhileBundlesAreMounted)
{
    TwoBundles bundles;
    OpenedReader one(bundles.m_Folder / "one.bundle", "one/");
    OpenedReader two(bundles.m_Folder / "two.bundle", "two/");
    ASSERT_TRUE(one.IsOpen() && two.IsOpen());
    AssetBundleFileSystem system(kAssetBundlePathPrefix);

    // Before any mount the rest of the file system serves such paths.
    EXPECT_FALSE(system.IsRegistered());
    EXPECT_EQ(Serving("archive:/one/CAB-one"), GetFileSystem()->FindHandler("archive:/one/CAB-one"));
    EXPECT_NE(Serving("archive:/one/CAB-one"), &system);

    ASSERT_TRUE(system.MountArchive(one.Get()));
    ASSERT_TRUE(system.MountArchive(two.Get()));
    EXPECT_TRUE(system.IsRegistered());
    ASSERT_NE(system.GetArchives(), nullptr);
    // Entries end up on the bundle archives, never on the redirect itself.
    EXPECT_EQ(Serving("archive:/one/CAB-one"), system.GetArchives());
    EXPECT_EQ(ReadThrough(*GetFileSystem()->FindHandler("archive:/two/CAB-two"), "archive:/two/CAB-two"),
              "second bundle");
    // Only paths that begin with the prefix are claimed.
    EXPECT_FALSE(system.HandlesPath("/tmp/archive:/one/CAB-one"));
    EXPECT_STREQ(system.GetName(), "ArchiveRedirect");

    // One of two unmounted: still registered, the other still served.
    system.UnmountArchive(one.Get());
    EXPECT_TRUE(system.IsRegistered());
    FileSystemEntry gone("archive:/one/CAB-one");
    EXPECT_FALSE(gone.Exists());
    EXPECT_EQ(ReadThrough(*GetFileSystem()->FindHandler("archive:/two/CAB-two"), "archive:/two/CAB-two"),
              "second bundle");

    // The last one unmounted: no longer registered; a later mount registers again.
    system.UnmountArchive(two.Get());
    EXPECT_FALSE(system.IsRegistered());
    EXPECT_NE(GetFileSystem()->FindHandler("archive:/two/CAB-two"), &system);
    ASSERT_TRUE(system.MountArchive(two.Get()));
    EXPECT_EQ(GetFileSystem()->FindHandler("archive:/two/CAB-two"), &system);
    system.UnmountArchive(two.Get());
}

TEST(AssetBundleFileSystem, DestroyedWhileMountedLeavesNoHandlerBehind)
{
    TwoBundles bundles;
    OpenedReader one(bundles.m_Folder / "one.bundle", "one/");
    ASSERT_TRUE(one.IsOpen());
    AssetBundleFileSystem* system = NUVRA_NEW(AssetBundleFileSystem, kMemFile)(kAssetBundlePathPrefix);
    ASSERT_TRUE(system->MountArchive(one.Get()));
    ASSERT_EQ(GetFileSystem()->FindHandler("archive:/one/CAB-one"), system);

    // As at clean-up: destroyed with a bundle still mounted. Resolving the
    // path afterwards must not reach the freed handler.
    NUVRA_DELETE(system, kMemFile);
    FileSystemHandler* serving = GetFileSystem()->FindHandler("archive:/one/CAB-one");
    EXPECT_NE(serving, static_cast<FileSystemHandler*>(nullptr));
    EXPECT_NE(static_cast<void*>(serving), static_cast<void*>(system));
    EXPECT_FALSE(FileSystemEntry("archive:/one/CAB-one").Exists());
}

TEST(AssetBundleFileSystem, OneInstanceServesTheProcess)
{
    AssetBundleFileSystem& first = GetAssetBundleFileSystem();
    EXPECT_EQ(&first, &GetAssetBundleFileSystem());
    EXPECT_TRUE(first.HandlesPath("archive:/CAB-x"));
    EXPECT_FALSE(first.IsRegistered());
    EXPECT_EQ(first.ToAbsolutePath("CAB-x"), "archive:/CAB-x");
}
} // namespace
} // namespace Nuvra
