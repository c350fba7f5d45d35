// The replay of the fuzz targets in the normal build: `fuzz_replay TARGET
// INPUT...` gives each file named, or found in a folder named, once to
// TARGET's LLVMFuzzerTestOneInput, as libFuzzer gives it a corpus file. A
// finding aborts the program, as in the fuzzer; a run over no file at all
// fails, so that seeding that goes wrong is not taken for a pass.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Each target's entry points, renamed after it by the build.
#define KESTROW_FUZZ_TARGET(name)                                                                                      \
    extern "C" int name##Initialize(int *argc, char ***argv);                                                          \
    extern "C" int name##TestOneInput(const uint8_t *data, size_t size);
#include "fuzztargets.h"
#undef KESTROW_FUZZ_TARGET

namespace
{

struct Target {
    const char *name;
    int (*initialize)(int *argc, char ***argv);
    int (*testOneInput)(const uint8_t *data, size_t size);
};

const Target targets[] = {
#define KESTROW_FUZZ_TARGET(name) {#name, name##Initialize, name##TestOneInput},
#include "fuzztargets.h"
#undef KESTROW_FUZZ_TARGET
};

std::vector<std::filesystem::path> inputFiles(int count, char **paths)
{
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path path(paths[i]);
        if (!std::filesystem::is_directory(path)) {
            files.push_back(path);
            continue;
        }
        std::vector<std::filesystem::path> inFolder;
        for (const auto &entry : std::filesystem::directory_iterator(path)) {
            if (entry.is_regular_file())
                inFolder.push_back(entry.path());
        }
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    const Target *target = nullptr;
    for (const Target &candidate : targets) {
        if (argc > 1 && std::strcmp(argv[1], candidate.name) == 0)
            target = &candidate;
    }
    if (!target) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET INPUT...; targets:");
        for (const Target &candidate : targets)
            std::fprintf(stderr, " %s", candidate.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::vector<std::filesystem::path> files = inputFiles(argc - 2, argv + 2);
    target->initialize(&argc, &argv);
    for (const std::filesystem::path &file : files) {
        std::ifstream stream(file, std::ios::binary);
        if (!stream) {
            std::fprintf(stderr, "fuzz_replay: cannot read %s\n", file.c_str());
            return 1;
        }
        const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        // Printed first: a finding aborts the program and names no input.
        std::fprintf(stderr, "fuzz_replay: %s\n", file.c_str());
        target->testOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
    std::printf("fuzz_replay: %s, %zu inputs\n", target->name, files.size());
    return files.empty() ? 1 : 0;
}
