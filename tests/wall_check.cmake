# SPDX-License-Identifier: MIT
# The wall of one library (cmake/layer_wall.cmake): with its include paths, every header of its
# folder compiles, and not one of the outside libraries' headers does. Run by CTest:
#   cmake -DCXX=... -DINCLUDES=a;b -DSRC=src -DFOLDER=game/state -DWORK=dir -P wall_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/compile_check.cmake)

file(GLOB headers RELATIVE ${SRC} ${SRC}/${FOLDER}/*.h)
set(all "")
foreach(header IN LISTS headers)
  string(APPEND all "#include \"${header}\"\n")
endforeach()
compile("${all}" own_result own_output)
if(NOT own_result EQUAL 0)
  message(FATAL_ERROR "the headers of ${FOLDER} should compile here:\n${own_output}")
endif()

foreach(outside IN ITEMS nlohmann/json.hpp nlohmann/json_fwd.hpp png.h toml++/toml.h SDL2/SDL.h)
  compile("#include <${outside}>\n" result output)
  if(result EQUAL 0)
    message(FATAL_ERROR "${outside} is seen from ${FOLDER}")
  endif()
  string(FIND "${output}" "this layer may not include it" walled)
  if(walled EQUAL -1)
    message(FATAL_ERROR "${outside} failed from ${FOLDER} for another reason:\n${output}")
  endif()
endforeach()
