#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hx {

// A file the game writes for the player (a recording, a screenshot). It is written to a temporary
// file beside its name and renamed over the name only when complete, so a run that fails or is
// killed half way leaves whatever was there before, never half a file. Only a plain file (or a
// new name) is written: a FIFO would block the game until some reader came, a device or a folder is
// no place for it, and a file the run reads (its level, its script, the store) is never overwritten.
class OutputFile {
public:
    // Why `target` cannot be written, or empty: it exists and is not a plain file, or it is the same
    // file as one of `inputs` (by device and inode, however it is named; by its full path when the
    // input does not exist yet, as a store about to be made).
    static std::string refusal(const std::filesystem::path& target, const std::vector<std::filesystem::path>& inputs);

    // Checks the target and opens the temporary file; nullptr and the reason on failure.
    static std::unique_ptr<OutputFile> create(const std::filesystem::path& target,
                                              const std::vector<std::filesystem::path>& inputs, std::string* error);
    ~OutputFile(); // a file never committed is removed

    // Appends; the first failure is kept (with the system's reason) and reported by commit().
    void write(std::string_view bytes);
    // Writes out what is held, closes and renames onto the target.
    bool commit(std::string* error);

    const std::filesystem::path& target() const { return target_; }

    // Writes a whole file this way at once.
    static bool writeWhole(const std::filesystem::path& target, std::string_view bytes, std::string* error);

private:
    OutputFile(std::filesystem::path target, std::filesystem::path temp, int fd,
               std::vector<std::filesystem::path> inputs)
        : target_(std::move(target)), temp_(std::move(temp)), inputs_(std::move(inputs)), fd_(fd) {}
    void flushBuffer();

    std::filesystem::path target_, temp_;
    std::vector<std::filesystem::path> inputs_;
    int fd_ = -1;
    std::string buffer_;
    std::string failure_;
    bool committed_ = false;
};

} // namespace hx
