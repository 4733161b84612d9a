#pragma once
// A folder of a benchmark's own for the settings of the Qt programs it runs
// (XDG_CONFIG_HOME), so that they never touch the player's records, and for
// their run-time files (XDG_RUNTIME_DIR) when the session has none: without
// one Qt warns on every start and leaves /tmp/runtime-$USER behind. Both are
// set for this process and whatever it starts; the folder goes, with all in
// it, when the object does.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace vostrel::bench {

class ScratchDirs {
public:
    ScratchDirs() {
        std::string path = (std::filesystem::temp_directory_path() / "vostrel-bench-XXXXXX").string();
        if (!mkdtemp(path.data())) {
            std::perror("no folder for the benchmark's settings");
            std::exit(1);
        }
        root_ = path;
        setenv("XDG_CONFIG_HOME", made("config").c_str(), 1);
        if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", made("runtime").c_str(), 1);
    }
    ~ScratchDirs() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchDirs(const ScratchDirs&) = delete;
    ScratchDirs& operator=(const ScratchDirs&) = delete;

private:
    // Qt accepts a run-time folder only when it is the user's own alone (0700).
    std::string made(const char* name) const {
        const std::string path = root_ + "/" + name;
        mkdir(path.c_str(), 0700);
        return path;
    }
    std::string root_;
};

}  // namespace vostrel::bench
