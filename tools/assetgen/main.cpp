// Writes every picture and the arena map the game reads from its asset folder.
// Everything is drawn here from shapes and noise, so the output is the same on every run.
//
//   assetgen <asset folder> <font folder> [--preview <file.png>]
//
// --preview also writes a reduced picture of the whole arena, for looking it over.

#include "arena.h"
#include "font.h"
#include "pictures.h"

#include <iostream>
#include <string>

using namespace assetgen;

namespace
{

bool write(const Canvas& canvas, const std::string& folder, const std::string& name)
{
    if (canvas.save(folder + "/" + name))
        return true;
    std::cerr << "assetgen: could not write " << folder << "/" << name << "\n";
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: assetgen <asset folder> <font folder> [--preview <file.png>]\n";
        return 2;
    }
    const std::string out = argv[1];
    const std::string fonts = argv[2];
    std::string preview;
    if (argc >= 5 && std::string(argv[3]) == "--preview")
        preview = argv[4];

    const Font serif(fonts + "/DejaVuSerif-Bold.ttf");
    const Font sans(fonts + "/DejaVuSans.ttf");
    const Font sansBold(fonts + "/DejaVuSans-Bold.ttf");
    if (!serif.isLoaded() || !sans.isLoaded() || !sansBold.isLoaded())
    {
        std::cerr << "assetgen: could not load the DejaVu fonts from " << fonts << "\n";
        return 1;
    }
    const Lettering lettering{serif, sans, sansBold};

    bool ok = true;
    ok &= write(makeArcher(), out, "archer.png");
    ok &= write(makeNecromancer(), out, "necromancer.png");
    ok &= write(makeShadow(), out, "shadow.png");
    ok &= write(makeIndicator(), out, "indicator.png");
    ok &= write(makeProjectile(), out, "projectile.png");
    ok &= write(makePickup(), out, "strongsmall.png");
    // Bars are drawn opaque; the ability areas lie over the ground, so they stay see-through.
    ok &= write(makeSolid(rgb(36, 38, 44, 0.85f)), out, "gray.png");
    ok &= write(makeSolid(rgb(84, 214, 80)), out, "green.png");
    ok &= write(makeSolid(rgb(40, 214, 255, 0.5f)), out, "cyan.png");
    ok &= write(makeSolid(rgb(255, 138, 24, 0.45f)), out, "orange.png");
    ok &= write(makeSolid(rgb(170, 255, 150, 0.42f)), out, "lightgreen.png");
    ok &= write(makeTitle(lettering), out, "title.png");
    ok &= write(makeController(lettering), out, "controller.png");
    ok &= write(makeGameOver(lettering), out, "gameover.png");
    ok &= writeArena(out, preview);
    return ok ? 0 : 1;
}
