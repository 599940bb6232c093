#include "railway/sheets/graph_files.h"

#include "railway/scheme/bmp4.h"
#include "railway/common/files.h"
#include "railway/sheets/graph_sheet.h"
#include "railway/savefile/save.h"

#include <system_error>

namespace railway {

namespace {

namespace fs = std::filesystem;

std::optional<Raster> Chitat(const fs::path& dir, std::string_view name, int w, int h, bool odinBit) {
    const auto path = FindFileNoCase(dir, name);
    if (!path) return std::nullopt;
    const auto bytes = ReadWholeFile(*path);
    if (!bytes) return std::nullopt;
    Raster r;
    if (!(odinBit ? ReadBmp1(*bytes, r) : ReadBmp4(*bytes, r))) return std::nullopt;
    if (r.Width() != w || r.Height() != h) return std::nullopt;
    r.TakeDirty();
    return r;
}

// The path a file of that name has in dir: the existing one whatever its
// case, else the name as given.
fs::path Put(const fs::path& dir, std::string_view name) {
    if (auto p = FindFileNoCase(dir, name)) return *p;
    return dir / fs::path(std::string(name));
}

}  // namespace

std::optional<Raster> ChitatKartinku4(const fs::path& dir, std::string_view name, int w, int h) {
    return Chitat(dir, name, w, h, false);
}
std::optional<Raster> ChitatKartinku1(const fs::path& dir, std::string_view name, int w, int h) {
    return Chitat(dir, name, w, h, true);
}

std::error_code ZapisatKartinku(ISaveDisk* disk, const fs::path& path, std::string_view bytes) {
    RealDisk real;
    return ZapisatAtomarno(disk ? *disk : real, path, bytes, {}, false);
}

bool ZapisatCelikom(const fs::path& path, std::string_view bytes) { return !ZapisatKartinku(nullptr, path, bytes); }

std::optional<OtkazZapisi> ZapisatRisunok(const Sim& sim, const fs::path& dir, std::string_view name,
                                          std::string_view bytes) {
    if (const std::error_code ec = ZapisatKartinku(sim.Sohr.Disk, Put(dir, name), bytes))
        return OtkazZapisi{std::string(name), TekstPrichiny(ec)};
    return std::nullopt;
}

void ArhivGID(const fs::path& dir, int n, const std::function<bool(const fs::path&)>& zapisat) {
    if (n < 1) return;
    for (int k = n; k >= 1; --k) {
        if (k == 1) {
            zapisat(Put(dir, ImyaArhivaGID(1)));
            continue;
        }
        std::error_code ec;
        if (auto old = FindFileNoCase(dir, ImyaArhivaGID(k))) fs::remove(*old, ec);
        if (auto prev = FindFileNoCase(dir, ImyaArhivaGID(k - 1))) fs::rename(*prev, dir / ImyaArhivaGID(k), ec);
    }
}

}  // namespace railway
