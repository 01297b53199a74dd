/*
 * Parses SVG files from the data folder and keeps recent results, so that repeated opens of an
 * unchanged file share one document. OpenSvg compares the file's size and write time with the kept
 * entry, and calls Parse only when they differ or no entry exists. The store is a bounded queue
 * that Engine's reset hook empties.
 */
#include "runtime/render/raster/svg_document.h"

#include <cmath>
#include <deque>
#include <filesystem>

#include "runtime/data/data_file.h"
#include "runtime/engine.h"
#include "runtime/render/raster/sprite_raster.h"

namespace vd::runtime {

namespace {

// Enough for the sprites of a scene between their loading and their first drawing.
constexpr size_t kKeptDocuments = 256;

struct KeptDocument {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    std::shared_ptr<const SvgDocument> document;
};

struct Kept {
    std::deque<KeptDocument> documents;
    Kept() {
        // Runs once, when the static in kept() is first built, so the hook is registered a single
        // time.
        Engine::Get().hooks().onReset.push_back([] { ForgetSvgDocuments(); });
    }
};

std::deque<KeptDocument>& kept() {
    static Kept k;
    return k.documents;
}

bool Parse(const std::string& file, SvgDocument& out, std::string& error) {
    std::string bytes;
    if (!ReadDataFile(file, bytes, error)) return false;
    // From memory, without a base file: an SVG of ours never pulls in other files.
    GError* why = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()),
                                                   bytes.size(), &why);
    if (!handle) {
        error = file + ": not a readable SVG (" + (why ? why->message : "no reason given") + ")";
        if (why) g_error_free(why);
        return false;
    }
    // Ownership moves before the size checks, so their early returns do not leak the handle.
    out.handle.reset(handle);
    double w = 0, h = 0;
    bool sized = rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h);
    if (!sized) {
        // Without absolute width and height (100% is the default), the viewBox is the size.
        gboolean hasViewBox = false;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr,
                                             &hasViewBox, &viewBox);
        sized = hasViewBox;
        w = viewBox.width;
        h = viewBox.height;
    }
    if (!sized) {
        error = file + ": the SVG has no size (give the svg element a viewBox or width and height)";
        return false;
    }
    if (!(std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0)) {
        error = file + ": the SVG size " + std::to_string(w) + " x " + std::to_string(h) +
                " is not above 0";
        return false;
    }
    out.width = w;
    out.height = h;
    return true;
}

}  // namespace

std::shared_ptr<const SvgDocument> OpenSvg(const std::string& file, std::string& error) {
    KeptDocument entry;
    entry.path = DataFilePath(file);
    std::error_code sizeError, timeError;
    entry.size = std::filesystem::file_size(entry.path, sizeError);
    // Stamped before the file is read: if it changes in between, the old stamp will not match at
    // the next open and the file is parsed again.
    entry.written = std::filesystem::last_write_time(entry.path, timeError);
    const bool stamped = !sizeError && !timeError;
    auto& k = kept();
    for (auto it = k.begin(); it != k.end(); ++it) {
        if (it->path != entry.path) continue;
        if (stamped && it->size == entry.size && it->written == entry.written) return it->document;
        // The stale entry goes before a new one is added, which keeps at most one entry per path.
        k.erase(it);
        break;
    }
    auto document = std::make_shared<SvgDocument>();
    if (!Parse(file, *document, error)) return nullptr;
    // A file whose stamp cannot be read is still parsed, but not kept, as a later change could not
    // be noticed.
    if (stamped) {
        entry.document = document;
        // Drops the entry added first; a hit does not renew an entry's place. Callers that still
        // hold the document keep it alive.
        if (k.size() >= kKeptDocuments) k.pop_front();
        k.push_back(std::move(entry));
    }
    return document;
}

void ForgetSvgDocuments() {
    kept().clear();
}

}  // namespace vd::runtime
