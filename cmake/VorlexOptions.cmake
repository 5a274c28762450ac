# Compiler settings shared by every target of the project.
#
# Results depend on single-precision arithmetic being done as written, so no
# contraction into fused multiply-adds and no fast-math, whatever the build type.

add_library(vorlex_options INTERFACE)
target_compile_options(vorlex_options INTERFACE
  -Wall -Wextra
  -ffp-contract=off
  -fno-fast-math
)
target_compile_definitions(vorlex_options INTERFACE
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
)

if(VORLEX_SANITIZE)
  set(_vorlex_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(vorlex_options INTERFACE ${_vorlex_san})
  target_link_options(vorlex_options INTERFACE ${_vorlex_san})
  # Bounds checks of the standard containers catch what the sanitizers cannot see.
  target_compile_definitions(vorlex_options INTERFACE _GLIBCXX_ASSERTIONS)
endif()

if(VORLEX_FUZZ)
  # Coverage for the fuzzer in every library it reaches.
  target_compile_options(vorlex_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Sources that only write text or convert it character by character: they
# compare with their own formats or with single characters, which coverage
# alone finds, so tracing their comparisons tells the fuzzers nothing and cost
# the targets that report what they read a third of their time. Their code is
# still covered. A source that parses outside text keeps its tracing, however
# simple its comparisons look: they are how a fuzzer finds its way in.
function(vorlex_untraced_comparisons)
  if(VORLEX_FUZZ)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
  endif()
endfunction()

# A core library: QtCore only, never widgets (checked by linking nothing else).
function(vorlex_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC vorlex_options Qt6::Core)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A forms library: the widgets of one subsystem, over its core library.
function(vorlex_forms_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC vorlex_options Qt6::Core Qt6::Gui Qt6::Widgets)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
