#pragma once
// The named events of a game scenario, each with the arena frame it
// happened in, so a scenario compares its whole trace with an expected list
// (or with a second run's).
//
//   GetGameTrace().Record("door opened");      // "12 door opened" in frame 12

#include <cstdint>
#include <string>
#include <vector>

namespace Game::Testing
{
class GameTrace
{
public:
    // The frame the next events belong to (the arena sets it; -1 at start-up).
    void SetFrame(int64_t frame) { m_Frame = frame; }
    int64_t GetFrame() const { return m_Frame; }
    void Record(const std::string& name) { m_Lines.push_back(std::to_string(m_Frame) + " " + name); }
    const std::vector<std::string>& GetLines() const { return m_Lines; }
    void Clear() { m_Lines.clear(); }

private:
    int64_t m_Frame = -1;
    std::vector<std::string> m_Lines;
};

// The running arena's trace (main thread only).
GameTrace& GetGameTrace();
} // namespace Game::Testing
