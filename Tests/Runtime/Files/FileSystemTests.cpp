/*
 * Checks how a path finds the handler that serves it, and how entries, absolute paths and handler
 * chains depend on that choice. An entry built from a path is bound at once: later registrations
 * are asked before earlier ones, and the local disk takes what nobody claims. Tests on the global
 * file system must take their handlers off again, while those that acquire the memory file system
 * build a FileSystem of their own, because that registration stays. The working directory and HOME
 * belong to the whole process, so tests that change them put them back at the end.
 */
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/HandlerChain.h"
#include "Runtime/Files/LocalFileSystem.h"
#include "Runtime/Files/MemoryFileSystem.h"
#include "Tests/Runtime/Files/FaultyLocalHandler.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// Claims paths by a prefix, anywhere in the path or only at its start, the
// way the memory, archive and asset-bundle handlers do. Everything else is
// the local disk's behaviour, which these tests do not reach.
class PrefixHandler : public LocalFileSystemPosix
{
public:
    PrefixHandler(const char* prefix, bool anchored, const char* name)
        : m_Prefix(prefix), m_Anchored(anchored), m_Name(name)
    {
    }
    bool HandlesPath(const char* path) override
    {
        const std::string text(path);
        // rfind with position 0 can match only at the very start, so "/a/archive:/x" is not
        // claimed by the anchored prefix "archive:/". The plain find accepts "/a/mem:/x" for
        // "mem:/".
        return m_Anchored ? text.rfind(m_Prefix, 0) == 0 : text.find(m_Prefix) != std::string::npos;
    }
    // A claimed path counts as absolute. Otherwise the working directory would be put in front of
    // "mem:/x" and the result would name something else.
    bool IsAbsolutePath(const char* path) override { return HandlesPath(path); }
    const char* GetName() override { return m_Name; }

private:
    std::string m_Prefix;
    bool m_Anchored;
    // Kept as a pointer without a copy, so the text must outlive the handler. The tests pass
    // string literals.
    const char* m_Name;
};

// Binds a temporary entry to the path and asks the chosen handler for its name. An entry without a
// handler, as after a refused path, gives "(none)".
const char* ServingName(const char* path)
{
    FileSystemEntry entry(path);
    return entry.m_Handler != nullptr ? entry.m_Handler->GetName() : "(none)";
}

TEST(FileSystemResolution, RegisteredHandlersClaimPathsAndTheRootTakesTheRest)
{
    PrefixHandler memory("mem:/", false, "Memory");
    PrefixHandler bundles("archive:/", true, "ArchiveRedirect");

    // Nothing registered: even "mem:/" paths fall to the local disk.
    EXPECT_STREQ(ServingName("mem:/x"), "Local");

    // The registrations are declared after the handlers, so they end first and the global list
    // never points to a destroyed handler.
    ScopedRegistration registerMemory(&memory);
    ScopedRegistration registerBundles(&bundles);
    const struct
    {
        const char* path;
        const char* handler;
    } cases[] = {
        {"mem:/x", "Memory"},
        {"/a/mem:/x", "Memory"}, // claimed anywhere in the path
        {"archive:/CAB-1/x", "ArchiveRedirect"},
        {"/a/archive:/x", "Local"}, // claimed only at the start
        {"/tmp/plain", "Local"},
        {"relative/name", "Local"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ServingName(c.path), c.handler) << c.path;
}

TEST(FileSystemResolution, LaterRegistrationWinsAndUnregisteringRemovesEveryOccurrence)
{
    PrefixHandler first("x:/", true, "First");
    PrefixHandler second("x:/", true, "Second");
    FileSystem* fileSystem = GetFileSystem();

    // Both handlers claim the same prefix, so only the order of registration decides. They are
    // locals registered by hand and have to be off the list before the test returns.
    fileSystem->RegisterHandler(&first);
    fileSystem->RegisterHandler(&second);
    EXPECT_STREQ(ServingName("x:/a"), "Second");
    fileSystem->UnregisterHandler(&second);
    EXPECT_STREQ(ServingName("x:/a"), "First");

    // Listed twice, removed at once.
    fileSystem->RegisterHandler(&first);
    fileSystem->UnregisterHandler(&first);
    EXPECT_STREQ(ServingName("x:/a"), "Local");

    fileSystem->RegisterHandler(nullptr);  // ignored
    fileSystem->UnregisterHandler(&first); // not listed: nothing happens
    EXPECT_STREQ(ServingName("x:/a"), "Local");
}

TEST(FileSystemResolution, ResolvePathKeepsWhatAHandlerClaimsAndMakesTheRestAbsolute)
{
    // A fixed working directory lets the expected paths be written out in full. The former one is
    // returned here and restored at the end.
    const EngineString previous = SetCurrentDirectory("/data/player");
    FileSystem fileSystem;
    // Before the memory file system is registered the disk serves its paths.
    EXPECT_EQ(std::string(fileSystem.ResolvePath("mem:/x").c_str()), "/data/player/mem:/x");
    EXPECT_FALSE(fileSystem.IsClaimedByRegisteredHandler("mem:/x"));
    fileSystem.AcquireMemoryFileSystem();
    const struct
    {
        const char* path;
        const char* resolved;
        bool claimed;
    } cases[] = {
        {"mem:/x", "mem:/x", true},
        {"/a/mem:/x", "/a/mem:/x", true}, // claimed anywhere in the text, kept whole
        {"level0.resS", "/data/player/level0.resS", false},
        {"/tmp/x", "/tmp/x", false},
    };
    // Unchanged text alone does not prove a claim: "/tmp/x" comes back as it is because it is
    // already absolute. That is why the claim is checked separately for each case.
    for (const auto& c : cases)
    {
        EXPECT_EQ(std::string(fileSystem.ResolvePath(c.path).c_str()), c.resolved) << c.path;
        EXPECT_EQ(fileSystem.IsClaimedByRegisteredHandler(c.path), c.claimed) << c.path;
    }
    SetCurrentDirectory(previous.c_str());
}

TEST(FileSystemResolution, FirstAcquireRegistersTheOwnMemoryFileSystemOnce)
{
    // A file system of its own: the binary's global one stays as the other
    // tests expect it.
    const EngineString previous = SetCurrentDirectory("/data/player");
    FileSystem fileSystem;
    EXPECT_EQ(fileSystem.FindHandler("mem:/x"), fileSystem.GetLocalHandler());
    EXPECT_EQ(std::string(fileSystem.ToAbsolutePath("mem:/x").c_str()), "/data/player/mem:/x");

    MemoryFileSystem* memory = fileSystem.AcquireMemoryFileSystem();
    ASSERT_NE(memory, nullptr);
    EXPECT_STREQ(memory->GetName(), "Memory");
    EXPECT_EQ(fileSystem.FindHandler("mem:/x"), memory);
    EXPECT_EQ(fileSystem.FindHandler("/a/mem:/x"), memory);
    EXPECT_EQ(fileSystem.FindHandler("/tmp/x"), fileSystem.GetLocalHandler());
    EXPECT_EQ(std::string(fileSystem.ToAbsolutePath("mem:/x").c_str()), "mem:/x");

    // Registered again by the second acquire, it would come after this
    // handler and take its paths back.
    PrefixHandler later("mem:/", false, "Later");
    fileSystem.RegisterHandler(&later);
    // The second acquire must hand out the same object without adding it to the list again.
    EXPECT_EQ(fileSystem.AcquireMemoryFileSystem(), memory);
    EXPECT_EQ(fileSystem.FindHandler("mem:/x"), &later);
    // Once registered it stays, whoever comes and goes after it.
    fileSystem.UnregisterHandler(&later);
    EXPECT_EQ(fileSystem.FindHandler("mem:/x"), memory);
    SetCurrentDirectory(previous.c_str());
}

TEST(FileSystemEntryBinding, BackslashesAreStoredAsSlashes)
{
    FileSystemEntry entry("C:\\dir\\file.txt");
    EXPECT_STREQ(entry.Path(), "C:/dir/file.txt");
    // The literal stands for C:\dir\file.txt with single backslashes. The name is checked too,
    // since it depends on the separators having been converted.
    EXPECT_STREQ(entry.FileName(), "file.txt");
}

TEST(FileSystemEntryBinding, ACopyIsReattachedWithoutOpenFileOrError)
{
    TemporaryFolder folder;
    const std::string path = folder / "a.txt";
    FileSystemEntry entry(path.c_str());
    // The open stream and the error set by hand give the copy something it must not take over. If
    // both entries held one stream, closing either would leave the other with a closed one.
    ASSERT_TRUE(entry.m_AccessorHandler->Open(entry, kFileOpenWrite, 0));
    entry.m_LastError = FileSystemError::Failed;

    FileSystemEntry copy(entry);
    EXPECT_STREQ(copy.Path(), path.c_str());
    EXPECT_EQ(copy.m_Handler, entry.m_Handler);
    EXPECT_EQ(copy.m_OpenFile, nullptr);
    EXPECT_EQ(copy.m_LastError, FileSystemError::None);
    EXPECT_TRUE(entry.m_AccessorHandler->Close(entry));
}

// Regression: a path that does not fit used to be cut and then resolved as
// the shorter path, reaching a different file.
TEST(FileSystemEntryBinding, APathThatDoesNotFitIsRefusedNotCut)
{
    TemporaryFolder folder;
    std::string fits = folder.Path() + "/";
    // The longest path that fits: capacity minus one characters, with the last place kept for the
    // terminating zero. Nothing is opened, so no such file needs to exist.
    fits.append(kFileSystemPathCapacity - 1 - fits.size(), 'a');
    FileSystemEntry bound(fits.c_str());
    EXPECT_NE(bound.m_Handler, nullptr);

    LogCapture log;
    const std::string tooLong = fits + "b";
    FileSystemEntry refused(tooLong.c_str());
    EXPECT_EQ(refused.m_Handler, nullptr);
    EXPECT_STREQ(refused.Path(), "");
    // Operations on the refused entry fail quietly. The single log entry expected below comes from
    // the refusal itself, not from these two calls.
    EXPECT_FALSE(refused.CreateDirectory());
    EXPECT_FALSE(refused.Exists());
    ASSERT_EQ(FileSystemLogEntries(log).size(), 1u);
    EXPECT_EQ(FileSystemLogEntries(log)[0].m_Mode, 0x1u);
}

TEST(FileSystemPaths, AbsolutePathsConsultRegisteredHandlersThenTheLocalDisk)
{
    const EngineString previous = SetCurrentDirectory("/data/player");
    FileSystem* fileSystem = GetFileSystem();
    EXPECT_EQ(std::string(fileSystem->ToAbsolutePath("mem:/x").c_str()), "/data/player/mem:/x");
    EXPECT_EQ(std::string(fileSystem->ToAbsolutePath("x").c_str()), "/data/player/x");
    EXPECT_EQ(std::string(fileSystem->ToAbsolutePath("/abs").c_str()), "/abs");
    {
        // The handler lives only in this block, so the check after it sees the global file system
        // without it again.
        PrefixHandler memory("mem:/", false, "Memory");
        ScopedRegistration registration(&memory);
        EXPECT_EQ(std::string(fileSystem->ToAbsolutePath("mem:/x").c_str()), "mem:/x");
        EXPECT_TRUE(fileSystem->IsAbsolutePath("mem:/x"));
    }
    EXPECT_FALSE(fileSystem->IsAbsolutePath("x"));
    SetCurrentDirectory(previous.c_str());
}

TEST(FileSystemPaths, TildeExpandsToTheHomeFolder)
{
    TemporaryFolder folder;
    const char* savedHome = std::getenv("HOME");
    // Copied because setenv may invalidate the text getenv returned. Afterwards savedHome serves
    // only to tell whether the variable was set, so that an absent one is removed again and not
    // left empty.
    const std::string saved = savedHome != nullptr ? savedHome : "";
    setenv("HOME", folder.Path().c_str(), 1);
    LocalFileSystemPosix local; // a fresh handler: the home folder is kept once read
    EXPECT_EQ(std::string(local.ToAbsolutePath("~/x").c_str()), folder.Path() + "/x");
    if (savedHome != nullptr)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST(HandlerChainDispatch, LastAddedAnswersFirstAndEnumerationListsEveryMember)
{
    TemporaryFolder disk;
    TemporaryFolder archive;
    // The "archive" member sees the same names as the disk, but under its
    // own folder: paths are mapped by a handler that rewrites the prefix.
    class RedirectingHandler : public LocalFileSystemPosix
    {
    public:
        RedirectingHandler(std::string from, std::string to) : m_From(std::move(from)), m_To(std::move(to)) {}
        uint64_t GetLength(FileSystemEntry& entry) override
        {
            FileSystemEntry mapped = Map(entry);
            // The qualified call goes straight to the disk code. A virtual call would come back to
            // this override and map the path a second time.
            return LocalFileSystemPosix::GetLength(mapped);
        }
        bool Exists(FileSystemEntry& entry) override
        {
            FileSystemEntry mapped = Map(entry);
            return LocalFileSystemPosix::Exists(mapped);
        }
        bool Enumerate(FileSystemEntry& entry, dynamic_array<DirectoryEntryInfo>& out, bool recursive,
                       void* context, uint32_t filter) override
        {
            FileSystemEntry mapped = Map(entry);
            return LocalFileSystemPosix::Enumerate(mapped, out, recursive, context, filter);
        }

    private:
        FileSystemEntry Map(const FileSystemEntry& entry)
        {
            // Replaces the leading m_From by m_To: with "/tmp/d" and "/tmp/a", "/tmp/d/shared.bin"
            // becomes "/tmp/a/shared.bin". The path must begin with m_From, as its length is
            // skipped without a comparison. Writing m_Path directly leaves the entry unbound, so
            // Attach has to follow.
            FileSystemEntry mapped;
            const std::string path = m_To + (entry.Path() + m_From.size());
            std::snprintf(mapped.m_Path, sizeof(mapped.m_Path), "%s", path.c_str());
            Attach(mapped);
            return mapped;
        }
        std::string m_From;
        std::string m_To;
    };

    auto write = [](const std::string& path, const char* text)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(text, file);
        std::fclose(file);
    };
    // The two files share a name but differ in length, 10 bytes against 3, so a length alone shows
    // which member answered.
    write(disk / "shared.bin", "disk bytes");
    write(archive / "shared.bin", "arc");
    write(archive / "only-archive.bin", "a");

    LocalFileSystemPosix local;
    RedirectingHandler archiveHandler(disk.Path(), archive.Path());
    HandlerChain chain;
    chain.AddHandler(&local);
    chain.AddHandler(&archiveHandler);

    FileSystemEntry entry;
    // Filled in by hand because building the entry from a path would bind it to a handler of the
    // global file system, not to this chain.
    std::snprintf(entry.m_Path, sizeof(entry.m_Path), "%s", (disk / "shared.bin").c_str());
    chain.Attach(entry);
    EXPECT_EQ(entry.m_Handler, &chain);
    EXPECT_STREQ(chain.GetName(), "Chain");
    EXPECT_EQ(chain.GetLength(entry), 3u); // the archive's copy answers

    FileSystemEntry directory;
    std::snprintf(directory.m_Path, sizeof(directory.m_Path), "%s", disk.Path().c_str());
    chain.Attach(directory);
    dynamic_array<DirectoryEntryInfo> items(kMemDynamicArray);
    EXPECT_TRUE(chain.Enumerate(directory, items, false, nullptr, 0));
    // Two from the archive first, then the one on disk.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(std::string(items[2].m_Path), disk / "shared.bin");
    EXPECT_TRUE(std::string(items[0].m_Path).rfind(archive.Path(), 0) == 0);
    EXPECT_TRUE(std::string(items[1].m_Path).rfind(archive.Path(), 0) == 0);

    FileSystemEntry missing;
    std::snprintf(missing.m_Path, sizeof(missing.m_Path), "%s", (disk / "none").c_str());
    chain.Attach(missing);
    // When no member knows the path the chain answers with zero and false.
    EXPECT_EQ(chain.GetLength(missing), 0u);
    EXPECT_FALSE(chain.IsDirectory(missing));
}

// Regression: registrations from other threads raced with lookups on an
// unguarded list (a lookup could read a freed array while it grew).
TEST(FileSystemRegistrationThreaded, RegistrationsRaceWithLookups)
{
    constexpr int kHandlers = 16;
    constexpr int kRounds = 200;
    std::vector<PrefixHandler*> handlers;
    // All handlers share one prefix and one name, so it does not matter which of them a lookup
    // finds. Sixteen at a time make the list grow and shrink in every round.
    for (int i = 0; i < kHandlers; ++i)
        handlers.push_back(new PrefixHandler("race:/", true, "Race"));

    std::atomic<bool> stop{false};
    std::atomic<int> wrongAnswers{0};
    std::thread reader(
        [&]
        {
            while (!stop.load(std::memory_order_relaxed))
            {
                FileSystemEntry entry("race:/x");
                const char* name = entry.m_Handler->GetName();
                // Either answer is right, because the lookup may fall before or after a
                // registration. Wrong ones are only counted here and are checked on the main
                // thread after the join.
                if (std::strcmp(name, "Race") != 0 && std::strcmp(name, "Local") != 0)
                    wrongAnswers.fetch_add(1);
            }
        });
    for (int round = 0; round < kRounds; ++round)
    {
        for (PrefixHandler* handler : handlers)
            GetFileSystem()->RegisterHandler(handler);
        for (PrefixHandler* handler : handlers)
            GetFileSystem()->UnregisterHandler(handler);
    }
    stop.store(true);
    reader.join();
    EXPECT_EQ(wrongAnswers.load(), 0);
    EXPECT_STREQ(ServingName("race:/x"), "Local");
    // The reader uses a handler after its lookup has finished, even if it has been unregistered
    // meanwhile. Deletion must therefore wait until the thread is joined.
    for (PrefixHandler* handler : handlers)
        delete handler;
}
} // namespace
} // namespace Nuvra
