# The plug-in (VST3, LV2) and the standalone program, on Debian's JUCE 7 modules.

find_package(JUCE CONFIG REQUIRED)

# Fixed forever: hosts store these codes and the URI with their projects.
set(KAVOREX_MANUFACTURER_CODE Lmbr)
set(KAVOREX_PLUGIN_CODE Kvrx)
set(KAVOREX_LV2_URI "https://lumbrane.example/plugins/kavorex")

# Kavorex is the wrappers' shared code: the entry points of entry/ on top of
# the libraries of cmake/Libraries.cmake. JUCE adds the VST3, LV2 and
# Standalone targets that link it.
juce_add_plugin(Kavorex
  PRODUCT_NAME "Kavorex"
  COMPANY_NAME "Lumbrane"
  COMPANY_WEBSITE "https://lumbrane.example"
  # A URI, as the LV2 metadata writes it inside <...>; a bare address would be
  # read as a path inside the bundle.
  COMPANY_EMAIL "mailto:support@lumbrane.example"
  DESCRIPTION "Kavorex"
  VERSION 1.0.0
  PLUGIN_MANUFACTURER_CODE ${KAVOREX_MANUFACTURER_CODE}
  PLUGIN_CODE ${KAVOREX_PLUGIN_CODE}
  IS_SYNTH TRUE
  NEEDS_MIDI_INPUT TRUE
  NEEDS_MIDI_OUTPUT FALSE
  IS_MIDI_EFFECT FALSE
  EDITOR_WANTS_KEYBOARD_FOCUS TRUE
  VST3_CATEGORIES Instrument Drum Synth
  LV2URI ${KAVOREX_LV2_URI}
  FORMATS VST3 LV2 Standalone
  COPY_PLUGIN_AFTER_BUILD FALSE)

# The JUCE configuration of every JUCE-using target: the wrappers take it from
# Kavorex, the libraries and programs through kavorex_use_juce_configuration.
target_compile_definitions(Kavorex
  PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    # The LV2 wrapper names itself from this macro, not from LV2URI: keep both equal.
    JucePlugin_LV2URI="${KAVOREX_LV2_URI}")

target_link_libraries(Kavorex
  PRIVATE
    kavorex_entry
  PUBLIC
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags)

# Hidden visibility (the top CMakeLists.txt) leaves the standard library's
# template instances exported; the bundles' version scripts keep their entry
# points alone.
foreach(bundle IN ITEMS VST3:Vst3 LV2:Lv2)
  string(REPLACE ":" ";" bundle ${bundle})
  list(GET bundle 0 format)
  list(GET bundle 1 map)
  set(map ${CMAKE_CURRENT_LIST_DIR}/${map}Exports.map)
  target_link_options(Kavorex_${format} PRIVATE LINKER:--version-script=${map})
  set_property(TARGET Kavorex_${format} APPEND PROPERTY LINK_DEPENDS ${map})
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/Libraries.cmake)

# A program or test that runs the processor without its editor.
function(kavorex_use_processor target)
  kavorex_use_juce_configuration(${target})
  target_link_libraries(${target} PRIVATE kavorex_headless)
endfunction()

# A program or test that opens the editor.
function(kavorex_use_editor target)
  kavorex_use_juce_configuration(${target})
  target_link_libraries(${target} PRIVATE kavorex_entry)
endfunction()

# The standalone program's application: the library's window, one copy per
# user (entry/StandaloneApp.cpp).
target_sources(Kavorex_Standalone PRIVATE
  ${PROJECT_SOURCE_DIR}/entry/StandaloneApp.cpp
  ${PROJECT_SOURCE_DIR}/entry/StandaloneInstance.cpp)
target_compile_definitions(Kavorex_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
