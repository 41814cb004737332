#pragma once
// Header-only images of the executable formats the plug-in classifier tells
// apart: each is a bare file header with no code, no sections and no load
// commands, so nothing in them could run. They make the demo's sample
// plug-in, test fixtures and the plug-in scan's fuzz seeds.
//
//   PE x86-64      DOS header ("MZ", e_lfanew 0x40), "PE\0\0", COFF header
//                  (machine 0x8664, 0 sections, no optional header)   88 bytes
//   ELF64 x86-64   ELF header of a shared object, no program or
//                  section headers                                    64 bytes
//   Mach-O 64      mach_header_64 of a bundle, 0 load commands        32 bytes
//   Mach-O 32      mach_header of an i386 bundle, 0 load commands     28 bytes
//   universal      CA FE BA BE and nfat_arch 0 (big-endian)            8 bytes
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsf_seeds.hpp"
#include "dsf_writer.hpp"

namespace corvane::tools {

// Offsets of header counts that a reader might trust, for tests that set
// them to absurd values.
inline constexpr std::size_t kPeLfanewOffset = 0x3C;       // u32
inline constexpr std::size_t kElf64ShnumOffset = 60;       // u16
inline constexpr std::size_t kUniversalNfatArchOffset = 4;  // u32, big-endian

// Mach-O CPU types.
inline constexpr std::uint32_t kMachCpuX86_64 = 0x01000007u;
inline constexpr std::uint32_t kMachCpuArm64 = 0x0100000Cu;

Bytes pe_x86_64_stub();
Bytes elf64_x86_64_stub();
Bytes macho64_stub(std::uint32_t cpu_type);
Bytes macho32_i386_stub();
Bytes universal_empty_stub();

// The demo's sample plug-in, one stub per platform folder, with paths
// relative to "Resources/plugins":
// "Corvane Sample/<lin_x64|mac_arm64|mac_x64|win_x64>/corvane_sample.zph".
std::vector<NamedBytes> demo_plugin_files();

// The seed corpus of the plug-in scan's fuzz target: every stub, a registry
// list, a script with declarations and a plug-in path.
std::vector<NamedBytes> plugin_scan_fuzz_seeds();

}  // namespace corvane::tools
