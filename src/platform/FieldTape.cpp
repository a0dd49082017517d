// Recording and playing back field values.
#include "platform/FieldTape.h"

// Writes a list as its length followed by its elements' fields, and plays such entries back in the
// same order. Player moves through the tape with `at_`; the first mismatch clears `ok_`, after
// which Next hands out nothing more.
void FieldTape::Recorder::List(const char* name, ListAccess& list) {
    const size_t n = list.Size();
    Put(name, ListLength{n});
    for (size_t i = 0; i < n; ++i) list.VisitElement(i, *this);
}

const FieldTape::Value* FieldTape::Player::Next(const char* name) {
    if (!ok_ || at_ >= t_.entries_.size()) {
        ok_ = false;
        return nullptr;
    }
    const Entry& e = t_.entries_[at_];
    // The pointers are compared first, so the text is read only when the same name comes from
    // another address.
    if (e.literal != name && e.name != name) {
        ok_ = false;
        return nullptr;
    }
    ++at_;
    return &e.value;
}

void FieldTape::Player::Field(const char* name, RefBase& v) {
    const Value* e = Next(name);
    if (!e) return;
    const Path* p = std::get_if<Path>(e);
    if (!p) {
        ok_ = false;
        return;
    }
    v.path = p->path;
    if (refs_) refs_->push_back(&v);
}

void FieldTape::Player::List(const char* name, ListAccess& list) {
    const Value* e = Next(name);
    if (!e) return;
    const ListLength* len = std::get_if<ListLength>(e);
    if (!len) {
        ok_ = false;
        return;
    }
    // As a list read from a file: every element starts from its constructor values.
    list.Resize(0);
    // Sized before any element is visited, so the pointers gathered in `refs_` are not moved by
    // later growth.
    list.Resize(len->n);
    for (size_t i = 0; i < len->n && ok_; ++i) list.VisitElement(i, *this);
}
