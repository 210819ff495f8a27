/*
 * Tests for CameraRenderComponent, which gives the window a view centred on the owner's
 * transformed view centre, floored per coordinate and never rotated, and for
 * TransformCopyComponent, which copies a source object's position plus an offset. The last case
 * combines them: with the camera added before the follower, the window view trails the followed
 * object by one update.
 */
#include "camerarendercomponent.h"
#include "gameobject.h"
#include "transformcopycomponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

// The camera only sets views: a window that is never opened is enough.
sf::View arenaView()
{
    return sf::View(sf::FloatRect(0.f, 0.f, 1920.f, 1080.f));
}

// One row per case: the owner's position and rotation, the camera's own unrounded centre, and the
// centre the window receives.
struct CameraCase
{
    sf::Vector2f position;
    float rotation;
    sf::Vector2f own_center;    // The camera's unrounded view
    sf::Vector2f window_center; // What the window is given
};

TEST(CameraRenderComponent, WindowViewIsTheOwnersCentreFlooredPerCoordinate)
{
    // The own centre is the arena centre (960, 540) moved by the position; the window gets its
    // floor, so -0.5 goes to -1, not 0, and (-1.25, 1.25) goes to (-2, 1).
    const CameraCase cases[] = {
        {{0.f, 0.f}, 0.f, {960.f, 540.f}, {960.f, 540.f}},
        {{100.7f, -3.2f}, 0.f, {1060.7f, 536.8f}, {1060.f, 536.f}},
        {{-960.5f, -540.5f}, 0.f, {-0.5f, -0.5f}, {-1.f, -1.f}},
        {{-961.25f, -538.75f}, 0.f, {-1.25f, 1.25f}, {-2.f, 1.f}},
        {{-1000.f, -600.f}, 0.f, {-40.f, -60.f}, {-40.f, -60.f}},
    };
    for (const CameraCase& c : cases)
    {
        sf::RenderWindow window;
        auto camera_object = std::make_shared<GameObject>("Camera");
        auto camera = std::make_shared<CameraRenderComponent>(camera_object, window, arenaView());
        camera_object->addComponent(camera);
        ASSERT_TRUE(camera_object->init());
        camera_object->setPosition(c.position);
        camera_object->setRotation(c.rotation);

        // The same answer every frame: the centre is not accumulated.
        for (int frame = 0; frame < 2; ++frame)
        {
            camera_object->update(0.016f);
            const sf::Vector2f own = camera->getView().getCenter();
            EXPECT_NEAR(own.x, c.own_center.x, 1e-3f) << c.position.x << ", " << c.position.y;
            EXPECT_NEAR(own.y, c.own_center.y, 1e-3f) << c.position.x << ", " << c.position.y;
            EXPECT_EQ(window.getView().getCenter(), c.window_center)
                << c.position.x << ", " << c.position.y;
            EXPECT_EQ(window.getView().getSize(), sf::Vector2f(1920.f, 1080.f));
            EXPECT_EQ(window.getView().getRotation(), 0.f);
        }

        // Its draw is a hook that changes nothing.
        window.setView(sf::View(sf::FloatRect(5.f, 5.f, 10.f, 10.f)));
        // After draw the window keeps the view it was given, centred at (10, 10).
        camera->draw();
        EXPECT_EQ(window.getView().getCenter(), sf::Vector2f(10.f, 10.f));
    }
}

TEST(CameraRenderComponent, TurningTheObjectMovesTheCentreButNotTheView)
{
    sf::RenderWindow window;
    auto camera_object = std::make_shared<GameObject>("Camera");
    auto camera = std::make_shared<CameraRenderComponent>(camera_object, window, arenaView());
    camera_object->addComponent(camera);
    camera_object->setRotation(90.f);
    // A 90-degree turn takes the centre (960, 540) to (-540, 960), while the window's view keeps
    // zero rotation.
    camera_object->update(0.016f);

    const sf::Vector2f own = camera->getView().getCenter();
    EXPECT_NEAR(own.x, -540.f, 1e-3f);
    EXPECT_NEAR(own.y, 960.f, 1e-3f);
    // Single-precision turning lands a hair off the whole numbers; the floor follows it.
    EXPECT_EQ(window.getView().getCenter(), sf::Vector2f(std::floor(own.x), std::floor(own.y)));
    EXPECT_EQ(window.getView().getRotation(), 0.f);
    EXPECT_EQ(window.getView().getSize(), sf::Vector2f(1920.f, 1080.f));
}

TEST(TransformCopyComponent, FollowsTheSourcePositionOnly)
{
    auto source = std::make_shared<GameObject>("player");
    auto follower = std::make_shared<GameObject>("follower");
    // Only the position is copied; rotation and scale set on the follower survive each update.
    auto copy = std::make_shared<TransformCopyComponent>(follower, source);
    follower->addComponent(copy);
    ASSERT_TRUE(follower->init());
    follower->setRotation(10.f);
    follower->setScale(2.f, 2.f);

    source->setPosition(12.5f, -7.f);
    source->setRotation(30.f);
    follower->update(0.016f);
    EXPECT_EQ(follower->getPosition(), sf::Vector2f(12.5f, -7.f));
    EXPECT_EQ(follower->getRotation(), 10.f);
    EXPECT_EQ(follower->getScale(), sf::Vector2f(2.f, 2.f));

    copy->setOffset(sf::Vector2f(-960.f, -540.f));
    follower->update(0.016f);
    // The offset is added to the copied position: 12.5 - 960 = -947.5 and -7 - 540 = -547.
    EXPECT_EQ(follower->getPosition(), sf::Vector2f(-947.5f, -547.f));

    // Once the source is gone the follower stays where it was.
    source.reset();
    // The source is gone, and the update neither moves the follower nor fails.
    follower->update(0.016f);
    EXPECT_EQ(follower->getPosition(), sf::Vector2f(-947.5f, -547.f));
}

TEST(CameraRenderComponent, ArenaCameraCentresOnThePlayerOneUpdateLate)
{
    sf::RenderWindow window;
    auto player = std::make_shared<GameObject>("player");
    auto camera_object = std::make_shared<GameObject>("Camera");
    auto camera = std::make_shared<CameraRenderComponent>(camera_object, window, arenaView());
    auto follow = std::make_shared<TransformCopyComponent>(camera_object, player);
    // Minus half the view size cancels the view's own centre, so the view centre ends up on the
    // player's position.
    follow->setOffset(arenaView().getSize() / -2.f);
    camera_object->addComponent(camera);
    camera_object->addComponent(follow);
    ASSERT_TRUE(camera_object->init());

    player->setPosition(300.4f, 200.6f);
    camera_object->update(0.016f);
    // The camera updates before the follower, so this first update still uses the unmoved position
    // and shows the plain arena centre.
    EXPECT_EQ(window.getView().getCenter(), sf::Vector2f(960.f, 540.f));
    camera_object->update(0.016f);
    // Now the followed position is in, and (300.4, 200.6) floors to (300, 200).
    EXPECT_EQ(window.getView().getCenter(), sf::Vector2f(300.f, 200.f));

    player->setPosition(-0.5f, -10.25f);
    camera_object->update(0.016f);
    camera_object->update(0.016f);
    // Two updates let the camera catch up; (-0.5, -10.25) floors to (-1, -11).
    EXPECT_EQ(window.getView().getCenter(), sf::Vector2f(-1.f, -11.f));
}

} // namespace
