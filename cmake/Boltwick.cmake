# Options every target of the project shares.
function(boltwick_options target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  # No fast-math and no contraction: float results must match worked examples bit for bit.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -ffp-contract=off)
  if(BOLTWICK_CONTRACTS)
    target_compile_definitions(${target} PUBLIC BOLTWICK_CONTRACTS)
  endif()
  if(BOLTWICK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# boltwick_library(name SOURCES...) : a static library whose headers are included as "folder/File.h".
function(boltwick_library name)
  add_library(${name} STATIC ${ARGN})
  boltwick_options(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# boltwick_tests(name LIBS... SOURCES...) : one GoogleTest executable, each test with a time-out.
function(boltwick_tests name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  boltwick_options(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} boltwick_testing boltwick_testing_main GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60)
endfunction()

# boltwick_folder_library(name) : a library of every .cpp in the calling folder; an INTERFACE
# library while the folder holds headers only (a model library may start as events and faces).
# Sets <name>_SCOPE to PUBLIC or INTERFACE for the caller's target_link_libraries.
function(boltwick_folder_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    boltwick_library(${name} ${sources})
    set(${name}_SCOPE PUBLIC PARENT_SCOPE)
  else()
    add_library(${name} INTERFACE)
    target_compile_features(${name} INTERFACE cxx_std_20)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    set(${name}_SCOPE INTERFACE PARENT_SCOPE)
  endif()
endfunction()

# boltwick_folder_tests(name DIR dir LIBS...) : one test executable from dir/*.cpp, when it has any.
function(boltwick_folder_tests name)
  cmake_parse_arguments(T "" "DIR" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(sources)
    boltwick_tests(${name} SOURCES ${sources} LIBS ${T_LIBS})
  endif()
endfunction()
