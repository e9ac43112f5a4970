#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"

#include <gtest/gtest.h>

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
} // namespace
} // namespace Nuvra
