#pragma once

#include "irendercomponent.h"
#include "tilelayer.h"

#include <SFML/Graphics/View.hpp>

#include <vector>

// Draws one tile layer. Only the tiles around the current view are drawn, so a frame
// costs what the view shows, not what the map holds; the picture is the same as if every
// tile were drawn, because the tiles that are left out cannot reach the view and the rest
// keep their stored order. The owner's transform is not applied: each sprite already
// stands where the map loader put it.
class TileLayerRenderComponent : public IRenderComponent
{
public:
    TileLayerRenderComponent(std::shared_ptr<GameObject> owner, sf::RenderWindow& window,
                             TileLayer layer);
    virtual ~TileLayerRenderComponent() = default;

    bool init() override;
    // Lists the tiles around the window's current view.
    void update(float dt) override;
    // Draws the listed tiles in stored order. When the window's view has changed since the
    // list was made (the camera may update after this component), the list is made afresh.
    void draw() override;

    const TileLayer& getLayer() const { return m_layer; }
    const std::vector<Tile>& getVisibleTiles() const { return m_visible_tiles; }

private:
    void listVisibleTiles(const sf::View& view);

    TileLayer m_layer;                 // This component's own copy of the layer
    std::vector<Tile> m_visible_tiles; // Tiles around the view, in stored order; keeps its capacity
    // How far any sprite reaches past its own cell, in pixels, on each side; widens the
    // listed area so that a large tile next to the view is not left out.
    float m_reach_left = 0.f;
    float m_reach_top = 0.f;
    float m_reach_right = 0.f;
    float m_reach_bottom = 0.f;
    // The view the list was made for.
    bool m_listed = false;
    sf::Vector2f m_listed_center;
    sf::Vector2f m_listed_size;
    float m_listed_rotation = 0.f;
};
