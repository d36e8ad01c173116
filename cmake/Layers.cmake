if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.22)
endif()

# The folders are layers: a file includes files of its own folder and of the
# layers its folder is declared to build on, never one above. Each layer may
# only name layers declared before it, so the rule can never hide a cycle.
#
#   layer    builds on
set(KAVOREX_LAYERS
  "params"
  "dsp"
  "voice:dsp"
  "effects:params,dsp"
  "synth:params,dsp,voice,effects"
  "io"
  "presets:params,io"
  "variation:params,dsp,voice,effects,synth,io,presets"
  "plugin:params,dsp,voice,effects,synth,io,presets,variation"
  "render:params,dsp,voice,effects,synth,io,presets,variation,plugin"
  "skin"
  "controls:params,effects,synth,skin"
  "editor:params,io,presets,synth,plugin,render,skin,controls"
  "entry:plugin,editor")

# Fails with every offending include listed when a file in a layer of root
# includes a file in a folder its layer does not build on.
function(kavorex_check_layers root)
  get_filename_component(root ${root} ABSOLUTE)
  set(declared)
  set(problems)
  foreach(entry IN LISTS KAVOREX_LAYERS)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 layer)
    set(allowed)
    list(LENGTH parts part_count)
    if(part_count GREATER 1)
      list(GET parts 1 allowed_text)
      string(REPLACE "," ";" allowed "${allowed_text}")
    endif()
    foreach(lower IN LISTS allowed)
      if(NOT lower IN_LIST declared)
        message(FATAL_ERROR "layer ${layer} builds on ${lower}, which is not declared below it")
      endif()
    endforeach()
    list(APPEND declared ${layer})

    file(GLOB sources ${root}/${layer}/*.h ${root}/${layer}/*.cpp ${root}/${layer}/*.inl)
    foreach(source IN LISTS sources)
      get_filename_component(source_dir ${source} DIRECTORY)
      file(STRINGS ${source} include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS include_lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
        # Resolved as the compiler does: beside the file first, then from the root.
        get_filename_component(target ${included} ABSOLUTE BASE_DIR ${source_dir})
        if(NOT EXISTS ${target})
          get_filename_component(target ${included} ABSOLUTE BASE_DIR ${root})
        endif()
        if(NOT EXISTS ${target})
          continue() # generated at build time (the embedded fonts), not a layer's file
        endif()
        file(RELATIVE_PATH target_path ${root} ${target})
        string(REGEX MATCH "^[^/]+" target_folder "${target_path}")
        if(target_folder STREQUAL layer OR target_folder IN_LIST allowed)
          continue()
        endif()
        file(RELATIVE_PATH source_path ${root} ${source})
        list(APPEND problems "  ${source_path} includes ${target_path}")
      endforeach()
    endforeach()
  endforeach()

  if(problems)
    string(REPLACE ";" "\n" problem_text "${problems}")
    message(FATAL_ERROR "includes that point up or sideways out of their layer (cmake/Layers.cmake):\n${problem_text}")
  endif()
endfunction()

# Script mode, for the tests: cmake -DKAVOREX_LAYER_ROOT=<folder> -P cmake/Layers.cmake
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED KAVOREX_LAYER_ROOT)
  kavorex_check_layers(${KAVOREX_LAYER_ROOT})
endif()
