#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/documents/TypeRegistration.h"

namespace engine {

/// The registration block of a component type, written beside the class in its .cpp:
///
///     namespace {
///     const auto registration = engine::RegisterComponent<MissionController>("outpost::MissionController")
///         .Field("missionFinalValue", &MissionController::missionFinalValue).AtLeast(0)
///         .Field("MissionIDStartedEvent", &MissionController::MissionIDStartedEvent)
///         .Method("EnableMission", &MissionController::EnableMission)
///         .Order(-10);
///     }
///
/// `Base<B>()` takes over the fields and methods of a registered base (and its order, unless
/// `Order` is given). The per-frame hooks are found from the type itself.
template <class T>
class ComponentRegistration : public TypeRegistration<ComponentRegistration<T>, T> {
    using Base_ = TypeRegistration<ComponentRegistration<T>, T>;

public:
    explicit ComponentRegistration(std::string name) : Base_(std::move(name), TypeDescription::Kind::Component) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(std::is_default_constructible_v<T>, "documents create components without arguments");
        TypeDescription& type = *this->type_;
        type.hooks_ = ComponentHooks<T>();
        type.hookCalls_ = HookTable::IndexOf<T>();
        type.factory_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        type.find_ = [](GameObject& object) -> Object* { return object.GetComponent<T>(); };
        type.makeFresh_ = [] {
            std::shared_ptr<Component> fresh = std::make_unique<T>();
            return std::shared_ptr<void>(fresh, static_cast<void*>(fresh.get()));
        };
    }

    /// Inherits the fields and methods registered for `B`, listed before T's own.
    template <class B>
    ComponentRegistration& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        this->type_->base_ = typeid(B);
        return *this;
    }

    /// A method that bound actions may call, without argument or with one constant argument of
    /// any field kind. Its result is dropped.
    template <class R, class C>
    ComponentRegistration& Method(std::string name, R (C::*method)()) {
        return Bind<C>(std::move(name), method);
    }
    template <class R, class C>
    ComponentRegistration& Method(std::string name, R (C::*method)() const) {
        return Bind<C>(std::move(name), method);
    }
    template <class R, class C, class A>
    ComponentRegistration& Method(std::string name, R (C::*method)(A)) {
        return BindWithArgument<C, A>(std::move(name), method);
    }
    template <class R, class C, class A>
    ComponentRegistration& Method(std::string name, R (C::*method)(A) const) {
        return BindWithArgument<C, A>(std::move(name), method);
    }

    /// A rule spanning fields or objects (unique ids across a level, a table that needs a row),
    /// checked once the component's document is built and its references resolved, before
    /// anything wakes. `check(component, context)` refuses the document with `context.Fail`, the
    /// pointer standing at the component (a `ReadContext::Step` points at one of its fields).
    template <class Rule>
    ComponentRegistration& Check(Rule check) {
        this->type_->ownChecks_.push_back([check](const Component& component, ReadContext& context) {
            check(static_cast<const T&>(component), context);
        });
        return *this;
    }

    /// Lower runs its Awake, OnEnable, Start and per-frame hooks earlier within each phase; 0
    /// unless set.
    ComponentRegistration& Order(int order) {
        this->type_->order_ = order;
        return *this;
    }

    /// The component behind an owner pointer (a Component*) or a bound call's target.
    static T& Cast(void* owner) { return static_cast<T&>(*static_cast<Component*>(owner)); }
    static T& Cast(Object* target) { return static_cast<T&>(static_cast<Component&>(*target)); }

private:
    template <class C, class M>
    ComponentRegistration& Bind(std::string name, M method) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        AddMethod(std::move(name), false, [method](const DocumentJson*, ReadContext&) {
            return std::function<void(Object&)>([method](Object& target) { (Cast(&target).*method)(); });
        });
        return *this;
    }
    template <class C, class A, class M>
    ComponentRegistration& BindWithArgument(std::string name, M method) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        using Value = std::remove_cvref_t<A>;
        AddMethod(std::move(name), true, [method](const DocumentJson* argument, ReadContext& context) {
            auto value = std::make_shared<Value>();
            FieldCodec<Value>::Read(*argument, *value, context);
            return std::function<void(Object&)>([method, value](Object& target) { (Cast(&target).*method)(*value); });
        });
        return *this;
    }

    template <class Bind>
    void AddMethod(std::string name, bool takesArgument, Bind bind) {
        this->type_->ownMethods_.push_back(MethodDescription{std::move(name), takesArgument, std::move(bind)});
    }
};

/// Starts the registration block of component type T under its document name (the namespaced
/// class name).
template <class T>
ComponentRegistration<T> RegisterComponent(std::string name) {
    return ComponentRegistration<T>(std::move(name));
}

}  // namespace engine
