# Every third-party dependency is found here, once, and exposed as an
# imported target. Libraries pick what they need in their own CMakeLists.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(SDL2 REQUIRED)

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)

# tl::expected, CLI11 and GLM are header-only.
find_path(TL_EXPECTED_INCLUDE_DIR tl/expected.hpp REQUIRED)
find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp REQUIRED)
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
add_library(corvane::expected INTERFACE IMPORTED)
target_include_directories(corvane::expected INTERFACE ${TL_EXPECTED_INCLUDE_DIR})
add_library(corvane::cli11 INTERFACE IMPORTED)
target_include_directories(corvane::cli11 INTERFACE ${CLI11_INCLUDE_DIR})
add_library(corvane::glm INTERFACE IMPORTED)
target_include_directories(corvane::glm INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(corvane::glm INTERFACE GLM_FORCE_DEPTH_ZERO_TO_ONE GLM_FORCE_RADIANS)

# stb: Debian ships the implementations in libstb.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(corvane::stb UNKNOWN IMPORTED)
set_target_properties(corvane::stb PROPERTIES IMPORTED_LOCATION ${STB_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${STB_INCLUDE_DIR})

# libsquish's pkg-config file is broken on Debian 12: find it by hand.
find_path(SQUISH_INCLUDE_DIR squish.h REQUIRED)
find_library(SQUISH_LIBRARY squish REQUIRED)
add_library(corvane::squish UNKNOWN IMPORTED)
set_target_properties(corvane::squish PROPERTIES IMPORTED_LOCATION ${SQUISH_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${SQUISH_INCLUDE_DIR})

# giflib has no pkg-config file.
find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
find_library(GIF_LIBRARY gif REQUIRED)
add_library(corvane::gif UNKNOWN IMPORTED)
set_target_properties(corvane::gif PROPERTIES IMPORTED_LOCATION ${GIF_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${GIF_INCLUDE_DIR})

# Dear ImGui 1.86: the core is a static library; the backends are compiled
# into the application from the sources shipped with the package.
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
find_library(IMGUI_LIBRARY imgui REQUIRED)
add_library(corvane::imgui UNKNOWN IMPORTED)
set_target_properties(corvane::imgui PROPERTIES IMPORTED_LOCATION ${IMGUI_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${IMGUI_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES corvane::stb)
set(CORVANE_IMGUI_BACKENDS_DIR /usr/share/doc/libimgui-dev/examples/backends)

if(CORVANE_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(CORVANE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
