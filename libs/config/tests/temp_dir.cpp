/*
 * Writes and reads whole test files in binary mode, so line ends and odd bytes stay exactly as
 * given.
 */
#include "temp_dir.hpp"

#include <fstream>
#include <sstream>

namespace corvane::test {

void write_text(const std::filesystem::path& p, std::string_view text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string read_text(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    // A file that did not open gives nothing here.
    s << f.rdbuf();
    return s.str();
}

}  // namespace corvane::test
