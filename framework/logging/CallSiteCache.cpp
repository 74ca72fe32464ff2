/*
 * Fills the table that Find reads without a lock. Inserts and published decisions go through one
 * mutex, while sites_ and decisions_ own what readers may still point to.
 */
#include "framework/logging/CallSiteCache.h"

#include "framework/logging/CallerCategories.h"

namespace Talvik::FilteredLogger {

CallSiteCache::CallSiteCache() : slots_(std::make_unique<Slot[]>(kCapacity)) {}
CallSiteCache::~CallSiteCache() = default;

CallSite* CallSiteCache::FindOrAdd(const char* functionName) {
    std::lock_guard lock(mutex_);
    // Searching under the lock keeps two threads from adding the same function twice.
    if (CallSite* found = Find(functionName)) return found;
    if (used_ + 1 >= kCapacity) return nullptr;  // keep a free slot so lookups terminate
    std::size_t i = Hash(functionName);
    while (slots_[i].key.load(std::memory_order_relaxed) != nullptr) i = (i + 1) & (kCapacity - 1);
    auto site = std::make_unique<CallSite>();
    site->categories = CallerCategories::FromFunctionName(functionName);
    slots_[i].site = site.get();
    // The key goes in last: a reader that sees it through its acquire load also sees the site
    // pointer set above.
    slots_[i].key.store(functionName, std::memory_order_release);
    sites_.push_back(std::move(site));
    ++used_;
    return slots_[i].site;
}

const SiteDecision& CallSiteCache::Publish(CallSite& site, SiteDecision decision) {
    std::lock_guard lock(mutex_);
    decisions_.push_back(std::make_unique<SiteDecision>(std::move(decision)));
    site.decision.store(decisions_.back().get(), std::memory_order_release);
    return *decisions_.back();
}

}  // namespace Talvik::FilteredLogger
