// The automatic layout pass: a three-level tree (a column of 10 rows, each
// of 10 columns of 5 entries: 500 entries) measured and placed along both
// axes through the managed layout groups, against a hand-written two-pass
// measure-and-place over plain records of the same tree with the same rules
// (margins collapsing between neighbours, stretch by weight, the share
// between minimum and maximum, halves rounded to even). Both results are
// checked to agree before anything is measured. Named "LayoutPass/<variant>"
// so the ratio reads against "Plain".

#include "bench/gui/GUIBenchmarkRuntime.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/GUI/GUILayoutEntries.h"
#include "ScriptingAPI/GUI/GUIStyle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
using namespace Nuvra;
using NuvraEngine::GUILayoutContainer;
using NuvraEngine::GUILayoutItem;

constexpr int kRows = 10;
constexpr int kColumns = 10;
constexpr int kEntries = 5;
constexpr float kSize = 1000.0f;

// --- The reference: plain records -------------------------------------------------

struct Plain
{
    // In the two-element arrays index 0 is the horizontal axis and 1 the vertical one.
    float min[2] = {0, 0};
    float max[2] = {0, 0};
    int stretch[2] = {0, 0};
    int marginNear[2] = {0, 0};
    int marginFar[2] = {0, 0};
    float pos[2] = {0, 0};
    float size[2] = {0, 0};
    bool vertical = true;
    // These three hold the totals of the axis measured last, not one value per axis. Place reads
    // them, so it must follow Measure of the same axis before the other axis is measured.
    float childMin = 0, childMax = 0;
    int stretchable = 0;
    // Pointers into Trees::plainStore, not owned. An empty list marks a leaf, whose limits and
    // margins Measure never changes.
    std::vector<Plain*> children;
};

float Round(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v))); }
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Groups have no look of their own: outer margins move out, as the managed groups do.
void Measure(Plain& g, int axis)
{
    // Inner groups go first, because the totals below read their finished minimum, maximum,
    // stretch and margins.
    for (Plain* c : g.children)
        if (!c->children.empty())
            Measure(*c, axis);
    // True when the children follow one another along this axis: a row measured horizontally or a
    // column measured vertically. Otherwise they lie side by side across it and share one extent.
    const bool stacking = (axis == 0) != g.vertical;
    float childMin = 0, childMax = 0;
    int stretchable = 0, nearM = 0, farM = 0;
    if (!stacking)
    {
        bool first = true;
        for (Plain* c : g.children)
        {
            // Across the axis the smallest margin on each side becomes the group's own.
            nearM = first ? c->marginNear[axis] : std::min(nearM, c->marginNear[axis]);
            farM = first ? c->marginFar[axis] : std::min(farM, c->marginFar[axis]);
            // Horizontally the margins count towards the widest child, and the part that moved out
            // to the group is taken off after the loop. Children 20 wide with margins 2/4 and 4/2
            // both need 26; the group keeps margins 2/2, leaving 22. Vertically no margin enters
            // the extent.
            const float added = axis == 0 ? static_cast<float>(c->marginNear[axis] + c->marginFar[axis]) : 0.0f;
            childMin = std::max(c->min[axis] + added, childMin);
            childMax = std::max(c->max[axis] + added, childMax);
            stretchable += c->stretch[axis];
            first = false;
        }
        if (axis == 0)
        {
            childMin -= static_cast<float>(nearM + farM);
            childMax -= static_cast<float>(nearM + farM);
        }
    }
    else
    {
        int last = 0;
        bool first = true;
        for (Plain* c : g.children)
        {
            // Neighbouring margins collapse to the larger one: 3 below and 1 above leave a gap of
            // 3. The first child adds none, as its near margin becomes the group's own.
            const int gap = first ? 0 : std::max(last, c->marginNear[axis]);
            childMin += static_cast<float>(gap) + c->min[axis];
            childMax += static_cast<float>(gap) + c->max[axis];
            last = c->marginFar[axis];
            stretchable += c->stretch[axis];
            first = false;
        }
        // Needs at least one child; the recursion above enters only groups that have some.
        nearM = g.children.front()->marginNear[axis];
        farM = last;
    }
    g.marginNear[axis] = nearM;
    g.marginFar[axis] = farM;
    g.childMin = childMin;
    g.childMax = childMax;
    g.stretchable = stretchable;
    // The limits stay in the node between passes. The first pass finds a zero maximum and stores
    // the children's, so later passes over the same tree take the other branch and the group's
    // stretch becomes 0.
    g.min[axis] = std::max(g.min[axis], childMin);
    // Like a group's own limits: a maximum once set stops the stretch.
    if (g.max[axis] == 0.0f)
    {
        g.stretch[axis] = stretchable + g.stretch[axis] + (axis == 0 ? 1 : 0);
        g.max[axis] = childMax;
    }
    else
    {
        g.stretch[axis] = 0;
    }
    g.max[axis] = std::max(g.max[axis], g.min[axis]);
}

void Place(Plain& g, int axis, float position, float size)
{
    g.pos[axis] = position;
    g.size[axis] = size;
    const bool stacking = (axis == 0) != g.vertical;
    if (!stacking)
    {
        // Widens the group's box by its own margins, so a child is inset only by what its margin
        // exceeds the group's. With position 100, size 50 and group margins 2/2 this gives 98 and
        // 54; a child with margins 4/2 then starts at 102, is 48 wide and ends at 150, the group's
        // edge.
        const float start = position - static_cast<float>(g.marginNear[axis]);
        const float outer = size + static_cast<float>(g.marginNear[axis] + g.marginFar[axis]);
        for (Plain* c : g.children)
        {
            float s = outer - static_cast<float>(c->marginNear[axis] + c->marginFar[axis]);
            // A child that stretches takes the full extent, whatever its limits.
            if (c->stretch[axis] == 0)
                s = Clamp(s, c->min[axis], c->max[axis]);
            const float p = start + static_cast<float>(c->marginNear[axis]);
            if (c->children.empty())
            {
                c->pos[axis] = p;
                c->size[axis] = s;
            }
            else
            {
                Place(*c, axis, p, s);
            }
        }
        return;
    }
    float t = 0;
    // The share of the way from all minimums to all maximums. Totals of 100 and 160 in a size of
    // 130 give 0.5, so a child between 20 and 35 gets 27.5. Equal totals would divide by zero, and
    // then t stays 0.
    if (g.childMin != g.childMax)
        t = std::min(std::max((size - g.childMin) / (g.childMax - g.childMin), 0.0f), 1.0f);
    // Space beyond the maximums is split by stretch weight: size 200 over a maximum of 160 with a
    // total weight of 2 adds 20 for each unit.
    const float extra = size > g.childMax && g.stretchable > 0 ? (size - g.childMax) / static_cast<float>(g.stretchable) : 0.0f;
    float at = position;
    int last = 0;
    bool first = true;
    for (Plain* c : g.children)
    {
        float s = c->min[axis] + (c->max[axis] - c->min[axis]) * t;
        at += static_cast<float>(std::max(last, first ? 0 : c->marginNear[axis]));
        last = c->marginFar[axis];
        first = false;
        s += extra * static_cast<float>(c->stretch[axis]);
        if (c->children.empty())
        {
            // Only the stored values are rounded; the running position adds the unrounded size, so
            // rounding errors don't build up along the row or column.
            c->pos[axis] = Round(at);
            c->size[axis] = Round(s);
        }
        else
        {
            Place(*c, axis, Round(at), Round(s));
        }
        at += s;
    }
}

// Children measured per axis before the placement of that axis, as the groups do.
void LayOutPlain(Plain& root)
{
    Measure(root, 0);
    Place(root, 0, 0.0f, kSize);
    Measure(root, 1);
    Place(root, 1, 0.0f, kSize);
}

// --- The tree, both ways -------------------------------------------------------------------

struct Trees
{
    GUILayoutContainer* managed = nullptr;
    std::vector<GUILayoutItem*> managedLeaves;
    std::vector<Plain> plainStore;
    Plain* plain = nullptr;
    std::vector<Plain*> plainLeaves;
};

// Builds both trees on the first call and returns the same pair afterwards; they are never freed.
// Leaves are appended to both lists in the same order, so equal indices name the same entry.
Trees& Build()
{
    static Trees* trees = nullptr;
    if (trees != nullptr)
        return *trees;
    StartGUIBenchmarkRuntime();
    trees = new Trees();
    NuvraEngine::GUIStyle* styles[3];
    for (int i = 0; i < 3; ++i)
    {
        styles[i] = Vorpex::New<NuvraEngine::GUIStyle>();
        styles[i]->set_stretchWidth(i == 0);
        // These margins are written out again for the plain leaves below, and the two must change
        // together.
        styles[i]->get_margin()->set_left(2 + i);
        styles[i]->get_margin()->set_right(4 - i);
        styles[i]->get_margin()->set_top(1 + i);
        styles[i]->get_margin()->set_bottom(3);
    }
    // Room for 1 + 10 + 100 + 500 = 611 nodes. The tree keeps raw pointers into this vector, so a
    // reallocation would leave them dangling; the count has to follow the tree's shape.
    trees->plainStore.reserve(1 + kRows + kRows * kColumns + kRows * kColumns * kEntries);
    auto plainNode = [&](bool vertical) {
        trees->plainStore.emplace_back();
        trees->plainStore.back().vertical = vertical;
        // A group without a look stretches across as a new style does.
        trees->plainStore.back().stretch[0] = 1;
        return &trees->plainStore.back();
    };
    trees->managed = Vorpex::New<GUILayoutContainer>();
    trees->plain = plainNode(true);
    for (int r = 0; r < kRows; ++r)
    {
        GUILayoutContainer* row = Vorpex::New<GUILayoutContainer>();
        row->isVertical = false;
        trees->managed->Add(row);
        Plain* plainRow = plainNode(false);
        trees->plain->children.push_back(plainRow);
        for (int c = 0; c < kColumns; ++c)
        {
            GUILayoutContainer* column = Vorpex::New<GUILayoutContainer>();
            row->Add(column);
            Plain* plainColumn = plainNode(true);
            plainRow->children.push_back(plainColumn);
            for (int e = 0; e < kEntries; ++e)
            {
                // Cycles the three styles so that neighbours differ in margins and stretch. Row 1,
                // column 2, entry 4 gives 7 % 3 = 1, with margins of 3 on the left and right.
                const int kind = (r + c + e) % 3;
                // Widths run from 20 to 32 and can grow by 15; heights run from 10 to 14 and are
                // fixed, with minimum equal to maximum.
                const float width = 20.0f + static_cast<float>((e * 7 + c) % 13);
                const float height = 10.0f + static_cast<float>((r + e) % 5);
                GUILayoutItem* item = GUILayoutItem::New(width, width + 15.0f, height, height, styles[kind]);
                column->Add(item);
                trees->managedLeaves.push_back(item);
                Plain* leaf = plainNode(true);
                leaf->min[0] = width;
                leaf->max[0] = width + 15.0f;
                leaf->min[1] = leaf->max[1] = height;
                // Read back from the managed item, so both trees start from the stretch that the
                // style and constructor settled on.
                leaf->stretch[0] = item->stretchWidth;
                leaf->stretch[1] = item->stretchHeight;
                leaf->marginNear[0] = 2 + kind;
                leaf->marginFar[0] = 4 - kind;
                leaf->marginNear[1] = 1 + kind;
                leaf->marginFar[1] = 3;
                plainColumn->children.push_back(leaf);
                trees->plainLeaves.push_back(leaf);
            }
        }
    }
    return *trees;
}

void LayOutManaged(GUILayoutContainer* root)
{
    root->CalcWidth();
    root->SetHorizontal(0.0f, kSize);
    root->CalcHeight();
    root->SetVertical(0.0f, kSize);
}

// Runs one pass over each tree and compares the leaves' rectangles, not the groups'. Both
// benchmarks call it ahead of their timed loop, which also keeps building the trees out of the
// measurement.
void CheckAgreement()
{
    Trees& trees = Build();
    LayOutManaged(trees.managed);
    LayOutPlain(*trees.plain);
    for (size_t i = 0; i < trees.managedLeaves.size(); ++i)
    {
        const NuvraEngine::Rect& r = trees.managedLeaves[i]->rect;
        const Plain& p = *trees.plainLeaves[i];
        // Exact comparison without a tolerance: the plain pass must repeat the managed arithmetic
        // down to its order of operations and rounding.
        if (r.get_x() != p.pos[0] || r.get_width() != p.size[0] || r.get_y() != p.pos[1] ||
            r.get_height() != p.size[1])
        {
            std::fprintf(stderr, "entry %zu differs: (%g, %g, %g, %g) against (%g, %g, %g, %g)\n", i, r.get_x(),
                         r.get_y(), r.get_width(), r.get_height(), p.pos[0], p.pos[1], p.size[0], p.size[1]);
            std::abort();
        }
    }
}

void LayoutPass_Groups(benchmark::State& state)
{
    CheckAgreement();
    GUILayoutContainer* root = Build().managed;
    for (auto _ : state)
    {
        LayOutManaged(root);
        benchmark::DoNotOptimize(root->rect);
    }
}
BENCHMARK(LayoutPass_Groups)->Name("LayoutPass/Groups")->Unit(benchmark::kMicrosecond);

void LayoutPass_Plain(benchmark::State& state)
{
    CheckAgreement();
    Plain* root = Build().plain;
    for (auto _ : state)
    {
        LayOutPlain(*root);
        benchmark::DoNotOptimize(root->size[0]);
    }
}
BENCHMARK(LayoutPass_Plain)->Name("LayoutPass/Plain")->Unit(benchmark::kMicrosecond);
} // namespace
