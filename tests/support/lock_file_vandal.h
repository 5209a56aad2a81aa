#pragma once

// Removes a program folder's lock file, or puts another file in its place, every 150
// milliseconds for as long as it lives, as a clean-up script or a copy over the folder would,
// for tests that prove two programs never run models in the folder at once all the same.
//
//   LockFileVandal vandal(folder, LockFileVandal::Act::Remove);

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "folder_lock.h"

namespace kvr::test {

class LockFileVandal {
public:
    enum class Act { Remove, Replace };

    LockFileVandal(const QString& folder, Act act)
        : lock_(QFile::encodeName(folder + "/" + kModelRunLockName).toStdString()),
          other_(QFile::encodeName(folder + "/" + kModelRunLockName + ".other").toStdString()),
          thread_([this, act] {
              while (!stop_) {
                  if (act == Act::Remove) {
                      ::unlink(lock_.c_str());
                  } else {
                      const int fd = ::open(other_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                      if (fd >= 0) ::close(fd);
                      ::rename(other_.c_str(), lock_.c_str());
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(150));
              }
          }) {}
    ~LockFileVandal() {
        stop_ = true;
        thread_.join();
    }
    LockFileVandal(const LockFileVandal&) = delete;
    LockFileVandal& operator=(const LockFileVandal&) = delete;

private:
    const std::string lock_;
    const std::string other_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace kvr::test
