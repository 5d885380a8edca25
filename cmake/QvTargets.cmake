# qv_library(<target> [DEPS <libs...>])
# Builds one library target from every source file of the calling folder.
# A folder without sources yet becomes an interface target, so the layering
# stays visible before the folder has code.
function(qv_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB _hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(_srcs)
    add_library(${target} STATIC ${_srcs} ${_hdrs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# qv_tests(<folder-name> <libs...>)
# One GoogleTest executable from every *.cpp of the calling test folder,
# registered with CTest test by test. Tests run headless and each process
# gets a fresh QUORVEL_ROOT from the shared test main.
function(qv_tests name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  set(_exe qv_${name}_tests)
  add_executable(${_exe} ${_srcs})
  target_link_libraries(${_exe} PRIVATE ${ARGN} qv_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(${_exe} PRIVATE
    QV_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${_exe}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
