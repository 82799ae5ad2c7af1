/*
 * Carries out the storage file operations with POSIX calls and turns each failure into a result
 * whose text names the action, the path and the system's reason. Replacing and appending share one
 * routine that opens, writes, fsyncs and closes, and differ only in an open flag. Descriptors are
 * held by a small owner that closes them on early returns. Replacing a file atomically is left to
 * the caller, who combines WriteAndSync, Rename and SyncFolder in that order.
 */
#include "platform/storage/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace engine {

namespace {

std::string Describe(std::string_view action, const std::filesystem::path& path, int error) {
    std::string text(action);
    text += " '";
    text += path.string();
    text += "': ";
    text += std::generic_category().message(error);
    return text;
}

// Closes on every path out of a function; the explicit Close reports errors.
class FileDescriptor final {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    int Get() const { return _fd; }
    bool Valid() const { return _fd >= 0; }
    // Returns 0 or the errno of a failed close (which can report a lost write).
    int Close() {
        // The descriptor is forgotten before close runs, so the destructor cannot close the same
        // number again, even after a failed close. By then the number might belong to another
        // file.
        const int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int _fd;
};

}  // namespace

IoResult PosixFileSystem::CreateFolders(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return IoResult::Failure(Describe("cannot create folder", folder, ec.value()));
    }
    // A separate check that the path now leads to a folder, so that success means files can be
    // looked for beneath it.
    if (!std::filesystem::is_directory(folder, ec)) {
        return IoResult::Failure(Describe("cannot use folder", folder, ENOTDIR));
    }
    return IoResult::Success();
}

ReadResult PosixFileSystem::ReadFile(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        // Saved at once, because building the message may change errno and the value is still
        // needed to tell a missing file from a failed read.
        const int error = errno;
        std::string text = Describe("cannot read", file, error);
        return error == ENOENT ? ReadResult::Missing(std::move(text))
                               : ReadResult::Failure(std::move(text));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return ReadResult::Failure(Describe("cannot read", file, errno));
    }
    // Opening a folder read-only succeeds, so the kind of file is checked here, before any read.
    if (!S_ISREG(info.st_mode)) {
        return ReadResult::Failure(Describe("cannot read", file, EISDIR));
    }
    std::string bytes;
    // The size is only a hint that saves reallocations. The loop reads until read() returns 0, so
    // a file that grows or shrinks meanwhile is taken as it is found.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            // A signal arrived before any byte was read; nothing is lost by asking again.
            if (errno == EINTR) {
                continue;
            }
            return ReadResult::Failure(Describe("cannot read", file, errno));
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return ReadResult::Success(std::move(bytes));
}

namespace {

// O_TRUNC in openFlags replaces the contents, O_APPEND adds to them. A failure part way leaves
// whatever was already written in the file.
IoResult WriteAllAndSync(const std::filesystem::path& file, std::string_view bytes, FileMode mode,
                         int openFlags) {
    // These bits apply only when open creates the file, and the umask is taken off them: 0666
    // under umask 022 gives 0644.
    const mode_t permissions = mode == FileMode::OwnerOnly ? 0600 : 0666;
    FileDescriptor fd(
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | openFlags, permissions));
    if (!fd.Valid()) {
        return IoResult::Failure(Describe("cannot write", file, errno));
    }
    // A file left over from an earlier run keeps its old mode through O_TRUNC.
    if (mode == FileMode::OwnerOnly && ::fchmod(fd.Get(), 0600) != 0) {
        return IoResult::Failure(Describe("cannot restrict", file, errno));
    }
    // Unbuffered writes: once write() returns, the bytes are with the kernel.
    std::size_t written = 0;
    // write() may take fewer bytes than asked. If it takes 4096 of 10000, the next turn offers the
    // remaining 5904 from offset 4096. Empty input skips the loop, yet the file is still created
    // or truncated and synced.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd.Get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return IoResult::Failure(Describe("cannot write", file, errno));
        }
        written += static_cast<std::size_t>(n);
    }
    // Must follow the last write and precede any rename by the caller; otherwise a crash could
    // leave the new name on a file whose bytes never reached the disk.
    if (::fsync(fd.Get()) != 0) {
        return IoResult::Failure(Describe("cannot sync", file, errno));
    }
    // Closed explicitly because the destructor would drop the error.
    if (const int error = fd.Close(); error != 0) {
        return IoResult::Failure(Describe("cannot close", file, error));
    }
    return IoResult::Success();
}

}  // namespace

IoResult FileSystem::AppendAndSync(const std::filesystem::path& file, std::string_view bytes,
                                   FileMode mode) {
    // A missing file counts as empty. Any other read failure stops here, since rewriting without
    // the old bytes would erase them.
    ReadResult old = ReadFile(file);
    if (!old.ok && !old.missing) {
        return IoResult::Failure(old.error);
    }
    old.text.append(bytes);
    return WriteAndSync(file, old.text, mode);
}

IoResult PosixFileSystem::WriteAndSync(const std::filesystem::path& file, std::string_view bytes,
                                       FileMode mode) {
    return WriteAllAndSync(file, bytes, mode, O_TRUNC);
}

IoResult PosixFileSystem::AppendAndSync(const std::filesystem::path& file, std::string_view bytes,
                                        FileMode mode) {
    // With O_APPEND the kernel places each write at the current end of the file, so existing bytes
    // are not overwritten.
    return WriteAllAndSync(file, bytes, mode, O_APPEND);
}

IoResult PosixFileSystem::Rename(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
    // An existing target is replaced. Both paths must be on the same file system, or rename fails
    // with EXDEV.
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return IoResult::Failure(Describe("cannot rename", from, errno) + " (to '" + to.string() +
                                 "')");
    }
    return IoResult::Success();
}

IoResult PosixFileSystem::SyncFolder(const std::filesystem::path& folder) {
    // O_DIRECTORY makes the open fail when the path is not a folder, so a plain file is not synced
    // by mistake.
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) {
        return IoResult::Failure(Describe("cannot open folder", folder, errno));
    }
    // Some file systems cannot sync a folder (EINVAL); there is nothing more to do there.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) {
        return IoResult::Failure(Describe("cannot sync folder", folder, errno));
    }
    return IoResult::Success();
}

IoResult PosixFileSystem::RemoveFile(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        return IoResult::Failure(Describe("cannot remove", file, errno));
    }
    return IoResult::Success();
}

// Reports the first problem found. The empty check must come first, because front() needs at least
// one character.
std::string FileNameProblem(std::string_view name) {
    if (name.empty()) {
        return "the name is empty";
    }
    if (name.size() > kMaxFileNameLength) {
        return "the name is longer than " + std::to_string(kMaxFileNameLength) + " bytes";
    }
    if (name.front() == '.') {
        return "names starting with '.' are not allowed";
    }
    for (const char c : name) {
        if (c == '/' || c == '\\') {
            return "path separators are not allowed";
        }
        if (c == ':') {
            return "':' is not allowed";
        }
        // The cast matters where char is signed: a UTF-8 byte such as 0xc3 would be negative there
        // and pass for a control character. Bytes from 0x80 up are accepted.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return "control characters are not allowed";
        }
    }
    return {};
}

std::shared_ptr<FileSystem> DefaultFileSystem() {
    // Built on the first call; the language makes this initialisation happen once even when
    // threads race for it.
    static const std::shared_ptr<FileSystem> instance = std::make_shared<PosixFileSystem>();
    return instance;
}

}  // namespace engine
