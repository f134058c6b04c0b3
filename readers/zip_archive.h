#pragma once
// A ZIP archive in memory, read by libzip: its members by name.

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::readers {

class ZipArchive {
public:
    // Nothing when the bytes are no ZIP archive libzip can open.
    static std::optional<ZipArchive> open(std::string_view bytes);
    ZipArchive(ZipArchive&& other) noexcept;
    ZipArchive& operator=(ZipArchive&&) = delete;
    ZipArchive(const ZipArchive&) = delete;
    ~ZipArchive();

    bool has(const std::string& name) const;
    // The member's bytes uncompressed, or nothing when it is missing. Throws
    // TableError for a damaged member or one larger than 512 MiB
    // uncompressed (a small file that unpacks to gigabytes).
    std::optional<std::string> read(const std::string& name) const;

private:
    explicit ZipArchive(void* archive) : archive_(archive) {}
    void* archive_;  // zip_t
};

}  // namespace quorvane::readers
