#pragma once

// Finds web and e-mail addresses in text: addresses with a scheme, e-mail addresses, and host
// names that end in a known top-level domain (with an optional port and path).

#include <QString>

#include <optional>
#include <vector>

namespace zorel::editor::commands {

struct FoundLink {
    enum class Kind { WithScheme, Email, HostName };
    Kind kind;
    int start; // offsets into the searched text
    int end;
    QString value; // the address as written
    QString href;  // with "http://" or "mailto:" in front where it has no scheme
};

// Every address in the text, left to right, without overlap.
std::vector<FoundLink> findLinks(const QString& text);

// The address when the word is exactly one address, or one in parentheses or square
// brackets; offsets are into the word.
std::optional<FoundLink> singleLinkIn(const QString& word);

// The test automatic links add to the finder: an address with "://" after its scheme, or
// with a scheme and no "@", passes; otherwise its host must hold a "." and must not be four
// dot-separated numbers.
bool passesHostTest(const FoundLink& link);

bool isTopLevelDomain(const QString& label);

} // namespace zorel::editor::commands
