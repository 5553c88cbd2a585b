// SPDX-License-Identifier: GPL-3.0-or-later
// What the program gives a desktop whose window system takes it from the
// program itself (Qt's): its icon as pixels, and what it tells whoever
// starts it where no window can be shown. Built for that back end only.
#include "vcl/Forms.h"

#include "MainIcon.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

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

// The sources a build tree was made from, as its CMake cache names them;
// nothing for a program outside one.
std::filesystem::path sourcesOfBuildTree(const std::filesystem::path& folder)
{
    std::ifstream cache(folder / "CMakeCache.txt");
    static constexpr std::string_view key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);) {
        if (line.starts_with(key))
            return line.substr(key.size());
    }
    return {};
}

} // namespace

std::vector<TIconPicture> ProgramIconPictures()
{
    std::vector<TIconPicture> pictures;
    for (const auto& picture : mainicon::pictures)
        pictures.push_back({picture.size, picture.argb});
    return pictures;
}

// By its name where the search path finds it (an installed program); from
// a build tree by the sources' scripts/run.sh, which starts it on a virtual
// X display; else by its path from here.
std::string HeadlessCommand()
{
    const std::string installed = std::string("xvfb-run -a ") + ProgramIdentity.Name;
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed)
        return installed;
    const char* searched = std::getenv("PATH");
    const std::string path = searched ? searched : "";
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::filesystem::path candidate =
            std::filesystem::path(path.substr(start, end - start)) / ProgramIdentity.Name;
        if (std::filesystem::equivalent(candidate, self, failed))
            return installed;
        start = end + 1;
    }
    const std::filesystem::path sources = sourcesOfBuildTree(self.parent_path());
    const std::filesystem::path script = sources / "scripts" / "run.sh";
    if (!sources.empty() && std::filesystem::exists(script, failed))
        return asTyped(script) + " --headless";
    return "xvfb-run -a " + asTyped(self);
}

std::string WindowSystemHint(const std::string& windowSystem)
{
    return windowSystem.starts_with("wayland") ? "Debian package qt6-wayland" : "";
}
