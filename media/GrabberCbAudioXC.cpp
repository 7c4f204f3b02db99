/*
 * Counts the audio samples that arrive while enabled and posts their length to the thread set, if
 * there is one; the stream is told S_OK in every case.
 */
#include "GrabberCbAudioXC.h"

namespace orvo::media {

HRESULT STDMETHODCALLTYPE GrabberCbAudioXC::SampleCB(double, IMediaSample* sample) {
  if (sample == nullptr || !enabled_.load()) return S_OK;
  const long length = sample->GetActualDataLength();
  samples_.fetch_add(1);
  if (length > 0) bytes_.fetch_add(static_cast<std::uint64_t>(length));
  const DWORD thread = threadId_.load();
  if (thread != 0) PostThreadMessageA(thread, kMsgAudioSample, static_cast<WPARAM>(length > 0 ? length : 0), 0);
  return S_OK;
}

}  // namespace orvo::media
