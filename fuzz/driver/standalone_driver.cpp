// A small stand-in for libFuzzer's main, used when the fuzz targets are built
// with g++. It replays every seed file named on the command line (files, or
// every file inside a named folder), then feeds the target a fixed number of
// deterministic mutations of those seeds: byte flips, truncations, inserted
// and deleted runs, repeated blocks and large little-endian counts. The same
// command line always runs the same inputs, so a failure found by the test
// suite can be reproduced.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

struct Rng {
    std::uint64_t s = 0x9e3779b97f4a7c15ULL;
    std::uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
};

std::vector<std::uint8_t> read_file(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void mutate(std::vector<std::uint8_t>& d, Rng& rng) {
    const int rounds = 1 + static_cast<int>(rng.below(4));
    for (int r = 0; r < rounds; ++r) {
        switch (rng.below(7)) {
        case 0:  // flip one byte
            if (!d.empty()) d[rng.below(d.size())] ^= static_cast<std::uint8_t>(1u << rng.below(8));
            break;
        case 1:  // truncate
            if (!d.empty()) d.resize(rng.below(d.size()));
            break;
        case 2: {  // insert random bytes
            std::size_t at = rng.below(d.size() + 1), n = 1 + rng.below(16);
            std::vector<std::uint8_t> ins(n);
            for (auto& b : ins) b = static_cast<std::uint8_t>(rng.next());
            d.insert(d.begin() + static_cast<std::ptrdiff_t>(at), ins.begin(), ins.end());
            break;
        }
        case 3:  // delete a run
            if (!d.empty()) {
                std::size_t at = rng.below(d.size());
                std::size_t n = std::min(d.size() - at, 1 + rng.below(32));
                d.erase(d.begin() + static_cast<std::ptrdiff_t>(at), d.begin() + static_cast<std::ptrdiff_t>(at + n));
            }
            break;
        case 4:  // duplicate a block
            if (!d.empty() && d.size() < (1u << 20)) {
                std::size_t at = rng.below(d.size());
                std::size_t n = std::min(d.size() - at, 1 + rng.below(64));
                std::vector<std::uint8_t> blk(d.begin() + static_cast<std::ptrdiff_t>(at),
                                              d.begin() + static_cast<std::ptrdiff_t>(at + n));
                d.insert(d.begin() + static_cast<std::ptrdiff_t>(rng.below(d.size() + 1)), blk.begin(), blk.end());
            }
            break;
        case 5:  // write a large or extreme 32-bit count
            if (d.size() >= 4) {
                static const std::uint32_t extremes[] = {0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu, 0x10000u};
                std::uint32_t v = extremes[rng.below(std::size(extremes))];
                std::size_t at = rng.below(d.size() - 3);
                std::memcpy(d.data() + at, &v, 4);
            }
            break;
        default:  // overwrite a byte with an interesting text byte
            if (!d.empty()) {
                static const char interesting[] = "\r\n \t0-+.e9#[]/\xff\x80";
                d[rng.below(d.size())] = static_cast<std::uint8_t>(interesting[rng.below(sizeof interesting - 1)]);
            }
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    long iterations = 1000;
    std::vector<std::vector<std::uint8_t>> seeds;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--iterations=", 0) == 0) {
            iterations = std::strtol(a.c_str() + 13, nullptr, 10);
            continue;
        }
        std::filesystem::path p(a);
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            std::vector<std::filesystem::path> files;
            for (const auto& e : std::filesystem::directory_iterator(p, ec))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files) seeds.push_back(read_file(f));
        } else if (std::filesystem::is_regular_file(p, ec)) {
            seeds.push_back(read_file(p));
        }
    }
    if (seeds.empty()) seeds.emplace_back();
    for (const auto& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
    Rng rng;
    for (long i = 0; i < iterations; ++i) {
        std::vector<std::uint8_t> d = seeds[rng.below(seeds.size())];
        mutate(d, rng);
        LLVMFuzzerTestOneInput(d.data(), d.size());
    }
    std::printf("ran %zu seeds and %ld mutations\n", seeds.size(), iterations);
    return 0;
}
