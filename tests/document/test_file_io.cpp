// The one atomic write every save uses, and the one file read: symbolic links written
// through, modes kept, read-only files and missing folders refused, a full disk leaving
// the old file, temporaries of a killed save cleaned up, FIFOs refused without blocking;
// and the encodings of our XML files.
#include "document_test_env.h"
#include "file_io.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The write fault is process-wide: every test leaves it cleared.
struct FaultGuard {
    explicit FaultGuard(file_io::WriteFault f) { file_io::injectWriteFault(f); }
    ~FaultGuard() { file_io::injectWriteFault(std::nullopt); }
};

} // namespace

class FileIoTest : public DocumentEnvTest {
protected:
    fs::path path(const char* name) const { return dir() / name; }
};

TEST_F(FileIoTest, NewFileTakesTheUsualModeAndOldFileKeepsItsOwn) {
    const mode_t mask = ::umask(022);
    file_io::writeFileAtomically(path("new.tm1"), "one");
    EXPECT_EQ(readAll(path("new.tm1")), "one");
    EXPECT_EQ(modeOf(path("new.tm1")), 0644u);

    ::chmod(path("new.tm1").c_str(), 0600);
    file_io::writeFileAtomically(path("new.tm1"), "two");
    EXPECT_EQ(readAll(path("new.tm1")), "two");
    EXPECT_EQ(modeOf(path("new.tm1")), 0600u);
    EXPECT_EQ(namesIn(dir()), std::vector<std::string>{"new.tm1"});
    ::umask(mask);
}

TEST_F(FileIoTest, SymbolicLinksAreWrittenThrough) {
    fs::create_directory(path("real"));
    const fs::path target = path("real") / "doc.tm1";
    writeAll(target, "old");
    ::chmod(target.c_str(), 0640);
    // A relative link to a relative link to the file.
    fs::create_symlink("real/doc.tm1", path("first.tm1"));
    fs::create_symlink("first.tm1", path("second.tm1"));

    file_io::writeFileAtomically(path("second.tm1"), "new");
    EXPECT_TRUE(fs::is_symlink(path("second.tm1")));
    EXPECT_TRUE(fs::is_symlink(path("first.tm1")));
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(namesIn(path("real")), std::vector<std::string>{"doc.tm1"});

    // A dangling link makes its file; a loop is refused.
    fs::create_symlink("real/made.tm1", path("dangling.tm1"));
    file_io::writeFileAtomically(path("dangling.tm1"), "made");
    EXPECT_EQ(readAll(path("real") / "made.tm1"), "made");
    fs::create_symlink("loop-b", path("loop-a"));
    fs::create_symlink("loop-a", path("loop-b"));
    try {
        file_io::writeFileAtomically(path("loop-a"), "x");
        ADD_FAILURE() << "wrote through a loop";
    } catch (const file_io::EFileError& e) {
        EXPECT_EQ(e.error(), ELOOP);
    }
}

TEST_F(FileIoTest, RefusalsLeaveEverythingAsItWas) {
    writeAll(path("readonly.tm1"), "kept");
    ::chmod(path("readonly.tm1").c_str(), 0444);
    fs::create_directory(path("folder.tm1"));
    ASSERT_EQ(::mkfifo(path("fifo.tm1").c_str(), 0600), 0);
    struct Case {
        const char* what;
        fs::path path;
        int error;
        std::string reason;
    };
    const Case cases[] = {
        // Refused also for a process that could override the permission: the file says
        // nobody writes it.
        {"read-only file", path("readonly.tm1"), EACCES, "Permission denied"},
        {"missing folder", dir() / "nowhere" / "doc.tm1", ENOENT, "No such file or directory"},
        {"a folder in the way", path("folder.tm1"), EISDIR, "Is a directory"},
        {"a FIFO in the way", path("fifo.tm1"), EINVAL, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            file_io::writeFileAtomically(c.path, "new");
            ADD_FAILURE() << "written";
        } catch (const file_io::EFileError& e) {
            EXPECT_EQ(e.error(), c.error);
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(e.path(), c.path);
        }
    }
    EXPECT_EQ(readAll(path("readonly.tm1")), "kept");
    EXPECT_EQ(modeOf(path("readonly.tm1")), 0444u);
    EXPECT_FALSE(fs::exists(dir() / "nowhere"));
    EXPECT_EQ(namesIn(dir()),
              (std::vector<std::string>{"fifo.tm1", "folder.tm1", "readonly.tm1"}));
}

TEST_F(FileIoTest, AFailingWriteLeavesTheOldFileAndNoTemporary) {
    writeAll(path("doc.tm1"), "old content");
    const std::string big(100000, 'x');
    for (const std::size_t after : {std::size_t{0}, std::size_t{4096}, big.size() - 1}) {
        SCOPED_TRACE(after);
        {
            FaultGuard fault({ENOSPC, after});
            try {
                file_io::writeFileAtomically(path("doc.tm1"), big);
                ADD_FAILURE() << "written";
            } catch (const file_io::EFileError& e) {
                EXPECT_EQ(e.error(), ENOSPC);
                EXPECT_EQ(e.reason(), "No space left on device");
            }
            EXPECT_THROW(file_io::writeFileAtomicallyVia(path("doc.tm1"),
                                                         [&](const fs::path& tmp) {
                                                             file_io::writeFileAtomically(tmp, big);
                                                         }),
                         file_io::EFileError);
        }
        EXPECT_EQ(readAll(path("doc.tm1")), "old content");
        EXPECT_EQ(namesIn(dir()), std::vector<std::string>{"doc.tm1"});
    }
}

// A real full disk: a 64 KB tmpfs in a mount namespace of a child process. Where the
// machine allows no such mount the test says so and the injected failure above stands in.
TEST_F(FileIoTest, AFullDiskLeavesTheOldFile) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const fs::path mnt = dir() / "small";
        fs::create_directory(mnt);
        if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            ::_exit(77);
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(77);
        const fs::path file = mnt / "doc.tm1";
        writeAll(file, std::string(20000, 'o'));
        bool refused = false;
        try {
            file_io::writeFileAtomically(file, std::string(60000, 'n'));
        } catch (const file_io::EFileError& e) {
            refused = e.error() == ENOSPC;
        }
        const bool intact = readAll(file) == std::string(20000, 'o');
        const bool clean = namesIn(mnt) == std::vector<std::string>{"doc.tm1"};
        ::_exit(refused && intact && clean ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "refused with ENOSPC, old file intact, no temporary";
}

// A save killed halfway leaves its named temporary; the next save of the same target
// removes it, but not the temporary of a save still running, nor another file's.
TEST_F(FileIoTest, TemporariesOfAKilledSaveAreRemovedByTheNextSave) {
    writeAll(path("doc.tm1"), "old");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        file_io::writeFileAtomicallyVia(path("doc.tm1"), [&](const fs::path& tmp) {
            writeAll(tmp, "half");
            (void)::write(ready[1], "r", 1);
            ::pause(); // killed here
        });
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    std::vector<std::string> names = namesIn(dir());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[0].starts_with(".doc.tm1.tmp-")) << names[0];

    // A save in progress holds the lock on its temporary; another target's is not ours.
    const fs::path running = path(".doc.tm1.tmp-Abc123");
    writeAll(running, "running");
    const int held = ::open(running.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    writeAll(path(".other.tm1.tmp-Abc123"), "other");
    // A library that wrote our temporary by way of one of its own (libzip appends "." and
    // six characters) left that one when killed.
    writeAll(path(".doc.tm1.tmp-Abc123.Xyz789"), "libzip's own");

    file_io::writeFileAtomically(path("doc.tm1"), "new");
    EXPECT_EQ(readAll(path("doc.tm1")), "new");
    EXPECT_EQ(namesIn(dir()), (std::vector<std::string>{".doc.tm1.tmp-Abc123",
                                                        ".other.tm1.tmp-Abc123", "doc.tm1"}));
    ::close(held);
}

TEST_F(FileIoTest, AWriterThatReplacesItsFileIsFollowed) {
    writeAll(path("out.docx"), "old");
    ::chmod(path("out.docx").c_str(), 0640);
    // As zip writers do: their own temporary renamed over the name they were given.
    file_io::writeFileAtomicallyVia(path("out.docx"), [](const fs::path& tmp) {
        const fs::path own = tmp.string() + ".zip";
        std::ofstream(own) << "zipped";
        fs::rename(own, tmp);
    });
    EXPECT_EQ(readAll(path("out.docx")), "zipped");
    EXPECT_EQ(modeOf(path("out.docx")), 0640u);

    // An exception of the writer passes on and leaves the old file.
    EXPECT_THROW(file_io::writeFileAtomicallyVia(
                     path("out.docx"),
                     [](const fs::path& tmp) {
                         std::ofstream(tmp) << "partial";
                         throw std::runtime_error("library failed");
                     }),
                 std::runtime_error);
    EXPECT_EQ(readAll(path("out.docx")), "zipped");
    EXPECT_EQ(namesIn(dir()), std::vector<std::string>{"out.docx"});
}

TEST_F(FileIoTest, ReadingRefusesWhatIsNotARegularFileWithoutBlocking) {
    ASSERT_EQ(::mkfifo(path("fifo.tm1").c_str(), 0600), 0);
    writeAll(path("big.tm1"), std::string(2000, 'b'));
    struct Case {
        const char* what;
        fs::path path;
        int error;
    };
    const Case cases[] = {
        {"FIFO", path("fifo.tm1"), EINVAL},
        {"folder", dir(), EISDIR},
        {"missing", path("missing.tm1"), ENOENT},
        {"above the cap", path("big.tm1"), EFBIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            file_io::readFileBytes(c.path, 1000);
            ADD_FAILURE() << "read";
        } catch (const file_io::EFileError& e) {
            EXPECT_EQ(e.error(), c.error);
        }
    }
    EXPECT_EQ(file_io::readFileBytes(path("big.tm1")), std::string(2000, 'b'));
}

TEST(FileIoEncodings, XmlTextIsReadInItsEncodingOrRefused) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::string> utf8;
    };
    const std::string decl = "<?xml version=\"1.0\" encoding=\"";
    const Case cases[] = {
        {"no declaration, UTF-8", "<a>caf\xC3\xA9</a>", "<a>caf\xC3\xA9</a>"},
        // Not UTF-8 and no declaration: the code page of our files.
        {"no declaration, windows-1252", "<a>caf\xE9 \x80</a>", "<a>caf\xC3\xA9 \xE2\x82\xAC</a>"},
        {"ISO-8859-15: 0xA4 is the euro", decl + "ISO-8859-15\"?><a>\xA4</a>",
         decl + "ISO-8859-15\"?><a>\xE2\x82\xAC</a>"},
        {"windows-1250: 0xB9 is a with ogonek", decl + "windows-1250\"?><a>\xB9</a>",
         decl + "windows-1250\"?><a>\xC4\x85</a>"},
        {"windows-1252 keeps its undefined bytes", decl + "windows-1252\"?><a>\x81</a>",
         decl + "windows-1252\"?><a>\xC2\x81</a>"},
        {"UTF-16 with its byte order mark", std::string("\xFF\xFE<\0a\0/\0>\0", 10), "<a/>"},
        {"unknown encoding", decl + "x-no-such-code-page\"?><a/>", std::nullopt},
        {"declared UTF-8, bytes not", decl + "UTF-8\"?><a>\xE9</a>", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(file_io::xmlTextAsUtf8(c.bytes), c.utf8);
    }
}

TEST(FileIoEncodings, Windows1252BothWaysLosesNothing) {
    // Every byte of the code page goes to UTF-8 and back unchanged.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(file_io::utf8ToXmlWindows1252(file_io::windows1252ToUtf8(all)), all);
    // Outside the code page: a character reference; a stray byte stays itself.
    EXPECT_EQ(file_io::utf8ToXmlWindows1252("\xE4\xB8\xAD \xF0\x9F\x98\x80 \xE9"),
              "&#20013; &#128512; \xE9");
    EXPECT_EQ(file_io::withoutForbiddenXmlChars("a\x07" "b\tc\r\nd\x1F\xEF\xBF\xBE" "e"),
              "ab\tc\r\nde");
}
