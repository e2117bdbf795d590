// The page's core as JavaScript sees it (embind): texts in and out, and the pixels and files as
// views into the module's memory, which the page copies before its next call.
#include "web/page_core.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

using namespace quelm::web;

namespace {

// Text other than exactly "display", a misspelt name included, selects the eye view without an
// error.
bool isDisplay(const std::string &which)
{
    return which == "display";
}

// The view points into the one buffer that Page::pixels refills for either picture, so asking for
// the other picture overwrites what an earlier view shows. Growth of the module's memory detaches
// a view as well.
emscripten::val pixels(Page &page, const std::string &which)
{
    const bool display = isDisplay(which);
    // Four bytes a pixel: a picture of 600 by 400 gives a view of 960000 bytes.
    const std::size_t bytes =
        static_cast<std::size_t>(page.width(display)) * static_cast<std::size_t>(page.height(display)) * 4;
    return emscripten::val(
        emscripten::typed_memory_view(bytes, reinterpret_cast<const unsigned char *>(page.pixels(display))));
}

// An index past the last file gives a view of length zero. The cast to unsigned char makes the
// view a Uint8Array rather than an Int8Array.
emscripten::val file(const Page &page, std::size_t index)
{
    const std::string &bytes = page.file(index);
    return emscripten::val(
        emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char *>(bytes.data())));
}

int width(const Page &page, const std::string &which)
{
    return page.width(isDisplay(which));
}

int height(const Page &page, const std::string &which)
{
    return page.height(isDisplay(which));
}

// The title needs no object, but embind passes one to a function bound as a method, hence the
// unnamed parameter.
std::string title(const Page &, const std::string &which)
{
    return Page::title(isDisplay(which));
}

} // namespace

EMSCRIPTEN_BINDINGS(quelm_page)
{
    // JavaScript calls the methods by the quoted names. A Page created there lives until its
    // delete() is called, which runs the destructor.
    emscripten::class_<Page>("Page")
        .constructor<std::string>()
        .function("table", &Page::table)
        .function("values", &Page::values)
        .function("start", &Page::start)
        .function("loadSettings", &Page::loadSettings)
        .function("openSettings", &Page::openSettings)
        .function("settingsLimit", &Page::settingsLimit)
        .function("settingsFile", &Page::settingsFile)
        .function("setText", &Page::setText)
        .function("setPosition", &Page::setPosition)
        .function("setTicked", &Page::setTicked)
        .function("clickCaption", &Page::clickCaption)
        .function("beginStep", &Page::beginStep)
        .function("endStep", &Page::endStep)
        .function("undo", &Page::undo)
        .function("redo", &Page::redo)
        .function("chain", &Page::chain)
        .function("resize", &Page::resize)
        .function("exportAs", &Page::exportAs)
        .function("dropFiles", &Page::dropFiles)
        .function("file", &file)
        .function("pixels", &pixels)
        .function("width", &width)
        .function("height", &height)
        .function("title", &title);
}
