#include "nltmxmap.h"

#include "tmxnumbers.h"
#include "xmlnesting.h"

#include <SFML/System/Err.hpp>
#include <SFML/System/FileInputStream.hpp>
#include <rapidxml/rapidxml.hpp>

#include <cstdlib>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>

using XmlNode = rapidxml::xml_node<char>;

NLTmxMap::~NLTmxMap()
{
    for (NLTmxMapObjectGroup* group : groups)
        delete group;
    for (NLTmxMapLayer* layer : layers)
        delete layer;
    for (NLTmxMapTileset* tileset : tilesets)
        delete tileset;
}

NLTmxMapTileset* NLTmxMap::getTilesetForGid(int gid) const
{
    NLTmxMapTileset* result = nullptr;
    for (NLTmxMapTileset* tileset : tilesets)
    {
        if (tileset->firstGid > gid)
            break;
        result = tileset;
    }
    return result;
}

namespace
{

// A file the reader refuses. Thrown only inside this file and caught before parseMap or
// loadMap returns, so whatever was built so far is freed on the way out.
struct MapError
{
    std::string message;
};

// Names an element for messages, e.g. `<property> 2 of <object> 4 of <objectgroup> 1`.
struct Where
{
    Where(const char* element, int index = 0, const Where* parent = nullptr)
        : element(element), index(index), parent(parent)
    {
    }

    const char* element;
    int index;           // 1-based among its kind; 0 when there is only one
    const Where* parent; // the element it was found in, when that helps
    std::string name;    // its "name", once read
};

// A name as it may stand in a one-line message: control characters become '?' and a long
// name is cut short.
std::string printable(const std::string& name)
{
    const std::size_t longest = 64;
    std::string text = name.substr(0, longest);
    for (char& c : text)
    {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    if (name.size() > longest)
        text += "...";
    return text;
}

std::string describe(const Where& where)
{
    std::ostringstream text;
    text << '<' << where.element << '>';
    if (where.index > 0)
        text << ' ' << where.index;
    if (!where.name.empty())
        text << " \"" << printable(where.name) << '"';
    if (where.parent)
        text << " of " << describe(*where.parent);
    return text.str();
}

void report(const std::string& source, const std::string& message)
{
    sf::err() << source << ": " << message << std::endl;
}

const char* optionalText(const XmlNode* node, const char* attribute)
{
    const rapidxml::xml_attribute<char>* found = node->first_attribute(attribute);
    return found ? found->value() : nullptr;
}

const char* requiredText(const XmlNode* node, const char* attribute, const Where& where)
{
    const char* text = optionalText(node, attribute);
    if (!text)
        throw MapError{describe(where) + " has no attribute \"" + attribute + '"'};
    return text;
}

int requiredInt(const XmlNode* node, const char* attribute, const Where& where)
{
    return tmx::readInt(requiredText(node, attribute, where));
}

const XmlNode* requiredChild(const XmlNode* node, const char* element, const Where& where)
{
    const XmlNode* child = node->first_node(element);
    if (!child)
        throw MapError{describe(where) + " has no <" + element + "> element"};
    return child;
}

// Appends a record to the vector that owns it; the record is freed if that fails.
template <typename T> void adopt(std::vector<T*>& owners, std::unique_ptr<T> record)
{
    owners.push_back(record.get());
    record.release();
}

std::unique_ptr<NLTmxMapTileset> readTileset(const XmlNode* node, const Where& where)
{
    auto tileset = std::make_unique<NLTmxMapTileset>();
    tileset->firstGid = requiredInt(node, "firstgid", where);
    tileset->name = requiredText(node, "name", where);
    tileset->tileWidth = requiredInt(node, "tilewidth", where);
    tileset->tileHeight = requiredInt(node, "tileheight", where);
    const XmlNode* image = requiredChild(node, "image", where);
    tileset->filename = requiredText(image, "source", Where{"image", 0, &where});
    return tileset;
}

// `cells_left` is what the map's cell bound still allows; the layer's cells are taken from it.
std::unique_ptr<NLTmxMapLayer> readLayer(const XmlNode* node, Where& where, long long& cells_left,
                                         const std::string& source)
{
    auto layer = std::make_unique<NLTmxMapLayer>();
    layer->name = requiredText(node, "name", where);
    where.name = layer->name;
    layer->width = requiredInt(node, "width", where);
    layer->height = requiredInt(node, "height", where);
    const XmlNode* data = requiredChild(node, "data", where);

    std::ostringstream size;
    size << layer->width << " x " << layer->height << " tiles";
    if (layer->width <= 0 || layer->height <= 0)
        throw MapError{describe(where) + " is " + size.str() + "; both must be positive"};
    // Both factors are positive ints, so the product fits a long long.
    const long long cells = static_cast<long long>(layer->width) * layer->height;
    if (cells > cells_left)
    {
        throw MapError{describe(where) + " is " + size.str() + ", beyond the bound of " +
                       std::to_string(tmxMaxMapCells) + " cells for all layers of a map"};
    }
    cells_left -= cells;

    layer->data = new int[cells];
    const std::size_t count = static_cast<std::size_t>(cells);
    const std::size_t tokens = tmx::readTileIds(data->value(), layer->data, count);
    if (tokens > count)
    {
        report(source, describe(where) + " has " + std::to_string(tokens) + " tile ids for " +
                           std::to_string(count) + " cells; the last " +
                           std::to_string(tokens - count) + " are ignored");
    }
    return layer;
}

std::unique_ptr<NLTmxMapObject> readObject(const XmlNode* node, const Where& where)
{
    auto object = std::make_unique<NLTmxMapObject>();
    if (const char* name = optionalText(node, "name"))
        object->name = name;
    if (const char* gid = optionalText(node, "gid"))
        object->gid = tmx::readInt(gid);
    if (const char* type = optionalText(node, "type"))
        object->type = type;
    object->x = requiredInt(node, "x", where);
    object->y = requiredInt(node, "y", where);
    if (const char* width = optionalText(node, "width"))
        object->width = tmx::readInt(width);
    if (const char* height = optionalText(node, "height"))
        object->height = tmx::readInt(height);

    if (const XmlNode* properties = node->first_node("properties"))
    {
        int index = 0;
        for (const XmlNode* child = properties->first_node("property"); child;
             child = child->next_sibling("property"))
        {
            const Where property_where{"property", ++index, &where};
            auto property = std::make_unique<NLTmxMapObjectProperty>();
            property->name = requiredText(child, "name", property_where);
            property->value = requiredText(child, "value", property_where);
            adopt(object->properties, std::move(property));
        }
    }
    return object;
}

std::unique_ptr<NLTmxMapObjectGroup> readGroup(const XmlNode* node, Where& where)
{
    auto group = std::make_unique<NLTmxMapObjectGroup>();
    group->name = requiredText(node, "name", where);
    where.name = group->name;
    const char* visible = optionalText(node, "visible");
    group->visible = !visible || tmx::readInt(visible) != 0;

    int index = 0;
    for (const XmlNode* child = node->first_node("object"); child;
         child = child->next_sibling("object"))
    {
        adopt(group->objects, readObject(child, Where{"object", ++index, &where}));
    }
    return group;
}

std::unique_ptr<NLTmxMap> readMap(char* text, const std::string& source)
{
    // rapidxml recurses once per open element: refuse what would exhaust the stack.
    if (tmx::xmlNestingDepth(text, tmxMaxNesting) > tmxMaxNesting)
    {
        throw MapError{"elements nest deeper than the bound of " + std::to_string(tmxMaxNesting) +
                       " levels"};
    }
    // The document keeps a 64 KiB node pool inside itself: too big for the stack.
    auto doc = std::make_unique<rapidxml::xml_document<char>>();
    doc->parse<rapidxml::parse_default>(text);

    const XmlNode* map_node = doc->first_node("map");
    if (!map_node)
        throw MapError{"no <map> element at the top level"};
    const Where map_where{"map"};
    auto map = std::make_unique<NLTmxMap>();
    map->width = requiredInt(map_node, "width", map_where);
    map->height = requiredInt(map_node, "height", map_where);
    map->tileWidth = requiredInt(map_node, "tilewidth", map_where);
    map->tileHeight = requiredInt(map_node, "tileheight", map_where);

    // Tilesets, layers and object groups are read in this order, however the file
    // interleaves them.
    int index = 0;
    for (const XmlNode* node = map_node->first_node("tileset"); node;
         node = node->next_sibling("tileset"))
    {
        adopt(map->tilesets, readTileset(node, Where{"tileset", ++index}));
    }

    index = 0;
    long long cells_left = tmxMaxMapCells;
    for (const XmlNode* node = map_node->first_node("layer"); node;
         node = node->next_sibling("layer"))
    {
        Where where{"layer", ++index};
        adopt(map->layers, readLayer(node, where, cells_left, source));
    }

    index = 0;
    for (const XmlNode* node = map_node->first_node("objectgroup"); node;
         node = node->next_sibling("objectgroup"))
    {
        Where where{"objectgroup", ++index};
        adopt(map->groups, readGroup(node, where));
    }
    return map;
}

// `source` starts every message: the function the caller called, and the file if any.
NLTmxMap* readMapReporting(char* text, const std::string& source)
{
    try
    {
        return readMap(text, source).release();
    }
    catch (const MapError& error)
    {
        report(source, error.message);
    }
    catch (const rapidxml::parse_error& error)
    {
        std::ostringstream message;
        message << "not well-formed XML: " << error.what();
        if (const char* where = error.where<char>())
            message << " at byte " << (where - text);
        report(source, message.str());
    }
    catch (const std::bad_alloc&)
    {
        report(source, "out of memory");
    }
    catch (const std::exception& error)
    {
        report(source, error.what());
    }
    return nullptr;
}

struct FreeDeleter
{
    void operator()(char* buffer) const { std::free(buffer); }
};

} // namespace

NLTmxMap* parseMap(char* text)
{
    return readMapReporting(text, "parseMap");
}

NLTmxMap* loadMap(const std::string& path)
{
    sf::FileInputStream map_stream;
    if (!map_stream.open(path))
    {
        sf::err() << "loadMap: could not open file " << path << std::endl;
        return nullptr;
    }
    const std::string source = "loadMap: " + path;
    const sf::Int64 size = map_stream.getSize();
    if (size < 0 || size > tmxMaxFileBytes)
    {
        report(source,
               "is not a readable file of at most " + std::to_string(tmxMaxFileBytes) + " bytes");
        return nullptr;
    }

    // One read into one buffer, NUL-terminated for the in-place parse.
    std::unique_ptr<char, FreeDeleter> buffer(static_cast<char*>(std::malloc(size + 1)));
    if (!buffer)
    {
        report(source, "out of memory");
        return nullptr;
    }
    if (size > 0 && map_stream.read(buffer.get(), size) != size)
    {
        report(source, "could not read the file");
        return nullptr;
    }
    buffer.get()[size] = '\0';
    return readMapReporting(buffer.get(), source);
}
