// Peak memory and time of loadMap on generated hostile map files (element-dense,
// attribute-dense, many tilesets, one huge layer), each beside a plain map of the same
// size, at two sizes so the growth shows. Each load runs in a child process of its own, so
// its peak resident memory (less what the child held before the load) is the reader's.
// Usage: bench_tmxhostile [size in MiB ...]   (default: 16 64)
#include "nltmxmap.h"
#include "tilesetindex.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

const char* const head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<map version=\"1.10\" orientation=\"orthogonal\" width=\"1000\" "
                         "height=\"1000\" tilewidth=\"32\" tileheight=\"32\">\n";
const char* const tileset = " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" "
                            "tileheight=\"32\">\n  <image source=\"ground.png\"/>\n </tileset>\n";

// Writes `unit` until the file holds about `bytes`, between a head and a tail.
void fill(std::ofstream& out, long long bytes, const std::string& unit)
{
    std::string block;
    while (block.size() < (1 << 16))
        block += unit;
    for (long long written = 0; written < bytes; written += block.size())
        out << block;
}

// A map the game could use: CSV layers of 1000 x 1000 cells as the editor writes them.
void writePlain(std::ofstream& out, long long bytes)
{
    out << head << tileset;
    std::string row;
    for (int column = 0; column < 1000; ++column)
        row += std::to_string((column * 7) % 12) + ',';
    row += '\n';
    long long written = 0;
    for (int layer = 0; written < bytes && layer < 32; ++layer)
    {
        out << " <layer name=\"Layer" << layer
            << "\" width=\"1000\" height=\"1000\">\n  <data encoding=\"csv\">\n";
        for (int r = 0; r < 1000; ++r)
            out << row;
        out << "</data>\n </layer>\n";
        written += 1000 * static_cast<long long>(row.size());
    }
    out << "</map>\n";
}

void writeElements(std::ofstream& out, long long bytes)
{
    out << head;
    fill(out, bytes, "<a/>");
    out << "</map>\n";
}

void writeAttributes(std::ofstream& out, long long bytes)
{
    out << "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\" ";
    fill(out, bytes, "a=''");
    out << "/>\n";
}

void writeTilesets(std::ofstream& out, long long bytes)
{
    out << head;
    long long written = 0;
    for (int gid = 1; written < bytes; gid += 64)
    {
        const std::string text = " <tileset firstgid=\"" + std::to_string(gid) +
                                 "\" name=\"t\" tilewidth=\"32\" tileheight=\"32\">"
                                 "<image source=\"t.png\"/></tileset>\n";
        out << text;
        written += text.size();
    }
    out << "</map>\n";
}

// The largest layer the cell bound allows, with ids far beyond its cells.
void writeHugeLayer(std::ofstream& out, long long bytes)
{
    out << head << tileset
        << " <layer name=\"Huge\" width=\"5792\" height=\"5792\">\n  <data encoding=\"csv\">\n";
    fill(out, bytes, "1,");
    out << "\n</data>\n </layer>\n</map>\n";
}

struct Case
{
    const char* name;
    void (*write)(std::ofstream&, long long);
};

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs in the child: loads the file and prints one row.
void measure(const char* name, const fs::path& path)
{
    const long long size = static_cast<long long>(fs::file_size(path));
    const long before = peakKiB();
    std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
    (void)quiet;
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<NLTmxMap> map(loadMap(path.string()));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double peak_mib = (peakKiB() - before) / 1024.0;
    const double bound_mib = (2.0 * size + tmxMemorySlackBytes) / (1 << 20);
    std::printf("%-16s %8.1f %-9s %9.1f %8.1f %9.1f %8.1f %7.2f\n", name, size / 1048576.0,
                map ? "read" : "refused", ms, ms / (size / 1048576.0), peak_mib, bound_mib,
                peak_mib / (size / 1048576.0));

    if (map && map->tilesets.size() > 1000)
    {
        // What the map loader pays per cell to find a cell's tileset.
        const int gid = map->tilesets.back()->firstGid;
        const int lookups = 200;
        const NLTmxMapTileset* found = nullptr;
        auto walk_start = std::chrono::steady_clock::now();
        for (int i = 0; i < lookups; ++i)
            found = map->getTilesetForGid(gid - i);
        const double walk =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - walk_start)
                .count() /
            lookups;
        const auto build_start = std::chrono::steady_clock::now();
        const tmx::TilesetIndex index(*map);
        const double build = std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - build_start)
                                 .count();
        const int index_lookups = 1000000;
        const auto index_start = std::chrono::steady_clock::now();
        for (int i = 0; i < index_lookups; ++i)
            found = index.find(gid - (i & 1023));
        const double indexed =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - index_start)
                .count() /
            index_lookups;
        std::printf("  %zu tilesets: getTilesetForGid %.0f us a call; TilesetIndex built in "
                    "%.1f ms, %.0f ns a call%s\n",
                    map->tilesets.size(), walk, build, indexed, found ? "" : " (none found)");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<long long> sizes_mib;
    for (int i = 1; i < argc; ++i)
        sizes_mib.push_back(std::atoll(argv[i]));
    if (sizes_mib.empty())
        sizes_mib = {16, 64};

    const Case cases[] = {{"plain", writePlain},
                          {"element-dense", writeElements},
                          {"attribute-dense", writeAttributes},
                          {"many tilesets", writeTilesets},
                          {"one huge layer", writeHugeLayer}};
    const fs::path path = fs::temp_directory_path() / "brimhold_bench_tmxhostile.tmx";
    std::printf("peak: resident memory the load added; bound: twice the size plus 200 MiB\n");
    std::printf("%-16s %8s %-9s %9s %8s %9s %8s %7s\n", "file", "MiB", "result", "ms", "ms/MiB",
                "peak MiB", "bound", "peak/MiB");
    for (long long size_mib : sizes_mib)
    {
        for (const Case& c : cases)
        {
            {
                std::ofstream out(path, std::ios::binary);
                c.write(out, size_mib << 20);
            }
            std::fflush(stdout);
            const pid_t child = fork();
            if (child == 0)
            {
                measure(c.name, path);
                std::_Exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                std::printf("%-16s child failed\n", c.name);
        }
    }
    fs::remove(path);
    return 0;
}
