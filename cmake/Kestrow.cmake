# Build helpers shared by every folder.

# Adds the listed files of the calling folder to the one program library.
function(kestrow_sources)
  foreach(file IN LISTS ARGN)
    target_sources(kestrowlib PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endforeach()
endfunction()

# One test executable per subsystem group: kestrow_add_test(NAME reader SOURCES a.cpp b.cpp).
# The test classes register themselves with the shared runner; CTest runs the
# executable under the offscreen platform and a neutral locale.
function(kestrow_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES" ${ARGN})
  set(target "test_${T_NAME}")
  add_executable(${target} ${T_SOURCES} "${CMAKE_SOURCE_DIR}/tests/testrunner.cpp")
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${target} PRIVATE kestrowlib Qt5::Test)
  # Tests always check their assertions, whatever the build type.
  target_compile_options(${target} PRIVATE -UNDEBUG)
  target_compile_definitions(${target} PRIVATE
    KESTROW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(${target} kestrow_resources)
  add_test(NAME ${T_NAME} COMMAND ${target})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8"
    TIMEOUT 900)
endfunction()

# A benchmark or tool executable that links the program library.
function(kestrow_add_executable name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kestrowlib)
  add_dependencies(${name} kestrow_resources)
endfunction()

# Copies resources/ beside the executables and places the distribution's
# macromolecular dictionary under the name the reader looks for.
function(kestrow_copy_resources)
  set(pdbx "/usr/share/libcifpp/mmcif_pdbx.dic")
  set(commands
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/resources" "${KESTROW_BIN_DIR}")
  if(EXISTS "${pdbx}")
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -E make_directory "${KESTROW_BIN_DIR}/dic"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${pdbx}" "${KESTROW_BIN_DIR}/dic/cif_pdbx.dic")
  else()
    message(WARNING "${pdbx} not found: run scripts/install-deps.sh (libcifpp-data)")
  endif()
  # The spelling dictionaries come from the distribution's Hunspell packages,
  # placed under the names the spelling engine reads.
  foreach(pair "en_US;en_US" "en_GB;en_GB-ize")
    list(GET pair 0 from)
    list(GET pair 1 to)
    foreach(ext aff dic)
      set(source "/usr/share/hunspell/${from}.${ext}")
      if(EXISTS "${source}")
        list(APPEND commands
          COMMAND ${CMAKE_COMMAND} -E make_directory "${KESTROW_BIN_DIR}/Aspell"
          COMMAND ${CMAKE_COMMAND} -E copy_if_different "${source}" "${KESTROW_BIN_DIR}/Aspell/${to}.${ext}")
      else()
        message(WARNING "${source} not found: run scripts/install-deps.sh (hunspell-en-us, hunspell-en-gb)")
      endif()
    endforeach()
  endforeach()
  add_custom_target(kestrow_resources ALL ${commands} VERBATIM)
endfunction()
