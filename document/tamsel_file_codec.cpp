#include "tamsel_file_codec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------
// Errors

namespace {

std::string quoted(std::string_view text) {
    // Long or binary junk would swamp the message box.
    std::string out;
    for (const char c : text.substr(0, 40))
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (text.size() > 40)
        out += "...";
    return "\"" + out + "\"";
}

std::string systemReason(int error) {
    return std::strerror(error);
}

} // namespace

EDocumentFileError EDocumentFileError::badFormat() {
    return {Kind::BadFormat, kBadFileFormatText};
}

EDocumentFileError EDocumentFileError::newerVersion() {
    return {Kind::NewerVersion, kNewerVersionText};
}

EDocumentFileError EDocumentFileError::missingValue(std::string_view element) {
    return {Kind::MissingValue, "The value of \"" + std::string(element) + "\" is missing."};
}

EDocumentFileError EDocumentFileError::notAnInteger(std::string_view element,
                                                    std::string_view text) {
    return {Kind::NotAnInteger,
            quoted(text) + " is not a valid whole number for \"" + std::string(element) + "\"."};
}

EDocumentFileError EDocumentFileError::notANumber(std::string_view element, std::string_view text) {
    return {Kind::NotANumber,
            quoted(text) + " is not a valid number for \"" + std::string(element) + "\"."};
}

EDocumentFileError EDocumentFileError::notADate(std::string_view element, std::string_view text) {
    return {Kind::NotADate,
            quoted(text) + " is not a valid date for \"" + std::string(element) + "\"."};
}

EDocumentFileError EDocumentFileError::outOfRange(std::string_view element, std::string_view text) {
    return {Kind::OutOfRange,
            "The value " + quoted(text) + " of \"" + std::string(element) + "\" is out of range."};
}

EDocumentFileError EDocumentFileError::cannotRead(const fs::path& path, const std::string& reason) {
    return {Kind::CannotRead, "Cannot open \"" + path.string() + "\": " + reason + "."};
}

EDocumentFileError EDocumentFileError::cannotWrite(const fs::path& path,
                                                   const std::string& reason) {
    return {Kind::CannotWrite, "Cannot save \"" + path.string() + "\": " + reason + "."};
}

namespace tamsel_file {

// ---------------------------------------------------------------------------------
// Code mappings

int computeMethodToFile(ComputeMethod m) {
    switch (m) {
    case ComputeMethod::Normal:
        return 0;
    case ComputeMethod::USRule:
        return 2;
    case ComputeMethod::Canadian:
        return 3;
    case ComputeMethod::Rule78:
        return 1;
    }
    return 0;
}

bool computeMethodFromFile(int value, ComputeMethod& m) {
    switch (value) {
    case 0:
        m = ComputeMethod::Normal;
        return true;
    case 1:
        m = ComputeMethod::Rule78;
        return true;
    case 2:
        m = ComputeMethod::USRule;
        return true;
    case 3:
        m = ComputeMethod::Canadian;
        return true;
    default:
        return false;
    }
}

int alignmentToFile(int alignment) {
    return alignment == 1 ? 2 : alignment == 2 ? 1 : alignment;
}

bool alignmentFromFile(int value, int& alignment) {
    if (value < 0 || value > 2)
        return false;
    alignment = alignmentToFile(value); // the swap is its own inverse
    return true;
}

int cashFlowPositionToFile(int position) {
    switch (position) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 0;
    }
}

bool cashFlowPositionFromFile(int value, int& position) {
    switch (value) {
    case 1:
        position = 0;
        return true;
    case 2:
        position = 1;
        return true;
    case 0:
        position = 2;
        return true;
    default:
        return false;
    }
}

namespace {
// File number of each memory code 0-12 in the ".rv5" flavour.
constexpr std::array<int, 13> kRv5Codes = {0, 2, 3, 4, 5, 10, 6, 7, 8, 9, 11, 12, 1};
} // namespace

int rv5FrequencyToFile(Frequency f) {
    const int c = code(f);
    return c >= 0 && c <= 12 ? kRv5Codes[static_cast<std::size_t>(c)] : 6;
}

Frequency rv5FrequencyFromFile(int value) {
    if (value == 13)
        return Frequency::ExactSimple;
    for (std::size_t c = 0; c < kRv5Codes.size(); ++c)
        if (kRv5Codes[c] == value)
            return frequencyFromCode(static_cast<int>(c));
    return Frequency::Monthly;
}

// ---------------------------------------------------------------------------------
// Value texts

std::string generalText(double value, const RegionalSettings& rs) {
    return formatGeneralNumber(value, rs);
}

std::string amountText(double amount, const RegionalSettings& rs) {
    return formatGeneralNumber(amount * 10000.0, rs);
}

std::string rate15Text(double percent, const RegionalSettings& rs) {
    std::array<char, 64> buf{};
    std::snprintf(buf.data(), buf.size(), "%.15f", percent / 100.0);
    std::string s = buf.data();
    if (s.starts_with('-') && s.find_first_of("123456789") == std::string::npos)
        s.erase(0, 1);
    if (const auto dot = s.find('.'); dot != std::string::npos)
        s.replace(dot, 1, rs.decimalSeparator);
    return s;
}

std::string rateText(double percent, const RegionalSettings& rs) {
    return formatGeneralNumber(percent / 100.0, rs);
}

double percentFromFraction(double fraction) {
    const double percent = fraction * 100.0;
    if (!std::isfinite(percent))
        return percent;
    std::array<char, 64> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), percent, std::chars_format::general, 15);
    double clean = percent;
    std::from_chars(buf.data(), res.ptr, clean, std::chars_format::general);
    return clean;
}

// ---------------------------------------------------------------------------------
// windows-1252

namespace {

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

// Decodes one UTF-8 sequence at `p`; returns its length, 0 when it is not valid.
std::size_t decodeUtf8(std::string_view s, std::size_t p, unsigned& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(p);
    std::size_t len = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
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
    return cp <= 0x10FFFF ? len : 0;
}

void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Runs `in` through iconv; at each byte it cannot convert, `onError(position, out)`
// appends a replacement to `out` and returns how many input bytes it stands for (>= 1).
template <class OnError>
std::string convert(const char* to, const char* from, std::string_view in, OnError onError) {
    Iconv cd(to, from);
    std::string out;
    if (!cd.ok())
        return std::string(in); // glibc always has both code pages; keep the bytes
    std::size_t pos = 0;
    std::array<char, 4096> buf{};
    // Every round converts at least one byte or replaces at least one: capped by the size.
    for (std::size_t round = 0; pos < in.size() && round <= in.size() + 1; ++round) {
        char* inPtr = const_cast<char*>(in.data() + pos);
        std::size_t inLeft = in.size() - pos;
        char* outPtr = buf.data();
        std::size_t outLeft = buf.size();
        const std::size_t rc = iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft);
        const int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
        out.append(buf.data(), static_cast<std::size_t>(outPtr - buf.data()));
        pos = static_cast<std::size_t>(inPtr - in.data());
        if (error == EILSEQ || error == EINVAL) {
            pos += onError(pos, out);
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        } else if (error != 0 && error != E2BIG) {
            break;
        }
    }
    return out;
}

} // namespace

std::string utf8ToXmlWindows1252(std::string_view utf8) {
    return convert("WINDOWS-1252", "UTF-8", utf8, [&](std::size_t p, std::string& out) {
        unsigned cp = 0;
        const std::size_t len = decodeUtf8(utf8, p, cp);
        if (len == 0) {
            out += '?';
            return std::size_t{1};
        }
        out += "&#" + std::to_string(cp) + ";";
        return len;
    });
}

std::string windows1252ToUtf8(std::string_view bytes) {
    return convert("UTF-8", "WINDOWS-1252", bytes, [&](std::size_t p, std::string& out) {
        appendUtf8(out, static_cast<unsigned char>(bytes[p]));
        return std::size_t{1};
    });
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
    std::string name(decl.substr(open + 1, close - open - 1));
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// ---------------------------------------------------------------------------------
// Files

namespace {

// Closes a descriptor once.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

void writeFileAtomically(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(path, ec)) {
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec)
            target = resolved; // replace the file the link points to, not the link
    }
    if (target.filename().empty())
        throw EDocumentFileError::cannotWrite(path, systemReason(EISDIR));
    mode_t mode = newFileMode();
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw EDocumentFileError::cannotWrite(path, systemReason(EISDIR));
        if (::access(target.c_str(), W_OK) != 0)
            throw EDocumentFileError::cannotWrite(path, systemReason(errno));
        mode = st.st_mode & 07777;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    Fd fd(::mkstemp(pattern.data()));
    if (fd.get() < 0)
        throw EDocumentFileError::cannotWrite(path, systemReason(errno));
    const auto fail = [&](int error) {
        ::close(fd.release());
        ::unlink(pattern.c_str());
        return EDocumentFileError::cannotWrite(path, systemReason(error));
    };
    std::size_t done = 0;
    // Each round writes at least one byte or fails; EINTR retries are capped.
    for (int interrupted = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR && ++interrupted < 100)
                continue;
            throw fail(errno);
        }
        if (n == 0)
            throw fail(EIO);
        done += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd.get(), mode) != 0 || ::fsync(fd.get()) != 0)
        throw fail(errno);
    if (::close(fd.release()) != 0) {
        const int error = errno;
        ::unlink(pattern.c_str());
        throw EDocumentFileError::cannotWrite(path, systemReason(error));
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(pattern.c_str());
        throw EDocumentFileError::cannotWrite(path, systemReason(error));
    }
    // The rename itself reaches the disk with the folder.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

std::string readFileBytes(const fs::path& path) {
    constexpr std::size_t kMaxBytes = 64u << 20;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        throw EDocumentFileError::cannotRead(path, systemReason(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw EDocumentFileError::cannotRead(path, systemReason(errno));
    if (S_ISDIR(st.st_mode))
        throw EDocumentFileError::cannotRead(path, systemReason(EISDIR));
    if (static_cast<std::size_t>(st.st_size) > kMaxBytes)
        throw EDocumentFileError::cannotRead(path, systemReason(EFBIG));
    std::string bytes;
    std::array<char, 65536> buf{};
    // Each round reads at least one byte or ends; the size cap bounds the rounds.
    for (int interrupted = 0;;) {
        const ssize_t n = ::read(fd.get(), buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR && ++interrupted < 100)
                continue;
            throw EDocumentFileError::cannotRead(path, systemReason(errno));
        }
        if (n == 0)
            break;
        bytes.append(buf.data(), static_cast<std::size_t>(n));
        if (bytes.size() > kMaxBytes)
            throw EDocumentFileError::cannotRead(path, systemReason(EFBIG));
    }
    return bytes;
}

} // namespace tamsel_file
