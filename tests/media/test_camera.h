// A camera of the test's own for the capture engine's graph, bound through
// the engine's camera binder (Wine has no camera): a filter with one output
// pin of the capture category that offers RGB24 pictures of its size, the
// moving test pattern with its frame counter. Its stream configuration has
// one capability and takes the size it is given, unless the camera is of a
// fixed size (it then refuses any other, as many cameras do). While the
// graph runs, a thread of its own delivers a picture every 1 / rate seconds
// into the allocator the downstream pin agreed to.
//
// Its Stop can be held, as a camera driver's that does not return: the
// graph's stop then waits in it until the test lets it go.
//
// The test owns the filter (its first reference); the pin's references are
// the filter's, so `References()` is 1 again once the graph let it go.
//
// Classes in this file: TestCamera.
#ifndef ORVO_TESTS_MEDIA_TEST_CAMERA_H
#define ORVO_TESTS_MEDIA_TEST_CAMERA_H

#include "DirectShowSupport.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace orvo::media::test {

class TestCamera : public IBaseFilter {
 public:
  struct Options {
    int width = 320;
    int height = 240;
    bool takesSize = true;  // false: a fixed size; other sizes are refused
    float rate = 30.0f;     // pictures a second while running
  };
  // What the stream configuration was last given.
  struct AppliedFormat {
    int width = 0, height = 0;
    REFERENCE_TIME timePerFrame = 0;
    DWORD imageBytes = 0;
    bool applied = false;
  };

  explicit TestCamera(const Options& options);
  ~TestCamera();
  TestCamera(const TestCamera&) = delete;
  TestCamera& operator=(const TestCamera&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references_); }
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

 private:
  class Pin;
  void StartDelivery();
  void EndDelivery();
  void Deliver();

  const Options options_;
  std::atomic<long> references_{1};
  std::unique_ptr<Pin> pin_;
  std::mutex lock_;  // guards state_, graph_, stopHeld_, stopEntered_
  std::condition_variable changed_;
  FILTER_STATE state_ = State_Stopped;
  IFilterGraph* graph_ = nullptr;  // not counted, as a graph's filters do
  bool stopHeld_ = false;
  bool stopEntered_ = false;
  std::atomic<DWORD> stopThread_{0};
  std::atomic<int> delivered_{0};
  std::atomic<int> connectedWidth_{0};
  HANDLE endDelivery_ = nullptr;  // manual reset: the delivery thread ends
  std::thread delivery_;
};

}  // namespace orvo::media::test

#endif  // ORVO_TESTS_MEDIA_TEST_CAMERA_H
