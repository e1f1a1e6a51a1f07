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

std::unique_ptr<ISettingsStore> SetSettingsStore(std::unique_ptr<ISettingsStore> store)
{
    if (!store)
        store = MakeStandIn();
    Store().swap(store);
    return store;
}

ISettingsStore& GetSettingsStore() { return *Store(); }

bool IsSettingsStoreInstalled() noexcept { return Store().get() != StandIn; }
