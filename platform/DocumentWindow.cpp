#include "platform/DocumentWindow.h"

#include <utility>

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
