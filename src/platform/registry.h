#pragma once

// The one wiring point of the program: every service and every process-wide
// setting that a test must be able to replace (the desktop services, the clock,
// the workspace, the roots, the user defaults store, the application identity, the
// dialogs, the library's neighbours ...) sits in one slot of one registry, keyed by
// its type.
//
// Reading: each service keeps its accessor (tt::clock(), tt::accessibility(),
// tt::workspace(), tt::homePath() ...), which looks its slot up and falls back to
// this machine's own implementation when the slot is empty. Accessors may be
// called from any thread.
//
// Installing: only through a ScopedServices, which puts back what each slot held
// when it goes out of scope (even when a test assertion fails). The executable
// installs its services once, in src/app; a test installs its fakes the same way:
//
//   tt::ScopedServices scope;
//   scope.install<tt::IClock>(clock);                     // not owned: outlives the scope
//   scope.install<tt::IIndexDisques>(std::make_shared<IndexFaux>());   // owned by the slot
//   scope.set(tt::Roots::under(dir));                     // a value
//
// Adding a service: declare its interface, give it an accessor that calls
// tt::service<I, Fallback>() (or tt::registry().find<I>() for a value), and
// install it in src/app. Nothing else constructs or installs services.

#include <memory>
#include <shared_mutex>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tt {

struct Services;

class Registry {
public:
    // The key of a type's slot: the address of one object per type.
    using Key = const void*;
    template <typename T>
    static Key key() noexcept
    {
        static const char tag = 0;
        return &tag;
    }

    // What a slot holds; empty when nothing is installed. The owner part is empty
    // for a service that the slot does not own.
    using Entry = std::shared_ptr<void>;

    // The object installed for T (null when none), kept alive for the caller.
    template <typename T>
    std::shared_ptr<T> find() const
    {
        return std::static_pointer_cast<T>(get(key<T>()));
    }

    // The object installed for T, without taking a share of it: valid for as long
    // as it stays installed (services are installed for a whole run or test).
    template <typename T>
    T* peek() const
    {
        return static_cast<T*>(peek(key<T>()));
    }

    Entry get(Key key) const;
    void* peek(Key key) const;
    // Puts entry into the slot (an empty entry empties it); answers what was there.
    Entry exchange(Key key, Entry entry);

private:
    mutable std::shared_mutex m_mutex;
    std::unordered_map<Key, Entry> m_slots;
};

// The registry of the process.
Registry& registry();

// The service installed for I, else the process's one Fallback (made on first use).
template <typename I, typename Fallback>
I& service()
{
    if (I* installed = registry().peek<I>())
        return *installed;
    static Fallback fallback;
    return fallback;
}

// Installs services and values for a scope; each slot it touched gets back, on
// destruction, what it held before (in reverse order).
class ScopedServices {
public:
    ScopedServices() = default;
    // Installs every desktop service of a Services bundle (platform/services.h)
    // at once; a null member puts this machine's own in force for the scope.
    explicit ScopedServices(const Services& desktop);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

    // A service the caller keeps alive for the whole scope. The interface is named
    // explicitly: install<IClock>(clock).
    template <typename I>
    ScopedServices& install(std::type_identity_t<I>& service)
    {
        put(Registry::key<I>(), Registry::Entry(Registry::Entry(), static_cast<void*>(&service)));
        return *this;
    }
    // A service the slot shares ownership of (null empties the slot).
    template <typename I>
    ScopedServices& install(std::shared_ptr<I> service)
    {
        put(Registry::key<I>(), std::static_pointer_cast<void>(std::move(service)));
        return *this;
    }
    template <typename I, typename Impl>
        requires std::is_base_of_v<I, Impl>
    ScopedServices& install(std::unique_ptr<Impl> service)
    {
        return install<I>(std::shared_ptr<I>(std::move(service)));
    }
    // A value, kept by the slot: set(Roots::under(dir)).
    template <typename T>
    ScopedServices& set(T value)
    {
        return install<T>(std::make_shared<T>(std::move(value)));
    }
    // Empties the slot of I for the scope: this machine's own is in force.
    template <typename I>
    ScopedServices& clear()
    {
        put(Registry::key<I>(), nullptr);
        return *this;
    }

private:
    void put(Registry::Key key, Registry::Entry entry);
    std::vector<std::pair<Registry::Key, Registry::Entry>> m_previous;
};

} // namespace tt
