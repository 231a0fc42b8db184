# Included by a script run with cmake -P: sets SCRIPT_ARGUMENTS to the
# arguments that follow the script's name on the command line, a list
# without any joined strings.
set(SCRIPT_ARGUMENTS)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE 1 ${last})
  math(EXPR before "${index} - 2")
  if(before GREATER 0 AND CMAKE_ARGV${before} STREQUAL "-P")
    set(first_argument ${index})
  endif()
  if(DEFINED first_argument)
    list(APPEND SCRIPT_ARGUMENTS "${CMAKE_ARGV${index}}")
  endif()
endforeach()
