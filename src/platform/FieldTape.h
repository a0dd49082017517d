// A record of one object's field values in visit order, played back onto other objects of the
// same class: many copies made from one object without going through a text form each time.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/FieldVisitor.h"

class FieldTape {
public:
    // The values `rec` visits, in order (a list as its length, then its elements' fields).
    template <class T>
    static FieldTape Record(T& rec) {
        FieldTape tape;
        Recorder r(tape);
        rec.VisitFields(r);
        return tape;
    }

    // Gives `rec` the recorded values. `refs` (when given) receives the reference fields met, in
    // visit order. False when `rec` visits other fields than were recorded (a visit that depends
    // on values it does not share): it is then partly assigned, and the caller builds it another way.
    template <class T>
    bool Play(T& rec, std::vector<RefBase*>* refs = nullptr) const {
        Player p(*this, refs);
        rec.VisitFields(p);
        return p.Done();
    }

    size_t Size() const { return entries_.size(); }

private:
    struct ListLength {
        size_t n;
    };
    struct Path {
        std::string path;
    };
    using Value = std::variant<bool, int32_t, int64_t, float, std::string, std::vector<bool>, std::vector<std::string>, Vec2,
                               Vec3, Color, Path, ListLength>;
    struct Entry {
        const char* literal;  // the name as the visit passed it (every class names its fields by literals)
        std::string name;     // and as text, for a visit that names a field from a text of its own
        Value value;
    };

    class Recorder final : public FieldVisitor {
    public:
        explicit Recorder(FieldTape& t) : t_(t) {}
        void Field(const char* name, bool& v) override { Put(name, v); }
        void Field(const char* name, int32_t& v) override { Put(name, v); }
        void Field(const char* name, int64_t& v) override { Put(name, v); }
        void Field(const char* name, float& v) override { Put(name, v); }
        void Field(const char* name, std::string& v) override { Put(name, v); }
        void Field(const char* name, std::vector<bool>& v) override { Put(name, v); }
        void Field(const char* name, std::vector<std::string>& v) override { Put(name, v); }
        void Field(const char* name, Vec2& v) override { Put(name, v); }
        void Field(const char* name, Vec3& v) override { Put(name, v); }
        void Field(const char* name, Color& v) override { Put(name, v); }
        void Field(const char* name, RefBase& v) override { Put(name, Path{v.path}); }
        void List(const char* name, ListAccess& list) override;

    private:
        template <class V>
        void Put(const char* name, const V& v) {
            t_.entries_.push_back(Entry{name, name, Value(v)});
        }
        FieldTape& t_;
    };

    class Player final : public FieldVisitor {
    public:
        Player(const FieldTape& t, std::vector<RefBase*>* refs) : t_(t), refs_(refs) {}
        bool Done() const { return ok_ && at_ == t_.entries_.size(); }
        void Field(const char* name, bool& v) override { Take(name, v); }
        void Field(const char* name, int32_t& v) override { Take(name, v); }
        void Field(const char* name, int64_t& v) override { Take(name, v); }
        void Field(const char* name, float& v) override { Take(name, v); }
        void Field(const char* name, std::string& v) override { Take(name, v); }
        void Field(const char* name, std::vector<bool>& v) override { Take(name, v); }
        void Field(const char* name, std::vector<std::string>& v) override { Take(name, v); }
        void Field(const char* name, Vec2& v) override { Take(name, v); }
        void Field(const char* name, Vec3& v) override { Take(name, v); }
        void Field(const char* name, Color& v) override { Take(name, v); }
        void Field(const char* name, RefBase& v) override;
        void List(const char* name, ListAccess& list) override;

    private:
        // The next entry when it is this field's, else null (and the play has failed).
        const Value* Next(const char* name);
        template <class V>
        void Take(const char* name, V& v) {
            if (const Value* e = Next(name)) {
                if (const V* got = std::get_if<V>(e)) v = *got;
                else ok_ = false;
            }
        }
        const FieldTape& t_;
        std::vector<RefBase*>* refs_;
        size_t at_ = 0;
        bool ok_ = true;
    };

    std::vector<Entry> entries_;
};
