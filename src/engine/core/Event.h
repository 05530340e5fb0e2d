#pragma once
// Multicast event: handlers are added and removed by the same handler (an object and its member
// function, a plain function, or an owner token with a callable), and raised synchronously in
// the order they were added. Raising with no handler does nothing. Handlers added or removed
// while the event is being raised take effect from the next raise.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    template <class C>
    void Add(C* object, void (C::*method)(Args...)) {
        Entry e{object, KeyOf(method), [object, method](Args... a) { (object->*method)(a...); }};
        Insert(std::move(e));
    }
    template <class C>
    void Remove(C* object, void (C::*method)(Args...)) { Erase(object, KeyOf(method)); }

    void Add(void (*fn)(Args...)) { Insert(Entry{nullptr, KeyOf(fn), fn}); }
    void Remove(void (*fn)(Args...)) { Erase(nullptr, KeyOf(fn)); }

    // A callable identified by its owner; `RemoveOwner` takes away every such handler of it.
    void Add(const void* owner, std::function<void(Args...)> fn) {
        Insert(Entry{owner, Key{}, std::move(fn)});
    }
    void RemoveOwner(const void* owner) {
        std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
    }

    void Raise(Args... args) const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& e : snapshot) e.fn(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    std::size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        const void* owner;
        Key key;
        std::function<void(Args...)> fn;
    };

    template <class P>
    static Key KeyOf(P p) {
        static_assert(sizeof(P) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &p, sizeof(P));
        return k;
    }
    void Insert(Entry e) { entries_.push_back(std::move(e)); }
    void Erase(const void* owner, const Key& key) {
        // The last matching handler goes, as when a delegate is subtracted.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->owner == owner && it->key == key) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Entry> entries_;
};

}  // namespace engine
