/*
 * Unit tests for sprite-sheet animation: AnimatedSprite frame stepping, looping, pausing, quads
 * and drawing, TranslationAnimation through TransformAnimationComponent, and
 * SpriteAnimationComponent loading its sheet. The AnimatedSprite cases build the sprite with a
 * frame time and two flags; the cases below use the first flag as "start paused" (play() is
 * needed) and the second as "loop". DiagnosticCapture collects the reported errors and assertions,
 * so failure paths can be checked without stopping the run.
 */
#include "animatedsprite.h"
#include "diagnosticcapture.h"
#include "gameobject.h"
#include "rendertesting.h"
#include "spriteanimationcomponent.h"
#include "spritesheetanimation.h"
#include "transformanimationcomponent.h"
#include "translationanimation.h"

#include <gtest/gtest.h>

#include <memory>

using rendertesting::patternImage;

namespace
{

// Three 2x2 frames side by side along x, at 0, 2 and 4, so the current frame's index also fixes
// its texture column.
SpriteSheetAnimation threeFrames()
{
    SpriteSheetAnimation animation;
    animation.appendFrame(sf::IntRect(0, 0, 2, 2));
    animation.appendFrame(sf::IntRect(2, 0, 2, 2));
    animation.appendFrame(sf::IntRect(4, 0, 2, 2));
    return animation;
}

TEST(AnimatedSprite, MovesOnOneFrameAtMostPerUpdateAndKeepsTheRest)
{
    const SpriteSheetAnimation animation = threeFrames();
    AnimatedSprite sprite(sf::seconds(0.1f), false, true);
    sprite.setAnimation(animation);

    // 0.25 s at 0.1 s per frame moves on only one frame; the time kept is 0.25 modulo 0.1, which
    // is 0.05, not 0.15, so any excess beyond a single frame is dropped.
    sprite.update(sf::seconds(0.25f));
    EXPECT_EQ(sprite.getCurrentFrame(), 1u);
    EXPECT_EQ(sprite.getCurrentTime(), sf::seconds(0.05f));

    // 0.05 s kept plus 0.25 s: still one frame, nothing kept; then round again.
    const std::size_t expected_frames[] = {2, 0, 1};
    // With 0.05 s kept, the first 0.25 s reaches 0.30 and lands on frame 2 with nothing kept; the
    // next reaches only 0.25 and wraps to frame 0, keeping 0.05; the third lands on frame 1. A
    // zero update never moves the frame.
    for (std::size_t expected : expected_frames)
    {
        sprite.update(sf::seconds(0.25f));
        EXPECT_EQ(sprite.getCurrentFrame(), expected);
        sprite.update(sf::Time::Zero);
        EXPECT_EQ(sprite.getCurrentFrame(), expected);
    }
    // Nothing is kept after the last loop pass, and 0.05 s is below one frame time, so the frame
    // stays 1.
    sprite.update(sf::seconds(0.05f));
    EXPECT_EQ(sprite.getCurrentFrame(), 1u);
    EXPECT_TRUE(sprite.isPlaying());
}

TEST(AnimatedSprite, NonLoopingEndsPausedOnTheFirstFrame)
{
    const SpriteSheetAnimation animation = threeFrames();
    AnimatedSprite sprite(sf::seconds(0.1f), false, false);
    sprite.setAnimation(animation);
    sprite.update(sf::seconds(0.1f));
    sprite.update(sf::seconds(0.1f));
    EXPECT_EQ(sprite.getCurrentFrame(), 2u);
    EXPECT_TRUE(sprite.isPlaying());
    // Running past the last frame without looping goes back to frame 0 and stops playing.
    sprite.update(sf::seconds(0.1f));
    EXPECT_EQ(sprite.getCurrentFrame(), 0u);
    EXPECT_FALSE(sprite.isPlaying());
    // The quad shows frame 0 again: its left edge 0 plus the 0.0001 inset on the texture x
    // coordinate.
    EXPECT_EQ(sprite.getVertices()[0].texCoords.x, 0.0001f);
}

TEST(AnimatedSprite, PausedOrWithoutAnimationItStandsStill)
{
    const SpriteSheetAnimation animation = threeFrames();
    AnimatedSprite sprite(sf::seconds(0.1f), true, true);
    // Without an animation, update must do nothing, not even fail.
    sprite.update(sf::seconds(1.f)); // No animation yet
    sprite.setAnimation(animation);
    sprite.play();
    sprite.update(sf::seconds(0.04f));
    sprite.pause();
    sprite.update(sf::seconds(1.f));
    EXPECT_EQ(sprite.getCurrentFrame(), 0u);
    // The 0.04 s from before the pause is kept, and the full second spent paused adds nothing.
    EXPECT_EQ(sprite.getCurrentTime(), sf::seconds(0.04f));
    EXPECT_FALSE(sprite.isPlaying());
}

TEST(AnimatedSprite, PlayRestartsOnlyForAnotherAnimation)
{
    const SpriteSheetAnimation walk = threeFrames();
    const SpriteSheetAnimation run = threeFrames();
    AnimatedSprite sprite(sf::seconds(0.1f), false, true);
    sprite.play(walk);
    sprite.update(sf::seconds(0.15f));
    // Playing the animation that is already set keeps the frame and the 0.05 s left from 0.15 s.
    sprite.play(walk);
    EXPECT_EQ(sprite.getCurrentFrame(), 1u);
    EXPECT_EQ(sprite.getCurrentTime(), sf::seconds(0.05f));

    // run has the same frames as walk but is another object, so play(run) restarts at frame 0 with
    // no time kept.
    sprite.play(run);
    EXPECT_EQ(sprite.getAnimation(), &run);
    EXPECT_EQ(sprite.getCurrentFrame(), 0u);
    EXPECT_EQ(sprite.getCurrentTime(), sf::Time::Zero);

    sprite.update(sf::seconds(0.15f));
    // stop both halts and rewinds, unlike pause.
    sprite.stop();
    EXPECT_FALSE(sprite.isPlaying());
    EXPECT_EQ(sprite.getCurrentFrame(), 0u);
    EXPECT_EQ(sprite.getCurrentTime(), sf::Time::Zero);
}

TEST(AnimatedSprite, FrameQuadAndBounds)
{
    SpriteSheetAnimation animation;
    animation.appendFrame(sf::IntRect(10, 20, 32, 48));
    // A negative width gives a mirrored frame; bounds still come out 32 wide.
    animation.appendFrame(sf::IntRect(10, 20, -32, 48));
    AnimatedSprite sprite(sf::seconds(0.1f), false, true);
    sprite.setAnimation(animation);

    const sf::Vertex* v = sprite.getVertices();
    // Texture x coordinates are the frame's left plus a 0.0001 inset; y uses the frame's top and
    // bottom unchanged (20 and 20 + 48 = 68).
    const float left = 10.f + 0.0001f;
    EXPECT_EQ(v[0].position, sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(v[1].position, sf::Vector2f(0.f, 48.f));
    EXPECT_EQ(v[2].position, sf::Vector2f(32.f, 48.f));
    EXPECT_EQ(v[3].position, sf::Vector2f(32.f, 0.f));
    EXPECT_EQ(v[0].texCoords, sf::Vector2f(left, 20.f));
    EXPECT_EQ(v[1].texCoords, sf::Vector2f(left, 68.f));
    EXPECT_EQ(v[2].texCoords, sf::Vector2f(left + 32.f, 68.f));
    EXPECT_EQ(v[3].texCoords, sf::Vector2f(left + 32.f, 20.f));

    sprite.update(sf::seconds(0.1f));
    EXPECT_EQ(sprite.getLocalBounds(), sf::FloatRect(0.f, 0.f, 32.f, 48.f));
    sprite.setPosition(5.f, 6.f);
    EXPECT_EQ(sprite.getGlobalBounds(), sf::FloatRect(5.f, 6.f, 32.f, 48.f));

    // setFrame shows a frame without making it current.
    sprite.setFrame(0, false);
    // The current frame stays 1; both frames are 32 by 48, so the quad's corner stays at (32, 48).
    EXPECT_EQ(sprite.getCurrentFrame(), 1u);
    EXPECT_EQ(sprite.getVertices()[2].position, sf::Vector2f(32.f, 48.f));
}

TEST(AnimatedSprite, DrawsOnlyWithAnAnimationAndItsTexture)
{
    sf::Texture sheet;
    ASSERT_TRUE(sheet.loadFromImage(patternImage(8, 4)));
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(16, 16));
    const auto show = [&target](const AnimatedSprite& sprite)
    {
        target.clear(sf::Color::Black);
        target.draw(sprite);
        target.display();
        return target.getTexture().copyToImage();
    };

    AnimatedSprite sprite(sf::seconds(0.1f), false, true);
    sprite.setPosition(3.f, 4.f);
    // No animation set: nothing is drawn at the sprite's position.
    EXPECT_EQ(show(sprite).getPixel(3, 4), sf::Color::Black);

    SpriteSheetAnimation untextured = threeFrames();
    sprite.setAnimation(untextured);
    // An animation without a sheet texture draws nothing either.
    EXPECT_EQ(show(sprite).getPixel(3, 4), sf::Color::Black);

    SpriteSheetAnimation textured = threeFrames();
    textured.setSheetTexture(sheet);
    sprite.setAnimation(textured);
    sprite.update(sf::seconds(0.1f));
    const sf::Image shown = show(sprite);
    const sf::Image picture = patternImage(8, 4);
    // After 0.1 s the sprite shows frame 1, rect (2, 0, 2, 2); drawn at (3, 4), window pixel (3,
    // 4) is sheet pixel (2, 0) and (4, 5) is (3, 1).
    EXPECT_EQ(shown.getPixel(3, 4), picture.getPixel(2, 0));
    EXPECT_EQ(shown.getPixel(4, 5), picture.getPixel(3, 1));
    // x = 5 is just past the 2-pixel-wide frame, so it stays black.
    EXPECT_EQ(shown.getPixel(5, 4), sf::Color::Black);
}

TEST(AnimatedSprite, DegenerateFrameTimeAndFramesStaySafe)
{
    DiagnosticCapture diagnostics;
    SpriteSheetAnimation empty;
    // Asking an empty animation for a frame yields an empty rect and one reported assertion.
    EXPECT_EQ(empty.getFrame(0), sf::IntRect());
    EXPECT_EQ(diagnostics.assertions().size(), 1u);

    AnimatedSprite sprite(sf::Time::Zero, false, true);
    sprite.setAnimation(empty);
    sprite.update(sf::seconds(0.1f));
    EXPECT_EQ(sprite.getLocalBounds(), sf::FloatRect());

    const SpriteSheetAnimation animation = threeFrames();
    sprite.setAnimation(animation);
    sprite.update(sf::seconds(0.1f));
    // With a zero frame time each update moves on one frame, even an update of zero: 0.1 s gives
    // frame 1, then zero gives frame 2, and no time is kept.
    sprite.update(sf::Time::Zero);
    EXPECT_EQ(sprite.getCurrentFrame(), 2u);
    EXPECT_EQ(sprite.getCurrentTime(), sf::Time::Zero);
}

TEST(TransformAnimation, TranslationAccumulatesInTheTargetsFrame)
{
    auto owner = std::make_shared<GameObject>("animated");
    sf::Transform target;
    auto component = std::make_shared<TransformAnimationComponent>(
        owner, target, std::make_shared<TranslationAnimation>(sf::Vector2f(1.f, 0.f), 100.f));
    owner->addComponent(component);
    ASSERT_TRUE(owner->init());
    // Direction (1, 0) at 100 units per second over two halves of a second adds up to 100 along x.
    owner->update(0.5f);
    owner->update(0.5f);
    EXPECT_EQ(target.transformPoint(0.f, 0.f), sf::Vector2f(100.f, 0.f));

    sf::Transform turned;
    turned.rotate(90.f);
    // Movement happens in the target's own frame: after a 90-degree turn, x = 10 along the local x
    // axis lands at (0, 10).
    TranslationAnimation(sf::Vector2f(1.f, 0.f), 10.f).update(1.f, turned);
    const sf::Vector2f moved = turned.transformPoint(0.f, 0.f);
    EXPECT_NEAR(moved.x, 0.f, 1e-4f);
    EXPECT_NEAR(moved.y, 10.f, 1e-4f);
}

TEST(TransformAnimation, MissingAnimationFailsInitAndUpdateIsReported)
{
    auto owner = std::make_shared<GameObject>("animated");
    sf::Transform target;
    TransformAnimationComponent component(owner, target, nullptr);

    DiagnosticCapture diagnostics;
    // A null animation makes init fail with one error and no assertion; update then both reports
    // and asserts and leaves the target untouched.
    EXPECT_FALSE(component.init());
    EXPECT_EQ(diagnostics.errors(), "engine/src/transformanimationcomponent Line: 17 "
                                    "TransformAnimation must not be nullptr\n");
    EXPECT_TRUE(diagnostics.assertions().empty());

    diagnostics.clear();
    component.update(0.5f);
    EXPECT_EQ(diagnostics.errors(), "engine/src/transformanimationcomponent Line: 27 "
                                    "Animation must not be nullptr\n");
    EXPECT_EQ(diagnostics.assertions(), (std::vector<std::string>{"m_animation != nullptr"}));
    EXPECT_EQ(target, sf::Transform());
}

// The shell carries a playable animation with a sheet, yet the window stays black.
TEST(SpriteAnimationComponent, LoadsItsPictureAndDrawsNothing)
{
    sf::RenderWindow window(sf::VideoMode(16, 16), "animation", sf::Style::None);
    auto owner = std::make_shared<GameObject>("animated");
    owner->setPosition(4.f, 2.f);
    sf::Texture sheet;
    ASSERT_TRUE(sheet.loadFromImage(patternImage(4, 4)));
    SpriteSheetAnimation frames;
    frames.setSheetTexture(sheet);
    frames.appendFrame(sf::IntRect(0, 0, 4, 4));
    auto animation = std::make_shared<AnimatedSprite>(sf::seconds(0.1f), false, true);
    animation->setAnimation(frames);

    rendertesting::TemporaryPicture picture(patternImage(4, 4), "sheet");
    SpriteAnimationComponent loaded(owner, animation, window, picture.path());
    EXPECT_TRUE(loaded.init());
    loaded.update(0.1f);
    window.clear(sf::Color::Black);
    loaded.draw();
    const sf::Image shown = rendertesting::capture(window);
    // Every pixel of the window must stay black, even though the sprite has a textured frame and
    // the component loaded its picture.
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 16; ++x)
            ASSERT_EQ(shown.getPixel(x, y), sf::Color::Black) << x << ", " << y;
    EXPECT_EQ(loaded.getPosition(), sf::Vector2f(4.f, 2.f));

    const std::string missing = testing::TempDir() + "no_such_sheet.png";
    SpriteAnimationComponent broken(owner, animation, window, missing);
    DiagnosticCapture diagnostics;
    // A sheet path that does not load makes init fail and report the path.
    EXPECT_FALSE(broken.init());
    EXPECT_NE(diagnostics.errors().find("Could not load texture from " + missing + "\n"),
              std::string::npos);
}

} // namespace
