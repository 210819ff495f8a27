#pragma once

#include "characterstats.h"
#include "icomponent.h"

#include <memory>

class GameObject;

// A stat pick-up. Ready once it is more than 0.2 s old (so the character that dropped
// it by dying is gone before anyone can take it); gone after 8 s if nobody takes it.
// The taking itself is the collision handler the factory puts on its collider.
class Itemcomponent : public IComponent
{
public:
    Itemcomponent(std::shared_ptr<GameObject> owner, CharacterStats stats);
    ~Itemcomponent() override;

    bool init() override;
    void update(float dt) override;

    bool isReady();
    CharacterStats getStats();
    void setTimer(float seconds);

private:
    CharacterStats m_stats; // What the pick-up gives
    float m_timer;          // Seconds since it was made; -10000 once taken
};
