#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class IRenderComponent;

// Decides what is drawn and in which order. Render components are announced on a named
// layer; each frame draw() runs the camera, then the layers of the layer order, each in
// announcement order. There is no other sorting. A deleted object's render components
// leave their layers when its deletion is announced, before the object is destroyed.
//
// The event listeners registered by init() refer to this manager by address: it must not
// move between init() and shutdown().
class SpriteManager
{
public:
    explicit SpriteManager(sf::RenderWindow* window);
    ~SpriteManager();
    // Its bus registrations capture this object's address.
    SpriteManager(const SpriteManager&) = delete;
    SpriteManager& operator=(const SpriteManager&) = delete;

    // Starts listening for announced render components and deleted objects.
    void init();
    // Puts a component at the end of a layer, taking it off the layer it was on before.
    void add(const std::string& layer, IRenderComponent* component);
    // Takes a component off its layer; a component on no layer is ignored.
    void remove(IRenderComponent* component);
    // The component's layer, or "" when it is on none.
    std::string getLayer(IRenderComponent* component) const;
    // Runs the camera, then draws the layers of the layer order.
    // A camera must have been set, and every name in the order must name a layer.
    void draw();
    // Forgets layers, order, camera and tileset textures and stops listening.
    void shutdown();

    void setCamera(IRenderComponent* camera) { m_camera = camera; }
    void setLayerOrder(const std::vector<std::string>& layer_order) { m_layer_order = layer_order; }
    sf::RenderWindow* getWindow() { return m_window; }
    void setTileSets(const std::unordered_map<std::string, std::shared_ptr<sf::Texture>>& tile_sets)
    {
        m_tile_sets = tile_sets;
    }
    void setTileSize(const sf::Vector2<int>& tile_size) { m_tile_size = tile_size; }

private:
    sf::RenderWindow* m_window;   // Every render component of the state draws here; not owned
    sf::Vector2<int> m_tile_size; // Of the loaded map, in pixels
    // Tileset textures of the loaded map; the tile sprites only point to them, so this
    // keeps them alive until shutdown().
    std::unordered_map<std::string, std::shared_ptr<sf::Texture>> m_tile_sets;
    IRenderComponent* m_camera = nullptr; // Run first by draw(); on no layer; not owned
    // Layer name -> components in announcement order; not owning. A layer stays, possibly
    // empty, until shutdown().
    std::map<std::string, std::vector<IRenderComponent*>> m_layer_to_comp;
    std::map<IRenderComponent*, std::string> m_comp_to_layer; // The layer each component is on
    std::vector<std::string> m_layer_order;  // Drawing order: later layers cover earlier ones
    std::list<unsigned long> m_listener_ids; // Event-bus registrations, removed by shutdown()
};
