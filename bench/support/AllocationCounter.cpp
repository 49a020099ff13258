// The benchmark program's replacement of the global allocation functions: malloc and free as
// before, plus a count, and on request the call stack. Aligned and nothrow forms keep the
// library's versions (the nothrow ones call these).

#include "support/AllocationCounter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <map>
#include <new>

namespace {

std::atomic<std::uint64_t> g_allocations{0};

// The stacks live in a fixed table: recording must not allocate, or it would count itself.
constexpr int kDepth = 28;
constexpr std::size_t kCapacity = std::size_t{1} << 18;
struct Stack {
    int depth = 0;
    std::array<void*, kDepth> frames{};
};
std::array<Stack, kCapacity> g_stacks;
std::atomic<std::size_t> g_recorded{0};
std::atomic<std::uint64_t> g_dropped{0};
std::atomic<bool> g_recording{false};
thread_local bool t_unwinding = false;

void Record() {
    if (t_unwinding) return;  // the unwinder's own first-use set-up
    const std::size_t slot = g_recorded.fetch_add(1, std::memory_order_relaxed);
    if (slot >= kCapacity) {
        g_recorded.store(kCapacity, std::memory_order_relaxed);
        g_dropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    t_unwinding = true;
    Stack& stack = g_stacks[slot];
    stack.depth = backtrace(stack.frames.data(), kDepth);
    t_unwinding = false;
}

void* Allocate(std::size_t bytes) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_recording.load(std::memory_order_relaxed)) Record();
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}

// The function `address` lies in, demangled, or "?" when the nearest symbol does not cover it (a
// function of internal linkage, whose name the dynamic table does not hold).
std::string NameOf(void* address) {
    Dl_info info{};
    void* entry = nullptr;
    // A return address points past the call; step back into the calling instruction.
    void* inside = static_cast<char*>(address) - 1;
    if (!dladdr1(inside, &info, &entry, RTLD_DL_SYMENT) || !info.dli_sname || !entry) return "?";
    const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
    const auto start = reinterpret_cast<std::uintptr_t>(info.dli_saddr);
    if (symbol->st_size && reinterpret_cast<std::uintptr_t>(inside) >= start + symbol->st_size) return "?";
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : info.dli_sname;
    std::free(demangled);
    return name;
}

}  // namespace

namespace bench_support {

std::uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void RecordStacks(bool on) {
    if (on) {
        // The unwinder loads its library on first use; do that before anything is recorded.
        std::array<void*, 2> warmUp{};
        t_unwinding = true;
        backtrace(warmUp.data(), static_cast<int>(warmUp.size()));
        t_unwinding = false;
    }
    g_recording.store(on, std::memory_order_relaxed);
}

std::vector<AllocationSite> TakeRecordedStacks() {
    const bool wasRecording = g_recording.exchange(false);
    const std::size_t recorded = std::min(g_recorded.load(), kCapacity);
    std::map<std::vector<void*>, std::uint64_t> counts;
    for (std::size_t i = 0; i < recorded; ++i) {
        const Stack& stack = g_stacks[i];
        ++counts[std::vector<void*>(stack.frames.begin(), stack.frames.begin() + stack.depth)];
    }
    std::vector<AllocationSite> sites;
    sites.reserve(counts.size());
    for (const auto& [frames, count] : counts) {
        AllocationSite site{count, {}};
        site.frames.reserve(frames.size());
        for (void* frame : frames) site.frames.push_back(NameOf(frame));
        // The stack starts inside this file (inlined as the compiler saw fit): drop what precedes
        // the caller of the allocating operator.
        const auto isOperator = [](const std::string& name) { return name.starts_with("operator new"); };
        const auto first = std::find_if(site.frames.begin(), site.frames.end(), isOperator);
        if (first != site.frames.end()) site.frames.erase(site.frames.begin(), std::find_if_not(first, site.frames.end(), isOperator));
        sites.push_back(std::move(site));
    }
    std::stable_sort(sites.begin(), sites.end(), [](const auto& a, const auto& b) { return a.count > b.count; });
    g_recorded.store(0);
    g_recording.store(wasRecording);
    return sites;
}

std::uint64_t DroppedStacks() { return g_dropped.load(std::memory_order_relaxed); }

}  // namespace bench_support

void* operator new(std::size_t bytes) { return Allocate(bytes); }
void* operator new[](std::size_t bytes) { return Allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
