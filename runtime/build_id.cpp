/*
 * Finds the GNU build id in the note segments of the running executable, as loaded in memory, and
 * returns it as lowercase hex. The loader's walk over its objects calls FindBuildId with the
 * string to fill; the result is kept in a function static, so the walk happens once per process.
 */
#include "runtime/build_id.h"

#include <elf.h>
#include <link.h>

#include <cstdio>
#include <cstring>

namespace vd::runtime {

namespace {

size_t Align4(size_t n) {
    return (n + 3) & ~size_t{3};
}

// The executable is the first object the loader reports; its notes follow the program headers.
int FindBuildId(dl_phdr_info* info, size_t, void* out) {
    std::string& hex = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, p, sizeof note);
            const char* name = p + sizeof note;
            // Name and descriptor are each padded to 4 bytes: a name of size 4, "GNU" with its
            // terminator, needs no padding, while a size of 5 takes 8 bytes.
            const char* desc = name + Align4(note.n_namesz);
            if (desc + note.n_descsz > end) break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0) {
                for (size_t b = 0; b < note.n_descsz; ++b) {
                    char two[3];
                    std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(desc[b]));
                    hex += two;
                }
                // A nonzero result ends the loader's walk.
                return 1;
            }
            p = desc + Align4(note.n_descsz);
        }
    }
    return 1;  // only the executable counts, not the libraries after it
}

}  // namespace

std::string ExecutableBuildId() {
    static const std::string id = [] {
        std::string hex;
        dl_iterate_phdr(&FindBuildId, &hex);
        return hex;
    }();
    return id;
}

}  // namespace vd::runtime
