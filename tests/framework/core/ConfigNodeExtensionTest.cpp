/*
 * Checks that resetting a unique_ptr to the base type runs the derived destructor exactly once,
 * counted in an int that outlives the object.
 */
#include "framework/core/ConfigNodeExtension.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

class CountedExtension : public Talvik::ConfigNodeExtension {
public:
    explicit CountedExtension(int& destroyed) : destroyed_(destroyed) {}
    ~CountedExtension() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST(ConfigNodeExtension, OneOwnedThroughTheBaseIsDestroyedWhole) {
    int destroyed = 0;
    std::unique_ptr<Talvik::ConfigNodeExtension> extension = std::make_unique<CountedExtension>(destroyed);
    extension.reset();
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
