/*
 * Checks how ComponentFieldReader turns a component's registered fields into pairs of name and
 * text. The tests create objects in a TestWorld, read them through ValueOf or Read, and compare
 * the text with JSON-like values; a type without registration yields its name and no fields.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ComponentFieldReader.h"
#include "engine/GameObject.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Slider.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::ComponentFieldReader;

// A missing field gives a text of its own rather than an empty string, so a failed comparison
// tells it from an empty value.
std::string ValueOf(const engine::Component& component, const std::string& field) {
    for (const auto& f : ComponentFieldReader::Read(component)) {
        if (f.name == field) return f.value;
    }
    return "(no such field)";
}

struct Unregistered : engine::Component {
    int secret = 3;
};

TEST(ComponentFieldReader, ReadsRegisteredFieldsLiveInDocumentForm) {
    outpost::testing::TestWorld world;
    auto& object = engine::GameObject::Create("Eye");
    auto& camera = object.AddComponent<engine::Camera>();
    EXPECT_EQ(ComponentFieldReader::TypeName(camera), "engine::Camera");
    EXPECT_EQ(ValueOf(camera, "fieldOfView"), "60");
    // Set after the first read, so the second read shows that values are taken from the component
    // at each call.
    camera.fieldOfView = 42.5f;
    camera.backgroundColor = {1, 0, 0, 1};
    EXPECT_EQ(ValueOf(camera, "fieldOfView"), "42.5");
    EXPECT_EQ(ValueOf(camera, "backgroundColor"), "[1,0,0,1]");

    // Inherited fields come first, and references show the object's name.
    auto& bar = engine::GameObject::Create("Bar").AddComponent<engine::Slider>();
    auto& fill = engine::GameObject::Create("Fill").AddComponent<engine::RectTransform>();
    bar.fillRect = &fill;
    const auto fields = ComponentFieldReader::Read(bar);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.front().name, "interactable");
    EXPECT_EQ(ValueOf(bar, "fillRect"), "\"Fill\"");
}

TEST(ComponentFieldReader, AnUnregisteredComponentShowsItsTypeAndNoFields) {
    outpost::testing::TestWorld world;
    auto& c = engine::GameObject::Create("X").AddComponent<Unregistered>();
    // Only part of the name is matched, because the type sits in an unnamed namespace whose
    // spelling may vary.
    EXPECT_NE(ComponentFieldReader::TypeName(c).find("Unregistered"), std::string::npos);
    EXPECT_TRUE(ComponentFieldReader::Read(c).empty());
}

}  // namespace
