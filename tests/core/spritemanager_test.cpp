/*
 * Exercises SpriteManager, which learns of render components through RenderableCreateEvent and
 * drops an object's components on GameObjectDeleteEvent. Each frame it draws the camera first,
 * then the layers named by setLayerOrder, each in announcement order. LoggingComponent writes its
 * name when drawn, so a frame reads as a list of names. DiagnosticCapture collects the error text
 * and failed assertion expressions the manager reports: re-announcement, an unknown layer, a
 * missing camera, and unsubscribing on shutdown or destruction.
 */
#include "diagnosticcapture.h"
#include "eventbus.h"
#include "gameobject.h"
#include "gameobjectdeleteevent.h"
#include "irendercomponent.h"
#include "renderablecreateevent.h"
#include "spritemanager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Writes its name into a shared log when drawn.
class LoggingComponent : public IRenderComponent
{
public:
    // The log is held by reference and must outlive the component.
    LoggingComponent(std::shared_ptr<GameObject> owner, sf::RenderWindow& window, std::string name,
                     std::vector<std::string>& log)
        : IRenderComponent(std::move(owner), window), m_name(std::move(name)), m_log(log)
    {
    }
    bool init() override { return true; }
    void update(float) override {}
    void draw() override { m_log.push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// A component with no rendering, used to show that deletion only affects render components.
class IdleComponent : public IComponent
{
public:
    using IComponent::IComponent;
    bool init() override { return true; }
    void update(float) override {}
};

// The search restarts one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class SpriteManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // init comes before setCamera, so every test starts with a fresh, listening manager.
        m_manager.init();
        m_manager.setCamera(m_camera.get());
    }
    // shutdown unregisters the manager from the program-wide bus before the fixture goes.
    void TearDown() override { m_manager.shutdown(); }

    // A component of `owner` announced on `layer` the way the factory does it.
    std::shared_ptr<LoggingComponent> announce(const std::shared_ptr<GameObject>& owner,
                                               const std::string& name, const std::string& layer)
    {
        auto component = std::make_shared<LoggingComponent>(owner, m_window, name, m_log);
        // The component joins its owner before it is announced, which matters for deletion by
        // owner.
        owner->addComponent(component);
        announce(*component, layer);
        return component;
    }
    // Announces a component that already exists, which is used to re-announce it.
    void announce(IRenderComponent& component, const std::string& layer)
    {
        EventBus::getInstance().fireEvent(
            std::make_shared<RenderableCreateEvent>(layer, component));
    }
    void deleteObject(const std::shared_ptr<GameObject>& object)
    {
        EventBus::getInstance().fireEvent(std::make_shared<GameObjectDeleteEvent>(object));
    }
    std::vector<std::string> drawFrame()
    {
        // Clearing first makes the result exactly what this one draw produced.
        m_log.clear();
        m_manager.draw();
        return m_log;
    }

    sf::RenderWindow m_window; // Never opened: nothing here draws into it
    std::vector<std::string> m_log;
    std::shared_ptr<GameObject> m_camera_object = std::make_shared<GameObject>("Camera");
    // Members are initialised in declaration order, so m_window and m_log exist before the
    // components and the manager that refer to them.
    std::shared_ptr<LoggingComponent> m_camera =
        std::make_shared<LoggingComponent>(m_camera_object, m_window, "camera", m_log);
    SpriteManager m_manager{&m_window};
};

using Frame = std::vector<std::string>;

TEST_F(SpriteManagerTest, CameraThenLayersInOrderThenAnnouncementOrder)
{
    auto actors = std::make_shared<GameObject>("actors");
    auto scenery = std::make_shared<GameObject>("scenery");
    announce(actors, "A", "Actors");
    announce(actors, "B", "Actors");
    announce(scenery, "C", "Background");
    // A layer that the order never names is not drawn.
    announce(scenery, "D", "Unlisted");
    m_manager.setLayerOrder({"Background", "Actors"});

    EXPECT_EQ(drawFrame(), (Frame{"camera", "C", "A", "B"}));
    EXPECT_EQ(drawFrame(), (Frame{"camera", "C", "A", "B"}));
    // The camera is on no layer, so its layer is the empty string.
    EXPECT_EQ(m_manager.getLayer(m_camera.get()), "");

    // A layer named twice in the order is drawn twice in one frame.
    m_manager.setLayerOrder({"Actors", "Background", "Actors"});
    EXPECT_EQ(drawFrame(), (Frame{"camera", "A", "B", "C", "A", "B"}));
}

TEST_F(SpriteManagerTest, ReannouncingMovesToTheEndOfTheNewLayer)
{
    auto object = std::make_shared<GameObject>("object");
    auto a = announce(object, "A", "Actors");
    announce(object, "B", "Actors");
    m_manager.setLayerOrder({"Actors"});

    {
        DiagnosticCapture diagnostics;
        // Re-announcing on the same layer is reported as an error, and the component is removed
        // and appended again, so A now follows B.
        announce(*a, "Actors");
        EXPECT_EQ(diagnostics.errors(),
                  "engine/src/spritemanager Line: 24 Removing component from layer, before adding "
                  "to new layer. from Actors to Actors\n");
        EXPECT_TRUE(diagnostics.assertions().empty());
    }
    EXPECT_EQ(drawFrame(), (Frame{"camera", "B", "A"}));

    {
        DiagnosticCapture diagnostics;
        // Moving to another layer is reported the same way, with both layer names.
        announce(*a, "Environment");
        EXPECT_NE(diagnostics.errors().find("from Actors to Environment\n"), std::string::npos);
    }
    EXPECT_EQ(m_manager.getLayer(a.get()), "Environment");
    m_manager.setLayerOrder({"Environment", "Actors"});
    // With Environment ordered first, A now draws before B.
    EXPECT_EQ(drawFrame(), (Frame{"camera", "A", "B"}));
}

TEST_F(SpriteManagerTest, DeletionTakesOnlyThatObjectsRenderComponentsOff)
{
    auto doomed = std::make_shared<GameObject>("doomed");
    auto kept = std::make_shared<GameObject>("kept");
    auto bare = std::make_shared<GameObject>("bare");
    bare->addComponent(std::make_shared<IdleComponent>(bare));
    doomed->addComponent(std::make_shared<IdleComponent>(doomed));
    auto body = announce(doomed, "body", "Actors");
    announce(kept, "other", "Actors");
    announce(doomed, "bar", "Occlusion_bottom");
    m_manager.setLayerOrder({"Actors", "Occlusion_bottom"});

    DiagnosticCapture diagnostics;
    // An object with no render components leaves every layer untouched.
    deleteObject(bare);
    EXPECT_EQ(drawFrame(), (Frame{"camera", "body", "other", "bar"}));
    // Both of the doomed object's render components go, across two layers, while the other
    // object's stays.
    deleteObject(doomed);
    EXPECT_EQ(drawFrame(), (Frame{"camera", "other"}));
    EXPECT_EQ(m_manager.getLayer(body.get()), "");
    // An emptied layer is still defined: drawing it is silent.
    EXPECT_EQ(diagnostics.errors(), "");
    EXPECT_TRUE(diagnostics.assertions().empty());

    // Removing a component that is on no layer is ignored.
    m_manager.remove(body.get()); // No longer on a layer: ignored
    EXPECT_EQ(drawFrame(), (Frame{"camera", "other"}));
}

TEST_F(SpriteManagerTest, MissingLayerIsReportedOnceThenEmpty)
{
    auto object = std::make_shared<GameObject>("object");
    announce(object, "A", "Actors");
    m_manager.setLayerOrder({"Mountains", "Actors"});

    DiagnosticCapture diagnostics;
    // Mountains was never announced: the first frame reports it with an error and a failed
    // assertion, and still draws the other layers.
    EXPECT_EQ(drawFrame(), (Frame{"camera", "A"}));
    EXPECT_EQ(diagnostics.errors(),
              "engine/src/spritemanager Line: 72 Layer with this name not defined: Mountains\n");
    EXPECT_EQ(diagnostics.assertions(),
              (std::vector<std::string>{"m_layer_to_comp.find(order) != m_layer_to_comp.end()"}));

    diagnostics.clear();
    // The second frame is silent, so the missing layer now exists as an empty one.
    EXPECT_EQ(drawFrame(), (Frame{"camera", "A"}));
    EXPECT_EQ(diagnostics.errors(), "");
    EXPECT_TRUE(diagnostics.assertions().empty());
}

TEST_F(SpriteManagerTest, DrawingWithoutCameraIsReportedAndDrawsTheLayers)
{
    auto object = std::make_shared<GameObject>("object");
    announce(object, "A", "Actors");
    m_manager.setLayerOrder({"Actors"});
    m_manager.setCamera(nullptr);

    DiagnosticCapture diagnostics;
    // Without a camera, only the layers are drawn.
    EXPECT_EQ(drawFrame(), (Frame{"A"}));
    EXPECT_EQ(diagnostics.errors(), "engine/src/spritemanager Line: 61 Camera is nullptr\n");
    EXPECT_EQ(diagnostics.assertions(), (std::vector<std::string>{"m_camera != nullptr"}));
}

TEST_F(SpriteManagerTest, ShutdownForgetsEverythingAndStopsListening)
{
    auto object = std::make_shared<GameObject>("object");
    auto a = announce(object, "A", "Actors");
    auto texture = std::make_shared<sf::Texture>();
    std::weak_ptr<sf::Texture> watched = texture;
    m_manager.setTileSets({{"ground", texture}});
    texture.reset();
    // setTileSets shares ownership of the texture, so it outlives the test's own reference.
    EXPECT_FALSE(watched.expired()); // The manager keeps the tileset textures alive

    {
        DiagnosticCapture diagnostics;
        m_manager.shutdown();
        // Shutdown removes two listeners, one for creation and one for deletion, and releases the
        // tileset textures.
        EXPECT_EQ(count(diagnostics.errors(), "Removed m_listener with given m_id. "), 2);
    }
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(m_manager.getLayer(a.get()), "");

    // Another state's objects do not reach a manager that is shut down.
    auto other = std::make_shared<GameObject>("other");
    auto b = announce(other, "B", "Actors");
    // An announcement after shutdown reaches nothing, so the component stays on no layer.
    EXPECT_EQ(m_manager.getLayer(b.get()), "");

    // After a second init the manager listens again and the same component can be re-announced.
    m_manager.init();
    m_manager.setCamera(m_camera.get());
    m_manager.setLayerOrder({"Actors"});
    announce(*a, "Actors");
    EXPECT_EQ(drawFrame(), (Frame{"camera", "A"}));
    DiagnosticCapture diagnostics;
    m_manager.shutdown();
    EXPECT_EQ(count(diagnostics.errors(), "Removed m_listener with given m_id. "), 2);
}

} // namespace

namespace
{

// At program end a state is destroyed without being left: its sprite manager goes while
// still registered. Later announcements must not reach it (AddressSanitizer watches).
TEST(SpriteManagerLifetime, DestroyedWithoutShutdownStopsListening)
{
    sf::RenderWindow window; // Never opened
    std::vector<std::string> log;
    auto object = std::make_shared<GameObject>("object");
    auto component = std::make_shared<LoggingComponent>(object, window, "A", log);
    object->addComponent(component);
    {
        DiagnosticCapture diagnostics;
        {
            // Leaving this scope destroys the manager without a shutdown call; the destructor
            // alone must remove both listeners.
            SpriteManager manager(&window);
            manager.init();
        }
        EXPECT_EQ(count(diagnostics.errors(), "Removed m_listener with given m_id. "), 2);
    }
    // Both events are fired after the manager is gone, so any listener left behind would touch
    // freed memory.
    EventBus::getInstance().fireEvent(
        std::make_shared<RenderableCreateEvent>("Actors", *component));
    EventBus::getInstance().fireEvent(std::make_shared<GameObjectDeleteEvent>(object));
}

} // namespace
