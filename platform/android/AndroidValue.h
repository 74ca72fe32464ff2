#pragma once

#include <memory>
#include <string>
#include <variant>

namespace platform {

class JavaInstance;
class AndroidJavaProxy;

/// One argument or result crossing the bridge: nothing (void or a null reference), a primitive,
/// a text, a Java object reference, or an interface implemented on our side.
using AndroidValue = std::variant<std::monostate, bool, int, long long, float, double, std::string,
                                  std::shared_ptr<JavaInstance>, std::shared_ptr<AndroidJavaProxy>>;

/// The Java name of the kind a value holds, for error texts.
const char* JavaKindName(const AndroidValue& value);

}  // namespace platform
