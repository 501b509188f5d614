#include "platform/wayland/portal/frame_source.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <spa/utils/result.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

namespace platform::wayland {
namespace {

std::optional<FrameFormat> FormatOf(std::uint32_t spaFormat) {
    switch (spaFormat) {
    case SPA_VIDEO_FORMAT_BGRx: return FrameFormat::BGRx;
    case SPA_VIDEO_FORMAT_RGBx: return FrameFormat::RGBx;
    case SPA_VIDEO_FORMAT_BGRA: return FrameFormat::BGRA;
    case SPA_VIDEO_FORMAT_RGBA: return FrameFormat::RGBA;
    default: return std::nullopt;
    }
}

}  // namespace

struct FrameSource::Impl {
    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_stream* stream = nullptr;
    pw_registry* registry = nullptr;
    spa_hook streamListener{};
    spa_hook coreListener{};
    spa_hook registryListener{};
    pw_stream_events streamEvents{};
    pw_core_events coreEvents{};
    pw_registry_events registryEvents{};
    std::uint32_t node = 0;  // the shared screen's node

    // Written on PipeWire's thread only.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::optional<FrameFormat> format;
    std::vector<std::uint8_t> spare;  // the next frame's bytes, before the swap

    mutable std::mutex lock;
    Frame latest;           // guarded by lock
    bool haveFrame = false; // guarded by lock
    std::function<void(const Frame&)> watch;  // set before the stream starts
    std::atomic<std::uint64_t> frames{0};
    std::atomic<bool> failed{false};

    static void OnStateChanged(void* data, pw_stream_state, pw_stream_state state, const char*) {
        auto* self = static_cast<Impl*>(data);
        if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED) self->failed = true;
    }

    static void OnParamChanged(void* data, std::uint32_t id, const spa_pod* param) {
        auto* self = static_cast<Impl*>(data);
        if (param == nullptr || id != SPA_PARAM_Format) return;
        std::uint32_t mediaType = 0, mediaSubtype = 0;
        if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 || mediaType != SPA_MEDIA_TYPE_video ||
            mediaSubtype != SPA_MEDIA_SUBTYPE_raw)
            return;
        spa_video_info_raw info{};
        if (spa_format_video_raw_parse(param, &info) < 0) return;
        self->width = static_cast<std::int32_t>(info.size.width);
        self->height = static_cast<std::int32_t>(info.size.height);
        self->format = FormatOf(info.format);

        // Plain memory only: a GPU buffer could not be read here.
        std::uint8_t buffer[512];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
        const spa_pod* params[2];
        params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
            SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd))));
        // The header tells when the compositor made each frame.
        params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
            SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header))));
        pw_stream_update_params(self->stream, params, 2);
    }

    static void OnProcess(void* data) {
        auto* self = static_cast<Impl*>(data);
        // Only the newest buffer matters: hand older ones straight back.
        pw_buffer* newest = nullptr;
        while (pw_buffer* next = pw_stream_dequeue_buffer(self->stream)) {
            if (newest) pw_stream_queue_buffer(self->stream, newest);
            newest = next;
        }
        if (!newest) return;
        self->Take(newest->buffer);
        pw_stream_queue_buffer(self->stream, newest);
    }

    void Take(const spa_buffer* buffer) {
        if (!format || width <= 0 || height <= 0 || buffer->n_datas < 1) return;
        const auto* header =
            static_cast<const spa_meta_header*>(spa_buffer_find_meta_data(buffer, SPA_META_Header, sizeof(spa_meta_header)));
        if (header && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED)) return;
        const spa_data& plane = buffer->datas[0];
        // Cursor-only updates come without pixels.
        if (plane.data == nullptr || plane.chunk == nullptr || plane.chunk->size == 0) return;
        const std::int32_t stride = plane.chunk->stride > 0 ? plane.chunk->stride : width * 4;
        const std::uint64_t needed = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height);
        const std::uint64_t offset = plane.chunk->offset % (plane.maxsize ? plane.maxsize : 1);
        if (stride < width * 4 || offset + needed > plane.maxsize) return;
        // Copied outside the lock, then swapped in: a reader never waits
        // for a whole-screen copy. Both buffers keep their memory.
        spare.resize(needed);
        std::memcpy(spare.data(), static_cast<const std::uint8_t*>(plane.data) + offset, needed);
        std::lock_guard guard(lock);
        latest.width = width;
        latest.height = height;
        latest.stride = stride;
        latest.format = *format;
        latest.madeAt = header && header->pts > 0 ? header->pts : 0;
        latest.pixels.swap(spare);
        haveFrame = true;
        ++frames;
        if (watch) watch(latest);
    }

    static void OnCoreError(void* data, std::uint32_t id, int, int, const char*) {
        if (id == PW_ID_CORE) static_cast<Impl*>(data)->failed = true;
    }

    // The shared screen's node went: its session ended (the player stopped
    // sharing). The stream itself only stops getting frames, and the last
    // one would be read, and clicked on, for ever.
    static void OnGlobalRemoved(void* data, std::uint32_t id) {
        auto* self = static_cast<Impl*>(data);
        if (id == self->node) self->failed = true;
    }

    void Stop() {
        if (loop) pw_thread_loop_stop(loop);
        if (stream) pw_stream_destroy(stream);
        stream = nullptr;
        if (registry) pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
        registry = nullptr;
        if (core) pw_core_disconnect(core);
        core = nullptr;
        if (context) pw_context_destroy(context);
        context = nullptr;
        if (loop) pw_thread_loop_destroy(loop);
        loop = nullptr;
    }
};

FrameSource::FrameSource() : impl_(std::make_unique<Impl>()) { pw_init(nullptr, nullptr); }

FrameSource::~FrameSource() { Stop(); }

bool FrameSource::Start(int pipewireFd, std::uint32_t node) {
    Stop();
    impl_->failed = false;
    impl_->loop = pw_thread_loop_new("quillrush-frames", nullptr);
    if (!impl_->loop) {
        if (pipewireFd >= 0) ::close(pipewireFd);
        return false;
    }
    impl_->context = pw_context_new(pw_thread_loop_get_loop(impl_->loop), nullptr, 0);
    if (!impl_->context) {
        if (pipewireFd >= 0) ::close(pipewireFd);
        Stop();
        return false;
    }
    if (pw_thread_loop_start(impl_->loop) < 0) {
        if (pipewireFd >= 0) ::close(pipewireFd);
        Stop();
        return false;
    }
    pw_thread_loop_lock(impl_->loop);
    // pw_context_connect_fd owns the descriptor from here, even on failure.
    impl_->core = pipewireFd >= 0 ? pw_context_connect_fd(impl_->context, pipewireFd, nullptr, 0)
                                  : pw_context_connect(impl_->context, nullptr, 0);
    bool ok = impl_->core != nullptr;
    if (ok) {
        impl_->coreEvents.version = PW_VERSION_CORE_EVENTS;
        impl_->coreEvents.error = Impl::OnCoreError;
        pw_core_add_listener(impl_->core, &impl_->coreListener, &impl_->coreEvents, impl_.get());
        impl_->node = node;
        impl_->registry = pw_core_get_registry(impl_->core, PW_VERSION_REGISTRY, 0);
        if (impl_->registry) {
            impl_->registryEvents.version = PW_VERSION_REGISTRY_EVENTS;
            impl_->registryEvents.global_remove = Impl::OnGlobalRemoved;
            pw_registry_add_listener(impl_->registry, &impl_->registryListener, &impl_->registryEvents, impl_.get());
        }
        impl_->stream = pw_stream_new(impl_->core, "Quillrush board reader",
                                      pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                                        "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
        ok = impl_->stream != nullptr;
    }
    if (ok) {
        impl_->streamEvents.version = PW_VERSION_STREAM_EVENTS;
        impl_->streamEvents.state_changed = Impl::OnStateChanged;
        impl_->streamEvents.param_changed = Impl::OnParamChanged;
        impl_->streamEvents.process = Impl::OnProcess;
        pw_stream_add_listener(impl_->stream, &impl_->streamListener, &impl_->streamEvents, impl_.get());
        std::uint8_t buffer[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
        spa_rectangle defaultSize = SPA_RECTANGLE(1920, 1080);
        spa_rectangle minSize = SPA_RECTANGLE(1, 1);
        spa_rectangle maxSize = SPA_RECTANGLE(16384, 16384);
        spa_fraction defaultRate = SPA_FRACTION(30, 1);
        spa_fraction minRate = SPA_FRACTION(0, 1);
        spa_fraction maxRate = SPA_FRACTION(1000, 1);
        const spa_pod* params[1];
        params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
            SPA_FORMAT_VIDEO_format,
            SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_RGBx,
                                   SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBA),
            SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&defaultSize, &minSize, &maxSize),
            SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&defaultRate, &minRate, &maxRate)));
        ok = pw_stream_connect(impl_->stream, PW_DIRECTION_INPUT, node,
                               static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS),
                               params, 1) == 0;
    }
    pw_thread_loop_unlock(impl_->loop);
    if (!ok) Stop();
    return ok;
}

void FrameSource::Stop() {
    impl_->Stop();
    std::lock_guard guard(impl_->lock);
    impl_->haveFrame = false;
}

void FrameSource::SetWatcher(std::function<void(const Frame&)> watch) {
    std::lock_guard guard(impl_->lock);
    impl_->watch = std::move(watch);
}

bool FrameSource::WithLatest(const std::function<void(const Frame&)>& use) const {
    std::lock_guard guard(impl_->lock);
    if (!impl_->haveFrame) return false;
    use(impl_->latest);
    return true;
}

std::uint64_t FrameSource::FramesReceived() const { return impl_->frames; }

bool FrameSource::Failed() const { return impl_->failed; }

}  // namespace platform::wayland
