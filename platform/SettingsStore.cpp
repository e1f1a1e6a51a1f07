#include "platform/SettingsStore.h"

#include "platform/MemorySettingsStore.h"

namespace {

// The empty store that answers while none is installed; a store handed back by SetSettingsStore
// and installed again is still the stand-in.
ISettingsStore* StandIn = nullptr;

std::unique_ptr<ISettingsStore> MakeStandIn()
{
    auto store = std::make_unique<MemorySettingsStore>();
    StandIn = store.get();
    return store;
}

std::unique_ptr<ISettingsStore>& Store()
{
    static std::unique_ptr<ISettingsStore> store = MakeStandIn();
    return store;
}

}  // namespace

std::string FoldSettingsCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return folded;
}

std::string SettingsSectionPath(std::string_view section)
{
    std::string path;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= section.size(); ++i) {
        if (i == section.size() || section[i] == '\\' || section[i] == '/') {
            if (i > start) {
                if (!path.empty())
                    path += '\\';
                path += section.substr(start, i - start);
            }
            start = i + 1;
        }
    }
    return path;
}

std::unique_ptr<ISettingsStore> SetSettingsStore(std::unique_ptr<ISettingsStore> store)
{
    // The first stand-in is made before the one that may replace it, so that StandIn names the latter.
    std::unique_ptr<ISettingsStore>& current = Store();
    if (!store)
        store = MakeStandIn();
    current.swap(store);
    return store;
}

ISettingsStore& GetSettingsStore() { return *Store(); }

bool IsSettingsStoreInstalled() noexcept { return Store().get() != StandIn; }
