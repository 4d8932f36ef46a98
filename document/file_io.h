// Whole files in and out, and the text encodings of our XML files: the one place where the
// documents, the settings store and every export touch the disk.
//
// Writing is atomic. The content goes to a temporary file beside the target (an unnamed
// O_TMPFILE where the file system has one, else a unique mkstemp name), is synced, and
// is renamed over the target, then the folder is synced: the target holds the old or
// the new content, never a mix. Rules every save shares:
// - a symbolic link at a path the user chose is written through: the file it points to is
//   replaced, the link stays; the files the program keeps under fixed names (settings,
//   last document) follow a link only to their own data (inspectOwnFile, setAside);
// - an existing file keeps its permission bits (and, where allowed, its owner); a file
//   without any write permission bit, or one the process may not write, is refused;
// - temporaries are created exclusively (never through a name an attacker prepared) and
//   hold a lock while they live, so temporaries of the same target that an earlier
//   killed save left behind (and those a library made of them) are recognised as stale
//   and removed by the next save;
// - a failure leaves the target and its folder as they were and says why.
//
// Reading refuses anything that is not a regular file before it reads a byte (a FIFO
// would block forever) and caps the size.
//
// Encodings: texts are UTF-8 in memory. Our files are windows-1252: a character the code
// page lacks is written as a character reference, and the five bytes the code page leaves
// undefined read as the code points of the same number, so nothing is ever lost.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace file_io {

// A file that could not be read or written. `reason()` is the system's text ("Permission
// denied"); callers put it into their own message.
class EFileError : public std::runtime_error {
public:
    EFileError(std::filesystem::path path, int error, std::string reason);
    const std::filesystem::path& path() const { return m_path; }
    int error() const { return m_error; }
    const std::string& reason() const { return m_reason; }

private:
    std::filesystem::path m_path;
    int m_error;
    std::string m_reason;
};

// The system's text for an error number.
std::string systemReason(int error);

// ---- writing ------------------------------------------------------------------------

// What a save does with a symbolic link at the path it is given.
enum class Links {
    WriteThrough, // the file the link leads to is replaced; the link stays
    Replace,      // the link itself is replaced by a regular file; its target is untouched
};

// Replaces `path` with `bytes`. Throws EFileError.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         Links links = Links::WriteThrough);

// `path` with every symbolic link on its last component followed: the file a save
// writing through links replaces. Throws EFileError for a loop.
std::filesystem::path resolveLinks(const std::filesystem::path& path);

// Moves whatever stands at `path` (a symbolic link itself, not its target) to the first
// free name of "<path>.bad", "<path>.bad1", ... "<path>.bad99" and returns that name. A
// rename keeps the file's mode, owner and content, and never replaces another file.
// Throws EFileError when nothing could be moved.
std::filesystem::path setAside(const std::filesystem::path& path);

// What stands at a path a program keeps its own file under ("Tamsel.xml", "Last.tm1").
struct OwnFile {
    enum class State {
        Missing, // nothing: a save creates a regular file
        Ours,    // our data, in a regular file or behind links: `writePath` is that file
        Foreign, // something else: a file of other content, a link elsewhere or to
                 // nothing, a FIFO, a folder, a file above the size limit
        Unreadable, // a file that could not be read (`reason`): it may be ours or not
    };
    State state = State::Missing;
    std::filesystem::path writePath; // where a save goes while the state is Missing or Ours
    std::string bytes;               // the content, when it was read
    int error = 0;                   // for Foreign and Unreadable: the error number
    std::string reason;              // ... and the system's text
};
// Looks at `path` without writing: reads what is there (following links, refusing what
// is not a regular file and files above `maxBytes`) and asks `holdsOurData` about the
// bytes.
OwnFile inspectOwnFile(const std::filesystem::path& path, std::size_t maxBytes,
                       const std::function<bool(std::string_view)>& holdsOurData);

// Replaces `path` with what `fill` writes to the temporary file whose path it is given
// (for libraries that write to a file name; `fill` may also replace that file by its own
// rename). An exception from `fill` removes the temporary and passes on unchanged.
// Throws EFileError for the file system's failures.
void writeFileAtomicallyVia(const std::filesystem::path& path,
                            const std::function<void(const std::filesystem::path&)>& fill);

// A failure made to order, for tests of the failure paths: the next writes fail with
// `error` once `afterBytes` bytes of a file are written. Nothing clears it but reset.
struct WriteFault {
    int error = 0;
    std::size_t afterBytes = 0;
};
void injectWriteFault(std::optional<WriteFault> fault);

// ---- reading ------------------------------------------------------------------------

inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20; // no document comes near

// The whole file. Throws EFileError for a missing or unreadable file, one that is not a
// regular file, or one above `maxBytes`.
std::string readFileBytes(const std::filesystem::path& path, std::size_t maxBytes = kMaxFileBytes);

// ---- encodings ----------------------------------------------------------------------

void appendUtf8(std::string& out, char32_t cp);
bool isValidUtf8(std::string_view text);

// UTF-8 to windows-1252; a character the code page lacks becomes a numeric character
// reference ("&#20013;"), so only for XML text. A byte that is not valid UTF-8 is taken
// as the windows-1252 byte it is.
std::string utf8ToXmlWindows1252(std::string_view utf8);
// windows-1252 to UTF-8.
std::string windows1252ToUtf8(std::string_view bytes);

// The encoding named by an XML declaration at the start of `bytes`, lower-cased; "" when
// there is none.
std::string declaredEncoding(std::string_view bytes);

// The text of an XML file as UTF-8: by its declared encoding (converted by iconv; the
// Western single-byte names read as windows-1252); without a declaration UTF-8 when the
// bytes are valid UTF-8 (or carry a UTF-16 byte order mark), else windows-1252, the
// code page of our files. Nothing when the declared encoding is unknown or the bytes
// are not valid in it.
std::optional<std::string> xmlTextAsUtf8(std::string_view bytes);

// True for the characters XML 1.0 forbids (control characters other than TAB, LF, CR;
// U+FFFE, U+FFFF).
bool isForbiddenInXml(char32_t cp);
// `text` without the characters XML 1.0 forbids: they are dropped on reading and never
// written (a "&#7;" would make the file unreadable to strict readers).
std::string withoutForbiddenXmlChars(std::string_view text);

} // namespace file_io
