# The integer DSP (the parameter table, the basics, the voices, the effects and
# the engine that joins them) is one library without any framework. Two guards keep it that way: it is
# compiled without the JUCE include paths, and configuring fails as soon as one
# of its sources mentions a JUCE header or links a JUCE module.

set(KAVOREX_DSP_LAYERS params dsp voice effects synth)
set(KAVOREX_DSP_SOURCES)
foreach(layer IN LISTS KAVOREX_DSP_LAYERS)
  file(GLOB layer_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${layer}/*.cpp ${PROJECT_SOURCE_DIR}/${layer}/*.h ${PROJECT_SOURCE_DIR}/${layer}/*.inl)
  list(APPEND KAVOREX_DSP_SOURCES ${layer_sources})
endforeach()

foreach(source IN LISTS KAVOREX_DSP_SOURCES)
  file(STRINGS ${source} juce_lines REGEX "#[ \t]*include[ \t]*[<\"](juce_|JuceHeader)")
  if(juce_lines)
    message(FATAL_ERROR "${source} includes JUCE, but the DSP library must stay framework-free: ${juce_lines}")
  endif()
endforeach()

add_library(kavorex_dsp STATIC ${KAVOREX_DSP_SOURCES})
target_include_directories(kavorex_dsp PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(kavorex_dsp PRIVATE -Wall -Wextra)
find_package(Threads REQUIRED)
target_link_libraries(kavorex_dsp PUBLIC Threads::Threads)

# Checked once every target exists: nothing may give the DSP library a JUCE module.
function(kavorex_check_dsp_links)
  get_target_property(links kavorex_dsp LINK_LIBRARIES)
  get_target_property(interface_links kavorex_dsp INTERFACE_LINK_LIBRARIES)
  foreach(lib IN LISTS links interface_links)
    if(lib MATCHES "juce")
      message(FATAL_ERROR "kavorex_dsp links ${lib}; the DSP library must not depend on JUCE")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL kavorex_check_dsp_links)
