#include "game.h"

#include <cstdlib>

int main()
{
    // Every run draws the same random sequence.
    std::srand(1);
    Game game;
    game.run();
    return 0;
}
