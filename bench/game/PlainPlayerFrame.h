#pragma once
// The reference of the player benchmarks: the player's and the input
// controller's per-frame vector arithmetic under the keys of a square walk,
// inline on plain C++ structs: the time-scale easing, both key axes, the
// movement vector and its clamp, the coast and the velocity.

#include <algorithm>
#include <cmath>

namespace Game::Bench
{
struct Plain
{
    float x = 0, y = 0, z = 0;
};

class PlainPlayerFrame
{
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // One frame towards the time-scale target with the keys of `side`
    // held (0 right, 1 up, 2 left, 3 down; anything else none).
    const Plain& Step(float target, int side)
    {
        if (m_Current != target)
        {
            const float diff = target - m_Current;
            const float step = (diff > 0.0f ? 1.0f : -1000.0f) * kFrame;
            m_Current = std::fabs(diff) < std::fabs(step) ? target : m_Current + step;
            m_Factor = 1.0f / m_Current;
        }
        Ease(m_Horizontal, side == 0, side == 2, kFrame * m_Factor);
        Ease(m_Vertical, side == 1, side == 3, kFrame * m_Factor);
        Plain move{m_Vertical + m_Horizontal, 0.0f, m_Vertical - m_Horizontal};
        const float length = std::sqrt(move.x * move.x + move.z * move.z);
        if (length > 1.0f)
            move = {move.x / length, 0.0f, move.z / length};
        const bool now = move.x * move.x + move.z * move.z >= 1e-10f;
        if (m_Moving && !now)
        {
            m_SlideDirection = m_Last;
            m_Slide = 0.5f * std::sqrt(m_Last.x * m_Last.x + m_Last.z * m_Last.z);
        }
        m_Moving = now;
        if (!now && m_Slide > 0.0f)
        {
            m_Slide = std::max(m_Slide - kFrame * m_Factor, 0.0f);
            move = {m_SlideDirection.x * m_Slide / 0.5f, 0.0f, m_SlideDirection.z * m_Slide / 0.5f};
        }
        m_Last = move;
        m_Velocity = {move.x * 5.1f, 0.0f, move.z * 5.1f};
        return m_Velocity;
    }

    explicit PlainPlayerFrame(float startScale) : m_Current(startScale) {}

private:
    static void Ease(float& value, bool plus, bool minus, float delta)
    {
        const float target = (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f);
        const float diff = target - value;
        const float step = (diff < 0.0f ? -1.0f : 1.0f) * 5.0f * delta;
        value = std::fabs(step) > std::fabs(diff) ? target : value + step;
    }

    float m_Current;
    float m_Factor = 1.0f;
    float m_Horizontal = 0.0f;
    float m_Vertical = 0.0f;
    float m_Slide = 0.0f;
    Plain m_Velocity, m_Last, m_SlideDirection;
    bool m_Moving = false;
};
} // namespace Game::Bench
