# Compiler settings shared by every target of the project.

find_program(ZOREL_CCACHE ccache)
if(ZOREL_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ZOREL_CCACHE})
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Fuzzing instruments every library that a fuzz target links, under both sanitizers.
if(ZOREL_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(ZOREL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# A program records only the shared libraries it calls into: each library loaded adds to the
# start-up of every zorel-cli call a script makes. Debian's GCC links this way by default,
# other toolchains do not. The sanitizer and fuzz builds keep the toolchain's default (GCC
# leaves it off under sanitizers).
if(NOT APPLE AND NOT ZOREL_SANITIZE AND NOT ZOREL_BUILD_FUZZ)
    add_link_options(LINKER:--as-needed)
endif()

# Warnings apply to our own targets only (not to third-party headers).
function(zorel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Include roots. Headers are included by their path under src/ ("editor/model/node.h"), but
# src/ itself is never an include directory: it would show every layer to every target.
# Instead each layer gets a root of its own in the build tree that holds only its folder, as
# symbolic links into src/, and passes it on to the targets that link the layer. A header of
# a layer that a target does not link is then simply not found. A layer's detail/ subfolder
# is its own: it sits in a second root that only the layer's sources (and, through
# NAME_internals, its tests) see.
set(ZOREL_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include_roots)

# Makes <root>/<path> a symbolic link to src/<path>.
function(_zorel_link_source root path)
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${path} ${root}/${path} RESULT failed SYMBOLIC)
    if(failed)
        message(FATAL_ERROR "Cannot link ${root}/${path} to src/${path}: ${failed}")
    endif()
endfunction()

# The current folder relative to src/, in <out>; a fresh, empty root for <target> in <root>.
function(_zorel_layer_root target out_folder out_root)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    if(folder MATCHES "^\\.\\." OR folder STREQUAL "")
        message(FATAL_ERROR "${target}: layers live in a folder under src/")
    endif()
    set(root ${ZOREL_INCLUDE_ROOTS}/${target})
    # Removes the links only, never what they point to.
    file(REMOVE_RECURSE ${root})
    set(${out_folder} ${folder} PARENT_SCOPE)
    set(${out_root} ${root} PARENT_SCOPE)
endfunction()

# A layer library: zorel_library(NAME SOURCES ... DEPENDS ... PRIVATE_DEPENDS ...), called
# from the layer's folder. Its headers reach the targets that link it (DEPENDS are passed
# on, PRIVATE_DEPENDS are not).
function(zorel_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    _zorel_layer_root(${name} folder root)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/detail)
        file(GLOB entries RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
             LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
        list(REMOVE_ITEM entries detail)
        foreach(entry IN LISTS entries)
            _zorel_link_source(${root} ${folder}/${entry})
        endforeach()
        set(detail_root ${ZOREL_INCLUDE_ROOTS}/${name}_detail)
        file(REMOVE_RECURSE ${detail_root})
        _zorel_link_source(${detail_root} ${folder}/detail)
        target_include_directories(${name} PRIVATE ${detail_root})
        add_library(${name}_internals INTERFACE)
        target_include_directories(${name}_internals INTERFACE ${detail_root})
        # The detail headers may show the libraries the layer keeps to itself.
        target_link_libraries(${name}_internals INTERFACE ${name} ${ARG_PRIVATE_DEPENDS})
    else()
        _zorel_link_source(${root} ${folder})
    endif()
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    zorel_warnings(${name})
endfunction()

# A header-only view of a folder: zorel_headers(NAME HEADERS ... DEPENDS ...) gives the
# targets that link NAME the listed headers of the current folder, and nothing else of it.
# The target's ZOREL_HEADERS property lists them by their include path.
function(zorel_headers name)
    cmake_parse_arguments(ARG "" "" "HEADERS;DEPENDS" ${ARGN})
    add_library(${name} INTERFACE)
    _zorel_layer_root(${name} folder root)
    foreach(header IN LISTS ARG_HEADERS)
        _zorel_link_source(${root} ${folder}/${header})
        set_property(TARGET ${name} APPEND PROPERTY ZOREL_HEADERS ${folder}/${header})
    endforeach()
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
endfunction()
