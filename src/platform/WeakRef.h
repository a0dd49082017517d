// Weak handles to runtime objects: once the object is really gone (after the deferred
// destruction at the end of its frame), every handle to it tests as absent.
#pragma once
#include <memory>

// Anything that can be pointed at weakly owns one of these for its whole life.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    // Made when the first handle is taken: most objects are never pointed at weakly, and a
    // list of many rows would otherwise pay one allocation per object and behaviour for nothing.
    const std::shared_ptr<char>& Token() const {
        if (!token_) token_ = std::make_shared<char>(0);
        return token_;
    }

private:
    mutable std::shared_ptr<char> token_;
};

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    // T must expose `const Lifetime& GetLifetime() const`.
    WeakRef(T* p) : p_(p) {
        if (p) life_ = p->GetLifetime().Token();
    }
    template <class U>
    WeakRef(const WeakRef<U>& o) : WeakRef(static_cast<T*>(o.get())) {}

    T* get() const { return life_.expired() ? nullptr : p_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const WeakRef& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    T* p_ = nullptr;
    std::weak_ptr<char> life_;
};
