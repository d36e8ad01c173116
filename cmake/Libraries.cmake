# The libraries above the DSP, each linking only the ones below it:
#
#   kavorex_dsp, kavorex_factory_table   framework-free (cmake/DspLibrary.cmake, tools/)
#   kavorex_juce      the JUCE modules, compiled once with the plug-in's configuration
#   kavorex_app       io/, presets/, variation/, plugin/: the processor
#   kavorex_render    render/: offline rendering
#   kavorex_editor    skin/, controls/, editor/ (with the embedded fonts)
#   kavorex_entry     entry/PluginEntry.cpp: createPluginFilter and createEditor;
#                     in Kavorex, which the VST3, LV2 and Standalone wrappers
#                     link, and in the programs and tests that open the editor
#   kavorex_headless  entry/HeadlessEntry.cpp: createEditor without an editor,
#                     for the render tool and the tests that need none
#
# Every JUCE-using source is compiled with the configuration JUCE gives the
# plug-in's shared code (module definitions, include paths, the plug-in's
# identity), so that all of them see the same JUCE.

function(kavorex_use_juce_configuration target)
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Kavorex,INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Kavorex,COMPILE_DEFINITIONS>)
endfunction()

# The modules the plug-in uses, with the ones they build on. Their sources are
# compiled into this library alone; the libraries above see only their headers
# and definitions.
set(KAVOREX_JUCE_MODULES
  juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
  juce_audio_basics juce_audio_formats juce_audio_devices juce_audio_processors juce_audio_utils)
add_library(kavorex_juce STATIC)
kavorex_use_juce_configuration(kavorex_juce)
target_link_libraries(kavorex_juce
  PRIVATE
    juce::juce_audio_utils
    juce::juce_audio_processors
    juce::juce_audio_devices
    juce::juce_gui_extra
    # Debian's JUCE reads images through the system's libpng and libjpeg;
    # juce_add_plugin links them to Kavorex, but the code that needs them is here.
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS
    juce::juce_recommended_warning_flags
  PUBLIC
    juce::juce_recommended_config_flags)
foreach(module IN LISTS KAVOREX_JUCE_MODULES)
  target_include_directories(kavorex_juce INTERFACE $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(kavorex_juce INTERFACE $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

# One JUCE library of the house's own: compiled with the plug-in's
# configuration and JUCE's warnings, which its users take on too.
function(kavorex_add_juce_library name)
  add_library(${name} STATIC ${ARGN})
  kavorex_use_juce_configuration(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC juce::juce_recommended_warning_flags)
endfunction()

file(GLOB KAVOREX_APP_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/io/*.cpp
  ${PROJECT_SOURCE_DIR}/presets/*.cpp
  ${PROJECT_SOURCE_DIR}/variation/*.cpp
  ${PROJECT_SOURCE_DIR}/plugin/*.cpp)
# The factory table is plain data, built by its own framework-free library.
list(REMOVE_ITEM KAVOREX_APP_SOURCES ${PROJECT_SOURCE_DIR}/presets/FactoryPresetTable.cpp)
kavorex_add_juce_library(kavorex_app ${KAVOREX_APP_SOURCES})
target_link_libraries(kavorex_app PUBLIC kavorex_dsp kavorex_factory_table kavorex_juce)

file(GLOB KAVOREX_RENDER_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/render/*.cpp)
kavorex_add_juce_library(kavorex_render ${KAVOREX_RENDER_SOURCES})
target_link_libraries(kavorex_render PUBLIC kavorex_app)

add_subdirectory(${PROJECT_SOURCE_DIR}/resources ${CMAKE_BINARY_DIR}/resources)
file(GLOB KAVOREX_EDITOR_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/skin/*.cpp
  ${PROJECT_SOURCE_DIR}/controls/*.cpp
  ${PROJECT_SOURCE_DIR}/editor/*.cpp)
kavorex_add_juce_library(kavorex_editor ${KAVOREX_EDITOR_SOURCES})
target_link_libraries(kavorex_editor PRIVATE kavorex_fonts PUBLIC kavorex_render)

# The two definitions of createEditor are object libraries: their objects are
# always part of the program, so the processor's own library can come first.
add_library(kavorex_entry OBJECT ${PROJECT_SOURCE_DIR}/entry/PluginEntry.cpp)
kavorex_use_juce_configuration(kavorex_entry)
target_link_libraries(kavorex_entry PUBLIC kavorex_editor)
add_library(kavorex_headless OBJECT ${PROJECT_SOURCE_DIR}/entry/HeadlessEntry.cpp)
kavorex_use_juce_configuration(kavorex_headless)
target_link_libraries(kavorex_headless PUBLIC kavorex_app)
