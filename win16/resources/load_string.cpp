// LoadString: strings of the module's string table, which is stored in
// blocks of 16 counted UTF-16 strings: string n is entry n % 16 of block
// n / 16 + 1.
#include "core/faults.h"
#include "core/trace.h"
#include "resources/byte_reader.h"
#include "resources/module_resources.h"
#include "text/ansi.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace {

using namespace win16::resources;

std::optional<std::string> find_string(HINSTANCE instance, UINT id) {
    const ResourceEntry* block = resources_of(instance).find(
        ResourceId{RT_STRING, {}}, ResourceId{static_cast<uint16_t>(id / 16 + 1), {}});
    if (!block)
        return std::nullopt;
    ByteReader in(block->data);
    for (UINT i = 0; i < id % 16; ++i)
        in.skip(2 * size_t{in.u16()});
    std::u16string units;
    for (uint16_t length = in.u16(); length > 0 && in.ok(); --length)
        units += static_cast<char16_t>(in.u16());
    if (!in.ok())
        return std::nullopt;
    return win16::text::utf16_to_ansi(units);
}

} // namespace

using namespace win16;

INT WINAPI LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, INT nBufferMax) {
    // The buffer is read for the trace only when the call writes it.
    const bool fills = lpBuffer && nBufferMax > 0;
    std::optional<trace::Call> call;
    if (fills)
        call.emplace("LoadString", hInstance, uID, trace::OutText{lpBuffer}, nBufferMax);
    else
        call.emplace("LoadString", hInstance, uID, static_cast<const void*>(lpBuffer), nBufferMax);
    const bool fails = faults::should_fail("LoadString");
    if (!fills)
        return call->result(INT{0});

    std::optional<std::string> text;
    if (!fails)
        text = find_string(hInstance, uID);
    size_t length = text ? std::min(text->size(), static_cast<size_t>(nBufferMax - 1)) : 0;
    if (length)
        std::memcpy(lpBuffer, text->data(), length);
    lpBuffer[length] = '\0';
    return call->result(static_cast<INT>(length));
}
