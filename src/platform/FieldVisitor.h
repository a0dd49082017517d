// One list of fields per class serves every reader and writer: templates, floor object
// properties and the JSON save files all walk a class's fields through a FieldVisitor.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

// A reference written as a text path: a resource ("UI/Panel/MainPanel", "Art/Hero") or, inside a
// template, an object path relative to the template root. Readers set `path`; the owner resolves it.
struct RefBase {
    std::string path;
    virtual ~RefBase() = default;
};

// Access to a list of nested records for the visitor (the enemies of a room record).
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void VisitElement(size_t i, class FieldVisitor& v) = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int32_t& v) = 0;
    virtual void Field(const char* name, int64_t& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, std::vector<bool>& v) = 0;
    virtual void Field(const char* name, std::vector<std::string>& v) = 0;
    virtual void Field(const char* name, Vec2& v) = 0;
    virtual void Field(const char* name, Vec3& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    virtual void Field(const char* name, RefBase& v) = 0;
    virtual void List(const char* name, ListAccess& list) = 0;
};

// Lists of records that have `void VisitFields(FieldVisitor&)`.
template <class T>
class VectorAccess final : public ListAccess {
public:
    explicit VectorAccess(std::vector<T>& v) : v_(v) {}
    size_t Size() const override { return v_.size(); }
    void Resize(size_t n) override { v_.resize(n); }
    void VisitElement(size_t i, FieldVisitor& v) override { v_[i].VisitFields(v); }

private:
    std::vector<T>& v_;
};

template <class T>
void FieldList(FieldVisitor& v, const char* name, std::vector<T>& list) {
    VectorAccess<T> access(list);
    v.List(name, access);
}

// A visitor that only looks at reference fields (resolving or copying them); plain values pass.
class RefFieldVisitor : public FieldVisitor {
public:
    void Field(const char*, bool&) override {}
    void Field(const char*, int32_t&) override {}
    void Field(const char*, int64_t&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, std::string&) override {}
    void Field(const char*, std::vector<bool>&) override {}
    void Field(const char*, std::vector<std::string>&) override {}
    void Field(const char*, Vec2&) override {}
    void Field(const char*, Vec3&) override {}
    void Field(const char*, Color&) override {}
    void Field(const char* name, RefBase& ref) override = 0;
    void List(const char*, ListAccess& list) override {
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }
};
