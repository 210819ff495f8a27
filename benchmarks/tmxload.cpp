// Times loadMap on a large map (5 CSV layers of 1000 x 1000 cells, about 11 MB) against
// the floor no reader can beat: rapidxml alone parsing the same text in place.
// To see the figures without the page faults of fresh memory, keep glibc from handing
// memory back:
// GLIBC_TUNABLES=glibc.malloc.trim_threshold=1000000000:glibc.malloc.mmap_threshold=1000000000
#include "nltmxmap.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace
{

const int map_size = 1000;
const int layer_count = 5;
const int runs = 11;

// Tile ids 0 to 11 in a pattern, rows ending in a comma as Tiled writes them.
std::string makeMapText()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<map version=\"1.10\" orientation=\"orthogonal\" width=\"1000\" "
                       "height=\"1000\" tilewidth=\"32\" tileheight=\"32\">\n"
                       " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" "
                       "tileheight=\"32\">\n  <image source=\"ground.png\"/>\n </tileset>\n";
    for (int layer = 0; layer < layer_count; ++layer)
    {
        text += " <layer name=\"Layer" + std::to_string(layer) +
                "\" width=\"1000\" height=\"1000\">\n  <data encoding=\"csv\">\n";
        for (int row = 0; row < map_size; ++row)
        {
            for (int column = 0; column < map_size; ++column)
            {
                text += std::to_string((column * 7 + row * 13 + layer) % 12);
                if (row + 1 < map_size || column + 1 < map_size)
                    text += ',';
            }
            text += '\n';
        }
        text += "</data>\n </layer>\n";
    }
    text += "</map>\n";
    return text;
}

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Median and fastest of the runs: on a busy machine the fastest is the steadier figure.
struct Figures
{
    double median;
    double fastest;
};

Figures figures(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front()};
}

} // namespace

int main()
{
    const std::string text = makeMapText();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "brimhold_bench_tmxload.tmx";
    std::ofstream(path, std::ios::binary).write(text.data(), text.size());

    std::vector<double> load_times;
    std::vector<double> reader_times;
    std::vector<double> parse_times;
    std::vector<double> load_faults;
    std::vector<char> buffer;
    for (int run = 0; run < runs; ++run)
    {
        const long faults_before = minorFaults();
        const auto load_start = std::chrono::steady_clock::now();
        std::unique_ptr<NLTmxMap> map(loadMap(path.string()));
        load_times.push_back(milliseconds(std::chrono::steady_clock::now() - load_start));
        load_faults.push_back(minorFaults() - faults_before);
        if (!map || map->layers.size() != layer_count)
        {
            std::fprintf(stderr, "loadMap did not read the map\n");
            return 1;
        }

        // The reader alone on text already in memory: loadMap less the file read.
        buffer.assign(text.begin(), text.end());
        buffer.push_back('\0');
        const auto reader_start = std::chrono::steady_clock::now();
        map.reset(parseMap(buffer.data()));
        reader_times.push_back(milliseconds(std::chrono::steady_clock::now() - reader_start));

        buffer.assign(text.begin(), text.end());
        buffer.push_back('\0');
        auto doc = std::make_unique<rapidxml::xml_document<char>>();
        const auto parse_start = std::chrono::steady_clock::now();
        doc->parse<rapidxml::parse_default>(buffer.data());
        parse_times.push_back(milliseconds(std::chrono::steady_clock::now() - parse_start));
    }
    std::filesystem::remove(path);

    const Figures load = figures(load_times);
    const Figures reader = figures(reader_times);
    const Figures parse = figures(parse_times);
    std::printf("map file: %.1f MB, %d CSV layers of %d x %d cells; %d runs\n", text.size() / 1e6,
                layer_count, map_size, map_size, runs);
    std::printf("                     median    fastest\n");
    std::printf("loadMap:             %6.2f ms %6.2f ms\n", load.median, load.fastest);
    std::printf("parseMap (no file):  %6.2f ms %6.2f ms\n", reader.median, reader.fastest);
    std::printf("rapidxml parse only: %6.2f ms %6.2f ms\n", parse.median, parse.fastest);
    std::printf("loadMap / rapidxml:  %6.2f    %6.2f\n", load.median / parse.median,
                load.fastest / parse.fastest);
    std::printf("parseMap / rapidxml: %6.2f    %6.2f\n", reader.median / parse.median,
                reader.fastest / parse.fastest);
    // Fresh pages for the file buffer and the tile arrays cost a fault each, which on some
    // machines outweighs the parsing; the allocator decides how many a run needs.
    std::printf("page faults in loadMap: %.0f (median)\n", figures(load_faults).median);
    return 0;
}
