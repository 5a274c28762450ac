# vorlex_add_test(<target> SOURCES ... [LIBS ...] [LABELS ...] [LOCALES] [GUI])
#
# One GoogleTest executable; its tests are listed by ctest when it runs them.
# LOCALES registers every test a second time under LC_ALL=de_DE.UTF-8 (suffix
# ".de_DE"; only one label and one variable pass through discovery), for code
# whose output must not depend on the user's regional settings.
# GUI links the QApplication main and runs on the offscreen platform.
# XVFB links a main that takes the X platform when a display is there (as
# under xvfb-run), for views that need OpenGL; such a test skips itself when no
# OpenGL context can be made.
function(vorlex_add_test target)
  cmake_parse_arguments(T "LOCALES;GUI;XVFB" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(T_XVFB)
    set(T_LABELS xvfb)
  endif()
  add_executable(${target} ${T_SOURCES})
  if(T_XVFB)
    target_link_libraries(${target} PRIVATE vorlex_test_xvfb_main)
  elseif(T_GUI)
    target_link_libraries(${target} PRIVATE vorlex_test_gui_main)
  else()
    target_link_libraries(${target} PRIVATE vorlex_test_main)
  endif()
  target_link_libraries(${target} PRIVATE vorlex_test_support ${T_LIBS})

  set(labels ${T_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  # Tests on the display run one at a time: a window of one would take the
  # keyboard focus that another one types into.
  set(lock)
  if(T_XVFB)
    set(lock RESOURCE_LOCK x_display)
  endif()
  # Only the first variable of an environment list survives test discovery:
  # the mains choose the platform, and the sanitizer build compiles its
  # options in (tests/support/SanitizerDefaults.cpp).
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${labels}" ENVIRONMENT "LC_ALL=C" ${lock})
  if(T_LOCALES)
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      TEST_SUFFIX ".de_DE"
      PROPERTIES LABELS "${labels}" ENVIRONMENT "LC_ALL=de_DE.UTF-8" ${lock})
  endif()
endfunction()
