/*
 * Tests the culling in TileLayerRenderComponent: update reads the window's current view and lists
 * the tiles that may reach it, and drawing that list must give the same picture as drawing every
 * tile of the layer. makeLayer builds a grid whose tiles do not all stay in their cells, so a list
 * made from cell positions alone would miss some; render draws any tile list into the 100 x 75
 * RenderTexture under a view and returns the image.
 */
#include "gameobject.h"
#include "rendertesting.h"
#include "tilelayerrendercomponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using rendertesting::capture;
using rendertesting::patternImage;
using rendertesting::sameImage;

namespace
{

const int map_width = 24;
const int map_height = 18;
const int tile = 16;

// A 24 x 18 layer of 16-pixel tiles with gaps, tiles twice the cell size that reach up and
// right into their neighbours (as Tiled draws large tiles), one sprite stretched 80 pixels
// right of its cell and one moved 80 pixels left of it.
TileLayer makeLayer(const sf::Texture& tileset)
{
    TileLayer layer;
    layer.name = "Ground";
    layer.dimension = sf::Vector2<int>(map_width, map_height);
    layer.tile_size = sf::Vector2<int>(tile, tile);
    for (int index = 0; index < map_width * map_height; ++index)
    {
        // Row-major cells: index 218 is column 218 % 24 = 2 of row 9.
        const int column = index % map_width;
        const int row = index / map_width;
        // Gaps, and room right of the stretched sprite so that its stretch shows.
        if (index % 7 == 3 || (row == 9 && column >= 3 && column <= 7))
            continue;
        auto sprite = std::make_shared<sf::Sprite>(tileset);
        sf::Vector2f position(static_cast<float>(column * tile), static_cast<float>(row * tile));
        // Every eleventh index from 5 shows a 32 x 32 rectangle moved up one cell, so it also
        // covers the cell above and the column to its right; index 5 reaches above the map, to y =
        // -16.
        if (index % 11 == 5)
        {
            sprite->setTextureRect(sf::IntRect(0, 0, 2 * tile, 2 * tile));
            position.y -= tile;
        }
        else
        {
            // The 64 x 64 pattern holds 4 x 4 tiles; index 6 takes the rectangle at (32, 16), so
            // neighbouring cells differ in the image.
            sprite->setTextureRect(
                sf::IntRect((index % 4) * tile, (index / 4 % 4) * tile, tile, tile));
        }
        // Cell 2 of row 9 at x = 32, widened six times to 96 pixels, reaches x = 128 across
        // columns 3 to 7, which are kept empty.
        if (index == 9 * map_width + 2)
            sprite->setScale(6.f, 1.f);
        // Cell 20 of row 4 is drawn at x = 320 - 80 = 240, over column 15.
        if (index == 4 * map_width + 20)
            position.x -= 80.f;
        sprite->setPosition(position);
        // Tile holds the sprite by shared pointer, so copies of the layer share their sprites.
        layer.tiles.push_back(Tile{index, sprite});
    }
    return layer;
}

template <typename Tiles>
sf::Image render(sf::RenderTexture& target, const sf::View& view, const Tiles& tiles)
{
    target.setView(view);
    target.clear(sf::Color::Black);
    for (const Tile& t : tiles)
        target.draw(*t.sprite);
    // display must come before reading the texture back, or the image may not hold this frame's
    // drawing.
    target.display();
    return target.getTexture().copyToImage();
}

class TileLayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tileset.loadFromImage(patternImage(64, 64)));
        ASSERT_TRUE(m_target.create(100, 75));
        m_layer = makeLayer(m_tileset);
    }

    sf::Texture m_tileset;
    sf::RenderTexture m_target;
    TileLayer m_layer;
    std::shared_ptr<GameObject> m_owner = std::make_shared<GameObject>("TileMap");
};

struct ViewCase
{
    // what names the case in the trace; a negative size.y turns the view upside down.
    const char* what;
    sf::Vector2f center;
    sf::Vector2f size;
    float rotation;
};

// The turned view sees more than its unturned rectangle, and the edge cases put the view's borders
// at fractions of a cell; each must still list every tile the full draw would show.
const ViewCase view_cases[] = {
    {"map centre", {192.f, 144.f}, {100.f, 75.f}, 0.f},
    {"fractional centre", {50.5f, 37.25f}, {100.f, 75.f}, 0.f},
    {"fraction of a row and a column", {123.3f, 99.9f}, {100.f, 75.f}, 0.f},
    {"negative centre", {-10.3f, -20.7f}, {100.f, 75.f}, 0.f},
    {"top-left corner", {0.f, 0.f}, {100.f, 75.f}, 0.f},
    {"bottom-right corner", {384.f, 288.f}, {100.f, 75.f}, 0.f},
    {"right edge", {383.75f, 10.5f}, {100.f, 75.f}, 0.f},
    {"bottom edge", {10.f, 287.9f}, {100.f, 75.f}, 0.f},
    {"just past the right edge", {433.f, 100.f}, {100.f, 75.f}, 0.f},
    {"far outside", {-500.f, -500.f}, {100.f, 75.f}, 0.f},
    {"far right", {1000.f, 100.f}, {100.f, 75.f}, 0.f},
    {"stretched sprite from the left", {160.5f, 152.25f}, {100.f, 75.f}, 0.f},
    {"moved sprite from the right", {200.25f, 72.5f}, {100.f, 75.f}, 0.f},
    {"zoomed out", {200.3f, 100.7f}, {200.f, 150.f}, 0.f},
    {"zoomed in", {77.77f, 33.33f}, {25.f, 18.75f}, 0.f},
    {"turned", {150.f, 150.f}, {100.f, 75.f}, 30.f},
    {"upside down", {60.5f, 40.5f}, {100.f, -75.f}, 0.f},
};

TEST_F(TileLayerTest, CulledListLooksLikeEveryTileAtAnyView)
{
    sf::RenderWindow window; // Only its view is read
    TileLayerRenderComponent component(m_owner, window, m_layer);
    for (const ViewCase& c : view_cases)
    {
        SCOPED_TRACE(c.what);
        sf::View view(c.center, c.size);
        view.setRotation(c.rotation);
        window.setView(view);
        // update culls against the view just set on the window.
        component.update(0.016f);

        const std::vector<Tile>& listed = component.getVisibleTiles();
        // Indices must strictly rise: the list keeps the layer's drawing order and holds no tile
        // twice.
        for (std::size_t i = 1; i < listed.size(); ++i)
            ASSERT_LT(listed[i - 1].index, listed[i].index);
        // Equal images show that no tile reaching the view was dropped, including the large,
        // stretched and moved ones.
        EXPECT_TRUE(
            sameImage(render(m_target, view, listed), render(m_target, view, m_layer.tiles)));
    }
}

// Without drawing: over a sweep of fractional view positions, every tile whose sprite
// overlaps the view is listed.
TEST_F(TileLayerTest, EveryTileReachingTheViewIsListed)
{
    sf::RenderWindow window;
    TileLayerRenderComponent component(m_owner, window, m_layer);
    // The second size is small and fractional, so that view borders fall inside cells.
    const sf::Vector2f sizes[] = {{100.f, 75.f}, {33.3f, 17.7f}};
    for (const sf::Vector2f& size : sizes)
        for (float y = -60.f; y < 350.f; y += 6.13f)
            for (float x = -70.f; x < 460.f; x += 7.37f)
            {
                const sf::View view(sf::Vector2f(x, y), size);
                window.setView(view);
                component.update(0.016f);
                const std::vector<Tile>& listed = component.getVisibleTiles();
                const sf::FloatRect seen(x - size.x / 2, y - size.y / 2, size.x, size.y);
                for (const Tile& t : m_layer.tiles)
                {
                    // Only missing tiles fail; listing a tile that does not reach the view is
                    // allowed.
                    if (!t.sprite->getGlobalBounds().intersects(seen))
                        continue;
                    const bool found =
                        std::any_of(listed.begin(), listed.end(),
                                    [&t](const Tile& l) { return l.index == t.index; });
                    ASSERT_TRUE(found)
                        << "tile " << t.index << " missing at (" << x << ", " << y << ")";
                }
            }
}

TEST_F(TileLayerTest, ListFollowsTheViewNotTheMap)
{
    sf::RenderWindow window;
    TileLayerRenderComponent component(m_owner, window, m_layer);
    // Two tiles around the view, widened by the 80 pixels the two far-reaching sprites
    // need: about 16 x 7 of the 24 x 18 cells.
    window.setView(sf::View(sf::Vector2f(192.f, 144.f), sf::Vector2f(25.f, 18.75f)));
    component.update(0.016f);
    EXPECT_GT(component.getVisibleTiles().size(), 0u);
    EXPECT_LT(component.getVisibleTiles().size(), m_layer.tiles.size() / 2);

    window.setView(sf::View(sf::Vector2f(-500.f, -500.f), sf::Vector2f(100.f, 75.f)));
    component.update(0.016f);
    // A view far off the map lists nothing, even with the 80-pixel widening.
    EXPECT_TRUE(component.getVisibleTiles().empty());
}

TEST_F(TileLayerTest, DrawShowsWhatEveryTileWouldWhereverTheOwnerIs)
{
    sf::RenderWindow window(sf::VideoMode(100, 75), "tiles", sf::Style::None);
    // The component gets a copy of a copy that is gone before it draws: the sprites are shared.
    auto component =
        std::make_shared<TileLayerRenderComponent>(m_owner, window, TileLayer(m_layer));
    m_owner->addComponent(component);
    ASSERT_TRUE(m_owner->init());
    m_owner->setPosition(37.f, 11.f);
    // The expected images are drawn with no owner transform, so the owner's position and turn must
    // not move the tiles.
    m_owner->setRotation(45.f);

    const sf::View first(sf::Vector2f(50.5f, 37.25f), sf::Vector2f(100.f, 75.f));
    const sf::View second(sf::Vector2f(300.7f, 200.2f), sf::Vector2f(100.f, 75.f));
    window.setView(first);
    m_owner->update(0.016f);
    window.clear(sf::Color::Black);
    component->draw();
    EXPECT_TRUE(sameImage(capture(window), render(m_target, first, m_layer.tiles)));

    // The camera may move the view after the tile layer updated: the draw still matches.
    window.setView(second);
    window.clear(sf::Color::Black);
    component->draw();
    // The second view is far from the first, so the tiles near it were not in the list made for
    // the first view; the match means draw does not show only that list.
    EXPECT_TRUE(sameImage(capture(window), render(m_target, second, m_layer.tiles)));
}

TEST_F(TileLayerTest, HigherIndexIsDrawnOnTop)
{
    sf::RenderWindow window(sf::VideoMode(100, 75), "tiles", sf::Style::None);
    // A view of the rectangle (0, 0, 100, 75) maps one unit to one window pixel.
    window.setView(sf::View(sf::FloatRect(0.f, 0.f, 100.f, 75.f)));
    TileLayer layer;
    layer.dimension = sf::Vector2<int>(2, 1);
    layer.tile_size = sf::Vector2<int>(tile, tile);
    auto under = std::make_shared<sf::Sprite>(m_tileset, sf::IntRect(0, 0, tile, tile));
    auto over = std::make_shared<sf::Sprite>(m_tileset, sf::IntRect(tile, tile, tile, tile));
    over->setPosition(0.f, 0.f); // Cell 1's sprite covers cell 0
    layer.tiles = {Tile{0, under}, Tile{1, over}};
    TileLayerRenderComponent component(m_owner, window, layer);
    component.update(0.016f);
    window.clear(sf::Color::Black);
    component.draw();
    // Pixel (3, 3) must come from the later tile's rectangle at (16, 16), that is pattern pixel
    // (19, 19).
    EXPECT_EQ(capture(window).getPixel(3, 3), patternImage(64, 64).getPixel(tile + 3, tile + 3));
}

TEST_F(TileLayerTest, EmptyOrGridlessLayers)
{
    sf::RenderWindow window;
    window.setView(sf::View(sf::Vector2f(50.f, 50.f), sf::Vector2f(100.f, 75.f)));

    TileLayer empty;
    empty.dimension = sf::Vector2<int>(map_width, map_height);
    empty.tile_size = sf::Vector2<int>(tile, tile);
    TileLayerRenderComponent nothing(m_owner, window, empty);
    EXPECT_TRUE(nothing.init());
    nothing.update(0.016f);
    EXPECT_TRUE(nothing.getVisibleTiles().empty());

    // Without a tile size there is no grid to cull by: every tile is listed.
    TileLayer gridless = m_layer;
    gridless.tile_size = sf::Vector2<int>(0, 0);
    TileLayerRenderComponent everything(m_owner, window, gridless);
    EXPECT_TRUE(everything.init());
    everything.update(0.016f);
    EXPECT_EQ(everything.getVisibleTiles().size(), m_layer.tiles.size());
}

} // namespace
