# The plug-in (VST3, LV2) and the standalone program, on Debian's JUCE 7 modules.

find_package(JUCE CONFIG REQUIRED)

# Fixed forever: hosts store these codes and the URI with their projects.
set(KAVOREX_MANUFACTURER_CODE Lmbr)
set(KAVOREX_PLUGIN_CODE Kvrx)
set(KAVOREX_LV2_URI "https://lumbrane.example/plugins/kavorex")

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

file(GLOB KAVOREX_APP_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/io/*.cpp
  ${PROJECT_SOURCE_DIR}/presets/*.cpp
  ${PROJECT_SOURCE_DIR}/variation/*.cpp
  ${PROJECT_SOURCE_DIR}/plugin/*.cpp)
# The factory table is plain data, built by its own framework-free library.
list(REMOVE_ITEM KAVOREX_APP_SOURCES ${PROJECT_SOURCE_DIR}/presets/FactoryPresetTable.cpp)
target_sources(Kavorex PRIVATE ${KAVOREX_APP_SOURCES})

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
    juce::juce_audio_utils
    juce::juce_audio_processors
    juce::juce_audio_devices
    juce::juce_gui_extra
  PUBLIC
    kavorex_dsp
    kavorex_factory_table
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags)

# The skins and controls: a library of their own (cmake/Editor.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/Editor.cmake)

# Tests compile against the same configuration as the plug-in's shared code and
# link its static library, so the JUCE modules are compiled only once.
function(kavorex_use_plugin_code target)
  target_link_libraries(${target} PRIVATE Kavorex)
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Kavorex,INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Kavorex,COMPILE_DEFINITIONS>)
endfunction()
