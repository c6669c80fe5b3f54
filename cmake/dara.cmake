# dara_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1 l2])
# One GoogleTest executable per call, registered with CTest test by test.
include(GoogleTest)
function(dara_add_test name)
  # PREFIX names the executable's tests "PREFIX<suite>.<test>", so a run can select them by name.
  cmake_parse_arguments(T "" "PREFIX" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set(labels "")
  if(T_LABELS)
    set(labels LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "${T_PREFIX}"
    # One variable: a list here reaches the generated script as separate words, which took the
    # properties after it (the labels) apart.
    PROPERTIES ENVIRONMENT "DARA4_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${labels})
endfunction()
