/*
 * Builds each kind of game object from one recipe. A numbered GameObject is made and announced.
 * Its components are created: sprites through the sprite manager's window, bodies and box fixtures
 * through Box2D. They are added in a fixed order and each render component is announced on its
 * layer, then the object is initialised last. The sprite-based makers first check that
 * setSpriteManager has been called and give up without it, while static colliders and triggers
 * need no sprite manager. Pixel sizes become physics lengths through
 * PhysicsManager::METERS_PER_PIXEL, pick-up behaviour is a listener on the collider, and aims turn
 * the body through turnBody.
 */
#include "gameobjectfactory.h"

#include "abilitycomponent.h"
#include "abilityinstancecomponent.h"
#include "aibasicrangedcomponent.h"
#include "charactercommandcomponent.h"
#include "characterstatscomponent.h"
#include "collidercomponent.h"
#include "diagnostics.h"
#include "eventbus.h"
#include "gameobject.h"
#include "gameobjectcreateevent.h"
#include "itemcomponent.h"
#include "physicsmanager.h"
#include "playermecomponent.h"
#include "playermovecomponent.h"
#include "projectilemovecomponent.h"
#include "renderablecreateevent.h"
#include "rigidbodycomponent.h"
#include "spritemanager.h"
#include "spriterendercomponent.h"
#include "vectoralgebra2d.h"

#include <SFML/System/Err.hpp>
#include <box2d/box2d.h>

#include <cmath>

namespace
{

// Constant-initialised: no construction or destruction work at program start or end.
GameObjectFactory g_factory;

// Program-wide and never reset, so a new match continues the numbering.
int g_object_count = 0;

// Every id is the archetype name followed by the running number.
std::string nextId(const std::string& name)
{
    // The counter is read before it is advanced: with the count at 7, "Character" gives
    // "Character7" and the next call gets 8.
    std::string id = name + std::to_string(g_object_count);
    ++g_object_count;
    return id;
}

void announce(const std::string& layer, IRenderComponent& component)
{
    // The event carries a reference to the component; every caller adds the component to its
    // object before announcing it.
    EventBus::getInstance().fireEvent(std::make_shared<RenderableCreateEvent>(layer, component));
}

// The body angle, in radians, that points an object's x axis along direction.
// The factor is 3.141592 rather than the float nearest to pi.
void turnBody(RigidBodyComponent& rigid_comp, sf::Vector2f direction)
{
    b2Body* body = rigid_comp.getBody();
    // A body that does not exist yet is left unturned rather than dereferenced.
    if (!body)
        return;
    const b2Transform current = body->GetTransform();
    // The angle is treated as degrees and converted, so 90 becomes 90 * 3.141592 / 180 = 1.570796
    // rad; the body's position is kept.
    body->SetTransform(current.p, VectorAlgebra2D::angle(direction) * 3.141592f / 180.f);
}

} // namespace

GameObjectFactory* GameObjectFactory::getInstance()
{
    // Every caller gets the same file-scope instance, so one setSpriteManager call serves them
    // all.
    return &g_factory;
}

void GameObjectFactory::setSpriteManager(SpriteManager* sprite_manager)
{
    // Only the pointer is stored; a null one makes every sprite-based maker stop through
    // checkSpriteManager.
    m_sprite_manager = sprite_manager;
}

bool GameObjectFactory::checkSpriteManager()
{
    if (m_sprite_manager)
        return true;
    // Callers rely on the false return to stop before they touch the missing manager.
    diag::fail("engine/src/gameobjectfactory", 60, "No sprite manager set for the factory",
               "m_sprite_manager != nullptr");
    return false;
}

std::shared_ptr<GameObject> GameObjectFactory::createGameObject(sf::Vector2f position,
                                                                std::string name)
{
    // Listeners of the create event get the object before move() places it and before any
    // component is added.
    auto object = std::make_shared<GameObject>(nextId(name));
    EventBus::getInstance().fireEvent(std::make_shared<GameObjectCreateEvent>(object));
    object->move(position);
    return object;
}

std::shared_ptr<SpriteRenderComponent>
GameObjectFactory::createSpriteComponent(std::string path, std::shared_ptr<GameObject> object,
                                         sf::IntRect texture_rect)
{
    if (!checkSpriteManager())
        return nullptr;
    // The sprite draws into the sprite manager's window; texture_rect then picks the part of the
    // picture shown.
    auto sprite =
        std::make_shared<SpriteRenderComponent>(object, *m_sprite_manager->getWindow(), path);
    sprite->getSprite().setTextureRect(texture_rect);
    return sprite;
}

std::shared_ptr<ColliderComponent>
GameObjectFactory::createBoxCollider(sf::IntRect box, std::shared_ptr<GameObject> object,
                                     std::shared_ptr<RigidBodyComponent> body, bool sensor)
{
    // Every pixel value is scaled to physics units: hx and hy are half-extents, l and t the box's
    // top-left corner relative to the object.
    const float scale = PhysicsManager::METERS_PER_PIXEL;
    float hx = box.width * scale * 0.5f;
    float hy = box.height * scale * 0.5f;
    const float l = box.left * scale;
    const float t = box.top * scale;

    // A box without area aborts Box2D (a character placed with the map editor's point
    // tool gets one): a side under one pixel becomes one pixel, so the object still moves
    // and collides.
    if (!PhysicsManager::isSoundBox(hx, hy))
    {
        const sf::Vector2f position = object->getPosition();
        sf::err() << object->get_id() << " at (" << position.x << ", " << position.y
                  << "): collider box " << box.width << " x " << box.height
                  << " px is too small for the physics, a side under 1 px becomes 1 px"
                  << std::endl;
        // smallest is half of one pixel in physics units, the half-extent of a 1 px side. A 0 x 25
        // box keeps hy but gets hx = 0.5 * scale, and the centre below uses that new hx, so the 1
        // px side starts at the box's left edge.
        const float smallest = 0.5f * scale;
        hx = std::isfinite(hx) && hx >= smallest ? hx : smallest;
        hy = std::isfinite(hy) && hy >= smallest ? hy : smallest;
    }

    b2PolygonShape shape;
    // SetAsBox takes half-extents and a centre; centring at (l + hx, t + hy) makes the box start
    // at its top-left corner. For a 100 x 100 character the box (-12, -14, 25, 25) is centred 0.5
    // px right of and 1.5 px above the object's position.
    shape.SetAsBox(hx, hy, b2Vec2(l + hx, t + hy), 0.f);

    b2FixtureDef FixtureDef;
    FixtureDef.shape = &shape;
    FixtureDef.density = 1.f;
    FixtureDef.friction = 0.95f;
    // A sensor reports contacts without pushing bodies apart; density and friction are set the
    // same either way.
    FixtureDef.isSensor = sensor;

    auto colliderComp = std::make_shared<ColliderComponent>(object, body, FixtureDef);
    return colliderComp;
}

void GameObjectFactory::createTexture(sf::Vector2f position, std::string path,
                                      sf::IntRect textureRect)
{
    if (!checkSpriteManager())
        return;
    // The picture sits on a plain object with no body, so nothing collides with it.
    std::shared_ptr<GameObject> game_object = createGameObject(position, "Texture");

    std::shared_ptr<SpriteRenderComponent> renderComp =
        createSpriteComponent(path, game_object, textureRect);
    // Half the picture's size to the left and up centres it on the position: the 1920 x 1080
    // game-over picture is drawn from (-960, -540).
    renderComp->getSprite().setPosition(-0.5f * textureRect.width, -0.5f * textureRect.height);

    game_object->addComponent(renderComp);
    announce("Occlusion_top", *renderComp);

    game_object->init();
}

void GameObjectFactory::createTrigger(sf::Vector2f position, sf::IntRect box)
{
    createStaticBox(position, box, true);
}

void GameObjectFactory::createCollider(sf::Vector2f position, sf::IntRect box)
{
    createStaticBox(position, box, false);
}

void GameObjectFactory::createStaticBox(sf::Vector2f position, sf::IntRect box, bool sensor)
{
    // Triggers and colliders differ only in this id prefix and in the fixture settings below.
    std::shared_ptr<GameObject> game_object =
        createGameObject(position, sensor ? "Trigger" : "Collider");

    // Static: the box never moves, whatever touches it.
    auto rigid_comp = std::make_shared<RigidBodyComponent>(game_object, b2_staticBody, true);

    // Only the size counts: the box spans from the object's position to the right and down.
    const float hx = (box.width / 2.f) * PhysicsManager::METERS_PER_PIXEL;
    const float hy = (box.height / 2.f) * PhysicsManager::METERS_PER_PIXEL;
    b2PolygonShape shape;
    // Centred at (hx, hy), so a 64 x 32 box spans 0 to 64 px right and 0 to 32 px down from the
    // position; box.left and box.top are not used.
    shape.SetAsBox(hx, hy, b2Vec2(hx, hy), 0.f);

    b2FixtureDef FixtureDef;
    FixtureDef.shape = &shape;
    if (sensor)
    {
        // A sensor keeps Box2D's default density and friction, since it exerts no contact force.
        FixtureDef.isSensor = true;
    }
    else
    {
        FixtureDef.density = 1.f;
        FixtureDef.friction = 0.95f;
    }

    auto colliderComp = std::make_shared<ColliderComponent>(game_object, rigid_comp, FixtureDef);

    game_object->addComponent(rigid_comp);
    game_object->addComponent(colliderComp);
    game_object->init();
}

void GameObjectFactory::createItem(sf::Vector2f position, std::string texturePath, sf::IntRect rect,
                                   CharacterStats stats)
{
    if (!checkSpriteManager())
        return;
    std::shared_ptr<GameObject> game_object = createGameObject(position, "Item");

    std::shared_ptr<SpriteRenderComponent> renderComp =
        createSpriteComponent(texturePath, game_object, rect);
    // Half the width to the left and the full height up puts the picture's bottom centre on the
    // position: a 40 x 60 picture is drawn from (-20, -60).
    renderComp->getSprite().setPosition(-rect.width / 2.f, static_cast<float>(-rect.height));
    game_object->addComponent(renderComp);
    announce("Environment", *renderComp);

    auto rigid_comp = std::make_shared<RigidBodyComponent>(game_object, b2_dynamicBody, true);

    // The sensor box covers exactly the drawn picture, (-20, -60, 40, 60) in that example.
    const sf::IntRect collider(static_cast<int>(-rect.width * 0.5f), -rect.height, rect.width,
                               rect.height);
    std::shared_ptr<ColliderComponent> colliderComp =
        createBoxCollider(collider, game_object, rigid_comp, true);

    // Runs inside the physics step: it only hands over the numbers and marks the pick-up.
    colliderComp->addCollisionEnterListener(
        [](ColliderComponent& a, ColliderComponent& b)
        {
            // Either object may be null and a's object may lack the item component; each case just
            // returns without taking anything.
            const std::shared_ptr<GameObject> item_object = a.getGameObject();
            const std::shared_ptr<GameObject> other_object = b.getGameObject();
            if (!item_object || !other_object)
                return;
            const std::shared_ptr<Itemcomponent> item = item_object->getComponent<Itemcomponent>();
            if (!item)
                return;
            const std::shared_ptr<CharacterStatsComponent> actor =
                other_object->getComponent<CharacterStatsComponent>();
            // Only an object with stats takes the item, and only once the item is ready; contacts
            // in its first 0.2 s give nothing.
            if (!actor || !item->isReady())
                return;
            actor->setStats(item->getStats());
            // No longer ready, so a second contact in the same step takes nothing.
            item->setTimer(-10000.f);
            // The object is only marked here; its removal happens outside this callback.
            item_object->markForDelete();
        });

    auto itemComp = std::make_shared<Itemcomponent>(game_object, stats);
    // The item component is added first, so it is initialised and updated before the collider and
    // the body.
    game_object->addComponent(itemComp);
    game_object->addComponent(colliderComp);
    game_object->addComponent(rigid_comp);

    game_object->init();
}

std::shared_ptr<GameObject> GameObjectFactory::createProjectile(sf::Vector2f position,
                                                                std::string texturePath,
                                                                sf::IntRect textureRect,
                                                                std::string input,
                                                                sf::Vector2f velocity)
{
    if (!checkSpriteManager())
        return nullptr;
    std::shared_ptr<GameObject> game_object = createGameObject(position, "Projectile");

    // The picture turns about its point (0.7 w, 0.5 h).
    std::shared_ptr<SpriteRenderComponent> renderComp =
        createSpriteComponent(texturePath, game_object, textureRect);
    // A 40 x 20 picture is drawn from (-28, -10), so the position sits 70% along its width and
    // halfway down.
    renderComp->getSprite().setPosition(-0.7f * textureRect.width, -0.5f * textureRect.height);

    auto rigid_comp = std::make_shared<RigidBodyComponent>(game_object, b2_dynamicBody, false);

    // The square hit box is 60% of the picture's height and centred on the position: a height of
    // 20 gives side 12 and the box (-6, -6, 12, 12).
    const int side = static_cast<int>(0.6f * textureRect.height);
    std::shared_ptr<ColliderComponent> colliderComp = createBoxCollider(
        sf::IntRect(-side / 2, -side / 2, side, side), game_object, rigid_comp, true);

    game_object->addComponent(colliderComp);
    game_object->addComponent(rigid_comp);
    game_object->addComponent(renderComp);
    announce("Actors", *renderComp);

    // Only "BasicMove" gets a mover, which is both put in ProjectileMoveComponent's registry and
    // added to the object.
    if (input == "BasicMove")
    {
        auto move_comp =
            std::make_shared<ProjectileMoveComponent>(game_object, *rigid_comp, velocity);
        ProjectileMoveComponent::addToRegistry(move_comp);
        game_object->addComponent(move_comp);
    }

    // The body is turned along velocity after every component is added and before init().
    turnBody(*rigid_comp, velocity);

    game_object->init();
    // Returned after init(), so the caller gets a finished object.
    return game_object;
}

void GameObjectFactory::createAbility(sf::Vector2f position, CharacterStats stats)
{
    if (!checkSpriteManager())
        return;
    std::shared_ptr<GameObject> game_object = createGameObject(position, "Ability");

    // Kinematic rather than static: Box2D only updates contacts that have an awake,
    // non-static body, so a static box would never notice a character that stood still
    // long enough to fall asleep. A kinematic body is awake when made and, without
    // velocity, stays where it is put like a static one.
    auto rigid_comp = std::make_shared<RigidBodyComponent>(game_object, b2_kinematicBody, false);

    // Reaches projectile_speed pixels along the object's x axis, spread pixels wide.
    const sf::IntRect collider(0, static_cast<int>(-0.5f * stats.spread),
                               static_cast<int>(stats.projectile_speed),
                               static_cast<int>(stats.spread));
    // With projectile_speed 600 and spread 80 the box is (0, -40, 600, 80): 600 px forward from
    // the position and 40 px to each side. Each value is truncated to int, so a spread of 45 gives
    // a top of -22 and a height of 45.
    std::shared_ptr<ColliderComponent> colliderComp =
        createBoxCollider(collider, game_object, rigid_comp, true);
    game_object->addComponent(colliderComp);
    game_object->addComponent(rigid_comp);

    // A team of exactly 0 draws the warm-up area in cyan, any other team in orange.
    const std::string file = stats.team == 0.f ? "cyan" : "orange";

    // One pixel of the picture, stretched over the collider's rectangle.
    const sf::Transform stretch = sf::Transform().scale(stats.projectile_speed, stats.spread);

    std::shared_ptr<SpriteRenderComponent> warmupCollComp =
        createSpriteComponent("../assets/" + file + ".png", game_object, sf::IntRect(0, 0, 1, 1));
    // The pixel spans y -0.5 to 0.5, so the stretch by (600, 80) spreads it from (0, -40) to (600,
    // 40), over the collider.
    warmupCollComp->getSprite().setPosition(0.f, -0.5f);
    warmupCollComp->setLocalTransform(stretch);
    game_object->addComponent(warmupCollComp);
    announce("Background", *warmupCollComp);

    std::shared_ptr<SpriteRenderComponent> afterEffectCollComp =
        createSpriteComponent("../assets/lightgreen.png", game_object, sf::IntRect(0, 0, 1, 1));
    afterEffectCollComp->getSprite().setPosition(0.f, -0.5f);
    afterEffectCollComp->setLocalTransform(stretch);
    game_object->addComponent(afterEffectCollComp);
    announce("Background", *afterEffectCollComp);
    // Built like the warm-up picture, but hidden from the start.
    afterEffectCollComp->setVisible(false);

    // The ability gets raw pointers to both pictures, whose shared pointers were added to the same
    // object above.
    auto abilityComp = std::make_shared<AbilityInstanceComponent>(
        game_object, stats, warmupCollComp.get(), afterEffectCollComp.get());
    game_object->addComponent(abilityComp);

    // Turning the body turns the box with it, so the area reaches along the aim.
    turnBody(*rigid_comp, stats.velocity);

    game_object->init();
}

std::shared_ptr<GameObject> GameObjectFactory::createCharacter(sf::Vector2f position,
                                                               std::string texturePath,
                                                               sf::IntRect textureRect,
                                                               std::string control)
{
    if (!checkSpriteManager())
        return nullptr;
    // A 100 x 100 picture gives w = h = 100 for the offsets below.
    const float w = static_cast<float>(textureRect.width);
    const float h = static_cast<float>(textureRect.height);
    EventBus& bus = EventBus::getInstance();

    std::shared_ptr<GameObject> game_object = createGameObject(position, "Character");

    // The feet stand on the object's position: the body picture sits above them.
    std::shared_ptr<SpriteRenderComponent> renderComp =
        createSpriteComponent(texturePath, game_object, textureRect);
    // For 100 x 100 the body picture is drawn from (-50, -100).
    renderComp->getSprite().setPosition(-w / 2.f, -h);
    std::shared_ptr<SpriteRenderComponent> shadowComp =
        createSpriteComponent("../assets/shadow.png", game_object, textureRect);
    // The shadow offset is fixed in pixels whatever the picture size, and it shows the character's
    // texture_rect of the shadow picture.
    shadowComp->getSprite().setPosition(-32.f, -38.f);

    auto rigid_comp = std::make_shared<RigidBodyComponent>(game_object, b2_dynamicBody, true);
    // A small solid box around the feet.
    const sf::IntRect collider(static_cast<int>(-w / 8.f), static_cast<int>(-h / 7.f),
                               static_cast<int>(w / 4.f), static_cast<int>(h / 4.f));
    // For 100 x 100 the box is (-12, -14, 25, 25): each value is truncated, 12.5 to 12 and 14.28
    // to 14.
    std::shared_ptr<ColliderComponent> colliderComp =
        createBoxCollider(collider, game_object, rigid_comp, false);
    game_object->addComponent(colliderComp);
    game_object->addComponent(rigid_comp);

    // The faction stays 0 unless the control is "BasicRanged"; an unknown control also leaves 0
    // and adds no controller.
    int faction = 0;
    if (control == "BasicRanged")
    {
        faction = 1;
        // The AI is built with 1, the same number as its faction.
        auto input_comp = std::make_shared<AIBasicRangedComponent>(game_object, *rigid_comp, 1);
        CharacterCommandComponent::addToRegistry(input_comp);
        game_object->addComponent(input_comp);
    }
    else if (control == "PlayerControlled")
    {
        faction = 0;
        // The arrow picture is 500 x 76: its long side lies along the aim.
        std::shared_ptr<SpriteRenderComponent> indicatorComp = createSpriteComponent(
            "../assets/indicator.png", game_object, sf::IntRect(0, 0, 500, 76));
        // Drawn from (0, -38), the 76 px high arrow is centred vertically on the position and
        // reaches 500 px to the right.
        indicatorComp->getSprite().setPosition(0.f, -38.f);
        game_object->addComponent(indicatorComp);
        bus.fireEvent(std::make_shared<RenderableCreateEvent>("Actors", *indicatorComp));

        auto playerIndicatorComp = std::make_shared<PlayerMeComponent>(game_object);
        game_object->addComponent(playerIndicatorComp);

        auto input_comp =
            std::make_shared<PlayerMoveComponent>(game_object, *rigid_comp, 0, *indicatorComp);
        CharacterCommandComponent::addToRegistry(input_comp);
        game_object->addComponent(input_comp);
    }

    // Shadow and body are added and announced after the controller's pieces, the shadow first,
    // both on "Actors".
    game_object->addComponent(shadowComp);
    bus.fireEvent(std::make_shared<RenderableCreateEvent>("Actors", *shadowComp));
    game_object->addComponent(renderComp);
    bus.fireEvent(std::make_shared<RenderableCreateEvent>("Actors", *renderComp));

    // Health and cooldown bars: one pixel of each picture stretched to 100 x 10 under the feet.
    const struct
    {
        const char* path;
        float top;
    } bars[] = {{"../assets/gray.png", 1.f},
                {"../assets/green.png", 1.f},
                {"../assets/gray.png", 2.f},
                {"../assets/cyan.png", 2.f}};
    // Kept in an array so the fill bars at index 1 (green) and 3 (cyan) can be handed on after the
    // loop.
    std::shared_ptr<SpriteRenderComponent> barComps[4];
    for (int i = 0; i < 4; ++i)
    {
        barComps[i] = createSpriteComponent(bars[i].path, game_object, sf::IntRect(0, 0, 1, 1));
        // With the stretch, top 1 puts a bar from y 10 to 20 and top 2 from 20 to 30, each from x
        // -50 to 50; the gray and coloured bar of a row cover the same area.
        barComps[i]->getSprite().setPosition(-0.5f, bars[i].top);
        barComps[i]->setLocalTransform(sf::Transform().scale(100.f, 10.f));
        game_object->addComponent(barComps[i]);
        bus.fireEvent(std::make_shared<RenderableCreateEvent>("Occlusion_bottom", *barComps[i]));
    }
    SpriteRenderComponent* healthComp = barComps[1].get();
    SpriteRenderComponent* cooldownComp = barComps[3].get();

    // The stats component gets the green health bar, and the ability component below gets the cyan
    // cooldown bar.
    auto statsComp = std::make_shared<CharacterStatsComponent>(game_object, faction, healthComp);
    // Only faction 1, the "BasicRanged" characters, can get the bonus; random01() is called a
    // second time for its size.
    if (faction != 0 && CharacterCommandComponent::random01() > 0.5f)
    {
        // Even chance of a random bonus: faster and narrower, or slower and wider.
        CharacterStats item(true);
        // If random01() gives 0 to 1, f runs from -1 to 1. With f = 0.5 the speed changes by +150,
        // the spread by -25, the cooldown by 0.5 and the fuse by 0.275, and a negative f flips
        // every sign.
        const float f = (CharacterCommandComponent::random01() - 0.5f) * 2.f;
        item.projectile_speed = 300.f * f;
        item.spread = -50.f * f;
        item.cooldown = 1.f * f;
        item.fuse = 0.55f * f;
        statsComp->setStats(item);
    }
    game_object->addComponent(statsComp);

    auto abilityComp =
        std::make_shared<AbilityComponent>(game_object, "placeholderpath", faction, cooldownComp);
    game_object->addComponent(abilityComp);

    game_object->init();
    return game_object;
}
