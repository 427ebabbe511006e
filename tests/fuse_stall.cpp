// A file system of one file that stalls: a network share that goes away,
// for the tests. Mounted in the foreground, single-threaded:
//
//   fuse_stall MOUNTPOINT STALL_AT STALL_MS fail|give
//
// stall.txt holds 32 lines of 32 KiB each ("x" and a line feed). Every read
// is passed through as the program asks it (no page cache, no read-ahead);
// the first read that reaches STALL_AT waits STALL_MS, then fails with EIO
// or gives its bytes. "stalling" and "returning" go to standard output
// around the wait.

#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr off_t LineBytes = 32 << 10;
constexpr off_t FileBytes = 32 * LineBytes;
const char *const Name = "/stall.txt";

off_t stallAt = 0;
int stallMs = 0;
bool fail = true;
bool stalled = false;

int getattr(const char *path, struct stat *st, fuse_file_info *)
{
    std::memset(st, 0, sizeof *st);
    if (std::strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    if (std::strcmp(path, Name) != 0)
        return -ENOENT;
    st->st_mode = S_IFREG | 0444;
    st->st_nlink = 1;
    st->st_size = FileBytes;
    return 0;
}

int readdir(const char *, void *buf, fuse_fill_dir_t fill, off_t, fuse_file_info *, fuse_readdir_flags)
{
    fill(buf, ".", nullptr, 0, fuse_fill_dir_flags(0));
    fill(buf, "..", nullptr, 0, fuse_fill_dir_flags(0));
    fill(buf, Name + 1, nullptr, 0, fuse_fill_dir_flags(0));
    return 0;
}

int open(const char *path, fuse_file_info *fi)
{
    if (std::strcmp(path, Name) != 0)
        return -ENOENT;
    fi->direct_io = 1;
    return 0;
}

int read(const char *, char *buf, size_t size, off_t offset, fuse_file_info *)
{
    if (!stalled && offset + off_t(size) > stallAt) {
        stalled = true;
        std::printf("stalling\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
        std::printf("returning\n");
        std::fflush(stdout);
        if (fail)
            return -EIO;
    }
    if (offset >= FileBytes)
        return 0;
    const size_t n = size_t(std::min<off_t>(off_t(size), FileBytes - offset));
    for (size_t i = 0; i < n; ++i)
        buf[i] = (offset + off_t(i)) % LineBytes == LineBytes - 1 ? '\n' : 'x';
    return int(n);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: fuse_stall MOUNTPOINT STALL_AT STALL_MS fail|give\n");
        return 2;
    }
    stallAt = std::atoll(argv[2]);
    stallMs = std::atoi(argv[3]);
    fail = std::string(argv[4]) == "fail";
    fuse_operations ops{};
    ops.getattr = getattr;
    ops.readdir = readdir;
    ops.open = open;
    ops.read = read;
    char *args[] = {argv[0], const_cast<char *>("-f"), const_cast<char *>("-s"), argv[1]};
    return fuse_main(4, args, &ops, nullptr);
}
