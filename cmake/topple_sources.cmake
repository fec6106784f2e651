# What the native build (CMakeLists.txt) and the web build (web/CMakeLists.txt) share: the game's
# sources, from the folders cmake/source-folders.txt names, and the warnings its own code is held to.

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH topple_root)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/source-folders.txt topple_source_folders REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/source-folders.txt)

# Every source of the listed folders but the programs' entry points (src/app/main.cpp, the
# executable's, and src/app/web_main.cpp, the page's), which each build adds for itself.
set(topple_sources)
foreach(folder ${topple_source_folders})
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${topple_root}/src/${folder}/*.cpp)
  list(APPEND topple_sources ${folder_sources})
endforeach()
list(FILTER topple_sources EXCLUDE REGEX "/src/app/(web_)?main\\.cpp$")

option(TOPPLE_WERROR "Treat warnings in the project's own code as errors (CI builds)" OFF)

# The warnings for one of the project's own targets; the libraries' headers are system includes
# and the libraries built from source (the web build's Bullet and SDL2) keep their own flags.
function(topple_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${TOPPLE_WERROR}>:-Werror>)
endfunction()
