/*
 * Keeps the program's one installed dialog host in a function-local static, which is constructed
 * on the first call that needs it.
 */
#include "platform/DialogHost.h"

#include <utility>

namespace {

std::unique_ptr<IDialogHost>& InstalledHost()
{
    static std::unique_ptr<IDialogHost> host;
    return host;
}

}  // namespace

std::unique_ptr<IDialogHost> SetDialogHost(std::unique_ptr<IDialogHost> host)
{
    return std::exchange(InstalledHost(), std::move(host));
}

IDialogHost* GetDialogHost() noexcept { return InstalledHost().get(); }
