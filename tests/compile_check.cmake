# SPDX-License-Identifier: MIT
# What the layer checks share: `compile(text result output)` compiles `text` as one C++ source
# with the include paths INCLUDES (a list) and the compiler CXX, in the folder WORK, and gives
# the compiler's exit code and messages.
set(flags)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()
file(MAKE_DIRECTORY ${WORK})

function(compile text result_var output_var)
  set(source ${WORK}/check.cpp)
  file(WRITE ${source} "${text}")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${flags} ${source}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${out}" PARENT_SCOPE)
endfunction()
