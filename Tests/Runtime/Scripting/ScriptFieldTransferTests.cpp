// Script field transfer: compiled command lists (order, callbacks, depth
// limit, the cache and its installation race), field classification, the
// shared nested and value-type steps, and the binary writer and reader.

#include "Runtime/Scripting/Serialize/ScriptFieldTransfer.h"
#include "Runtime/Scripting/Serialize/ScriptTransferCommands.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/TransferCommandCallbacks.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Tests/Runtime/Scripting/ScriptFieldTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptManagerScope.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra::ScriptingTests::FieldTests
{
namespace
{
using Bytes = std::vector<uint8_t>;

// This is the tail of the corruption message and is passed to CountMessages as a substring, so the
// text in front of the quote is left unchecked.
constexpr const char* kCorruptedSuffix = "' is corrupted! Remove it and launch nuvra again!\n[Position out of bounds!]";

// Serializes an instance with the class taken from the object itself. With the default null cache
// the transfer gets no class cache from the caller; the race and out-of-memory tests pass one
// because they inspect what gets installed in it. Writing can change the instance: null nested
// objects are filled in on the way.
Bytes Write(ScriptingObjectPtr instance, uint32_t flags = kTransferNoFlags, ScriptClassCache* cache = nullptr)
{
    dynamic_array<uint8_t> data(kMemSerialization);
    MemoryCacheWriter provider(data);
    BinaryStreamWriter writer(flags);
    writer.GetCachedWriter().Open(&provider);
    TransferScriptFields(writer, instance, ScriptingObjectClass(instance), cache);
    // The writer works through a cache, so Finish has to come before the bytes are copied out of
    // data.
    writer.GetCachedWriter().Finish();
    return Bytes(data.begin(), data.end());
}

// False when the reader found the data corrupted.
bool Read(const Bytes& bytes, ScriptingObjectPtr instance, uint32_t flags = kTransferNoFlags)
{
    // Declared before the provider and the reader, which use it, so it is destroyed after both of
    // them.
    dynamic_array<uint8_t> data(kMemSerialization);
    data.assign(bytes.begin(), bytes.end());
    MemoryCacheReader provider(data);
    BinaryStreamReader reader(flags);
    reader.GetCachedReader().Open(&provider, 0, data.size());
    // The result of a read is seen in the instance and in the error state queried below; the
    // fields are changed in place, even when the data turns out corrupted.
    TransferScriptFields(reader, instance, ScriptingObjectClass(instance), nullptr);
    reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError();
}

// Little-endian stream bytes, built field by field.
class Stream
{
public:
    // The number of bytes follows the argument's type: Put(3) stores a four-byte int,
    // Put(uint8_t(3)) a single byte. Where a field is narrower or wider than int, the tests
    // therefore need the cast. The host's byte order is copied as it is.
    template <class T> Stream& Put(T value)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(T));
        return *this;
    }
    // Stores a four-byte length, the bytes without a terminator, then padding. "abc" on an aligned
    // stream takes 4 + 3 + 1 = 8 bytes. The length is passed in rather than measured, so a text
    // may contain a zero byte.
    Stream& Text(const char* text, size_t length)
    {
        Put(static_cast<int32_t>(length));
        m_Bytes.insert(m_Bytes.end(), text, text + length);
        return Align();
    }
    // Pads relative to the start of the stream, not to the last value: 9 bytes grow to 12, while
    // 12 stay 12. An empty stream gets nothing.
    Stream& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    // Returns a copy, so the result of a chain on a temporary Stream outlives that temporary.
    Bytes Get() const { return m_Bytes; }

private:
    Bytes m_Bytes;
};

// T is spelled out by the callers, which lets a list mix pointers and nullptr, as in {first,
// nullptr, last}. An empty list gives an array of length 0, not null.
template <class T> Array<T>* MakeArray(std::initializer_list<T> values)
{
    Array<T>* array = Vorpex::NewArray<T>(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (const T& value : values)
        (*array)[i++] = value;
    return array;
}

System::String* Str(const char* text) { return static_cast<System::String*>(ScriptingStringNew(text)); }
// The std::string copies the characters before the converted temporary goes away. It is built from
// a C string, so it ends at the first zero byte.
std::string Utf8(System::String* text) { return ScriptingStringToUtf8(text).c_str(); }

// Compiles a list directly, with no class cache involved. Each call is a complete build, so it
// repeats any message that building logs, and the caller owns the result.
ScriptTransferCommandList BuildList(ScriptingClassPtr klass, const ScriptTransferBackend& backend)
{
    ScriptTransferCommandList list;
    CommandBuildContext context;
    context.m_Class = klass;
    context.m_ScriptClass = klass;
    context.m_Common = GetCommonScriptingClasses();
    context.m_Backend = &backend;
    BuildScriptTransferCommands(context, list, false);
    return list;
}

// The list is flat: commands of nested fields and callbacks sit between the ordinary fields, so
// their names show up here too, in execution order.
std::vector<std::string> Names(const ScriptTransferCommandList& list)
{
    std::vector<std::string> names;
    for (const ScriptTransferCommand& command : list)
        names.push_back(command.m_Data.m_Name);
    return names;
}

// Gives the first command of that name; nested classes may repeat one, as "m_Value" does in
// CallbackScript. The pointer leads into the list and is valid only while that list lives
// unchanged. Null means the field has no command.
const ScriptTransferCommand* FindCommand(const ScriptTransferCommandList& list, const char* name)
{
    for (const ScriptTransferCommand& command : list)
        if (std::strcmp(command.m_Data.m_Name, name) == 0)
            return &command;
    return nullptr;
}

// Counts log entries that contain the text, so an entry holding it twice still counts once.
size_t CountMessages(const LogCapture& log, const std::string& text)
{
    size_t count = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_Message.find(text) != std::string::npos)
            ++count;
    return count;
}

// Every test has the stand-in GUI module installed, so style fields exist.
class ScriptFieldTransferTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FakeRectOffset::VorpexClass();
        FakeGUIStyle::VorpexClass();
        RefreshEngineClassCache();
    }
    // The event list and the call counter are static and outlive a test. Without the reset, events
    // of an earlier test would end up in the exact comparisons of a later one.
    void SetUp() override
    {
        m_PreviousModule = SetIMGUIModule(&m_Module);
        s_CallbackEvents.clear();
        FakeGUIStyle::s_AfterDeserializeCalls = 0;
    }
    // The installed module is a member of the fixture, so the previous one has to be back in place
    // before the fixture is destroyed.
    void TearDown() override { SetIMGUIModule(m_PreviousModule); }

    FakeGUIModule m_Module;
    IMGUIModule* m_PreviousModule = nullptr;
};

// ------------------------------------------------------------------ lists

TEST_F(ScriptFieldTransferTest, ListsBaseClassFieldsFirstAndStopAtEngineClasses)
{
    // Both backends must yield the same order: the stream holds no field names, so a reader in
    // another order would put values into the wrong fields.
    for (const ScriptTransferBackend* backend : {&GetBinaryWriterBackend(), &GetBinaryReaderBackend()})
    {
        EXPECT_EQ(Names(BuildList(ListDerived::VorpexClass(), *backend)),
                  (std::vector<std::string>{"m_Base", "m_First", "m_Second"}));
        EXPECT_EQ(Names(BuildList(ListBase::VorpexClass(), *backend)), (std::vector<std::string>{"m_Base"}));
        EXPECT_EQ(Names(BuildList(DirectScriptable::VorpexClass(), *backend)), (std::vector<std::string>{"m_Own"}));
    }
}

TEST_F(ScriptFieldTransferTest, CallbacksOpenAndCloseEveryListAndRunOnlyOnTheirSide)
{
    const ScriptTransferCommandList list = BuildList(CallbackScript::VorpexClass(), GetBinaryWriterBackend());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"OnBeforeSerialize", "m_Value", "m_Child", "OnBeforeSerialize",
                                                     "m_Value", "OnAfterDeserialize", "OnAfterDeserialize"}));
    // The count covers the commands after m_Child that belong to the child, its callbacks
    // included: indexes 3, 4 and 5. Index 6 is the parent's closing callback and must stay
    // outside, or it would run as part of the child.
    EXPECT_EQ(list[2].m_Data.m_NestedCount, 3u);

    // Writing: each "OnBeforeSerialize" once, before its fields (the 42 it
    // sets is what is written); a null nested field gets a new object.
    CallbackScript* script = Vorpex::New<CallbackScript>();
    script->m_Value = 1;
    EXPECT_EQ(Write(script), Stream().Put(int32_t(42)).Put(int32_t(0)).Get());
    EXPECT_EQ(s_CallbackEvents, (std::vector<std::string>{"parent before", "child before"}));
    EXPECT_NE(script->m_Child, nullptr);

    // Reading: only "OnAfterDeserialize", after the fields, the child's first.
    s_CallbackEvents.clear();
    CallbackScript* read = Vorpex::New<CallbackScript>();
    // The parent's m_Value comes first in the stream, so 5 is the parent's and 9 the child's. Each
    // event text carries the value its object held at that moment, which shows that the fields
    // were filled before the callback ran.
    EXPECT_TRUE(Read(Stream().Put(int32_t(5)).Put(int32_t(9)).Get(), read));
    EXPECT_EQ(s_CallbackEvents, (std::vector<std::string>{"child after 9", "parent after 5"}));
}

TEST_F(ScriptFieldTransferTest, DepthLimitDropsTheNinthLevelAndLogsOncePerCacheBuild)
{
    ScriptManagerScope scope;
    LogCapture log;
    ScriptClassCache* cache = FindOrBuildScriptClassCache(DepthScript::VorpexClass(), nullptr);
    // This reference keeps the cache, and with it the list that writer points into, alive until
    // the Release at the end.
    cache->Retain();
    uint8_t depthError = 0;
    const ScriptTransferCommandList* writer = GetScriptTransferCommands(cache, kBinaryWriterCommandKey, depthError);
    ASSERT_NE(writer, nullptr);
    const std::vector<std::string> names = Names(*writer);
    // m_Chain (depth 0) and m_Next of Chain1..Chain7 (depths 1-7); Chain8's is dropped.
    EXPECT_EQ(names.size(), 8u);
    // The last name alone would not show the limit, as each level below m_Chain is called m_Next;
    // together with the count of 8 it does.
    EXPECT_EQ(names.back(), "m_Next");
    EXPECT_EQ(depthError, 1);

    const std::string message = "Serialization depth limit exceeded at 'Tests::Chain8'. There may be an object "
                                "composition cycle in one or more of your serialized classes.";
    std::vector<LogCapture::Entry> depthEntries;
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_Message.find("Serialization depth limit") != std::string::npos)
            depthEntries.push_back(entry);
    ASSERT_EQ(depthEntries.size(), 1u); // the reader's list of the same build stays silent
    EXPECT_EQ(depthEntries[0].m_Message, message);
    // The reported line is checked along with the wording and the mode, so the log call has to go
    // on reporting this number.
    EXPECT_EQ(depthEntries[0].m_Line, 65);
    EXPECT_EQ(depthEntries[0].m_Mode, kLogModeError);

    // The cached lists are reused: no second build, no second message.
    EXPECT_EQ(GetScriptTransferCommands(cache, kBinaryWriterCommandKey, depthError), writer);
    EXPECT_EQ(CountMessages(log, "Serialization depth limit"), 1u);
    // A list built on its own reports again, once.
    BuildList(DepthScript::VorpexClass(), GetBinaryReaderBackend());
    EXPECT_EQ(CountMessages(log, "Serialization depth limit"), 2u);
    cache->Release();
}

// Atomic because the post-build callback may run on both racing threads at once, and at namespace
// scope because the callback is a lambda without captures.
std::atomic<int> s_PostBuildClasses{0};

// Both labels may be served by one allocator; the set then counts it once instead of twice. The
// sum includes allocations that have nothing to do with transfer, so only the difference between
// two calls means anything.
int CountLabelAllocations()
{
    std::set<BaseAllocator*> allocators{GetMemoryManager().GetAllocator(kMemScriptRuntime),
                                        GetMemoryManager().GetAllocator(kMemDynamicArray)};
    int count = 0;
    for (BaseAllocator* allocator : allocators)
        count += allocator->GetNumberOfAllocations();
    return count;
}

TEST_F(ScriptFieldTransferTest, TwoThreadsTransferringFirstInstancesInstallOneCacheAndLeakNothing)
{
    ScriptManagerScope scope;
    ScriptClassCache* cache = FindOrBuildScriptClassCache(RaceScript::VorpexClass(), nullptr);
    cache->Retain();
    // The race needs a class cache without transfer commands. If something had installed them
    // earlier, neither thread would build and the test would prove nothing.
    ASSERT_EQ(cache->GetTransferCommandCache(), nullptr);
    // The instances are separate but have equal contents: the threads share just the class cache,
    // and their outputs can still be compared byte for byte.
    RaceScript* first = Vorpex::New<RaceScript>();
    RaceScript* second = Vorpex::New<RaceScript>();
    first->m_Number = 5;
    first->m_Text = Str("same");
    second->m_Number = 5;
    second->m_Text = Str("same");
    // The post-build callbacks run after every cache build.
    s_PostBuildClasses = 0;
    // The callback is told which class was built and counts RaceScript only, so builds for other
    // classes leave the number alone.
    AddTransferCommandPostBuildCallback(33, [](ScriptingClassPtr klass) {
        if (klass == RaceScript::VorpexClass())
            ++s_PostBuildClasses;
    });
    // Taken after the instances, the strings and the callback exist, so whatever those needed is
    // already in the baseline and the difference comes from the transfers.
    const int allocationsBefore = CountLabelAllocations();

    // A start gate: each thread attaches, adds one and spins until the count is 2, so both enter
    // the transfer at nearly the same time. Without it the first could finish before the second
    // began, and there would be no race.
    std::atomic<int> ready{0};
    Bytes results[2];
    auto run = [&](int index, RaceScript* script) {
        // The thread works on script objects, so it is attached before the transfer and detached
        // once it is done.
        ScriptingThreadPtr thread = ScriptingThreadAttach(ScriptingCurrentDomain());
        ready.fetch_add(1);
        while (ready.load() < 2)
        {
        }
        // Each thread stores into its own slot, so the results need no lock; the joins below make
        // them visible to the checks.
        results[index] = Write(script, kTransferNoFlags, cache);
        ScriptingThreadDetach(thread);
    };
    std::thread a(run, 0, first);
    std::thread b(run, 1, second);
    a.join();
    b.join();

    EXPECT_EQ(results[0], results[1]);
    // One build per thread that found no cache installed: the winner's, and the loser's when there was a race.
    EXPECT_GE(s_PostBuildClasses.load(), 1);
    EXPECT_LE(s_PostBuildClasses.load(), 2);
    EXPECT_EQ(results[0], Stream().Put(int32_t(5)).Text("same", 4).Get());
    void* installed = cache->GetTransferCommandCache();
    ASSERT_NE(installed, nullptr);
    // Freeing the one installed cache gives back everything both builds took.
    cache->SetTransferCommandCache(nullptr);
    // The pointer was taken out of the class cache just before, so the class cache does not refer
    // to freed memory when it is released further down.
    FreeScriptTransferCommandCache(installed);
    EXPECT_EQ(CountLabelAllocations(), allocationsBefore);
    // The registration would outlive this test, so the entry under the same number is set back to
    // null.
    AddTransferCommandPostBuildCallback(33, nullptr);
    cache->Release();
}

TEST_F(ScriptFieldTransferTest, OutOfMemoryWhileBuildingRefusesTheListAndCachesNothing)
{
    ScriptManagerScope scope;
    ScriptClassCache* cache = FindOrBuildScriptClassCache(RaceScript::VorpexClass(), nullptr);
    cache->Retain();
    RaceScript* script = Vorpex::New<RaceScript>();
    script->m_Number = 5;
    script->m_Text = Str("same");
    {
        LogCapture log;
        // The limit is 1048576 allocations, far more than these two steps make, so each request
        // for this label on this thread fails until the count is set to 0.
        FailNextAllocationsOnThisThread(kMemDynamicArray, 1 << 20);
        const ScriptTransferCommandList list = BuildList(Classified::VorpexClass(), GetBinaryWriterBackend());
        // Write collects its output under a different label, kMemSerialization, which still works.
        // Empty output therefore comes from the refused list and not from a buffer that could not
        // grow.
        const Bytes written = Write(script, kTransferNoFlags, cache);
        // Switched off before the checks, so that nothing from here on runs with failing
        // allocations.
        FailNextAllocationsOnThisThread(kMemDynamicArray, 0);
        EXPECT_TRUE(list.Failed());
        // A failed list is empty, not cut short. Running the first few commands of a partial list
        // would produce a stream that no reader could match.
        EXPECT_EQ(list.size(), 0u);
        EXPECT_TRUE(written.empty()) << "nothing of the instance is written in part";
        EXPECT_EQ(cache->GetTransferCommandCache(), nullptr);
        bool reported = false;
        // Comparing the position with 0 requires the message to begin with this text, not merely
        // to contain it.
        for (const LogCapture::Entry& entry : log.Entries())
            reported |= entry.m_Message.find("Could not allocate memory: System out of memory!") == 0;
        EXPECT_TRUE(reported);
    }
    // With memory back, the next transfer builds and installs the cache.
    EXPECT_EQ(Write(script, kTransferNoFlags, cache), Stream().Put(int32_t(5)).Text("same", 4).Get());
    // The failed attempt left no marker behind that would block later builds for this class.
    EXPECT_NE(cache->GetTransferCommandCache(), nullptr);
    cache->Release();
}

// --------------------------------------------------------- classification

TEST_F(ScriptFieldTransferTest, ClassificationDecidesWhichFieldsAreStoredAndHow)
{
    const ScriptTransferBackend& writer = GetBinaryWriterBackend();
    LogCapture log;
    const ScriptTransferCommandList list = BuildList(Classified::VorpexClass(), writer);
    struct Case
    {
        const char* m_Name;
        ScriptFieldKind m_Kind; // kScriptFieldNone: not stored
        bool m_IsArray;
        uint32_t m_MetaFlags;
    };
    // Bools and byte-sized enums share the byte kind and are told apart by their flags: m_Bool has
    // 0x900, m_ByteEnum 0x800. Likewise a char is stored as an unsigned short with 0x2000000
    // added. Arrays carry the flags of their element, so m_Bools has 0x900 as well.
    const Case cases[] = {
        {"m_Public", kScriptFieldInt, false, 0x800},
        {"m_PrivateMarked", kScriptFieldInt, false, 0x800},
        {"m_Private", kScriptFieldNone, false, 0},
        {"s_Static", kScriptFieldNone, false, 0},
        {"kConstant", kScriptFieldNone, false, 0},
        {"m_ReadOnly", kScriptFieldNone, false, 0},
        {"m_NotSerialized", kScriptFieldNone, false, 0},
        {"m_Delegate", kScriptFieldNone, false, 0},
        {"m_Event", kScriptFieldNone, false, 0},
        {"m_Bool", kScriptFieldByte, false, 0x900},
        {"m_Char", kScriptFieldUShort, false, 0x2000800},
        {"m_Bools", kScriptFieldByte, true, 0x900},
        {"m_Chars", kScriptFieldUShort, true, 0x2000800},
        {"m_IntEnum", kScriptFieldInt, false, 0x800},
        {"m_ByteEnum", kScriptFieldByte, false, 0x800},
        {"m_LongEnum", kScriptFieldNone, false, 0},
        {"m_List", kScriptFieldInt, true, 0x800},
        {"m_Array", kScriptFieldInt, true, 0x800},
        {"m_Jagged", kScriptFieldNone, false, 0},
        {"m_ListOfLists", kScriptFieldNone, false, 0},
        {"m_Plain", kScriptFieldNone, false, 0},
        {"m_Abstract", kScriptFieldNone, false, 0},
        {"m_Interface", kScriptFieldNone, false, 0},
        {"m_CoreClass", kScriptFieldNone, false, 0},
        {"m_Unlisted", kScriptFieldNone, false, 0},
        {"m_Vector", kScriptFieldVector3, false, 0x800},
        {"m_Behaviour", kScriptFieldObjectReference, false, 0x800},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        const ScriptTransferCommand* command = FindCommand(list, test.m_Name);
        // A field that is not stored has no command at all, so the other two columns of such a row
        // are not looked at.
        if (test.m_Kind == kScriptFieldNone)
        {
            EXPECT_EQ(command, nullptr);
            continue;
        }
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->m_Data.m_Kind, test.m_Kind);
        EXPECT_EQ(command->m_Data.m_MetaFlags, test.m_MetaFlags);
        if (test.m_IsArray)
        {
            // Arrays and lists run through one shared dispatcher, and the element's kind only
            // selects the executor kept in the command's data. A plain field has its kind's
            // executor directly in the command.
            EXPECT_EQ(command->m_Executor, writer.m_DispatchArrayField);
            EXPECT_EQ(command->m_Data.m_ElementExecutor, writer.m_ElementExecutors[test.m_Kind]);
        }
        else
        {
            EXPECT_EQ(command->m_Executor, writer.m_FieldExecutors[test.m_Kind]);
        }
    }
    // The serializable struct is one nested command and its two fields.
    const ScriptTransferCommand* nested = FindCommand(list, "m_Struct");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->m_Executor, writer.m_NestedExecutor);
    EXPECT_EQ(nested->m_Data.m_NestedCount, 2u);
    // The commands of a nested field follow it directly, so the next entry is the struct's first
    // field. The count of 2 checked above makes this step valid.
    EXPECT_STREQ((nested + 1)->m_Data.m_Name, "m_A");

    // One unsupported-enum error for this one list.
    ASSERT_EQ(CountMessages(log, "Unsupported enum type"), 1u);
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_Message.find("Unsupported enum type") != std::string::npos)
        {
            EXPECT_NE(entry.m_Message.find("' used for field 'm_LongEnum' in class 'Classified'"), std::string::npos);
            EXPECT_EQ(entry.m_Line, 195);
        }
}

TEST_F(ScriptFieldTransferTest, PrivateVariablesAndSelfTypedFields)
{
    const ScriptTransferBackend& writer = GetBinaryWriterBackend();
    EXPECT_EQ(Names(BuildList(PrivateVariables::VorpexClass(), writer)), (std::vector<std::string>{"m_Hidden"}));
    EXPECT_EQ(Names(BuildList(Node::VorpexClass(), writer)), (std::vector<std::string>{"m_Value"}));
    const ScriptTransferCommandList self = BuildList(SelfScript::VorpexClass(), writer);
    // The single command is a reference with nothing behind it: the builder does not descend into
    // the class again, which for a field of its own type would go on until the depth limit.
    ASSERT_EQ(self.size(), 1u);
    EXPECT_EQ(self[0].m_Data.m_Kind, kScriptFieldObjectReference);
}

// -------------------------------------------------------------- writing

TEST_F(ScriptFieldTransferTest, WriterGoldenBytes)
{
    Golden* golden = Vorpex::New<Golden>();
    golden->m_Flag = true;
    golden->m_Int = 0x01020304;
    golden->m_Short = 0x0506;
    golden->m_Text = Str("abc");
    golden->m_Float = 1.5f;
    // Field by field: the bool and three padding bytes, the int with its low byte first, the short
    // and two padding bytes, length 3 with "abc" and one padding byte, then 1.5f, which is
    // 0x3FC00000. That makes 4 + 4 + 4 + 8 + 4 = 24 bytes.
    const Bytes expected = {0x01, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0, 0, 0x03, 0, 0, 0,
                            0x61, 0x62, 0x63, 0, 0, 0, 0xC0, 0x3F};
    EXPECT_EQ(Write(golden), expected);

    // An empty and a null string both give four zero bytes.
    golden->m_Text = Str("");
    const Bytes emptyText = Write(golden);
    golden->m_Text = nullptr;
    EXPECT_EQ(Write(golden), emptyText);
    // The text starts at offset 12, after the padded bool, the int and the padded short. With only
    // its length left, the total drops from 24 to 20 bytes.
    EXPECT_EQ(Bytes(emptyText.begin() + 12, emptyText.begin() + 16), Bytes(4, 0));
    EXPECT_EQ(emptyText.size(), 20u);

    // A null int array is a count of 0; a byte array of 5 is padded to 4.
    Arrays* arrays = Vorpex::New<Arrays>();
    arrays->m_Bytes = MakeArray<uint8_t>({1, 2, 3, 4, 5});
    arrays->m_After = 9;
    EXPECT_EQ(Write(arrays), (Bytes{0, 0, 0, 0, 5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0, 9, 0, 0, 0}));

    // A null reference in a serialized file: file ID 0, path ID 0.
    TextureRef* reference = Vorpex::New<TextureRef>();
    // The 12 bytes are a four-byte file ID and an eight-byte path ID. References written without
    // this flag have the same size, with the instance ID followed by eight zero bytes.
    EXPECT_EQ(Write(reference, kTransferSerializedFile), Bytes(12, 0));
}

TEST_F(ScriptFieldTransferTest, StyleLayoutWithItsTwoAlignments)
{
    ValueObjects* holder = Vorpex::New<ValueObjects>();
    FakeGUIStyle* style = Vorpex::New<FakeGUIStyle>();
    holder->m_Style = style;
    GUIStyle& native = style->Native();
    native.m_Name = "ab";
    // The last of the eight states and, below, the last of the sixteen offset values are set. A
    // missing or swapped entry before them would move these values to another place in the stream.
    native.m_States[7].m_Background = 77;
    native.m_States[7].m_TextColor = ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f);
    native.GetOverflow().bottom = -3;
    native.m_Font = 66;
    native.m_FontSize = 12;
    native.m_FontStyle = 1;
    native.m_Alignment = 4;
    native.m_WordWrap = true;
    native.m_Clipping = 1;
    native.m_ImagePosition = 2;
    native.m_ContentOffset = Vector2f(1.0f, 2.0f);
    native.m_FixedWidth = 3.0f;
    native.m_FixedHeight = 4.0f;
    native.m_StretchHeight = true;

    Stream expected;
    expected.Put(int32_t(0)); // null curve: a new curve without keys
    expected.Put(int32_t(2)).Put(int32_t(2)).Put(int32_t(4));
    expected.Text("ab", 2);
    for (int state = 0; state < 8; ++state)
    {
        // The background is stored like an object reference: a four-byte ID and eight zero bytes.
        // An untouched state still writes its default colour, 0, 0, 0, 1, so all states take the
        // same space.
        expected.Put(int32_t(state == 7 ? 77 : 0)).Put(int64_t(0));
        if (state == 7)
            expected.Put(0.25f).Put(0.5f).Put(0.75f).Put(1.0f);
        else
            expected.Put(0.0f).Put(0.0f).Put(0.0f).Put(1.0f);
    }
    for (int offset = 0; offset < 16; ++offset)
        expected.Put(int32_t(offset == 15 ? -3 : 0));
    expected.Put(int32_t(66)).Put(int64_t(0));
    expected.Put(int32_t(12)).Put(int32_t(1)).Put(int32_t(4));
    // The first alignment: two one-byte flags are followed by two padding bytes. Without them each
    // later value would sit two bytes too early.
    expected.Put(uint8_t(1)).Put(uint8_t(1)).Align();
    expected.Put(int32_t(1)).Put(int32_t(2)).Put(1.0f).Put(2.0f).Put(3.0f).Put(4.0f);
    // The second alignment, again after two one-byte flags. It makes the style end on a multiple
    // of four, where the count of the style array follows.
    expected.Put(uint8_t(1)).Put(uint8_t(1)).Align();
    expected.Put(int32_t(0)); // null style array
    EXPECT_EQ(Write(holder), expected.Get());
    EXPECT_NE(holder->m_Curve, nullptr);

    // Read back into a fresh holder: the style equals, and
    // "InternalOnAfterDeserialize" runs once per style stored.
    ValueObjects* read = Vorpex::New<ValueObjects>();
    // Set only now, because the exact comparison above expects a null array. The null element is
    // there on purpose: writing replaces it with a new style, so two complete styles are stored.
    holder->m_Styles = MakeArray<FakeGUIStyle*>({Vorpex::New<FakeGUIStyle>(), nullptr});
    ASSERT_TRUE(Read(Write(holder), read));
    ASSERT_NE(read->m_Style, nullptr);
    EXPECT_EQ(read->m_Style->Native().m_Name, "ab");
    EXPECT_EQ(read->m_Style->Native().m_States[7].m_Background, 77);
    EXPECT_EQ(read->m_Style->Native().GetOverflow().bottom, -3);
    EXPECT_EQ(read->m_Style->Native().m_FixedHeight, 4.0f);
    ASSERT_NE(read->m_Styles, nullptr);
    EXPECT_EQ(read->m_Styles->GetLength(), 2);
    EXPECT_NE((*read->m_Styles)[1], nullptr);
    // One call for m_Style and one for each of the two array elements, the formerly null one
    // included.
    EXPECT_EQ(FakeGUIStyle::s_AfterDeserializeCalls, 3);
}

TEST_F(ScriptFieldTransferTest, WritingFillsNullNestedObjectsAndSkipsEmptyArrays)
{
    // A null nested class gets a new default instance, whose defaults are written.
    ItemHolder* holder = Vorpex::New<ItemHolder>();
    holder->m_After = 3;
    EXPECT_EQ(Write(holder), Stream().Put(int32_t(7)).Put(int32_t(0)).Put(int32_t(3)).Get());
    ASSERT_NE(holder->m_Item, nullptr);
    EXPECT_EQ(holder->m_Item->m_Value, 7);

    // An empty array of nested classes runs nothing and the next field follows.
    holder->m_Items = Vorpex::NewArray<Item*>(0);
    // The bytes equal those for the null array above: both are stored as a count of 0, and a
    // reader cannot tell them apart.
    EXPECT_EQ(Write(holder), Stream().Put(int32_t(7)).Put(int32_t(0)).Put(int32_t(3)).Get());

    // A null middle element is replaced before its commands run.
    Item* first = Vorpex::New<Item>();
    Item* last = Vorpex::New<Item>();
    first->m_Value = 1;
    last->m_Value = 3;
    holder->m_Items = MakeArray<Item*>({first, nullptr, last});
    // In order: m_Item's default 7, the count 3, the elements 1, 7 and 3, then m_After. The two
    // threes at the end are the last element and m_After.
    EXPECT_EQ(Write(holder), Stream()
                                 .Put(int32_t(7))
                                 .Put(int32_t(3))
                                 .Put(int32_t(1))
                                 .Put(int32_t(7))
                                 .Put(int32_t(3))
                                 .Put(int32_t(3))
                                 .Get());
    ASSERT_NE((*holder->m_Items)[1], nullptr);
    EXPECT_EQ((*holder->m_Items)[1]->m_Value, 7);
    // Only the null slot was filled; an element that was already there keeps its identity.
    EXPECT_EQ((*holder->m_Items)[0], first);
}

TEST_F(ScriptFieldTransferTest, RaisingDefaultConstructorsAreLoggedAndTheirObjectsUsed)
{
    LogCapture log;
    RaisingHolder* holder = Vorpex::New<RaisingHolder>();
    // The 5 comes from the object whose constructor raised: the object is kept and written, not
    // dropped in favour of null.
    EXPECT_EQ(Write(holder), Stream().Put(int32_t(5)).Get());
    ASSERT_NE(holder->m_Item, nullptr);
    EXPECT_EQ(CountMessages(log, "no default item"), 1u);
}

TEST_F(ScriptFieldTransferTest, StructInsideStructIsReachedInPlace)
{
    StructHolder* holder = Vorpex::New<StructHolder>();
    holder->m_Before = 1;
    holder->m_Outer.m_A = 2;
    holder->m_Outer.m_Inner.m_X = 3;
    holder->m_Outer.m_Inner.m_Y = 4;
    const Bytes bytes = Write(holder);
    // Each field has a different value, so a wrong offset into the outer or the inner struct would
    // show up as a wrong or swapped number.
    EXPECT_EQ(bytes, Stream().Put(int32_t(1)).Put(int32_t(2)).Put(int32_t(3)).Put(int32_t(4)).Get());
    StructHolder* read = Vorpex::New<StructHolder>();
    ASSERT_TRUE(Read(Stream().Put(int32_t(5)).Put(int32_t(6)).Put(int32_t(7)).Put(int32_t(8)).Get(), read));
    EXPECT_EQ(read->m_Before, 5);
    EXPECT_EQ(read->m_Outer.m_A, 6);
    EXPECT_EQ(read->m_Outer.m_Inner.m_X, 7);
    EXPECT_EQ(read->m_Outer.m_Inner.m_Y, 8);
}

// -------------------------------------------------------------- reading

TEST_F(ScriptFieldTransferTest, ReaderConsumesEachFieldWithItsAlignment)
{
    ReadOrder* read = Vorpex::New<ReadOrder>();
    const Bytes bytes = Stream()
                            .Put(uint8_t(9))
                            .Align()
                            .Put(int32_t(-2))
                            .Put(int16_t(300))
                            .Align()
                            .Text("abc", 3)
                            .Put(int32_t(1234))
                            .Get();
    // The byte takes 1 + 3, the int 4, the short 2 + 2, the text 4 + 3 + 1 and the last int 4.
    // This guards the hand-built input itself before the reader is judged by it.
    ASSERT_EQ(bytes.size(), 4u + 4 + 4 + 8 + 4);
    EXPECT_TRUE(Read(bytes, read));
    EXPECT_EQ(read->m_Byte, 9);
    EXPECT_EQ(read->m_Int, -2);
    EXPECT_EQ(read->m_Short, 300);
    EXPECT_EQ(Utf8(read->m_Text), "abc");
    EXPECT_EQ(read->m_Last, 1234);

    // A zero byte ends the text; a stored length of 0 is "" (never null).
    ASSERT_TRUE(Read(Stream().Put(uint8_t(0)).Align().Put(0).Put(int16_t(0)).Align().Text("ab\0cd", 5).Put(0).Get(),
                     read));
    // The stored length was 5, but the string ends at the zero byte, so "cd" is dropped from the
    // result.
    EXPECT_EQ(Utf8(read->m_Text), "ab");
    Golden* golden = Vorpex::New<Golden>();
    golden->m_Text = Str("old");
    // The new Golden has a null text, stored as length 0. Reading it must replace "old", not leave
    // it in place.
    ASSERT_TRUE(Read(Write(Vorpex::New<Golden>()), golden));
    ASSERT_NE(golden->m_Text, nullptr);
    EXPECT_EQ(golden->m_Text->GetLength(), 0);
}

TEST_F(ScriptFieldTransferTest, BoolBytesOtherThanZeroReadAsOne)
{
    Golden* golden = Vorpex::New<Golden>();
    Bytes bytes = Write(golden);
    // The flag is the first field, so its byte is at offset 0; the rest of the stream stays valid.
    bytes[0] = 2;
    ASSERT_TRUE(Read(bytes, golden));
    uint8_t stored = 0;
    // Copies the raw byte, because looking at the flag as a bool would not tell a stored 1 from a
    // stored 2.
    std::memcpy(&stored, &golden->m_Flag, 1);
    EXPECT_EQ(stored, 1);
}

TEST_F(ScriptFieldTransferTest, MatrixIsStoredRowByRow)
{
    MatrixHolder* holder = Vorpex::New<MatrixHolder>();
    Stream stream;
    // Each number names its place in the stream. With row-by-row storage the cell in row r and
    // column c holds 4 * r + c + 1, so m10 is 5 and m33 is 16.
    for (int i = 1; i <= 16; ++i)
        stream.Put(static_cast<float>(i));
    ASSERT_TRUE(Read(stream.Get(), holder));
    EXPECT_EQ(holder->m_Matrix.m00, 1.0f);
    EXPECT_EQ(holder->m_Matrix.m01, 2.0f);
    EXPECT_EQ(holder->m_Matrix.m02, 3.0f);
    EXPECT_EQ(holder->m_Matrix.m03, 4.0f);
    EXPECT_EQ(holder->m_Matrix.m10, 5.0f);
    EXPECT_EQ(holder->m_Matrix.m33, 16.0f);
    EXPECT_EQ(Write(holder), stream.Get());
}

TEST_F(ScriptFieldTransferTest, ArraysKeepTheirIdentityOnlyWhenTheLengthMatches)
{
    Arrays* arrays = Vorpex::New<Arrays>();
    Array<int32_t>* original = MakeArray<int32_t>({0, 0, 0});
    arrays->m_Ints = original;
    // The six ints are the count 3 with its three elements, a count of 0 for the byte array, and
    // m_After.
    ASSERT_TRUE(Read(Stream().Put(3).Put(1).Put(2).Put(3).Put(0).Put(0).Get(), arrays));
    EXPECT_EQ(arrays->m_Ints, original);
    EXPECT_EQ((*original)[2], 3);
    ASSERT_NE(arrays->m_Bytes, nullptr); // count 0 into a null array: a new empty one
    EXPECT_EQ(arrays->m_Bytes->GetLength(), 0);
    ASSERT_TRUE(Read(Stream().Put(4).Put(1).Put(2).Put(3).Put(4).Put(0).Put(0).Get(), arrays));
    EXPECT_NE(arrays->m_Ints, original);
    EXPECT_EQ(arrays->m_Ints->GetLength(), 4);
    EXPECT_EQ((*arrays->m_Ints)[3], 4);
}

TEST_F(ScriptFieldTransferTest, ListsKeepTheirItemsForTheSameCountAndNullListsAreMade)
{
    ListHolder* holder = Vorpex::New<ListHolder>();
    holder->m_List = Vorpex::New<List<int32_t>>();
    for (int32_t i = 0; i < 5; ++i)
        holder->m_List->Add(i);
    // Lowers the count without touching the backing array, which still holds 0 to 4 in its first
    // five places. The list thus has fewer items than storage, and index 3 holds a value to watch.
    holder->m_List->m_Size = 3;
    Array<int32_t>* items = holder->m_List->m_Items;
    // The length of 8 matters: it differs from the count of 3, so the next read shows that the
    // stored count is compared with the list's count and not with the length of the storage.
    ASSERT_EQ(items->GetLength(), 8);

    ASSERT_TRUE(Read(Stream().Put(3).Put(10).Put(11).Put(12).Get(), holder));
    EXPECT_EQ(holder->m_List->m_Items, items);
    EXPECT_EQ(holder->m_List->GetCount(), 3);
    EXPECT_EQ((*items)[2], 12);
    EXPECT_EQ((*items)[3], 3); // behind the count: untouched

    ASSERT_TRUE(Read(Stream().Put(2).Put(20).Put(21).Get(), holder));
    // For a different count the storage is replaced by one of exactly the stored length, with no
    // spare room, even though the old one was large enough.
    EXPECT_EQ(holder->m_List->m_Items->GetLength(), 2);
    EXPECT_EQ(holder->m_List->GetCount(), 2);
    EXPECT_EQ((*holder->m_List)[1], 21);

    ListHolder* empty = Vorpex::New<ListHolder>();
    ASSERT_TRUE(Read(Stream().Put(0).Get(), empty));
    ASSERT_NE(empty->m_List, nullptr);
    EXPECT_EQ(empty->m_List->GetCount(), 0);
    EXPECT_EQ(Write(holder), Stream().Put(2).Put(20).Put(21).Get());
}

TEST_F(ScriptFieldTransferTest, ArraysOfNestedClassesKeepTheirElementsForTheSameLength)
{
    ItemHolder* holder = Vorpex::New<ItemHolder>();
    Item* first = Vorpex::New<Item>();
    Item* second = Vorpex::New<Item>();
    holder->m_Items = MakeArray<Item*>({first, second});
    Array<Item*>* items = holder->m_Items;
    // The values are m_Item's 1, the count 2, the elements 20 and 21, and m_After's 5. The holder
    // had no m_Item, so reading has to create it.
    ASSERT_TRUE(Read(Stream().Put(1).Put(2).Put(20).Put(21).Put(5).Get(), holder));
    EXPECT_EQ(holder->m_Items, items);
    EXPECT_EQ((*items)[0], first);
    EXPECT_EQ(first->m_Value, 20);
    EXPECT_EQ(second->m_Value, 21);
    EXPECT_EQ(holder->m_Item->m_Value, 1);
    EXPECT_EQ(holder->m_After, 5);
}

TEST_F(ScriptFieldTransferTest, ObjectReferencesResolveAndAreCheckedAgainstTheFieldClass)
{
    auto* texture = ProduceStandIn<StandInTexture2D>();
    // Despite the variable's name this is a StandInParticleSystem. What counts is that its wrapper
    // does not fit TextureRef's field but does fit RigidbodyRef's.
    auto* rigidbody = ProduceStandIn<StandInParticleSystem>();
    ScriptingObjectPtr textureWrapper = GetOrCreateScriptingWrapper(texture);
    ASSERT_NE(textureWrapper, nullptr);

    TextureRef* holder = Vorpex::New<TextureRef>();
    holder->m_Ref = static_cast<ManagedTexture2D*>(textureWrapper);
    const Bytes bytes = Write(holder);
    // Without the serialized-file flag the reference is the object's instance ID followed by eight
    // zero bytes.
    EXPECT_EQ(bytes, Stream().Put(texture->GetInstanceID()).Put(int64_t(0)).Get());
    TextureRef* read = Vorpex::New<TextureRef>();
    ASSERT_TRUE(Read(bytes, read));
    EXPECT_EQ(read->m_Ref, textureWrapper);

    // Instance ID 0 stores null over a previous object.
    ASSERT_TRUE(Read(Bytes(12, 0), read));
    EXPECT_EQ(read->m_Ref, nullptr);

    // A rigidbody's ID read into a texture field: null, logged once per field and class.
    LogCapture log;
    const Bytes rigidbodyBytes = Stream().Put(rigidbody->GetInstanceID()).Put(int64_t(0)).Get();
    // The field was null after the previous step. Giving it an object again makes sure that the
    // null found below was stored by the refused read.
    read->m_Ref = static_cast<ManagedTexture2D*>(textureWrapper);
    // The read still succeeds: a reference of the wrong class counts as a bad value for one field,
    // not as corrupted data.
    ASSERT_TRUE(Read(rigidbodyBytes, read));
    EXPECT_EQ(read->m_Ref, nullptr);
    ASSERT_TRUE(Read(rigidbodyBytes, read));
    EXPECT_EQ(CountMessages(log, "cannot be stored in the field 'm_Ref'"), 1u);
    RigidbodyRef* matching = Vorpex::New<RigidbodyRef>();
    // The same bytes resolve for a field of the matching class, so the ID was valid and it was the
    // class check that refused it above.
    ASSERT_TRUE(Read(rigidbodyBytes, matching));
    EXPECT_EQ(matching->m_Ref, GetOrCreateScriptingWrapper(rigidbody));

    // On a loading thread (attached, flag 0x800000) the reference resolves the same way.
    TextureRef* loaded = Vorpex::New<TextureRef>();
    std::thread loader([&] {
        ScriptingThreadPtr thread = ScriptingThreadAttach(ScriptingCurrentDomain());
        // The result is not checked on this thread; the comparison after the join covers it.
        Read(bytes, loaded, kTransferResolveImmediately);
        ScriptingThreadDetach(thread);
    });
    loader.join();
    EXPECT_EQ(loaded->m_Ref, textureWrapper);

    // Destroyed last, since the checks above still use the wrappers and resolve the instance IDs.
    DestroySingleObject(texture);
    DestroySingleObject(rigidbody);
}

TEST_F(ScriptFieldTransferTest, CurveFieldsAreFilledOrKept)
{
    ValueObjects* holder = Vorpex::New<ValueObjects>();
    const Bytes bytes = Write(holder); // a new curve without keys, a default style, no styles
    ValueObjects* read = Vorpex::New<ValueObjects>();
    ASSERT_TRUE(Read(bytes, read));
    ASSERT_NE(read->m_Curve, nullptr);
    NuvraEngine::AnimationCurve* curve = read->m_Curve;
    // The first read had to create the curve. The second one finds it in the field and fills that
    // same object, so script code holding it keeps a valid reference.
    ASSERT_TRUE(Read(bytes, read));
    EXPECT_EQ(read->m_Curve, curve);
}

TEST_F(ScriptFieldTransferTest, NullStringElementsComeBackEmpty)
{
    StringArray* holder = Vorpex::New<StringArray>();
    holder->m_Strings = MakeArray<System::String*>({Str("a"), nullptr, Str("ccc")});
    const Bytes bytes = Write(holder);
    // The null element is stored as a length of 0, just like an empty string, which is why it can
    // only come back as "". The stream is 4 + 8 + 4 + 8 = 24 bytes long.
    EXPECT_EQ(bytes, Stream().Put(3).Text("a", 1).Text("", 0).Text("ccc", 3).Get());
    StringArray* read = Vorpex::New<StringArray>();
    ASSERT_TRUE(Read(bytes, read));
    ASSERT_EQ(read->m_Strings->GetLength(), 3);
    EXPECT_EQ(Utf8((*read->m_Strings)[0]), "a");
    ASSERT_NE((*read->m_Strings)[1], nullptr);
    EXPECT_EQ((*read->m_Strings)[1]->GetLength(), 0);
    EXPECT_EQ(Utf8((*read->m_Strings)[2]), "ccc");

    // Texts past the short buffer: 300 two-byte characters.
    std::string longText;
    for (int i = 0; i < 300; ++i)
        longText += "\xc3\xa9";
    holder->m_Strings = MakeArray<System::String*>({Str(longText.c_str())});
    const Bytes longBytes = Write(holder);
    // The count, the length and 300 * 2 = 600 bytes of text. The length counts bytes and not
    // characters, and 600 is a multiple of four, so no padding follows.
    EXPECT_EQ(longBytes.size(), 4u + 4 + 600);
    ASSERT_TRUE(Read(longBytes, read));
    EXPECT_EQ(Utf8((*read->m_Strings)[0]), longText);
}

TEST_F(ScriptFieldTransferTest, CorruptCountsReadAsEmptyReportOnceAndTheListRunsOn)
{
    struct Case
    {
        const char* m_What;
        Bytes m_Bytes;
    };
    // In the first case a count of 4 needs 16 bytes and just 8 are left. In the other two the
    // count itself is impossible, although readable data follows it.
    const Case cases[] = {
        // The data ends inside the int array's elements.
        {"short data", Stream().Put(4).Put(1).Put(2).Get()},
        // A count no stream could hold: nothing large is allocated.
        {"huge count", Stream().Put(0x7FFFFFF0).Put(1).Put(2).Put(3).Put(4).Get()},
        {"negative count", Stream().Put(-5).Put(1).Put(2).Put(3).Put(4).Get()},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_What);
        LogCapture log;
        Arrays* arrays = Vorpex::New<Arrays>();
        // Old contents that differ from the expected outcome, so the empty array and the zero in
        // m_After must come from the read.
        arrays->m_Ints = MakeArray<int32_t>({1, 2, 3});
        arrays->m_After = 99;
        EXPECT_FALSE(Read(test.m_Bytes, arrays));
        // One message per read, although the fields after the damaged one are read in the error
        // state as well.
        EXPECT_EQ(CountMessages(log, kCorruptedSuffix), 1u);
        ASSERT_NE(arrays->m_Ints, nullptr);
        EXPECT_EQ(arrays->m_Ints->GetLength(), 0);
        // The huge and the negative count have unread bytes behind them. The zero shows that after
        // an error the reader returns zeros and does not go on with those bytes.
        EXPECT_EQ(arrays->m_After, 0); // the next command ran and read zeros
    }
}

// ------------------------------------------------------------ round trip

TEST_F(ScriptFieldTransferTest, EveryFieldKindRoundTrips)
{
    auto* texture = ProduceStandIn<StandInTexture2D>();
    auto* textureWrapper = static_cast<ManagedTexture2D*>(GetOrCreateScriptingWrapper(texture));

    AllKinds* all = Vorpex::New<AllKinds>();
    all->m_Bool = true;
    all->m_SByte = -5;
    all->m_Byte = 200;
    all->m_Short = -300;
    all->m_UShort = 60000;
    all->m_Char = u'\u00e9';
    all->m_Int = -70000;
    // Needs the full unsigned range. Like the 64-bit values below, it would come back changed if
    // it passed through a narrower or signed type.
    all->m_UInt = 4000000000u;
    all->m_Long = -(int64_t(1) << 40);
    all->m_ULong = uint64_t(1) << 63;
    all->m_Float = 0.5f;
    all->m_Double = -2.25;
    all->m_String = Str("h\xc3\xa9llo");
    // The value types copy from different starting points, so they hold different numbers and an
    // exchanged field is noticed. Each copy has to stay within the sixteen floats; the matrix uses
    // all of them.
    const float floats[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::memcpy(static_cast<void*>(&all->m_Vector2), floats, sizeof(all->m_Vector2));
    std::memcpy(static_cast<void*>(&all->m_Vector3), floats + 1, sizeof(all->m_Vector3));
    std::memcpy(static_cast<void*>(&all->m_Vector4), floats + 2, sizeof(all->m_Vector4));
    std::memcpy(static_cast<void*>(&all->m_Rect), floats + 3, sizeof(all->m_Rect));
    std::memcpy(static_cast<void*>(&all->m_Quaternion), floats + 4, sizeof(all->m_Quaternion));
    std::memcpy(static_cast<void*>(&all->m_Matrix), floats, sizeof(all->m_Matrix));
    std::memcpy(static_cast<void*>(&all->m_Bounds), floats + 5, sizeof(all->m_Bounds));
    std::memcpy(static_cast<void*>(&all->m_Color), floats + 6, sizeof(all->m_Color));
    const uint32_t word = 0x11223344;
    std::memcpy(static_cast<void*>(&all->m_Color32), &word, 4);
    all->m_LayerMask.m_Mask = 0x80000001;
    all->m_IntEnum = IntEnum::kB;
    all->m_ByteEnum = ByteEnum::kB;
    all->m_Curve = NuvraEngine::AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 3.0f);
    all->m_Offset = Vorpex::New<FakeRectOffset>();
    all->m_Offset->Native().left = 8;
    all->m_Style = Vorpex::New<FakeGUIStyle>();
    all->m_Style->Native().m_Name = "style";
    all->m_Texture = textureWrapper;
    all->m_Struct.m_Inner.m_Y = 17;
    all->m_Ints = MakeArray<int32_t>({4, 5, 6});
    all->m_Floats = Vorpex::New<List<float>>();
    all->m_Floats->Add(1.25f);
    all->m_Bools = MakeArray<bool>({true, false, true});
    all->m_Strings = MakeArray<System::String*>({Str("x"), Str("yz")});
    all->m_Vectors = Vorpex::NewArray<NuvraEngine::Vector3>(2);
    std::memcpy(static_cast<void*>(all->m_Vectors->GetData()), floats, 2 * sizeof(NuvraEngine::Vector3));
    all->m_Matrices = Vorpex::NewArray<NuvraEngine::Matrix4x4>(1);
    std::memcpy(static_cast<void*>(all->m_Matrices->GetData()), floats, sizeof(NuvraEngine::Matrix4x4));
    // The null comes first, so the real reference behind it also shows that a null element takes
    // its full space in the stream.
    all->m_Textures = MakeArray<ManagedTexture2D*>({nullptr, textureWrapper});
    all->m_Offsets = MakeArray<FakeRectOffset*>({all->m_Offset});
    all->m_Items = MakeArray<Item*>({Vorpex::New<Item>()});
    all->m_Structs = Vorpex::New<List<OuterStruct>>();
    all->m_Structs->Add(OuterStruct{1, {2, 3}});

    const Bytes bytes = Write(all);
    AllKinds* read = Vorpex::New<AllKinds>();
    ASSERT_TRUE(Read(bytes, read));
    // Writing the copy again compares all stored fields at once. It cannot notice a field that is
    // left out, or changed the same way, in both passes, hence the direct checks below.
    EXPECT_EQ(Write(read), bytes);

    EXPECT_EQ(read->m_ULong, uint64_t(1) << 63);
    EXPECT_EQ(read->m_Char, u'\u00e9');
    EXPECT_EQ(Utf8(read->m_String), "h\xc3\xa9llo");
    // The floats were copied straight into memory, where the matrix lies column by column, so the
    // second float, 2, is m10. In the stream, which goes row by row, the second float is m01.
    EXPECT_EQ(read->m_Matrix.m10, 2.0f);
    EXPECT_EQ(read->m_ByteEnum, ByteEnum::kB);
    EXPECT_EQ(read->m_Curve->get_length(), 2);
    EXPECT_EQ(read->m_Offset->Native().left, 8);
    EXPECT_EQ(read->m_Style->Native().m_Name, "style");
    EXPECT_EQ(read->m_Texture, textureWrapper);
    EXPECT_EQ(read->m_Struct.m_Inner.m_Y, 17);
    EXPECT_EQ(read->m_Floats->GetCount(), 1);
    EXPECT_EQ((*read->m_Textures)[1], textureWrapper);
    EXPECT_EQ((*read->m_Structs)[0].m_Inner.m_Y, 3);
    DestroySingleObject(texture);
}
} // namespace
} // namespace Nuvra::ScriptingTests::FieldTests
