#include "readers/zip_archive.h"

#include <zip.h>

#include "readers/table.h"

namespace quorvane::readers {
namespace {

constexpr zip_uint64_t kMostMemberBytes = zip_uint64_t{512} << 20;

zip_t* archiveOf(void* p) { return static_cast<zip_t*>(p); }

}  // namespace

std::optional<ZipArchive> ZipArchive::open(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return std::nullopt;
    }
    return ZipArchive(archive);
}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept : archive_(other.archive_) { other.archive_ = nullptr; }

ZipArchive::~ZipArchive() {
    if (archive_) zip_discard(archiveOf(archive_));
}

bool ZipArchive::has(const std::string& name) const { return zip_name_locate(archiveOf(archive_), name.c_str(), 0) >= 0; }

std::optional<std::string> ZipArchive::read(const std::string& name) const {
    zip_t* archive = archiveOf(archive_);
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    if (index < 0) return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        throw TableError("the archive's member " + name + " cannot be read");
    }
    if (stat.size > kMostMemberBytes) throw TableError("the archive's member " + name + " unpacks to more than 512 MiB");
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (!file) throw TableError("the archive's member " + name + " cannot be read: " + zip_strerror(archive));
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    zip_uint64_t at = 0;
    while (at < stat.size) {
        const zip_int64_t got = zip_fread(file, bytes.data() + at, stat.size - at);
        if (got <= 0) break;
        at += static_cast<zip_uint64_t>(got);
    }
    const bool whole = at == stat.size;
    std::string problem = whole ? "" : zip_file_strerror(file);
    zip_fclose(file);
    if (!whole) throw TableError("the archive's member " + name + " is damaged: " + problem);
    return bytes;
}

}  // namespace quorvane::readers
