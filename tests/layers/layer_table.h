#pragma once

#include <vector>

namespace zorel::layers {

// What each folder's files may include with #include "…", by the included path's prefix
// ("editor/model/" is a folder, "host/result.h" one header). A file belongs to the longest
// folder of the table that holds it. A header in a layer's detail/ folder is for that layer
// alone, whatever the table says; a name without a folder is a file next to the includer.
struct LayerRule {
    const char* folder;
    std::vector<const char*> mayInclude;
};

// Of the host, the interface layers see only the operations and their records.
inline const std::vector<LayerRule> layerTable = {
    {"app", {"host/", "ui/"}},
    {"src/host", {"host/"}},
    {"src/store", {"store/", "host/host_services.h", "host/result.h"}},
    {"src/editor/model", {"editor/model/"}},
    {"src/editor/format", {"editor/format/", "editor/model/"}},
    {"src/editor/commands", {"editor/commands/", "editor/model/", "editor/format/"}},
    {"src/editor/view", {"editor/view/", "editor/commands/", "editor/model/", "editor/format/"}},
    {"src/ui", {"ui/", "editor/", "store/", "host/host_services.h", "host/result.h"}},
    {"src/ui/editor", {"ui/", "editor/", "store/", "host/host_services.h", "host/result.h"}},
    {"src/ui/graph/layout", {"ui/graph/layout/"}},
    {"src/ui/palette/search", {"ui/palette/search/"}},
    {"src/ui/theme", {"ui/theme/"}},
    {"tools/zorel-cli",
     {"host/", "store/", "editor/model/", "editor/format/", "editor/commands/", "ui/graph/layout/",
      "ui/palette/search/"}},
};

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
