#pragma once

#include "gamestate.h"

// Placeholder screen: draws nothing yet.
class HelpState : public GameState
{
public:
    using GameState::GameState;

    void update(float) override {}
    void draw() override {}
};
