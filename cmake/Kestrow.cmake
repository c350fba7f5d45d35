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
  # The test executables share one set of precompiled headers: their
  # compile flags are the same.
  get_property(first GLOBAL PROPERTY kestrow_first_test)
  if(NOT KESTROW_PRECOMPILED_HEADERS)
  elseif(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    set_property(GLOBAL PROPERTY kestrow_first_test ${target})
    kestrow_use_precompiled_headers(${target} <QTest> <QSignalSpy> <QTemporaryDir>)
  endif()
  # Each test class is its own CTest entry ("app/CifeditSyncTest"), so that
  # CTest runs the classes of one executable side by side. Its time limit
  # stays above the guard of a test's waits and the limit of a test function
  # (tests/testwaits.h, ten and twenty minutes): a class in which one wait
  # meets the guard on a loaded machine still ends by itself and prints
  # which check waited.
  foreach(source IN LISTS T_SOURCES)
    file(STRINGS "${CMAKE_CURRENT_SOURCE_DIR}/${source}" registrations REGEX "^KESTROW_TEST\\([A-Za-z0-9_]+\\)")
    foreach(registration IN LISTS registrations)
      string(REGEX REPLACE "^KESTROW_TEST\\(([A-Za-z0-9_]+)\\).*" "\\1" class "${registration}")
      add_test(NAME ${T_NAME}/${class} COMMAND ${target} ${class})
      set_tests_properties(${T_NAME}/${class} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8"
        TIMEOUT 1500)
    endforeach()
  endforeach()
endfunction()

# The Qt headers nearly every file of the program and its tests includes,
# compiled once per target instead of once per file.
function(kestrow_use_precompiled_headers target)
  if(KESTROW_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE
      <QString> <QStringList> <QList> <QHash> <QMap> <QRegExp> <QFile> <QDir>
      <QTextStream> <QTextDocument> <QTextCursor> <QTextBlock> <QTextFrame>
      <QWidget> <QMainWindow> <QDialog> <QApplication> ${ARGN})
  endif()
endfunction()

# Runs moc over the program library's headers one by one, each into an object
# of its own, in place of the one object automoc would compile them all into.
# A program takes from a static library only the objects whose symbols it
# uses; with every class's meta-object code in one object, a small tool that
# needs one window class (cifread and its dictionary browser) pulled in every
# window, the web views with them, and paid for loading all of their
# libraries at each start. Forms (.ui) and resources stay with the automatic
# tools. Called once, after every folder has listed its files.
function(kestrow_moc_separately target)
  get_target_property(sources ${target} SOURCES)
  set(headers)
  foreach(source IN LISTS sources)
    string(REGEX REPLACE "\\.cpp$" ".h" header "${source}")
    if(NOT header STREQUAL source AND EXISTS "${header}")
      file(STRINGS "${header}" macros REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
      if(macros)
        list(APPEND headers "${header}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  qt5_wrap_cpp(mocs ${headers} TARGET ${target})
  target_sources(${target} PRIVATE ${mocs})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# A benchmark or tool executable that links the program library.
function(kestrow_add_executable name)
  add_executable(${name} ${ARGN})
  # The C++ runtime named right after the library: the web engine's library
  # exports the runtime's std::bad_alloc type too, and, met first, would
  # answer the exception tables of Qt's containers and so be loaded by every
  # tool, whether it shows a web page or not.
  target_link_libraries(${name} PRIVATE kestrowlib stdc++)
  add_dependencies(${name} kestrow_resources)
endfunction()

# Copies resources/ beside the executables and places the distribution's
# macromolecular dictionary under the name the reader looks for.
function(kestrow_copy_resources)
  set(pdbx "/usr/share/libcifpp/mmcif_pdbx.dic")
  set(commands
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/resources" "${KESTROW_BIN_DIR}"
    # The reference checker reads the program list from its data folder, the
    # formatting from py/: a link makes the one list serve both.
    COMMAND ${CMAKE_COMMAND} -E create_symlink ../py/prog.map "${KESTROW_BIN_DIR}/data/prog.map")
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
