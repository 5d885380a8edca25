#pragma once
// A value the user did not change keeps its stored bits. Every dialog and
// grid that shows a stored value in another form (rounded to a field's
// decimals, converted to metric, split into degrees, minutes and seconds)
// reads its field back through these: while the field still holds the
// text the stored value was shown as, the stored value comes back to the
// last bit; only a changed text is read (and converted) anew.
//
// Where the shown form can be made again from the stored value when the
// field is read back, KeptOrRead compares with it directly; where it cannot
// (the value went through conversions first, or is spread over several
// fields) a ShownForms remembers it by key when the field is filled.
#include <any>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The stored value while `now` is `shown`, the form the stored value was
// shown in (its text, or a value of its own such as a whole class or a list
// index); otherwise what `read` makes of `now`.
template <typename T, typename Read>
T KeptOrRead(const std::string& now, const std::string& shown, const T& stored, Read&& read) {
    if (now == shown) return stored;
    return static_cast<T>(read(now));
}
template <typename Form, typename T, typename Read>
T KeptOrRead(const Form& now, const Form& shown, const T& stored, Read&& read) {
    if (now == shown) return stored;
    return static_cast<T>(read(now));
}

// Shown forms remembered by key (a control id, a grid cell, a member).
template <typename Key>
class ShownForms {
public:
    // Remembers that `stored` is shown as `shown`; replaces what the key held.
    template <typename T>
    void Remember(const Key& key, std::string shown, const T& stored) {
        entries_[key] = Entry{std::move(shown), std::any(stored)};
    }
    void Forget(const Key& key) { entries_.erase(key); }
    void Clear() { entries_.clear(); }

    // True while the key's field holds the text it was remembered with.
    bool Unchanged(const Key& key, const std::string& now) const {
        const auto it = entries_.find(key);
        return it != entries_.end() && it->second.shown == now;
    }
    // The text the key was remembered with ("" when none).
    std::string Shown(const Key& key) const {
        const auto it = entries_.find(key);
        return it != entries_.end() ? it->second.shown : std::string();
    }

    // The remembered stored value while `now` is unchanged (and of type T);
    // otherwise what `read` makes of `now`.
    template <typename T, typename Reader>
    T Read(const Key& key, const std::string& now, Reader&& read) const {
        const auto it = entries_.find(key);
        if (it != entries_.end() && it->second.shown == now)
            if (const T* stored = std::any_cast<T>(&it->second.stored)) return *stored;
        return static_cast<T>(read(now));
    }
    // The same with the value already read: `typed` unless `now` is unchanged.
    template <typename T>
    T Kept(const Key& key, const std::string& now, const T& typed) const {
        return Read<T>(key, now, [&](const std::string&) { return typed; });
    }

private:
    struct Entry {
        std::string shown;
        std::any stored;
    };
    std::map<Key, Entry> entries_;
};

// The shown form of a number held in memory (a value converted for display
// but not put in a field of its own): its exact bits as text, so that two
// values are the same form only when they are the same number.
std::string ExactForm(double value);
std::string ExactForm(float value);

// The item of a list taken back by the text shown for it. A list may repeat
// a text (North, SouthEast, North, SouthEast): while the stored item's text
// is the one shown, the stored item stays; another text takes its first
// item; -1 when no item has the text.
int KeptListItem(const std::vector<std::string>& items, int stored, const std::string& shown);
