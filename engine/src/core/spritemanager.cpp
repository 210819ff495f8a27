/*
 * Keeps two mirrored maps, layer to components and component to layer, so each render component
 * sits on at most one layer and can be taken off without scanning every layer. init() hooks the
 * manager to the event bus: announced renderables are added to their named layer, and a deleted
 * object's render components are removed. draw() walks m_layer_order over the layer map;
 * shutdown() empties everything and unregisters, and the destructor unregisters whatever ids are
 * still listed.
 */
#include "spritemanager.h"

#include "diagnostics.h"
#include "eventbus.h"
#include "gameobject.h"
#include "gameobjectdeleteevent.h"
#include "irendercomponent.h"
#include "renderablecreateevent.h"

#include <algorithm>

namespace
{
const char* const source_path = "engine/src/spritemanager";
}

SpriteManager::SpriteManager(sf::RenderWindow* window) : m_window(window)
{
}

SpriteManager::~SpriteManager()
{
    // A state may be destroyed without being left (at program end): the bus must not
    // keep calling into a manager that is gone.
    for (unsigned long id : m_listener_ids)
        EventBus::getInstance().removeListener(id);
}

void SpriteManager::init()
{
    EventBus& bus = EventBus::getInstance();
    unsigned long id = bus.addListener(
        RenderableCreateEvent::eventType,
        [this](std::shared_ptr<IEvent> event)
        {
            auto renderable_create_event = std::static_pointer_cast<RenderableCreateEvent>(event);
            // Only the component's address is stored; the manager never owns it.
            add(renderable_create_event->getLayerName(), &renderable_create_event->getData());
        });
    m_listener_ids.push_back(id);

    id = bus.addListener(
        GameObjectDeleteEvent::eventType,
        [this](std::shared_ptr<IEvent> event)
        {
            auto gameObject_delete_event = std::static_pointer_cast<GameObjectDeleteEvent>(event);
            auto renderCompList =
                gameObject_delete_event->getData()->getComponents<IRenderComponent>();
            for (const auto& renderComp : *renderCompList)
                remove(renderComp.get());
        });
    m_listener_ids.push_back(id);
}

void SpriteManager::add(const std::string& layer, IRenderComponent* component)
{
    // Example: a component on "ground" added to "units" is reported, taken off "ground", then
    // appended at the end of "units".
    auto old = m_comp_to_layer.find(component);
    if (old != m_comp_to_layer.end())
    {
        const std::string message =
            "Removing component from layer, before adding to new layer. from " + old->second +
            " to " + layer;
        diag::report(source_path, 24, message.c_str());
        remove(component);
    }
    m_comp_to_layer[component] = layer;
    m_layer_to_comp[layer].push_back(component);
}

void SpriteManager::remove(IRenderComponent* component)
{
    auto entry = m_comp_to_layer.find(component);
    if (entry == m_comp_to_layer.end())
        return;
    std::vector<IRenderComponent*>& list = m_layer_to_comp[entry->second];
    // Erase-remove drops every copy of the pointer and keeps the other components in order.
    list.erase(std::remove(list.begin(), list.end(), component), list.end());
    m_comp_to_layer.erase(entry);
}

std::string SpriteManager::getLayer(IRenderComponent* component) const
{
    auto entry = m_comp_to_layer.find(component);
    return entry == m_comp_to_layer.end() ? std::string() : entry->second;
}

void SpriteManager::draw()
{
    // A missing camera is reported, but the layers are still drawn.
    if (m_camera == nullptr)
        diag::fail(source_path, 61, "Camera is nullptr", "m_camera != nullptr");
    else
        m_camera->draw();

    for (const std::string& order : m_layer_order)
    {
        // find, not operator[], so an unknown name is reported before it is stored as an empty
        // layer.
        auto layer = m_layer_to_comp.find(order);
        if (layer == m_layer_to_comp.end())
        {
            const std::string message = "Layer with this name not defined: " + order;
            diag::fail(source_path, 72, message.c_str(),
                       "m_layer_to_comp.find(order) != m_layer_to_comp.end()");
            // From now on an empty layer: reported once, not every frame.
            layer = m_layer_to_comp.emplace(order, std::vector<IRenderComponent*>()).first;
        }
        for (IRenderComponent* component : layer->second)
        {
            // add() accepts null pointers, so they are skipped here.
            if (component != nullptr)
                component->draw();
        }
    }
}

void SpriteManager::shutdown()
{
    m_layer_order.clear();
    m_layer_to_comp.clear();
    m_comp_to_layer.clear();
    m_tile_sets.clear();
    m_camera = nullptr;
    for (unsigned long id : m_listener_ids)
        EventBus::getInstance().removeListener(id);
    m_listener_ids.clear();
}
