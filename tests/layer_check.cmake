# SPDX-License-Identifier: MIT
# One check of the layers: with the include paths of one library, a header of its own layer
# compiles and a header of a layer above it is not found. Run by CTest (tests/CMakeLists.txt):
#   cmake -DCXX=... -DINCLUDES=a;b -DOWN=header -DABOVE=header -DWORK=dir -P layer_check.cmake
set(flags)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()
file(MAKE_DIRECTORY ${WORK})

function(compile header result_var output_var)
  set(source ${WORK}/check.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${flags} ${source}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${out}" PARENT_SCOPE)
endfunction()

compile(${OWN} own_result own_output)
if(NOT own_result EQUAL 0)
  message(FATAL_ERROR "${OWN} should compile here:\n${own_output}")
endif()
compile(${ABOVE} above_result above_output)
if(above_result EQUAL 0)
  message(FATAL_ERROR "${ABOVE} is seen from below")
endif()
string(FIND "${above_output}" "${ABOVE}: No such file" missing)
if(missing EQUAL -1)
  message(FATAL_ERROR "${ABOVE} failed for another reason:\n${above_output}")
endif()
