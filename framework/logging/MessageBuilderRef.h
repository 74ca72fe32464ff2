#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>

namespace Talvik::FilteredLogger {

template <class F>
concept MessageBuilder = std::invocable<F&> && std::convertible_to<std::invoke_result_t<F&>, std::string>;

/// Non-owning reference to a message builder; the builder must outlive the log call.
class MessageBuilderRef {
public:
    template <MessageBuilder F>
    MessageBuilderRef(F& builder)  // NOLINT: implicit by design
        : target_(const_cast<void*>(static_cast<const void*>(std::addressof(builder)))),
          call_([](void* target) -> std::string {
              return std::string((*static_cast<F*>(target))());
          }) {}

    std::string operator()() const { return call_(target_); }

private:
    void* target_;
    std::string (*call_)(void*);
};

}  // namespace Talvik::FilteredLogger
