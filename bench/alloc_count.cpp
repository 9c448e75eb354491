// alloc_count.cpp - counts the heap allocations of a replayed run, for the figures. Linked
// into a build of projectile-replay of its own, it defines malloc and its kin in the
// program itself, so that every allocation goes through it: ours, the standard library's
// (operator new) and those that libraries such as libpng make for us. An allocation made
// while the graphics mode is on is recorded with its call stack, in a table made before
// the run: during start-up (the poll clock has not ticked yet) or after it. The tool's own,
// before the graphics mode and after it, are only counted. At exit the records go to the
// file named by ALLOC_COUNT_LOG (standard error when unset) for bench/figures.sh, which
// names the source file of each caller.
//
// Log lines: "base ADDRESS" (where the program is loaded), "outside N" (the tool's own
// allocations), "dropped N" (records past the table), and one "startup PC PC ..." or
// "run TICK PC PC ..." per recorded allocation, innermost caller first.
#include <dlfcn.h>
#include <execinfo.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/host.h"
#include "platform/platform.h"

// glibc's allocator under its own names.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);
extern "C" void* __libc_memalign(size_t alignment, size_t size);

namespace {

constexpr int MaxRecords = 4096;
constexpr int MaxFrames = 32;

struct AllocRecord {
  uint64_t tick;         // the poll clock when it was made; 0 during start-up
  int frames;            // entries of pcs used
  void* pcs[MaxFrames];  // return addresses, the allocation function's own first
};

struct AllocCounts {
  AllocRecord records[MaxRecords];
  int recorded = 0;     // records in use
  long dropped = 0;     // allocations of the run past the table
  long outside = 0;     // allocations while the graphics mode is off
  bool inNote = false;  // backtrace is running: its own needs are not the program's
};

AllocCounts Allocations;

void NoteAllocation() {
  if (Allocations.inNote) return;
  if (!GraphicsModeOn()) {
    ++Allocations.outside;
    return;
  }
  if (Allocations.recorded == MaxRecords) {
    ++Allocations.dropped;
    return;
  }
  Allocations.inNote = true;
  AllocRecord& r = Allocations.records[Allocations.recorded++];
  r.tick = PollClock();
  r.frames = backtrace(r.pcs, MaxFrames);
  Allocations.inNote = false;
}

void WriteLog() {
  const char* path = std::getenv("ALLOC_COUNT_LOG");
  std::FILE* out = path != nullptr ? std::fopen(path, "w") : stderr;
  if (out == nullptr) return;
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&WriteLog), &info);
  std::fprintf(out, "base %p\noutside %ld\ndropped %ld\n", info.dli_fbase, Allocations.outside,
               Allocations.dropped);
  for (int i = 0; i < Allocations.recorded; ++i) {
    const AllocRecord& r = Allocations.records[i];
    if (r.tick == 0)
      std::fputs("startup", out);
    else
      std::fprintf(out, "run %llu", static_cast<unsigned long long>(r.tick));
    for (int f = 0; f < r.frames; ++f) std::fprintf(out, " %p", r.pcs[f]);
    std::fputc('\n', out);
  }
  if (out != stderr) std::fclose(out);
}

// backtrace loads its unwinder on first use, which allocates: done here, before any run.
struct LogAtExit {
  LogAtExit() {
    void* pcs[2];
    backtrace(pcs, 2);
  }
  ~LogAtExit() { WriteLog(); }
};

LogAtExit Logger;

}  // namespace

extern "C" void* malloc(size_t size) {
  NoteAllocation();
  return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
  NoteAllocation();
  return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size) {
  NoteAllocation();
  return __libc_realloc(block, size);
}

extern "C" void* memalign(size_t alignment, size_t size) {
  NoteAllocation();
  return __libc_memalign(alignment, size);
}

extern "C" void* aligned_alloc(size_t alignment, size_t size) {
  NoteAllocation();
  return __libc_memalign(alignment, size);
}

extern "C" int posix_memalign(void** block, size_t alignment, size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  NoteAllocation();
  *block = __libc_memalign(alignment, size);
  return *block != nullptr ? 0 : ENOMEM;
}
