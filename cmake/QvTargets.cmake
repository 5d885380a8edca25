include(${CMAKE_CURRENT_LIST_DIR}/UnitySkips.cmake)

# qv_unity_skips(<target>)
# Marks the target's sources listed in QV_UNITY_SKIP to compile on their own.
function(qv_unity_skips target)
  if(NOT QV_UNITY_BUILD)
    return()
  endif()
  get_target_property(_srcs ${target} SOURCES)
  foreach(_src IN LISTS _srcs)
    get_filename_component(_abs ${_src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_abs})
    if(_rel IN_LIST QV_UNITY_SKIP)
      set_source_files_properties(${_abs} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# qv_library(<target> [PARTS <sub-folders...>] [DEPS <libs...>])
# Builds one library target from every source file of the calling folder and
# of the sub-folders named under PARTS (a folder's rooms, one library).
# A folder without sources yet becomes an interface target, so the layering
# stays visible before the folder has code.
function(qv_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PARTS" ${ARGN})
  set(_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(_part IN LISTS ARG_PARTS)
    list(APPEND _dirs ${CMAKE_CURRENT_SOURCE_DIR}/${_part})
  endforeach()
  set(_srcs)
  set(_hdrs)
  foreach(_dir IN LISTS _dirs)
    file(GLOB _dir_srcs CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.c)
    file(GLOB _dir_hdrs CONFIGURE_DEPENDS ${_dir}/*.h)
    list(APPEND _srcs ${_dir_srcs})
    list(APPEND _hdrs ${_dir_hdrs})
  endforeach()
  if(_srcs)
    add_library(${target} STATIC ${_srcs} ${_hdrs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    qv_unity_skips(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# qv_tests(<folder-name> <libs...> [PARTS <sub-folders...>])
# One GoogleTest executable from every *.cpp of the calling test folder and
# of the sub-folders named under PARTS, registered with CTest test by test.
# Tests run headless and each process gets a fresh QUORVEL_ROOT from the
# shared test main.
function(qv_tests name)
  cmake_parse_arguments(ARG "" "" "PARTS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_part IN LISTS ARG_PARTS)
    file(GLOB _part_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_part}/*.cpp)
    list(APPEND _srcs ${_part_srcs})
  endforeach()
  if(NOT _srcs)
    return()
  endif()
  set(_exe qv_${name}_tests)
  add_executable(${_exe} ${_srcs})
  target_link_libraries(${_exe} PRIVATE ${ARG_UNPARSED_ARGUMENTS} qv_testsupport GTest::gtest GTest::gmock)
  qv_unity_skips(${_exe})
  target_compile_definitions(${_exe} PRIVATE
    QV_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${_exe}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
