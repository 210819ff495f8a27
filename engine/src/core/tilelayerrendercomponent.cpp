#include "tilelayerrendercomponent.h"

#include "gameobject.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// The cells first..last along one axis that the span low..high (pixels) touches, clipped
// to the map. False when the span misses the map (or is not a number).
bool cellRange(double low, double high, int cell_size, int cell_count, int& first, int& last)
{
    const double first_cell = std::floor(low / cell_size);
    const double last_cell = std::floor(high / cell_size);
    if (!(first_cell <= last_cell) || last_cell < 0.0 || first_cell >= cell_count)
        return false;
    first = first_cell < 0.0 ? 0 : static_cast<int>(first_cell);
    last = last_cell >= cell_count ? cell_count - 1 : static_cast<int>(last_cell);
    return true;
}

} // namespace

TileLayerRenderComponent::TileLayerRenderComponent(std::shared_ptr<GameObject> owner,
                                                   sf::RenderWindow& window, TileLayer layer)
    : IRenderComponent(std::move(owner), window), m_layer(std::move(layer))
{
    const int width = m_layer.dimension.x;
    const sf::Vector2f tile_size(m_layer.tile_size);
    if (width <= 0)
        return;
    for (const Tile& tile : m_layer.tiles)
    {
        if (!tile.sprite)
            continue;
        const sf::FloatRect bounds = tile.sprite->getGlobalBounds();
        const float cell_left = static_cast<float>(tile.index % width) * tile_size.x;
        const float cell_top = static_cast<float>(tile.index / width) * tile_size.y;
        m_reach_left = std::max(m_reach_left, cell_left - bounds.left);
        m_reach_top = std::max(m_reach_top, cell_top - bounds.top);
        m_reach_right =
            std::max(m_reach_right, bounds.left + bounds.width - (cell_left + tile_size.x));
        m_reach_bottom =
            std::max(m_reach_bottom, bounds.top + bounds.height - (cell_top + tile_size.y));
    }
}

bool TileLayerRenderComponent::init()
{
    return true;
}

void TileLayerRenderComponent::update(float)
{
    listVisibleTiles(m_window.getView());
}

void TileLayerRenderComponent::draw()
{
    const sf::View& view = m_window.getView();
    if (!m_listed || view.getCenter() != m_listed_center || view.getSize() != m_listed_size ||
        view.getRotation() != m_listed_rotation)
        listVisibleTiles(view);
    for (const Tile& tile : m_visible_tiles)
    {
        if (tile.sprite)
            m_window.draw(*tile.sprite);
    }
}

void TileLayerRenderComponent::listVisibleTiles(const sf::View& view)
{
    m_visible_tiles.clear();
    m_listed = true;
    m_listed_center = view.getCenter();
    m_listed_size = view.getSize();
    m_listed_rotation = view.getRotation();

    const sf::Vector2<int> dimension = m_layer.dimension;
    const sf::Vector2<int> tile_size = m_layer.tile_size;
    if (tile_size.x <= 0 || tile_size.y <= 0 || dimension.x <= 0 || dimension.y <= 0)
    {
        // No grid to cull by: draw everything, as a layer without culling would.
        m_visible_tiles = m_layer.tiles;
        return;
    }

    // The area the view covers, turned with the view if it is rotated.
    const double angle = m_listed_rotation * 3.14159265358979323846 / 180.0;
    const double cos_a = std::abs(std::cos(angle));
    const double sin_a = std::abs(std::sin(angle));
    const double width = std::abs(m_listed_size.x);
    const double height = std::abs(m_listed_size.y);
    const double half_x = 0.5 * (cos_a * width + sin_a * height);
    const double half_y = 0.5 * (sin_a * width + cos_a * height);
    // Two tiles on each side, and however far a neighbouring sprite reaches into the view.
    const sf::Vector2f offset = sf::Vector2f(tile_size) * 2.f;
    const double left = m_listed_center.x - half_x - offset.x - m_reach_right;
    const double right = m_listed_center.x + half_x + offset.x + m_reach_left;
    const double top = m_listed_center.y - half_y - offset.y - m_reach_bottom;
    const double bottom = m_listed_center.y + half_y + offset.y + m_reach_top;

    int first_column, last_column, first_row, last_row;
    if (!cellRange(left, right, tile_size.x, dimension.x, first_column, last_column) ||
        !cellRange(top, bottom, tile_size.y, dimension.y, first_row, last_row))
        return;

    // Each band is one whole row of cells between the first and the last column; the
    // bands follow each other in stored order, so the list keeps the drawing order.
    auto comp_function = [](const Tile& tile, long long index) { return tile.index < index; };
    auto it = m_layer.tiles.cbegin();
    const auto end = m_layer.tiles.cend();
    for (int row = first_row; row <= last_row; ++row)
    {
        const long long row_start = static_cast<long long>(row) * dimension.x;
        it = std::lower_bound(it, end, row_start + first_column, comp_function);
        if (it == end)
            break;
        for (; it != end && it->index <= row_start + last_column; ++it)
            m_visible_tiles.push_back(*it);
    }
}
