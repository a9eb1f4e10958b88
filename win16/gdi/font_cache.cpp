/*
 * Turns a LOGFONT into an open FontFace through three caches: file contents by path, open faces by
 * file, size and style, and the outcome of each request. face looks up the outcome or works it out
 * by choosing a file and searching for a size, and gets the face itself from open, which reads the
 * file through read. Open faces are limited in number and the least recently used goes first;
 * failed requests and unreadable files are remembered too.
 */
#include "gdi/font_cache.h"

#include "gdi/font_libraries.h"
#include "text/ansi.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace win16::gdi {
namespace {

// Cell height of the system font, for a logical font of height 0.
constexpr int default_cell_height = 16;

FontRequest request_for(const LOGFONT& logfont) {
    FontRequest request;
    // A face name may fill all LF_FACESIZE characters with no ending zero, so the length is
    // bounded.
    size_t length = strnlen(logfont.lfFaceName, LF_FACESIZE);
    request.face.assign(logfont.lfFaceName, length);
    request.bold = logfont.lfWeight >= FW_SEMIBOLD;
    request.italic = logfont.lfItalic != 0;
    request.fixed_pitch = (logfont.lfPitchAndFamily & 0x03) == FIXED_PITCH;
    request.family = logfont.lfPitchAndFamily & 0xF0;
    return request;
}

} // namespace

FontCache::FontCache() : library_ready_(font_libraries() && font_libraries()->TTF_Init() == 0) {}

FontCache::~FontCache() {
    // Fonts have to be closed before TTF_Quit, so the cache drops its faces first.
    faces_.clear();
    if (library_ready_)
        font_libraries()->TTF_Quit();
}

std::shared_ptr<const std::vector<char>> FontCache::read(const std::string& path) {
    auto found = bytes_.find(path);
    if (found != bytes_.end())
        return found->second;
    std::ifstream in(path, std::ios::binary);
    std::shared_ptr<const std::vector<char>> bytes;
    if (in)
        bytes = std::make_shared<const std::vector<char>>(std::istreambuf_iterator<char>(in),
                                                          std::istreambuf_iterator<char>());
    // A file that cannot be opened is stored as null and is not tried again.
    bytes_[path] = bytes;
    return bytes;
}

std::shared_ptr<const FontFace> FontCache::open(const FontFile& file, FontFace::Style style,
                                                int em) {
    FaceKey key{file.path, file.index, em, style.bold, style.italic};
    // Serves as the clock for last_used: a higher count means a more recent use.
    ++uses_;
    auto found = faces_.find(key);
    if (found != faces_.end()) {
        found->second.last_used = uses_;
        return found->second.face;
    }
    std::shared_ptr<const FontFace> face = FontFace::open(read(file.path), file.index, em, style);
    if (!face)
        return nullptr;
    // Reached only once the new face has opened, so a failed open evicts nothing. Callers that
    // still hold the evicted face keep it alive through their shared_ptr.
    if (faces_.size() >= open_faces) {
        auto oldest = std::min_element(faces_.begin(), faces_.end(), [](auto& a, auto& b) {
            return a.second.last_used < b.second.last_used;
        });
        faces_.erase(oldest);
    }
    faces_[key] = OpenFace{face, uses_};
    return face;
}

std::shared_ptr<const FontFace> FontCache::face(const LOGFONT& logfont) {
    if (!library_ready_)
        return nullptr;
    FontRequest request = request_for(logfont);
    // The name is stored in upper case, so requests that differ only in its case share one entry.
    RequestKey key{std::string(),  logfont.lfHeight,    request.bold,
                   request.italic, request.fixed_pitch, request.family};
    for (char c : request.face)
        std::get<0>(key).push_back(
            static_cast<char>(text::to_upper(static_cast<unsigned char>(c))));

    auto known = resolved_.find(key);
    if (known != resolved_.end()) {
        if (!known->second)
            return nullptr;
        // Only the choice is remembered, as the face may have been evicted since; open finds it or
        // loads it again.
        return open(known->second->file, known->second->style, known->second->em);
    }

    std::optional<Resolved> resolved;
    if (std::optional<FontFile> file = files_.find(request)) {
        Resolved r;
        r.file = *file;
        // What the file lacks, the renderer makes up.
        r.style.bold = request.bold && !file->bold;
        r.style.italic = request.italic && !file->italic;
        int height = logfont.lfHeight == 0 ? default_cell_height : logfont.lfHeight;
        // A negative height gives the character height, so -13 means an em of 13; a positive one
        // gives the cell height, which must be searched for.
        if (height < 0) {
            r.em = std::clamp(-height, 1, largest_em);
        } else {
            // The largest character height whose cell fits the height asked for.
            int cell = std::min(height, largest_em);
            r.em = cell;
            if (auto face = open(r.file, r.style, cell); face && face->height() > cell) {
                // A first guess by proportion: if em 16 gives a height of 19 for a cell of 16, the
                // guess is 256 / 19 = 13. The loops then step down while the face is too tall and
                // up while the next size still fits. Each size tried passes through open and takes
                // a place in the face cache.
                r.em = std::max(1, cell * cell / face->height());
                for (auto f = open(r.file, r.style, r.em); f && f->height() > cell && r.em > 1;
                     f = open(r.file, r.style, r.em))
                    --r.em;
                for (auto f = open(r.file, r.style, r.em + 1); f && f->height() <= cell;
                     f = open(r.file, r.style, r.em + 1))
                    ++r.em;
            }
        }
        // A size that does not open leaves resolved empty, which is recorded below as a failure.
        if (open(r.file, r.style, r.em))
            resolved = r;
    }
    resolved_[key] = resolved;
    return resolved ? open(resolved->file, resolved->style, resolved->em) : nullptr;
}

FontCache& font_cache() {
    // Built on the first call, which is when TTF_Init runs.
    static FontCache cache;
    return cache;
}

} // namespace win16::gdi
