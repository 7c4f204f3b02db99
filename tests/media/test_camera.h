// A camera of the test's own for the capture engine's graph, bound through
// the engine's camera binder (Wine has no camera): a filter with one output
// pin of the capture category that offers RGB24 pictures of its size, the
// moving test pattern with its frame counter. Its stream configuration has
// one capability and takes the size it is given, unless the camera is of a
// fixed size (it then refuses any other, as many cameras do). While the
// graph runs, a thread of its own delivers a picture every 1 / rate seconds
// into the allocator the downstream pin agreed to.
//
// As a live source, a paused camera delivers nothing, but its Pause does not
// wait for a picture it is delivering: the graph pauses the renderers before
// their source, and a paused renderer holds the picture it is given until the
// graph runs or stops it. The delivery thread ends in Stop, which the graph
// calls after the renderers' (a Receive then returns at once). A camera may
// be asked to have a picture in flight as it is paused, so that every stop
// of a running graph meets that moment.
//
// Its Stop can be held, as a camera driver's that does not return: the
// graph's stop then waits in it until the test lets it go.
//
// The camera lives as long as its references: a graph that still holds it
// (a capture thread left to end by itself, a test that failed midway) keeps
// it, its pin and its delivery thread alive. The test holds the first
// reference through `Make`; the pin's references are the filter's, so
// `References()` is 1 again once the graph let it go.
//
// Classes in this file: TestCamera.
#ifndef ORVO_TESTS_MEDIA_TEST_CAMERA_H
#define ORVO_TESTS_MEDIA_TEST_CAMERA_H

#include "DirectShowSupport.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace orvo::media::test {

class TestCamera final : public IBaseFilter {
 public:
  struct Options {
    int width = 320;
    int height = 240;
    bool takesSize = true;  // false: a fixed size; other sizes are refused
    float rate = 30.0f;     // pictures a second while running
    // Pausing the running camera waits until a picture has left for the
    // downstream pin (the graph paused that pin's renderer already).
    bool pictureAtPause = false;
  };
  // What the stream configuration was last given.
  struct AppliedFormat {
    int width = 0, height = 0;
    REFERENCE_TIME timePerFrame = 0;
    DWORD imageBytes = 0;
    bool applied = false;
  };

  // Lets go of the test's reference, and of a Stop the test held.
  struct LetGo {
    void operator()(TestCamera* camera) const;
  };
  using Owner = std::unique_ptr<TestCamera, LetGo>;
  static Owner Make(const Options& options);
  TestCamera(const TestCamera&) = delete;
  TestCamera& operator=(const TestCamera&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override;
  // IPersist, IMediaFilter
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override;
  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE Pause() override;
  HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
  HRESULT STDMETHODCALLTYPE GetState(DWORD ms, FILTER_STATE* state) override;
  HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** clock) override;
  // IBaseFilter
  HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** pins) override;
  HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR id, IPin** pin) override;
  HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* info) override;
  HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
  HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR* info) override;

  // The test's side.
  long References() const { return references_.load(); }
  int Delivered() const { return delivered_.load(); }
  // The size the pin connected with (0 before).
  int ConnectedWidth() const { return connectedWidth_.load(); }
  AppliedFormat Applied();
  // The next Stop waits, after recording its thread, until ReleaseStop.
  void HoldStop();
  void ReleaseStop();
  // Whether a held Stop was entered within `ms`; its thread's id.
  bool WaitStopEntered(DWORD ms);
  DWORD StopThreadId() const { return stopThread_.load(); }
  // Whether a picture was in flight when the running camera was last paused
  // (asked for by `pictureAtPause`).
  bool PictureWasInFlightAtPause();

 private:
  class Pin;
  explicit TestCamera(const Options& options);
  ~TestCamera();
  void StartDelivery();
  void EndDelivery();
  void Deliver();
  void DeliverPicture(std::uint32_t& number);  // counts the pictures delivered
  bool BeginReceive();                         // false while not running

  const Options options_;
  std::atomic<long> references_{1};
  std::unique_ptr<Pin> pin_;
  std::mutex lock_;  // guards state_, graph_, stopHeld_, stopEntered_, the receives and inFlightAtPause_
  std::condition_variable changed_;
  FILTER_STATE state_ = State_Stopped;
  IFilterGraph* graph_ = nullptr;  // not counted, as a graph's filters do
  bool stopHeld_ = false;
  bool stopEntered_ = false;
  unsigned receivesBegun_ = 0;  // pictures handed to the downstream pin
  bool receiving_ = false;      // one of them is there still
  bool inFlightAtPause_ = false;
  std::atomic<DWORD> stopThread_{0};
  std::atomic<int> delivered_{0};
  std::atomic<int> connectedWidth_{0};
  HANDLE endDelivery_ = nullptr;  // manual reset: the delivery thread ends
  std::thread delivery_;          // from the first Run to Stop; joined by the graph's thread
};

}  // namespace orvo::media::test

#endif  // ORVO_TESTS_MEDIA_TEST_CAMERA_H
