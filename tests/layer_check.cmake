# SPDX-License-Identifier: MIT
# One check of the layers: with the include paths of one library, a header of its own layer
# compiles and a header of a layer above it is not found. Run by CTest (tests/CMakeLists.txt):
#   cmake -DCXX=... -DINCLUDES=a;b -DOWN=header -DABOVE=header -DWORK=dir -P layer_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/compile_check.cmake)

compile("#include \"${OWN}\"\n" own_result own_output)
if(NOT own_result EQUAL 0)
  message(FATAL_ERROR "${OWN} should compile here:\n${own_output}")
endif()
compile("#include \"${ABOVE}\"\n" above_result above_output)
if(above_result EQUAL 0)
  message(FATAL_ERROR "${ABOVE} is seen from below")
endif()
string(FIND "${above_output}" "${ABOVE}: No such file" missing)
if(missing EQUAL -1)
  message(FATAL_ERROR "${ABOVE} failed for another reason:\n${above_output}")
endif()
