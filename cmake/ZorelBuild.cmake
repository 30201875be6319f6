# Compiler settings shared by every target of the project.

find_program(ZOREL_CCACHE ccache)
if(ZOREL_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ZOREL_CCACHE})
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

if(ZOREL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Warnings apply to our own targets only (not to third-party headers).
function(zorel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# A layer library: zorel_library(NAME SOURCES ... DEPENDS ...)
function(zorel_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    zorel_warnings(${name})
endfunction()
