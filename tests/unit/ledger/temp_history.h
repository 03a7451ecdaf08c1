#pragma once
// A fresh folder per test for the history file, removed afterwards.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/apply_effects.h"
#include "ledger/history.h"

namespace testing_support {

struct TempFolder {
    std::filesystem::path dir;
    TempFolder() {
        // Null outside a running test, so a TempFolder has to be built inside one, for instance as
        // a fixture member.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterized test names contain slashes, which would nest folders.
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::temp_directory_path() /
              ("tovrin-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string history() const { return (dir / "bal.tvn").string(); }
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The history's rules as the game carries them out: the rule asks, the game reads or writes the
// file through the storage and hands the answer back to the rules.
inline void saveHistory(model::World& w) {
    ledger::saveHistory(w);
    app::applyEffects(w);
}
inline void readHistory(model::World& w, model::HistoryReader reader) {
    model::emit(w, model::ReadHistory{reader});
    app::applyEffects(w);
}

} // namespace testing_support
