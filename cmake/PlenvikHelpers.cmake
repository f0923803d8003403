# The Qt code generator of a target runs again when the target's list of
# files changes. A tree configured before a new Q_OBJECT header arrived would
# otherwise link without that header's generated code (missing vtables): the
# generator's recorded dependencies name only the files it saw last time.
# Removing its stamp at configure time (the globs re-run configure when files
# come or go) makes the next build run it.
function(plenvik_autogen_follows_sources target)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  list(JOIN ARGN "\n" content)
  set(old_content "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old_content)
  endif()
  if(NOT old_content STREQUAL content)
    file(WRITE ${list_file} "${content}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# Precompiled headers: most of a source's compile time went into parsing the
# same Qt (and test framework) headers again. Each library or test program
# compiles one header set once, the widest its links allow: a library
# without the widget library must not see its headers.
option(PLENVIK_PCH "Compile the common headers once per target" ON)
function(plenvik_pch_tier out)
  set(tier core)
  foreach(link IN LISTS ARGN)
    set(link_tier "")
    if(link STREQUAL "Qt6::Widgets")
      set(link_tier widgets)
    elseif(link STREQUAL "Qt6::Gui")
      set(link_tier gui)
    elseif(TARGET ${link})
      get_target_property(link_tier ${link} PLENVIK_PCH_TIER)
    endif()
    if(link_tier STREQUAL "widgets")
      set(tier widgets)
    elseif(link_tier STREQUAL "gui" AND tier STREQUAL "core")
      set(tier gui)
    endif()
  endforeach()
  set(${out} ${tier} PARENT_SCOPE)
endfunction()

function(plenvik_use_pch target tier)
  set_target_properties(${target} PROPERTIES PLENVIK_PCH_TIER ${tier})
  if(PLENVIK_PCH)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${tier}.h)
    # Without the time stamp a compiler cache can reuse the header it built.
    target_compile_options(${target} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
  endif()
endfunction()

# One library per source folder: the folder's sources are globbed so that a new
# file needs no edit here, and the link list is the folder's allowed dependencies.
function(plenvik_library target)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${target} STATIC ${sources})
  plenvik_autogen_follows_sources(${target} ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  plenvik_pch_tier(tier ${ARG_LINKS})
  plenvik_use_pch(${target} ${tier})
  if(PLENVIK_BUILD_FUZZ AND NOT PLENVIK_FUZZ_LINKMAIN)
    # The readers under test live here, not in the fuzz targets' few lines:
    # without coverage hooks in the library the fuzzer is blind to every
    # branch it takes. Whatever links the library (tests, the programs) gets
    # the hooks' runtime but not libFuzzer's main.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    target_link_options(${target} INTERFACE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# One test program per test folder, every *_test.cpp of the folder in it.
# CTest runs each program once: a process of its own per test case spent
# more time starting the sanitized program and Qt than running the cases.
option(PLENVIK_TEST_EACH_CASE "Make every test case a CTest test of its own" OFF)
function(plenvik_test_folder target)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources})
  plenvik_autogen_follows_sources(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} plenvik_testsupport GTest::gtest GTest::gmock)
  target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/qtprinters.h)
  plenvik_use_pch(${target} tests)
  target_compile_definitions(${target} PRIVATE
    PLENVIK_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/../shared/fixtures"
    PLENVIK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  if(PLENVIK_TEST_EACH_CASE)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  else()
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
  endif()
endfunction()

# libFuzzer target; with PLENVIK_FUZZ_LINKMAIN a plain main replays the given
# files instead, so a crash reproduces in a debugger without libFuzzer.
# MAX_LEN is the largest input in bytes the fuzzer tries (64 KB when not
# given): large enough for the faults that only a long input reaches.
function(plenvik_fuzz target source)
  cmake_parse_arguments(ARG "" "MAX_LEN" "LINKS" ${ARGN})
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 65536)
  endif()
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS})
  if(PLENVIK_FUZZ_LINKMAIN)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/replaymain.cpp)
  else()
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    if(PLENVIK_BUILD_TESTS)
      # New inputs go to a scratch folder in the build tree; the seed corpus
      # in the source tree is only read.
      set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${target})
      set(scratch ${CMAKE_BINARY_DIR}/fuzz-scratch/${target})
      file(MAKE_DIRECTORY ${scratch})
      add_test(NAME fuzz.${target}
        COMMAND $<TARGET_FILE:${target}> -max_total_time=${PLENVIK_FUZZ_SECONDS}
                -max_len=${ARG_MAX_LEN} -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 ${scratch} ${corpus})
      set_tests_properties(fuzz.${target} PROPERTIES LABELS fuzz TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
  endif()
endfunction()

# A Google Benchmark program.
function(plenvik_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
