/*
 * Tests for the DebugDraw overlay, which keeps a queue of drawables filled by its helper methods
 * and by its Box2D callbacks, and hands them to a render target in draw(). draw() empties the
 * queue every time, but it only paints the items while the overlay is on. Pixel-sized helpers
 * queue nothing while off, while the Box2D-unit helpers and text always queue. The fixture renders
 * into a 64x64 texture and reads pixels back, and geometry is checked through the local points of
 * the queued shapes. The last tests cover the program-wide instance, a missing font, and toggling
 * through the "debugdraw" input binding.
 */
#include "debugdraw.h"

#include "diagnosticcapture.h"
#include "inputmanager.h"
#include "physicsmanager.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{

// Collects the local (untransformed) points of a shape or the vertex positions of a vertex array.
// Any other drawable, such as text, gives an empty list, so a size check against it fails.
std::vector<sf::Vector2f> points(const sf::Drawable& drawable)
{
    std::vector<sf::Vector2f> result;
    if (auto shape = dynamic_cast<const sf::Shape*>(&drawable))
    {
        for (std::size_t i = 0; i < shape->getPointCount(); ++i)
            result.push_back(shape->getPoint(i));
    }
    else if (auto vertices = dynamic_cast<const sf::VertexArray*>(&drawable))
    {
        for (std::size_t i = 0; i < vertices->getVertexCount(); ++i)
            result.push_back((*vertices)[i].position);
    }
    return result;
}

void expectPoints(const sf::Drawable& drawable, const std::vector<sf::Vector2f>& expected)
{
    const std::vector<sf::Vector2f> actual = points(drawable);
    // ASSERT in a void helper returns only from this helper, so the per-point checks below never
    // index past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << "point " << i;
    }
}

class DebugDrawTest : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp skips the test body, so no test draws into a target that was never
    // created.
    void SetUp() override { ASSERT_TRUE(m_target.create(64, 64)); }

    sf::Color pixel(unsigned x, unsigned y)
    {
        // Copies the whole texture each call, and it only shows what was drawn after display() has
        // been called, which is the order every test uses.
        return m_target.getTexture().copyToImage().getPixel(x, y);
    }

    // A fresh overlay per test, separate from the program-wide instance used further down.
    DebugDraw m_overlay;
    sf::RenderTexture m_target;
};

} // namespace

TEST_F(DebugDrawTest, StartsOnAndDrawsTheQueueOverTheTarget)
{
    EXPECT_TRUE(m_overlay.isEnabled());
    // A 20x20 rectangle centred on (32, 32) spans 22 to 42 on both axes, so the sampled pixel
    // falls inside it.
    m_overlay.drawRectangle(sf::Vector2f(32, 32), sf::Vector2f(20, 20), sf::Color::Red,
                            sf::Color::Red);
    m_target.clear(sf::Color::Black);
    m_overlay.draw(m_target);
    m_target.display();
    EXPECT_EQ(pixel(32, 32), sf::Color::Red);
    // draw() consumed the queue, so the second pass below has nothing to paint.
    EXPECT_TRUE(m_overlay.getDrawables().empty());

    // Items of one frame never reach the next.
    m_target.clear(sf::Color::Black);
    m_overlay.draw(m_target);
    m_target.display();
    EXPECT_EQ(pixel(32, 32), sf::Color::Black);
}

TEST_F(DebugDrawTest, WhileOffPixelHelpersQueueNothingAndTheRestIsReleasedUnseen)
{
    // While off, draw() still empties the queue but paints nothing.
    m_overlay.setEnabled(false);
    const sf::Vector2f centre(32, 32);
    m_overlay.drawCircle(centre, 10, sf::Color::Red, sf::Color::Red);
    m_overlay.drawArrow(centre, sf::Vector2f(20, 0), sf::Color::Red, 4);
    m_overlay.drawLine(centre, centre + sf::Vector2f(20, 0), sf::Color::Red, 4);
    m_overlay.drawRectangle(centre, sf::Vector2f(20, 20), sf::Color::Red, sf::Color::Red);
    EXPECT_TRUE(m_overlay.getDrawables().empty());

    b2AABB box;
    box.lowerBound.Set(0.5f, 0.5f);
    box.upperBound.Set(1.5f, 1.5f);
    // From here, the helpers that work in Box2D units, and the text helper, queue even while off.
    // That gives 1 (AABB) + 2 (transform axes) + 1 (polygon) + 1 (text) = 5 items.
    m_overlay.drawAABB(box, sf::Color::Red);
    m_overlay.DrawTransform(b2Transform(b2Vec2(1, 1), b2Rot(0)));
    b2PolygonShape polygon;
    polygon.SetAsBox(0.3f, 0.3f);
    sf::Transformable place;
    place.setPosition(centre);
    m_overlay.drawPolygonShape(polygon, place, PhysicsManager::toB2Color(sf::Color::Red));
    m_overlay.drawText("hidden", centre, sf::Color::Red);
    EXPECT_EQ(m_overlay.getDrawables().size(), 5u);

    m_target.clear(sf::Color::Black);
    m_overlay.draw(m_target);
    m_target.display();
    EXPECT_TRUE(m_overlay.getDrawables().empty());
    const sf::Image image = m_target.getTexture().copyToImage();
    // Every pixel must still be the clear colour, proving the five queued items were released
    // without being painted.
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 0; x < 64; ++x)
            ASSERT_EQ(image.getPixel(x, y), sf::Color::Black) << x << ", " << y;
}

TEST_F(DebugDrawTest, ArrowGeometry)
{
    struct Case
    {
        sf::Vector2f direction;
        float shaft_end; // x of the shaft's end and of the head's base
    };
    // Longer than 10: the head is 5 long; 10 or shorter: half and half.
    const Case cases[] = {{{20, 0}, 15}, {{8, 0}, 4}, {{10, 0}, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.direction.x);
        m_overlay.drawArrow(sf::Vector2f(0, 0), c.direction, sf::Color::Yellow, 2);
        const auto& items = m_overlay.getDrawables();
        ASSERT_EQ(items.size(), 2u);
        // Shaft 2 thick, head 10 wide at its base whatever the thickness.
        expectPoints(*items[0], {{0, 1}, {0, -1}, {c.shaft_end, -1}, {c.shaft_end, 1}});
        expectPoints(*items[1], {{c.shaft_end, 5}, {c.shaft_end, -5}, c.direction});
        EXPECT_EQ(static_cast<const sf::Shape&>(*items[0]).getFillColor(), sf::Color::Yellow);
        EXPECT_EQ(static_cast<const sf::Shape&>(*items[1]).getFillColor(), sf::Color::Yellow);
        // Empties the queue, so each case starts counting from zero items.
        m_overlay.draw(m_target);
    }

    // Shorter than a pixel, zero or not a number: nothing, and no division by zero.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const sf::Vector2f direction :
         {sf::Vector2f(0.6f, 0.6f), sf::Vector2f(0, 0), sf::Vector2f(nan, 0)})
    {
        // (0.6, 0.6) has a length of about 0.85, which is under one pixel. The zero vector and the
        // NaN one must also be rejected before any normalising.
        m_overlay.drawArrow(sf::Vector2f(5, 5), direction, sf::Color::Yellow, 2);
        m_overlay.drawLine(sf::Vector2f(5, 5), sf::Vector2f(5, 5) + direction, sf::Color::Yellow,
                           2);
    }
    EXPECT_TRUE(m_overlay.getDrawables().empty());
}

// The given point is the middle of the shape, not its top-left corner.
TEST_F(DebugDrawTest, CircleAndRectangleAreCentredOnTheGivenPoint)
{
    const sf::Vector2f centre(30, 20);
    // A circle of radius 10 at (30, 20) has bounds from x 20 to 40 and y 10 to 30, whose middle is
    // the given point.
    m_overlay.drawCircle(centre, 10, sf::Color::Red, sf::Color::Blue);
    m_overlay.drawRectangle(centre, sf::Vector2f(16, 6), sf::Color::Red, sf::Color::Blue);
    const auto& items = m_overlay.getDrawables();
    ASSERT_EQ(items.size(), 2u);
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE(i == 0 ? "circle" : "rectangle");
        // Global bounds include the shape's position, so this checks where it lands on screen and
        // not just its size.
        const sf::FloatRect bounds = static_cast<const sf::Shape&>(*items[i]).getGlobalBounds();
        EXPECT_NEAR(bounds.left + bounds.width / 2, centre.x, 1e-4f);
        EXPECT_NEAR(bounds.top + bounds.height / 2, centre.y, 1e-4f);
    }
}

TEST_F(DebugDrawTest, LineIsABandAroundTheSegment)
{
    // Thickness 4 gives a half-width of 2. The points run start-left, start-right, end-right,
    // end-left around the band.
    m_overlay.drawLine(sf::Vector2f(10, 10), sf::Vector2f(10, 30), sf::Color::Blue, 4);
    ASSERT_EQ(m_overlay.getDrawables().size(), 1u);
    // Direction (0, 1) scaled to half the thickness; right of it is (2, 0).
    expectPoints(*m_overlay.getDrawables()[0], {{8, 10}, {12, 10}, {12, 30}, {8, 30}});
}

TEST_F(DebugDrawTest, TransformDrawsARedXAxisAndAGreenAxisUpTheScreen)
{
    struct Case
    {
        float angle;
        sf::Vector2f red_end;
        sf::Vector2f green_end;
    };
    // The position (1, 2) times 30 gives pixel (30, 60), and each axis is 4.5 pixels long. At
    // angle 0, red goes +x and green goes to y 55.5, up the screen. At pi/2, red points down the
    // screen (+y) and green points +x.
    const Case cases[] = {
        {0.0f, {34.5f, 60.0f}, {30.0f, 55.5f}},
        {b2_pi / 2, {30.0f, 64.5f}, {34.5f, 60.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        m_overlay.DrawTransform(b2Transform(b2Vec2(1, 2), b2Rot(c.angle)));
        const auto& items = m_overlay.getDrawables();
        ASSERT_EQ(items.size(), 2u);
        for (const auto& item : items)
        {
            auto line = dynamic_cast<const sf::VertexArray*>(item.get());
            ASSERT_NE(line, nullptr);
            // Each axis is a two-vertex line strip, with both vertices in the axis colour.
            EXPECT_EQ(line->getPrimitiveType(), sf::LineStrip);
        }
        const auto& red = static_cast<const sf::VertexArray&>(*items[0]);
        const auto& green = static_cast<const sf::VertexArray&>(*items[1]);
        expectPoints(red, {{30, 60}, c.red_end});
        expectPoints(green, {{30, 60}, c.green_end});
        EXPECT_EQ(red[0].color, sf::Color::Red);
        EXPECT_EQ(red[1].color, sf::Color::Red);
        EXPECT_EQ(green[0].color, sf::Color::Green);
        EXPECT_EQ(green[1].color, sf::Color::Green);
        // Releases the two axes so the next case again sees exactly two items.
        m_overlay.draw(m_target);
    }
}

TEST_F(DebugDrawTest, BoxAndPolygonOutlinesInPixels)
{
    b2AABB box;
    box.lowerBound.Set(1, 2);
    box.upperBound.Set(3, 5);
    // The corners (1, 2) and (3, 5) times 30 become (30, 60) and (90, 150).
    m_overlay.drawAABB(box, sf::Color::Green);

    b2PolygonShape polygon;
    // SetAsBox takes half extents, so 1 by 0.5 becomes +-30 by +-15 pixels around the local
    // origin.
    polygon.SetAsBox(1.0f, 0.5f);
    sf::Transformable place;
    place.setPosition(100, 50);
    place.setRotation(90);
    // toB2Color turns the SFML colour into the b2Color the polygon helper takes. The outline comes
    // back opaque, and the fill comes back with alpha 80.
    m_overlay.drawPolygonShape(polygon, place, PhysicsManager::toB2Color(sf::Color::Green));

    const auto& items = m_overlay.getDrawables();
    ASSERT_EQ(items.size(), 2u);
    const auto& aabb = static_cast<const sf::ConvexShape&>(*items[0]);
    expectPoints(aabb, {{30, 60}, {90, 60}, {90, 150}, {30, 150}});
    EXPECT_EQ(aabb.getOutlineColor(), sf::Color::Green);
    EXPECT_EQ(aabb.getOutlineThickness(), 1.0f);
    EXPECT_EQ(aabb.getFillColor(), sf::Color::Transparent);

    // The body's local outline, placed and turned as the object is.
    const auto& outline = static_cast<const sf::ConvexShape&>(*items[1]);
    expectPoints(outline, {{-30, -15}, {30, -15}, {30, 15}, {-30, 15}});
    // The points stay local; position and rotation are copied from the Transformable instead of
    // being baked into the points.
    EXPECT_EQ(outline.getPosition(), sf::Vector2f(100, 50));
    EXPECT_EQ(outline.getRotation(), 90.0f);
    EXPECT_EQ(outline.getOutlineColor(), sf::Color(0, 255, 0, 255));
    EXPECT_EQ(outline.getFillColor(), sf::Color(0, 255, 0, 80));
}

TEST_F(DebugDrawTest, Box2dOverridesScaleByThirty)
{
    const b2Color yellow(1, 1, 0);
    const b2Vec2 triangle[] = {{0, 0}, {1, 0}, {0, 1}};
    m_overlay.DrawPolygon(triangle, 3, yellow);
    m_overlay.DrawSolidPolygon(triangle, 3, yellow);
    m_overlay.DrawSolidCircle(b2Vec2(1, 1), 0.5f, b2Vec2(1, 0), yellow);
    m_overlay.DrawSegment(b2Vec2(0, 0), b2Vec2(2, 1), yellow);
    m_overlay.DrawPoint(b2Vec2(2, 2), 0.1f, yellow);

    const auto& items = m_overlay.getDrawables();
    // Five calls give six items, because DrawSolidCircle queues the circle plus a line along its
    // axis.
    ASSERT_EQ(items.size(), 6u);
    expectPoints(*items[0], {{0, 0}, {30, 0}, {0, 30}});
    // The solid polygon is filled with the same colour at alpha 50.
    EXPECT_EQ(static_cast<const sf::Shape&>(*items[1]).getFillColor(), sf::Color(255, 255, 0, 50));
    const auto& solid = static_cast<const sf::CircleShape&>(*items[2]);
    EXPECT_EQ(solid.getRadius(), 15.0f);
    EXPECT_EQ(solid.getPosition(), sf::Vector2f(30, 30));
    const auto& radius_line = static_cast<const sf::VertexArray&>(*items[3]);
    EXPECT_EQ(radius_line.getPrimitiveType(), sf::Lines);
    // The axis runs from the centre for one radius: (1, 1) becomes (30, 30), and 30 + 0.5 * 30 =
    // 45 along the axis (1, 0).
    expectPoints(radius_line, {{30, 30}, {45, 30}});
    // The segment (0, 0) to (2, 1) is scaled to (0, 0) and (60, 30).
    expectPoints(*items[4], {{0, 0}, {60, 30}});
    const auto& point = static_cast<const sf::CircleShape&>(*items[5]);
    // The point size 0.1 times 30 gives a radius of 3, compared with a tolerance because of float
    // rounding.
    EXPECT_NEAR(point.getRadius(), 3.0f, 1e-5f);
    EXPECT_EQ(point.getPosition(), sf::Vector2f(60, 60));

    m_target.clear();
    // Paints and releases the queue; this only checks that drawing these items does not fail.
    m_overlay.draw(m_target);
}

TEST_F(DebugDrawTest, TextIsCentredOnItsGlyphs)
{
    m_overlay.drawText("Wave 2", sf::Vector2f(32, 32), sf::Color::White);
    ASSERT_EQ(m_overlay.getDrawables().size(), 1u);
    const auto& text = static_cast<const sf::Text&>(*m_overlay.getDrawables()[0]);
    EXPECT_EQ(text.getCharacterSize(), 14u);
    EXPECT_EQ(text.getString(), sf::String("Wave 2"));
    const sf::FloatRect bounds = text.getLocalBounds();
    EXPECT_GT(bounds.width, 0.0f);
    // The origin is the middle of the glyph box. The vertical part adds bounds.top because the
    // glyphs start below the text's top edge.
    EXPECT_EQ(text.getOrigin(),
              sf::Vector2f(bounds.width * 0.5f, bounds.height * 0.5f + bounds.top));

    m_target.clear(sf::Color::Black);
    m_overlay.draw(m_target);
    m_target.display();
    EXPECT_EQ(pixel(32, 32).a, 255);
    bool lit = false;
    const sf::Image image = m_target.getTexture().copyToImage();
    // Scans the centre row over a wide span, because the exact glyph pixels depend on the font.
    for (unsigned x = 10; x < 54; ++x)
        lit = lit || image.getPixel(x, 32) != sf::Color::Black;
    EXPECT_TRUE(lit) << "no glyph drawn around the centre";
}

TEST(DebugDrawFont, AMissingFontIsReportedAndTheOverlayStillWorks)
{
    DiagnosticCapture capture;
    // Construction goes on after the font fails to load; the failure is only reported through the
    // error log.
    DebugDraw overlay("no-such-font.ttf");
    EXPECT_NE(capture.errors().find("Could not load font\n"), std::string::npos);

    overlay.drawText("no font", sf::Vector2f(10, 10), sf::Color::White);
    overlay.drawCircle(sf::Vector2f(10, 10), 5, sf::Color::White, sf::Color::White);
    // Text is still queued without a font, next to the circle.
    EXPECT_EQ(overlay.getDrawables().size(), 2u);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(32, 32));
    overlay.draw(target);
    // draw() empties the queue here as well, without a usable font.
    EXPECT_TRUE(overlay.getDrawables().empty());
}

// Whichever test made the program-wide overlay first, its texts have glyphs: the game's
// font was loaded.
TEST(DebugDrawInstance, TheProgramWideOverlayHasTheGameFont)
{
    DebugDraw* overlay = DebugDraw::getInstance();
    ASSERT_NE(overlay, nullptr);
    // getInstance hands back the same object on every call.
    EXPECT_EQ(overlay, DebugDraw::getInstance());

    overlay->drawText("Wave 2", sf::Vector2f(), sf::Color::White); // Queued even while off
    const auto& text = static_cast<const sf::Text&>(*overlay->getDrawables().back());
    // A positive width is only possible if the font's glyphs were loaded.
    EXPECT_GT(text.getLocalBounds().width, 0.f) << "no glyphs: the font is missing";

    // Release the queue unseen and leave the switch as it was.
    const bool was_enabled = overlay->isEnabled();
    // Turned off so that draw() only releases the queue. Nothing is painted, so the never-created
    // target is not touched by drawing.
    overlay->setEnabled(false);
    sf::RenderTexture target;
    overlay->draw(target);
    // The instance is shared by the whole run, so its switch is put back for later tests.
    overlay->setEnabled(was_enabled);
}

// The toggle follows the frame's input roll-over: only the frame in which O goes up.
TEST(DebugDrawToggle, TogglesOnReleaseOfDebugdrawNotOnPress)
{
    InputManager* input = InputManager::getInstance();
    // The same slot 0 is passed to unbind at the end, so the program-wide input manager does not
    // keep the binding for other tests.
    input->bind("debugdraw", sf::Keyboard::O, 0);
    DebugDraw overlay;

    sf::Event event;
    // Value-initialising the key event zeroes the modifier flags, so only the key code matters.
    event.key = sf::Event::KeyEvent();
    event.key.code = sf::Keyboard::O;
    // One frame: feed the event if there is one, roll the input state over, then let the overlay
    // read it and report its switch.
    auto frame = [&](sf::Event::EventType type, bool with_event)
    {
        if (with_event)
        {
            event.type = type;
            input->process(event);
        }
        input->update();
        overlay.update(0.016f);
        return overlay.isEnabled();
    };

    EXPECT_TRUE(frame(sf::Event::KeyPressed, true));   // pressed
    EXPECT_TRUE(frame(sf::Event::KeyPressed, false));  // held
    EXPECT_TRUE(frame(sf::Event::KeyPressed, true));   // key repeat while held
    // Only the frame in which O goes up flips the switch. The frame after it, without an event,
    // keeps the new state.
    EXPECT_FALSE(frame(sf::Event::KeyReleased, true)); // released: off
    EXPECT_FALSE(frame(sf::Event::KeyReleased, false));
    // A new press does nothing; the following release flips the switch back on.
    EXPECT_FALSE(frame(sf::Event::KeyPressed, true));
    EXPECT_TRUE(frame(sf::Event::KeyReleased, true)); // second release: on again
    EXPECT_TRUE(frame(sf::Event::KeyReleased, false));
    input->unbind("debugdraw", 0);
}
