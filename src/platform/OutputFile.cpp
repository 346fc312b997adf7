/*
 * Buffers bytes into a temporary file and moves it onto the target name as the last step of
 * commit(). The first error is kept in failure_, which stops further writing and makes commit()
 * skip the rename, so the target stays as it was. The destructor removes the temporary file unless
 * the commit succeeded.
 */
#include "platform/OutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hx {

namespace {

// 65536 bytes gather before a system call is made, so short lines do not each cost one.
constexpr std::size_t kBufferBytes = 1 << 16;

std::string quoted(const std::filesystem::path& p) {
    return "\"" + p.string() + "\"";
}

// Compares by resolved name, for files that may not exist yet and so have no inode to compare.
bool samePath(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ea, eb;
    const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ea), ea);
    const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, eb), eb);
    return !ea && !eb && ca == cb;
}

} // namespace

std::string OutputFile::refusal(const std::filesystem::path& target, const std::vector<std::filesystem::path>& inputs) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        // Only ENOENT means the name is free; another error, such as a folder that may not be
        // searched, refuses the target.
        if (errno != ENOENT) return "cannot write " + quoted(target) + ": " + std::strerror(errno);
        for (const auto& input : inputs) // a new name, unless it is an input about to be made
            if (!input.empty() && samePath(target, input))
                return quoted(target) + " is " + quoted(input) + ", which this run uses; it is not overwritten";
        return {};
    }
    if (S_ISDIR(st.st_mode)) return quoted(target) + " is a folder, not a file";
    if (!S_ISREG(st.st_mode))
        return quoted(target) + " is not a plain file (a pipe or a device); only a file can be written here";
    for (const auto& input : inputs) {
        struct stat in {};
        // stat follows symbolic links, so a link to an input, hard or symbolic, is recognised
        // under another name. A missing input cannot be the existing target and is passed over.
        if (!input.empty() && ::stat(input.c_str(), &in) == 0 && in.st_dev == st.st_dev && in.st_ino == st.st_ino)
            return quoted(target) + " is " + quoted(input) + ", which this run uses; it is not overwritten";
    }
    return {};
}

std::unique_ptr<OutputFile> OutputFile::create(const std::filesystem::path& target,
                                               const std::vector<std::filesystem::path>& inputs, std::string* error) {
    if (std::string why = refusal(target, inputs); !why.empty()) {
        if (error) *error = why;
        return nullptr;
    }
    // The temporary file shares the target's folder because rename does not work across file
    // systems. A bare file name has no parent, hence ".".
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // For "out/run.txt" this gives "out/.run.txt.XXXXXX"; mkstemp replaces the X's in place, so
    // temp then holds the real name.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        if (error) *error = "cannot write " + quoted(target) + ": " + std::strerror(errno);
        return nullptr;
    }
    ::fchmod(
        fd, 0644 & ~[] {
            // The mask can only be read by setting it, so it is put back at once. mkstemp gives
            // the owner alone access; a mask of 027 turns 0644 into 0640.
            const mode_t m = ::umask(0);
            ::umask(m);
            return m;
        }());
    return std::unique_ptr<OutputFile>(new OutputFile(target, temp, fd, inputs));
}

OutputFile::~OutputFile() {
    // commit() sets fd_ to -1 once it has closed it, which prevents a second close here.
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temp_.c_str());
}

void OutputFile::flushBuffer() {
    std::size_t done = 0;
    while (failure_.empty() && done < buffer_.size()) {
        // write may take fewer bytes than offered, so the loop goes on from done; an interrupted
        // call is simply repeated.
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so EIO stands in for the reason.
            failure_ = std::strerror(n < 0 ? errno : EIO);
            break;
        }
        done += std::size_t(n);
    }
    // Emptied after a failure too, as the bytes can no longer be used.
    buffer_.clear();
}

void OutputFile::write(std::string_view bytes) {
    if (!failure_.empty() || committed_) return;
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferBytes) flushBuffer();
}

bool OutputFile::commit(std::string* error) {
    if (committed_) return true;
    flushBuffer();
    // Synced before the rename, so that after a crash the name does not stand for data that never
    // reached the disk. EINVAL means the file does not support syncing and is tolerated.
    if (failure_.empty() && ::fsync(fd_) != 0 && errno != EINVAL) failure_ = std::strerror(errno);
    if (::close(fd_) != 0 && failure_.empty()) failure_ = std::strerror(errno);
    fd_ = -1;
    // The target is checked again: something may have been put in its place while the run went on.
    if (failure_.empty())
        if (std::string why = refusal(target_, inputs_); !why.empty()) failure_ = why;
    if (failure_.empty() && ::rename(temp_.c_str(), target_.c_str()) != 0) failure_ = std::strerror(errno);
    if (!failure_.empty()) {
        if (error) *error = "writing " + quoted(target_) + " failed: " + failure_;
        return false;
    }
    committed_ = true;
    return true;
}

bool OutputFile::writeWhole(const std::filesystem::path& target, std::string_view bytes, std::string* error) {
    // With no inputs given, only the target's kind is checked.
    auto out = create(target, {}, error);
    if (!out) return false;
    out->write(bytes);
    return out->commit(error);
}

} // namespace hx
