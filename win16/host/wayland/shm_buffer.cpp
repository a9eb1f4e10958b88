/*
 * Makes one block of shared memory for the screen's pixels and cuts it into a wl_buffer for each
 * part, all with the screen's stride, so drawing needs no copy per view. A part is busy from
 * attached() until the compositor's release event clears its flag.
 */
#include "host/wayland/shm_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace win16::wayland {

const wl_buffer_listener ShmBuffer::listener = {
    .release = [](void* data, wl_buffer*) { static_cast<Part*>(data)->busy = false; },
};

std::unique_ptr<ShmBuffer> ShmBuffer::create(wl_shm* shm, Size size, std::span<const Rect> parts,
                                             std::string& error) {
    std::unique_ptr<ShmBuffer> b(new ShmBuffer);
    b->size_ = size;
    // A row more than the pixels: the compositor counts a whole row past
    // the last one of a part that does not start at the left.
    b->bytes_ = static_cast<size_t>(size.width) * static_cast<size_t>(size.height + 1) * 4;
    // Sealing has to be allowed at creation for the seal below to be accepted.
    int fd = memfd_create("quivera-screen", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(b->bytes_)) != 0) {
        error = std::string("cannot make a buffer for the screen: ") + std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    // The compositor may rely on the size staying.
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
    void* memory = mmap(nullptr, b->bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        error = std::string("cannot map a buffer for the screen: ") + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    // From here on the destructor unmaps the memory; on the failures above it finds null and skips
    // that.
    b->pixels_ = static_cast<uint32_t*>(memory);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(b->bytes_));
    for (const Rect& r : parts) {
        auto part = std::make_unique<Part>();
        // In bytes: on a screen 640 wide, a part at left 320, top 10 starts at (10 * 640 + 320) *
        // 4 = 26880.
        int32_t offset = (r.top * size.width + r.left) * 4;
        part->buffer = wl_shm_pool_create_buffer(pool, offset, r.width(), r.height(),
                                                 size.width * 4, WL_SHM_FORMAT_XRGB8888);
        // The listener keeps the Part's address, so each is allocated by itself and stays put as
        // parts_ grows.
        wl_buffer_add_listener(part->buffer, &listener, part.get());
        b->parts_.push_back(std::move(part));
    }
    // The buffers keep the pool's memory alive, and the mapping outlasts its descriptor.
    wl_shm_pool_destroy(pool);
    close(fd);
    return b;
}

bool ShmBuffer::busy() const {
    return std::any_of(parts_.begin(), parts_.end(), [](const auto& p) { return p->busy; });
}

ShmBuffer::~ShmBuffer() {
    for (const auto& part : parts_)
        wl_buffer_destroy(part->buffer);
    if (pixels_)
        munmap(pixels_, bytes_);
}

} // namespace win16::wayland
