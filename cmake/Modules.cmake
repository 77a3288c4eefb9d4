# Helpers shared by the folders' CMakeLists.
#
# Our libraries are object libraries: an executable links their object files directly, so the
# components and assets each file registers with the factories at start-up are never dropped by
# the linker. Object files are not passed on transitively, so an executable names every module
# it needs (arcade_link_modules does that for the usual sets).

# arcade_module_sources(TARGET DIR): adds every .cpp below DIR to TARGET.
function(arcade_module_sources target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  target_sources(${target} PRIVATE ${sources})
endfunction()

# arcade_platform_library(NAME DIR DEPS...): an object library of every .cpp below DIR, using
# DEPS. A folder with no sources yet defines nothing.
function(arcade_platform_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_library(${name} OBJECT ${sources})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# arcade_link_modules(TARGET MODULES...): links the object files of each module that exists.
function(arcade_link_modules target)
  foreach(module IN LISTS ARGN)
    if(TARGET ${module})
      target_link_libraries(${target} PRIVATE ${module})
    endif()
  endforeach()
endfunction()

# Every module of the game, from the top down.
set(ARCADE_GAME_MODULES game platform_sdk platform_tween platform_kit platform_backend platform_engine)
