#pragma once
// Multicast event: handlers are added and removed by the same handler (an object and its member
// function, a plain function, or an owner token with a callable), and raised synchronously in
// the order they were added. Raising with no handler does nothing. Handlers added or removed
// while the event is being raised take effect from the next raise: the handler list is shared
// and copied only when it changes, so a raise allocates nothing.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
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
        if (!entries_) return;
        Change([owner](List& l) { std::erase_if(l, [owner](const Entry& e) { return e.owner == owner; }); });
    }

    void Raise(Args... args) const {
        // Holding the list keeps this raise's handlers alive while they change the event.
        const std::shared_ptr<const List> list = entries_;
        if (!list) return;
        for (const auto& e : *list) e.fn(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    std::size_t Count() const { return entries_ ? entries_->size() : 0; }
    void Clear() { entries_.reset(); }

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
    using List = std::vector<Entry>;

    // Copy on write: a raise in progress keeps iterating the list it started with.
    template <class F>
    void Change(F&& edit) {
        auto next = entries_ ? std::make_shared<List>(*entries_) : std::make_shared<List>();
        edit(*next);
        if (next->empty()) entries_.reset();
        else entries_ = std::move(next);
    }
    void Insert(Entry e) { Change([&e](List& l) { l.push_back(std::move(e)); }); }
    void Erase(const void* owner, const Key& key) {
        if (!entries_) return;
        // The last matching handler goes, as when a delegate is subtracted.
        const List& l = *entries_;
        for (auto it = l.rbegin(); it != l.rend(); ++it) {
            if (it->owner == owner && it->key == key) {
                const auto index = std::distance(l.begin(), std::next(it).base());
                Change([index](List& m) { m.erase(m.begin() + index); });
                return;
            }
        }
    }

    std::shared_ptr<const List> entries_;
};

}  // namespace engine
