# Runs the layer check on a tree with planted includes that point up or
# sideways, and passes only if the check fails and names each of them.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DKAVOREX_LAYER_ROOT=${FIXTURE} -P ${LAYERS}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree with planted upward includes:\n${output}")
endif()
foreach(expected
    "dsp/Basics.h includes synth/Engine.h"
    "voice/Voice.cpp includes effects/Chain.h"
    "params/Table.h includes editor/View.h")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the layer check did not report \"${expected}\":\n${output}")
  endif()
endforeach()
string(FIND "${output}" "Table.h includes params/Table.h" own_layer)
if(NOT own_layer EQUAL -1)
  message(FATAL_ERROR "the layer check refused an include of the file's own layer:\n${output}")
endif()
