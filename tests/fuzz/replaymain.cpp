// Runs every file under the given files and folders through the fuzz target once: the
// regression test for inputs the fuzzer found, and a sanitizer run over the fixtures.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace
{

void replay(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    int count = 0;
    for (int i = 1; i < argc; ++i)
    {
        const fs::path root = argv[i];
        if (fs::is_regular_file(root))
        {
            replay(root);
            ++count;
            continue;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        {
            if (entry.is_regular_file())
            {
                replay(entry.path());
                ++count;
            }
        }
    }
    std::cout << "replayed " << count << " inputs" << std::endl;
    return count > 0 ? 0 : 1;
}
