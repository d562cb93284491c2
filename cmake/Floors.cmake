# The floors of Source/ and the check that the list and the folders agree.
cmake_policy(VERSION 3.20)

# orvandel_check_floors(<source dir> <floors...>)
# Every folder of <source dir> is one of <floors>, and every floor has a .cpp or .c file under its folder: a folder
# left out of the list would never be built (nor its includes checked), a floor without code would be skipped
# without a word. Either stops the configuration with a line naming the folder.
function(orvandel_check_floors source_dir)
  set(floors ${ARGN})
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${source_dir} ${source_dir}/*)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${source_dir}/${entry} AND NOT entry IN_LIST floors)
      message(FATAL_ERROR "Source/${entry} is not a floor: add it to ORVANDEL_FLOORS in its place, or move its code")
    endif()
  endforeach()
  foreach(floor ${floors})
    file(GLOB_RECURSE sources ${source_dir}/${floor}/*.cpp ${source_dir}/${floor}/*.c)
    if(NOT sources)
      message(FATAL_ERROR "The floor \"${floor}\" has no sources in Source/${floor}: drop it from ORVANDEL_FLOORS until it has code")
    endif()
  endforeach()
endfunction()

# Run as a script (cmake -DSOURCE_DIR=... -DFLOORS="a;b" -P Floors.cmake), the check alone: its test uses that.
if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  orvandel_check_floors(${SOURCE_DIR} ${FLOORS})
endif()
