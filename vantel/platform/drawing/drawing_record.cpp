#include "vantel/platform/drawing/drawing_record.hpp"

namespace vantel::platform {
namespace {

thread_local DrawingRecorder* activeRecorder = nullptr;

}  // namespace

DrawingRecorder::DrawingRecorder() : previous_(activeRecorder) { activeRecorder = this; }
DrawingRecorder::~DrawingRecorder() { activeRecorder = previous_; }
DrawingRecorder* DrawingRecorder::active() { return activeRecorder; }

}  // namespace vantel::platform
