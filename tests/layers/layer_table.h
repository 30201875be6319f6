#pragma once

#include <vector>

namespace zorel::layers {

// What each folder's files may include with #include "…". A file belongs to the longest
// folder of the table that holds it. Of the host it sees all headers, the interface below or
// none; of everything else, the headers under the listed path prefixes ("editor/model/").
// A header in a layer's detail/ folder is for that layer alone, whatever the table says; a
// name without a folder is a file next to the includer.
enum class HostHeaders { None, Interface, All };

struct LayerRule {
    const char* folder;
    HostHeaders host;
    std::vector<const char*> mayInclude;
};

// The host as the interface layers see it: the operations with their records, and the guard
// that holds quitting for work in flight. The zorel_host_interface target shows these.
inline const std::vector<const char*> hostInterface = {
    "host/host_services.h",
    "host/quit_guard.h",
    "host/result.h",
};

// clang-format off
inline const std::vector<LayerRule> layerTable = {
    {"app",                   HostHeaders::All,       {"ui/"}},
    {"src/async",             HostHeaders::None,      {"async/"}},
    {"src/host",              HostHeaders::All,       {"async/"}},
    {"src/store",             HostHeaders::Interface, {"store/", "async/"}},
    {"src/editor/model",      HostHeaders::None,      {"editor/model/"}},
    {"src/editor/format",     HostHeaders::None,      {"editor/format/", "editor/model/"}},
    {"src/editor/commands",   HostHeaders::None,      {"editor/commands/", "editor/model/",
                                                       "editor/format/"}},
    {"src/editor/view",       HostHeaders::None,      {"editor/view/", "editor/commands/",
                                                       "editor/model/", "editor/format/"}},
    {"src/ui",                HostHeaders::Interface, {"ui/", "editor/", "store/", "async/"}},
    {"src/ui/editor",         HostHeaders::Interface, {"ui/", "editor/", "store/", "async/"}},
    {"src/ui/graph/layout",   HostHeaders::None,      {"ui/graph/layout/"}},
    {"src/ui/palette/search", HostHeaders::None,      {"ui/palette/search/"}},
    {"src/ui/theme",          HostHeaders::None,      {"ui/theme/"}},
    {"tools/zorel-cli",       HostHeaders::All,       {"store/", "editor/model/", "editor/format/",
                                                       "editor/commands/", "ui/graph/layout/",
                                                       "ui/palette/search/", "async/"}},
};
// clang-format on

// C libraries that one layer wraps: only that layer's sources and detail headers include
// them (#include <…>), so the layer's users never see them.
struct WrappedLibrary {
    const char* headerPrefix;
    const char* layer;
};

inline const std::vector<WrappedLibrary> wrappedLibraries = {
    {"gumbo", "src/editor/format"},
    {"cmark", "src/editor/format"},
};

} // namespace zorel::layers
