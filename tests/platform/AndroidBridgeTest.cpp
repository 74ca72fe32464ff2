/*
 * Checks the bridge to Java classes against a plug-in written in C++, so no device is needed. The
 * plug-in registers a class whose methods and fields are looked up by name, with arguments and
 * results carried as variant values and checked when they are used. Calls run at once and pass
 * failures back as AndroidJavaException, while messages to game objects wait for the next frame.
 * The class can be found only while its plug-in object lives, so each test creates one before
 * making calls.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidJavaClass.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::AndroidBridge;
using platform::AndroidJavaClass;
using platform::AndroidJavaException;
using platform::AndroidJavaObject;
using platform::AndroidJavaProxy;
using platform::AndroidValue;
using platform::JavaInstance;
using Args = std::span<const AndroidValue>;

/// A plug-in with a counter object, a listener interface it calls back, and a message it sends.
class CounterPlugin {
public:
    // Fills the table of static members first and registers it last, because the registration
    // takes over the pointer.
    CounterPlugin() {
        auto statics = std::make_shared<JavaInstance>("dod.test.Counter");
        statics->Define("add", [](Args args) -> AndroidValue {
            return JavaInstance::Argument<int>(args, 0, "add") + JavaInstance::Argument<int>(args, 1, "add");
        });
        statics->Define("create", [](Args args) -> AndroidValue {
            auto counter = std::make_shared<JavaInstance>("dod.test.Counter");
            // The count is shared because the method holds it by value. Every object from "create"
            // gets its own, so starting at 10 the first "next" returns 11 and the second 12.
            auto count = std::make_shared<int>(JavaInstance::Argument<int>(args, 0, "create"));
            counter->Define("next", [count](Args) -> AndroidValue { return ++*count; });
            counter->DefineField("label", std::string("counter"));
            return counter;
        });
        // An empty value plays the part of Java's null. Asked for as an object, it gives one that
        // tests false.
        statics->Define("nothing", [](Args) -> AndroidValue { return std::monostate{}; });
        statics->Define("listen", [](Args args) -> AndroidValue {
            auto listener = JavaInstance::Argument<std::shared_ptr<AndroidJavaProxy>>(args, 0, "listen");
            std::vector<AndroidValue> event{std::string("ready")};
            // What the listener returns is handed straight back, so the caller of "listen" sees
            // the listener's own result or its exception.
            return listener->Invoke("onEvent", event);
        });
        statics->Define("notify", [](Args args) -> AndroidValue {
            AndroidBridge::SendMessage(JavaInstance::Argument<std::string>(args, 0, "notify"), "OnCounted", "3");
            return std::monostate{};
        });
        statics->DefineField("start", 7);
        registration_ = AndroidBridge::RegisterClass("dod.test.Counter", std::move(statics));
    }

private:
    // Owns the entry in the bridge. When the plug-in is destroyed, the class can no longer be
    // found.
    AndroidBridge::Registration registration_;
};

class Listener : public AndroidJavaProxy {
public:
    Listener() : AndroidJavaProxy("dod.test.Counter$Listener") {}
    std::vector<std::string> heard;
    AndroidValue Invoke(std::string_view method, std::span<const AndroidValue> args) override {
        // Names this listener does not know go to the base class, which reports them as a failure
        // instead of silently accepting them.
        if (method != "onEvent") return AndroidJavaProxy::Invoke(method, args);
        heard.push_back(JavaInstance::Argument<std::string>(args, 0, "onEvent"));
        return true;
    }
};

class Receiver : public engine::Component {
public:
    std::vector<std::string> received;
    // The handler is tied to the message name here, so the component must have been awakened
    // before a message is delivered.
    void Awake() override {
        RegisterMessageHandler("OnCounted", [this](const std::string& argument) { received.push_back(argument); });
    }
};

TEST(AndroidBridge, StaticMethodsAndObjectsAreCalledByName) {
    outpost::testing::TestWorld world;
    CounterPlugin plugin;
    AndroidJavaClass counter("dod.test.Counter");
    EXPECT_EQ(counter.CallStatic<int>("add", 2, 3), 5);

    AndroidJavaObject made = counter.CallStatic<AndroidJavaObject>("create", 10);
    ASSERT_TRUE(made);
    EXPECT_EQ(made.Call<int>("next"), 11);
    EXPECT_EQ(made.Call<int>("next"), 12);
    EXPECT_FALSE(counter.CallStatic<AndroidJavaObject>("nothing"));
}

TEST(AndroidBridge, ObjectsAreHeldUntilReleasedAndCannotBeUsedAfter) {
    outpost::testing::TestWorld world;
    CounterPlugin plugin;
    // Taken after the plug-in exists, so only what the test itself holds is counted. The class
    // objects below are temporaries and are gone by the time of each count.
    const int before = AndroidBridge::LiveReferences();
    AndroidJavaObject made = AndroidJavaClass("dod.test.Counter").CallStatic<AndroidJavaObject>("create", 0);
    {
        AndroidJavaObject other = AndroidJavaClass("dod.test.Counter").CallStatic<AndroidJavaObject>("create", 0);
        EXPECT_EQ(AndroidBridge::LiveReferences(), before + 2);
    }
    EXPECT_EQ(AndroidBridge::LiveReferences(), before + 1);
    made.Dispose();
    // A second release must do nothing, otherwise the count would fall below where it began.
    made.Dispose();
    EXPECT_EQ(AndroidBridge::LiveReferences(), before);
    EXPECT_THROW(made.Call<int>("next"), AndroidJavaException);
}

TEST(AndroidBridge, PublicFieldsAreReadByNameWithTheChecksOfACall) {
    outpost::testing::TestWorld world;
    CounterPlugin plugin;
    AndroidJavaClass counter("dod.test.Counter");
    EXPECT_EQ(counter.GetStatic<int>("start"), 7);
    AndroidJavaObject made = counter.CallStatic<AndroidJavaObject>("create", 0);
    EXPECT_EQ(made.Get<std::string>("label"), "counter");
    // Values are not converted: a text field read as a number fails, just as a wrong result type
    // does in a call.
    EXPECT_THROW(made.Get<int>("label"), AndroidJavaException);
    EXPECT_THROW(made.Get<std::string>("next"), AndroidJavaException);  // a method, not a field
    EXPECT_THROW(counter.GetStatic<int>("stop"), AndroidJavaException);
    made.Dispose();
    EXPECT_THROW(made.Get<std::string>("label"), AndroidJavaException);
}

TEST(AndroidBridge, MissingClassesMethodsAndWrongTypesFailAsOnADevice) {
    outpost::testing::TestWorld world;
    {
        CounterPlugin plugin;
        AndroidJavaClass counter("dod.test.Counter");
        EXPECT_THROW(counter.CallStatic("subtract", 1, 2), AndroidJavaException);
        // Here the method runs and returns 3, and it is the number that does not fit the text
        // asked for. In the two calls after it, reading the arguments fails: "1" is not taken as a
        // number, and the second argument is absent.
        EXPECT_THROW(counter.CallStatic<std::string>("add", 1, 2), AndroidJavaException);
        EXPECT_THROW(counter.CallStatic<int>("add", "1", 2), AndroidJavaException);
        EXPECT_THROW(counter.CallStatic<int>("add", 1), AndroidJavaException);
    }
    // The plug-in is gone with its registration.
    try {
        // The lookup fails when the class object is made, not at its first call. The message has
        // Java's form, with the exception's name before that of the class.
        AndroidJavaClass gone("dod.test.Counter");
        FAIL() << "a class without a plug-in was found";
    } catch (const AndroidJavaException& e) {
        EXPECT_STREQ(e.what(), "java.lang.ClassNotFoundException: dod.test.Counter");
    }
}

TEST(AndroidBridge, InterfacesImplementedOnOurSideAreCalledBack) {
    outpost::testing::TestWorld world;
    CounterPlugin plugin;
    auto listener = std::make_shared<Listener>();
    EXPECT_TRUE(AndroidJavaClass("dod.test.Counter").CallStatic<bool>("listen", listener));
    EXPECT_EQ(listener->heard, std::vector<std::string>{"ready"});
    // The bare proxy handles no methods, so "onEvent" fails inside the plug-in, and that exception
    // must come through to the caller.
    auto silent = std::make_shared<AndroidJavaProxy>("dod.test.Counter$Listener");
    EXPECT_THROW(AndroidJavaClass("dod.test.Counter").CallStatic<bool>("listen", silent), AndroidJavaException);
}

TEST(AndroidBridge, MessagesReachTheNamedObjectOnTheNextFrame) {
    outpost::testing::TestWorld world;
    CounterPlugin plugin;
    auto& receiver = engine::GameObject::Create("CounterReceiver").AddComponent<Receiver>();
    AndroidJavaClass("dod.test.Counter").CallStatic("notify", "CounterReceiver");
    // Nothing may arrive during the call itself. The message waits for the next frame, even though
    // the receiver already exists under the right name.
    EXPECT_TRUE(receiver.received.empty());
    world.StepFrame();
    EXPECT_EQ(receiver.received, std::vector<std::string>{"3"});
}

}  // namespace
