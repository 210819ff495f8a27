#include "nltmxmap.h"

#include "tmxnumbers.h"
#include "xmlscan.h"

#include <SFML/System/Err.hpp>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A name as it may stand in a one-line message: control characters become '?' and a long
// name is cut short.
std::string printable(const char* name)
{
    const std::size_t longest = 64;
    const std::size_t size = strnlen(name, longest + 1);
    std::string text(name, std::min(size, longest));
    for (char& c : text)
    {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    if (size > longest)
        text += "...";
    return text;
}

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
    std::string name;    // its "name" as printable() gives it, once read
};

std::string describe(const Where& where)
{
    std::ostringstream text;
    text << '<' << where.element << '>';
    if (where.index > 0)
        text << ' ' << where.index;
    if (!where.name.empty())
        text << " \"" << where.name << '"';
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

bool isText(const XmlNode* node)
{
    return node->type() == rapidxml::node_data || node->type() == rapidxml::node_cdata;
}

// How a <data> element holds its tiles when not as CSV text, e.g. "base64+zlib data" or
// "<tile> elements"; empty for CSV.
std::string otherFormat(const XmlNode* data)
{
    for (const XmlNode* child = data->first_node(); child; child = child->next_sibling())
    {
        if (child->type() == rapidxml::node_element)
            return '<' + printable(child->name()) + "> elements";
    }
    const char* encoding = optionalText(data, "encoding");
    if (!encoding || std::strcmp(encoding, "csv") == 0)
        return {};
    std::string format = printable(encoding);
    const char* compression = optionalText(data, "compression");
    if (compression && *compression)
        format += '+' + printable(compression);
    return format + " data";
}

// Faults the reader lets pass. A map may have thousands of them, so each kind is told in
// one line: the first fault and how many more there were. Nothing is told for a map that
// is refused: its one line is the reason.
class Warnings
{
public:
    enum Kind
    {
        OtherFormat,
        ExtraTileIds,
        KindCount
    };

    // `line` makes the message; it is only called for the first fault of its kind.
    template <typename Line> void add(Kind kind, Line line)
    {
        Fault& fault = m_faults[kind];
        if (fault.line.empty())
            fault.line = line();
        else
            ++fault.more;
    }

    void print(const std::string& source) const
    {
        for (const Fault& fault : m_faults)
        {
            if (fault.line.empty())
                continue;
            if (fault.more == 0)
                report(source, fault.line);
            else
                report(source, fault.line + " (and " + std::to_string(fault.more) + " more " +
                                   (fault.more == 1 ? "layer" : "layers") + " like it)");
        }
    }

private:
    struct Fault
    {
        std::string line;
        long long more = 0;
    };

    Fault m_faults[KindCount];
};

// Appends a record to the vector that owns it; the record is freed if that fails.
template <typename T> void adopt(std::vector<T*>& owners, std::unique_ptr<T> record)
{
    owners.push_back(record.get());
    record.release();
}

// Builds the records of one map from its text. A map may take at most twice its text's
// size plus tmxMemorySlackBytes to read, whatever the text holds: everything that grows
// with the text (the text itself, rapidxml's nodes, the records, their strings and cells)
// is charged before it is allocated, and a text that would need more is refused.
class MapReader
{
public:
    explicit MapReader(std::size_t text_size)
        : m_bound(2 * static_cast<unsigned long long>(text_size) + tmxMemorySlackBytes),
          m_left(m_bound)
    {
        charge(text_size + 1);
    }

    std::unique_ptr<NLTmxMap> read(char* text);

    const Warnings& warnings() const { return m_warnings; }

private:
    // malloc's bookkeeping and rounding for one block, generously.
    static constexpr unsigned long long blockOverhead = 32;

    void charge(unsigned long long bytes)
    {
        if (bytes > m_left)
        {
            throw MapError{"needs more memory to read than its bound of " +
                           std::to_string(m_bound >> 20) + " MiB (twice its size plus " +
                           std::to_string(tmxMemorySlackBytes >> 20) + " MiB)"};
        }
        m_left -= bytes;
    }

    // A record and its slot in the vector that will own it (which may grow to twice what
    // it holds, and holds the old array while it moves).
    template <typename T> std::unique_ptr<T> make()
    {
        charge(sizeof(T) + blockOverhead + 3 * sizeof(T*));
        return std::make_unique<T>();
    }

    std::string copy(const char* text)
    {
        const std::size_t size = std::strlen(text);
        chargeString(size);
        return std::string(text, size);
    }

    void chargeString(std::size_t size)
    {
        if (size > std::string().capacity())
            charge(size + 1 + blockOverhead);
    }

    std::string requiredString(const XmlNode* node, const char* attribute, const Where& where)
    {
        return copy(requiredText(node, attribute, where));
    }

    void optionalString(const XmlNode* node, const char* attribute, std::string& into)
    {
        if (const char* text = optionalText(node, attribute))
            into = copy(text);
    }

    std::string elementText(const XmlNode* node);
    std::unique_ptr<NLTmxMapTileset> readTileset(const XmlNode* node, const Where& where);
    std::unique_ptr<NLTmxMapLayer> readLayer(const XmlNode* node, Where& where,
                                             long long& cells_left);
    std::unique_ptr<NLTmxMapObject> readObject(const XmlNode* node, const Where& where);
    std::unique_ptr<NLTmxMapObjectGroup> readGroup(const XmlNode* node, Where& where);

    unsigned long long m_bound;
    unsigned long long m_left;
    Warnings m_warnings;
};

// The text and CDATA inside an element, joined (comments split the text into pieces).
std::string MapReader::elementText(const XmlNode* node)
{
    std::size_t size = 0;
    for (const XmlNode* child = node->first_node(); child; child = child->next_sibling())
    {
        if (isText(child))
            size += child->value_size();
    }
    chargeString(size);
    std::string text;
    text.reserve(size);
    for (const XmlNode* child = node->first_node(); child; child = child->next_sibling())
    {
        if (isText(child))
            text.append(child->value(), child->value_size());
    }
    return text;
}

std::unique_ptr<NLTmxMapTileset> MapReader::readTileset(const XmlNode* node, const Where& where)
{
    auto tileset = make<NLTmxMapTileset>();
    tileset->firstGid = requiredInt(node, "firstgid", where);
    tileset->name = requiredString(node, "name", where);
    tileset->tileWidth = requiredInt(node, "tilewidth", where);
    tileset->tileHeight = requiredInt(node, "tileheight", where);
    const XmlNode* image = requiredChild(node, "image", where);
    tileset->filename = requiredString(image, "source", Where{"image", 0, &where});
    return tileset;
}

// `cells_left` is what the map's cell bound still allows; the layer's cells are taken from it.
std::unique_ptr<NLTmxMapLayer> MapReader::readLayer(const XmlNode* node, Where& where,
                                                    long long& cells_left)
{
    auto layer = make<NLTmxMapLayer>();
    layer->name = requiredString(node, "name", where);
    where.name = printable(layer->name.c_str());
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

    const std::size_t count = static_cast<std::size_t>(cells);
    charge(count * sizeof(int) + blockOverhead);
    layer->data = new int[count];

    // Tiles in any other form are not read: an empty layer beats one with wrong tiles.
    const std::string format = otherFormat(data);
    if (!format.empty())
    {
        std::fill(layer->data, layer->data + count, 0);
        m_warnings.add(Warnings::OtherFormat, [&]
                       { return describe(where) + " holds " + format + ", not CSV: left empty"; });
        return layer;
    }

    const std::size_t tokens = tmx::readTileIds(data->value(), layer->data, count);
    if (tokens > count)
    {
        m_warnings.add(Warnings::ExtraTileIds,
                       [&]
                       {
                           return describe(where) + " has " + std::to_string(tokens) +
                                  " tile ids for " + std::to_string(count) + " cells; the last " +
                                  std::to_string(tokens - count) + " are ignored";
                       });
    }
    return layer;
}

std::unique_ptr<NLTmxMapObject> MapReader::readObject(const XmlNode* node, const Where& where)
{
    auto object = make<NLTmxMapObject>();
    optionalString(node, "name", object->name);
    if (const char* gid = optionalText(node, "gid"))
        object->gid = tmx::readInt(gid);
    optionalString(node, "type", object->type);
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
            auto property = make<NLTmxMapObjectProperty>();
            property->name = requiredString(child, "name", property_where);
            // A multi-line string has no "value": the text is the element's content.
            if (const char* value = optionalText(child, "value"))
                property->value = copy(value);
            else
                property->value = elementText(child);
            adopt(object->properties, std::move(property));
        }
    }
    return object;
}

std::unique_ptr<NLTmxMapObjectGroup> MapReader::readGroup(const XmlNode* node, Where& where)
{
    auto group = make<NLTmxMapObjectGroup>();
    group->name = requiredString(node, "name", where);
    where.name = printable(group->name.c_str());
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

std::unique_ptr<NLTmxMap> MapReader::read(char* text)
{
    // rapidxml recurses once per open element and takes a node from its pool for every
    // element, attribute and piece of text: measure before letting it build.
    const tmx::XmlShape shape = tmx::scanXml(text, tmxMaxNesting);
    if (shape.depth > tmxMaxNesting)
    {
        throw MapError{"elements nest deeper than the bound of " + std::to_string(tmxMaxNesting) +
                       " levels"};
    }
    using Document = rapidxml::xml_document<char>;
    const unsigned long long nodes =
        (shape.elements + shape.texts) * sizeof(rapidxml::xml_node<char>) +
        shape.attributes * sizeof(rapidxml::xml_attribute<char>);
    // The pool takes its nodes from 64 KiB blocks, each with a little left unused.
    charge(sizeof(Document) + nodes + nodes / 128);

    // The document keeps a 64 KiB node pool inside itself: too big for the stack.
    auto doc = std::make_unique<Document>();
    doc->parse<tmx::xmlParseFlags>(text);

    const XmlNode* map_node = doc->first_node("map");
    if (!map_node)
        throw MapError{"no <map> element at the top level"};
    const Where map_where{"map"};
    auto map = make<NLTmxMap>();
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
        adopt(map->layers, readLayer(node, where, cells_left));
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
// A refused map gives one line, its reason; an accepted one its warnings.
NLTmxMap* readMapReporting(char* text, std::size_t size, const std::string& source)
{
    try
    {
        MapReader reader(size);
        std::unique_ptr<NLTmxMap> map = reader.read(text);
        reader.warnings().print(source);
        return map.release();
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

// Closes a file descriptor when it goes.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

bool isRegularFile(const struct stat& info)
{
    return S_ISREG(info.st_mode);
}

// Reads `size` bytes; false when the file ends early or a read fails.
bool readAll(int fd, char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t got = ::read(fd, buffer + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

NLTmxMap* parseMap(char* text)
{
    return readMapReporting(text, std::strlen(text), "parseMap");
}

NLTmxMap* loadMap(const std::string& path)
{
    // A FIFO, directory or device is refused before it is opened: opening a FIFO waits for
    // a writer, and a device may never end. Opening without blocking and checking again
    // keeps a file swapped in between from doing the same.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
    {
        sf::err() << "loadMap: could not open file " << path << std::endl;
        return nullptr;
    }
    const std::string source = "loadMap: " + path;
    if (!isRegularFile(info))
    {
        report(source, "is not a regular file");
        return nullptr;
    }
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
    {
        sf::err() << "loadMap: could not open file " << path << std::endl;
        return nullptr;
    }
    if (::fstat(file.get(), &info) != 0 || !isRegularFile(info))
    {
        report(source, "is not a regular file");
        return nullptr;
    }
    if (info.st_size > tmxMaxFileBytes)
    {
        report(source, "is larger than the bound of " + std::to_string(tmxMaxFileBytes) + " bytes");
        return nullptr;
    }

    // One read into one buffer, NUL-terminated for the in-place parse.
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    std::unique_ptr<char, FreeDeleter> buffer(static_cast<char*>(std::malloc(size + 1)));
    if (!buffer)
    {
        report(source, "out of memory");
        return nullptr;
    }
    if (!readAll(file.get(), buffer.get(), size))
    {
        report(source, "could not read the file");
        return nullptr;
    }
    buffer.get()[size] = '\0';
    return readMapReporting(buffer.get(), size, source);
}
