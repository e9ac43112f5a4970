#pragma once
// The serialized sounds and reflection sounds played while it lives,
// counted; the presentation services it replaced come back when it goes.

#include "Game/Presentation/GameAudioManager.h"

namespace Game::Testing
{
class ProjectileSounds : public PresentationServices
{
public:
    ProjectileSounds() : m_Previous(SetPresentationServices(this)) {}
    ~ProjectileSounds() override { SetPresentationServices(m_Previous); }
    ProjectileSounds(const ProjectileSounds&) = delete;
    ProjectileSounds& operator=(const ProjectileSounds&) = delete;

    void PlaySoundEvent(SoundEvent*, bool) override { ++m_Events; }
    void PlayReflectionSound() override { ++m_Reflections; }

    int m_Events = 0;
    int m_Reflections = 0;

private:
    PresentationServices* m_Previous;
};
} // namespace Game::Testing
