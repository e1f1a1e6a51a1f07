#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/FileSettingsStore.h"
#include "platform/RecentFiles.h"
#include "platform/SettingsStore.h"
#include "platform/StartOptions.h"
#include "platform/WindowPlacement.h"
#include "platform/WorkspaceSettings.h"

// The settings file as a user's editor or a cut-short write may leave it: every text reads, and
// what the store writes of it reads back to the same text. Then the program's own uses of its
// values: the recent files of the File menu (at most four, a new one first and once), the main
// window's placement (only a usable one, and what is written of it reads back), the splash
// time, and the values the main window checks before the toolkit gets them: the layout of its
// bars, its look, the pan margin and the companion programs' folders.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string written = FileSettingsStore::FromText(text).ToText();
    if (FileSettingsStore::FromText(written).ToText() != written)
        std::abort();

    auto previous = SetSettingsStore(std::make_unique<FileSettingsStore>(FileSettingsStore::FromText(text)));
    ISettingsStore& store = GetSettingsStore();
    if (ReadRecentFiles().size() > kRecentFileCount)
        std::abort();
    const std::string added = "/plantora-fuzz/recent.vop";
    AddToRecentFiles(added);
    const std::vector<std::string> files = ReadRecentFiles();
    if (files.empty() || files.front() != added || std::count(files.begin(), files.end(), added) != 1 ||
        files.size() > kRecentFileCount)
        std::abort();
    if (const std::optional<std::string> value = store.ReadString(kWorkspaceSettingsSection, kWindowPlacementValue)) {
        if (const std::optional<WindowPlacement> placement = ParseWindowPlacement(*value)) {
            if (placement->width < 200 || placement->height < 150 ||
                ParseWindowPlacement(FormatWindowPlacement(*placement)) != placement)
                std::abort();
        }
    }
    (void)store.GetInt(kApplicationSettingsKey, kSplashMinimumValue, 0);
    if (const std::optional<std::string> layout = store.ReadString(kWorkspaceSettingsSection, "Perspective")) {
        if (IsUsablePerspective(*layout, kMainFramePanes) &&
            (!layout->starts_with("layout2|") || !layout->ends_with('|') || layout->find('\\') != std::string::npos))
            std::abort();
    }
    const std::int32_t look = ReadApplicationLook(store);
    if (look < kFirstApplicationLook || look > kLastApplicationLook)
        std::abort();
    const int margin =
        ParsePanUpdateMarginFactor(store.GetString(kApplicationSettingsKey, "PanUpdateMarginFactor", ""));
    if (margin < 0 || margin > 1000)
        std::abort();
    for (const char* program : {"Software\\Halvorn\\Astrel DWG Editor", "Software\\Halvorn\\Astrel Report Editor"}) {
        const std::string folder = UsableProgramFolder(store.GetString(program, "InstallDir", ""));
        if (!folder.empty() && (folder.front() != '/' || std::any_of(folder.begin(), folder.end(), [](char c) {
                                    return static_cast<unsigned char>(c) < 0x20;
                                })))
            std::abort();
    }
    SetSettingsStore(std::move(previous));
    return 0;
}
