/*
 * Brings up the two players before the capture engine that feeds the call, and takes them down in
 * the reverse order, so capture is told to end while both players still exist.
 */
#include "VideoCallMedia.h"

namespace orvo::media {

VideoCallMedia::~VideoCallMedia() { Stop(); }

bool VideoCallMedia::Start(CallBackVideo* sink, int bandwidth) {
  for (VideoPlayer* player : {&remote_, &local_}) {
    player->CreatePlayerWindow();
    player->Start();
  }
  capture_.SetSink(sink);
  if (!capture_.StartThread()) {
    // Also takes back the sink and both players set up above.
    Stop();
    return false;
  }
  capture_.SetQuality(bandwidth);
  if (mediaFile_.empty())
    capture_.PostStartVideo();
  else
    capture_.PostStartFileGraph(mediaFile_);
  return true;
}

void VideoCallMedia::Stop() {
  capture_.Shutdown();
  capture_.SetSink(nullptr);
  local_.Stop();
  local_.Close();
  remote_.Stop();
  remote_.Close();
}

std::unique_ptr<CallVideoMedia> MakeProgramVideoMedia() { return std::make_unique<VideoCallMedia>(); }

}  // namespace orvo::media
