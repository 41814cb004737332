# Writes the GLSL files of this folder into one C++ source as raw string
# literals, so the shader text is built into the program.
#   cmake -DSHADER_DIR=<dir> -DOUTPUT=<file.cpp> -P embed_shaders.cmake
set(parts
  common  common.glsl
  vs_main vs_main.vert
  fs_main fs_main.frag
  vs_shadow vs_shadow.vert
  vs_shadow_far vs_shadow_far.vert
  fs_unlit fs_unlit.frag
  fs_glow fs_glow.frag
  vs_sky vs_sky.vert
  fs_sky fs_sky.frag
  vs_ui vs_ui.vert
  fs_ui fs_ui.frag)

set(body "// Generated from libs/render/shaders by embed_shaders.cmake. Do not edit.\n")
string(APPEND body "#include \"corvane/render/shader_sources.hpp\"\n\nnamespace corvane {\n\nnamespace {\n\n")
set(fields "")
list(LENGTH parts n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET parts ${i} name)
  list(GET parts ${j} file)
  file(READ "${SHADER_DIR}/${file}" text)
  string(FIND "${text}" ")glsl\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds the literal's closing delimiter")
  endif()
  string(APPEND body "constexpr const char k_${name}[] = R\"glsl(${text})glsl\";\n\n")
  string(APPEND fields "    k_${name},\n")
endforeach()
string(APPEND body "}  // namespace\n\nconst ShaderSources& builtin_shader_sources() {\n")
string(APPEND body "    static const ShaderSources sources{\n${fields}    };\n    return sources;\n}\n\n}  // namespace corvane\n")

file(WRITE "${OUTPUT}" "${body}")
