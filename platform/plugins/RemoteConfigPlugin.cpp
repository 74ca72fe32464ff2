/*
 * Serves remote configuration to the game through a Java-like bridge object, reading it from a web
 * address or a local file. The game calls initialize, then fetch, and reads the values after the
 * success message. A fetch uses the cache file while it is younger than the minimum interval, and
 * otherwise goes to the source. Each of these routes ends in Answered, which parses the document,
 * replaces the values, and sends the outcome to the receiver object. Bridge calls and HTTP
 * continuations can outlast the plug-in, so they check a shared flag before touching it.
 */
#include "platform/plugins/RemoteConfigPlugin.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/JsonDepth.h"
#include "platform/http/HttpClient.h"

namespace platform {
namespace {

using Args = std::span<const AndroidValue>;

// The match is case-sensitive; a source without either prefix is read as a file path.
bool IsAddress(const std::string& source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

std::optional<std::string> ReadText(const std::filesystem::path& file, std::size_t limit) {
    std::error_code error;
    // When the size cannot be read, file_size returns the largest possible number, so that failure
    // is refused by the same comparison.
    if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) > limit)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// Needs a current engine, which Fetch checks before it first asks for the time.
double Now() { return engine::Engine::Current()->clock().UtcSeconds(); }

/// The bridge object may be held past the plug-in's end, as a Java reference can be.
void MustBeAlive(const std::shared_ptr<bool>& alive) {
    if (!*alive) throw AndroidJavaException("java.lang.IllegalStateException: the remote-configuration plug-in is gone");
}

void Send(const char* message) { AndroidBridge::SendMessage(RemoteConfigPlugin::kReceiverObject, message, ""); }

}  // namespace

RemoteConfigPlugin::RemoteConfigPlugin(std::string source, std::filesystem::path cacheFile)
    : source_(std::move(source)), cacheFile_(std::move(cacheFile)) {
    auto bridgeObject = std::make_shared<JavaInstance>(kClassName);
    // Each handler holds its own share of the flag beside the raw `this`, so the flag can still be
    // read after the plug-in is destroyed.
    bridgeObject->Define("initialize", [this, alive = alive_](Args args) -> AndroidValue {
        MustBeAlive(alive);
        Initialize(JavaInstance::Argument<int>(args, 0, "initialize"));
        return std::monostate{};
    });
    bridgeObject->Define("fetch", [this, alive = alive_](Args) -> AndroidValue {
        MustBeAlive(alive);
        Fetch();
        return std::monostate{};
    });
    bridgeObject->Define("getRemoteConfigs", [this, alive = alive_](Args) -> AndroidValue {
        MustBeAlive(alive);
        return RemoteConfigs();
    });
    auto statics = std::make_shared<JavaInstance>(kClassName);
    // Every call returns the same object, as a Java singleton would.
    statics->Define("getInstance", [bridgeObject](Args) -> AndroidValue { return bridgeObject; });
    registration_ = AndroidBridge::RegisterClass(kClassName, std::move(statics));
}

RemoteConfigPlugin::~RemoteConfigPlugin() { *alive_ = false; }

void RemoteConfigPlugin::Initialize(int minimumFetchIntervalSeconds) {
    // Having a value also marks the plug-in as initialised. With 0, or a negative number raised to
    // 0, no age is below the interval and each fetch goes to the source.
    minimumFetchInterval_ = std::max(0, minimumFetchIntervalSeconds);
    Send("OnInitializeSucceeded");
}

void RemoteConfigPlugin::Fetch() {
    if (!engine::Engine::Current()) return;  // no game to answer to
    if (!minimumFetchInterval_) return Answered({}, "fetch() before initialize()", false);
    if (auto cached = ReadCache()) {
        const double age = Now() - cached->fetchedAt;
        // With an interval of 3600, an answer stored at 1000 serves a fetch at 2500, its age being
        // 1500. At 900 the age is -100: the clock was set back, and the source is asked again.
        if (age >= 0 && age < *minimumFetchInterval_) return Answered(cached->document, {}, true);
    }
    if (!IsAddress(source_)) {
        auto text = ReadText(source_, RemoteConfigAnswer::kMaxBytes);
        return text ? Answered(*text, {}, false) : Answered({}, "cannot read " + source_, false);
    }
    HttpRequest request;
    request.url = source_;
    request.maxResponseBytes = RemoteConfigAnswer::kMaxBytes;
    auto& client = engine::Engine::Current()->Subsystem<HttpClient>();
    client.Send(std::move(request)).response.ContinueWith([this, alive = alive_](const HttpResponse& response) {
        if (!*alive) return;
        if (response.ok()) return Answered(response.body, {}, false);
        const std::string why = response.error != HttpError::None ? std::string(ToString(response.error))
                                                                   : "status " + std::to_string(response.status);
        Answered({}, why, false);
    });
}

// An empty `failure` means a document was obtained, so callers reporting a failure must pass some
// text.
void RemoteConfigPlugin::Answered(const std::string& document, const std::string& failure, bool fromCache) {
    if (!failure.empty()) {
        engine::Debug::LogWarning("[remote config] fetch failed: " + failure);
        return Send("OnFetchFailed");
    }
    auto parsed = RemoteConfigAnswer::Parse(document);
    if (!parsed.entries) {
        engine::Debug::LogWarning("[remote config] fetch failed: the answer is refused: " + parsed.error);
        return Send("OnFetchFailed");
    }
    // Reached only with a usable answer; after a failed fetch the earlier values remain.
    values_ = std::move(*parsed.entries);
    // A cached answer is not written again, since that would renew its time and frequent fetches
    // could keep it fresh for ever.
    if (!fromCache) WriteCache(document);
    Send("OnFetchSucceeded");
}

std::optional<RemoteConfigPlugin::Cached> RemoteConfigPlugin::ReadCache() const {
    // The document is stored as an escaped JSON string, in which a quote or line break takes two
    // bytes. The limit is 2 * 1048576 + 1024 = 2098176 bytes; a larger cache counts as absent.
    auto text = ReadText(cacheFile_, 2 * RemoteConfigAnswer::kMaxBytes + 1024);
    if (!text) return std::nullopt;
    try {
        auto cache = engine::JsonDepth::Parse<nlohmann::json>(*text, 2);
        return Cached{cache.at("fetchedAt").get<double>(), cache.at("document").get<std::string>()};
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;  // a damaged cache only costs a fetch
    }
}

void RemoteConfigPlugin::WriteCache(const std::string& document) const {
    const nlohmann::json cache{{"fetchedAt", Now()}, {"document", document}};
    std::filesystem::path partial = cacheFile_;
    // Writing beside the target and renaming keeps a half-written cache from replacing a good one.
    partial += ".partial";
    std::error_code error;
    std::filesystem::create_directories(cacheFile_.parent_path(), error);
    {
        // The inner block closes the stream before the file is renamed or removed.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << cache.dump();
        if (!out.flush()) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) std::filesystem::rename(partial, cacheFile_, error);
    if (error) {
        std::filesystem::remove(partial, error);
        engine::Debug::LogWarning("[remote config] cannot keep the answer in " + cacheFile_.string());
    }
}

std::shared_ptr<JavaInstance> RemoteConfigPlugin::RemoteConfigs() const {
    // Both handlers share this vector, so a list the game holds keeps its size and order when a
    // later fetch replaces `values_`.
    auto items = std::make_shared<std::vector<std::shared_ptr<JavaInstance>>>();
    for (const auto& [key, value] : values_) {
        auto item = std::make_shared<JavaInstance>(kItemClassName);
        item->DefineField("key", key).DefineField("value", value);
        items->push_back(std::move(item));
    }
    auto list = std::make_shared<JavaInstance>(kListClassName);
    list->Define("size", [items](Args) -> AndroidValue { return static_cast<int>(items->size()); });
    list->Define("get", [items](Args args) -> AndroidValue {
        const int index = JavaInstance::Argument<int>(args, 0, "get");
        // Valid indexes run from 0 to size - 1: with three items, 2 is the last and 3 throws.
        if (index < 0 || static_cast<std::size_t>(index) >= items->size())
            throw AndroidJavaException("java.lang.IndexOutOfBoundsException: Index " + std::to_string(index) +
                                       " out of bounds for length " + std::to_string(items->size()));
        return (*items)[static_cast<std::size_t>(index)];
    });
    return list;
}

}  // namespace platform
