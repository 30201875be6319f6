# Third-party libraries. scripts/install-deps.sh installs all of them on Debian.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Svg Concurrent Test)
find_package(QCoro6 REQUIRED COMPONENTS Core)

find_package(PkgConfig REQUIRED)
pkg_check_modules(CMARK_GFM REQUIRED IMPORTED_TARGET libcmark-gfm)
# The extensions library ships no .pc file on every platform; find it next to the core library.
find_library(CMARK_GFM_EXTENSIONS_LIBRARY NAMES cmark-gfm-extensions
             HINTS ${CMARK_GFM_LIBRARY_DIRS} REQUIRED)
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)

if(ZOREL_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(ZOREL_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
