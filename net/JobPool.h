// A small pool of worker threads with a queue, for jobs of a window that
// may run one after another (the Send Files window's folder login). Every
// queued job runs; Stop joins. The jobs that server messages start do not
// queue: they run on MessageWorkers, a thread each.
//
// Classes in this file: JobPool.
#ifndef ORVO_NET_JOBPOOL_H
#define ORVO_NET_JOBPOOL_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvo::net {

class JobPool {
 public:
  using Job = std::function<void()>;

  // At most `workers` threads, started when jobs come.
  explicit JobPool(int workers);
  ~JobPool() { Stop(); }
  JobPool(const JobPool&) = delete;
  JobPool& operator=(const JobPool&) = delete;

  // Queues a job; false while the pool is stopping (the job is dropped).
  bool Submit(Job job);
  // Runs every queued job to its end, then joins the workers. The pool
  // takes jobs again afterwards.
  void Stop();

  int Workers() const;
  std::size_t Queued() const;

 private:
  void WorkerLoop();

  const int maxWorkers_;
  mutable std::mutex lock_;  // guards queue_, workers_, idle_, stopping_
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<std::thread> workers_;
  int idle_ = 0;
  bool stopping_ = false;
  std::mutex stopLock_;  // one Stop at a time
};

}  // namespace orvo::net

#endif  // ORVO_NET_JOBPOOL_H
