# The editor, its controls and its skins (editor/, controls/, skin/): JUCE code in a static
# library of its own, linked by the plug-in. It is compiled with the plug-in's
# JUCE configuration (include paths and module definitions) but not with the
# JUCE module sources: those are compiled once, into the Kavorex library, which
# also resolves the editor's JUCE symbols at link time.

add_subdirectory(${PROJECT_SOURCE_DIR}/resources ${CMAKE_BINARY_DIR}/resources)

# Offline rendering (render/): the render tool's code and the editor's
# drag-out of a hit, built the same way as the editor, below it.
file(GLOB KAVOREX_RENDER_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/render/*.cpp)
add_library(kavorex_render STATIC ${KAVOREX_RENDER_SOURCES})
target_include_directories(kavorex_render
  PRIVATE $<TARGET_PROPERTY:Kavorex,INCLUDE_DIRECTORIES>
  PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/render)
target_compile_definitions(kavorex_render PRIVATE $<TARGET_PROPERTY:Kavorex,COMPILE_DEFINITIONS>)
target_link_libraries(kavorex_render
  PRIVATE
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags
  INTERFACE
    Kavorex)

file(GLOB KAVOREX_EDITOR_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/skin/*.cpp
  ${PROJECT_SOURCE_DIR}/controls/*.cpp
  ${PROJECT_SOURCE_DIR}/editor/*.cpp)
add_library(kavorex_editor STATIC ${KAVOREX_EDITOR_SOURCES})
target_include_directories(kavorex_editor PRIVATE $<TARGET_PROPERTY:Kavorex,INCLUDE_DIRECTORIES>)
target_compile_definitions(kavorex_editor PRIVATE $<TARGET_PROPERTY:Kavorex,COMPILE_DEFINITIONS>)
target_link_libraries(kavorex_editor
  PRIVATE
    kavorex_fonts
    kavorex_render
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags
  # Static libraries may depend on each other in a cycle: the linker is given
  # Kavorex again after kavorex_editor, so the JUCE code the editor calls is found.
  INTERFACE
    Kavorex)

target_link_libraries(Kavorex PRIVATE kavorex_editor)

# The plug-in, the editor and the renderer call into each other as static
# libraries; the linker is given the cycle three times so every call is found.
set_property(TARGET Kavorex kavorex_editor kavorex_render PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
