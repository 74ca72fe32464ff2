#include "app/AllocatorTuning.h"

#include <malloc.h>

#include <cstdlib>
#include <string_view>

namespace outpost {
namespace {

// mallopt refuses a mapping threshold above half its largest heap (32 MiB on 64-bit systems).
static_assert(AllocatorTuning::kMmapThreshold <= std::size_t{32} << 20);
static_assert(AllocatorTuning::kTrimThreshold >= AllocatorTuning::kMmapThreshold);

// GLIBC_TUNABLES is a colon-separated list of name=value items.
bool TunableNamed(const char* tunables, std::string_view wanted) {
    if (!tunables) return false;
    std::string_view rest(tunables);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view item = rest.substr(0, colon);
        if (item.substr(0, item.find('=')) == wanted) return true;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

bool Given(const char* value) { return value && *value; }

}  // namespace

AllocatorTuning::Plan AllocatorTuning::PlanFor(const GetEnv& getenv) {
    const char* tunables = getenv("GLIBC_TUNABLES");
    Plan plan;
    plan.trim = !Given(getenv("MALLOC_TRIM_THRESHOLD_")) && !TunableNamed(tunables, "glibc.malloc.trim_threshold");
    plan.mmap = !Given(getenv("MALLOC_MMAP_THRESHOLD_")) && !TunableNamed(tunables, "glibc.malloc.mmap_threshold");
    return plan;
}

bool AllocatorTuning::Apply() {
    const Plan plan = PlanFor([](const char* name) { return std::getenv(name); });
    bool ok = true;
    // mallopt answers 1 when it took the value.
    if (plan.mmap) ok = mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMmapThreshold)) == 1 && ok;
    if (plan.trim) ok = mallopt(M_TRIM_THRESHOLD, static_cast<int>(kTrimThreshold)) == 1 && ok;
    return ok;
}

}  // namespace outpost
