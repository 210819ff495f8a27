/*
 * Gathers debug shapes as SFML drawables in a queue and draws them all at once. Helpers taking
 * sf::Vector2f work in pixels, while those taking Box2D types convert from meters through
 * PhysicsManager; each appends its drawable with queue(). draw() renders the queue only while
 * enabled and empties it on every call, so each shape shows for one draw and must be queued again
 * each frame. Only drawArrow, drawCircle, drawLine and drawRectangle skip queuing while disabled;
 * the rest queue anyway, and draw() drops their shapes.
 */
#include "debugdraw.h"

#include "inputmanager.h"
#include "physicsmanager.h"
#include "vectoralgebra2d.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Err.hpp>

namespace
{

std::shared_ptr<sf::VertexArray> makeLine(sf::PrimitiveType type, const sf::Vector2f& from,
                                          const sf::Vector2f& to, const sf::Color& color)
{
    // Two vertices of either type draw one segment: DrawSolidCircle passes Lines, the others
    // LineStrip.
    auto line = std::make_shared<sf::VertexArray>(type, 2);
    (*line)[0] = sf::Vertex(from, color);
    (*line)[1] = sf::Vertex(to, color);
    return line;
}

std::shared_ptr<sf::ConvexShape> makePolygon(const b2Vec2* vertices, int32 count)
{
    // A negative count makes an empty shape, and the loop below does not run.
    auto polygon = std::make_shared<sf::ConvexShape>(count > 0 ? count : 0);
    for (int32 i = 0; i < count; ++i)
        polygon->setPoint(i, PhysicsManager::toSfVector(vertices[i], true));
    return polygon;
}

} // namespace

DebugDraw* DebugDraw::getInstance()
{
    // Built on the first call; every later call returns the same object.
    static DebugDraw instance;
    return &instance;
}

DebugDraw::DebugDraw(const std::string& font_path)
{
    // A failed load is only reported; construction goes on, and drawText still uses the font as it
    // is.
    if (!m_font.loadFromFile(font_path))
        sf::err() << "Could not load font\n";
}

void DebugDraw::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

bool DebugDraw::isEnabled() const
{
    return m_enabled;
}

void DebugDraw::update(float)
{
    // Flips once each time the input manager reports the "debugdraw" key released.
    if (InputManager::getInstance()->isKeyReleased("debugdraw", 0))
        setEnabled(!isEnabled());
}

void DebugDraw::draw(sf::RenderTarget& target)
{
    if (m_enabled)
    {
        for (const auto& drawable : m_drawables)
            target.draw(*drawable, sf::RenderStates::Default);
    }
    // Cleared whether or not it was drawn, which also releases the queue's share of each drawable.
    m_drawables.clear();
}

const std::vector<std::shared_ptr<sf::Drawable>>& DebugDraw::getDrawables() const
{
    return m_drawables;
}

void DebugDraw::queue(std::shared_ptr<sf::Drawable> drawable)
{
    // The queue shares ownership, so a drawable lives at least until the next draw().
    m_drawables.push_back(std::move(drawable));
}

void DebugDraw::drawAABB(const b2AABB& aabb, const sf::Color& color)
{
    // Bounds are scaled straight by PIXELS_PER_METER, not through toSfVector, and there is no
    // enabled check.
    const float scale = PhysicsManager::PIXELS_PER_METER;
    auto polygon = std::make_shared<sf::ConvexShape>(4);
    // Corners run once round the box so the convex shape does not cross itself.
    polygon->setPoint(0, sf::Vector2f(aabb.lowerBound.x * scale, aabb.lowerBound.y * scale));
    polygon->setPoint(1, sf::Vector2f(aabb.upperBound.x * scale, aabb.lowerBound.y * scale));
    polygon->setPoint(2, sf::Vector2f(aabb.upperBound.x * scale, aabb.upperBound.y * scale));
    polygon->setPoint(3, sf::Vector2f(aabb.lowerBound.x * scale, aabb.upperBound.y * scale));
    polygon->setOutlineThickness(1.0f);
    polygon->setOutlineColor(color);
    polygon->setFillColor(sf::Color::Transparent);
    queue(polygon);
}

void DebugDraw::drawArrow(const sf::Vector2f& origin, const sf::Vector2f& direction,
                          const sf::Color& color, float thickness)
{
    if (!m_enabled)
        return;

    const float len = VectorAlgebra2D::length(direction);
    // Written so that not-a-number also returns: there is no direction to divide by.
    if (!(len >= 1.0f))
        return;

    const sf::Vector2f unit_direction = direction / len;
    // A quarter turn of the unit direction: (1, 0) gives (0, -1).
    const sf::Vector2f right(unit_direction.y, -unit_direction.x);
    const float head_size = 5.0f;
    // Example: length 20 gives a 15-pixel shaft and a 5-pixel head to the tip; length 8 gives a
    // 4-pixel shaft and a 4-pixel head.
    const float shaft_length = len > 10.0f ? len - head_size : len * 0.5f;

    const sf::Vector2f p1 = origin;
    const sf::Vector2f p2 = p1 + unit_direction * shaft_length;
    const sf::Vector2f p3 = p1 + direction;
    // Half the thickness on each side of the shaft's centre line.
    const sf::Vector2f half = right * thickness * 0.5f;

    auto shape = std::make_shared<sf::ConvexShape>(4);
    shape->setPoint(0, p1 - half);
    shape->setPoint(1, p1 + half);
    shape->setPoint(2, p2 + half);
    shape->setPoint(3, p2 - half);
    shape->setFillColor(color);
    queue(shape);

    auto head_shape = std::make_shared<sf::ConvexShape>(3);
    // The head's base is 10 pixels wide, whatever the thickness.
    head_shape->setPoint(0, p2 - right * head_size);
    head_shape->setPoint(1, p2 + right * head_size);
    head_shape->setPoint(2, p3);
    head_shape->setFillColor(color);
    queue(head_shape);
}

void DebugDraw::drawCircle(const sf::Vector2f& center, float radius, const sf::Color& outline_color,
                           const sf::Color& fill_color)
{
    if (!m_enabled)
        return;

    auto shape = std::make_shared<sf::CircleShape>(radius);
    shape->setOutlineThickness(1.0f);
    shape->setOutlineColor(outline_color);
    shape->setFillColor(fill_color);
    shape->setPosition(center);
    // Origin at the radius, so that center is the circle's centre, not its top-left corner.
    shape->setOrigin(radius, radius);
    queue(shape);
}

void DebugDraw::drawLine(const sf::Vector2f& from, const sf::Vector2f& to, const sf::Color& color,
                         float thickness)
{
    if (!m_enabled)
        return;

    sf::Vector2f dir = to - from;
    const float len = VectorAlgebra2D::length(dir);
    if (!(len >= 1.0f))
        return;
    // Example: from (0, 0) to (10, 0) with thickness 2, dir becomes (1, 0) and right (0, -1),
    // giving corners (0, 1), (0, -1), (10, -1), (10, 1).
    dir = (dir / len) * thickness * 0.5f;
    const sf::Vector2f right(dir.y, -dir.x);

    auto shape = std::make_shared<sf::ConvexShape>(4);
    shape->setPoint(0, from - right);
    shape->setPoint(1, from + right);
    shape->setPoint(2, to + right);
    shape->setPoint(3, to - right);
    shape->setFillColor(color);
    queue(shape);
}

void DebugDraw::drawPolygonShape(const b2PolygonShape& polygon,
                                 const sf::Transformable& transformable, const b2Color& color)
{
    // The polygon's own vertices are converted; the shape then takes the transformable's position
    // and rotation but not its scale or origin. There is no enabled check.
    auto convex = makePolygon(polygon.m_vertices, polygon.m_count);
    convex->setPosition(transformable.getPosition());
    convex->setRotation(transformable.getRotation());
    convex->setOutlineColor(PhysicsManager::toSfColor(color, 255));
    convex->setOutlineThickness(1.0f);
    convex->setFillColor(PhysicsManager::toSfColor(color, 80));
    queue(convex);
}

void DebugDraw::drawRectangle(const sf::Vector2f& center, const sf::Vector2f& size,
                              const sf::Color& outline_color, const sf::Color& fill_color)
{
    if (!m_enabled)
        return;

    auto shape = std::make_shared<sf::RectangleShape>(size);
    shape->setOutlineThickness(1.0f);
    shape->setOutlineColor(outline_color);
    shape->setFillColor(fill_color);
    shape->setPosition(center);
    // Centred on center, as in drawCircle.
    shape->setOrigin(size * 0.5f);
    queue(shape);
}

void DebugDraw::drawText(const std::string& string, const sf::Vector2f& position,
                         const sf::Color& color)
{
    auto text = std::make_shared<sf::Text>();
    text->setPosition(position);
    text->setString(sf::String(string));
    text->setFillColor(color);
    text->setFont(m_font);
    text->setCharacterSize(14);
    // Centred on the glyphs' width and on their visible height.
    const sf::FloatRect bounds = text->getLocalBounds();
    // bounds.top is the gap above the glyphs: with top 4 and height 10, the origin's y is 9, the
    // middle of the visible text.
    text->setOrigin(bounds.width * 0.5f, bounds.height * 0.5f + bounds.top);
    queue(text);
}

void DebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    auto polygon = makePolygon(vertices, vertexCount);
    // Outline only, transparent inside; DrawSolidPolygon fills with the same color, passing 50
    // instead of 255.
    polygon->setOutlineColor(PhysicsManager::toSfColor(color, 255));
    polygon->setOutlineThickness(1.0f);
    polygon->setFillColor(sf::Color::Transparent);
    queue(polygon);
}

void DebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    auto polygon = makePolygon(vertices, vertexCount);
    polygon->setOutlineColor(PhysicsManager::toSfColor(color, 255));
    polygon->setOutlineThickness(1.0f);
    polygon->setFillColor(PhysicsManager::toSfColor(color, 50));
    queue(polygon);
}

void DebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color)
{
    // The radius in meters becomes pixels, and the origin at the radius centres the circle on the
    // converted point.
    const float pixel_radius = radius * PhysicsManager::PIXELS_PER_METER;
    auto circle = std::make_shared<sf::CircleShape>(pixel_radius);
    circle->setPosition(PhysicsManager::toSfVector(center, true));
    circle->setOrigin(pixel_radius, pixel_radius);
    circle->setOutlineColor(PhysicsManager::toSfColor(color, 255));
    circle->setOutlineThickness(1.0f);
    circle->setFillColor(sf::Color::Transparent);
    queue(circle);
}

void DebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                const b2Color& color)
{
    const float pixel_radius = radius * PhysicsManager::PIXELS_PER_METER;
    auto circle = std::make_shared<sf::CircleShape>(pixel_radius);
    circle->setPosition(PhysicsManager::toSfVector(center, true));
    circle->setOrigin(pixel_radius, pixel_radius);
    circle->setFillColor(PhysicsManager::toSfColor(color, 50));
    circle->setOutlineColor(PhysicsManager::toSfColor(color, 255));
    circle->setOutlineThickness(1.0f);
    queue(circle);

    // A line from the centre to the rim along axis shows how the body is turned.
    const b2Vec2 p = center + radius * axis;
    queue(makeLine(sf::Lines, PhysicsManager::toSfVector(center, true),
                   PhysicsManager::toSfVector(p, true), PhysicsManager::toSfColor(color, 255)));
}

void DebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    queue(makeLine(sf::LineStrip, PhysicsManager::toSfVector(p1, true),
                   PhysicsManager::toSfVector(p2, true), PhysicsManager::toSfColor(color, 255)));
}

void DebugDraw::DrawTransform(const b2Transform& xf)
{
    // Each axis line is 0.15 meters long before conversion to pixels.
    const float axis_length = 0.15f;
    const b2Vec2 p1 = xf.p;
    const sf::Vector2f from = PhysicsManager::toSfVector(p1, true);

    b2Vec2 p2 = p1 + axis_length * xf.q.GetXAxis();
    // Red follows the x axis.
    auto red_line =
        makeLine(sf::LineStrip, from, PhysicsManager::toSfVector(p2, true), sf::Color::Red);

    // Against the y axis: screen y grows downward, so an unturned body's line points up.
    p2 = p1 - axis_length * xf.q.GetYAxis();
    auto green_line =
        makeLine(sf::LineStrip, from, PhysicsManager::toSfVector(p2, true), sf::Color::Green);

    queue(red_line);
    queue(green_line);
}

void DebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color)
{
    // size is taken as a radius in meters and drawn as an outlined circle.
    DrawCircle(p, size, color);
}
