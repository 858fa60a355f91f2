# Replays each fuzz target's committed corpus through its entry function with a plain driver
# (no libFuzzer), under whatever sanitizers the build uses: in the dev preset that is ASan and
# UBSan, so CI catches a regression on any corpus input. One CTest test per target.
include(${CMAKE_CURRENT_LIST_DIR}/Targets.cmake)

foreach(name ${BOLTWICK_FUZZ_TARGETS})
  set(replay fuzz_replay_${name})
  add_executable(${replay} ${CMAKE_CURRENT_LIST_DIR}/${BOLTWICK_FUZZ_SOURCE_${name}}
                           ${CMAKE_CURRENT_LIST_DIR}/ReplayMain.cpp)
  boltwick_options(${replay})
  target_link_libraries(${replay} PRIVATE ${BOLTWICK_FUZZ_LIBS_${name}})
  add_test(NAME FuzzReplay.${name} COMMAND ${replay} ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
  set_tests_properties(FuzzReplay.${name} PROPERTIES TIMEOUT 60)
endforeach()
