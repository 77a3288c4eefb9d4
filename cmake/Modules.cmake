# Helpers shared by the folders' CMakeLists.

# arcade_module_sources(TARGET DIR): adds every .cpp below DIR to TARGET.
function(arcade_module_sources target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  target_sources(${target} PRIVATE ${sources})
endfunction()

# arcade_link_whole(TARGET LIBS...): links our static libraries whole, so the components they
# register with the factory at start-up are not dropped by the linker.
function(arcade_link_whole target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# arcade_test_module(NAME DIR LIBS...): one GoogleTest executable for the tests below DIR,
# linked whole against our libraries LIBS.
function(arcade_test_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  foreach(lib IN LISTS ARGN)
    if(NOT TARGET ${lib})
      return()
    endif()
  endforeach()
  add_executable(${name} ${sources})
  arcade_link_whole(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE nlohmann_json::nlohmann_json fmt::fmt GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE ARCADE_CONTENT_DIR="${ARCADE_CONTENT_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()

# arcade_platform_library(NAME DIR DEPS...): a static library of every .cpp below DIR, linked
# publicly against DEPS. A folder with no sources yet defines nothing.
function(arcade_platform_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  # Our own libraries are linked whole everywhere (a target may not mix the two ways).
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^platform_")
      target_link_libraries(${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
endfunction()
