/*
 * Checks SpriteRenderComponent by drawing into one shared borderless 64 x 64 window and reading
 * its pixels back. Each test gives an owner GameObject a sprite of the 4 x 2 pattern picture,
 * places it through the owner's position, the sprite's own position and the local and parent
 * transforms, draws, and compares the capture with m_pattern; litPixels counts every non-black
 * pixel as drawn.
 */
#include "diagnosticcapture.h"
#include "gameobject.h"
#include "rendertesting.h"
#include "spriterendercomponent.h"

#include <gtest/gtest.h>

#include <memory>

using rendertesting::capture;
using rendertesting::patternImage;
using rendertesting::TemporaryPicture;

namespace
{

class SpriteRenderTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Made once for the suite and deleted in TearDownTestSuite; every test draws into the same
        // window and loads the same temporary picture file.
        s_window = new sf::RenderWindow(sf::VideoMode(64, 64), "sprite", sf::Style::None);
        s_picture = new TemporaryPicture(patternImage(4, 2), "sprite_pattern");
    }
    static void TearDownTestSuite()
    {
        delete s_picture;
        delete s_window;
    }
    void SetUp() override
    {
        // The shared window keeps its view and contents between tests; without the clear, pixels
        // from an earlier test would count in litPixels.
        window().setView(window().getDefaultView());
        window().clear(sf::Color::Black);
    }

    static sf::RenderWindow& window() { return *s_window; }

    std::shared_ptr<SpriteRenderComponent> makeSprite(const std::shared_ptr<GameObject>& owner)
    {
        auto sprite = std::make_shared<SpriteRenderComponent>(owner, window(), s_picture->path());
        owner->addComponent(sprite);
        return sprite;
    }

    static sf::RenderWindow* s_window;
    static TemporaryPicture* s_picture;
    const sf::Image m_pattern = patternImage(4, 2);
};

sf::RenderWindow* SpriteRenderTest::s_window = nullptr;
TemporaryPicture* SpriteRenderTest::s_picture = nullptr;

// Number of pixels of the window that are not black.
int litPixels(const sf::Image& image)
{
    int lit = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            lit += image.getPixel(x, y) != sf::Color::Black;
    return lit;
}

TEST_F(SpriteRenderTest, WholePictureAtOwnerPlusSpritePosition)
{
    auto owner = std::make_shared<GameObject>("picture");
    auto sprite = makeSprite(owner);
    ASSERT_TRUE(sprite->init());
    EXPECT_EQ(sprite->getSprite().getTextureRect(), sf::IntRect(0, 0, 4, 2));

    owner->setPosition(20.f, 10.f);
    sprite->getSprite().setPosition(2.f, 3.f);
    sprite->draw();

    const sf::Image shown = capture(window());
    // The owner's (20, 10) plus the sprite's own (2, 3) puts pattern pixel (0, 0) at window pixel
    // (22, 13) and (3, 1) at (25, 14); the count of 8 further needs no pattern pixel to be black.
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 4; ++x)
            EXPECT_EQ(shown.getPixel(22 + x, 13 + y), m_pattern.getPixel(x, y)) << x << ", " << y;
    EXPECT_EQ(litPixels(shown), 8);
    // getPosition reports the owner's position, without the sprite's own offset.
    EXPECT_EQ(sprite->getPosition(), sf::Vector2f(20.f, 10.f));
}

TEST_F(SpriteRenderTest, RectangleSetBeforeInitSurvivesAndLocalScaleMakesABar)
{
    auto owner = std::make_shared<GameObject>("bar");
    auto sprite = makeSprite(owner);
    sprite->getSprite().setTextureRect(sf::IntRect(1, 1, 1, 1));
    ASSERT_TRUE(owner->init());
    // init keeps a rectangle set beforehand instead of resetting it to the whole picture.
    EXPECT_EQ(sprite->getSprite().getTextureRect(), sf::IntRect(1, 1, 1, 1));

    owner->setPosition(4.f, 30.f);
    sprite->setLocalTransform(sf::Transform().scale(50.f, 10.f));
    sprite->draw();

    const sf::Image shown = capture(window());
    // A 1 x 1 rectangle scaled 50 x 10 from the owner at (4, 30) covers x 4 to 53 and y 30 to 39:
    // 500 pixels, with column 54 and row 40 left black.
    EXPECT_EQ(litPixels(shown), 500);
    EXPECT_EQ(shown.getPixel(4, 30), m_pattern.getPixel(1, 1));
    EXPECT_EQ(shown.getPixel(53, 39), m_pattern.getPixel(1, 1));
    EXPECT_EQ(shown.getPixel(54, 39), sf::Color::Black);
    EXPECT_EQ(shown.getPixel(53, 40), sf::Color::Black);
}

TEST_F(SpriteRenderTest, ParentTransformActsAfterLocalTransform)
{
    auto owner = std::make_shared<GameObject>("indicator");
    auto sprite = makeSprite(owner);
    sprite->getSprite().setTextureRect(sf::IntRect(0, 0, 1, 1));
    ASSERT_TRUE(sprite->init());
    owner->setPosition(32.f, 32.f);
    // The local offset of 10 along x is turned by the parent's 90 degrees: it ends up
    // 10 pixels below the owner, not to its right.
    sprite->setLocalTransform(sf::Transform().translate(10.f, 0.f));
    sprite->setParentTransform(sf::Transform().rotate(90.f));
    sprite->draw();

    const sf::Image shown = capture(window());
    EXPECT_EQ(litPixels(shown), 1);
    // The rotation also turns the pixel's own square: after adding the owner's (32, 32) it covers
    // x 31 to 32 and y 42 to 43, so its pixel is (31, 42).
    EXPECT_EQ(shown.getPixel(31, 42), m_pattern.getPixel(0, 0));
}

TEST_F(SpriteRenderTest, HiddenOrMarkedSpritesAreNotDrawn)
{
    auto owner = std::make_shared<GameObject>("fading");
    auto sprite = makeSprite(owner);
    ASSERT_TRUE(sprite->init());

    sprite->setVisible(false);
    sprite->setLocalTransform(sf::Transform().scale(8.f, 8.f));
    sprite->draw();
    EXPECT_EQ(litPixels(capture(window())), 0);

    sprite->setVisible(true);
    sprite->draw();
    // The 4 x 2 picture at scale 8 covers 32 x 16 = 512 pixels; the scale set while hidden still
    // applies.
    EXPECT_EQ(litPixels(capture(window())), 8 * 8 * 8);

    // Cleared so that only the next draw counts; a marked owner stops drawing even though the
    // sprite is visible.
    window().clear(sf::Color::Black);
    owner->markForDelete();
    sprite->draw();
    EXPECT_EQ(litPixels(capture(window())), 0);
}

TEST_F(SpriteRenderTest, MissingPictureFailsInitAndDrawsNothing)
{
    auto owner = std::make_shared<GameObject>("broken");
    const std::string path = testing::TempDir() + "no_such_picture.png";
    auto sprite = std::make_shared<SpriteRenderComponent>(owner, window(), path);
    {
        DiagnosticCapture diagnostics;
        EXPECT_FALSE(sprite->init());
        EXPECT_NE(diagnostics.errors().find("Could not load texture from " + path + "\n"),
                  std::string::npos);
    }
    // A draw after a failed init must draw nothing.
    sprite->draw();
    EXPECT_EQ(litPixels(capture(window())), 0);
}

TEST_F(SpriteRenderTest, OwnerGoneDrawsNothingAndReportsOrigin)
{
    auto owner = std::make_shared<GameObject>("short-lived");
    auto sprite = std::make_shared<SpriteRenderComponent>(owner, window(), s_picture->path());
    ASSERT_TRUE(sprite->init());
    owner->setPosition(5.f, 5.f);
    // The owner was never given the component, and the test needs the component not to keep it
    // alive: after the reset, draw skips and getPosition falls back to the origin instead of (5,
    // 5).
    owner.reset();
    sprite->draw();
    EXPECT_EQ(litPixels(capture(window())), 0);
    EXPECT_EQ(sprite->getPosition(), sf::Vector2f());
}

} // namespace
