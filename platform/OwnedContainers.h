#pragma once

#include <memory>
#include <utility>

// The object that a map of owning pointers holds under the key; null when the key is missing.
template <class Map, class Key>
auto FindOwned(Map& map, const Key& key) -> decltype(map.begin()->second.get())
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.get();
}

// Appends the object to a sequence of owning pointers: the object as the sequence holds it, null
// (and nothing appended) when there is none.
template <class Sequence, class T>
auto AppendOwned(Sequence& sequence, std::unique_ptr<T> object) -> decltype(sequence.back().get())
{
    if (!object)
        return nullptr;
    sequence.push_back(std::move(object));
    return sequence.back().get();
}
