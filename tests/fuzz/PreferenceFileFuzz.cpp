// An arbitrary file opened as the preference store: it is used, kept aside for a fresh store, or
// refused, and a store that opens keeps what is set in it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Debug.h"
#include "engine/PreferenceStore.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

using outpost::fuzz::Fail;

outpost::fuzz::FuzzFolder& Folder() {
    static outpost::fuzz::FuzzFolder folder("preference-file");
    return folder;
}

void ExpectUsable(engine::PreferenceStore& store) {
    store.SetInt("fuzz.int", 7);
    store.SetString("fuzz.text", "kept");
    if (store.TryGetInt("fuzz.int") != 7 || store.GetString("fuzz.text") != "kept" || store.FailedWrites() != 0)
        Fail("an opened store does not keep what is set in it");
    store.Save();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetConsoleEnabled(false);
    Folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& folder = Folder();
    folder.Clear();
    const std::filesystem::path file = folder.path() / "preferences.sqlite3";
    outpost::fuzz::FuzzFolder::Write(file, std::string_view(reinterpret_cast<const char*>(data), size));

    auto store = engine::PreferenceStore::Open(file);
    if (!store) return 0;
    // Whatever the old file held, the values it had stay readable (or it was kept aside).
    (void)store->HasKey("MONEY");
    (void)store->GetString("MissionsData");
    (void)store->TryGetInt("PlayerRank");
    (void)store->GetFloat("InterstitialGraceCounter");
    ExpectUsable(*store);
    const std::filesystem::path kept = store->KeptFile();
    store.reset();
    if (!kept.empty() && !std::filesystem::exists(kept)) Fail("the file kept aside is gone: " + kept.string());

    // The store it left behind opens as it is, without being kept aside again.
    store = engine::PreferenceStore::Open(file);
    if (!store || !store->KeptFile().empty() || store->TryGetInt("fuzz.int") != 7)
        Fail("the store written just now does not open again as it was");
    return 0;
}
