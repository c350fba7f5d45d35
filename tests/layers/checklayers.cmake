# Fails when a source file includes a file of a higher floor, so that a change
# to a window cannot break the layers it is built on. Run by CTest as
# `cmake -DSOURCE_DIR=... -P checklayers.cmake`.
#
# The floors, from the ground; the README's Layout describes the same picture.
# Folders joined by ">" stand on one floor in that order: a folder may include
# those before it (the main window's layer chain runs through them in that
# order). Folders separated by a blank stand side by side and include none of
# each other. A file may always include its own folder and every lower floor.
set(floors
  "common services"
  "reader>convert"
  "core refs print"
  "paper>mmcif>net>preprint>markup"
  "dialogs"
  "app trovauthors")
# On top of every floor: they may include any folder, and no floor includes them.
set(top tests bench fuzz tools)

# rank_<folder>: the floor's number; order_<folder>: the place in its floor's
# chain, or empty for a folder that stands side by side with the others.
set(floor_number 0)
set(folders "")
foreach(floor IN LISTS floors)
  if(floor MATCHES ">")
    string(REPLACE ">" ";" chain "${floor}")
    set(place 0)
    foreach(folder IN LISTS chain)
      set(rank_${folder} ${floor_number})
      set(order_${folder} ${place})
      math(EXPR place "${place} + 1")
      list(APPEND folders ${folder})
    endforeach()
  else()
    string(REPLACE " " ";" side "${floor}")
    foreach(folder IN LISTS side)
      set(rank_${folder} ${floor_number})
      set(order_${folder} "")
      list(APPEND folders ${folder})
    endforeach()
  endif()
  math(EXPR floor_number "${floor_number} + 1")
endforeach()
foreach(folder IN LISTS top)
  set(rank_${folder} ${floor_number})
endforeach()

# Every folder of the source tree that holds code must have its place.
file(GLOB entries RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE_DIR}/${entry}" AND NOT entry MATCHES "^(\\.|build)")
    file(GLOB_RECURSE code "${SOURCE_DIR}/${entry}/*.h" "${SOURCE_DIR}/${entry}/*.cpp")
    if(code AND NOT DEFINED rank_${entry})
      message(FATAL_ERROR "the folder ${entry}/ holds code but has no floor: give it one in checklayers.cmake and the README")
    endif()
  endif()
endforeach()

set(offenders "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    get_filename_component(dir "${file}" DIRECTORY)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" target "${line}")
      # A relative path names a file beside this one; any other path is taken
      # from the top of the source tree.
      if(target MATCHES "^\\.\\.?/")
        get_filename_component(absolute "${dir}/${target}" ABSOLUTE)
        file(RELATIVE_PATH target "${SOURCE_DIR}" "${absolute}")
      endif()
      if(NOT target MATCHES "/")
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" other "${target}")
      if(other STREQUAL folder OR NOT DEFINED rank_${other})
        continue()
      endif()
      set(up FALSE)
      if(rank_${other} GREATER rank_${folder})
        set(up TRUE)
      elseif(rank_${other} EQUAL rank_${folder})
        # Side by side, or later in the floor's chain.
        if(order_${folder} STREQUAL "" OR order_${other} STREQUAL "" OR
           NOT order_${other} LESS order_${folder})
          set(up TRUE)
        endif()
      endif()
      if(up)
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
        list(APPEND offenders "${rel}: ${target}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "files include files of a higher floor, or of a folder beside them on their floor:\n  ${text}")
endif()
message(STATUS "every folder includes only its own files and those of the floors below it")
