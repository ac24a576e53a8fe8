/*
 * Slots live in a hash map guarded by a shared mutex: get() and peek() read under a shared lock,
 * and exchange() swaps under an exclusive one. ScopedServices records each slot's former entry so
 * it can restore it.
 */
#include "platform/registry.h"

#include <mutex>

namespace tt {

Registry::Entry Registry::get(Key key) const
{
    std::shared_lock lock(m_mutex);
    const auto it = m_slots.find(key);
    return it == m_slots.end() ? nullptr : it->second;
}

void* Registry::peek(Key key) const
{
    std::shared_lock lock(m_mutex);
    const auto it = m_slots.find(key);
    return it == m_slots.end() ? nullptr : it->second.get();
}

Registry::Entry Registry::exchange(Key key, Entry entry)
{
    std::unique_lock lock(m_mutex);
    Entry previous;
    // A non-empty entry creates or replaces the slot. An empty one erases it, so get() and peek()
    // answer null again.
    if (entry) {
        Entry& slot = m_slots[key];
        previous = std::exchange(slot, std::move(entry));
    } else if (const auto it = m_slots.find(key); it != m_slots.end()) {
        previous = std::move(it->second);
        m_slots.erase(it);
    }
    return previous;
}

Registry& registry()
{
    static Registry instance;
    return instance;
}

void ScopedServices::put(Registry::Key key, Registry::Entry entry)
{
    m_previous.emplace_back(key, registry().exchange(key, std::move(entry)));
}

ScopedServices::~ScopedServices()
{
    // What the slots held goes back, newest change first; an owned service that
    // leaves its slot is released here, outside the registry's lock.
    std::vector<Registry::Entry> released;
    released.reserve(m_previous.size());
    // Going in reverse puts back the oldest value last, so a slot changed twice in one scope ends
    // with what it held before the scope.
    for (auto it = m_previous.rbegin(); it != m_previous.rend(); ++it)
        released.push_back(registry().exchange(it->first, std::move(it->second)));
}

} // namespace tt
