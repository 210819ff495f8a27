#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/System/Vector2.hpp>
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

// The program-wide debug overlay: shapes and texts queued during a frame, drawn over
// everything else and thrown away at the end of the frame. The pixel helpers take
// world pixels; the b2Draw operations take metres. The physics world is never given
// the overlay: rigid bodies draw themselves into it.
//
// drawArrow, drawCircle, drawLine and drawRectangle queue nothing while the overlay is
// off; everything else is queued either way and released unseen by the next draw().
class DebugDraw : public b2Draw
{
public:
    static DebugDraw* getInstance();

    /// Loads the font used by drawText. A font that cannot be loaded is reported and the
    /// overlay works without it.
    explicit DebugDraw(const std::string& font_path = "../assets/consolab.ttf");
    DebugDraw(const DebugDraw&) = delete;
    DebugDraw& operator=(const DebugDraw&) = delete;

    void setEnabled(bool enabled);
    bool isEnabled() const;

    /// Toggles the overlay in the frame in which "debugdraw" of player 0 is released.
    void update(float dt);
    /// Draws the queue when enabled, in queue order, with the target's current view;
    /// empties it either way.
    void draw(sf::RenderTarget& target);

    /// The items queued since the last draw, in queue order.
    const std::vector<std::shared_ptr<sf::Drawable>>& getDrawables() const;

    /// Outline of a box given in metres.
    void drawAABB(const b2AABB& aabb, const sf::Color& color);
    /// A filled shaft and a head 10 pixels wide, 5 long (half the arrow when it is 10 or
    /// shorter). Nothing for a direction shorter than 1 pixel.
    void drawArrow(const sf::Vector2f& origin, const sf::Vector2f& direction,
                   const sf::Color& color, float thickness);
    void drawCircle(const sf::Vector2f& center, float radius, const sf::Color& outline_color,
                    const sf::Color& fill_color);
    /// A band of the given thickness. Nothing for ends closer than 1 pixel.
    void drawLine(const sf::Vector2f& from, const sf::Vector2f& to, const sf::Color& color,
                  float thickness);
    /// The polygon's local outline (metres) placed and turned by the transformable.
    void drawPolygonShape(const b2PolygonShape& polygon, const sf::Transformable& transformable,
                          const b2Color& color);
    void drawRectangle(const sf::Vector2f& center, const sf::Vector2f& size,
                       const sf::Color& outline_color, const sf::Color& fill_color);
    /// Text of character size 14 centred on the position.
    void drawText(const std::string& string, const sf::Vector2f& position, const sf::Color& color);

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    /// A red line along the x axis and a green one against the y axis (up the screen for
    /// an unturned body), each 0.15 metres long.
    void DrawTransform(const b2Transform& xf) override;
    /// A circle whose radius is the size, in metres.
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    void queue(std::shared_ptr<sf::Drawable> drawable);

    bool m_enabled = true;                                  // Whether draw() shows the queue
    std::vector<std::shared_ptr<sf::Drawable>> m_drawables; // Queued since the last draw()
    sf::Font m_font;                                        // For drawText; may be empty
};
