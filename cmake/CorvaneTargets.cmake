# Warnings of our own code. Every target built from our sources links this
# target privately; third-party sources compiled into the program (such as
# the ImGui backends) go into targets of their own that do not, so they are
# not held to our flags.
add_library(corvane-warnings INTERFACE)
target_compile_options(corvane-warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
  $<$<BOOL:${CORVANE_WERROR}>:-Werror>)
add_library(corvane::warnings ALIAS corvane-warnings)

# Sanitized programs link as fixed-address executables (-no-pie). As
# position-independent executables they carry millions of relative
# relocations (ASan's global descriptors, vtables, test registries) that the
# dynamic loader applies at every start: over a second per start for the
# largest test programs, and ctest starts one process per test. The compiled
# objects stay the same; only the link differs.
if(CORVANE_SANITIZE)
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
endif()

# Precompiled headers: every library and test executable of ours compiles
# the standard headers most of its sources include, tl::expected and {fmt}
# from one precompiled header (tests add GoogleTest). Each of the two is made
# once, by a target of its own that compiles nothing else, and every library
# or test executable reuses it: made per target, each took about ten seconds
# of CPU, over half the time of a small target's one batch. GCC only takes a
# precompiled header made with the same options, else it warns
# (-Winvalid-pch, an error with CORVANE_WERROR) and reads the headers
# instead; so the two makers compile with the flags their users share.
# Programs built from a single source (tools, benchmarks, fuzz targets) go
# without. CORVANE_PCH=OFF builds without any, which shows a source that
# forgot an include.
option(CORVANE_PCH "Precompile the common headers of each target" ON)
set(CORVANE_PCH_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstring> <filesystem> <functional> <limits>
  <map> <memory> <optional> <span> <string> <string_view> <unordered_map> <utility> <vector>
  <tl/expected.hpp> <fmt/format.h>)
set(CORVANE_PCH_TEST_HEADERS ${CORVANE_PCH_HEADERS} <gtest/gtest.h>)

# corvane_precompile(<target> [<maker>]): the shared precompiled header made
# by <maker>: corvane-pch for the libraries (the default), corvane-pch-tests
# for the test executables (with GoogleTest).
function(corvane_precompile target)
  set(maker corvane-pch)
  if(ARGC GREATER 1)
    set(maker ${ARGV1})
  endif()
  if(CORVANE_PCH)
    target_link_libraries(${target} PRIVATE corvane::expected fmt::fmt)
    target_precompile_headers(${target} REUSE_FROM ${maker})
  endif()
endfunction()

# Unity (jumbo) builds: each library and test executable of ours compiles
# its sources in batches, one translation unit per batch, so the project
# headers its files share are read once per batch instead of once per file
# (they take most of a source's compile time). The test command (scripts/test.sh)
# builds this way; CORVANE_UNITY=OFF compiles each source on its own, which
# is quicker when editing one file and shows a source that forgot an
# include. A source that can't share a batch (names that clash with its
# neighbours' file-local ones) says so with SKIP_UNITY_BUILD_INCLUSION.
# Batches of 32: a test source spends most of its compile time reading
# GoogleTest and our libraries' headers, which a batch reads once, so fewer,
# larger batches cost less compile time in all: about 0.6 of that of
# batches of eight for a large test program or library, sanitized. A batch
# of 32 sanitized test sources peaks at about 1.3 GB in the compiler.
# Editing one source recompiles its whole batch: CORVANE_UNITY=OFF suits that.
option(CORVANE_UNITY "Compile the sources of our libraries and test executables in batches" ON)
set(CORVANE_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per batch of a unity build")

# corvane_unity(<target>)
function(corvane_unity target)
  if(CORVANE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CORVANE_UNITY_BATCH_SIZE})
    # A batch includes its sources as headers, and GCC warns of a test
    # fixture in an anonymous namespace in a header: true of a header shared
    # by several files, not of a source file that was merely included.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# The makers of the two precompiled headers: one empty source each, with the
# options of the targets that reuse them (corvane_unity's among them).
if(CORVANE_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pch/pch_maker.cpp
    CONTENT "// Compiled only to make the precompiled header of its target.\n")
  add_library(corvane-pch OBJECT ${CMAKE_BINARY_DIR}/pch/pch_maker.cpp)
  target_link_libraries(corvane-pch PRIVATE corvane::expected fmt::fmt corvane::warnings)
  target_precompile_headers(corvane-pch PRIVATE ${CORVANE_PCH_HEADERS})
  corvane_unity(corvane-pch)
  if(CORVANE_BUILD_TESTS)
    add_library(corvane-pch-tests OBJECT ${CMAKE_BINARY_DIR}/pch/pch_maker.cpp)
    target_link_libraries(corvane-pch-tests PRIVATE corvane::expected fmt::fmt corvane::warnings
      GTest::gtest GTest::gtest_main GTest::gmock)
    target_precompile_headers(corvane-pch-tests PRIVATE ${CORVANE_PCH_TEST_HEADERS})
    corvane_unity(corvane-pch-tests)
  endif()
endif()

# corvane_library(<short> [DEPENDS targets...] [PRIVATE targets...]
#                 [TEST_DEPENDS targets...] [EXCLUDE src-subfolders...])
#
# Declares the library zph-<short> from src/**/*.cpp of the calling folder
# (libs/<short>, app/<room>) with its public headers in include/, less the
# src/ subfolders named by EXCLUDE (a library of their own in the same
# folder). DEPENDS are what its public headers include, PRIVATE what only
# its sources include. Its tests come from tests/; they may include the
# library's own src/*_internal.hpp headers and link its private
# dependencies, plus TEST_DEPENDS:
#   *_test.cpp                 need no platform: one executable zph-<short>-tests
#   *_<kind>_test.cpp          need the GPU (gl), the audio device (al),
#                              sockets (udp, tcp) or an X display (win): one
#                              executable per kind, zph-<short>-<kind>-tests,
#                              whose tests carry the kind as a label too (so
#                              `ctest -L gl` runs GPU tests and no window test)
#   other *.cpp in tests/      test support, compiled into every executable
# Every test carries the CTest label <short>. Window tests (win) each run on
# an X server of their own (cmake/run-on-own-display.sh), so they run side by
# side with every other test: none moves another's pointer or takes its keys.
function(corvane_library short)
  cmake_parse_arguments(A "" "" "DEPENDS;PRIVATE;TEST_DEPENDS;EXCLUDE" ${ARGN})
  set(target zph-${short})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/src/*.cpp)
  foreach(sub ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/src/${sub}/")
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${dir}/include PRIVATE ${dir}/src)
    target_link_libraries(${target} PUBLIC ${A_DEPENDS} PRIVATE ${A_PRIVATE} corvane::warnings)
    corvane_precompile(${target})
    corvane_unity(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${dir}/include)
    target_link_libraries(${target} INTERFACE ${A_DEPENDS})
  endif()
  corvane_tests(${short} ${target} ${dir}/tests
    INCLUDE ${dir}/src DEPENDS ${A_PRIVATE} ${A_TEST_DEPENDS})
endfunction()

# Listing a sanitized test program's tests takes seconds on a loaded
# machine: the default 5 s limit made ctest fail before a test ran.
set(CORVANE_TEST_LIST_TIMEOUT_S 60)

# Tests of a test executable per CTest entry. Every start of a sanitized
# test program costs about a quarter to half a second (the loader, the
# sanitizer's globals, static set-up) before its test runs, and most tests
# take less than that: on two cores the tests of the programs that neither
# draw nor open a window took 610 s as one process per test and 198 s as
# shards. GL executables pay more again: their tests
# share the process's one device (testing/corvane/testing/gl_device.hpp),
# and every process pays again for starting Mesa and for the shaders and
# demo data its tests make. So each executable but the window tests' (one
# display per test, see corvane_tests) runs as a few CTest entries, each a
# GoogleTest shard of about a set number of tests; every test still runs and
# reports, and a shard that fails prints the failing tests' names (ctest
# --output-on-failure). A test that needs a fresh process makes its own
# device, or goes to an executable of its own.
set(CORVANE_GL_TESTS_PER_SHARD 6)
set(CORVANE_TESTS_PER_SHARD 16)

# On a fresh build tree (no timings of ctest's own yet) these COSTs start the
# longest entries first, so that no long one is left running alone at the
# end: the program's full-size capture runs (app/CMakeLists.txt), the GL
# shards, the window tests, the other shards. The capture runs take two
# slots and would wait for the end if single-slot entries filled every slot
# before them.
set(CORVANE_COST_CAPTURE_RUN 40)
set(CORVANE_COST_GL_SHARD 30)
set(CORVANE_COST_WINDOW_TEST 20)
set(CORVANE_COST_SHARD 10)

# corvane_sharded_tests(<exe> <labels> <tests-per-shard> <cost> <sources...>)
function(corvane_sharded_tests exe labels per_shard cost)
  # Test count estimated from the sources, only to choose the shard count.
  set(count 0)
  foreach(f ${ARGN})
    file(STRINGS ${f} tests REGEX "^(TEST|TEST_F|TEST_P)\\(")
    list(LENGTH tests n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  math(EXPR shards "(${count} + ${per_shard} - 1) / ${per_shard}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    math(EXPR shown "${i} + 1")
    set(name "${exe}:shard-${shown}-of-${shards}")
    add_test(NAME ${name} COMMAND ${exe})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" COST ${cost} TIMEOUT 900
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()

# corvane_tests(<label> <target-under-test> <tests-dir>
#               [INCLUDE dirs...] [DEPENDS targets...])
function(corvane_tests label target tests_dir)
  if(NOT CORVANE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "INCLUDE;DEPENDS" ${ARGN})
  file(GLOB all_tests CONFIGURE_DEPENDS ${tests_dir}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${tests_dir}/*.cpp)
  list(FILTER support EXCLUDE REGEX "_test\\.cpp$")
  set(pure ${all_tests})
  list(FILTER pure EXCLUDE REGEX "_(gl|al|udp|tcp|win)_test\\.cpp$")
  set(platform ${all_tests})
  list(FILTER platform INCLUDE REGEX "_(gl|al|udp|tcp|win)_test\\.cpp$")

  set(defs CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
           CORVANE_DEMO_DIR="${PROJECT_SOURCE_DIR}/demo"
           CORVANE_TEST_DATA_DIR="${tests_dir}/data"
           CORVANE_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/test_output")
  if(pure)
    add_executable(${target}-tests ${pure} ${support})
    target_link_libraries(${target}-tests PRIVATE ${target} ${T_DEPENDS} corvane::warnings
      GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${target}-tests PRIVATE ${defs})
    target_include_directories(${target}-tests PRIVATE ${tests_dir} ${T_INCLUDE} ${PROJECT_SOURCE_DIR}/testing)
    corvane_precompile(${target}-tests corvane-pch-tests)
    corvane_unity(${target}-tests)
    corvane_sharded_tests(${target}-tests "${label}" ${CORVANE_TESTS_PER_SHARD} ${CORVANE_COST_SHARD} ${pure})
  endif()
  set(kinds "")
  foreach(f ${platform})
    string(REGEX MATCH "_(gl|al|udp|tcp|win)_test\\.cpp$" m ${f})
    list(APPEND kinds ${CMAKE_MATCH_1})
  endforeach()
  list(REMOVE_DUPLICATES kinds)
  foreach(kind ${kinds})
    set(exe ${target}-${kind}-tests)
    set(files ${platform})
    list(FILTER files INCLUDE REGEX "_${kind}_test\\.cpp$")
    add_executable(${exe} ${files} ${support})
    target_link_libraries(${exe} PRIVATE ${target} ${T_DEPENDS} corvane::warnings
      GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${exe} PRIVATE ${defs})
    target_include_directories(${exe} PRIVATE ${tests_dir} ${T_INCLUDE} ${PROJECT_SOURCE_DIR}/testing)
    corvane_precompile(${exe} corvane-pch-tests)
    corvane_unity(${exe})
    if(kind STREQUAL "win")
      # ctest starts the program (listing its tests and running each one)
      # through this script, which gives it a display of its own.
      set_target_properties(${exe} PROPERTIES
        CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/run-on-own-display.sh)
    endif()
    if(kind STREQUAL "gl")
      corvane_sharded_tests(${exe} "${label};${kind}" ${CORVANE_GL_TESTS_PER_SHARD} ${CORVANE_COST_GL_SHARD}
        ${files})
      continue()
    endif()
    if(NOT kind STREQUAL "win")
      corvane_sharded_tests(${exe} "${label};${kind}" ${CORVANE_TESTS_PER_SHARD} ${CORVANE_COST_SHARD} ${files})
      continue()
    endif()
    # Window tests, one process each: every one drives its own display.
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT ${CORVANE_TEST_LIST_TIMEOUT_S}
      PROPERTIES TIMEOUT 300)
    # gtest_discover_tests splits a list given as LABELS, so the labels are
    # set by a script that runs after the discovered tests exist.
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${exe}-labels.cmake)
    string(CONCAT text "foreach(t IN LISTS ${exe}_TESTS)\n"
                       "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${label};${kind}\" COST ${CORVANE_COST_WINDOW_TEST})\n"
                       "endforeach()\n")
    file(WRITE ${script} "${text}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endforeach()
endfunction()
