// SPDX-License-Identifier: GPL-3.0-or-later
// What the program tells the window system about itself. Its icon as
// pixels and its advice for a start without a display are built only for
// the back end that asks for them (Qt's).
#include "Desktop_talvex.h"

#include "vcl/Forms.h"

#ifdef TALVEX_DESKTOP_PIXELS
#include "MainIcon.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#endif

#include <vector>

namespace {

const TProgramIdentity identity{"talvex", TALVEX_APP_ID, TALVEX_LANGUAGE, RUSSIAN_CHARSET};

#ifdef TALVEX_DESKTOP_PIXELS

// A file to run, as typed from here: relative where it is below, else
// from the root.
std::string asTyped(const std::filesystem::path& file)
{
    std::error_code failed;
    const std::filesystem::path relative = file.lexically_relative(std::filesystem::current_path(failed));
    if (failed || relative.empty() || *relative.begin() == "..")
        return file.string();
    return relative.has_parent_path() ? relative.string() : "./" + relative.string();
}

// By its name where the search path finds it (an installed program), else
// by its path from here.
std::string headlessCommand()
{
    const std::string installed = std::string("xvfb-run -a ") + identity.Name;
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed)
        return installed;
    const char* searched = std::getenv("PATH");
    const std::string path = searched ? searched : "";
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::filesystem::path candidate = std::filesystem::path(path.substr(start, end - start)) / identity.Name;
        if (std::filesystem::equivalent(candidate, self, failed))
            return installed;
        start = end + 1;
    }
    return "xvfb-run -a " + asTyped(self);
}

std::string windowSystemHint(const std::string& windowSystem)
{
    return windowSystem.starts_with("wayland") ? "Debian package qt6-wayland" : "";
}

#endif

} // namespace

void DescribeProgram()
{
    Application->SetIdentity(identity);
#ifdef TALVEX_DESKTOP_PIXELS
    std::vector<TIconPicture> pictures;
    for (const auto& picture : mainicon::pictures)
        pictures.push_back({picture.size, picture.argb});
    Application->SetIcon(std::move(pictures));
    Application->SetHeadlessAdvice({headlessCommand, windowSystemHint});
#endif
}
