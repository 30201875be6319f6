# Third-party libraries. scripts/install-deps.sh installs all of them on Debian.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Svg Concurrent Test)
find_package(QCoro6 REQUIRED COMPONENTS Core)

find_package(PkgConfig REQUIRED)
pkg_check_modules(CMARK_GFM REQUIRED libcmark-gfm)
pkg_check_modules(GUMBO REQUIRED gumbo)

# zorel_c_library(TARGET NAMES ... HINTS ... INCLUDE_DIRS ...): an interface target for a C
# library, linked from its static archive where the system has one and from the shared
# library elsewhere (Homebrew may ship shared ones only). Each shared object costs every
# program start a mapping and relocations, and zorel-cli starts once per note that a
# script formats. NAMES are in link order: a library before those it uses.
function(zorel_c_library target)
    cmake_parse_arguments(ARG "" "" "NAMES;HINTS;INCLUDE_DIRS" ${ARGN})
    add_library(${target} INTERFACE)
    foreach(name IN LISTS ARG_NAMES)
        string(MAKE_C_IDENTIFIER "ZOREL_${name}_LIBRARY" variable)
        find_library(${variable}
                     NAMES ${CMAKE_STATIC_LIBRARY_PREFIX}${name}${CMAKE_STATIC_LIBRARY_SUFFIX} ${name}
                     HINTS ${ARG_HINTS} REQUIRED)
        target_link_libraries(${target} INTERFACE ${${variable}})
    endforeach()
    target_include_directories(${target} INTERFACE ${ARG_INCLUDE_DIRS})
endfunction()

# The extensions library ships no .pc file on every platform; it sits next to the core one.
zorel_c_library(zorel_cmark_gfm NAMES cmark-gfm-extensions cmark-gfm
                HINTS ${CMARK_GFM_LIBRARY_DIRS} INCLUDE_DIRS ${CMARK_GFM_INCLUDE_DIRS})
zorel_c_library(zorel_gumbo NAMES gumbo
                HINTS ${GUMBO_LIBRARY_DIRS} INCLUDE_DIRS ${GUMBO_INCLUDE_DIRS})

if(ZOREL_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(ZOREL_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
