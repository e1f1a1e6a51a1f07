#include "platform/SettingsStore.h"

#include "platform/MemorySettingsStore.h"

namespace {

std::unique_ptr<ISettingsStore>& Store()
{
    static std::unique_ptr<ISettingsStore> store = std::make_unique<MemorySettingsStore>();
    return store;
}

}  // namespace

std::unique_ptr<ISettingsStore> SetSettingsStore(std::unique_ptr<ISettingsStore> store)
{
    if (!store)
        store = std::make_unique<MemorySettingsStore>();
    Store().swap(store);
    return store;
}

ISettingsStore& GetSettingsStore() { return *Store(); }
