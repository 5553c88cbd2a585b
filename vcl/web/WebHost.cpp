// SPDX-License-Identifier: GPL-3.0-or-later
// The pages around the program's, through host.js.
#include "vcl/Host.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <utility>

extern "C" {
int talvex_host_find(const char* name);
char* talvex_host_call(int object, const char* method, const char* const* arguments, int count);
void talvex_host_watch_leaving();
}

namespace {

class PageObject : public THostObject {
public:
    explicit PageObject(int id) : id_(id) {}

    std::optional<AnsiString> Call(const char* method, const std::vector<AnsiString>& arguments) override
    {
        std::vector<std::string> texts;
        for (const AnsiString& argument : arguments)
            texts.push_back(argument.ToUtf8());
        std::vector<const char*> pointers;
        for (const std::string& text : texts)
            pointers.push_back(text.c_str());
        char* answer = talvex_host_call(id_, method, pointers.data(), static_cast<int>(pointers.size()));
        if (!answer)
            return std::nullopt;
        AnsiString text = AnsiString::FromUtf8(answer);
        std::free(answer);
        return text;
    }

private:
    int id_;
};

std::function<void()>& leaving()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

std::shared_ptr<THostObject> FindHostObject(const char* name)
{
    const int id = talvex_host_find(name);
    return id ? std::make_shared<PageObject>(id) : nullptr;
}

void OnProgramLeft(std::function<void()> handler)
{
    leaving() = std::move(handler);
    talvex_host_watch_leaving();
}

extern "C" EMSCRIPTEN_KEEPALIVE void talvex_program_left()
{
    // The page goes whatever the handler does.
    try {
        if (std::function<void()> handler = std::exchange(leaving(), nullptr))
            handler();
    } catch (...) {
    }
}
