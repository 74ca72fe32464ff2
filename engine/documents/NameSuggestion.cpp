#include "engine/documents/NameSuggestion.h"

#include <algorithm>

namespace engine {

std::size_t NameSuggestion::EditDistance(std::string_view a, std::string_view b) {
    // Two letters swapped count as one slip, the commonest typing error.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

namespace {
std::string_view LastPart(std::string_view name) {
    const auto at = name.rfind("::");
    return at == std::string_view::npos ? name : name.substr(at + 2);
}
}  // namespace

std::string NameSuggestion::For(std::string_view misspelt, const std::vector<std::string>& candidates) {
    // A slip per three letters, two at most: further off is more likely another name, and a
    // short name two letters away is a different word.
    const std::size_t limit = std::clamp<std::size_t>(LastPart(misspelt).size() / 3, 1, 2);
    const bool qualified = misspelt.find("::") != std::string_view::npos;
    const std::string* closest = nullptr;
    std::size_t best = limit + 1;
    // Names whose lengths differ by more than the limit are further off than it: skipping them
    // keeps a name of any length (a hostile document's) from costing more than a glance.
    const auto near = [&](std::string_view a, std::string_view b) {
        const std::size_t apart = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
        return apart <= limit ? EditDistance(a, b) : apart;
    };
    for (const std::string& name : candidates) {
        std::size_t d = near(misspelt, name);
        if (!qualified) d = std::min(d, near(misspelt, LastPart(name)));
        if (d < best) best = d, closest = &name;
    }
    return closest ? " (is \"" + *closest + "\" meant?)" : "";
}

}  // namespace engine
