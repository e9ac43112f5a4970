#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/Core/Threads/AtomicStack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
struct Item : AtomicNode
{
    int m_Value = 0;
};

TEST(AtomicStack, PopFromEmptyIsNullAndLeavesItEmpty)
{
    AtomicStack* stack = CreateAtomicStack();
    ASSERT_NE(stack, nullptr);
    EXPECT_TRUE(stack->IsEmpty());
    EXPECT_EQ(stack->Pop(), nullptr);
    EXPECT_EQ(stack->PopAll(), nullptr);
    EXPECT_TRUE(stack->IsEmpty());
    DestroyAtomicStack(stack);
}

TEST(AtomicStack, LastInFirstOutAndWholeChains)
{
    AtomicStack* stack = CreateAtomicStack();
    Item items[5];
    for (int index = 0; index < 5; ++index)
        items[index].m_Value = index;

    stack->Push(&items[0]);
    // A chain 1 -> 2 -> 3 pushed in one step: 1 becomes the top.
    items[1].SetNext(&items[2]);
    items[2].SetNext(&items[3]);
    stack->PushAll(&items[1], &items[3]);
    stack->Push(&items[4]);

    EXPECT_EQ(static_cast<Item*>(stack->Pop())->m_Value, 4);
    EXPECT_EQ(static_cast<Item*>(stack->Pop())->m_Value, 1);
    // The rest comes off as one chain, top first.
    std::vector<int> chain;
    for (AtomicNode* node = stack->PopAll(); node != nullptr; node = node->Next())
        chain.push_back(static_cast<Item*>(node)->m_Value);
    EXPECT_EQ(chain, (std::vector<int>{2, 3, 0}));
    EXPECT_TRUE(stack->IsEmpty());
    DestroyAtomicStack(stack);
}

// Queue nodes change hands (Dequeue hands out the former dummy), so every
// node in these tests comes from the same place as the queue's own dummy:
// any of them may be the one the queue frees at the end.
AtomicQueueNode* NewNode(uintptr_t payload = 0)
{
    AtomicQueueNode* const node = NUVRA_NEW(AtomicQueueNode, kMemThread)();
    node->m_Data[0] = reinterpret_cast<void*>(payload);
    return node;
}

void DeleteNode(AtomicQueueNode* node)
{
    NUVRA_DELETE(node, kMemThread);
}

TEST(AtomicQueue, DequeueHandsOutTheFormerDummyWithTheItemsPayload)
{
    AtomicQueue* queue = CreateAtomicQueue();
    ASSERT_NE(queue, nullptr);
    AtomicQueueNode* const dummy = queue->GetDummy();
    EXPECT_TRUE(queue->IsEmpty());

    AtomicQueueNode* const item = NewNode(0x10);
    item->m_Data[1] = reinterpret_cast<void*>(0x20);
    item->m_Data[2] = reinterpret_cast<void*>(0x30);
    queue->Enqueue(item);
    EXPECT_FALSE(queue->IsEmpty());

    AtomicQueueNode* const out = queue->Dequeue();
    EXPECT_EQ(out, dummy);
    EXPECT_EQ(out->m_Data[0], reinterpret_cast<void*>(0x10));
    EXPECT_EQ(out->m_Data[1], reinterpret_cast<void*>(0x20));
    EXPECT_EQ(out->m_Data[2], reinterpret_cast<void*>(0x30));
    EXPECT_EQ(queue->GetDummy(), item) << "the item's node stays as the new dummy";
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_EQ(queue->Dequeue(), nullptr);

    DeleteNode(out);
    DestroyAtomicQueue(queue);
}

TEST(AtomicQueue, FirstInFirstOutAcrossWholeChains)
{
    AtomicQueue* queue = CreateAtomicQueue();
    AtomicQueueNode* nodes[4];
    for (int index = 0; index < 4; ++index)
        nodes[index] = NewNode(index + 1);
    queue->Enqueue(nodes[0]);
    nodes[1]->SetNext(nodes[2]);
    queue->EnqueueAll(nodes[1], nodes[2]);
    queue->Enqueue(nodes[3]);

    std::vector<uintptr_t> order;
    while (AtomicQueueNode* node = queue->Dequeue())
    {
        order.push_back(reinterpret_cast<uintptr_t>(node->m_Data[0]));
        DeleteNode(node);
    }
    EXPECT_EQ(order, (std::vector<uintptr_t>{1, 2, 3, 4}));
    DestroyAtomicQueue(queue); // frees nodes[3], the dummy now
}

// Producers take free nodes from a shared stack, queue them with a unique
// id; consumers dequeue, tick the id off and give the node back. Nodes change
// hands constantly between the two structures, which is exactly where an
// ABA fault would lose or duplicate items.
TEST(AtomicListsThreaded, ManyProducersAndConsumersLoseAndDuplicateNothing)
{
#if defined(NUVRA_THREAD_SANITIZER)
    constexpr int kItemsPerProducer = 5000;
#else
    constexpr int kItemsPerProducer = 100000;
#endif
    constexpr int kProducers = 4;
    constexpr int kConsumers = 4;
    constexpr int kNodes = 256;
    constexpr uint64_t kTotal = uint64_t(kItemsPerProducer) * kProducers;

    AtomicStack* freeNodes = CreateAtomicStack();
    AtomicQueue* queue = CreateAtomicQueue();
    for (int node = 0; node < kNodes; ++node)
        freeNodes->Push(NewNode());

    std::vector<std::atomic<uint8_t>> seen(kTotal + 1);
    std::atomic<uint64_t> consumed{0};
    std::atomic<uint64_t> checksum{0};
    std::atomic<int> duplicates{0};

    std::vector<std::thread> threads;
    for (int producer = 0; producer < kProducers; ++producer)
    {
        threads.emplace_back(
            [&, producer]
            {
                for (int item = 0; item < kItemsPerProducer; ++item)
                {
                    AtomicNode* node = nullptr;
                    while ((node = freeNodes->Pop()) == nullptr)
                        std::this_thread::yield();
                    AtomicQueueNode* const queueNode = static_cast<AtomicQueueNode*>(node);
                    const uint64_t id = uint64_t(producer) * kItemsPerProducer + item + 1;
                    queueNode->StoreData(0, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
                    queue->Enqueue(queueNode);
                }
            });
    }
    for (int consumer = 0; consumer < kConsumers; ++consumer)
    {
        threads.emplace_back(
            [&]
            {
                while (consumed.load() < kTotal)
                {
                    AtomicQueueNode* const node = queue->Dequeue();
                    if (node == nullptr)
                    {
                        std::this_thread::yield();
                        continue;
                    }
                    const uint64_t id = reinterpret_cast<uintptr_t>(node->LoadData(0));
                    if (id == 0 || id > kTotal || seen[id].fetch_add(1) != 0)
                        duplicates.fetch_add(1);
                    checksum.fetch_add(id);
                    freeNodes->Push(node);
                    consumed.fetch_add(1);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(duplicates.load(), 0);
    EXPECT_EQ(consumed.load(), kTotal);
    EXPECT_EQ(checksum.load(), kTotal * (kTotal + 1) / 2);
    EXPECT_TRUE(queue->IsEmpty());

    // Every node is accounted for: the queue holds one as its dummy, the
    // free stack all the others (the queue's first dummy among them).
    int freeCount = 0;
    while (AtomicNode* node = freeNodes->Pop())
    {
        DeleteNode(static_cast<AtomicQueueNode*>(node));
        ++freeCount;
    }
    EXPECT_EQ(freeCount, kNodes);
    DestroyAtomicStack(freeNodes);
    DestroyAtomicQueue(queue);
}
} // namespace
} // namespace Nuvra
