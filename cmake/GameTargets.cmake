# Helpers that give every target of ours the same warnings and layout rules.

set(GAME_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
# g++ 12's optimiser reports false -Wrestrict and -Wmaybe-uninitialized
# inside libstdc++'s std::string and std::optional at -O2 and above (GCC bugs
# 105329 and 105562); they say nothing about our code, so they are off.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND GAME_WARNINGS -Wno-restrict -Wno-maybe-uninitialized)
endif()

# game_library(NAME FOLDER DEPS...) builds one library from every .cpp under
# src/FOLDER. Globbing keeps adding a file a one-step change; CONFIGURE_DEPENDS
# makes a new file trigger a re-configure.
function(game_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${GAME_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# Every test program sees the case-name helper first, so a parameterised
# case with a `name` member is listed by it (tests/support/case_name.h).
set(GAME_TEST_PRELUDE -include ${CMAKE_SOURCE_DIR}/tests/support/case_name.h)

# game_test(NAME FOLDER LIBS...) builds one test program from every
# *_test.cpp under tests/FOLDER and registers each test case with CTest.
function(game_test name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${GAME_WARNINGS} ${GAME_TEST_PRELUDE})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    GAME_CONTENT_DIR="${GAME_CONTENT_DIR}"
    GAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
