// SPDX-License-Identifier: GPL-3.0-or-later
// The pages around the program's, through host.js.
#include "vcl/Host.h"

#include <emscripten.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

extern "C" {
int talvex_host_find(const char* name);
char* talvex_host_call(int object, const char* method, const char* arguments, int count);
void talvex_host_watch_hiding();
void talvex_host_after_paint();
}

namespace {

class PageObject : public THostObject {
public:
    explicit PageObject(int id) : id_(id) {}

    std::optional<AnsiString> Call(const char* method, const std::vector<AnsiString>& arguments) override
    {
        // One after the other, each ended by its NUL.
        std::string texts;
        for (const AnsiString& argument : arguments) {
            texts += argument.ToUtf8();
            texts += '\0';
        }
        char* answer = talvex_host_call(id_, method, texts.c_str(), static_cast<int>(arguments.size()));
        if (!answer)
            return std::nullopt;
        AnsiString text = AnsiString::FromUtf8(answer);
        std::free(answer);
        return text;
    }

private:
    int id_;
};

std::function<void(bool)> hidden;
std::vector<std::function<void()>> afterPaint;

} // namespace

std::shared_ptr<THostObject> FindHostObject(const char* name)
{
    const int id = talvex_host_find(name);
    return id ? std::make_shared<PageObject>(id) : nullptr;
}

void OnProgramHidden(std::function<void(bool)> handler)
{
    hidden = std::move(handler);
    talvex_host_watch_hiding();
}

void AfterPaint(std::function<void()> work)
{
    afterPaint.push_back(std::move(work));
    if (afterPaint.size() == 1)
        talvex_host_after_paint();
}

// Whatever the handlers do, the page goes on, and goes when it goes.
extern "C" EMSCRIPTEN_KEEPALIVE void talvex_program_hidden(int forGood)
{
    try {
        if (hidden)
            hidden(forGood != 0);
    } catch (...) {
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void talvex_program_painted()
{
    for (const std::function<void()>& work : std::exchange(afterPaint, {})) {
        try {
            work();
        } catch (...) {
        }
    }
}
