#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Nuvra
{
namespace
{
// Stands in for the texture code's textures: the pool holds them by pointer
// and must leave them exactly as they were.
struct FakeTexture
{
    int m_Canary = 0x5EED;
};

RenderTexture* AsTexture(FakeTexture& texture) { return reinterpret_cast<RenderTexture*>(&texture); }

std::vector<RenderTexture*> FreeTextures(TemporaryRenderTextureFreeList& list)
{
    std::vector<RenderTexture*> textures;
    for (auto* node = list.First(); node != nullptr; node = list.Next(node))
        textures.push_back(node->m_Entry.m_Texture);
    return textures;
}

TEST(TemporaryRenderTexturePool, DestroyingWithoutAPoolOnlyClearsTheGlobal)
{
    DestroyTemporaryRenderTexturePool();
    EXPECT_EQ(GetTemporaryRenderTexturePool(), nullptr);
    DestroyTemporaryRenderTexturePool();
    EXPECT_EQ(GetTemporaryRenderTexturePool(), nullptr);
}

TEST(TemporaryRenderTexturePool, CreatedEmptyAndReachableThroughTheGlobal)
{
    TemporaryRenderTexturePool* pool = CreateTemporaryRenderTexturePool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(GetTemporaryRenderTexturePool(), pool);
    EXPECT_TRUE(pool->m_Free.IsEmpty());
    EXPECT_EQ(pool->m_Free.GetCount(), 0u);
    EXPECT_TRUE(pool->m_HandedOut.empty());
    EXPECT_EQ(pool->m_CreatedCount, 0);
    EXPECT_EQ(pool->m_FrameCounter, 0);
    DestroyTemporaryRenderTexturePool();
    EXPECT_EQ(GetTemporaryRenderTexturePool(), nullptr);
}

TEST(TemporaryRenderTexturePool, FreeListKeepsOrderAcrossRemovals)
{
    TemporaryRenderTexturePool* pool = CreateTemporaryRenderTexturePool();
    FakeTexture textures[3];
    for (FakeTexture& texture : textures)
        ASSERT_TRUE(pool->m_Free.PushBack({AsTexture(texture)}));
    EXPECT_EQ(pool->m_Free.GetCount(), 3u);

    pool->m_Free.Erase(pool->m_Free.Next(pool->m_Free.First()));
    const std::vector<RenderTexture*> expected = {AsTexture(textures[0]), AsTexture(textures[2])};
    EXPECT_EQ(FreeTextures(pool->m_Free), expected);
    EXPECT_EQ(pool->m_Free.GetCount(), 2u);
    DestroyTemporaryRenderTexturePool();
}

TEST(TemporaryRenderTexturePool, DestroyingLeavesTheTexturesAlone)
{
    FakeTexture textures[4];
    TemporaryRenderTexturePool* pool = CreateTemporaryRenderTexturePool();
    pool->m_Free.PushBack({AsTexture(textures[0])});
    pool->m_Free.PushBack({AsTexture(textures[1])});
    pool->m_HandedOut.emplace(-12, TemporaryRenderTextureEntry{AsTexture(textures[2])});
    pool->m_HandedOut.emplace(-14, TemporaryRenderTextureEntry{AsTexture(textures[3])});
    ASSERT_EQ(pool->m_HandedOut.at(-14).m_Texture, AsTexture(textures[3]));

    DestroyTemporaryRenderTexturePool();
    EXPECT_EQ(GetTemporaryRenderTexturePool(), nullptr);
    for (const FakeTexture& texture : textures)
        EXPECT_EQ(texture.m_Canary, 0x5EED);

    // A new pool after the old one starts empty, its nodes from fresh pools.
    TemporaryRenderTexturePool* again = CreateTemporaryRenderTexturePool();
    EXPECT_TRUE(again->m_Free.IsEmpty());
    EXPECT_TRUE(again->m_HandedOut.empty());
    again->m_HandedOut.emplace(-16, TemporaryRenderTextureEntry{AsTexture(textures[0])});
    DestroyTemporaryRenderTexturePool();
}
std::vector<RenderTexture*>* g_Destroyed = nullptr;
void RecordDestroyed(RenderTexture* texture)
{
    g_Destroyed->push_back(texture);
}

// Entries older than the limit go (through the texture code's destroyer),
// younger ones and handed-out ones stay; an entry stamped after the counter
// (the counter wrapped) goes too.
TEST(TemporaryRenderTexturePool, TrimDropsFreeEntriesOlderThanTheLimit)
{
    std::vector<RenderTexture*> destroyed;
    g_Destroyed = &destroyed;
    const TemporaryRenderTextureDestroyer previous = SetTemporaryRenderTextureDestroyer(&RecordDestroyed);
    FakeTexture textures[5];
    TemporaryRenderTexturePool* pool = CreateTemporaryRenderTexturePool();
    pool->m_FrameCounter = 100;
    pool->m_Free.PushBack({AsTexture(textures[0]), 85}); // age 16 after the advance: over 15
    pool->m_Free.PushBack({AsTexture(textures[1]), 86}); // age 15: kept
    pool->m_Free.PushBack({AsTexture(textures[2]), 120}); // from before a wrap
    pool->m_Free.PushBack({AsTexture(textures[3]), 101}); // released this frame
    pool->m_HandedOut.emplace(-20, TemporaryRenderTextureEntry{AsTexture(textures[4]), 0});

    TrimTemporaryRenderTextures(15);
    EXPECT_EQ(pool->m_FrameCounter, 101);
    EXPECT_EQ(destroyed, (std::vector<RenderTexture*>{AsTexture(textures[0]), AsTexture(textures[2])}));
    EXPECT_EQ(FreeTextures(pool->m_Free), (std::vector<RenderTexture*>{AsTexture(textures[1]), AsTexture(textures[3])}));
    EXPECT_EQ(pool->m_Free.GetCount(), 2u);
    EXPECT_EQ(pool->m_HandedOut.size(), 1u);

    // A finished scene load keeps nothing free, whatever its age.
    TrimTemporaryRenderTextures(0);
    EXPECT_TRUE(pool->m_Free.IsEmpty());
    EXPECT_EQ(destroyed.size(), 4u);

    // The counter wraps instead of overflowing.
    pool->m_FrameCounter = INT32_MAX;
    pool->m_Free.PushBack({AsTexture(textures[1]), INT32_MAX});
    TrimTemporaryRenderTextures(15);
    EXPECT_EQ(pool->m_FrameCounter, INT32_MIN);
    EXPECT_EQ(pool->m_Free.GetCount(), 1u);

    DestroyTemporaryRenderTexturePool();
    TrimTemporaryRenderTextures(0); // no pool: nothing happens
    SetTemporaryRenderTextureDestroyer(previous);
    g_Destroyed = nullptr;
}
} // namespace
} // namespace Nuvra
