#pragma once

#include <type_traits>
#include <utility>

// Gives a piece of program-wide state a test's value for the scope and puts the old value back
// at its end, also when the test fails half-way:
//
//     ScopedOverride folder(ApplicationFolder, fixtures.string());
//     ScopedOverride prompts(SetPromptSink, std::make_unique<RecordingSink>());
//
// A global variable is assigned; an installed sink goes through its setter, which returns what
// it replaces.
// T is never a function type: constrained here, not only on the constructor, so that deducing
// from a setter's name rejects the global form before any compiler instantiates the class with it.
template <class T>
requires(!std::is_function_v<T>) class [[nodiscard]] ScopedOverride {
public:
    using Setter = T (*)(T);

    ScopedOverride(T& global, std::type_identity_t<T> value)
        : m_pGlobal(&global), m_saved(std::exchange(global, std::move(value)))
    {
    }
    ScopedOverride(Setter set, std::type_identity_t<T> value) : m_set(set), m_saved(set(std::move(value))) {}
    ~ScopedOverride()
    {
        if (m_set != nullptr)
            m_set(std::move(m_saved));
        else
            *m_pGlobal = std::move(m_saved);
    }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    T* m_pGlobal = nullptr;
    Setter m_set = nullptr;
    T m_saved;
};
