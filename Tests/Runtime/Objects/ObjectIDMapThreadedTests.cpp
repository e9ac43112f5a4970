/*
 * Creates objects from several threads at once and then checks, on the main thread alone, that
 * their IDs are distinct and that each still leads to its object. The workers only fill their own
 * slots of two shared vectors; the join comes before those slots are read.
 */
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/ObjectIDMap.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Several threads register objects at once: every ID is issued once, and
// each thread finds its objects through the locked look-up at once.
TEST(ObjectIDMapThreaded, ConcurrentRegistrationIssuesEachIDOnce)
{
    constexpr int kThreadCount = 4;
    constexpr int kObjectsPerThread = 2000;
    std::vector<std::vector<Object*>> made(kThreadCount);
    // Both outer vectors get their full size before a thread starts, so no slot moves while
    // workers write to it and no lock is needed here.
    std::vector<int> lookupFailures(kThreadCount, 0);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreadCount; ++t)
    {
        threads.emplace_back([t, &made, &lookupFailures] {
            for (int i = 0; i < kObjectsPerThread; ++i)
            {
                Object* object = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
                made[t].push_back(object);
                if (DereferenceFromLoadingThread(object->GetInstanceID(), kDereferenceFromLoadingThread) != object)
                    ++lookupFailures[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::set<int32_t> ids;
    for (int t = 0; t < kThreadCount; ++t)
    {
        EXPECT_EQ(lookupFailures[t], 0);
        for (Object* object : made[t])
        {
            const int32_t id = object->GetInstanceID();
            EXPECT_LT(id, -10);
            EXPECT_EQ(id % 2, 0);
            ids.insert(id);
            EXPECT_EQ(FindInObjectIDMap(id), object);
        }
    }
    // A set drops repeats, so an ID issued twice would leave fewer than 4 * 2000 = 8000 entries.
    EXPECT_EQ(ids.size(), static_cast<size_t>(kThreadCount * kObjectsPerThread));

    for (const std::vector<Object*>& objects : made)
    {
        for (Object* object : objects)
            DestroySingleObject(object);
    }
}
} // namespace
} // namespace Nuvra::Testing
