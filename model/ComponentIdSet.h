#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// A set of IDs below a bound, a bit each, in which the lowest ID not in the set is found a word
// at a time: a paste or a layout takes its free IDs one after another from a panel of thousands.
class CComponentIdSet {
public:
    // No ID below a bound of zero: the set of nothing yet.
    CComponentIdSet() = default;
    explicit CComponentIdSet(std::size_t nBound) : m_words((nBound + kBits - 1) / kBits), m_nBound(nBound) {}

    // Made without a bound, so that nothing can be in it: the sign of a set not yet filled, not
    // of one that holds no ID.
    bool Empty() const noexcept { return m_nBound == 0; }
    std::size_t Bound() const noexcept { return m_nBound; }
    bool Contains(std::size_t nId) const noexcept { return ((m_words[nId / kBits] >> (nId % kBits)) & 1U) != 0; }
    void Insert(std::size_t nId) noexcept { m_words[nId / kBits] |= Bit(nId); }
    void Erase(std::size_t nId) noexcept { m_words[nId / kBits] &= ~Bit(nId); }
    // The lowest ID from nFrom on that is not in the set; Bound() when every one is.
    std::size_t FirstFree(std::size_t nFrom) const noexcept
    {
        for (std::size_t word = nFrom / kBits; word < m_words.size(); ++word) {
            std::uint64_t free = ~m_words[word];
            if (word == nFrom / kBits)
                free &= ~std::uint64_t{0} << (nFrom % kBits);
            if (free != 0)
                return std::min(word * kBits + static_cast<std::size_t>(std::countr_zero(free)), m_nBound);
        }
        return m_nBound;
    }

private:
    static constexpr std::size_t kBits = 64;
    static constexpr std::uint64_t Bit(std::size_t nId) noexcept { return std::uint64_t{1} << (nId % kBits); }

    std::vector<std::uint64_t> m_words;
    std::size_t m_nBound = 0;
};
