/*
 * Checks how a function signature becomes a list of logging categories: the dotted prefixes of the
 * qualified name, shortest first. A table feeds hand-written signatures to FromFunctionName, and a
 * last test feeds it the names that std::source_location reports for a template and a lambda,
 * whose spelling depends on the compiler in use.
 */
#include "framework/logging/CallerCategories.h"

#include <source_location>

#include <gtest/gtest.h>

using Talvik::FilteredLogger::CallerCategories;
using Strings = std::vector<std::string>;

namespace Talvik::CrossPromo {
// Lives in a named namespace, outside the anonymous one, so that its signatures start with Talvik
// and have prefixes to compare.
template <class T>
struct Queue {
    // The location is taken inside the body, so it names Fetch itself; as a default argument it
    // would name the caller.
    std::source_location Fetch(int) const { return std::source_location::current(); }
    std::source_location InLambda() {
        // The lambda runs at once and the location names its call operator. The test expects the
        // categories to end at InLambda, with no entry for the lambda.
        return [] { return std::source_location::current(); }();
    }
};
}  // namespace Talvik::CrossPromo

namespace {

struct SignatureCase {
    const char* signature;
    Strings categories;
};

class CallerCategoriesFromSignature : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(CallerCategoriesFromSignature, GivesPrefixesShortestFirst) {
    EXPECT_EQ(CallerCategories::FromFunctionName(GetParam().signature), GetParam().categories);
}

// Shared by the six signatures of Start, which differ in return type, parameters, qualifiers,
// template arguments or a lambda suffix. None of these may change the categories.
const Strings kCrossPromoStart{"Talvik", "Talvik.CrossPromo", "Talvik.CrossPromo.CrossPromoService",
                               "Talvik.CrossPromo.CrossPromoService.Start"};

// A constructor keeps its repeated name, giving Talvik.Privacy.Consent.Consent. A class outside a
// named namespace gives just the class without its method, a free function gives its own name, and
// an empty signature gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Logger, CallerCategoriesFromSignature,
    ::testing::Values(
        SignatureCase{"void Talvik::CrossPromo::CrossPromoService::Start()", kCrossPromoStart},
        SignatureCase{"static void Talvik::CrossPromo::CrossPromoService::Start(int, const char*)", kCrossPromoStart},
        SignatureCase{"std::map<int, std::basic_string<char> > Talvik::CrossPromo::CrossPromoService::Start() const",
                      kCrossPromoStart},
        SignatureCase{"const char* Talvik::CrossPromo::CrossPromoService::Start()", kCrossPromoStart},
        SignatureCase{"Talvik::CrossPromo::CrossPromoService::Start(int)::<lambda()>", kCrossPromoStart},
        SignatureCase{"void Talvik::CrossPromo::CrossPromoService<T>::Start() [with T = int]", kCrossPromoStart},
        SignatureCase{"Talvik::Privacy::Consent::Consent()", {"Talvik", "Talvik.Privacy", "Talvik.Privacy.Consent",
                                                               "Talvik.Privacy.Consent.Consent"}},
        SignatureCase{"void HealthSliderController::Initialize()", {"HealthSliderController"}},
        SignatureCase{"void {anonymous}::HealthSliderController::Initialize()", {"HealthSliderController"}},
        SignatureCase{"int main()", {"main"}},
        SignatureCase{"", {}}));

TEST(CallerCategories, ReadsTheCompilersOwnSignaturesOfTemplatesAndLambdas) {
    Talvik::CrossPromo::Queue<int> queue;
    Strings fetch{"Talvik", "Talvik.CrossPromo", "Talvik.CrossPromo.Queue", "Talvik.CrossPromo.Queue.Fetch"};
    EXPECT_EQ(CallerCategories::FromFunctionName(queue.Fetch(1).function_name()), fetch);
    Strings lambda{"Talvik", "Talvik.CrossPromo", "Talvik.CrossPromo.Queue", "Talvik.CrossPromo.Queue.InLambda"};
    EXPECT_EQ(CallerCategories::FromFunctionName(queue.InLambda().function_name()), lambda);
}

}  // namespace
