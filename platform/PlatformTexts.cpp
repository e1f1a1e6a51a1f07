/*
 * Turns a PlatformText id into readable text. PlatformTextOf asks the installed lookup first,
 * falls back to the English table built from the header's list, and passes the result through
 * FillPlaceholders.
 */
#include "platform/PlatformTexts.h"

#include <cstddef>

namespace {

constexpr const char* kEnglishTexts[] = {
#define PLANTORA_PLATFORM_TEXT_ENGLISH(name, english) english,
    PLANTORA_PLATFORM_TEXTS(PLANTORA_PLATFORM_TEXT_ENGLISH)
#undef PLANTORA_PLATFORM_TEXT_ENGLISH
};
// Ids index the table directly, so both must have the same length.
static_assert(std::size(kEnglishTexts) == static_cast<std::size_t>(PlatformText::Count));

PlatformTextLookup& Lookup()
{
    static PlatformTextLookup lookup = nullptr;
    return lookup;
}

}  // namespace

PlatformTextLookup SetPlatformTextLookup(PlatformTextLookup lookup)
{
    const PlatformTextLookup before = Lookup();
    Lookup() = lookup;
    return before;
}

const char* EnglishPlatformText(PlatformText id) noexcept
{
    // An id outside the list, Count included, yields "" instead of a read past the table.
    const auto index = static_cast<std::size_t>(id);
    return index < std::size(kEnglishTexts) ? kEnglishTexts[index] : "";
}

std::string PlatformTextOf(PlatformText id, std::initializer_list<std::string_view> args)
{
    std::string pattern;
    if (const PlatformTextLookup lookup = Lookup())
        pattern = lookup(id);
    if (pattern.empty())
        pattern = EnglishPlatformText(id);
    return FillPlaceholders(pattern, args);
}

std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // "%3" with two arguments gives index 2, which is not below 2, so it stays in the text.
        // "%12" is argument 1 followed by "2".
        const std::size_t index = static_cast<std::size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && index < args.size()) {
            text += *(args.begin() + index);
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}
