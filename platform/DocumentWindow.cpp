/*
 * Holds the program's one document window in a function-local static and completes the file name a
 * save dialog returns.
 */
#include "platform/DocumentWindow.h"

#include <string>
#include <utility>
#include <vector>

namespace {

std::unique_ptr<IDocumentWindow>& InstalledWindow()
{
    static std::unique_ptr<IDocumentWindow> window;
    return window;
}

}  // namespace

std::unique_ptr<IDocumentWindow> SetDocumentWindow(std::unique_ptr<IDocumentWindow> window)
{
    return std::exchange(InstalledWindow(), std::move(window));
}

IDocumentWindow* GetDocumentWindow() noexcept { return InstalledWindow().get(); }

std::filesystem::path WithChosenExtension(std::filesystem::path path, const FileDialogOptions& options,
                                          int nFilterIndex)
{
    if (options.bOpen || !path.extension().empty())
        return path;
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : options.strFilter) {
        if (c == '|') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    std::string extension = options.strDefaultExtension;
    // Labels and patterns alternate, so filter 1 of "A|*.a|B|*.b|" has its pattern at index 3.
    const std::size_t patternIndex = static_cast<std::size_t>(nFilterIndex) * 2 + 1;
    if (nFilterIndex >= 0 && patternIndex < pieces.size()) {
        const std::string& pattern = pieces[patternIndex];
        // Only a pattern such as *.vop gives an extension; one with a further wildcard or a second
        // pattern, such as *.* or *.a;*.b, leaves the default.
        if (pattern.starts_with("*.") && pattern.find_first_of("*?;", 2) == std::string::npos)
            extension = pattern.substr(2);
    }
    if (!extension.empty())
        path += "." + extension;
    return path;
}
