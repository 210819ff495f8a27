#pragma once

#include "gamestate.h"

// Placeholder screen: draws nothing yet.
class TitleState : public GameState
{
public:
    using GameState::GameState;

    void update(float) override {}
    void draw() override {}
};
