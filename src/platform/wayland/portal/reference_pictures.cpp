#include "platform/wayland/portal/reference_pictures.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::wayland {
namespace {

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Fits(const Rect& rect, const quillrush::ScreenImage& image) {
    return !rect.empty() && image.bitsPerPixel() == 24 && image.width() == rect.width() &&
           image.height() == rect.height() && !image.Empty();
}

}  // namespace

Rect PatchAround(Point point, Point frameSize) {
    if (point.x < 0 || point.y < 0 || point.x >= frameSize.x || point.y >= frameSize.y) return {};
    return {std::max(point.x - kPatchReach, 0), std::max(point.y - kPatchReach, 0),
            std::min(point.x + kPatchReach + 1, frameSize.x), std::min(point.y + kPatchReach + 1, frameSize.y)};
}

bool PatchUnchanged(const Rect& referenceRect, const quillrush::ScreenImage& reference, const Rect& patch,
                    const quillrush::ScreenImage& now) {
    if (!Fits(referenceRect, reference) || !Fits(patch, now) || !Contains(referenceRect, patch)) return false;
    // Stored rows run bottom-up.
    const auto was = [&](std::int32_t x, std::int32_t y) {
        return reference.Row(referenceRect.bottom - 1 - y) + static_cast<std::size_t>(x - referenceRect.left) * 3;
    };
    const std::size_t bytes = static_cast<std::size_t>(patch.width()) * 3;
    for (std::int32_t y = patch.top; y < patch.bottom; ++y) {
        const unsigned char* is = now.Row(patch.bottom - 1 - y);
        if (std::memcmp(was(patch.left, y), is, bytes) == 0) continue;
        for (std::int32_t x = patch.left; x < patch.right; ++x, is += 3) {
            const unsigned char* old = was(x, y);
            if (std::memcmp(old, is, 3) == 0) continue;
            // Only an edge may be drawn anew, and only in its own colours:
            // the range of the reference around it (edges of one pixel
            // reach past the patch, so the reference beyond it counts).
            std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
            const std::int32_t bottom = std::min(y + 1, referenceRect.bottom - 1);
            const std::int32_t right = std::min(x + 1, referenceRect.right - 1);
            for (std::int32_t ny = std::max(y - 1, referenceRect.top); ny <= bottom; ++ny)
                for (std::int32_t nx = std::max(x - 1, referenceRect.left); nx <= right; ++nx)
                    for (int c = 0; c < 3; ++c) {
                        low[c] = std::min<int>(low[c], was(nx, ny)[c]);
                        high[c] = std::max<int>(high[c], was(nx, ny)[c]);
                    }
            bool edge = false;
            for (int c = 0; c < 3; ++c) edge = edge || high[c] - low[c] >= kEdgeContrast;
            if (!edge) return false;
            for (int c = 0; c < 3; ++c)
                if (is[c] + kEdgeSlack < low[c] || is[c] > high[c] + kEdgeSlack) return false;
        }
    }
    return true;
}

void ReferencePictures::Keep(const Rect& region, Point frameSize, const quillrush::ScreenImage& captured) {
    if (!Fits(region, captured)) return;
    // Only the part on the frame is kept: memory stays within a few frames.
    const Rect inside{std::max(region.left, 0), std::max(region.top, 0), std::min(region.right, frameSize.x),
                      std::min(region.bottom, frameSize.y)};
    if (inside.width() < kReferenceMinSide || inside.height() < kReferenceMinSide) return;
    // An older picture inside the new one can never again be the newest
    // covering a patch: let it go first. A scan's captures (the marker
    // search, each tile) then replace those of the scan before, and a
    // whole-share search stays until a later one. Such a picture's memory
    // is reused for the new one when the size matches (a tile read again).
    Slot* oldest = nullptr;
    for (Slot& slot : slots_) {
        if (slot.order == 0 || !Contains(inside, slot.region)) continue;
        slot.order = 0;
        if (!oldest && slot.image.width() == inside.width() && slot.image.height() == inside.height())
            oldest = &slot;
        else
            slot.image.Release();
    }
    if (!oldest) {
        oldest = &slots_[0];
        for (Slot& slot : slots_)
            if (slot.order < oldest->order) oldest = &slot;
    }
    oldest->order = 0;
    quillrush::ScreenImage& image = oldest->image;
    if ((image.width() != inside.width() || image.height() != inside.height() || image.bitsPerPixel() != 24) &&
        !image.Create(inside.width(), inside.height(), 24))
        return;
    const std::size_t bytes = static_cast<std::size_t>(inside.width()) * 3;
    const std::size_t column = static_cast<std::size_t>(inside.left - region.left) * 3;
    for (std::int32_t y = inside.top; y < inside.bottom; ++y)
        std::memcpy(image.Row(inside.bottom - 1 - y), captured.Row(region.bottom - 1 - y) + column, bytes);
    oldest->region = inside;
    oldest->frameSize = frameSize;
    oldest->order = next_++;

    const auto area = [](const Rect& r) { return static_cast<std::int64_t>(r.width()) * r.height(); };
    const std::int64_t budget = kBudgetFrames * frameSize.x * frameSize.y;
    for (;;) {
        std::int64_t total = 0;
        Slot* first = nullptr;
        for (Slot& slot : slots_) {
            if (slot.order == 0) continue;
            total += area(slot.region);
            if (&slot != oldest && (!first || slot.order < first->order)) first = &slot;
        }
        if (total <= budget || !first) break;
        first->order = 0;
        first->image.Release();
    }
}

void ReferencePictures::Clear() {
    for (Slot& slot : slots_) {
        slot.order = 0;
        slot.image.Release();
    }
}

bool ReferencePictures::Unchanged(const Rect& patch, Point frameSize, const quillrush::ScreenImage& now) const {
    const Slot* newest = nullptr;
    for (const Slot& slot : slots_) {
        if (slot.order == 0 || slot.frameSize.x != frameSize.x || slot.frameSize.y != frameSize.y ||
            !Contains(slot.region, patch))
            continue;
        if (!newest || slot.order > newest->order) newest = &slot;
    }
    return newest && PatchUnchanged(newest->region, newest->image, patch, now);
}

void PressedLooks::Keep(const Frame& frame, Point point) {
    const Point size{frame.width, frame.height};
    const Rect patch = PatchAround(point, size);
    if (patch.empty()) return;
    std::lock_guard guard(lock_);
    if (count_ == kKept) {
        std::rotate(looks_.begin(), looks_.begin() + 1, looks_.end());
        --count_;
    }
    Look& look = looks_[static_cast<std::size_t>(count_)];
    if (!CopyFrameRegion(frame, patch, look.image)) return;
    look.patch = patch;
    look.frameSize = size;
    look.seenChanged = false;
    ++count_;
}

void PressedLooks::Observe(const Frame& frame) {
    std::lock_guard guard(lock_);
    for (int i = 0; i < count_; ++i) {
        Look& look = looks_[static_cast<std::size_t>(i)];
        if (!look.seenChanged && look.frameSize.x == frame.width && look.frameSize.y == frame.height &&
            frame.valid() && !ShownAsKept(look, frame, observed_))
            look.seenChanged = true;
    }
}

bool PressedLooks::AllShownAgain(const Frame& frame, quillrush::ScreenImage& scratch) const {
    std::lock_guard guard(lock_);
    // A lone press is a button (Play Again, OK) that may open something new
    // where it was: no look of it to wait for.
    if (count_ <= 1) return true;
    bool drawn = false;
    for (int i = 0; i < count_; ++i) {
        const Look& look = looks_[static_cast<std::size_t>(i)];
        drawn = drawn || (i + 1 < count_ && look.seenChanged);
        if (!ShownAsKept(look, frame, scratch)) return false;
    }
    return drawn;
}

bool PressedLooks::Empty() const {
    std::lock_guard guard(lock_);
    return count_ == 0;
}

void PressedLooks::Clear() {
    std::lock_guard guard(lock_);
    count_ = 0;
}

bool PressedLooks::ShownAsKept(const Look& look, const Frame& frame, quillrush::ScreenImage& scratch) const {
    return look.frameSize.x == frame.width && look.frameSize.y == frame.height &&
           CopyFrameRegion(frame, look.patch, scratch) && PatchUnchanged(look.patch, look.image, look.patch, scratch);
}

}  // namespace platform::wayland
