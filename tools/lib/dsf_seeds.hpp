#pragma once
// Small DSF tiles that together use every part of the format: the seed
// corpus of the DSF fuzz target.
#include <string>
#include <vector>

#include "dsf_writer.hpp"

namespace corvane::tools {

struct NamedBytes {
    std::string name;
    Bytes bytes;
};

std::vector<NamedBytes> dsf_fuzz_seeds();

}  // namespace corvane::tools
