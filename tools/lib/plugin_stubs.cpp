#include "plugin_stubs.hpp"

#include <string>
#include <string_view>

#include "corvane/formats/binary.hpp"

namespace corvane::tools {

namespace {

// The program's little-endian writer (tools::ByteWriter is the DSF one).
using Writer = ::corvane::ByteWriter;

constexpr std::uint32_t kMachO64Magic = 0xFEEDFACFu;
constexpr std::uint32_t kMachO32Magic = 0xFEEDFACEu;
constexpr std::uint32_t kMachCpuI386 = 7u;
constexpr std::uint32_t kMachSubtypeAll = 3u;      // x86 and x86_64 "all"
constexpr std::uint32_t kMachSubtypeArm64All = 0u;
constexpr std::uint32_t kMachBundle = 8u;          // MH_BUNDLE

constexpr std::size_t kDosHeaderBytes = 64;
constexpr std::uint8_t kUniversalHeader[] = {0xCA, 0xFE, 0xBA, 0xBE, 0x00, 0x00, 0x00, 0x00};

}  // namespace

Bytes pe_x86_64_stub() {
    Writer w;
    // DOS header: "MZ", zeros, e_lfanew pointing just past it.
    w.raw("MZ").zeros(kPeLfanewOffset - 2);
    w.u32(static_cast<std::uint32_t>(kDosHeaderBytes));
    // PE signature and COFF file header.
    w.raw(std::string_view("PE\0\0", 4));
    w.u16(0x8664);  // machine: x86-64
    w.u16(0);       // number of sections
    w.u32(0);       // time stamp
    w.u32(0);       // symbol table
    w.u32(0);       // number of symbols
    w.u16(0);       // size of the optional header
    w.u16(0x2022);  // executable image, large address aware, DLL
    return w.take();
}

Bytes elf64_x86_64_stub() {
    Writer w;
    w.u8(0x7F).raw("ELF");
    w.u8(2);  // 64-bit
    w.u8(1);  // little-endian
    w.u8(1);  // ident version
    w.zeros(9);  // OS ABI and padding of the 16-byte ident
    w.u16(3);     // e_type: shared object
    w.u16(0x3E);  // e_machine: x86-64
    w.u32(1);     // e_version
    w.write<std::uint64_t>(0);  // e_entry
    w.write<std::uint64_t>(0);  // e_phoff
    w.write<std::uint64_t>(0);  // e_shoff
    w.u32(0);     // e_flags
    w.u16(64);    // e_ehsize
    w.u16(56);    // e_phentsize
    w.u16(0);     // e_phnum
    w.u16(64);    // e_shentsize
    w.u16(0);     // e_shnum
    w.u16(0);     // e_shstrndx
    return w.take();
}

Bytes macho64_stub(std::uint32_t cpu_type) {
    Writer w;
    w.u32(kMachO64Magic);
    w.u32(cpu_type);
    w.u32(cpu_type == kMachCpuArm64 ? kMachSubtypeArm64All : kMachSubtypeAll);
    w.u32(kMachBundle);
    w.u32(0);  // load commands
    w.u32(0);  // size of the load commands
    w.u32(0);  // flags
    w.u32(0);  // reserved
    return w.take();
}

Bytes macho32_i386_stub() {
    Writer w;
    w.u32(kMachO32Magic);
    w.u32(kMachCpuI386);
    w.u32(kMachSubtypeAll);
    w.u32(kMachBundle);
    w.u32(0);  // load commands
    w.u32(0);  // size of the load commands
    w.u32(0);  // flags
    return w.take();
}

Bytes universal_empty_stub() {
    // Both words big-endian: the magic CA FE BA BE, then nfat_arch 0.
    Writer w;
    for (const std::uint8_t b : kUniversalHeader) w.u8(b);
    return w.take();
}

std::vector<NamedBytes> demo_plugin_files() {
    const std::string folder = "Corvane Sample/";
    const std::string file = "/corvane_sample.zph";
    return {
        {folder + "lin_x64" + file, elf64_x86_64_stub()},
        {folder + "mac_arm64" + file, macho64_stub(kMachCpuArm64)},
        {folder + "mac_x64" + file, macho64_stub(kMachCpuX86_64)},
        {folder + "win_x64" + file, pe_x86_64_stub()},
    };
}

std::vector<NamedBytes> plugin_scan_fuzz_seeds() {
    return {
        {"pe_x86_64.zph", pe_x86_64_stub()},
        {"elf64_x86_64.zph", elf64_x86_64_stub()},
        {"macho64_x86_64.zph", macho64_stub(kMachCpuX86_64)},
        {"macho64_arm64.zph", macho64_stub(kMachCpuArm64)},
        {"macho32_i386.zph", macho32_i386_stub()},
        {"universal_empty.zph", universal_empty_stub()},
        {"registry.txt",
         text_bytes("2 corvane registry\r\n"
                    "sim/cockpit2/controls/flap_ratio\tfloat\ty\tratio\n"
                    "  sim/flightmodel/position/indicated_airspeed float n kias\n"
                    "# sim/commented/out\n"
                    "corvane/g430n1/page int n\n"
                    "sim/\xE3\x80\x80name\xC2\xA0tail\n")},
        {"script.lua",
         text_bytes("local warn = create_dataref(\"corvane/test/warn\", \"number\")\n"
                    "-- create_dataref(\"corvane/test/commented\", \"number\")\n"
                    "create_command(\"corvane/test/cmd\", \"Test\", handler)\n"
                    "create_dataref(\"\", \"number\")\n")},
        {"path.txt", text_bytes("Resources/plugins/Corvane Sample/win_x64/corvane_sample.zph")},
    };
}

}  // namespace corvane::tools
