# Checks which headers each room of the tree may include; run as a test:
#   cmake -DTOP=<source dir> -P cmake/CheckLayout.cmake
# Fails listing every include that breaks a rule:
#   - libs/panel includes no GL, EGL or epoxy header and of the GPU room
#     only the image files and the misuse check, nothing of the renderer;
#   - libs/gpu includes nothing of the renderer, the panel or the program;
#   - no library under libs/ includes the program (app core, ui, capture);
#   - app/core includes nothing of app/ui or app/capture, app/ui nothing of
#     app/capture.
cmake_minimum_required(VERSION 3.25)

set(violations "")

# check_room(<folder> <forbidden include regex>)
function(check_room folder forbidden)
  file(GLOB_RECURSE files "${TOP}/${folder}/*.cpp" "${TOP}/${folder}/*.hpp" "${TOP}/${folder}/*.h")
  foreach(f ${files})
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "${forbidden}")
        file(RELATIVE_PATH rel "${TOP}" "${f}")
        list(APPEND violations "${rel}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

set(program "[\"<]corvane/(app|ui|capture)/")
check_room(libs/panel "[\"<](epoxy|EGL|GL|GLES[0-9]*|KHR)/|[\"<]corvane/gpu/(gl_|gpu_|readback|mat4)|[\"<]corvane/render/")
check_room(libs/gpu "[\"<]corvane/(render|panel)/")
check_room(libs "${program}")
check_room(app/core "[\"<]corvane/(ui|capture)/")
check_room(app/ui "[\"<]corvane/capture/")

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes across the layout's rules:\n  ${text}")
endif()
message(STATUS "layout include rules hold")
