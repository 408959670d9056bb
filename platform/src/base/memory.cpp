// Global memory blocks: GlobalAlloc, GlobalLock, GlobalUnlock, GlobalFree, GlobalSize.
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "platform.h"

struct GlobalBlock {
    std::unique_ptr<unsigned char[]> bytes;
    DWORD size = 0;
    unsigned locks = 0;
};

namespace {

// Every live block, so that a stale or foreign handle is refused instead of followed.
std::mutex blocksMutex;
std::map<GlobalBlock*, std::unique_ptr<GlobalBlock>>& blocks() {
    static std::map<GlobalBlock*, std::unique_ptr<GlobalBlock>> live;
    return live;
}

GlobalBlock* find(HGLOBAL handle) {
    auto found = blocks().find(handle);
    return found == blocks().end() ? nullptr : found->second.get();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    try {
        auto block = std::make_unique<GlobalBlock>();
        // One byte at least, so that even an empty block locks to a valid pointer.
        size_t length = bytes == 0 ? 1 : bytes;
        block->bytes = (flags & GMEM_ZEROINIT) ? std::make_unique<unsigned char[]>(length)
                                               : std::make_unique_for_overwrite<unsigned char[]>(length);
        block->size = bytes;
        GlobalBlock* handle = block.get();
        std::lock_guard<std::mutex> lock(blocksMutex);
        blocks().emplace(handle, std::move(block));
        return handle;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

LPVOID GlobalLock(HGLOBAL handle) {
    std::lock_guard<std::mutex> lock(blocksMutex);
    GlobalBlock* block = find(handle);
    if (block == nullptr) return nullptr;
    ++block->locks;
    return block->bytes.get();
}

// TRUE while the block stays locked, FALSE once the last lock is gone (or the handle is not a block).
BOOL GlobalUnlock(HGLOBAL handle) {
    std::lock_guard<std::mutex> lock(blocksMutex);
    GlobalBlock* block = find(handle);
    if (block == nullptr || block->locks == 0) return FALSE;
    return --block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    std::lock_guard<std::mutex> lock(blocksMutex);
    return blocks().erase(handle) == 1 ? nullptr : handle;
}

DWORD GlobalSize(HGLOBAL handle) {
    std::lock_guard<std::mutex> lock(blocksMutex);
    GlobalBlock* block = find(handle);
    return block == nullptr ? 0 : block->size;
}
