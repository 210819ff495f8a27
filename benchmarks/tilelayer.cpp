// Frame cost of a 500 x 500 tile layer of 64-pixel tiles seen through a 1920 x 1080 view,
// at a few places: drawing only the tiles around the view against drawing every tile, with
// a layer just the size of the view as the yardstick for the culled frame. Needs a display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/<dir>/benchmarks/bench_tilelayer
#include "tilelayer.h"
#include "gameobject.h"
#include "tilelayerrendercomponent.h"

#include <SFML/Graphics.hpp>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace
{

const int tile = 64;
const int map_cells = 500;
const sf::Vector2f view_size(1920.f, 1080.f);

// Every cell filled, the tileset's 64 tiles in a pattern.
TileLayer makeLayer(const sf::Texture& tileset, int width, int height)
{
    TileLayer layer;
    layer.name = "Background";
    layer.dimension = sf::Vector2<int>(width, height);
    layer.tile_size = sf::Vector2<int>(tile, tile);
    layer.tiles.reserve(static_cast<std::size_t>(width) * height);
    for (int index = 0; index < width * height; ++index)
    {
        const int id = (index * 7 + index / width * 13) % 64;
        auto sprite = std::make_shared<sf::Sprite>(
            tileset, sf::IntRect(id % 8 * tile, id / 8 * tile, tile, tile));
        sprite->setPosition(static_cast<float>(index % width * tile),
                            static_cast<float>(index / width * tile));
        layer.tiles.push_back(Tile{index, sprite});
    }
    return layer;
}

// Milliseconds per frame over `frames` frames of clear, `draw_frame` and present.
double timeFrames(sf::RenderWindow& window, int frames, const std::function<void()>& draw_frame)
{
    draw_frame(); // Warm-up: lists and driver caches
    window.display();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame)
    {
        window.clear(sf::Color::Black);
        draw_frame();
        window.display();
    }
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / frames;
}

void print(const char* what, double ms, std::size_t tiles)
{
    std::printf("  %-28s %9.2f fps %10.3f ms/frame %8zu tiles/frame\n", what, 1000.0 / ms, ms,
                tiles);
}

} // namespace

int main()
{
    sf::RenderWindow window(sf::VideoMode(1920, 1080), "bench_tilelayer", sf::Style::None);
    window.setVerticalSyncEnabled(false);

    sf::Image picture;
    picture.create(8 * tile, 8 * tile);
    for (unsigned y = 0; y < picture.getSize().y; ++y)
        for (unsigned x = 0; x < picture.getSize().x; ++x)
            picture.setPixel(x, y, sf::Color(x / 2, y / 2, (x + y) / 4));
    sf::Texture tileset;
    tileset.loadFromImage(picture);

    auto owner = std::make_shared<GameObject>("TileMap");
    const TileLayer layer = makeLayer(tileset, map_cells, map_cells);
    TileLayerRenderComponent map_layer(owner, window, layer);
    // A layer one screen in size (30 x 17 cells), every tile drawn: what a culled frame
    // should come close to.
    const TileLayer screen_layer = makeLayer(tileset, 30, 17);

    struct Place
    {
        const char* name;
        sf::Vector2f center;
    };
    const Place places[] = {
        {"map centre", {16000.f, 16000.f}},
        {"top-left corner", {0.f, 0.f}},
        {"fractional, near the top", {12345.6f, 700.25f}},
        {"bottom-right edge", {31990.5f, 31999.75f}},
    };

    std::printf("Tile layer of %d x %d cells, %d-pixel tiles, %.0f x %.0f view\n", map_cells,
                map_cells, tile, view_size.x, view_size.y);

    window.setView(sf::View(view_size / 2.f, view_size));
    const double screen_ms = timeFrames(window, 200,
                                        [&]
                                        {
                                            for (const Tile& t : screen_layer.tiles)
                                                window.draw(*t.sprite);
                                        });
    std::printf("yardstick: a 30 x 17 layer, every tile drawn\n");
    print("", screen_ms, screen_layer.tiles.size());

    for (const Place& place : places)
    {
        window.setView(sf::View(place.center, view_size));
        std::printf("view centred on (%.2f, %.2f), %s\n", place.center.x, place.center.y,
                    place.name);
        const double culled_ms = timeFrames(window, 200,
                                            [&]
                                            {
                                                map_layer.update(0.f);
                                                map_layer.draw();
                                            });
        print("culled", culled_ms, map_layer.getVisibleTiles().size());
        const double full_ms = timeFrames(window, 3,
                                          [&]
                                          {
                                              for (const Tile& t : layer.tiles)
                                                  window.draw(*t.sprite);
                                          });
        print("every tile", full_ms, layer.tiles.size());
    }
    return 0;
}
