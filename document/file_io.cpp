#include "file_io.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace file_io {

namespace {
// Built with append rather than operator+ chains: GCC 12 warns falsely (-Wrestrict) on those.
std::string quotedMessage(const fs::path& path, const std::string& reason) {
    std::string message;
    message.reserve(path.native().size() + reason.size() + 4);
    message.append(1, '"').append(path.native()).append("\": ").append(reason);
    return message;
}
} // namespace

EFileError::EFileError(fs::path path, int error, std::string reason)
    : std::runtime_error(quotedMessage(path, reason)), m_path(std::move(path)), m_error(error),
      m_reason(std::move(reason)) {}

std::string systemReason(int error) {
    return std::strerror(error);
}

namespace {

// Interrupted system calls are retried this many times, then the call counts as failed.
constexpr int kMaxInterrupts = 100;
// Symbolic links followed before a chain counts as a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;
// Names tried for a temporary before giving up.
constexpr int kMaxNameTries = 100;
// Folder entries looked at, and stale temporaries removed, per save.
constexpr int kMaxEntriesScanned = 100000;
constexpr int kMaxStaleRemoved = 1000;

std::optional<WriteFault> g_fault;

// A descriptor closed once.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes now and reports the error of close (a late write failure on some file systems).
    int close() {
        const int rc = m_fd >= 0 ? ::close(m_fd) : 0;
        m_fd = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

[[noreturn]] void fail(const fs::path& path, int error) {
    throw EFileError(path, error, systemReason(error));
}

[[noreturn]] void fail(const fs::path& path, int error, const std::string& reason) {
    throw EFileError(path, error, reason);
}

// Writes all of `bytes` to `fd`; returns 0 or the error number.
int writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    for (int interrupted = 0; done < bytes.size();) {
        std::size_t chunk = bytes.size() - done;
        if (g_fault) {
            if (done >= g_fault->afterBytes)
                return g_fault->error;
            chunk = std::min(chunk, g_fault->afterBytes - done);
        }
        const ssize_t n = ::write(fd, bytes.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR && ++interrupted < kMaxInterrupts)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int syncFd(int fd) {
    for (int interrupted = 0;; ++interrupted) {
        if (::fsync(fd) == 0)
            return 0;
        if (errno != EINTR || interrupted >= kMaxInterrupts)
            return errno;
    }
}

void syncFolder(const fs::path& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.ok())
        syncFd(dir.get()); // the data is already safe; a folder that cannot sync is no failure
}

fs::path folderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

std::string temporaryPrefix(const fs::path& target) {
    std::string prefix(1, '.');
    return prefix.append(target.filename().native()).append(".tmp-");
}

// What the target is now: its mode to keep, its owner, whether it exists.
struct TargetState {
    bool exists = false;
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

TargetState checkTarget(const fs::path& path, const fs::path& target, Links links) {
    if (target.filename().empty() || target.filename() == "." || target.filename() == "..")
        fail(path, EISDIR);
    TargetState s;
    s.mode = newFileMode();
    struct stat st {};
    // A link that is to be replaced is not looked through: its target's mode, owner and
    // kind are nothing to this save.
    const int rc = links == Links::Replace ? ::lstat(target.c_str(), &st)
                                           : ::stat(target.c_str(), &st);
    if (rc != 0) {
        if (errno != ENOENT)
            fail(path, errno);
        return s;
    }
    if (S_ISLNK(st.st_mode))
        return s;
    if (S_ISDIR(st.st_mode))
        fail(path, EISDIR);
    if (!S_ISREG(st.st_mode))
        fail(path, EINVAL, "it is not a regular file");
    // A file nobody may write is read-only, also to a process that could override it.
    if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
        fail(path, EACCES);
    s.exists = true;
    s.mode = st.st_mode & 07777;
    s.uid = st.st_uid;
    s.gid = st.st_gid;
    return s;
}

// Our temporaries are the prefix and six characters; a library that writes to the
// temporary it is given by way of one of its own (libzip did) appends "." and six more.
bool isTemporaryName(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix))
        return false;
    const std::size_t rest = name.size() - prefix.size();
    return rest == 6 || (rest == 13 && name[prefix.size() + 6] == '.');
}

// Temporaries of `target` that no save holds any more (their lock is free): left by a
// save that was killed. Only regular files of our own are touched.
void removeStaleTemporaries(const fs::path& target) {
    const fs::path folder = folderOf(target);
    const std::string prefix = temporaryPrefix(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    int scanned = 0;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (++scanned > kMaxEntriesScanned || removed >= kMaxStaleRemoved)
            break;
        const std::string_view name = e->d_name;
        if (!isTemporaryName(name, prefix))
            continue;
        const fs::path candidate = folder / std::string(name);
        Fd fd(::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue; // a save in progress
        struct stat now {};
        if (::lstat(candidate.c_str(), &now) == 0 && now.st_ino == st.st_ino &&
            now.st_dev == st.st_dev && ::unlink(candidate.c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
}

std::string randomSuffix() {
    static constexpr std::string_view kChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
    std::string s;
    for (int i = 0; i < 6; ++i)
        s += kChars[pick(generator)];
    return s;
}

// The open temporary file of one save. It is named when `name` is set; an unnamed
// O_TMPFILE is given a name only once its content is complete.
class Temporary {
public:
    Temporary(const fs::path& path, const fs::path& target) : m_path(path), m_target(target) {}
    ~Temporary() {
        if (!m_name.empty())
            ::unlink(m_name.c_str());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // An unnamed file in the target's folder; false when the file system has none.
    bool openUnnamed(mode_t mode) {
        m_fd.reset(::open(folderOf(m_target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (m_fd.ok())
            ::flock(m_fd.get(), LOCK_EX);
        return m_fd.ok();
    }
    void openNamed() {
        std::string pattern = (folderOf(m_target) / (temporaryPrefix(m_target) + "XXXXXX")).string();
        m_fd.reset(::mkostemp(pattern.data(), O_CLOEXEC));
        if (!m_fd.ok())
            fail(m_path, errno);
        m_name = pattern;
        ::flock(m_fd.get(), LOCK_EX);
    }
    bool named() const { return !m_name.empty(); }
    int fd() const { return m_fd.get(); }
    const fs::path& name() const { return m_name; }

    // Gives the unnamed file a fresh name beside the target; false when linking an unnamed
    // file is not possible here (no /proc, say).
    bool link() {
        const std::string proc = "/proc/self/fd/" + std::to_string(m_fd.get());
        for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
            const fs::path name = folderOf(m_target) / (temporaryPrefix(m_target) + randomSuffix());
            if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_name = name;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    // Mode, owner, data on the disk; then the rename over the target and the folder sync.
    void commit(const TargetState& state) {
        if (state.exists && (state.uid != ::geteuid() || state.gid != ::getegid()))
            (void)::fchown(m_fd.get(), state.uid, state.gid); // only where allowed
        if (::fchmod(m_fd.get(), state.mode) != 0)
            fail(m_path, errno);
        if (const int error = syncFd(m_fd.get()); error != 0)
            fail(m_path, error);
        if (!named() && !link())
            throw Unlinkable{};
        if (const int error = m_fd.close(); error != 0)
            fail(m_path, error);
        if (::rename(m_name.c_str(), m_target.c_str()) != 0)
            fail(m_path, errno);
        m_name.clear(); // it is the target now
        syncFolder(folderOf(m_target));
    }

    // Thrown by commit when an unnamed file cannot be linked: the caller starts again
    // with a named temporary.
    struct Unlinkable {};

private:
    fs::path m_path;
    fs::path m_target;
    Fd m_fd;
    fs::path m_name;
};

void writeBytesTo(Temporary& tmp, const fs::path& path, std::string_view bytes) {
    if (const int error = writeAll(tmp.fd(), bytes); error != 0)
        fail(path, error);
}

} // namespace

void injectWriteFault(std::optional<WriteFault> fault) {
    g_fault = fault;
}

fs::path resolveLinks(const fs::path& path) {
    fs::path target = path;
    for (int hop = 0;; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return target;
        if (hop >= kMaxLinkHops)
            fail(path, ELOOP);
        std::array<char, 4096> buf{};
        const ssize_t n = ::readlink(target.c_str(), buf.data(), buf.size() - 1);
        if (n < 0)
            fail(path, errno);
        const fs::path link(std::string(buf.data(), static_cast<std::size_t>(n)));
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
}

fs::path setAside(const fs::path& path) {
    for (int n = 0; n < 100; ++n) {
        const fs::path candidate = path.string() + ".bad" + (n == 0 ? "" : std::to_string(n));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) ==
            0)
            return candidate;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            fail(path, errno);
        // A file system without the no-replace rename: look first, then rename.
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) == 0)
            continue;
        if (::rename(path.c_str(), candidate.c_str()) == 0)
            return candidate;
        fail(path, errno);
    }
    fail(path, EEXIST);
}

OwnFile inspectOwnFile(const fs::path& path, std::size_t maxBytes,
                       const std::function<bool(std::string_view)>& holdsOurData) {
    OwnFile f;
    f.writePath = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return f;
        f.state = OwnFile::State::Unreadable;
        f.error = errno;
        f.reason = systemReason(errno);
        return f;
    }
    try {
        f.bytes = readFileBytes(path, maxBytes);
    } catch (const EFileError& e) {
        f.error = e.error();
        f.reason = e.reason();
        switch (e.error()) {
        case ENOENT: // a link that leads nowhere
            f.reason = "it is a symbolic link to a file that does not exist";
            [[fallthrough]];
        case EINVAL: // not a regular file
        case EISDIR:
        case ELOOP:
        case EFBIG:
            f.state = OwnFile::State::Foreign;
            break;
        default:
            f.state = OwnFile::State::Unreadable;
            break;
        }
        return f;
    }
    if (!holdsOurData(f.bytes)) {
        f.state = OwnFile::State::Foreign;
        f.reason = "it does not hold this program's data";
        return f;
    }
    f.state = OwnFile::State::Ours;
    f.writePath = resolveLinks(path);
    return f;
}

void writeFileAtomically(const fs::path& path, std::string_view bytes, Links links) {
    const fs::path target = links == Links::WriteThrough ? resolveLinks(path) : path;
    const TargetState state = checkTarget(path, target, links);
    removeStaleTemporaries(target);
    {
        Temporary tmp(path, target);
        if (tmp.openUnnamed(state.mode)) {
            writeBytesTo(tmp, path, bytes);
            try {
                tmp.commit(state);
                return;
            } catch (const Temporary::Unlinkable&) {
            }
        }
    }
    Temporary tmp(path, target);
    tmp.openNamed();
    writeBytesTo(tmp, path, bytes);
    tmp.commit(state);
}

void writeFileAtomicallyVia(const fs::path& path,
                            const std::function<void(const fs::path&)>& fill) {
    const fs::path target = resolveLinks(path);
    const TargetState state = checkTarget(path, target, Links::WriteThrough);
    removeStaleTemporaries(target);
    Temporary tmp(path, target);
    tmp.openNamed();
    fill(tmp.name());
    // `fill` may have replaced the file by a rename of its own: sync what is there now.
    Fd written(::open(tmp.name().c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!written.ok())
        fail(path, errno);
    if (::fstat(written.get(), &st) != 0 || !S_ISREG(st.st_mode))
        fail(path, EINVAL, "the written file is not a regular file");
    if (::fchmod(written.get(), state.mode) != 0)
        fail(path, errno);
    if (const int error = syncFd(written.get()); error != 0)
        fail(path, error);
    if (const int error = written.close(); error != 0)
        fail(path, error);
    tmp.commit(state);
}

// ---- reading ------------------------------------------------------------------------

std::string readFileBytes(const fs::path& path, std::size_t maxBytes) {
    // Non-blocking open: a FIFO or a device must not hang the program before the check.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.ok())
        fail(path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        fail(path, errno);
    if (S_ISDIR(st.st_mode))
        fail(path, EISDIR);
    if (!S_ISREG(st.st_mode))
        fail(path, EINVAL, "it is not a regular file");
    if (static_cast<std::size_t>(st.st_size) > maxBytes)
        fail(path, EFBIG);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::array<char, 65536> buf{};
    // Each round reads at least one byte or ends; the size cap bounds the rounds.
    for (int interrupted = 0;;) {
        const ssize_t n = ::read(fd.get(), buf.data(), buf.size());
        if (n < 0) {
            if ((errno == EINTR || errno == EAGAIN) && ++interrupted < kMaxInterrupts)
                continue;
            fail(path, errno);
        }
        if (n == 0)
            break;
        bytes.append(buf.data(), static_cast<std::size_t>(n));
        if (bytes.size() > maxBytes)
            fail(path, EFBIG);
    }
    return bytes;
}

// ---- encodings ----------------------------------------------------------------------

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// Decodes one UTF-8 sequence at `p`; returns its length, 0 when it is not valid
// (overlong forms and surrogates included).
std::size_t decodeUtf8(std::string_view s, std::size_t p, char32_t& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(p);
    std::size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (p + len > s.size())
        return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if ((byte(p + i) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(p + i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// iconv descriptor with its close.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// Runs `in` through iconv; at each byte it cannot convert, `onError(position, out)`
// appends a replacement to `out` and returns how many input bytes it stands for (>= 1),
// or 0 to give up (the result is then nothing). Nothing too when iconv lacks a code page.
template <class OnError>
std::optional<std::string> convert(const char* to, const char* from, std::string_view in,
                                   OnError onError) {
    Iconv cd(to, from);
    if (!cd.ok())
        return std::nullopt;
    std::string out;
    out.reserve(in.size() + in.size() / 8);
    std::size_t pos = 0;
    std::array<char, 4096> buf{};
    // Every round converts at least one byte or replaces at least one: capped by the size.
    for (std::size_t round = 0; pos < in.size() && round <= 2 * in.size() + 2; ++round) {
        char* inPtr = const_cast<char*>(in.data() + pos);
        std::size_t inLeft = in.size() - pos;
        char* outPtr = buf.data();
        std::size_t outLeft = buf.size();
        const std::size_t rc = iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft);
        const int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
        out.append(buf.data(), static_cast<std::size_t>(outPtr - buf.data()));
        pos = static_cast<std::size_t>(inPtr - in.data());
        if (error == EILSEQ || error == EINVAL) {
            const std::size_t skipped = onError(pos, out);
            if (skipped == 0)
                return std::nullopt;
            pos += skipped;
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        } else if (error != 0 && error != E2BIG) {
            return std::nullopt;
        }
    }
    return out;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Names read as windows-1252, as browsers do: its bytes 0x80-0x9F are printable
// characters where ISO-8859-1 has unused control codes.
bool isWindows1252Name(const std::string& e) {
    return e == "windows-1252" || e == "cp1252" || e == "iso-8859-1" || e == "latin1" ||
           e == "us-ascii" || e == "ascii";
}

} // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t len = decodeUtf8(text, i, cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

std::string utf8ToXmlWindows1252(std::string_view utf8) {
    const auto out =
        convert("WINDOWS-1252", "UTF-8", utf8, [&](std::size_t p, std::string& text) {
            char32_t cp = 0;
            const std::size_t len = decodeUtf8(utf8, p, cp);
            if (len == 0) {
                text += utf8[p]; // not UTF-8: keep the byte as it is
                return std::size_t{1};
            }
            if (cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D) {
                text += static_cast<char>(cp); // the bytes the code page leaves undefined
                return len;
            }
            text += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
            return len;
        });
    return out.value_or(std::string(utf8)); // glibc always has the code page
}

std::string windows1252ToUtf8(std::string_view bytes) {
    const auto out = convert("UTF-8", "WINDOWS-1252", bytes, [&](std::size_t p, std::string& text) {
        appendUtf8(text, static_cast<unsigned char>(bytes[p]));
        return std::size_t{1};
    });
    if (out)
        return *out;
    std::string latin1;
    for (const char c : bytes)
        appendUtf8(latin1, static_cast<unsigned char>(c));
    return latin1;
}

std::string declaredEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    if (!bytes.starts_with("<?xml"))
        return {};
    const std::string_view decl = bytes.substr(0, std::min<std::size_t>(bytes.find("?>"), 256));
    const auto at = decl.find("encoding");
    if (at == std::string_view::npos)
        return {};
    const auto open = decl.find_first_of("\"'", at);
    if (open == std::string_view::npos)
        return {};
    const auto close = decl.find(decl[open], open + 1);
    if (close == std::string_view::npos)
        return {};
    return lowerAscii(decl.substr(open + 1, close - open - 1));
}

std::optional<std::string> xmlTextAsUtf8(std::string_view bytes) {
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    const std::string encoding = utf16 ? std::string("utf-16") : declaredEncoding(bytes);
    if (encoding.empty())
        return isValidUtf8(bytes) ? std::string(bytes) : windows1252ToUtf8(bytes);
    if (isWindows1252Name(encoding))
        return windows1252ToUtf8(bytes);
    if (encoding == "utf-8" || encoding == "utf8")
        return isValidUtf8(bytes) ? std::optional<std::string>(bytes) : std::nullopt;
    std::string upper = encoding;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::optional<std::string> text =
        convert("UTF-8", upper.c_str(), bytes, [](std::size_t, std::string&) {
            return std::size_t{0};
        });
    if (text && text->starts_with("\xEF\xBB\xBF"))
        text->erase(0, 3);
    return text;
}

bool isForbiddenInXml(char32_t cp) {
    return (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || cp == 0xFFFE || cp == 0xFFFF;
}

std::string withoutForbiddenXmlChars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        std::size_t len = decodeUtf8(text, i, cp);
        if (len == 0) {
            len = 1;
            cp = static_cast<unsigned char>(text[i]);
        }
        if (!isForbiddenInXml(cp))
            out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

} // namespace file_io
